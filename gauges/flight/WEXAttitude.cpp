// WEXAttitude — background only; the instrument's elements and controls come with its own work.
#include "module/gauge.h"

// [SECTION] Elements (drawing order: background first)

StaticImage attitude_background = static_image({.bitmap = 0x110b, .position = {0, 0}, .flags = 0x1, .link = {&attitude_gauge}});

ElementHeader* attitude_element_list[] = {&attitude_background.header, nullptr};

// [SECTION] Mouse rectangles

auto attitude_mouse = mouse_list(0xab0d, kMouseFrame);

// [SECTION] Header

GaugeHeader attitude_gauge = gauge_header("WEXAttitude", attitude_element_list, attitude_mouse.data());
