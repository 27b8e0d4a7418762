// Picture probes on the clock and the stopwatch as the host runs them and the
// renderer draws them with the build's own art: each hand lies where the time
// puts it, the bezel's triangle where the knob turned it, and no hand or ring
// is edged toward pure black, which would fringe the dial's white marks.
//
// Hands, the ring's triangle are pure white (255,255,255); the dials' marks and
// numerals a softer white, so a probe asking for pure white finds a hand. Each
// probe also renders a moment that turns the hand away and checks that the
// pure white has left that place.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <initializer_list>
#include <memory>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

#include "gauges/time/time.h"
#include "host/bitmaps.h"
#include "host/host.h"
#include "host/render.h"
#include "module/linkage.h"
#include "resources/art/generate.h"
#include "resources/catalog.h"

namespace wex {
namespace {

constexpr double kPi = 3.14159265358979323846;

int channel(uint32_t argb, int shift) { return static_cast<int>((argb >> shift) & 0xff); }
bool pure_white(uint32_t argb) {
    return channel(argb, 16) >= 250 && channel(argb, 8) >= 250 && channel(argb, 0) >= 250;
}
bool pure_white_around(const Image& img, double x, double y) {
    const int cx = static_cast<int>(std::lround(x)), cy = static_cast<int>(std::lround(y));
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            if (pure_white(img.argb(cx + dx, cy + dy))) return true;
    return false;
}

struct Point {
    double x, y;
};
// `radius` from `from`, `degrees` clockwise from 12 o'clock, then `across`
// pixels to the right of that direction.
Point at_clock(Point from, double radius, double degrees, double across = 0) {
    const double a = (degrees - 90) * kPi / 180, b = degrees * kPi / 180;
    return {from.x + radius * std::cos(a) + across * std::cos(b), from.y + radius * std::sin(a) + across * std::sin(b)};
}

class TimepiecePicture : public ::testing::Test {
protected:
    void SetUp() override {
        stopwatch_chronograph = chronograph(557);
        clock_chronograph = chronograph(557);
        clock_bezel_count = 0;
        bitmaps = BitmapStore::from_folder(WEX_ART_DIR);
        host = std::make_unique<Host>(&Linkage, &ImportTable, *bitmaps);
        renderer = std::make_unique<Renderer>(*bitmaps);
        for (int32_t id : {0x1180, 0x1181, 0x1182, 0x1183, 0x1184, 0x1185, 0x1150, 0x1151, 0x1152}) {
            const BitmapInfo* info = find_bitmap(id);
            ASSERT_NE(info, nullptr);
            ASSERT_TRUE(art::has_art(info->picture)) << info->picture << " is still a placeholder";
        }
    }
    void TearDown() override {
        stopwatch_chronograph = chronograph(557);
        clock_chronograph = chronograph(557);
        clock_bezel_count = 0;
    }

    const Bitmap& bitmap(int32_t id) const {
        const Bitmap* b = bitmaps->get(id);
        if (!b) throw std::runtime_error("no bitmap " + std::to_string(id));
        return *b;
    }

