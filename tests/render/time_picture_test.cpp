// Picture probes on the clock and the stopwatch as the host runs them and the
// renderer draws them with the build's own art: each hand lies where the time
// puts it, the bezel's triangle where the knob turned it, and no hand or ring
// is edged toward pure black, which would fringe the dial's white marks.
//
// Hands and the ring's triangle are pure white (255,255,255); the dials' marks
// and numerals a softer white, so a probe asking for pure white finds a hand.
// Each probe also renders a moment that turns the hand away and checks that the
// pure white has left that place.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <sstream>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

#include "elements/bitmap_ids.h"
#include "gauges/time/time.h"
#include "tests/support/pictures.h"

namespace {

using kit::Point;

// `radius` out from `from` at `degrees` clockwise from 12 o'clock, then
// `across` pixels to the right of that direction.
Point from_up_across(Point from, double radius, double degrees, double across) {
    return kit::from_up(kit::from_up(from, radius, degrees), across, degrees + 90);
}
bool white_at(const wex::Image& img, Point p) { return kit::pure_white_around(img, kit::px(p.x), kit::px(p.y)); }

void start_afresh() {
    stopwatch_chronograph = chronograph(557);
    clock_chronograph = chronograph(557);
    clock_bezel_count = 0;
}

class TimepiecePicture : public kit::PictureTest {
protected:
    void SetUp() override {
        kit::PictureTest::SetUp();
        start_afresh();
        expect_drawn({wex::kBmpClockBackground, wex::kBmpClockHourHand, wex::kBmpClockMinuteHand,
                      wex::kBmpClockChronoSecondsHand, wex::kBmpClockBezel, wex::kBmpClockChronoMinutesHand,
                      wex::kBmpStopwatchBackground, wex::kBmpStopwatchSecondsHand, wex::kBmpStopwatchMinutesHand});
    }
    void TearDown() override { start_afresh(); }

    static constexpr Point kClockPivot{244, 248};
    static constexpr Point kStopwatchPivot{207, 312};

    // The clock at a time of day, its chronograph started 30 min 20 s before so
    // that its hands stand near 120 and 182 degrees, out of the probes' way.
    void clock_at(int clock, double time_of_day) {
        host->click(clock, 520, 54);  // reset
        host->sim().set("time_of_day", std::fmod(time_of_day + 86400 - 1820, 86400));
        host->click(clock, 465, 54);  // start
        host->sim().set("time_of_day", time_of_day);
    }
    // The stopwatch stopped after `seconds`.
    void stopwatch_after(int sw, double seconds) {
        host->click(sw, 380, 120);  // reset
        host->click(sw, 200, 50);   // start
        host->advance(seconds);
        host->click(sw, 200, 50);  // stop
    }
};

TEST_F(TimepiecePicture, ClockHourAndMinuteHandsWhereTheTimePutsThem) {
    const int clock = host->add_gauge("WEXClock");
    struct Case {
        const char* label;
        double time_of_day;
        double hour_deg, minute_deg;
    };
    const Case cases[] = {
        {"midnight", 0, 0, 0},  // the chronograph started the day before
        {"noon", 43200, 0, 0}, {"3:00", 10800, 90, 0}, {"9:45:30", 35130, 292.75, 273}, {"6:30", 23400, 195, 180},
    };
    // The broad hour hand is white 8 px either side of its axis, 72 px out,
    // where the slender minute hand is not.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const Point centre = kit::from_up(kClockPivot, 72, c.hour_deg);
        const Point left = from_up_across(kClockPivot, 72, c.hour_deg, -8);
        const Point right = from_up_across(kClockPivot, 72, c.hour_deg, 8);
        clock_at(clock, c.time_of_day);
        const wex::Image on = show(clock);
        EXPECT_TRUE(white_at(on, centre));
        EXPECT_TRUE(white_at(on, left));
        EXPECT_TRUE(white_at(on, right));
        clock_at(clock, std::fmod(c.time_of_day + 23400, 86400));  // six and a half hours on
        const wex::Image off = show(clock);
        EXPECT_FALSE(white_at(off, left));
        EXPECT_FALSE(white_at(off, right));
    }
    // Only the minute hand reaches 140 px.
    std::vector<kit::TipCase> minute;
    for (const Case& c : cases)
        minute.push_back({c.time_of_day, c.minute_deg, std::fmod(c.time_of_day + 23400, 86400)});
    expect_tips(
        clock, [&](double t) { clock_at(clock, t); }, kClockPivot, 140, kit::Pointing::Up, minute, "minute hand");
}

