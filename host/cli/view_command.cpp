// host/cli/view_command.cpp — `wexpanel view`: the live window.
#include "host/cli/commands.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "host/cli/bench.h"
#include "host/render/files.h"
#include "host/view/window.h"



namespace wex::cli {

namespace fs = std::filesystem;

namespace {

// The recording can be written at `path`: a file there may be replaced, and a
// new file can be made in its folder (made and removed again here).
void check_writable(const fs::path& path) {
    std::error_code ec;
    if (fs::exists(path, ec) && ::access(path.c_str(), W_OK) != 0)
        throw FileError(path.string() + ": the file is read-only: the recording could not be written there");
    fs::path folder = path.parent_path();
    if (folder.empty()) folder = ".";
    std::string probe = (folder / ".wexprobeXXXXXX").string();
    const int fd = ::mkstemp(probe.data());
    if (fd < 0)
        throw FileError(path.string() + ": cannot write in " + folder.string() + ": " + std::strerror(errno) +
                        " (the recording could not be written there)");
    ::close(fd);
    ::unlink(probe.c_str());
}

}  // namespace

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
        check_outputs(o, {{o.view_record, "view: --record"}});
        try {
            check_replacing(o.view_record, false);
        } catch (const ReadOnlyFile&) {
            throw Failure("view: --record " + o.view_record + ": the file is read-only; give another file name");
        } catch (const FileError& e) {
            throw Failure(std::string("view: --record ") + e.what());
        }
        // Found out now, not after a session of clicks.
        try {
            check_writable(o.view_record);
        } catch (const FileError& e) {
            throw Failure(std::string("view: --record ") + e.what());
        }
    }
    try {
        check_folder(o.shots, "--shots");
    } catch (const FileError& e) {
        throw UsageError(std::string("view: ") + e.what());
    }
    if (o.view_scale) check_range(o, *o.view_scale, 0.05, 8, "--scale");
    check_range(o, o.quit_after, 0, 86400, "--quit-after");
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
