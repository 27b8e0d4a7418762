// WEXClock — background only; the instrument's elements and controls come with its own work.
#include "module/gauge.h"

// [SECTION] Elements (drawing order: background first)

extern StaticImage clock_background;

using ClockChain = ElementChain<clock_background>;

StaticImage clock_background = static_image({.bitmap = wex::kBmpClockBackground,
                                           .position = {0, 0},
                                           .flags = kImageTransparent,
                                           .link = ClockChain::link<clock_background>(&clock_gauge)});

// [SECTION] Mouse rectangles

auto clock_mouse = mouse_list(0xab16, kMouseFrame);

// [SECTION] Header

GaugeHeader clock_gauge = gauge_header("WEXClock", ClockChain::element_list, clock_mouse.data());
