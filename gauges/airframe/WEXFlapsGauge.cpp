// WEXFlapsGauge — background only; the instrument's elements and controls come with its own work.
#include "module/gauge.h"

// [SECTION] Elements (drawing order: background first)

StaticImage flaps_background = static_image({.bitmap = 0x1127, .position = {0, 0}, .flags = 0x1, .link = {&flaps_gauge}});

ElementHeader* flaps_element_list[] = {&flaps_background.header, nullptr};

// [SECTION] Mouse rectangles

auto flaps_mouse = mouse_list(0xab24, kMouseFrame);

// [SECTION] Header

GaugeHeader flaps_gauge = gauge_header("WEXFlapsGauge", flaps_element_list, flaps_mouse.data());
