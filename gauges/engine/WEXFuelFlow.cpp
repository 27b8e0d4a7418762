// WEXFuelFlow — background only; the instrument's elements and controls come with its own work.
#include "module/gauge.h"

// [SECTION] Elements (drawing order: background first)

extern StaticImage fuel_flow_background;

using FuelFlowChain = ElementChain<fuel_flow_background>;

StaticImage fuel_flow_background = static_image({.bitmap = wex::kBmpFuelFlowBackground,
                                           .position = {0, 0},
                                           .flags = kImageTransparent,
                                           .link = FuelFlowChain::link<fuel_flow_background>(&fuel_flow_gauge)});

// [SECTION] Mouse rectangles

auto fuel_flow_mouse = mouse_list(0xaa26, kMouseFrame);

// [SECTION] Header

GaugeHeader fuel_flow_gauge = gauge_header("WEXFuelFlow", FuelFlowChain::element_list, fuel_flow_mouse.data());
