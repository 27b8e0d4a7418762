// JETOil — background only; the instrument's elements and controls come with its own work.
#include "module/gauge.h"

// [SECTION] Elements (drawing order: background first)

StaticImage jet_oil_background = static_image({.bitmap = 0x1140, .position = {0, 0}, .flags = 0x1, .link = {&jet_oil_gauge}});

ElementHeader* jet_oil_element_list[] = {&jet_oil_background.header, nullptr};

// [SECTION] Mouse rectangles

auto jet_oil_mouse = mouse_list(0xab4e, kMouseFrame);

// [SECTION] Header

GaugeHeader jet_oil_gauge = gauge_header("JETOil", jet_oil_element_list, jet_oil_mouse.data());
