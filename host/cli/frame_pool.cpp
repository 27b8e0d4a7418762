// host/cli/frame_pool.cpp — play's workers and its progress bar.
#include "host/cli/frame_pool.h"

#include <sched.h>
#include <unistd.h>

#include "host/render/files.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <fstream>
#include <iomanip>
#include <sstream>
#include <string>
#include <thread>
#include <utility>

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
    err_ << (tty_ ? "\r" : "") << "[" << std::string(filled, '#') << std::string(width - filled, ' ') << "] " << done
         << "/" << total_ << " frames" << (tty_ && done != total_ ? "" : "\n") << std::flush;
}

void Progress::note(const std::string& line) {
    if (tty_ && shown_) err_ << "\r\033[K";
    err_ << line << "\n" << std::flush;
}

// [SECTION] Memory ---------------------------------------------------------------------

size_t default_memory_budget() {
    const long pages = sysconf(_SC_PHYS_PAGES), page = sysconf(_SC_PAGE_SIZE);
    size_t machine = pages > 0 && page > 0 ? static_cast<size_t>(pages) * static_cast<size_t>(page) : size_t{8} << 30;
    // A control group's limit (a container's, a service's), when it is lower.
    std::ifstream limit("/sys/fs/cgroup/memory.max");
    unsigned long long cgroup = 0;
    if (limit >> cgroup && cgroup > 0 && cgroup < machine) machine = static_cast<size_t>(cgroup);
    return std::min(machine / 4, size_t{2} << 30);
}

int usable_cores() {
    long n = static_cast<long>(std::max(1u, std::thread::hardware_concurrency()));
    cpu_set_t set;
    if (sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 0) n = CPU_COUNT(&set);
    // A control group's share of processor time ("200000 100000" is two
    // processors' worth), when it is lower.
    std::ifstream quota("/sys/fs/cgroup/cpu.max");
    std::string max;
    long long period = 0;
    if (quota >> max >> period && period > 0) {
        long long allowed = 0;
        const auto [end, ec] = std::from_chars(max.data(), max.data() + max.size(), allowed);
        if (ec == std::errc() && end == max.data() + max.size() && allowed > 0)
            n = std::min<long>(n, static_cast<long>(std::max<long long>(1, (allowed + period - 1) / period)));
    }
    return static_cast<int>(n);
}

size_t resident_bytes() {
    std::ifstream statm("/proc/self/statm");
    unsigned long long total = 0, resident = 0;
    const long page = sysconf(_SC_PAGE_SIZE);
    if (!(statm >> total >> resident) || page <= 0) return 0;
    return static_cast<size_t>(resident) * static_cast<size_t>(page);
}

std::string bytes_text(size_t bytes) {
    char text[32];
    if (bytes >= (size_t{1} << 30))
        std::snprintf(text, sizeof text, "%.1f GiB", static_cast<double>(bytes) / (1 << 30));
    else if (bytes >= (size_t{1} << 20)) std::snprintf(text, sizeof text, "%zu MiB", (bytes + (1 << 19)) >> 20);
    else std::snprintf(text, sizeof text, "%zu KiB", (bytes + 1023) >> 10);
    return text;
}

WorkerPlan plan_workers(size_t budget, size_t fixed, size_t per_worker, size_t per_worker_plain, int requested) {
    WorkerPlan plan;
    requested = std::max(1, requested);
    const size_t faces = per_worker > per_worker_plain ? per_worker - per_worker_plain : 0;
    auto fit = [&](size_t base, size_t each) {
        if (base >= budget) return 1;
        const size_t more = (budget - base) / std::max<size_t>(1, each);
        return static_cast<int>(std::min<size_t>(static_cast<size_t>(requested) - 1, more)) + 1;
    };
    // The first worker is running already; with faces it needs its own still.
    if (fixed + faces <= budget) {
        plan.jobs = fit(fixed + faces, per_worker);
        plan.faces = true;
    } else {
        plan.jobs = fit(fixed, per_worker_plain);
        plan.faces = false;
    }
    return plan;
}

// [SECTION] FramePool -------------------------------------------------------------------

FramePool::FramePool(const BitmapStore& bitmaps, const LivePanel& live, double scale, int jobs, size_t memory,
                     const std::filesystem::path& folder, Sink sink)
    : folder_(folder),
      sink_(std::move(sink)),
      requested_(std::max(1, jobs)),
      budget_(memory),
      run_(sink_ ? kRunWithSink : kRun) {
    open(bitmaps, live, scale);
}

