// host/cli/play_command.cpp — `wexpanel play`: a scenario into a folder of frames.
#include "host/cli/commands.h"

#include <cmath>
#include <filesystem>
#include <regex>
#include <thread>

#include "host/cli/bench.h"
#include "host/cli/frame_pool.h"
#include "host/render/files.h"


namespace wex::cli {

namespace fs = std::filesystem;

const std::regex kFrameName("frame_[0-9]{5}\\.png");

int run_play(const Options& o, std::ostream& out, std::ostream& err) {
    check_common(o);
    check_range(o.fps, 1, 60, "--fps");
    if (o.jobs != 0) check_range(o.jobs, 1, 256, "--jobs");
    const int jobs = o.jobs != 0 ? o.jobs : static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    if (o.frames.empty()) throw UsageError("--frames: the folder name is empty");
    Bench bench = open_bench(o.sources);
    Host& host = *bench.host;
    LivePanel live = open_panel(host, o.panel, o.window, err, o.verbose);
    const Scenario scenario = load_scenario_file(o.scenario);
    apply_settings(host, o.settings);
    ScenarioPlayer player(host, scenario);

    // The folder asked for: made if missing (its parent must exist); one that
    // already holds files is refused, unless --force, when its old frames go.
    const fs::path target(o.frames);
    std::error_code ec;
    const bool exists = fs::exists(fs::symlink_status(target, ec));
    if (exists && !fs::is_directory(target, ec)) throw Failure(o.frames + ": exists and is not a folder");
    if (exists && !fs::is_empty(target, ec) && !o.force)
        throw Failure(o.frames + ": the folder is not empty (give --force to replace the frames in it)");
    const fs::path parent = target.has_parent_path() ? target.parent_path() : fs::path(".");
    if (!fs::is_directory(parent, ec)) throw Failure("cannot make the frames folder " + o.frames + ": " + parent.string() + " does not exist");

    const double duration = scenario.length();
    // Bounded: a scenario lasts at most two days of simulated time (a day's
    // events, each holding or ramping at most a day) at 60 frames a second.
    const double count = std::floor(duration * o.fps + 1e-9) + 1;
    if (!(count >= 1 && count <= 20'000'000)) throw Failure(o.scenario + ": " + std::to_string(count) + " frames are too many to write");
    const int frames = static_cast<int>(count);

    // Frames are made in a staging folder beside the target and moved in only
    // when all of them are there: a failure halfway leaves no partial sequence.
    fs::path staging;
    try {
        staging = make_staging_folder(target);
    } catch (const FileError& e) {
        throw Failure(e.what());
    }
    Progress progress(err, frames);
    try {
        {
            FramePool pool(*bench.bitmaps, live, o.scale, jobs, staging);
            for (int i = 0; i < frames; ++i) {
                player.advance_to(i / o.fps);
                pool.submit(i, live.frames(host));
                progress.show(pool.written());
            }
            pool.finish();
            progress.show(frames);
        }
        player.finish();
        if (!exists) {
            fs::rename(staging, target);
        } else {
            for (const auto& entry : fs::directory_iterator(target))
                if (std::regex_match(entry.path().filename().string(), kFrameName)) fs::remove(entry.path());
            for (const auto& entry : fs::directory_iterator(staging)) fs::rename(entry.path(), target / entry.path().filename());
            fs::remove(staging);
        }
    } catch (...) {
        progress.abandon();
        // (the pool has stopped its workers by now: it is gone with its scope)
        std::error_code ignored;
        fs::remove_all(staging, ignored);
        try {
            throw;
        } catch (const fs::filesystem_error& e) {
            throw Failure(o.frames + ": " + e.code().message());
        }
    }
    out << frames << " frames in " << o.frames << "\n";
    return kExitOk;
}

}  // namespace wex::cli
