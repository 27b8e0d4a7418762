// WEXHSI — background only; the instrument's elements and controls come with its own work.
#include "module/gauge.h"

// [SECTION] Elements (drawing order: background first)

extern StaticImage hsi_background;

using HsiChain = ElementChain<hsi_background>;

StaticImage hsi_background = static_image({.bitmap = wex::kBmpHsiBackground,
                                           .position = {0, 0},
                                           .flags = kImageTransparent,
                                           .link = HsiChain::link<hsi_background>(&hsi_gauge)});

// [SECTION] Mouse rectangles

auto hsi_mouse = mouse_list(0xab36, Size{100, 80});

// [SECTION] Header

GaugeHeader hsi_gauge = gauge_header("WEXHSI", HsiChain::element_list, hsi_mouse.data());
