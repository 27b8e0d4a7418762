// host/view/x_errors.h — what the window does with the X display's errors.
#pragma once

namespace wex::view {

// Xlib's own handler ends the process on any protocol error. One about a
// window that is already gone (SDL's own, at closing, or the one a message
// was meant for) harms nothing: from this call on it is said in one line and
// passed over, so that the window still closes as asked and keeps what it
// holds. Every other error goes to the handler that was there before.
void pass_over_gone_windows();

}  // namespace wex::view
