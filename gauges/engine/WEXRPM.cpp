// WEXRPM — background only; the instrument's elements and controls come with its own work.
#include "module/gauge.h"

// [SECTION] Elements (drawing order: background first)

extern StaticImage rpm_background;

using RpmChain = ElementChain<rpm_background>;

StaticImage rpm_background = static_image({.bitmap = wex::kBmpRpmBackground,
                                           .position = {0, 0},
                                           .flags = kImageTransparent,
                                           .link = RpmChain::link<rpm_background>(&rpm_gauge)});

// [SECTION] Mouse rectangles

auto rpm_mouse = mouse_list(0xab22, kMouseFrame);

// [SECTION] Header

GaugeHeader rpm_gauge = gauge_header("WEXRPM", RpmChain::element_list, rpm_mouse.data());
