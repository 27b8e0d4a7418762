// WEXClock — background only; the instrument's elements and controls come with its own work.
#include "module/gauge.h"

// [SECTION] Elements (drawing order: background first)

StaticImage clock_background = static_image({.bitmap = 0x1180, .position = {0, 0}, .flags = 0x1, .link = {&clock_gauge}});

ElementHeader* clock_element_list[] = {&clock_background.header, nullptr};

// [SECTION] Mouse rectangles

auto clock_mouse = mouse_list(0xab16, kMouseFrame);

// [SECTION] Header

GaugeHeader clock_gauge = gauge_header("WEXClock", clock_element_list, clock_mouse.data());
