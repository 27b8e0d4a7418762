// WEXOxy — background only; the instrument's elements and controls come with its own work.
#include "module/gauge.h"

// [SECTION] Elements (drawing order: background first)

StaticImage oxy_background = static_image({.bitmap = 0x1144, .position = {0, 0}, .flags = 0x1, .link = {&oxy_gauge}});

ElementHeader* oxy_element_list[] = {&oxy_background.header, nullptr};

// [SECTION] Mouse rectangles

auto oxy_mouse = mouse_list(0xab16, kMouseFrame);

// [SECTION] Header

GaugeHeader oxy_gauge = gauge_header("WEXOxy", oxy_element_list, oxy_mouse.data());
