// host/cli/wexpanel.cpp — the workbench's entry point, for both of its
// programs: wexpanel-main, started by `wexpanel` (host/cli/wexpanel_start.c),
// and wexpanel-view, the same with the live window (WEXPANEL_WINDOW), which
// wexpanel-main becomes for `view`. The work is in cli.cpp.
#include <iostream>

#include "host/cli/cli.h"
#include "host/render/files.h"
#ifdef WEXPANEL_WINDOW
#include "host/cli/commands.h"
#endif

namespace {

// Run by the loader before any library's initialisers or the program's own
// constructors: the handlers go in, and then the stop signals `wexpanel`
// blocked for the loading (WEXPANEL_UNBLOCK) are let through, so that one
// already sent ends the run as one in the middle does.
void take_stop_signals(int, char**, char** environment) {
    wex::SignalCleanup::install_early();
    static const char name[] = "WEXPANEL_UNBLOCK=";
    for (char** e = environment; e && *e; ++e)
        if (std::char_traits<char>::compare(*e, name, sizeof name - 1) == 0)
            wex::SignalCleanup::unblock_listed(*e + sizeof name - 1);
}
__attribute__((section(".preinit_array"), used)) void (*const stop_signals_first)(int, char**,
                                                                                  char**) = take_stop_signals;

}  // namespace

int main(int argc, char** argv) {
#ifdef WEXPANEL_WINDOW
    return wex::wexpanel_main(argc, argv, std::cout, std::cerr, wex::cli::run_view);
#else
    return wex::wexpanel_main(argc, argv, std::cout, std::cerr);
#endif
}
