// WEXOilTemp — background only; the instrument's elements and controls come with its own work.
#include "module/gauge.h"

// [SECTION] Elements (drawing order: background first)

StaticImage oil_temp_background = static_image({.bitmap = 0x1135, .position = {0, 0}, .flags = 0x1, .link = {&oil_temp_gauge}});

ElementHeader* oil_temp_element_list[] = {&oil_temp_background.header, nullptr};

// [SECTION] Mouse rectangles

auto oil_temp_mouse = mouse_list(0xab4f, kMouseFrame);

// [SECTION] Header

GaugeHeader oil_temp_gauge = gauge_header("WEXOilTemp", oil_temp_element_list, oil_temp_mouse.data());
