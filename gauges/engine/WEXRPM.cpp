// WEXRPM — background only; the instrument's elements and controls come with its own work.
#include "module/gauge.h"

// [SECTION] Elements (drawing order: background first)

StaticImage rpm_background = static_image({.bitmap = 0x1131, .position = {0, 0}, .flags = 0x1, .link = {&rpm_gauge}});

ElementHeader* rpm_element_list[] = {&rpm_background.header, nullptr};

// [SECTION] Mouse rectangles

auto rpm_mouse = mouse_list(0xab22, kMouseFrame);

// [SECTION] Header

GaugeHeader rpm_gauge = gauge_header("WEXRPM", rpm_element_list, rpm_mouse.data());
