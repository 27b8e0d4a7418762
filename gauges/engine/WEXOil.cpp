// WEXOil — background only; the instrument's elements and controls come with its own work.
#include "module/gauge.h"

// [SECTION] Elements (drawing order: background first)

StaticImage oil_background = static_image({.bitmap = 0x1137, .position = {0, 0}, .flags = 0x1, .link = {&oil_gauge}});

ElementHeader* oil_element_list[] = {&oil_background.header, nullptr};

// [SECTION] Mouse rectangles

auto oil_mouse = mouse_list(0xab4e, kMouseFrame);

// [SECTION] Header

GaugeHeader oil_gauge = gauge_header("WEXOil", oil_element_list, oil_mouse.data());
