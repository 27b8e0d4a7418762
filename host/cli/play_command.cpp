// host/cli/play_command.cpp — `wexpanel play`: a scenario into a folder of frames, a clip, or both.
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
    check_outputs(o, {{o.clip, "--clip"}});
    check_replacing(o.clip, o.force);
    check_output_path(o.clip);
    // The same place by any spelling (a link, "./", "a/../"): one would be
    // made a folder, and the other could not be written.
    if (!o.frames.empty()) {
        const auto place = [](const std::string& path) {
            std::error_code ec;
            fs::path p = fs::weakly_canonical(fs::absolute(path), ec);
            if (ec) p = fs::absolute(path);
            p = p.lexically_normal();
            return p.has_filename() ? p : p.parent_path();  // "frames/" is "frames"
        };
        if (place(o.clip) == place(o.frames))
            throw UsageError("--clip " + o.clip + ": the same place as --frames " + o.frames + "; give each its own");
    }
}

// Once the workers are planned, a note when the memory budget held them back.
bool note_plan(const FramePool& pool, const Options& o, Progress& progress) {
    const auto planned = pool.planned();
    if (!planned) return false;
    const WorkerPlan& plan = planned->plan;
    if (plan.jobs < planned->requested || !plan.faces) {
        std::string line = "note: the memory budget of " + bytes_text(planned->budget) +
                           (o.memory.empty() ? " (the default)" : "") + " allows " + std::to_string(plan.jobs) +
                           " of " + std::to_string(planned->requested) + (planned->requested == 1 ? " job" : " jobs");
        line += " (" + bytes_text(planned->fixed) + " held, about " + bytes_text(planned->per_worker) + " a worker)";
        if (!plan.faces) line += ", and the gauges' faces are drawn every frame instead of kept";
        line += "; give --memory SIZE to change it";
        progress.note(line);
    }
    return true;
}

// A clip's encoder needs its memory however slowly it goes: a budget that
// one worker's cannot fit is refused before any frame is drawn.
void check_clip_budget(const FramePool& pool, const Options& o, size_t budget) {
    const size_t need = pool.least_memory();
    if (need <= budget) return;
    const size_t mib = size_t{1} << 20;
    const size_t enough = (need + 64 * mib - 1) / (64 * mib) * 64;  // in MiB, a round figure
    throw Failure("--clip " + o.clip + ": a clip of " + std::to_string(pool.width()) + "x" +
                  std::to_string(pool.height()) + " pixels needs about " + std::to_string((need + mib - 1) / mib) +
                  " MiB with one job, more than the memory budget of " + bytes_text(budget) +
                  (o.memory.empty() ? " (the default)" : "") + "; give --memory " + std::to_string(enough) +
                  "M or more, or a smaller --scale");
}

}  // namespace

int run_play(const Options& o, std::ostream& out, std::ostream& err) {
    check_common(o);
    check_range(o, o.fps, 1, 60, "--fps");
    if (o.jobs != 0) check_range(o, o.jobs, 1, 256, "--jobs");
    const int jobs = o.jobs != 0 ? o.jobs : usable_cores();
    const size_t memory = o.memory.empty() ? default_memory_budget() : parse_size(o.memory, "--memory");
    if (o.frames.empty() && o.clip.empty()) throw UsageError("play: give --frames DIR, --clip FILE.webp, or both");
    if (o.quality && o.clip.empty()) throw UsageError("--quality goes with --clip");
    if (o.quality) check_range(o, *o.quality, 0, 100, "--quality");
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
    if (!(count >= 1 && count <= 20'000'000))
        throw Failure(o.scenario + ": " + std::to_string(count) + " frames are too many to write");
    const int frames = static_cast<int>(count);

    // The outputs are taken only now, when everything they depend on has
    // been read, and before any frame is drawn: the folder made if missing,
    // locked, its frames staged inside it and moved in once all are there;
    // the clip's file made beside it, filled as the frames come, in order,
    // and put in place once whole.
    std::optional<FramesFolder> folder;
    if (!o.frames.empty()) folder.emplace(o.frames, o.force);
    const fs::path staging = folder ? folder->staging() : fs::path();
    Progress progress(err, frames);
    std::uintmax_t clip_bytes = 0;
    const auto play = [&](FramePool& pool) {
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
        player.finish();
    };
    try {
        if (o.clip.empty()) {
            FramePool pool(*bench.bitmaps, live, o.scale, jobs, memory, staging);
            play(pool);
        } else {
            write_output_file(o.clip,
                              [&](const fs::path& file) {
                                  const ClipSettings settings{o.fps, o.quality};
                                  std::optional<ClipWriter> clip;
                                  FramePool pool(*bench.bitmaps, live, o.scale, jobs, memory, staging, settings, o.clip,
                                                 [&clip](int index, ClipFrame frame) {
                                                     clip->add(index, std::move(frame));
                                                 });
                                  check_clip_budget(pool, o, memory);
                                  clip.emplace(file, o.clip, pool.width(), pool.height(), settings);
                                  play(pool);
                                  clip_bytes = clip->finish(frames);
                              },
                              {o.force});
        }
        if (folder) folder->commit();
    } catch (...) {
        // (the pool has stopped its workers by now: it is gone with its
        // scope; the folder removes what was staged, the clip its file)
        progress.abandon();
        throw;
    }
    if (folder) out << frames << " frames in " << o.frames << "\n";
    if (!o.clip.empty()) out << frames << " frames in " << o.clip << " (" << size_text(clip_bytes) << ")\n";
    return kExitOk;
}

}  // namespace wex::cli
