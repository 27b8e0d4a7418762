// WEXADF — background only; the instrument's elements and controls come with its own work.
#include "module/gauge.h"

// [SECTION] Elements (drawing order: background first)

extern StaticImage adf_background;

using AdfChain = ElementChain<adf_background>;

StaticImage adf_background = static_image({.bitmap = wex::kBmpAdfBackground,
                                           .position = {0, 0},
                                           .flags = kImageTransparent,
                                           .link = AdfChain::link<adf_background>(&adf_gauge)});

// [SECTION] Mouse rectangles

auto adf_mouse = mouse_list(0xaa56, kMouseFrame);

// [SECTION] Header

GaugeHeader adf_gauge = gauge_header("WEXADF", AdfChain::element_list, adf_mouse.data());
