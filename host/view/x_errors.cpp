// host/view/x_errors.cpp — compiled alone: Xlib's header defines names
// (None, Bool, Status) that the rest of the window uses for its own.
#include "host/view/x_errors.h"

#include <X11/Xlib.h>

#include <cstdio>

namespace wex::view {

namespace {

XErrorHandler errors_before = nullptr;
bool installed = false;

int on_error(Display* display, XErrorEvent* e) {
    if (e->error_code == BadWindow || e->error_code == BadDrawable) {
        std::fprintf(stderr, "wexpanel: note: the display says a window is gone (X request %d); passed over\n",
                     static_cast<int>(e->request_code));
        return 0;
    }
    return errors_before ? errors_before(display, e) : 0;
}

}  // namespace

void pass_over_gone_windows() {
    if (installed) return;
    installed = true;
    errors_before = XSetErrorHandler(on_error);
}

}  // namespace wex::view
