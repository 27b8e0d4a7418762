// WEXStopwatch — the panel stopwatch: seconds and minutes hands on one centre,
// worked by the crown at the top (start, stop, restart) and the pusher at the
// upper right (reset). Its chronograph is its own: the clock's is untouched by
// anything done here.
#include "gauges/time/time.h"
#include "module/gauge.h"

// [SECTION] State

Chronograph stopwatch_chronograph = chronograph(token::time_of_day);

// [SECTION] Elements (drawing order: background first)

using StopwatchChain = ElementChain<stopwatch_background, stopwatch_minutes_hand, stopwatch_seconds_hand>;

StaticImage stopwatch_background = static_image({.bitmap = wex::kBmpStopwatchBackground,
                                                 .position = {0, 0},
                                                 .flags = kImageTransparent,
                                                 .link = StopwatchChain::link<stopwatch_background>(&stopwatch_gauge)});

// One turn per 60 minutes.
Needle stopwatch_minutes_hand = needle({.bitmap = wex::kBmpStopwatchMinutesHand,
                                        .position = {207, 312},
                                        .pivot = {30, 151},
                                        .flags = kImageNeedle,
                                        .callback = chronograph_minutes_value<stopwatch_chronograph>,
                                        .link = StopwatchChain::link<stopwatch_minutes_hand>(&stopwatch_gauge)});

// One turn per 60 seconds.
Needle stopwatch_seconds_hand = needle({.bitmap = wex::kBmpStopwatchSecondsHand,
                                        .position = {207, 312},
                                        .pivot = {32, 145},
                                        .flags = kImageNeedle,
                                        .callback = chronograph_seconds_value<stopwatch_chronograph>,
                                        .link = StopwatchChain::link<stopwatch_seconds_hand>(&stopwatch_gauge)});

// [SECTION] Mouse rectangles: the crown, then the reset pusher.

auto stopwatch_mouse = mouse_list(0xaa1e, kMouseFrame,
                                  mouse_handler({151, 0, 100, 100}, kCursorHand, kMouseLeftSingle,
                                                chronograph_start_stop<stopwatch_chronograph>),
                                  mouse_handler({340, 80, 88, 97}, kCursorHand, kMouseLeftSingle,
                                                chronograph_reset<stopwatch_chronograph>));

// [SECTION] Header

GaugeHeader stopwatch_gauge = gauge_header("WEXStopwatch", StopwatchChain::element_list, stopwatch_mouse.data());
