// host/cli/play_command.cpp — `wexpanel play`: a scenario into a folder of frames.
#include "host/cli/commands.h"

#include <cmath>
#include <filesystem>
#include <optional>
#include <thread>

#include "host/cli/bench.h"
#include "host/cli/frame_pool.h"
#include "host/render/files.h"


namespace wex::cli {

namespace fs = std::filesystem;

int run_play(const Options& o, std::ostream& out, std::ostream& err) {
    check_common(o);
    check_range(o.fps, 1, 60, "--fps");
    if (o.jobs != 0) check_range(o.jobs, 1, 256, "--jobs");
    const int jobs = o.jobs != 0 ? o.jobs : static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    if (o.frames.empty()) throw UsageError("--frames: the folder name is empty");
    Bench bench = open_bench(o.sources);
    Host& host = *bench.host;
    LivePanel live = open_panel(host, o.panel, o.window, err);
    const Scenario scenario = load_scenario_file(o.scenario);
    apply_settings(host, o.settings);
    ScenarioPlayer player(host, scenario);

    const double duration = scenario.length();
    // Bounded: a scenario lasts at most two days of simulated time (a day's
    // events, each holding or ramping at most a day) at 60 frames a second.
    const double count = std::floor(duration * o.fps + 1e-9) + 1;
    if (!(count >= 1 && count <= 20'000'000)) throw Failure(o.scenario + ": " + std::to_string(count) + " frames are too many to write");
    const int frames = static_cast<int>(count);

    // The folder is taken only now, when everything it depends on has been read.
    std::optional<FramesFolder> folder;
    try {
        folder.emplace(o.frames, o.force);
    } catch (const FileError& e) {
        throw Failure(e.what());
    }
    Progress progress(err, frames);
    try {
        {
            FramePool pool(*bench.bitmaps, live, o.scale, jobs, folder->staging());
            for (int i = 0; i < frames; ++i) {
                player.advance_to(i / o.fps);
                pool.submit(i, live.frames(host));
                progress.show(pool.written());
            }
            pool.finish();
            progress.show(frames);
        }
        player.finish();
        folder->commit();
    } catch (...) {
        progress.abandon();
        // (the pool has stopped its workers by now: it is gone with its scope;
        // the folder removes what was staged)
        try {
            throw;
        } catch (const fs::filesystem_error& e) {
            throw Failure(o.frames + ": " + e.code().message());
        } catch (const FileError& e) {
            throw Failure(e.what());
        }
    }
    out << frames << " frames in " << o.frames << "\n";
    return kExitOk;
}

}  // namespace wex::cli
