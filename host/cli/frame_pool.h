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
#include <ostream>
#include <thread>
#include <vector>

#include "host/render/canvas.h"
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

private:
    std::ostream& err_;
    int total_;
    bool tty_;
    int last_tenth_ = 0;  // into a file, the first line comes after the first tenth
    bool shown_ = false;
};

// Frames of a sequence drawn and written by a pool of workers while the
// simulation runs on, in order, in the caller's thread. Each worker has its
// own renderer and canvas; a canvas draws any frame to the same pixels
// whatever it drew before, so the files are those of drawing them one by one.
//
// Each frame goes to `folder` as frame_NNNNN.png (unless the folder is empty)
// and to `sink` (when there is one) strictly in index order, whichever worker
// drew it: a worker that finishes the frame the sink waits for hands it over,
// with any later ones already waiting, while the others draw on. At most a
// few frames per worker wait, so memory stays bounded however long the run.
class FramePool {
public:
    using Sink = std::function<void(int index, const Pixels& frame)>;
    FramePool(const BitmapStore& bitmaps, const LivePanel& live, double scale, int jobs, const std::filesystem::path& folder,
              Sink sink = nullptr);
    ~FramePool();

    // Queues frame `index` (copies of the gauges' frames); waits while the
    // queue is full. Throws the first failure of a worker.
    void submit(int index, const std::vector<const Frame*>& frames);
    // Waits for every queued frame; throws the first failure.
    void finish();
    int written() const { return written_.load(); }

private:
    struct Job {
        int index;
        std::vector<Frame> frames;
    };
    struct Worker {
        std::unique_ptr<Renderer> renderer;
        std::unique_ptr<PanelCanvas> canvas;
        std::thread thread;
    };

    void run(Worker& w);
    void stop();
    // Hands frames to the sink in order; called by the worker that drew `index`.
    void deliver(int index, Pixels frame);

    std::filesystem::path folder_;
    Sink sink_;
    std::map<int, Pixels> waiting_;  // drawn, not yet handed to the sink
    int next_to_sink_ = 0;
    bool sinking_ = false;           // a worker is handing frames over
    std::vector<std::unique_ptr<Worker>> workers_;
    std::mutex mutex_;
    std::condition_variable ready_, space_;
    std::deque<Job> queue_;
    bool done_ = false;
    std::exception_ptr failure_;
    std::atomic<int> written_{0};
};

}  // namespace wex::cli
