// WEXAirbrake — background only; the instrument's elements and controls come with its own work.
#include "module/gauge.h"

// [SECTION] Elements (drawing order: background first)

extern StaticImage airbrake_background;

using AirbrakeChain = ElementChain<airbrake_background>;

StaticImage airbrake_background = static_image({.bitmap = wex::kBmpAirbrakeBackground,
                                           .position = {0, 0},
                                           .flags = kImageTransparent,
                                           .link = AirbrakeChain::link<airbrake_background>(&airbrake_gauge)});

// [SECTION] Mouse rectangles

auto airbrake_mouse = mouse_list(0xab62, kMouseFrame);

// [SECTION] Header

GaugeHeader airbrake_gauge = gauge_header("WEXAirbrake", AirbrakeChain::element_list, airbrake_mouse.data());
