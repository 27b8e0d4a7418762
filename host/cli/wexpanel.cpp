// host/cli/wexpanel.cpp — the command's entry point; the work is in cli.cpp.
#include <iostream>

#include "host/cli/cli.h"
#include "host/render/files.h"

namespace {
// Run by the loader before any library's initialisers or the program's own
// constructors, so that a signal in the first moments ends the run as one
// in the middle does.
void stop_on_signals_from_the_start() { wex::SignalCleanup::install_early(); }
__attribute__((section(".preinit_array"), used)) void (*const early_signals)() = stop_on_signals_from_the_start;
}  // namespace

int main(int argc, char** argv) { return wex::wexpanel_main(argc, argv, std::cout, std::cerr); }
