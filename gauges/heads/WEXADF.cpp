// WEXADF — background only; the instrument's elements and controls come with its own work.
#include "module/gauge.h"

// [SECTION] Elements (drawing order: background first)

StaticImage adf_background = static_image({.bitmap = 0x1186, .position = {0, 0}, .flags = 0x1, .link = {&adf_gauge}});

ElementHeader* adf_element_list[] = {&adf_background.header, nullptr};

// [SECTION] Mouse rectangles

auto adf_mouse = mouse_list(0xaa56, kMouseFrame);

// [SECTION] Header

GaugeHeader adf_gauge = gauge_header("WEXADF", adf_element_list, adf_mouse.data());
