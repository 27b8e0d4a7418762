// WEX_NAV1 — background only; the instrument's elements and controls come with its own work.
#include "module/gauge.h"

// [SECTION] Elements (drawing order: background first)

StaticImage nav1_background = static_image({.bitmap = 0x1124, .position = {0, 0}, .flags = 0x1, .link = {&nav1_gauge}});

ElementHeader* nav1_element_list[] = {&nav1_background.header, nullptr};

// [SECTION] Mouse rectangles

auto nav1_mouse = mouse_list(0xa715, kMouseFrame);

// [SECTION] Header

GaugeHeader nav1_gauge = gauge_header("WEX_NAV1", nav1_element_list, nav1_mouse.data());
