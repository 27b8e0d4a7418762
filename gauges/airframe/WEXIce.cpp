// WEXIce — background only; the instrument's elements and controls come with its own work.
#include "module/gauge.h"

// [SECTION] Elements (drawing order: background first)

extern StaticImage ice_background;

using IceChain = ElementChain<ice_background>;

StaticImage ice_background = static_image({.bitmap = wex::kBmpIceBackground,
                                           .position = {0, 0},
                                           .flags = kImageTransparent,
                                           .link = IceChain::link<ice_background>(&ice_gauge)});

// [SECTION] Mouse rectangles

auto ice_mouse = mouse_list(0xaa4e, kMouseFrame);

// [SECTION] Header

GaugeHeader ice_gauge = gauge_header("WEXIce", IceChain::element_list, ice_mouse.data());
