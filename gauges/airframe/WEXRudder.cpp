// WEXRudder — background only; the instrument's elements and controls come with its own work.
#include "module/gauge.h"

// [SECTION] Elements (drawing order: background first)

extern StaticImage rudder_background;

using RudderChain = ElementChain<rudder_background>;

StaticImage rudder_background = static_image({.bitmap = wex::kBmpRudderBackground,
                                           .position = {0, 0},
                                           .flags = kImageTransparent,
                                           .link = RudderChain::link<rudder_background>(&rudder_gauge)});

// [SECTION] Mouse rectangles

auto rudder_mouse = mouse_list(0xab79, kMouseFrame);

// [SECTION] Header

GaugeHeader rudder_gauge = gauge_header("WEXRudder", RudderChain::element_list, rudder_mouse.data());
