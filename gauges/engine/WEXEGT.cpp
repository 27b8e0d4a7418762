// WEXEGT — background only; the instrument's elements and controls come with its own work.
#include "module/gauge.h"

// [SECTION] Elements (drawing order: background first)

StaticImage egt_background = static_image({.bitmap = 0x1154, .position = {0, 0}, .flags = 0x1, .link = {&egt_gauge}});

ElementHeader* egt_element_list[] = {&egt_background.header, nullptr};

// [SECTION] Mouse rectangles

auto egt_mouse = mouse_list(0xaa28, kMouseFrame);

// [SECTION] Header

GaugeHeader egt_gauge = gauge_header("WEXEGT", egt_element_list, egt_mouse.data());
