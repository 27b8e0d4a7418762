// WEXAileron — background only; the instrument's elements and controls come with its own work.
#include "module/gauge.h"

// [SECTION] Elements (drawing order: background first)

extern StaticImage aileron_background;

using AileronChain = ElementChain<aileron_background>;

StaticImage aileron_background = static_image({.bitmap = wex::kBmpAileronBackground,
                                           .position = {0, 0},
                                           .flags = kImageTransparent,
                                           .link = AileronChain::link<aileron_background>(&aileron_gauge)});

// [SECTION] Mouse rectangles

auto aileron_mouse = mouse_list(0xab5d, kMouseFrame);

// [SECTION] Header

GaugeHeader aileron_gauge = gauge_header("WEXAileron", AileronChain::element_list, aileron_mouse.data());
