// The clock and the stopwatch: the chronograph's states on both instances, the
// two instances apart, the clock's hands on the time of day, the bezel knob, and
// both gauges' records, mouse areas and hands through the host.
//
// The chronographs are module state that lives as long as the module; every
// test starts them both afresh in Reset.
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "gauges/time/time.h"
#include "host/runtime/host.h"
#include "host/workbench/scenario.h"
#include "host/simulator/simulator.h"
#include "tests/support/kit.h"

namespace {

using kit::direction;

void start_afresh() {
    stopwatch_chronograph = chronograph(557);
    clock_chronograph = chronograph(557);
    clock_bezel_count = 0;
}

// One chronograph as its gauge works it: the two buttons' handlers and the two
// hands' callbacks of that gauge.
struct Instance {
    const char* name;
    Chronograph* chrono;
    MouseHandler start_stop;
    MouseHandler reset;
    ValueCallback seconds;
    ValueCallback minutes;
};

const Instance kInstances[] = {
    {"clock", &clock_chronograph, chronograph_start_stop<clock_chronograph>, chronograph_reset<clock_chronograph>,
     chronograph_seconds_value<clock_chronograph>, chronograph_minutes_value<clock_chronograph>},
    {"stopwatch", &stopwatch_chronograph, chronograph_start_stop<stopwatch_chronograph>,
     chronograph_reset<stopwatch_chronograph>, chronograph_seconds_value<stopwatch_chronograph>,
     chronograph_minutes_value<stopwatch_chronograph>},
};

class Chronographs : public kit::RecordingServices {
protected:
    void SetUp() override {
        kit::RecordingServices::SetUp();
        start_afresh();
    }
    void TearDown() override {
        start_afresh();
        kit::RecordingServices::TearDown();
    }

    enum Action { StartStop, Reset, Update };
    struct Step {
        Action action;
        double now;          // the time of day during the step
        uint32_t state;      // the state after it
        double seconds_deg;  // the seconds hand, read after the step (Update reads it as the step)
        double minutes_deg;  // the minutes hand after that
        bool reads_time;     // whether the step (and its hand reading) looked the time up
    };

