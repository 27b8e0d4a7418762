// WEXHSI — background only; the instrument's elements and controls come with its own work.
#include "module/gauge.h"

// [SECTION] Elements (drawing order: background first)

StaticImage hsi_background = static_image({.bitmap = 0x1110, .position = {0, 0}, .flags = 0x1, .link = {&hsi_gauge}});

ElementHeader* hsi_element_list[] = {&hsi_background.header, nullptr};

// [SECTION] Mouse rectangles

auto hsi_mouse = mouse_list(0xab36, Size{100, 80});

// [SECTION] Header

GaugeHeader hsi_gauge = gauge_header("WEXHSI", hsi_element_list, hsi_mouse.data());
