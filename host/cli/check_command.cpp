// host/cli/check_command.cpp — `wexpanel check`: a panel's pictures at given
// times of a scenario, compared with approved ones (goldens), or made anew.
//
// The scenario is played once, in time order, and each time's picture drawn
// and judged by play's workers (host/cli/frame_pool.h); what is said of the
// times comes in the order they were given, the same whatever the number of
// workers.
#include "host/cli/commands.h"

#include <algorithm>
#include <exception>
#include <filesystem>
#include <mutex>
#include <numeric>

#include "host/cli/bench.h"
#include "host/cli/frame_pool.h"
#include "host/render/files.h"
#include "host/workbench/golden.h"

namespace wex::cli {

namespace fs = std::filesystem;

namespace {

// What to check: the manifest of `check DIR`, or the options.
GoldenSet golden_set(const Options& o) {
    if (!o.check_folder.empty()) {
        if (!o.golden.empty() || !o.panel.empty() || !o.scenario.empty() || !o.check_times.empty() ||
            !o.window.empty() || o.scale != 1)
            throw UsageError("check " + o.check_folder + " takes what to render from its " + kGoldenManifest +
                             "; --panel, --scenario, --at, --window and --scale go with --golden DIR instead");
        check_folder(o.check_folder, "");
        GoldenSet set = read_golden_manifest(o.check_folder);
        // A tolerance given here holds for this run over the folder's own.
        if (!o.tolerance.empty()) {
            try {
                set.tolerance = parse_tolerance(o.tolerance);
            } catch (const GoldenError& e) {
                throw UsageError(e.what());
            }
        }
        return set;
    }
    if (o.golden.empty() || o.panel.empty() || o.scenario.empty() || o.check_times.empty())
        throw UsageError(
            "check: give --panel FILE --scenario FILE --at T[,T...] --golden DIR, or a goldens folder with a " +
            std::string(kGoldenManifest));
    try {
        GoldenSet set;
        set.folder = o.golden;
        set.panel = o.panel;
        set.scenario = o.scenario;
        set.window = o.window;
        set.times = parse_times(o.check_times);
        set.scale = o.scale;
        if (!o.tolerance.empty()) set.tolerance = parse_tolerance(o.tolerance);
        check_golden_values(set, "");
        return set;
    } catch (const GoldenError& e) {
        throw UsageError(e.what());
    }
}

// The goldens folder before any work: there, or with --update to be made in a
// folder that is. Whether it is there.
bool goldens_folder_there(const fs::path& folder, bool update) {
    std::error_code ec;
    if (fs::is_directory(folder, ec)) return true;
    if (fs::exists(fs::symlink_status(folder, ec))) throw Failure(folder.string() + ": is not a folder");
    if (!update) throw Failure(folder.string() + ": no goldens folder (run the same command with --update to make it)");
    const fs::path parent = folder.has_parent_path() ? folder.parent_path() : fs::path(".");
    if (!fs::is_directory(parent, ec))
        throw Failure("cannot make the goldens folder " + folder.string() + ": " + parent.string() + " does not exist");
    return false;
}

// What an --update makes, taken back unless the run ends well: the files it
// created (those it replaced stay, each whole) and the folder when it made it.
class MadeByRun {
public:
    explicit MadeByRun(fs::path folder) : folder_(std::move(folder)) {}
    MadeByRun(const MadeByRun&) = delete;
    MadeByRun& operator=(const MadeByRun&) = delete;
    ~MadeByRun() {
        if (kept_) return;
        std::error_code ec;
        for (const fs::path& p : files_) fs::remove(p, ec);
        if (made_folder_) fs::remove(folder_, ec);  // only when empty: what others put there stays
    }

    void make_folder() {
        std::error_code ec;
        if (!fs::create_directory(folder_, ec) && ec)
            throw Failure("cannot make the goldens folder " + folder_.string() + ": " + ec.message());
        made_folder_ = true;
    }
    void add(const fs::path& file) {
        std::lock_guard lock(mutex_);
        files_.push_back(file);
    }
    void keep() { kept_ = true; }

private:
    fs::path folder_;
    std::mutex mutex_;
    std::vector<fs::path> files_;
    bool made_folder_ = false, kept_ = false;
};

// The verdicts, said in the order of the times as given, each as soon as it
// and those before it are in; the first that failed ends what is said.
class InOrder {
public:
    InOrder(std::ostream& out, size_t count) : out_(out), verdicts_(count), failures_(count), done_(count, false) {}