    // Plays the steps on one instance; after each step the hands are read,
    // seconds first as the gauge's chain does.
    void play(const Instance& in, const std::vector<Step>& steps) {
        Needle element{};  // the hands never read their element
        for (size_t i = 0; i < steps.size(); ++i) {
            const Step& s = steps[i];
            SCOPED_TRACE(std::string(in.name) + " step " + std::to_string(i));
            tokens[557] = s.now;
            looked_up.clear();
            if (s.action == StartStop) {
                EXPECT_EQ(in.start_stop(0, 0), 1);
            } else if (s.action == Reset) {
                EXPECT_EQ(in.reset(0xdeadbeef, 7), 1);  // the arguments mean nothing to it
            }
            EXPECT_EQ(in.chrono->chrono_state, s.state);
            EXPECT_DOUBLE_EQ(in.seconds(&element.header), s.seconds_deg);
            EXPECT_DOUBLE_EQ(in.minutes(&element.header), s.minutes_deg);
            EXPECT_EQ(!looked_up.empty(), s.reads_time);
            for (int32_t token : looked_up) EXPECT_EQ(token, 557);
            EXPECT_TRUE(events.empty());
        }
    }
};

TEST_F(Chronographs, StateTableOnBothInstances) {
    // Started at 100, running to 130, stopped there, restarted at 160 (30 s
    // paused), stopped at 200 (after an update at 190), restarted at 215, then
    // reset while running and started anew from the time of the click.
    const std::vector<Step> steps = {
        {Reset, 50, kChronoReset, 0, 0, false},  // in Reset: nothing changes
        {StartStop, 100, kChronoRunning, 0, 0, true},
        {Update, 130, kChronoRunning, 180, 3, true},
        {StartStop, 130, kChronoStopped, 180, 3, true},
        {Update, 150, kChronoStopped, 180, 3, false},  // frozen, no reading
        {StartStop, 160, kChronoResumed, 180, 3, true},
        {Update, 175, kChronoResumed, 270, 4.5, true},
        {Update, 190, kChronoResumed, 360, 6, true},
        {StartStop, 200, kChronoStopped, 360, 6, true},  // frozen at the update before
        {StartStop, 215, kChronoResumed, 420, 7, true},  // 45 s paused now: 215 - 100 - 45
        {Update, 230, kChronoResumed, 510, 8.5, true},
        {Reset, 231, kChronoReset, 0, 0, false},  // while running: back to 0 at once
        {Update, 300, kChronoReset, 0, 0, false},
        {StartStop, 400, kChronoRunning, 0, 0, true},
        {Update, 405, kChronoRunning, 30, 0.5, true},  // from the new start, not the old one
    };
    for (const Instance& in : kInstances) {
        start_afresh();
        play(in, steps);
        EXPECT_DOUBLE_EQ(in.chrono->chrono_paused, 0);
    }
}

TEST_F(Chronographs, ResetFromEveryStateClearsElapsedAndPaused) {
    // The same press in each state: a running, a stopped and a resumed
    // chronograph all return to 0 and the next start measures from scratch.
    const std::vector<std::vector<Step>> lead_ins = {
        {{StartStop, 100, kChronoRunning, 0, 0, true}, {Update, 110, kChronoRunning, 60, 1, true}},
        {{StartStop, 100, kChronoRunning, 0, 0, true},
         {Update, 110, kChronoRunning, 60, 1, true},
         {StartStop, 110, kChronoStopped, 60, 1, true}},
        {{StartStop, 100, kChronoRunning, 0, 0, true},
         {Update, 110, kChronoRunning, 60, 1, true},
         {StartStop, 110, kChronoStopped, 60, 1, true},
         {StartStop, 130, kChronoResumed, 60, 1, true}},
    };
    for (const Instance& in : kInstances)
        for (const auto& lead_in : lead_ins) {
            start_afresh();
            play(in, lead_in);
            play(in, {{Reset, 140, kChronoReset, 0, 0, false}});
            EXPECT_EQ(in.chrono->chrono_elapsed, 0);
            EXPECT_EQ(in.chrono->chrono_paused, 0);
            play(in, {{StartStop, 500, kChronoRunning, 0, 0, true}, {Update, 512, kChronoRunning, 72, 1.2, true}});
        }
}

TEST_F(Chronographs, NegativeDifferencesRunningAndResumed) {
    for (const Instance& in : kInstances) {
        // Running: the time set back 10 s before the start stays negative.
        start_afresh();
        play(in, {{StartStop, 100, kChronoRunning, 0, 0, true}, {Update, 90, kChronoRunning, -60, -1, true}});
        // Resumed: now - start - paused = -10 reads as 50 s, once.
        start_afresh();
        play(in, {{StartStop, 100, kChronoRunning, 0, 0, true},
                  {StartStop, 130, kChronoStopped, 0, 0, true},
                  {StartStop, 160, kChronoResumed, 180, 3, true},  // 30 s paused
                  {Update, 120, kChronoResumed, 300, 5, true}});
        // A stop-to-restart gap below zero gets 60 added: the time set back
        // 20 s while stopped counts as 40 s paused.
        start_afresh();
        play(in, {{StartStop, 100, kChronoRunning, 0, 0, true},
                  {StartStop, 200, kChronoStopped, 0, 0, true},
                  {StartStop, 180, kChronoResumed, 240, 4, true}});
        EXPECT_DOUBLE_EQ(in.chrono->chrono_paused, 40);
        // Only once: 0 - 100 - 40 = -140 s reads -80 s, not 40 s.
        play(in, {{Update, 0, kChronoResumed, -480, -8, true}});
    }
}

TEST_F(Chronographs, ElapsedTimeCarriesOnAcrossMidnight) {
    // The time of day starts again from 0 at midnight; the chronograph keeps
    // counting the seconds that really passed.
    for (const Instance& in : kInstances) {
        start_afresh();
        play(in, {{StartStop, 86390, kChronoRunning, 0, 0, true}, {Update, 20, kChronoRunning, 180, 3, true}});
        EXPECT_DOUBLE_EQ(in.chrono->chrono_elapsed, 30);
        // Stopped before midnight and restarted after it: 65 s paused, not
        // minus a day.
        start_afresh();
        play(in, {{StartStop, 86300, kChronoRunning, 0, 0, true},
                  {Update, 86350, kChronoRunning, 300, 5, true},
                  {StartStop, 86350, kChronoStopped, 300, 5, true},
                  {StartStop, 15, kChronoResumed, 300, 5, true},  // 65 s paused across midnight
                  {Update, 25, kChronoResumed, 360, 6, true}});   // 125 s since the start, 60 s run
        EXPECT_DOUBLE_EQ(in.chrono->chrono_paused, 65);
    }
    // More than half a day back is the next day; less is a step back.
    EXPECT_DOUBLE_EQ(chronograph_interval(86399, 1), 2);
    EXPECT_DOUBLE_EQ(chronograph_interval(50000, 6000), 42400);
    EXPECT_DOUBLE_EQ(chronograph_interval(50000, 7000), -43000);
    EXPECT_DOUBLE_EQ(chronograph_interval(7000, 50000), 43000);
}

TEST_F(Chronographs, StopwatchStoppedAt95Seconds) {
    const Instance& sw = kInstances[1];
    play(sw, {{StartStop, 1000, kChronoRunning, 0, 0, true},
              {Update, 1095, kChronoRunning, 570, 9.5, true},
              {StartStop, 1096, kChronoStopped, 570, 9.5, true},
              {Update, 2000, kChronoStopped, 570, 9.5, false}});
}

TEST_F(Chronographs, TheTwoInstancesShareNothing) {
    Needle element{};
    const Instance& clock = kInstances[0];
    const Instance& sw = kInstances[1];
    tokens[557] = 100;
    sw.start_stop(0, 0);
    EXPECT_EQ(stopwatch_chronograph.chrono_state, kChronoRunning);
    EXPECT_EQ(clock_chronograph.chrono_state, kChronoReset);
    tokens[557] = 110;
    EXPECT_EQ(clock.seconds(&element.header), 0);
    EXPECT_EQ(sw.seconds(&element.header), 60);
    // Each reads the time through its own variable.
    EXPECT_EQ(stopwatch_chronograph.chrono_time_var.token, 557);
    EXPECT_EQ(clock_chronograph.chrono_time_var.token, 557);
    EXPECT_EQ(var_double(stopwatch_chronograph.chrono_time_var), 110);
    EXPECT_EQ(var_double(clock_chronograph.chrono_time_var), 0);

    clock.start_stop(0, 0);  // the clock from 110
    tokens[557] = 130;
    EXPECT_EQ(clock.seconds(&element.header), 120);
    EXPECT_EQ(sw.seconds(&element.header), 180);
    // Resetting one leaves the other running, and stopping one the other.
    clock.reset(0, 0);
    tokens[557] = 140;
    EXPECT_EQ(clock.seconds(&element.header), 0);
    EXPECT_EQ(sw.seconds(&element.header), 240);
    sw.start_stop(0, 0);
    clock.start_stop(0, 0);
    tokens[557] = 150;
    EXPECT_EQ(sw.seconds(&element.header), 240);
    EXPECT_EQ(clock.seconds(&element.header), 60);
    EXPECT_EQ(sw.minutes(&element.header), 4);
    EXPECT_EQ(clock.minutes(&element.header), 1);
}

TEST_F(Chronographs, ClockHandsFromTheTimeOfDay) {
    struct Case {
        const char* label;
        double time_of_day;
        double hour_deg, minute_deg;
    };
    const Case cases[] = {
        {"midnight", 0, 0, 0},      {"3:00", 10800, 90, 1080},   {"9:45:30", 35130, 292.75, 3513},
        {"noon", 43200, 360, 4320}, {"12:30", 45000, 375, 4500}, {"23:59:59", 86399, 719.9916666, 8639.9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Needle hour = clock_hour_hand, minute = clock_minute_hand;  // the callbacks read the element handed them
        var_set_double(hour.var, c.time_of_day);
        var_set_double(minute.var, c.time_of_day);
        EXPECT_NEAR(clock_hour_hand_value(&hour.header), c.hour_deg, 1e-6);
        EXPECT_NEAR(clock_minute_hand_value(&minute.header), c.minute_deg, 1e-9);
    }
    EXPECT_TRUE(looked_up.empty());
}

TEST_F(Chronographs, BezelKnobOneDegreePerRepeatRoundAndRound) {
    Needle element{};
    for (int i = 1; i <= 360; ++i) EXPECT_EQ(clock_bezel_knob(0, 0), 1);
    EXPECT_EQ(clock_bezel_count, 360u);
    EXPECT_EQ(clock_bezel_value(&element.header), 360);  // a full turn, never reduced
    clock_bezel_knob(0, 0);
    EXPECT_EQ(clock_bezel_value(&element.header), 361);
    // Very many turns on, the count starts again where the ring already is:
    // every click is still one degree.
    clock_bezel_count = kClockBezelWrap - 2;
    double last = direction(clock_bezel_value(&element.header));
    EXPECT_DOUBLE_EQ(last, 358);
    for (int i = 0; i < 4; ++i) {
        clock_bezel_knob(0, 0);
        const double now = direction(clock_bezel_value(&element.header));
        EXPECT_DOUBLE_EQ(direction(now - last), 1) << clock_bezel_count;
        last = now;
    }
    EXPECT_EQ(clock_bezel_count, 2u);
    EXPECT_EQ(kClockBezelWrap % 360, 0u);
    EXPECT_GT(kClockBezelWrap, 0xffffffffu - 360);
    EXPECT_TRUE(looked_up.empty());
    EXPECT_TRUE(events.empty());
}

// [SECTION] Records

TEST(TimepieceRecords, ElementsAsTheDialsNeedThem) {
    struct Row {
        const char* label;
        const Needle* needle;
        int32_t bitmap;
        int32_t x, y, pivot_x, pivot_y;
        int32_t token;
    };
    const Row rows[] = {
        {"hour", &clock_hour_hand, 0x1181, 244, 248, 27, 164, 557},
        {"chrono minutes", &clock_chrono_minutes_hand, 0x1185, 244, 248, 25, 161, 557},
        {"minute", &clock_minute_hand, 0x1182, 244, 248, 25, 161, 557},
        {"chrono seconds", &clock_chrono_seconds_hand, 0x1183, 244, 248, 27, 164, 557},
        {"bezel", &clock_bezel, 0x1184, 244, 246, 198, 204, 0},
        {"stopwatch minutes", &stopwatch_minutes_hand, 0x1152, 207, 312, 30, 151, 0},
        {"stopwatch seconds", &stopwatch_seconds_hand, 0x1151, 207, 312, 32, 145, 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.label);
        const ElementHeader& h = r.needle->header;
        EXPECT_EQ(h.kind, kNeedle);
        EXPECT_EQ(h.bitmap_id, r.bitmap);
        EXPECT_EQ(h.position_x, r.x);
        EXPECT_EQ(h.position_y, r.y);
        EXPECT_EQ(h.offset_x, r.pivot_x);
        EXPECT_EQ(h.offset_y, r.pivot_y);
        EXPECT_EQ(h.image_flags, 0x2a3u);
        EXPECT_EQ(r.needle->var.token, r.token);
        EXPECT_EQ(r.needle->table, nullptr);
        EXPECT_EQ(r.needle->table_count, 0);
        EXPECT_EQ(r.needle->max_degrees_per_tick, 0);
        EXPECT_NE(r.needle->callback, nullptr);
    }
    // Drawing order: one chain from the face to the bezel, and from the
    // stopwatch face through the minutes hand to the seconds hand.
    const std::vector<const ElementHeader*> clock = {&clock_background.header,          &clock_hour_hand.header,
                                                     &clock_chrono_minutes_hand.header, &clock_minute_hand.header,
                                                     &clock_chrono_seconds_hand.header, &clock_bezel.header};
    const std::vector<const ElementHeader*> stopwatch = {&stopwatch_background.header, &stopwatch_minutes_hand.header,
                                                         &stopwatch_seconds_hand.header};
    for (const auto* chain : {&clock, &stopwatch}) {
        for (size_t i = 0; i + 1 < chain->size(); ++i) {
            ASSERT_NE((*chain)[i]->next, nullptr);
            EXPECT_EQ((*chain)[i]->next[0], (*chain)[i + 1]);
            EXPECT_EQ((*chain)[i]->next[1], nullptr);
        }
        EXPECT_EQ(chain->back()->next, nullptr);
    }
    EXPECT_EQ(clock_gauge.element_list[0], &clock_background.header);
    EXPECT_EQ(clock_background.header.bitmap_id, 0x1180);
    EXPECT_EQ(stopwatch_gauge.element_list[0], &stopwatch_background.header);
    EXPECT_EQ(stopwatch_background.header.bitmap_id, 0x1150);
    EXPECT_EQ(clock_background.header.image_flags, 0x1u);
    EXPECT_EQ(stopwatch_background.header.image_flags, 0x1u);
}

TEST(TimepieceRecords, MouseAreas) {
    struct Row {
        const GaugeHeader* gauge;
        int index;  // among the records: children follow the frame's three
        int32_t x, y, w, h, cursor;
        uint32_t flags;
        MouseHandler handler;
    };
    const Row rows[] = {
        {&clock_gauge, 3, 443, 362, 90, 90, 1, 0x20200000, clock_bezel_knob},
        {&clock_gauge, 4, 434, 15, 63, 78, 5, 0x20000000, chronograph_start_stop<clock_chronograph>},
        {&clock_gauge, 5, 498, 16, 48, 78, 5, 0x20000000, chronograph_reset<clock_chronograph>},
        {&stopwatch_gauge, 3, 151, 0, 100, 100, 5, 0x20000000, chronograph_start_stop<stopwatch_chronograph>},
        {&stopwatch_gauge, 4, 340, 80, 88, 97, 5, 0x20000000, chronograph_reset<stopwatch_chronograph>},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(r.gauge->name) + " record " + std::to_string(r.index));
        const MouseRect& m = r.gauge->mouse_rects[r.index];
        EXPECT_EQ(m.kind, kMouseChild);
        EXPECT_EQ(m.x, r.x);
        EXPECT_EQ(m.y, r.y);
        EXPECT_EQ(m.width, r.w);
        EXPECT_EQ(m.height, r.h);
        EXPECT_EQ(m.cursor, r.cursor);
        EXPECT_EQ(m.mouse_flags, r.flags);
        EXPECT_EQ(m.handler, r.handler);
        EXPECT_EQ(m.event_id, 0u);
        EXPECT_EQ(m.help_id, 0u);
    }
    EXPECT_EQ(clock_gauge.mouse_rects[0].help_id, 0xab16u);
    EXPECT_EQ(clock_gauge.mouse_rects[6].kind, kMouseEndParent);
    EXPECT_EQ(clock_gauge.mouse_rects[7].kind, kMouseEnd);
    EXPECT_EQ(stopwatch_gauge.mouse_rects[1].help_id, 0xaa1eu);
    EXPECT_EQ(stopwatch_gauge.mouse_rects[5].kind, kMouseEndParent);
    EXPECT_EQ(stopwatch_gauge.mouse_rects[6].kind, kMouseEnd);
}

// [SECTION] Through the host

class Timepieces : public kit::FrameTest {
protected:
    void SetUp() override { start_afresh(); }
    void TearDown() override { start_afresh(); }

