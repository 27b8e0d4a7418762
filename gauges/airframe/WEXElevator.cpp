// WEXElevator — background only; the instrument's elements and controls come with its own work.
#include "module/gauge.h"

// [SECTION] Elements (drawing order: background first)

StaticImage elevator_background = static_image({.bitmap = 0x114a, .position = {0, 0}, .flags = 0x1, .link = {&elevator_gauge}});

ElementHeader* elevator_element_list[] = {&elevator_background.header, nullptr};

// [SECTION] Mouse rectangles

auto elevator_mouse = mouse_list(0xab54, kMouseFrame);

// [SECTION] Header

GaugeHeader elevator_gauge = gauge_header("WEXElevator", elevator_element_list, elevator_mouse.data());
