// WEXIce — background only; the instrument's elements and controls come with its own work.
#include "module/gauge.h"

// [SECTION] Elements (drawing order: background first)

StaticImage ice_background = static_image({.bitmap = 0x1166, .position = {0, 0}, .flags = 0x1, .link = {&ice_gauge}});

ElementHeader* ice_element_list[] = {&ice_background.header, nullptr};

// [SECTION] Mouse rectangles

auto ice_mouse = mouse_list(0xaa4e, kMouseFrame);

// [SECTION] Header

GaugeHeader ice_gauge = gauge_header("WEXIce", ice_element_list, ice_mouse.data());