    std::unique_ptr<BitmapStore> bitmaps;
    std::unique_ptr<Host> host;
    std::unique_ptr<Renderer> renderer;
};

TEST_F(TimepiecePicture, ClockHourAndMinuteHandsWhereTheTimePutsThem) {
    const int clock = host->add_gauge("WEXClock");
    const Point pivot{244, 248};
    // The clock at a time of day, its chronograph started 30 min 20 s before
    // so that its hands stand at 120 and 182 degrees, out of the probes' way.
    auto at = [&](double time_of_day) {
        host->click(clock, 520, 54);  // reset
        host->sim().set("time_of_day", std::fmod(time_of_day + 86400 - 1820, 86400));
        host->click(clock, 465, 54);  // start
        host->sim().set("time_of_day", time_of_day);
        host->update();
        return renderer->render(host->frame(clock));
    };
    struct Case {
        const char* label;
        double time_of_day;
        double hour_deg, minute_deg;
    };
    const Case cases[] = {
        {"midnight", 0, 0, 0},  // the chronograph started the day before
        {"noon", 43200, 0, 0},
        {"3:00", 10800, 90, 0},
        {"9:45:30", 35130, 292.75, 273},
        {"6:30", 23400, 195, 180},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // The broad hour hand is white 8 px either side of its axis, 72 px out,
        // where the slender minute hand is not; only the minute hand reaches
        // 140 px.
        const Point hour_axis = at_clock(pivot, 72, c.hour_deg);
        const Point hour_left = at_clock(pivot, 72, c.hour_deg, -8), hour_right = at_clock(pivot, 72, c.hour_deg, 8);
        const Point minute_tip = at_clock(pivot, 140, c.minute_deg);
        const Image on = at(c.time_of_day);
        EXPECT_TRUE(pure_white_around(on, hour_axis.x, hour_axis.y));
        EXPECT_TRUE(pure_white_around(on, hour_left.x, hour_left.y));
        EXPECT_TRUE(pure_white_around(on, hour_right.x, hour_right.y));
        EXPECT_TRUE(pure_white_around(on, minute_tip.x, minute_tip.y));
        // Six and a half hours on, both hands point elsewhere.
        const Image off = at(std::fmod(c.time_of_day + 23400, 86400));
        EXPECT_FALSE(pure_white_around(off, hour_left.x, hour_left.y));
        EXPECT_FALSE(pure_white_around(off, hour_right.x, hour_right.y));
        EXPECT_FALSE(pure_white_around(off, minute_tip.x, minute_tip.y));
    }
}

TEST_F(TimepiecePicture, ClockChronographHandsAndBezelTriangle) {
    const int clock = host->add_gauge("WEXClock");
    const Point pivot{244, 248}, ring{244, 246};
    host->sim().set("time_of_day", 3 * 3600 + 30 * 60);  // 3:30: the time hands at 105 and 180 degrees
    host->click(clock, 465, 54);
    host->advance(45);  // the seconds needle at 270 degrees (9 o'clock)
    host->click(clock, 465, 54);
    Image img = renderer->render(host->frame(clock));
    EXPECT_TRUE(pure_white_around(img, at_clock(pivot, 150, 270).x, at_clock(pivot, 150, 270).y));
    EXPECT_FALSE(pure_white_around(img, at_clock(pivot, 150, 0).x, at_clock(pivot, 150, 0).y));
    // The triangle at the top of the ring, then a quarter turn on: 90 repeats.
    const Point top = at_clock(ring, 184, 0), right = at_clock(ring, 184, 90);
    EXPECT_TRUE(pure_white_around(img, top.x, top.y));
    EXPECT_FALSE(pure_white_around(img, right.x, right.y));
    EXPECT_EQ(host->click(clock, 488, 407, 9.0).actions, 90);
    img = renderer->render(host->frame(clock));
    EXPECT_FALSE(pure_white_around(img, top.x, top.y));
    EXPECT_TRUE(pure_white_around(img, right.x, right.y));
}

TEST_F(TimepiecePicture, StopwatchHandsWhereTheElapsedTimePutsThem) {
    const int sw = host->add_gauge("WEXStopwatch");
    const Point pivot{207, 312};
    auto stopped_after = [&](double seconds) {
        host->click(sw, 380, 120);  // reset
        host->click(sw, 200, 50);   // start
        host->advance(seconds);
        host->click(sw, 200, 50);   // stop
        host->update();
        return renderer->render(host->frame(sw));
    };
    struct Case {
        double seconds;
        double seconds_deg, minutes_deg;
    };
    for (const Case& c : {Case{95, 210, 9.5}, Case{20 * 60 + 15, 90, 121.5}}) {
        SCOPED_TRACE(c.seconds);
        // The needle 130 px out; the minutes arrow's head, 6 px either side of
        // its axis, where the needle is not.
        const Point needle = at_clock(pivot, 130, c.seconds_deg);
        const Point head_left = at_clock(pivot, 78, c.minutes_deg, -6);
        const Point head_right = at_clock(pivot, 78, c.minutes_deg, 6);
        const Image on = stopped_after(c.seconds);
        EXPECT_TRUE(pure_white_around(on, needle.x, needle.y));
        EXPECT_TRUE(pure_white_around(on, head_left.x, head_left.y));
        EXPECT_TRUE(pure_white_around(on, head_right.x, head_right.y));
        const Image off = stopped_after(c.seconds + 40 * 60 + 20);  // the needle 120 degrees on, the arrow 242
        EXPECT_FALSE(pure_white_around(off, needle.x, needle.y));
        EXPECT_FALSE(pure_white_around(off, head_left.x, head_left.y));
        EXPECT_FALSE(pure_white_around(off, head_right.x, head_right.y));
    }
}

TEST_F(TimepiecePicture, HandsAndRingAreEdgedIntoTheDialNotIntoBlack) {
    // A pixel that is drawn but darker than the dial (or, round the ring, the
    // dark well it sits in) would show as a dark rim wherever the hand crosses
    // a white mark: an edge anti-aliased toward pure black has many.
    for (int32_t id : {0x1181, 0x1182, 0x1183, 0x1184, 0x1185, 0x1151, 0x1152}) {
        const Bitmap& b = bitmap(id);
        int dark = 0, drawn = 0;
        for (int y = 0; y < b.height; ++y)
            for (int x = 0; x < b.width; ++x) {
                const uint32_t p = b.at(x, y);
                if (p == 0) continue;
                ++drawn;
                if (std::max({channel(p, 16), channel(p, 8), channel(p, 0)}) < 8) ++dark;
            }
        EXPECT_GT(drawn, 200) << std::hex << id;
        EXPECT_EQ(dark, 0) << std::hex << id << ": pixels edged toward pure black";
    }
    // And an outlined hand is open inside: the chronograph minutes hand's hub
    // shows what lies under it.
    const Bitmap& chrono_minutes = bitmap(0x1185);
    const ElementHeader& h = clock_chrono_minutes_hand.header;
    EXPECT_EQ(chrono_minutes.at(h.offset_x, h.offset_y), 0u);
}

// The command line sets the clock by a time of day as well as by seconds.
TEST(TimepieceCommandLine, SetsTheClockByTimeOfDayText) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("wex_time_" + std::to_string(getpid()));
    fs::create_directories(dir);
    auto run = [&](const std::string& value, const std::string& png) {
        const std::string cmd = std::string(WEX_WEXPANEL) + " render --gauge WEXClock --set time_of_day=" + value +
                                " -o " + (dir / png).string() + " >/dev/null 2>" + (dir / "err").string();
        const int status = std::system(cmd.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    };
    auto slurp = [](const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    };
    ASSERT_EQ(run("09:45:30", "text.png"), 0) << slurp(dir / "err");
    ASSERT_EQ(run("35130", "seconds.png"), 0) << slurp(dir / "err");
    EXPECT_EQ(slurp(dir / "text.png"), slurp(dir / "seconds.png"));
    ASSERT_EQ(run("10:45:30", "later.png"), 0);
    EXPECT_NE(slurp(dir / "text.png"), slurp(dir / "later.png"));
    for (const char* bad : {"25:00", "-60", "86400"}) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(run(bad, "bad.png"), 2);
        EXPECT_NE(slurp(dir / "err").find("--set time_of_day="), std::string::npos) << slurp(dir / "err");
        EXPECT_FALSE(fs::exists(dir / "bad.png"));
    }
    fs::remove_all(dir);
}

}  // namespace
}  // namespace wex
