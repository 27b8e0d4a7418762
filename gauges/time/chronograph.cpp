// chronograph — the elapsed-time state machine that the clock and the stopwatch
// each carry one instance of. Reset -> Running -> Stopped -> Resumed -> Stopped
// ... on the start/stop button; the reset button returns to Reset from anywhere.
//
// The time is the simulator's time of day, read afresh through the instance's
// own variable at every press and at every update of the seconds hand while it
// runs. The minutes hand shows what the seconds hand computed last, so a stopped
// chronograph freezes both hands where its last update left them.
#include "gauges/time/time.h"
#include "sim/services.h"

namespace {

constexpr double kDay = 86400.0;

double now(Chronograph& c) {
    lookup_var(&c.chrono_time_var);
    return var_double(c.chrono_time_var);
}

// A short backward step of the time reads as less than a minute: one turn of
// the seconds hand is added, once.
double forward_a_minute(double seconds) { return seconds < 0 ? seconds + 60.0 : seconds; }

}  // namespace

double chronograph_interval(double from, double to) {
    const double d = to - from;
    return d < -kDay / 2 ? d + kDay : d;
}

void chronograph_press_start_stop(Chronograph& c) {
    switch (c.chrono_state) {
        case kChronoReset:
            c.chrono_state = kChronoRunning;
            c.chrono_start = now(c);
            break;
        case kChronoRunning:
        case kChronoResumed:
            c.chrono_stop = now(c);
            c.chrono_state = kChronoStopped;
            break;
        case kChronoStopped:
            c.chrono_paused += forward_a_minute(chronograph_interval(c.chrono_stop, now(c)));
            c.chrono_state = kChronoResumed;
            break;
        default:
            // No press leads here; a state that is none of the four is left alone
            // rather than guessed at.
            break;
    }
}

void chronograph_press_reset(Chronograph& c) {
    c.chrono_state = kChronoReset;
    c.chrono_elapsed = 0;
    c.chrono_paused = 0;
}

double chronograph_seconds(Chronograph& c) {
    switch (c.chrono_state) {
        case kChronoRunning:
            // A negative reading is kept: six degrees a second backwards still
            // puts the hand where the elapsed time's seconds are.
            c.chrono_elapsed = chronograph_interval(c.chrono_start, now(c));
            break;
        case kChronoResumed:
            c.chrono_elapsed = forward_a_minute(chronograph_interval(c.chrono_start, now(c)) - c.chrono_paused);
            break;
        case kChronoReset: return 0;
        default:  // Stopped: the hands stay where the last update put them
            break;
    }
    return c.chrono_elapsed * 6;
}

double chronograph_minutes(const Chronograph& c) { return c.chrono_elapsed / 10; }
