// WEXTCAS — background only; the instrument's elements and controls come with its own work.
#include "module/gauge.h"

// [SECTION] Elements (drawing order: background first)

StaticImage tcas_background = static_image({.bitmap = 0x1129, .position = {0, 0}, .flags = 0x1, .link = {&tcas_gauge}});

ElementHeader* tcas_element_list[] = {&tcas_background.header, nullptr};

// [SECTION] Mouse rectangles

auto tcas_mouse = mouse_list(0xaa65, kMouseFrame);

// [SECTION] Header

GaugeHeader tcas_gauge = gauge_header("WEXTCAS", tcas_element_list, tcas_mouse.data());
