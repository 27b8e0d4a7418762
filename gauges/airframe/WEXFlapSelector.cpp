// WEXFlapSelector — background only; the instrument's elements and controls come with its own work.
#include "module/gauge.h"

// [SECTION] Elements (drawing order: background first)

StaticImage flap_selector_background = static_image({.bitmap = 0x1174, .position = {0, 0}, .flags = 0x1, .link = {&flap_selector_gauge}});

ElementHeader* flap_selector_element_list[] = {&flap_selector_background.header, nullptr};

// [SECTION] Mouse rectangles

auto flap_selector_mouse = mouse_list(0xab7d, Size{44, 94});

// [SECTION] Header

GaugeHeader flap_selector_gauge = gauge_header("WEXFlapSelector", flap_selector_element_list, flap_selector_mouse.data());
