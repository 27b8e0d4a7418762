// WEXOxy — background only; the instrument's elements and controls come with its own work.
#include "module/gauge.h"

// [SECTION] Elements (drawing order: background first)

extern StaticImage oxy_background;

using OxyChain = ElementChain<oxy_background>;

StaticImage oxy_background = static_image({.bitmap = wex::kBmpOxyBackground,
                                           .position = {0, 0},
                                           .flags = kImageTransparent,
                                           .link = OxyChain::link<oxy_background>(&oxy_gauge)});

// [SECTION] Mouse rectangles

auto oxy_mouse = mouse_list(0xab16, kMouseFrame);

// [SECTION] Header

GaugeHeader oxy_gauge = gauge_header("WEXOxy", OxyChain::element_list, oxy_mouse.data());
