// JETTorque — background only; the instrument's elements and controls come with its own work.
#include "module/gauge.h"

// [SECTION] Elements (drawing order: background first)

StaticImage jet_torque_background = static_image({.bitmap = 0x113b, .position = {0, 0}, .flags = 0x1, .link = {&jet_torque_gauge}});

ElementHeader* jet_torque_element_list[] = {&jet_torque_background.header, nullptr};

// [SECTION] Mouse rectangles

auto jet_torque_mouse = mouse_list(0xab70, kMouseFrame);

// [SECTION] Header

GaugeHeader jet_torque_gauge = gauge_header("JETTorque", jet_torque_element_list, jet_torque_mouse.data());
