// host/cli/commands.h — wexpanel's commands. Each takes the parsed options,
// writes its results on `out` and its notes and progress on `err`, returns
// the exit status, and throws UsageError or Failure (host/cli/options.h).
#pragma once

#include <ostream>

#include "host/cli/cli.h"
#include "host/cli/options.h"

namespace wex::cli {

int run_list(const Options& o, std::ostream& out, std::ostream& err);
int run_render(const Options& o, std::ostream& out, std::ostream& err);
int run_click(const Options& o, std::ostream& out, std::ostream& err);
int run_play(const Options& o, std::ostream& out, std::ostream& err);
int run_demo(const Options& o, std::ostream& out, std::ostream& err);
// The live window: linked into wexpanel-view only, which hands it to
// wexpanel_main (host/cli/cli.h).
int run_view(const Options& o, std::ostream& out, std::ostream& err);
int run_catalogue(const Options& o, std::ostream& out, std::ostream& err);
int run_check(const Options& o, std::ostream& out, std::ostream& err);

}  // namespace wex::cli
