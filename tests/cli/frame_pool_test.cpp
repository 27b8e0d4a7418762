// play's workers: how many a memory budget allows, and that workers sharing
// one renderer's pictures (made by whichever needs one first, while others
// draw) give exactly the frames one worker gives, faces kept or not; and for
// a clip, exactly the encoded frames one worker gives.
#include <gtest/gtest.h>

#include <sched.h>

#include <cstdint>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "host/cli/frame_pool.h"
#include "host/workbench/scenario.h"
#include "tests/support/pictures.h"

namespace {

using wex::cli::plan_workers;
using wex::cli::WorkerPlan;

constexpr size_t kMiB = size_t{1} << 20;

TEST(WorkerPlan, TheBudgetCapsWorkersThenFaces) {
    struct Case {
        const char* what;
        size_t budget, fixed, per_worker, plain;
        int requested;
        WorkerPlan expected;
    };
    const Case cases[] = {
        {"room for all", 2048 * kMiB, 140 * kMiB, 20 * kMiB, 15 * kMiB, 8, {8, true}},
        {"room for some", 300 * kMiB, 140 * kMiB, 20 * kMiB, 15 * kMiB, 15, {8, true}},  // 140 + 5 + 7 x 20 = 285
        {"the first worker's faces only", 150 * kMiB, 140 * kMiB, 20 * kMiB, 15 * kMiB, 8, {1, true}},
        {"exactly at the budget", 145 * kMiB, 140 * kMiB, 20 * kMiB, 15 * kMiB, 8, {1, true}},
        {"no room for the first worker's faces", 144 * kMiB, 140 * kMiB, 20 * kMiB, 15 * kMiB, 8, {1, false}},
        {"over the budget already", 100 * kMiB, 140 * kMiB, 20 * kMiB, 15 * kMiB, 8, {1, false}},
        {"faces dropped, workers without", 170 * kMiB, 140 * kMiB, 600 * kMiB, 10 * kMiB, 8, {4, false}},
        {"one asked", 4096 * kMiB, 140 * kMiB, 20 * kMiB, 15 * kMiB, 1, {1, true}},
        {"no faces to keep", 200 * kMiB, 140 * kMiB, 15 * kMiB, 15 * kMiB, 15, {5, true}},
        {"a huge budget", SIZE_MAX, 140 * kMiB, 20 * kMiB, 15 * kMiB, 256, {256, true}},
        {"nothing asked", 2048 * kMiB, 140 * kMiB, 20 * kMiB, 15 * kMiB, 0, {1, true}},
    };
    for (const Case& c : cases) {
        const WorkerPlan p = plan_workers(c.budget, c.fixed, c.per_worker, c.plain, c.requested);
        EXPECT_EQ(p.jobs, c.expected.jobs) << c.what;
        EXPECT_EQ(p.faces, c.expected.faces) << c.what;
    }
}

TEST(WorkerPlan, SizesReadAsPeopleWriteThem) {
    EXPECT_EQ(wex::cli::bytes_text(512 * kMiB), "512 MiB");
    EXPECT_EQ(wex::cli::bytes_text(3 * kMiB / 2 * 1024), "1.5 GiB");
    EXPECT_EQ(wex::cli::bytes_text(1000), "1 KiB");
    const size_t budget = wex::cli::default_memory_budget();
    EXPECT_GT(budget, 0u);
    EXPECT_LE(budget, size_t{2} << 30);
}

// The default --jobs follows the processors the process may run on, as
// taskset or a container's cpuset leave them, not all the machine has.
TEST(WorkerPlan, DefaultJobsFollowTheProcessorsTheProcessMayUse) {
    cpu_set_t all;
    ASSERT_EQ(sched_getaffinity(0, sizeof all, &all), 0);
    const int allowed = CPU_COUNT(&all);
    EXPECT_GE(wex::cli::usable_cores(), 1);
    EXPECT_LE(wex::cli::usable_cores(), allowed);
    int first = 0;
    while (!CPU_ISSET(first, &all)) ++first;
    int on_one = 0;
    std::thread([&] {
        cpu_set_t one;
        CPU_ZERO(&one);
        CPU_SET(first, &one);
        if (sched_setaffinity(0, sizeof one, &one) == 0) on_one = wex::cli::usable_cores();
    }).join();
    EXPECT_EQ(on_one, 1);
}

// The demo flight on the demo panel at a small scale, a frame every two
// seconds, recorded once; then drawn through pools: a hash of each frame's
// pixels, in order.
class FramePoolTest : public kit::PictureTest {
protected:
    void SetUp() override {
        kit::PictureTest::SetUp();
        live = std::make_unique<wex::LivePanel>(wex::LivePanel::open(*host, WEX_DEMO_PANEL "/panel.cfg", ""));
        const wex::Scenario scenario = wex::Scenario::load(WEX_DEMO_PANEL "/flight.toml");
        wex::ScenarioPlayer player(*host, scenario);
        for (int i = 0; 2.0 * i <= scenario.length(); ++i) {
            player.advance_to(2.0 * i);
            std::vector<wex::Frame> frames;
            for (const wex::Frame* f : live->frames(*host)) frames.push_back(*f);
            flight.push_back(std::move(frames));
        }
        player.finish();
    }

