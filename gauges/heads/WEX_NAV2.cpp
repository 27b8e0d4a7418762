// WEX_NAV2 — background only; the instrument's elements and controls come with its own work.
#include "module/gauge.h"

// [SECTION] Elements (drawing order: background first)

extern StaticImage nav2_background;

using Nav2Chain = ElementChain<nav2_background>;

StaticImage nav2_background = static_image({.bitmap = wex::kBmpNav2Background,
                                           .position = {0, 0},
                                           .flags = kImageTransparent,
                                           .link = Nav2Chain::link<nav2_background>(&nav2_gauge)});

// [SECTION] Mouse rectangles

auto nav2_mouse = mouse_list(0xa717, kMouseFrame);

// [SECTION] Header

GaugeHeader nav2_gauge = gauge_header("WEX_NAV2", Nav2Chain::element_list, nav2_mouse.data());
