// WEXVORTacan — background only; the instrument's elements and controls come with its own work.
#include "module/gauge.h"

// [SECTION] Elements (drawing order: background first)

StaticImage vor_tacan_background = static_image({.bitmap = 0x116d, .position = {0, 0}, .flags = 0x1, .link = {&vor_tacan_gauge}});

ElementHeader* vor_tacan_element_list[] = {&vor_tacan_background.header, nullptr};

// [SECTION] Mouse rectangles

auto vor_tacan_mouse = mouse_list(0xab36, kMouseFrame);

// [SECTION] Header

GaugeHeader vor_tacan_gauge = gauge_header("WEXVORTacan", vor_tacan_element_list, vor_tacan_mouse.data());
