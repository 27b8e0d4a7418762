// WEXUC — background only; the instrument's elements and controls come with its own work.
#include "module/gauge.h"

// [SECTION] Elements (drawing order: background first)

extern StaticImage uc_background;

using UcChain = ElementChain<uc_background>;

StaticImage uc_background = static_image({.bitmap = wex::kBmpUcBackground,
                                           .position = {0, 0},
                                           .flags = kImageTransparent,
                                           .link = UcChain::link<uc_background>(&uc_gauge)});

// [SECTION] Mouse rectangles

auto uc_mouse = mouse_list(0xab31, kMouseFrame);

// [SECTION] Header

GaugeHeader uc_gauge = gauge_header("WEXUC", UcChain::element_list, uc_mouse.data());
