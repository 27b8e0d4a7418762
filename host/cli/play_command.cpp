// host/cli/play_command.cpp — `wexpanel play`: a scenario into a folder of frames.
#include "host/cli/commands.h"

#include <cctype>
#include <cmath>
#include <filesystem>
#include <optional>
#include <thread>

#include "host/cli/bench.h"
#include "host/cli/frame_pool.h"
#include "host/render/clip.h"
#include "host/render/files.h"
#include "host/simulator/letter_case.h"


namespace wex::cli {

namespace fs = std::filesystem;

namespace {

// The clip's file: checked before any work, so that a wrong name costs nothing.
void check_clip_path(const Options& o) {
    if (o.clip.empty()) return;
    const std::string ext = lower_case(fs::path(o.clip).extension().string());
    if (ext != ".webp")
        throw UsageError("--clip " + o.clip + ": a clip is an animated WebP; give a name ending in .webp");
    try {
        check_output_path(o.clip);
    } catch (const FileError& e) {
        throw Failure(e.what());
    }
}

// Once the workers are planned, a note when the memory budget held them back.
bool note_plan(const FramePool& pool, const Options& o, Progress& progress) {
    const auto planned = pool.planned();
    if (!planned) return false;
    const WorkerPlan& plan = planned->plan;
    if (plan.jobs < planned->requested || !plan.faces) {
        std::string line = "note: the memory budget of " + bytes_text(planned->budget) +
                           (o.memory.empty() ? " (the default)" : "") + " allows " + std::to_string(plan.jobs) + " of " +
                           std::to_string(planned->requested) + (planned->requested == 1 ? " job" : " jobs");
        line += " (" + bytes_text(planned->fixed) + " held, about " + bytes_text(planned->per_worker) + " a worker)";
        if (!plan.faces) line += ", and the gauges' faces are drawn every frame instead of kept";
        line += "; give --memory SIZE to change it";
        progress.note(line);
    }
    return true;
}

}  // namespace

int run_play(const Options& o, std::ostream& out, std::ostream& err) {
    check_common(o);
    check_range(o.fps, 1, 60, "--fps");
    if (o.jobs != 0) check_range(o.jobs, 1, 256, "--jobs");
    const int jobs = o.jobs != 0 ? o.jobs : usable_cores();
    const size_t memory = o.memory.empty() ? default_memory_budget() : parse_size(o.memory, "--memory");
    if (o.frames.empty() && o.clip.empty()) throw UsageError("play: give --frames DIR, --clip FILE.webp, or both");
    if (o.quality && o.clip.empty()) throw UsageError("--quality goes with --clip");
    if (o.quality) check_range(*o.quality, 0, 100, "--quality");
    check_clip_path(o);
    Bench bench = open_bench(o.sources);
    Host& host = *bench.host;
    LivePanel live = open_panel(host, o.panel, o.window, err, o.verbose);
    const Scenario scenario = load_scenario_file(o.scenario);
    apply_settings(host, o.settings);
    ScenarioPlayer player(host, scenario);

    const double duration = scenario.length();
    // Bounded: a scenario lasts at most two days of simulated time (a day's
    // events, each holding or ramping at most a day) at 60 frames a second.
    const double count = std::floor(duration * o.fps + 1e-9) + 1;
    if (!(count >= 1 && count <= 20'000'000)) throw Failure(o.scenario + ": " + std::to_string(count) + " frames are too many to write");
    const int frames = static_cast<int>(count);

    // The folder is taken only now, when everything it depends on has been
    // read: made if missing, locked, its frames staged inside it and moved in
    // once all are there. The clip is encoded as the frames come, in order,
    // and written once whole.
    std::optional<FramesFolder> folder;
    if (!o.frames.empty()) {
        try {
            folder.emplace(o.frames, o.force);
        } catch (const FileError& e) {
            throw Failure(e.what());
        }
    }
    std::unique_ptr<ClipWriter> clip;
    FramePool::Sink sink;
    if (!o.clip.empty()) {
        const ClipSettings settings{o.fps, o.quality};
        sink = [&clip, settings](int, const Pixels& frame) {
            if (!clip) clip = std::make_unique<ClipWriter>(frame.width, frame.height, settings);
            clip->add(frame);
        };
    }
    Progress progress(err, frames);
    size_t clip_bytes = 0;
    try {
        {
            FramePool pool(*bench.bitmaps, live, o.scale, jobs, memory, folder ? folder->staging() : fs::path(), sink);
            bool noted = false;
            for (int i = 0; i < frames; ++i) {
                player.advance_to(i / o.fps);
                pool.submit(i, live.frames(host));
                if (!noted) noted = note_plan(pool, o, progress);
                progress.show(pool.written());
            }
            pool.finish();
            if (!noted) note_plan(pool, o, progress);
            progress.show(frames);
        }
        player.finish();
        if (clip) {
            const std::vector<uint8_t> bytes = clip->finish();
            clip_bytes = bytes.size();
            write_output_bytes(o.clip, bytes);
        }
        if (folder) folder->commit();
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
        } catch (const RenderError& e) {
            throw Failure((o.clip.empty() ? o.frames : o.clip) + ": " + e.what());
        }
    }
    if (folder) out << frames << " frames in " << o.frames << "\n";
    if (clip) out << frames << " frames in " << o.clip << " (" << size_text(clip_bytes) << ")\n";
    return kExitOk;
}

}  // namespace wex::cli
