// WEXTurn — background only; the instrument's elements and controls come with its own work.
#include "module/gauge.h"

// [SECTION] Elements (drawing order: background first)

StaticImage turn_background = static_image({.bitmap = 0x1170, .position = {0, 0}, .flags = 0x1, .link = {&turn_gauge}});

ElementHeader* turn_element_list[] = {&turn_background.header, nullptr};

// [SECTION] Mouse rectangles

auto turn_mouse = mouse_list(0xab84, kMouseFrame);

// [SECTION] Header

GaugeHeader turn_gauge = gauge_header("WEXTurn", turn_element_list, turn_mouse.data());
