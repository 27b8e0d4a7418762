// WEXMarker — background only; the instrument's elements and controls come with its own work.
#include "module/gauge.h"

// [SECTION] Elements (drawing order: background first)

StaticImage marker_background = static_image({.bitmap = 0x115b, .position = {0, 0}, .flags = 0x1, .link = {&marker_gauge}});

ElementHeader* marker_element_list[] = {&marker_background.header, nullptr};

// [SECTION] Mouse rectangles

auto marker_mouse = mouse_list(0xab47, kMouseFrame);

// [SECTION] Header

GaugeHeader marker_gauge = gauge_header("WEXMarker", marker_element_list, marker_mouse.data());
