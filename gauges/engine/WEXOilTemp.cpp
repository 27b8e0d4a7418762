// WEXOilTemp — background only; the instrument's elements and controls come with its own work.
#include "module/gauge.h"

// [SECTION] Elements (drawing order: background first)

extern StaticImage oil_temp_background;

using OilTempChain = ElementChain<oil_temp_background>;

StaticImage oil_temp_background = static_image({.bitmap = wex::kBmpOilTempBackground,
                                           .position = {0, 0},
                                           .flags = kImageTransparent,
                                           .link = OilTempChain::link<oil_temp_background>(&oil_temp_gauge)});

// [SECTION] Mouse rectangles

auto oil_temp_mouse = mouse_list(0xab4f, kMouseFrame);

// [SECTION] Header

GaugeHeader oil_temp_gauge = gauge_header("WEXOilTemp", OilTempChain::element_list, oil_temp_mouse.data());
