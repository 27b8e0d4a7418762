// WEXTorque — background only; the instrument's elements and controls come with its own work.
#include "module/gauge.h"

// [SECTION] Elements (drawing order: background first)

StaticImage torque_background = static_image({.bitmap = 0x1133, .position = {0, 0}, .flags = 0x1, .link = {&torque_gauge}});

ElementHeader* torque_element_list[] = {&torque_background.header, nullptr};

// [SECTION] Mouse rectangles

auto torque_mouse = mouse_list(0xab70, kMouseFrame);

// [SECTION] Header

GaugeHeader torque_gauge = gauge_header("WEXTorque", torque_element_list, torque_mouse.data());