    void ready(size_t i, GoldenVerdict v, std::exception_ptr failure) {
        std::lock_guard lock(mutex_);
        verdicts_[i] = std::move(v);
        failures_[i] = failure;
        done_[i] = true;
        for (; next_ < done_.size() && done_[next_] && !failures_[next_]; ++next_)
            if (!verdicts_[next_].line.empty()) out_ << verdicts_[next_].line << "\n" << std::flush;
    }
    // After the last: the first failure, or the verdicts.
    const std::vector<GoldenVerdict>& verdicts() const {
        for (const std::exception_ptr& f : failures_)
            if (f) std::rethrow_exception(f);
        return verdicts_;
    }

private:
    std::ostream& out_;
    std::mutex mutex_;
    std::vector<GoldenVerdict> verdicts_;
    std::vector<std::exception_ptr> failures_;
    std::vector<bool> done_;
    size_t next_ = 0;
};

// The last line: how many were written, or how many match, with a failure
// for those missing or differing.
int summarise(const GoldenSet& set, bool update, const std::vector<GoldenVerdict>& verdicts, std::ostream& out) {
    using Kind = GoldenVerdict::Kind;
    const auto count = [&](Kind k) {
        return std::count_if(verdicts.begin(), verdicts.end(), [&](const auto& v) { return v.kind == k; });
    };
    const std::string total = std::to_string(verdicts.size()), folder = set.folder.string();
    if (update) {
        out << count(Kind::Written) << " of " << total
            << (verdicts.size() == 1 ? " golden picture" : " golden pictures") << " written to " << folder << "\n";
        return kExitOk;
    }
    const std::string differ =
        std::to_string(count(Kind::Differs)) + " of " + total + " pictures differ from the goldens in " + folder;
    for (const GoldenVerdict& v : verdicts)
        if (!v.write_error.empty())
            throw Failure(differ + ", and the pictures showing how cannot be written beside them: " + v.write_error);
    if (const auto missing = count(Kind::Missing); missing > 0)
        throw Failure(std::to_string(missing) + " of " + total + " golden pictures are missing in " + folder +
                      ": run the same command with --update to make them");
    if (count(Kind::Differs) > 0)
        throw Failure(differ +
                      " (beside each, .diff.png shows where and .new.png what is drawn now; --update accepts them)");
    out << total << (verdicts.size() == 1 ? " picture matches" : " pictures match") << " the goldens in " << folder
        << "\n";
    return kExitOk;
}

}  // namespace

int run_check(const Options& o, std::ostream& out, std::ostream& err) {
    if (o.jobs != 0) check_range(o, o.jobs, 1, 256, "--jobs");
    const GoldenSet set = golden_set(o);
    if (o.update)
        check_outputs(o, {{(set.folder / kGoldenManifest).string(), "the goldens' " + std::string(kGoldenManifest)}});
    const bool there = goldens_folder_there(set.folder, o.update);

    // Everything read and checked before anything is written: the panel with
    // its notes, the scenario's clicks, the picture's size.
    Bench bench = open_bench(o.sources);
    const Scenario scenario = load_scenario_file(set.scenario.string());
    const LivePanel live = open_panel(*bench.host, set.panel.string(), set.window, err, o.verbose);
    const int window = live.window().window->number;
    for (const double t : set.times) note_if_past_end(scenario, t, err);
    ScenarioPlayer player(*bench.host, scenario);

    // The times in time order, each picture judged by the worker that drew it.
    std::vector<size_t> order(set.times.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return set.times[a] < set.times[b]; });
    MadeByRun made(set.folder);  // these outlive the workers
    InOrder said(out, set.times.size());
    FramePool pool(*bench.bitmaps, live, set.scale, o.jobs != 0 ? o.jobs : usable_cores(), default_memory_budget(), {});
    pool.set_work(
        [&](int k, const Image& drawn) {
            const size_t i = order[static_cast<size_t>(k)];
            try {
                GoldenVerdict v = judge_golden(set, window, set.times[i], drawn, o.update, {o.force});
                if (!v.made.empty()) made.add(v.made);
                said.ready(i, std::move(v), nullptr);
            } catch (...) {
                said.ready(i, {}, std::current_exception());
            }
        },
        3);  // the golden's pixels and the fresh ones, and a difference picture

    if (o.update && !there) made.make_folder();
    const fs::path manifest = set.folder / kGoldenManifest;
    std::error_code ec;
    if (o.update && o.check_folder.empty() && !fs::exists(fs::symlink_status(manifest, ec))) {
        // The manifest first, so that goldens never stand without it.
        const std::string text = golden_manifest_text(set);
        write_output_bytes(manifest, std::vector<uint8_t>(text.begin(), text.end()), {o.force});
        made.add(manifest);
        out << manifest.string() << "\n";
    }
    for (size_t k = 0; k < order.size(); ++k) {
        player.advance_to(set.times[order[k]]);
        pool.submit(static_cast<int>(k), live.frames(*bench.host));
    }
    pool.finish();
    player.finish();
    const std::vector<GoldenVerdict>& verdicts = said.verdicts();
    made.keep();
    return summarise(set, o.update, verdicts, out);
}

}  // namespace wex::cli
