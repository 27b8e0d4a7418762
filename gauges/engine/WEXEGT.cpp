// WEXEGT — background only; the instrument's elements and controls come with its own work.
#include "module/gauge.h"

// [SECTION] Elements (drawing order: background first)

extern StaticImage egt_background;

using EgtChain = ElementChain<egt_background>;

StaticImage egt_background = static_image({.bitmap = wex::kBmpEgtBackground,
                                           .position = {0, 0},
                                           .flags = kImageTransparent,
                                           .link = EgtChain::link<egt_background>(&egt_gauge)});

// [SECTION] Mouse rectangles

auto egt_mouse = mouse_list(0xaa28, kMouseFrame);

// [SECTION] Header

GaugeHeader egt_gauge = gauge_header("WEXEGT", EgtChain::element_list, egt_mouse.data());
