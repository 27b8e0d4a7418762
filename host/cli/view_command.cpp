// host/cli/view_command.cpp — `wexpanel view`: the live window.
#include "host/cli/commands.h"

#include <filesystem>

#include "host/cli/bench.h"
#include "host/render/files.h"
#include "host/view/window.h"



namespace wex::cli {

namespace fs = std::filesystem;

int run_view(const Options& given, std::ostream& out, std::ostream&) {
    Options o = given;
    if (o.view_demo) {
        if (!o.panel.empty() || !o.gauge.empty()) throw UsageError("view: --demo is the demo panel; leave out --panel and --gauge");
        o.panel = demo_files().panel.string();
    }
    if (o.gauge.empty() == o.panel.empty()) throw UsageError("view: give either --gauge NAME or --panel panel.cfg (or --demo)");
    if (!o.window.empty() && o.panel.empty()) throw UsageError("view: --window goes with --panel");
    if (o.view_edit && o.panel.empty()) throw UsageError("view: --edit goes with --panel (or --demo)");
    if (!o.view_record.empty()) {
        try {
            check_output_path(o.view_record);
        } catch (const FileError& e) {
            throw UsageError(std::string("view: --record ") + e.what());
        }
    }
    if (o.view_scale) check_range(*o.view_scale, 0.05, 8, "--scale");
    check_range(o.quit_after, 0, 86400, "--quit-after");
    if (const std::string problem = view::display_problem(); !problem.empty()) throw Failure(problem);
    Bench bench = open_bench(o.sources);
    if (!o.gauge.empty()) add_gauge(*bench.host, o.gauge);  // the usage error with a hint
    view::ViewOptions v;
    v.source = {o.panel, o.gauge, o.window, o.scenario};
    v.scale = o.view_scale;
    v.shots = o.shots;
    v.quit_after = o.quit_after;
    v.poll_files = o.poll_files;
    v.edit = o.view_edit;
    v.record = o.view_record;
    return view::run_view(v, *bench.bitmaps, out);
}

}  // namespace wex::cli
