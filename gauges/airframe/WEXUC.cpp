// WEXUC — background only; the instrument's elements and controls come with its own work.
#include "module/gauge.h"

// [SECTION] Elements (drawing order: background first)

StaticImage uc_background = static_image({.bitmap = 0x1163, .position = {0, 0}, .flags = 0x1, .link = {&uc_gauge}});

ElementHeader* uc_element_list[] = {&uc_background.header, nullptr};

// [SECTION] Mouse rectangles

auto uc_mouse = mouse_list(0xab31, kMouseFrame);

// [SECTION] Header

GaugeHeader uc_gauge = gauge_header("WEXUC", uc_element_list, uc_mouse.data());
