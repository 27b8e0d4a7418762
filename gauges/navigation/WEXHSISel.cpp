// WEXHSISel — background only; the instrument's elements and controls come with its own work.
#include "module/gauge.h"

// [SECTION] Elements (drawing order: background first)

extern StaticImage hsi_sel_background;

using HsiSelChain = ElementChain<hsi_sel_background>;

StaticImage hsi_sel_background = static_image({.bitmap = wex::kBmpHsiSelBackground,
                                           .position = {0, 0},
                                           .flags = kImageTransparent,
                                           .link = HsiSelChain::link<hsi_sel_background>(&hsi_sel_gauge)});

// [SECTION] Mouse rectangles

auto hsi_sel_mouse = mouse_list(0xab36, kMouseFrame);

// [SECTION] Header

GaugeHeader hsi_sel_gauge = gauge_header("WEXHSISel", HsiSelChain::element_list, hsi_sel_mouse.data());
