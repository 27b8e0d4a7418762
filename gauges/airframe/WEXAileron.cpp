// WEXAileron — background only; the instrument's elements and controls come with its own work.
#include "module/gauge.h"

// [SECTION] Elements (drawing order: background first)

StaticImage aileron_background = static_image({.bitmap = 0x1146, .position = {0, 0}, .flags = 0x1, .link = {&aileron_gauge}});

ElementHeader* aileron_element_list[] = {&aileron_background.header, nullptr};

// [SECTION] Mouse rectangles

auto aileron_mouse = mouse_list(0xab5d, kMouseFrame);

// [SECTION] Header

GaugeHeader aileron_gauge = gauge_header("WEXAileron", aileron_element_list, aileron_mouse.data());