TEST_F(TimepiecePicture, ClockChronographNeedleAndBezelTriangle) {
    const int clock = host->add_gauge("WEXClock");
    const Point ring{244, 246};
    host->sim().set("time_of_day", 3 * 3600 + 30 * 60);  // 3:30: the time hands at 105 and 180 degrees
    host->click(clock, 465, 54);
    host->advance(45);  // the seconds needle at 270 degrees (9 o'clock)
    host->click(clock, 465, 54);
    wex::Image img = show(clock);
    EXPECT_TRUE(white_at(img, kit::from_up(kClockPivot, 150, 270)));
    EXPECT_FALSE(white_at(img, kit::from_up(kClockPivot, 150, 0)));
    // The triangle at the top of the ring, then a quarter turn on: 90 repeats.
    const Point top = kit::from_up(ring, 184, 0), right = kit::from_up(ring, 184, 90);
    EXPECT_TRUE(white_at(img, top));
    EXPECT_FALSE(white_at(img, right));
    EXPECT_EQ(host->click(clock, 488, 407, 9.0).actions, 90);
    img = show(clock);
    EXPECT_FALSE(white_at(img, top));
    EXPECT_TRUE(white_at(img, right));
}

TEST_F(TimepiecePicture, StopwatchHandsWhereTheElapsedTimePutsThem) {
    const int sw = host->add_gauge("WEXStopwatch");
    struct Case {
        double seconds;
        double seconds_deg, minutes_deg;
    };
    const Case cases[] = {{95, 210, 9.5}, {20 * 60 + 15, 90, 121.5}};
    constexpr double kAway = 40 * 60 + 20;  // the needle 120 degrees on, the arrow 242
    // The needle 130 px out.
    std::vector<kit::TipCase> needle;
    for (const Case& c : cases) needle.push_back({c.seconds, c.seconds_deg, c.seconds + kAway});
    expect_tips(
        sw, [&](double s) { stopwatch_after(sw, s); }, kStopwatchPivot, 130, kit::Pointing::Up, needle,
        "stopwatch seconds hand");
    // The minutes arrow's head, 6 px either side of its axis, where the needle is not.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seconds);
        const Point left = from_up_across(kStopwatchPivot, 78, c.minutes_deg, -6);
        const Point right = from_up_across(kStopwatchPivot, 78, c.minutes_deg, 6);
        stopwatch_after(sw, c.seconds);
        const wex::Image on = show(sw);
        EXPECT_TRUE(white_at(on, left));
        EXPECT_TRUE(white_at(on, right));
        stopwatch_after(sw, c.seconds + kAway);
        const wex::Image off = show(sw);
        EXPECT_FALSE(white_at(off, left));
        EXPECT_FALSE(white_at(off, right));
    }
}

TEST_F(TimepiecePicture, HandsAndRingAreEdgedIntoTheDialNotIntoBlack) {
    // A pixel that is drawn but darker than the dial (or, round the ring, the
    // dark well it sits in) would show as a dark rim wherever the hand crosses
    // a white mark: an edge anti-aliased toward pure black has many.
    for (int32_t id :
         {wex::kBmpClockHourHand, wex::kBmpClockMinuteHand, wex::kBmpClockChronoSecondsHand, wex::kBmpClockBezel,
          wex::kBmpClockChronoMinutesHand, wex::kBmpStopwatchSecondsHand, wex::kBmpStopwatchMinutesHand}) {
        const wex::Bitmap& b = bitmap(id);
        int dark = 0, drawn = 0;
        for (int y = 0; y < b.height; ++y)
            for (int x = 0; x < b.width; ++x) {
                const uint32_t p = b.at(x, y);
                if (p == 0) continue;
                ++drawn;
                if (std::max({kit::red(p), kit::green(p), kit::blue(p)}) < 8) ++dark;
            }
        EXPECT_GT(drawn, 200) << std::hex << id;
        EXPECT_EQ(dark, 0) << std::hex << id << ": pixels edged toward pure black";
    }
    // And an outlined hand is open inside: the chronograph minutes hand's hub
    // shows what lies under it.
    const ElementHeader& h = clock_chrono_minutes_hand.header;
    EXPECT_EQ(bitmap(wex::kBmpClockChronoMinutesHand).at(h.offset_x, h.offset_y), 0u);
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
    for (const char* bad : {"25:00", "9:5", "noon"}) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(run(bad, "bad.png"), 2);
        EXPECT_NE(slurp(dir / "err").find("--set time_of_day="), std::string::npos) << slurp(dir / "err");
        EXPECT_FALSE(fs::exists(dir / "bad.png"));
    }
    fs::remove_all(dir);
}

}  // namespace