    std::vector<uint64_t> play(int jobs, size_t memory, std::optional<wex::cli::FramePool::Planned>* planned) {
        std::vector<uint64_t> hashes;
        wex::cli::FramePool pool(*bitmaps, *live, 0.25, jobs, memory, {}, [&](int index, const wex::Picture& frame) {
            EXPECT_EQ(index, static_cast<int>(hashes.size()));  // in order, whoever drew it
            uint64_t hash = 1469598103934665603ull;
            for (uint32_t p : frame.pixels) hash = (hash ^ p) * 1099511628211ull;
            hashes.push_back(hash);
        });
        for (size_t i = 0; i < flight.size(); ++i) {
            std::vector<const wex::Frame*> frames;
            for (const wex::Frame& f : flight[i]) frames.push_back(&f);
            pool.submit(static_cast<int>(i), frames);
        }
        pool.finish();
        EXPECT_EQ(pool.written(), static_cast<int>(flight.size()));
        *planned = pool.planned();
        return hashes;
    }

    // The flight as clip frames, each summed up as its place, its blending
    // and its bytes.
    std::vector<std::string> clip(int jobs) {
        std::vector<std::string> made;
        wex::cli::FramePool pool(*bitmaps, *live, 0.25, jobs, size_t{64} << 30, {}, wex::ClipSettings{2, std::nullopt},
                                 "t.webp", [&](int index, wex::ClipFrame frame) {
                                     EXPECT_EQ(index, static_cast<int>(made.size()));
                                     const wex::PixelRect& r = frame.rect;
                                     made.push_back(std::to_string(r.x) + "," + std::to_string(r.y) + " " +
                                                    std::to_string(r.width) + "x" + std::to_string(r.height) +
                                                    (frame.blend ? " over " : " ") +
                                                    std::string(frame.webp.begin(), frame.webp.end()));
                                 });
        for (size_t i = 0; i < flight.size(); ++i) {
            std::vector<const wex::Frame*> frames;
            for (const wex::Frame& f : flight[i]) frames.push_back(&f);
            pool.submit(static_cast<int>(i), frames);
        }
        pool.finish();
        return made;
    }

    std::unique_ptr<wex::LivePanel> live;
    std::vector<std::vector<wex::Frame>> flight;
};

TEST_F(FramePoolTest, WorkersSharingPicturesGiveTheFramesOfOne) {
    std::optional<wex::cli::FramePool::Planned> one, many, tight;
    const std::vector<uint64_t> alone = play(1, size_t{64} << 30, &one);
    ASSERT_GT(alone.size(), 80u);
    EXPECT_NE(alone.front(), alone.back());
    ASSERT_TRUE(one);
    EXPECT_EQ(one->plan.jobs, 1);

    // Eight workers, all started once the first has drawn a frame: the
    // pictures of later frames (lamps lit, flags shown) are made while others draw.
    EXPECT_EQ(play(8, size_t{64} << 30, &many), alone);
    ASSERT_TRUE(many);
    EXPECT_EQ(many->plan.jobs, 8);
    EXPECT_TRUE(many->plan.faces);

    // A budget the process is past already: one worker, no faces kept, the same frames.
    EXPECT_EQ(play(8, 1, &tight), alone);
    ASSERT_TRUE(tight);
    EXPECT_EQ(tight->plan.jobs, 1);
    EXPECT_FALSE(tight->plan.faces);
    EXPECT_EQ(tight->requested, 8);
}

// Workers that take runs of frames they did not draw the start of draw the
// frame before first, so that each frame is encoded against the one before it.
TEST_F(FramePoolTest, ClipWorkersGiveTheFramesOfOne) {
    const std::vector<std::string> alone = clip(1);
    ASSERT_EQ(alone.size(), flight.size());
    EXPECT_EQ(alone.front().rfind("0,0 ", 0), 0u);  // the first frame is whole
    size_t moved = 0;
    for (const std::string& f : alone) moved += f.find(" over ") != std::string::npos;
    EXPECT_GT(moved, alone.size() / 2);  // most frames are drawn over the one before
    EXPECT_EQ(clip(8), alone);
}

}  // namespace
