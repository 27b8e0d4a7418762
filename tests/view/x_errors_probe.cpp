// tests/view/x_errors_probe.cpp — compiled alone: Xlib's header defines names
// (None, Bool, Status) that the window tests use for their own.
#include <X11/Xlib.h>

#include <string>

#include "host/view/x_errors.h"

namespace viewtest {

// Asks the display to destroy a window that is not there, as a request about a
// window gone at closing would; the answer comes back as a BadWindow error.
// Returns 0 when the process is still here after it (Xlib's own handler
// would have ended it with 1), 2 when the display does not answer.
int ask_about_a_gone_window(const std::string& display_name, bool passed_over) {
    if (passed_over) wex::view::pass_over_gone_windows();
    Display* display = XOpenDisplay(display_name.c_str());
    if (!display) return 2;
    XDestroyWindow(display, static_cast<Window>(0x3fffff0));
    XSync(display, False);
    XCloseDisplay(display);
    return 0;
}

}  // namespace viewtest
