// The clock and the stopwatch in the real WEX.gau under Wine: the hands on the
// time of day, the chronograph's states worked by the buttons, the two
// chronographs apart and the bezel knob, across the __stdcall boundary.
//
// The module stays loaded for the whole program and its timepieces keep their
// state between tests, so each test first resets both chronographs with their
// buttons and reads the bezel relative to where it finds it.
#include <windows.h>

#include <cmath>
#include <memory>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "host/runtime/host.h"
#include "tests/support/real_module.h"

namespace {

class RealTimepieces : public ::testing::Test {
protected:
    void SetUp() override {
        const winkit::Module m = winkit::loaded_module();
        ASSERT_TRUE(m);
        host = std::make_unique<wex::Host>(m.linkage, m.import_table, sizes);
        clock = host->add_gauge("WEXClock");
        stopwatch = host->add_gauge("WEXStopwatch");
        host->click(clock, 520, 54);
        host->click(stopwatch, 380, 120);
    }

    double angle(int id, int element) {
        for (const wex::FrameItem& i : host->frame(id).items)
            if (i.element_index == element) return i.angle;
        ADD_FAILURE() << "no element " << element;
        return NAN;
    }
    void at(double time_of_day) {
        host->sim().set("time_of_day", time_of_day);
        host->update();
    }
    void start_stop_clock() { EXPECT_EQ(host->click(clock, 465, 54).actions, 1); }

    winkit::NoSizes sizes;  // the hands' angles do not depend on the pictures' sizes
    std::unique_ptr<wex::Host> host;
    int clock = 0, stopwatch = 0;
};

TEST_F(RealTimepieces, ClockHandsAtTheTimesOfDay) {
    struct Case {
        double time_of_day, hour_deg, minute_deg;
    };
    for (const Case& c : {Case{43200, 360, 4320}, Case{10800, 90, 1080}, Case{35130, 292.75, 3513}, Case{0, 0, 0}}) {
        SCOPED_TRACE(c.time_of_day);
        at(c.time_of_day);
        EXPECT_NEAR(angle(clock, 1), c.hour_deg, 1e-9);
        EXPECT_NEAR(angle(clock, 3), c.minute_deg, 1e-9);
    }
}

TEST_F(RealTimepieces, ChronographStartStopResumeResetByItsButtons) {
    at(100);
    start_stop_clock();
    at(130);
    at(130);  // the minutes hand shows the seconds hand's latest value
    EXPECT_DOUBLE_EQ(angle(clock, 4), 180);
    EXPECT_DOUBLE_EQ(angle(clock, 2), 3);
    start_stop_clock();  // stopped at 130
    at(150);
    EXPECT_DOUBLE_EQ(angle(clock, 4), 180);
    at(160);
    start_stop_clock();  // resumed: 30 s paused
    at(175);
    EXPECT_DOUBLE_EQ(angle(clock, 4), 270);
    at(120);  // 120 - 100 - 30 = -10 s: read as 50 s
    EXPECT_DOUBLE_EQ(angle(clock, 4), 300);
    host->click(clock, 520, 54);  // reset while running
    at(121);
    EXPECT_DOUBLE_EQ(angle(clock, 4), 0);
    EXPECT_DOUBLE_EQ(angle(clock, 2), 0);
    // A new start from the time of that click, carried across midnight.
    at(86390);
    start_stop_clock();
    at(20);
    EXPECT_DOUBLE_EQ(angle(clock, 4), 180);
}

TEST_F(RealTimepieces, StopwatchAndClockChronographsAreApart) {
    at(1000);
    host->click(stopwatch, 200, 50);
    at(1095);
    host->click(stopwatch, 200, 50);  // stopped at 95 s
    at(1200);
    EXPECT_DOUBLE_EQ(angle(stopwatch, 2), 570);
    EXPECT_DOUBLE_EQ(angle(stopwatch, 1), 9.5);
    EXPECT_DOUBLE_EQ(angle(clock, 4), 0);  // never started
    start_stop_clock();
    host->click(stopwatch, 380, 120);
    at(1210);
    EXPECT_DOUBLE_EQ(angle(stopwatch, 2), 0);
    EXPECT_DOUBLE_EQ(angle(clock, 4), 60);  // the reset left it running
}

TEST_F(RealTimepieces, BezelKnobTurnsADegreePerRepeat) {
    host->update();
    const double before = angle(clock, 5);
    EXPECT_EQ(host->click(clock, 488, 407, 1.0).actions, 10);
    host->update();
    EXPECT_DOUBLE_EQ(angle(clock, 5), before + 10);
    EXPECT_EQ(host->cursor(clock, 488, 407), 1);
    EXPECT_EQ(host->cursor(clock, 465, 54), 5);
    EXPECT_EQ(host->cursor(stopwatch, 200, 50), 5);
}

}  // namespace
