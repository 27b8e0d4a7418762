// WEXVORTacan — background only; the instrument's elements and controls come with its own work.
#include "module/gauge.h"

// [SECTION] Elements (drawing order: background first)

extern StaticImage vor_tacan_background;

using VorTacanChain = ElementChain<vor_tacan_background>;

StaticImage vor_tacan_background = static_image({.bitmap = wex::kBmpVorTacanBackground,
                                           .position = {0, 0},
                                           .flags = kImageTransparent,
                                           .link = VorTacanChain::link<vor_tacan_background>(&vor_tacan_gauge)});

// [SECTION] Mouse rectangles

auto vor_tacan_mouse = mouse_list(0xab36, kMouseFrame);

// [SECTION] Header

GaugeHeader vor_tacan_gauge = gauge_header("WEXVORTacan", VorTacanChain::element_list, vor_tacan_mouse.data());
