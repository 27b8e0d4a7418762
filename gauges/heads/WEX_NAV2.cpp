// WEX_NAV2 — background only; the instrument's elements and controls come with its own work.
#include "module/gauge.h"

// [SECTION] Elements (drawing order: background first)

StaticImage nav2_background = static_image({.bitmap = 0x1125, .position = {0, 0}, .flags = 0x1, .link = {&nav2_gauge}});

ElementHeader* nav2_element_list[] = {&nav2_background.header, nullptr};

// [SECTION] Mouse rectangles

auto nav2_mouse = mouse_list(0xa717, kMouseFrame);

// [SECTION] Header

GaugeHeader nav2_gauge = gauge_header("WEX_NAV2", nav2_element_list, nav2_mouse.data());
