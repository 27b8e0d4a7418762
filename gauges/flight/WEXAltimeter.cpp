// WEXAltimeter — background only; the instrument's elements and controls come with its own work.
#include "module/gauge.h"

// [SECTION] Elements (drawing order: background first)

StaticImage altimeter_background = static_image({.bitmap = 0x1100, .position = {0, 0}, .flags = 0x1, .link = {&altimeter_gauge}});

ElementHeader* altimeter_element_list[] = {&altimeter_background.header, nullptr};

// [SECTION] Mouse rectangles

auto altimeter_mouse = mouse_list(0xab07, kMouseFrame);

// [SECTION] Header

GaugeHeader altimeter_gauge = gauge_header("WEXAltimeter", altimeter_element_list, altimeter_mouse.data());
