// host/cli/cli.h — the `wexpanel` command as a function, so tests can run it whole.
//
//   wexpanel list                                   the gauges, sizes, tokens read, events sent
//   wexpanel render --gauge NAME [--set T=V]... [--time S] [-o FILE.png]
//   wexpanel render --panel panel.cfg [--scenario FILE --at S] [-o FILE.png]
//   wexpanel click --gauge NAME --at X,Y [--hold S] [-o FILE.png]
//   wexpanel play --scenario FILE --panel panel.cfg --frames DIR
//   wexpanel demo -o FILE.png
//   wexpanel view --panel panel.cfg [--scenario FILE] | --gauge NAME   the live window
//   wexpanel catalogue -o docs/gauges/ | --check docs/gauges/
//
// Exit status: 0 done, 2 bad usage (the command line itself is wrong), 1 the
// work failed (a file is missing or malformed, a picture cannot be written). A
// failure prints one line, "wexpanel: <reason>", on the error stream.
#pragma once

#include <ostream>
#include <string>

namespace wex {

namespace cli {
struct Options;
}

constexpr int kExitOk = 0;
constexpr int kExitFailure = 1;
constexpr int kExitUsage = 2;

// What runs `view` once its command line is read: the window itself
// (cli::run_view), which only wexpanel-view links. Without one, `view` hands
// the same command line to wexpanel-view, beside the running program, which
// the process becomes (host/cli/window_program.h); the other commands never
// load the window's libraries.
using ViewRunner = int (*)(const cli::Options&, std::ostream& out, std::ostream& err);

int wexpanel_main(int argc, const char* const* argv, std::ostream& out, std::ostream& err, ViewRunner view = nullptr);

// The option values the command parses itself, one at a time (for the fuzzing
// harness and tests): a number ("--time", "0x1050"), a setting ("--set
// TOKEN=VALUE") or a point ("--at X,Y"). Returns kExitOk when the value is
// taken, kExitUsage when it is refused, with the reason on `err`.
enum class OptionValue { Number, Setting, Point };
int parse_option_value(OptionValue kind, const std::string& text, std::ostream& err);

}  // namespace wex
