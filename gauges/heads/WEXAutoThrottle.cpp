// WEXAutoThrottle — background only; the instrument's elements and controls come with its own work.
#include "module/gauge.h"

// [SECTION] Elements (drawing order: background first)

extern StaticImage autothrottle_background;

using AutothrottleChain = ElementChain<autothrottle_background>;

StaticImage autothrottle_background = static_image({.bitmap = wex::kBmpAutothrottleBackground,
                                           .position = {0, 0},
                                           .flags = kImageTransparent,
                                           .link = AutothrottleChain::link<autothrottle_background>(&autothrottle_gauge)});

// [SECTION] Mouse rectangles

auto autothrottle_mouse = mouse_list(0xad91, kMouseFrame);

// [SECTION] Header

GaugeHeader autothrottle_gauge = gauge_header("WEXAutoThrottle", AutothrottleChain::element_list, autothrottle_mouse.data());
