// gauges/time/time.h — the timepieces: the chronograph that the clock and the
// stopwatch each carry one of, the clock's hands and bezel, and the stopwatch,
// for the art (hands drawn about the pivots the records name) and for the tests
// that drive the callbacks and handlers directly.
//
// Every hand of both gauges is a needle without a table: its callback returns
// the angle in degrees clockwise from 12 o'clock, and its picture points up.
#pragma once

#include <cstdint>

#include "elements/records.h"
#include "sim/variable.h"

// [SECTION] Chronograph — start/stop/reset elapsed time, read from the time of day.

enum ChronoState : uint32_t {
    kChronoReset = 0,
    kChronoRunning = 1,
    kChronoStopped = 2,
    kChronoResumed = 3,
};

struct Chronograph {
    uint32_t chrono_state;      // ChronoState
    double chrono_start;        // time of day when started from Reset
    double chrono_stop;         // time of day of the latest stop
    double chrono_paused;       // seconds spent stopped since the start from Reset
    double chrono_elapsed;      // elapsed seconds at the seconds hand's latest update
    ModuleVar chrono_time_var;  // the time of day, looked up at every reading
};

// A chronograph in Reset, all times 0, reading its own time-of-day variable.
constexpr Chronograph chronograph(int32_t time_token) {
    return Chronograph{kChronoReset, 0.0, 0.0, 0.0, 0.0, module_var(time_token)};
}

// Seconds between two readings of the time of day, `from` then `to`. The time
// of day starts again from 0 at midnight, so a reading more than half a day
// below the one before it comes from the next day: a day is added. Smaller
// backward steps (the time of day set back) stay negative.
double chronograph_interval(double from, double to);

// The three things a chronograph does, on one instance.
void chronograph_press_start_stop(Chronograph& c);
void chronograph_press_reset(Chronograph& c);
double chronograph_seconds(Chronograph& c);        // steps the elapsed time; degrees
double chronograph_minutes(const Chronograph& c);  // the stored elapsed time; degrees

// The same as callbacks and mouse handlers, bound to one instance:
// `chronograph_seconds_value<clock_chronograph>` is the clock's seconds hand.
template <Chronograph& C>
double WEX_CALL chronograph_seconds_value(ElementHeader*) {
    return chronograph_seconds(C);
}
template <Chronograph& C>
double WEX_CALL chronograph_minutes_value(ElementHeader*) {
    return chronograph_minutes(C);
}
template <Chronograph& C>
int32_t WEX_CALL chronograph_start_stop(uint32_t, uint32_t) {
    chronograph_press_start_stop(C);
    return 1;
}
template <Chronograph& C>
int32_t WEX_CALL chronograph_reset(uint32_t, uint32_t) {
    chronograph_press_reset(C);
    return 1;
}

// [SECTION] WEXClock — hour and minute hands on token 557, the chronograph, the bezel.

extern Chronograph clock_chronograph;
extern uint32_t clock_bezel_count;  // degrees the bezel has been turned

// The bezel count wraps at the last whole turn below 2^32, so that one more
// click after the wrap still turns the ring by one degree.
constexpr uint32_t kClockBezelWrap = 360u * (0xffffffffu / 360u);

double WEX_CALL clock_hour_hand_value(ElementHeader* element);
double WEX_CALL clock_minute_hand_value(ElementHeader* element);
double WEX_CALL clock_bezel_value(ElementHeader* element);
int32_t WEX_CALL clock_bezel_knob(uint32_t arg1, uint32_t arg2);

extern StaticImage clock_background;
extern Needle clock_hour_hand;
extern Needle clock_chrono_minutes_hand;
extern Needle clock_minute_hand;
extern Needle clock_chrono_seconds_hand;
extern Needle clock_bezel;
extern GaugeHeader clock_gauge;

// [SECTION] WEXStopwatch — a chronograph of its own.

extern Chronograph stopwatch_chronograph;

extern StaticImage stopwatch_background;
extern Needle stopwatch_minutes_hand;
extern Needle stopwatch_seconds_hand;
extern GaugeHeader stopwatch_gauge;
