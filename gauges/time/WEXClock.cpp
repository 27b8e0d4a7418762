// WEXClock — the panel clock: hour and minute hands on the time of day (token
// 557, seconds since midnight), a chronograph's seconds and minutes hands on
// the same centre, and a 60-minute bezel ring turned by the knob at the lower
// right, drawn over the hands. The top-right knob starts, stops and restarts
// the chronograph; the curved arrow beside it resets it.
#include "gauges/time/time.h"
#include "module/gauge.h"

// [SECTION] State

Chronograph clock_chronograph = chronograph(token::time_of_day);
uint32_t clock_bezel_count = 0;

// [SECTION] Callbacks and handlers

// One turn of the hour hand is 12 hours (43,200 s), of the minute hand an hour.
double WEX_CALL clock_hour_hand_value(ElementHeader* element) { return needle_var(element) / 120; }
double WEX_CALL clock_minute_hand_value(ElementHeader* element) { return needle_var(element) / 10; }

double WEX_CALL clock_bezel_value(ElementHeader*) { return static_cast<double>(clock_bezel_count); }

// The knob's rectangle repeats while held: a degree per repeat, round and round.
int32_t WEX_CALL clock_bezel_knob(uint32_t, uint32_t) {
    clock_bezel_count = clock_bezel_count + 1 == kClockBezelWrap ? 0 : clock_bezel_count + 1;
    return 1;
}

// [SECTION] Elements (drawing order: background first)

using ClockChain = ElementChain<clock_background, clock_hour_hand, clock_chrono_minutes_hand, clock_minute_hand,
                                clock_chrono_seconds_hand, clock_bezel>;

StaticImage clock_background = static_image({.bitmap = wex::kBmpClockBackground,
                                             .position = {0, 0},
                                             .flags = kImageTransparent,
                                             .link = ClockChain::link<clock_background>(&clock_gauge)});

Needle clock_hour_hand = needle({.bitmap = wex::kBmpClockHourHand,
                                 .position = {244, 248},
                                 .pivot = {27, 164},
                                 .token = token::time_of_day,
                                 .flags = kImageNeedle,
                                 .callback = clock_hour_hand_value,
                                 .link = ClockChain::link<clock_hour_hand>(&clock_gauge)});

// The chronograph's hands carry the time of day too, but the chronograph reads
// it through its own variable.
Needle clock_chrono_minutes_hand = needle({.bitmap = wex::kBmpClockChronoMinutesHand,
                                           .position = {244, 248},
                                           .pivot = {25, 161},
                                           .token = token::time_of_day,
                                           .flags = kImageNeedle,
                                           .callback = chronograph_minutes_value<clock_chronograph>,
                                           .link = ClockChain::link<clock_chrono_minutes_hand>(&clock_gauge)});

Needle clock_minute_hand = needle({.bitmap = wex::kBmpClockMinuteHand,
                                   .position = {244, 248},
                                   .pivot = {25, 161},
                                   .token = token::time_of_day,
                                   .flags = kImageNeedle,
                                   .callback = clock_minute_hand_value,
                                   .link = ClockChain::link<clock_minute_hand>(&clock_gauge)});

Needle clock_chrono_seconds_hand = needle({.bitmap = wex::kBmpClockChronoSecondsHand,
                                           .position = {244, 248},
                                           .pivot = {27, 164},
                                           .token = token::time_of_day,
                                           .flags = kImageNeedle,
                                           .callback = chronograph_seconds_value<clock_chronograph>,
                                           .link = ClockChain::link<clock_chrono_seconds_hand>(&clock_gauge)});

// The ring is pure black inside, so the dial and the hands show through it.
Needle clock_bezel = needle({.bitmap = wex::kBmpClockBezel,
                             .position = {244, 246},
                             .pivot = {198, 204},
                             .flags = kImageNeedle,
                             .callback = clock_bezel_value,
                             .link = ClockChain::link<clock_bezel>(&clock_gauge)});

// [SECTION] Mouse rectangles: the bezel knob, then the chronograph's start/stop and reset.

auto clock_mouse =
    mouse_list(0xab16, kMouseFrame,
               mouse_handler({443, 362, 90, 90}, kCursorUpArrow, kMouseLeftRepeat, clock_bezel_knob),
               mouse_handler({434, 15, 63, 78}, kCursorHand, kMouseLeftSingle,
                             chronograph_start_stop<clock_chronograph>),
               mouse_handler({498, 16, 48, 78}, kCursorHand, kMouseLeftSingle, chronograph_reset<clock_chronograph>));

// [SECTION] Header

GaugeHeader clock_gauge = gauge_header("WEXClock", ClockChain::element_list, clock_mouse.data());
