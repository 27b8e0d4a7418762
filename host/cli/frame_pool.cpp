// host/cli/frame_pool.cpp — play's workers and its progress bar.
#include "host/cli/frame_pool.h"

#include <unistd.h>

#include "host/render/files.h"

#include <iomanip>
#include <sstream>
#include <string>

namespace wex::cli {

Progress::Progress(std::ostream& err, int total) : err_(err), total_(total), tty_(isatty(STDERR_FILENO) == 1) {}

void Progress::abandon() {
    if (tty_ && shown_) err_ << "\r\033[K" << std::flush;
}

void Progress::show(int done) {
    const int width = 30;
    const int filled = total_ > 0 ? done * width / total_ : width;
    const int percent = total_ > 0 ? done * 100 / total_ : 100;
    // On a terminal the bar redraws in place; into a file, one line per tenth.
    if (!tty_ && percent / 10 == last_tenth_ && done != total_) return;
    last_tenth_ = percent / 10;
    shown_ = true;
    err_ << (tty_ ? "\r" : "") << "[" << std::string(filled, '#') << std::string(width - filled, ' ') << "] " << done << "/"
         << total_ << " frames" << (tty_ && done != total_ ? "" : "\n") << std::flush;
}

FramePool::FramePool(const BitmapStore& bitmaps, const LivePanel& live, double scale, int jobs,
                     const std::filesystem::path& folder, Sink sink)
    : folder_(folder), sink_(std::move(sink)) {
    for (int i = 0; i < jobs; ++i) {
        auto w = std::make_unique<Worker>();
        w->renderer = std::make_unique<Renderer>(bitmaps);
        w->canvas = live.canvas(*w->renderer, scale);
        workers_.push_back(std::move(w));
    }
    for (auto& w : workers_) w->thread = std::thread([this, raw = w.get()] { run(*raw); });
}

FramePool::~FramePool() { stop(); }

void FramePool::submit(int index, const std::vector<const Frame*>& frames) {
    Job job{index, {}};
    job.frames.reserve(frames.size());
    for (const Frame* f : frames) job.frames.push_back(*f);
    std::unique_lock lock(mutex_);
    // Room in the queue, and (with a sink) not too far ahead of the frame the
    // sink waits for, so that few drawn frames wait for it.
    const size_t ahead = 4 * workers_.size();
    space_.wait(lock, [&] {
        return failure_ || (queue_.size() < 2 * workers_.size() && (!sink_ || static_cast<size_t>(index - next_to_sink_) < ahead));
    });
    if (failure_) std::rethrow_exception(failure_);
    queue_.push_back(std::move(job));
    ready_.notify_one();
}

void FramePool::finish() {
    stop();
    if (failure_) std::rethrow_exception(failure_);
}

void FramePool::run(Worker& w) {
    std::vector<const Frame*> frames;
    for (;;) {
        Job job;
        {
            std::unique_lock lock(mutex_);
            ready_.wait(lock, [&] { return done_ || failure_ || !queue_.empty(); });
            if (failure_ || queue_.empty()) return;
            job = std::move(queue_.front());
            queue_.pop_front();
            space_.notify_one();
        }
        try {
            frames.clear();
            for (const Frame& f : job.frames) frames.push_back(&f);
            w.canvas->draw(frames);
            if (!folder_.empty()) w.canvas->image().write_png((folder_ / FramesFolder::frame_name(job.index)).string());
            if (sink_) deliver(job.index, pixels_of(w.canvas->image()));
            else ++written_;
        } catch (...) {
            std::lock_guard lock(mutex_);
            if (!failure_) failure_ = std::current_exception();
            ready_.notify_all();
            space_.notify_all();
            return;
        }
    }
}

void FramePool::deliver(int index, Pixels frame) {
    std::unique_lock lock(mutex_);
    waiting_.emplace(index, std::move(frame));
    if (sinking_) return;  // the worker handing frames over takes this one too
    sinking_ = true;
    try {
        for (auto it = waiting_.find(next_to_sink_); it != waiting_.end(); it = waiting_.find(next_to_sink_)) {
            const Pixels next = std::move(it->second);
            const int at = next_to_sink_;
            waiting_.erase(it);
            lock.unlock();
            sink_(at, next);
            lock.lock();
            ++next_to_sink_;
            ++written_;
            space_.notify_all();
        }
    } catch (...) {
        if (!lock.owns_lock()) lock.lock();
        sinking_ = false;
        throw;
    }
    sinking_ = false;
}

void FramePool::stop() {
    {
        std::lock_guard lock(mutex_);
        done_ = true;
    }
    ready_.notify_all();
    for (auto& w : workers_)
        if (w->thread.joinable()) w->thread.join();
}

}  // namespace wex::cli
