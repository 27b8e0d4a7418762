// WEX_NAV1 — background only; the instrument's elements and controls come with its own work.
#include "module/gauge.h"

// [SECTION] Elements (drawing order: background first)

extern StaticImage nav1_background;

using Nav1Chain = ElementChain<nav1_background>;

StaticImage nav1_background = static_image({.bitmap = wex::kBmpNav1Background,
                                           .position = {0, 0},
                                           .flags = kImageTransparent,
                                           .link = Nav1Chain::link<nav1_background>(&nav1_gauge)});

// [SECTION] Mouse rectangles

auto nav1_mouse = mouse_list(0xa715, kMouseFrame);

// [SECTION] Header

GaugeHeader nav1_gauge = gauge_header("WEX_NAV1", Nav1Chain::element_list, nav1_mouse.data());
