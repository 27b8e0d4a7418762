// WEXAirspeed — background only; the instrument's elements and controls come with its own work.
#include "module/gauge.h"

// [SECTION] Elements (drawing order: background first)

StaticImage airspeed_background = static_image({.bitmap = 0x1108, .position = {0, 0}, .flags = 0x1, .link = {&airspeed_gauge}});

ElementHeader* airspeed_element_list[] = {&airspeed_background.header, nullptr};

// [SECTION] Mouse rectangles

auto airspeed_mouse = mouse_list(0xab02, kMouseFrame);

// [SECTION] Header

GaugeHeader airspeed_gauge = gauge_header("WEXAirspeed", airspeed_element_list, airspeed_mouse.data());
