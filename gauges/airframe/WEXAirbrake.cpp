// WEXAirbrake — background only; the instrument's elements and controls come with its own work.
#include "module/gauge.h"

// [SECTION] Elements (drawing order: background first)

StaticImage airbrake_background = static_image({.bitmap = 0x1160, .position = {0, 0}, .flags = 0x1, .link = {&airbrake_gauge}});

ElementHeader* airbrake_element_list[] = {&airbrake_background.header, nullptr};

// [SECTION] Mouse rectangles

auto airbrake_mouse = mouse_list(0xab62, kMouseFrame);

// [SECTION] Header

GaugeHeader airbrake_gauge = gauge_header("WEXAirbrake", airbrake_element_list, airbrake_mouse.data());
