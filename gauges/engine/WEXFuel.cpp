// WEXFuel — background only; the instrument's elements and controls come with its own work.
#include "module/gauge.h"

// [SECTION] Elements (drawing order: background first)

extern StaticImage fuel_background;

using FuelChain = ElementChain<fuel_background>;

StaticImage fuel_background = static_image({.bitmap = wex::kBmpFuelBackground,
                                           .position = {0, 0},
                                           .flags = kImageTransparent,
                                           .link = FuelChain::link<fuel_background>(&fuel_gauge)});

// [SECTION] Mouse rectangles

auto fuel_mouse = mouse_list(0xab26, kMouseFrame);

// [SECTION] Header

GaugeHeader fuel_gauge = gauge_header("WEXFuel", FuelChain::element_list, fuel_mouse.data());