    // The angle of element `index` (0 = the face) at the latest update.
    double angle(int id, int index) { return kit::item(host.frame(id), index).angle; }
};

TEST_F(Timepieces, ClockHandsFollowTheSimulatedTimeOfDayAcrossMidnight) {
    const int clock = host.add_gauge("WEXClock");
    struct Case {
        double time_of_day;
        double hour_dir, minute_dir;
    };
    for (const Case& c : {Case{0, 0, 0}, Case{10800, 90, 0}, Case{35130, 292.75, 273}, Case{43200, 0, 0}}) {
        SCOPED_TRACE(c.time_of_day);
        host.sim().set("time_of_day", c.time_of_day);
        host.update();
        EXPECT_NEAR(direction(angle(clock, 1)), c.hour_dir, 1e-9);
        EXPECT_NEAR(direction(angle(clock, 3)), c.minute_dir, 1e-9);
    }
    // Two seconds before midnight, then four seconds on: 00:00:02.
    host.sim().set("time_of_day", 86398);
    host.advance(4);
    EXPECT_NEAR(host.sim().value(557), 2, 1e-6);
    // The latest update ran within a tick of that.
    EXPECT_NEAR(angle(clock, 1), 2.0 / 120, 1.0 / 18 / 120 + 1e-9);
    EXPECT_NEAR(angle(clock, 3), 2.0 / 10, 1.0 / 18 / 10 + 1e-9);
    // Set by hand, any number of seconds comes round to a time of day.
    struct Set {
        double given, time_of_day;
    };
    for (const Set& s :
         {Set{-1, 86399}, Set{86400, 0}, Set{86430, 30}, Set{-86400 * 3 - 90, 86310}, Set{1e9, 6400}, Set{-1e-20, 0}}) {
        SCOPED_TRACE(s.given);
        host.sim().set("time_of_day", s.given);
        EXPECT_DOUBLE_EQ(host.sim().value(557), s.time_of_day);
    }
    EXPECT_THROW(host.sim().set("time_of_day", NAN), std::invalid_argument);
}

TEST_F(Timepieces, AreasCursorsAndNoKeyEvents) {
    // The timepieces change only their own state: no click sends anything.
    const ClickCase clock[] = {
        {"bezel knob", 488, 407, 0.5, true, kCursorUpArrow, {}},
        {"start/stop knob", 465, 54, 0, true, kCursorHand, {}},
        {"reset arrow", 520, 54, 0, true, kCursorHand, {}},
        {"lower-left knob", 60, 450, 0, false, kCursorNone, {}},
        {"dial", 244, 248, 0, false, kCursorNone, {}},
    };
    expect_clicks(host.add_gauge("WEXClock"), clock);
    const ClickCase stopwatch[] = {
        {"crown", 200, 50, 0, true, kCursorHand, {}},
        {"pusher", 380, 120, 0, true, kCursorHand, {}},
        {"dial", 207, 312, 0, false, kCursorNone, {}},
    };
    expect_clicks(host.add_gauge("WEXStopwatch"), stopwatch);
    EXPECT_TRUE(host.sim().key_log().empty());
}

TEST_F(Timepieces, ClockButtonsAndKnobByTheMouse) {
    const int clock = host.add_gauge("WEXClock");
    host.sim().set("time_of_day", 37800);

    // Start, run 12.5 s: the seconds hand (element 4) at 75 degrees.
    EXPECT_EQ(host.click(clock, 465, 54).actions, 1);
    host.advance(12.5);
    EXPECT_NEAR(angle(clock, 4), 75, 6.0 / 18 + 1e-9);  // within a tick of the time
    // The minutes hand comes before the seconds hand in the chain: it shows
    // the elapsed time of the update before, a tick earlier.
    EXPECT_NEAR(angle(clock, 2), (angle(clock, 4) / 6 - 1.0 / 18) / 10, 1e-9);
    // Stop: the hands stay put however long the button is held or time runs.
    EXPECT_EQ(host.click(clock, 465, 54, 2.0).actions, 1);
    const double stopped = angle(clock, 4);
    host.advance(30);
    EXPECT_EQ(angle(clock, 4), stopped);
    // Reset: both hands back to 0 at the next update.
    host.click(clock, 520, 54);
    host.update();
    EXPECT_EQ(angle(clock, 4), 0);
    EXPECT_EQ(angle(clock, 2), 0);

    // Held for a second the knob acts ten times: ten degrees; the ring turns
    // whatever the time.
    const wex::ClickResult knob = host.click(clock, 488, 407, 1.0);
    EXPECT_EQ(knob.actions, 10);
    host.update();
    EXPECT_EQ(angle(clock, 5), 10);
    EXPECT_EQ(host.click(clock, 488, 407, 35.0).actions, 350);
    host.update();
    EXPECT_EQ(angle(clock, 5), 360);
}

TEST_F(Timepieces, StopwatchAndClockByTheMouseAreIndependent) {
    const int clock = host.add_gauge("WEXClock");
    const int sw = host.add_gauge("WEXStopwatch");
    host.sim().set("time_of_day", 1000);
    host.click(sw, 200, 50);  // the crown starts it
    host.advance(95);
    host.click(sw, 200, 50);  // and stops it
    host.advance(5);
    EXPECT_NEAR(angle(sw, 2), 570, 1);  // seconds hand: 35 s past the minute
    EXPECT_NEAR(angle(sw, 1), 9.5, 1.0 / 60);
    EXPECT_EQ(angle(clock, 4), 0);  // the clock's chronograph never started
    EXPECT_EQ(clock_chronograph.chrono_state, kChronoReset);

    host.click(clock, 465, 54);
    host.click(sw, 380, 120);  // reset the stopwatch: the clock's runs on
    host.advance(10);
    EXPECT_EQ(angle(sw, 2), 0);
    EXPECT_NEAR(angle(clock, 4), 60, 6.0 / 18 + 1e-9);
    // Two clocks on a panel show the one chronograph.
    const int second_clock = host.add_gauge("WEXClock");
    host.update();
    EXPECT_EQ(angle(second_clock, 4), angle(clock, 4));
}

TEST(TimeOfDayText, ClockTimesAndWhatIsNotOne) {
    struct Case {
        const char* text;
        double seconds;  // -1: refused
    };
    const Case cases[] = {
        {"00:00", 0},   {"9:45", 35100},   {"09:45:30", 35130}, {"23:59:59", 86399}, {"12:00:07.25", 43207.25},
        {"24:00", -1},  {"12:60", -1},     {"12:30:60", -1},    {"123:00", -1},      {"12:3", -1},
        {"12:30:", -1}, {"12:30:15.", -1}, {"-1:00", -1},       {"12.30", -1},       {"", -1},
        {"12:30 ", -1}, {"1:2:3", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto v = wex::parse_time_of_day(c.text);
        if (c.seconds < 0) {
            EXPECT_FALSE(v.has_value());
        } else {
            ASSERT_TRUE(v.has_value());
            EXPECT_DOUBLE_EQ(*v, c.seconds);
        }
    }
}

TEST(TimeOfDayText, ScenariosSetTheClockByTimeOrSeconds) {
    const wex::Scenario ok = wex::Scenario::parse(R"(
[[event]]
time = 0
set = { time_of_day = "10:30:15" }
[[event]]
time = 1
set = { 557 = 86399.5 }
)",
                                                  "clock.toml");
    ASSERT_EQ(ok.events().size(), 2u);
    EXPECT_DOUBLE_EQ(ok.events()[0].values.at(0).second, 37815);
    EXPECT_DOUBLE_EQ(ok.events()[1].values.at(0).second, 86399.5);
    struct Bad {
        const char* value;
        const char* reason;
    };
    for (const Bad& b : {Bad{"\"25:00\"", "a time such as"}, Bad{"\"noon\"", "a time such as"}, Bad{"nan", "finite"}}) {
        SCOPED_TRACE(b.value);
        try {
            wex::Scenario::parse(std::string("[[event]]\ntime = 0\nset = { time_of_day = ") + b.value + " }\n",
                                 "bad.toml");
            ADD_FAILURE() << "accepted";
        } catch (const wex::ScenarioError& e) {
            EXPECT_EQ(e.line(), 3);
            EXPECT_NE(e.reason().find(b.reason), std::string::npos) << e.reason();
        }
    }
}

}  // namespace
