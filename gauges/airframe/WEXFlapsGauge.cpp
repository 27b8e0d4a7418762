// WEXFlapsGauge — background only; the instrument's elements and controls come with its own work.
#include "module/gauge.h"

// [SECTION] Elements (drawing order: background first)

extern StaticImage flaps_background;

using FlapsChain = ElementChain<flaps_background>;

StaticImage flaps_background = static_image({.bitmap = wex::kBmpFlapsBackground,
                                           .position = {0, 0},
                                           .flags = kImageTransparent,
                                           .link = FlapsChain::link<flaps_background>(&flaps_gauge)});

// [SECTION] Mouse rectangles

auto flaps_mouse = mouse_list(0xab24, kMouseFrame);

// [SECTION] Header

GaugeHeader flaps_gauge = gauge_header("WEXFlapsGauge", FlapsChain::element_list, flaps_mouse.data());
