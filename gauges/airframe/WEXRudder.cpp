// WEXRudder — background only; the instrument's elements and controls come with its own work.
#include "module/gauge.h"

// [SECTION] Elements (drawing order: background first)

StaticImage rudder_background = static_image({.bitmap = 0x1148, .position = {0, 0}, .flags = 0x1, .link = {&rudder_gauge}});

ElementHeader* rudder_element_list[] = {&rudder_background.header, nullptr};

// [SECTION] Mouse rectangles

auto rudder_mouse = mouse_list(0xab79, kMouseFrame);

// [SECTION] Header

GaugeHeader rudder_gauge = gauge_header("WEXRudder", rudder_element_list, rudder_mouse.data());
