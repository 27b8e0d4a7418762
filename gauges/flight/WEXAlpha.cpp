// WEXAlpha — background only; the instrument's elements and controls come with its own work.
#include "module/gauge.h"

// [SECTION] Elements (drawing order: background first)

StaticImage alpha_background = static_image({.bitmap = 0x1156, .position = {0, 0}, .flags = 0x1, .link = {&alpha_gauge}});

ElementHeader* alpha_element_list[] = {&alpha_background.header, nullptr};

// [SECTION] Mouse rectangles

auto alpha_mouse = mouse_list(0xab0d, kMouseFrame);

// [SECTION] Header

GaugeHeader alpha_gauge = gauge_header("WEXAlpha", alpha_element_list, alpha_mouse.data());
