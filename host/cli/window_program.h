// host/cli/window_program.h — `view` from wexpanel-main: the process becomes
// wexpanel-view, the same workbench with the live window (SDL2, GL, Dear
// ImGui) linked in, so that only `view` loads the window's libraries.
#pragma once

#include <ostream>

namespace wex::cli {

// Runs wexpanel-view from the folder of the running program with the same
// arguments, in this process (the same id, streams and environment), the
// stop signals held over the load as `wexpanel` holds them for wexpanel-main.
// Returns only when it cannot be started: kExitFailure, with the reason on
// `err`.
int start_window_program(const char* const* argv, std::ostream& out, std::ostream& err);

}  // namespace wex::cli