FramePool::FramePool(const BitmapStore& bitmaps, const LivePanel& live, double scale, int jobs, size_t memory,
                     const std::filesystem::path& folder, const ClipSettings& clip, std::string clip_name,
                     ClipSink sink)
    : folder_(folder),
      clip_(clip),
      clip_name_(std::move(clip_name)),
      clip_sink_(std::move(sink)),
      requested_(std::max(1, jobs)),
      budget_(memory),
      run_(kRunWithClip) {
    open(bitmaps, live, scale);
}

void FramePool::open(const BitmapStore& bitmaps, const LivePanel& live, double scale) {
    first_renderer_ = std::make_unique<Renderer>(bitmaps);
    pattern_ = live.canvas(*first_renderer_, scale);
    start_worker();
}

FramePool::~FramePool() { stop(); }

void FramePool::start_worker() {
    auto w = std::make_unique<Worker>();
    w->renderer = first_renderer_->sibling();
    w->canvas = pattern_->sibling(*w->renderer);
    w->canvas->set_keep_faces(faces_.load());
    if (clip_) w->clip = std::make_unique<ClipFrameEncoder>(*clip_, clip_name_);
    workers_.reserve(workers_.size() + 1);
    Worker* raw = w.get();
    raw->thread = std::thread([this, raw] { run(*raw); });
    workers_.push_back(std::move(w));
}

size_t FramePool::worker_bytes(bool faces) const {
    // A worker: its canvas's picture, its faces, its PNG encoder (the
    // scanlines of the frame before, at most the picture's size, and a quarter
    // of the raw picture, at most, for its output and the one before), with a
    // sink its copy of a frame and the frames of a run waiting for the sink,
    // and with a clip its clip encoder (the frames it has encoded that wait
    // are small beside it).
    const size_t picture = pattern_->picture_bytes();
    const size_t encoder = folder_.empty() ? 0 : picture + picture / 4 + (size_t{1} << 20);
    const size_t sink = sink_ ? static_cast<size_t>(run_ + 1) * picture : 0;
    const size_t clip = clip_ ? ClipFrameEncoder::bytes_for(width(), height(), *clip_) : 0;
    const size_t work = static_cast<size_t>(work_pictures_) * picture;  // what set_work's work holds
    return picture + encoder + sink + clip + work + (faces ? pattern_->face_bytes() : 0);
}

size_t FramePool::least_memory() const { return resident_bytes() + worker_bytes(false); }

void FramePool::plan_and_start(bool start_workers) {
    const size_t faces = worker_bytes(true), plain = worker_bytes(false);
    // Now: the pictures every frame needs, made by the first worker, its
    // canvas and encoders, and everything else the process holds.
    const size_t fixed = resident_bytes();
    const WorkerPlan plan = plan_workers(budget_, fixed, faces, plain, requested_);
    faces_ = plan.faces;
    // A worker that cannot be started (no thread or memory to be had) leaves
    // the work to those running: slower, not failed.
    for (int i = 1; start_workers && i < plan.jobs; ++i) {
        try {
            start_worker();
        } catch (const std::exception&) {
            break;
        }
    }
    // With no work left for them, none is started, and the plan is what the
    // budget allows.
    const int jobs = start_workers ? static_cast<int>(workers_.size()) : plan.jobs;
    std::lock_guard lock(mutex_);
    planned_ = Planned{{jobs, plan.faces}, requested_, budget_, fixed, plan.faces ? faces : plain};
}

void FramePool::set_work(Work work, int pictures) {
    work_ = std::move(work);
    work_pictures_ = pictures;
    run_ = 1;
}

std::optional<FramePool::Planned> FramePool::planned() const {
    std::lock_guard lock(mutex_);
    return planned_;
}

void FramePool::submit(int index, const std::vector<const Frame*>& frames) {
    if (!open_.frames.empty() && index != open_.first + static_cast<int>(open_.frames.size()))
        push(std::exchange(open_, {}));
    if (open_.frames.empty()) {
        open_.first = index;
        if (clip_ && index > 0) {
            if (tail_index_ != index - 1) throw std::logic_error("a clip's frames come one after the other");
            open_.before = tail_;
        }
    }
    std::vector<Frame> copy;
    copy.reserve(frames.size());
    for (const Frame* f : frames) copy.push_back(*f);
    open_.frames.push_back(std::move(copy));
    if (static_cast<int>(open_.frames.size()) >= run_) push(std::exchange(open_, {}));
}

