// WEXFuel — background only; the instrument's elements and controls come with its own work.
#include "module/gauge.h"

// [SECTION] Elements (drawing order: background first)

StaticImage fuel_background = static_image({.bitmap = 0x112e, .position = {0, 0}, .flags = 0x1, .link = {&fuel_gauge}});

ElementHeader* fuel_element_list[] = {&fuel_background.header, nullptr};

// [SECTION] Mouse rectangles

auto fuel_mouse = mouse_list(0xab26, kMouseFrame);

// [SECTION] Header

GaugeHeader fuel_gauge = gauge_header("WEXFuel", fuel_element_list, fuel_mouse.data());
