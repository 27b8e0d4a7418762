// JETRPM — background only; the instrument's elements and controls come with its own work.
#include "module/gauge.h"

// [SECTION] Elements (drawing order: background first)

StaticImage jet_rpm_background = static_image({.bitmap = 0x1139, .position = {0, 0}, .flags = 0x1, .link = {&jet_rpm_gauge}});

ElementHeader* jet_rpm_element_list[] = {&jet_rpm_background.header, nullptr};

// [SECTION] Mouse rectangles

auto jet_rpm_mouse = mouse_list(0xab22, kMouseFrame);

// [SECTION] Header

GaugeHeader jet_rpm_gauge = gauge_header("JETRPM", jet_rpm_element_list, jet_rpm_mouse.data());
