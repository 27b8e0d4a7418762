// host/cli/frame_pool.h — the frames of `play`, drawn and written by a pool of
// workers while the simulation runs on; and the progress bar on stderr.
#pragma once

#include <atomic>
#include <condition_variable>
#include <deque>
#include <exception>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "host/render/canvas.h"
#include "host/render/clip.h"
#include "host/render/compare.h"
#include "host/workbench/live_panel.h"

namespace wex::cli {

// A bar of frames done, redrawn in place on a terminal and a line per tenth
// into a file.
class Progress {
public:
    Progress(std::ostream& err, int total);
    // A failure ends the bar: on a terminal the half-drawn bar is wiped, so the
    // reason is the one line left.
    void abandon();
    void show(int done);
    // A line of its own while the bar runs: the bar is drawn again after it.
    void note(const std::string& line);

private:
    std::ostream& err_;
    int total_;
    bool tty_;
    int last_tenth_ = 0;  // into a file, the first line comes after the first tenth
    bool shown_ = false;
};

// The memory `play` stays within unless told otherwise: a quarter of the
// machine's (or of the control group's limit, when lower), at most 2 GiB.
size_t default_memory_budget();
// The processors `play` may use: those its affinity mask allows (taskset, a
// container's cpuset), fewer when its control group's processor time is.
int usable_cores();
// What the process holds now (resident), or 0 where that cannot be read.
size_t resident_bytes();
// "512 MiB", "1.5 GiB".
std::string bytes_text(size_t bytes);

// How many workers fit a memory budget. The process holds `fixed` bytes with
// one worker started; each further worker needs `per_worker` more with its
// faces kept, `per_worker_plain` without. Faces are dropped only when one
// worker with them does not fit; there is always at least one worker, and
// never more than `requested`.
struct WorkerPlan {
    int jobs = 1;
    bool faces = true;
};
WorkerPlan plan_workers(size_t budget, size_t fixed, size_t per_worker, size_t per_worker_plain, int requested);

// Frames of a sequence drawn and written by a pool of workers while the
// simulation runs on, in order, in the caller's thread. The workers share one
// renderer's pictures (each draws through its own sibling renderer) and one
// backdrop; each has its own canvas and PNG encoder. A canvas draws any frame
// to the same pixels whatever it drew before, so the files are those of
// drawing them one by one; frames still go to workers in runs of consecutive
// frames, so that each canvas redraws only what moved since its last one.
//
// One worker starts at once. When it has drawn its first frame (and so made
// the pictures every frame needs), the pool measures what the process holds
// and starts as many more as `memory` allows, up to `jobs`; plan() then says
// what it chose.
//
// Each frame goes to `folder` as frame_NNNNN.png (unless the folder is empty)
// and to `sink` (when there is one) strictly in index order, whichever worker
// drew it: a worker that finishes the frame the sink waits for hands it over,
// with any later ones already waiting, while the others draw on. At most a
// few runs of frames per worker wait, so memory stays bounded however long
// the run.
//
// For a clip, each worker encodes the frames it draws (ClipFrameEncoder), and
// the clip sink takes them encoded, in the same order. A worker whose run
// does not follow the frame it drew last draws the frame before the run
// first, so that each frame is encoded against the one before it.
class FramePool {
public:
    using Sink = std::function<void(int index, const Picture& frame)>;
    using ClipSink = std::function<void(int index, ClipFrame frame)>;
    FramePool(const BitmapStore& bitmaps, const LivePanel& live, double scale, int jobs, size_t memory,
              const std::filesystem::path& folder, Sink sink = nullptr);
    // Frames encoded for a clip (and written to `folder` too, unless empty).
    FramePool(const BitmapStore& bitmaps, const LivePanel& live, double scale, int jobs, size_t memory,
              const std::filesystem::path& folder, const ClipSettings& clip, std::string clip_name, ClipSink sink);
    ~FramePool();

    // The size of the frames.
    int width() const { return pattern_->image().width(); }
    int height() const { return pattern_->image().height(); }
    // The least the run needs: what the process holds now and one worker
    // without kept faces.
    size_t least_memory() const;

    // Queues frame `index` (copies of the gauges' frames; indices come in
    // order from 0); waits while the queue is full. Throws the first failure
    // of a worker.
    void submit(int index, const std::vector<const Frame*>& frames);
    // Waits for every queued frame; throws the first failure.
    void finish();
    int written() const { return written_.load(); }

    // Once the workers are planned: how many, and whether they keep faces;
    // with the figures the plan was made from, for a note.
    struct Planned {
        WorkerPlan plan;
        int requested = 0;
        size_t budget = 0, fixed = 0, per_worker = 0;
    };
    std::optional<Planned> planned() const;

    // Work done on each frame by the worker that drew it, right after
    // drawing, in whatever order the workers finish (`check` judges its
    // pictures there). It holds at most `pictures` pictures of the frame's
    // size at once, for the plan. With work, a worker takes one frame at a
    // time. Set before the first submit().
    using Work = std::function<void(int index, const Image& picture)>;
    void set_work(Work work, int pictures);

    // Frames a worker takes at once.
    static constexpr int kRun = 8;
    static constexpr int kRunWithSink = 2;
    static constexpr int kRunWithClip = 4;

private:
    struct Job {
        int first = 0;  // index of the first frame
        std::vector<std::vector<Frame>> frames;
        std::vector<Frame> before;  // for a clip: the frame before the first
    };
    struct Worker {
        std::unique_ptr<Renderer> renderer;
        std::unique_ptr<PanelCanvas> canvas;
        std::unique_ptr<ClipFrameEncoder> clip;
        int last = -1;  // the frame its canvas drew last
        std::thread thread;
    };
    // What a worker made of a frame, waiting for the sink.
    struct Made {
        Picture pixels;
        ClipFrame clip;
    };

    void open(const BitmapStore& bitmaps, const LivePanel& live, double scale);
    void start_worker();
    size_t worker_bytes(bool faces) const;
    void plan_and_start(bool start_workers = true);
    void push(Job job);
    void run(Worker& w);
    void draw(Worker& w, const std::vector<Frame>& frames, std::vector<const Frame*>& scratch);
    void make(Worker& w, int index, const std::vector<Frame>& frames, std::vector<const Frame*>& scratch);
    void stop();
    // Hands frames to the sink in order; called by the worker that drew `index`.
    void deliver(int index, Made made);

    std::filesystem::path folder_;
    Sink sink_;
    Work work_;
    int work_pictures_ = 0;
    std::optional<ClipSettings> clip_;
    std::string clip_name_;
    ClipSink clip_sink_;
    std::vector<Frame> tail_;  // for a clip: the last frame queued
    int tail_index_ = -1;
    int requested_;
    size_t budget_;
    int run_;
    Job open_;                                  // frames submitted, not yet queued
    std::unique_ptr<Renderer> first_renderer_;  // the first worker's; the others are its siblings
    std::unique_ptr<PanelCanvas> pattern_;      // never drawn: the workers' canvases are its siblings
    std::map<int, Made> waiting_;               // drawn, not yet handed to the sink
    int next_to_sink_ = 0;
    bool sinking_ = false;  // a worker is handing frames over
    std::vector<std::unique_ptr<Worker>> workers_;
    mutable std::mutex mutex_;
    std::condition_variable ready_, space_;
    std::deque<Job> queue_;
    bool done_ = false;
    bool warm_ = false;  // the first worker has drawn a frame
    std::optional<Planned> planned_;
    std::atomic<bool> faces_{true};
    std::exception_ptr failure_;
    std::atomic<int> written_{0};
};

}  // namespace wex::cli
