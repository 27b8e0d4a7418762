// WEXAccelerometer — background only; the instrument's elements and controls come with its own work.
#include "module/gauge.h"

// [SECTION] Elements (drawing order: background first)

StaticImage accelerometer_background = static_image({.bitmap = 0x114c, .position = {0, 0}, .flags = 0x1, .link = {&accelerometer_gauge}});

ElementHeader* accelerometer_element_list[] = {&accelerometer_background.header, nullptr};

// [SECTION] Mouse rectangles

auto accelerometer_mouse = mouse_list(0xaa00, kMouseFrame);

// [SECTION] Header

GaugeHeader accelerometer_gauge = gauge_header("WEXAccelerometer", accelerometer_element_list, accelerometer_mouse.data());
