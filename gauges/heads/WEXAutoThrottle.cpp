// WEXAutoThrottle — background only; the instrument's elements and controls come with its own work.
#include "module/gauge.h"

// [SECTION] Elements (drawing order: background first)

StaticImage autothrottle_background = static_image({.bitmap = 0x1178, .position = {0, 0}, .flags = 0x1, .link = {&autothrottle_gauge}});

ElementHeader* autothrottle_element_list[] = {&autothrottle_background.header, nullptr};

// [SECTION] Mouse rectangles

auto autothrottle_mouse = mouse_list(0xad91, kMouseFrame);

// [SECTION] Header

GaugeHeader autothrottle_gauge = gauge_header("WEXAutoThrottle", autothrottle_element_list, autothrottle_mouse.data());
