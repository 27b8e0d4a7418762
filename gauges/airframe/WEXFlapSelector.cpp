// WEXFlapSelector — background only; the instrument's elements and controls come with its own work.
#include "module/gauge.h"

// [SECTION] Elements (drawing order: background first)

extern StaticImage flap_selector_background;

using FlapSelectorChain = ElementChain<flap_selector_background>;

StaticImage flap_selector_background = static_image({.bitmap = wex::kBmpFlapSelectorBackground,
                                           .position = {0, 0},
                                           .flags = kImageTransparent,
                                           .link = FlapSelectorChain::link<flap_selector_background>(&flap_selector_gauge)});

// [SECTION] Mouse rectangles

auto flap_selector_mouse = mouse_list(0xab7d, Size{44, 94});

// [SECTION] Header

GaugeHeader flap_selector_gauge = gauge_header("WEXFlapSelector", FlapSelectorChain::element_list, flap_selector_mouse.data());
