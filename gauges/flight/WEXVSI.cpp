// WEXVSI — background only; the instrument's elements and controls come with its own work.
#include "module/gauge.h"

// [SECTION] Elements (drawing order: background first)

StaticImage vsi_background = static_image({.bitmap = 0x1187, .position = {0, 0}, .flags = 0x1, .link = {&vsi_gauge}});

ElementHeader* vsi_element_list[] = {&vsi_background.header, nullptr};

// [SECTION] Mouse rectangles

auto vsi_mouse = mouse_list(0xab76, kMouseFrame);

// [SECTION] Header

GaugeHeader vsi_gauge = gauge_header("WEXVSI", vsi_element_list, vsi_mouse.data());
