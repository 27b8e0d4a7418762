// WEXOil — background only; the instrument's elements and controls come with its own work.
#include "module/gauge.h"

// [SECTION] Elements (drawing order: background first)

extern StaticImage oil_background;

using OilChain = ElementChain<oil_background>;

StaticImage oil_background = static_image({.bitmap = wex::kBmpOilBackground,
                                           .position = {0, 0},
                                           .flags = kImageTransparent,
                                           .link = OilChain::link<oil_background>(&oil_gauge)});

// [SECTION] Mouse rectangles

auto oil_mouse = mouse_list(0xab4e, kMouseFrame);

// [SECTION] Header

GaugeHeader oil_gauge = gauge_header("WEXOil", OilChain::element_list, oil_mouse.data());
