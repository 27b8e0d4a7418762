// host/cli/view_command.cpp — `wexpanel view`: the live window.
#include "host/cli/commands.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>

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
    // With an error code exists() does not throw; a path it cannot examine counts as absent and is
    // left to the probe below.
    if (fs::exists(path, ec) && ::access(path.c_str(), W_OK) != 0)
        throw FileError(path.string() + ": the file is read-only: the recording could not be written there");
    // A bare file name has an empty parent path, which stands for the current folder.
    fs::path folder = path.parent_path();
    if (folder.empty()) folder = ".";
    // mkstemp needs the six X's at the end and overwrites them in place, so the string must be
    // writable; afterwards it holds the real name, which unlink needs.
    std::string probe = (folder / ".wexprobeXXXXXX").string();
    const int fd = ::mkstemp(probe.data());
    if (fd < 0)
        throw FileError(path.string() + ": cannot write in " + folder.string() + ": " + std::strerror(errno) +
                        " (the recording could not be written there)");
    ::close(fd);
    ::unlink(probe.c_str());
}

// --new PATH [--size WxH]: the size of the new panel's main window, and the
// panel to edit set to PATH; nothing when not asked. A file at PATH is never
// replaced: it is opened with --panel instead.
std::optional<std::pair<int, int>> new_panel_of(Options& o) {
    // Nothing returned means no new panel, and o is left as it came.
    if (o.view_new.empty()) {
        if (!o.view_size.empty()) throw UsageError("view: --size goes with --new");
        return std::nullopt;
    }
    if (!o.panel.empty() || !o.gauge.empty() || o.view_demo)
        throw UsageError("view: --new makes a panel; leave out --panel, --gauge and --demo");
    const fs::path path = o.view_new;
    std::error_code ec;
    // symlink_status looks at the link itself, so a link whose target is gone still counts as
    // existing and is refused.
    if (fs::exists(fs::symlink_status(path, ec)))
        throw UsageError("view: --new " + o.view_new +
                         ": the file exists already: not replaced (open it with --panel " + o.view_new + " --edit)");
    const fs::path folder = path.parent_path().empty() ? fs::path(".") : path.parent_path();
    // A path ending in a slash, such as "panels/", has no file name and is refused even if that
    // folder exists.
    if (path.filename().empty() || !fs::is_directory(folder, ec))
        throw UsageError("view: --new " + o.view_new + ": no folder " + folder.string() +
                         " to make it in (make the folder first)");
    int w = 1024, h = 768;
    if (!o.view_size.empty()) {
        const std::string& t = o.view_size;
        const size_t x = t.find_first_of("xX");
        char* end = nullptr;
        // For "1024x768" the x is at index 4 and strtol must stop exactly there; the second number
        // must then run to the end of the string. Without an x, end stays null, and the test of
        // first_ok comes first so that it is not read. "x600" gives a = 0 and fails the lower
        // bound; a number too large for long comes back as the largest long and fails the upper
        // one.
        const long a = x == std::string::npos ? 0 : std::strtol(t.c_str(), &end, 10);
        const bool first_ok = x != std::string::npos && end == t.c_str() + x;
        const long b = first_ok ? std::strtol(t.c_str() + x + 1, &end, 10) : 0;
        if (!first_ok || *end != '\0' || a < 1 || b < 1 || a > 8192 || b > 8192 || x + 1 == t.size())
            throw UsageError("view: --size " + t + ": expected WIDTHxHEIGHT in pixels, each 1 to 8192 (as 1024x768)");
        w = static_cast<int>(a), h = static_cast<int>(b);
    }
    // From here on the run looks like --panel with --edit, so the checks in run_view that ask for
    // a panel accept it.
    o.panel = o.view_new;
    o.view_edit = true;
    return std::make_pair(w, h);
}

}  // namespace

// Works on a copy, since --new and --demo both rewrite the panel. new_panel_of has to run first:
// the checks after it judge the panel it fills in. The bench is opened only once the options, the
// recording's place and the display have passed.
int run_view(const Options& given, std::ostream& out, std::ostream&) {
    Options o = given;
    const std::optional<std::pair<int, int>> fresh = new_panel_of(o);
    if (o.view_demo) {
        if (!o.panel.empty() || !o.gauge.empty())
            throw UsageError("view: --demo is the demo panel; leave out --panel and --gauge");
        o.panel = demo_files().panel.string();
    }
    if (o.gauge.empty() == o.panel.empty())
        throw UsageError("view: give either --gauge NAME or --panel panel.cfg (or --demo)");
    if (!o.window.empty() && o.panel.empty()) throw UsageError("view: --window goes with --panel");
    if (o.view_edit && o.panel.empty()) throw UsageError("view: --edit goes with --panel (or --demo)");
    if (!o.view_record.empty()) {
        check_outputs(o, {{o.view_record, "view: --record"}});
        try {
            // Force is passed as false whatever o.force holds, so --force does not change this
            // check of the recording.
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
        // A bad shots folder ends as a usage error (exit 2), whereas a recording that cannot be
        // written is a failure (exit 1).
        check_folder(o.shots, "--shots");
    } catch (const FileError& e) {
        throw UsageError(std::string("view: ") + e.what());
    }
    // An unset scale is not replaced by a default here; it goes on unset in v.scale.
    if (o.view_scale) check_range(o, *o.view_scale, 0.05, 8, "--scale");
    check_range(o, o.quit_after, 0, 86400, "--quit-after");
    if (const std::string problem = view::display_problem(); !problem.empty()) throw Failure(problem);
    Bench bench = open_bench(o.sources);
    // The id is dropped, because the window is given the gauge by name in v.source.
    if (!o.gauge.empty()) add_gauge(*bench.host, o.gauge);  // the usage error with a hint
    view::ViewOptions v;
    // Filled by position: panel, gauge, window, scenario. All four are strings here, so swapping
    // two would go unnoticed by the compiler.
    v.source = {o.panel, o.gauge, o.window, o.scenario};
    v.scale = o.view_scale;
    v.shots = o.shots;
    v.quit_after = o.quit_after;
    v.poll_files = o.poll_files;
    v.edit = o.view_edit;
    v.record = o.view_record;
    v.new_panel = fresh;
    // The bitmaps belong to bench, which stays alive in this function until the window's run
    // returns.
    return view::run_view(v, *bench.bitmaps, out);
}

}  // namespace wex::cli
