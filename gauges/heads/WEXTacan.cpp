// WEXTacan — background only; the instrument's elements and controls come with its own work.
#include "module/gauge.h"

// [SECTION] Elements (drawing order: background first)

extern StaticImage tacan_background;

using TacanChain = ElementChain<tacan_background>;

StaticImage tacan_background = static_image({.bitmap = wex::kBmpTacanBackground,
                                           .position = {0, 0},
                                           .flags = kImageTransparent,
                                           .link = TacanChain::link<tacan_background>(&tacan_gauge)});

// [SECTION] Mouse rectangles

auto tacan_mouse = mouse_list(0xa715, kMouseFrame);

// [SECTION] Header

GaugeHeader tacan_gauge = gauge_header("WEXTacan", TacanChain::element_list, tacan_mouse.data());