void FramePool::push(Job job) {
    const int last = job.first + static_cast<int>(job.frames.size()) - 1;
    if (clip_) {
        tail_ = job.frames.back();
        tail_index_ = last;
    }
    std::unique_lock lock(mutex_);
    for (;;) {
        if (failure_) std::rethrow_exception(failure_);
        if (warm_ && !planned_) {
            lock.unlock();
            plan_and_start();
            lock.lock();
            continue;
        }
        // Room in the queue, and (with a sink) not too far ahead of the frame
        // the sink waits for, so that few drawn frames wait for it.
        const size_t workers = workers_.size();
        const bool room = queue_.size() < 2 * workers;
        const bool near = !(sink_ || clip_sink_) || last - next_to_sink_ < run_ * static_cast<int>(workers + 1);
        if (room && near) break;
        space_.wait(lock);
    }
    queue_.push_back(std::move(job));
    ready_.notify_one();
}

void FramePool::finish() {
    if (!open_.frames.empty()) push(std::exchange(open_, {}));
    {
        // A short run may end before the first frame is drawn: the frames
        // still queued get the workers the budget allows. When the first
        // worker has taken them all already, the plan is still made, for what
        // it says of the budget, but starts no one.
        std::unique_lock lock(mutex_);
        space_.wait(lock, [&] { return failure_ || warm_ || queue_.empty(); });
        const bool plan = !failure_ && warm_ && !planned_;
        const bool work_left = !queue_.empty();
        lock.unlock();
        if (plan) plan_and_start(work_left);
    }
    stop();
    if (failure_) std::rethrow_exception(failure_);
}

void FramePool::run(Worker& w) {
    std::vector<const Frame*> scratch;
    bool first = true;
    for (;;) {
        Job job;
        {
            std::unique_lock lock(mutex_);
            ready_.wait(lock, [&] { return done_ || failure_ || !queue_.empty(); });
            if (failure_ || queue_.empty()) return;
            job = std::move(queue_.front());
            queue_.pop_front();
            space_.notify_all();
        }
        try {
            if (clip_ && job.first > 0 && w.last != job.first - 1) {
                draw(w, job.before, scratch);
                w.clip->follow(w.canvas->image().pixels(), w.canvas->dirty());
            }
            for (size_t k = 0; k < job.frames.size(); ++k) {
                make(w, job.first + static_cast<int>(k), job.frames[k], scratch);
                if (first) {
                    first = false;
                    std::lock_guard lock(mutex_);
                    warm_ = true;
                    space_.notify_all();
                }
            }
        } catch (...) {
            std::lock_guard lock(mutex_);
            if (!failure_) failure_ = std::current_exception();
            ready_.notify_all();
            space_.notify_all();
            return;
        }
    }
}

void FramePool::draw(Worker& w, const std::vector<Frame>& frames, std::vector<const Frame*>& scratch) {
    if (!faces_.load() && w.canvas->keeps_faces()) w.canvas->set_keep_faces(false);
    scratch.clear();
    for (const Frame& f : frames) scratch.push_back(&f);
    w.canvas->draw(scratch);
}

void FramePool::make(Worker& w, int index, const std::vector<Frame>& frames, std::vector<const Frame*>& scratch) {
    draw(w, frames, scratch);
    w.last = index;
    const Image& image = w.canvas->image();
    if (!folder_.empty()) image.write_png((folder_ / FramesFolder::frame_name(index)).string());
    if (work_) work_(index, image);
    if (clip_) deliver(index, {{}, w.clip->encode(image.pixels(), w.canvas->dirty(), index == 0)});
    else if (sink_) deliver(index, {pixels_of(image), {}});
    else ++written_;
}

void FramePool::deliver(int index, Made made) {
    std::unique_lock lock(mutex_);
    waiting_.emplace(index, std::move(made));
    if (sinking_) return;  // the worker handing frames over takes this one too
    sinking_ = true;
    try {
        for (auto it = waiting_.find(next_to_sink_); it != waiting_.end(); it = waiting_.find(next_to_sink_)) {
            Made next = std::move(it->second);
            const int at = next_to_sink_;
            waiting_.erase(it);
            lock.unlock();
            if (clip_sink_) clip_sink_(at, std::move(next.clip));
            else sink_(at, next.pixels);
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
