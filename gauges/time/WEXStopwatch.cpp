// WEXStopwatch — background only; the instrument's elements and controls come with its own work.
#include "module/gauge.h"

// [SECTION] Elements (drawing order: background first)

StaticImage stopwatch_background = static_image({.bitmap = 0x1150, .position = {0, 0}, .flags = 0x1, .link = {&stopwatch_gauge}});

ElementHeader* stopwatch_element_list[] = {&stopwatch_background.header, nullptr};

// [SECTION] Mouse rectangles

auto stopwatch_mouse = mouse_list(0xaa1e, kMouseFrame);

// [SECTION] Header

GaugeHeader stopwatch_gauge = gauge_header("WEXStopwatch", stopwatch_element_list, stopwatch_mouse.data());
