// WEXFuelFlow — background only; the instrument's elements and controls come with its own work.
#include "module/gauge.h"

// [SECTION] Elements (drawing order: background first)

StaticImage fuel_flow_background = static_image({.bitmap = 0x1159, .position = {0, 0}, .flags = 0x1, .link = {&fuel_flow_gauge}});

ElementHeader* fuel_flow_element_list[] = {&fuel_flow_background.header, nullptr};

// [SECTION] Mouse rectangles

auto fuel_flow_mouse = mouse_list(0xaa26, kMouseFrame);

// [SECTION] Header

GaugeHeader fuel_flow_gauge = gauge_header("WEXFuelFlow", fuel_flow_element_list, fuel_flow_mouse.data());
