// WEXTacan — background only; the instrument's elements and controls come with its own work.
#include "module/gauge.h"

// [SECTION] Elements (drawing order: background first)

StaticImage tacan_background = static_image({.bitmap = 0x1126, .position = {0, 0}, .flags = 0x1, .link = {&tacan_gauge}});

ElementHeader* tacan_element_list[] = {&tacan_background.header, nullptr};

// [SECTION] Mouse rectangles

auto tacan_mouse = mouse_list(0xa715, kMouseFrame);

// [SECTION] Header

GaugeHeader tacan_gauge = gauge_header("WEXTacan", tacan_element_list, tacan_mouse.data());
