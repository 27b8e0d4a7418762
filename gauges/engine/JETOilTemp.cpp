// JETOilTemp — background only; the instrument's elements and controls come with its own work.
#include "module/gauge.h"

// [SECTION] Elements (drawing order: background first)

StaticImage jet_oil_temp_background = static_image({.bitmap = 0x113d, .position = {0, 0}, .flags = 0x1, .link = {&jet_oil_temp_gauge}});

ElementHeader* jet_oil_temp_element_list[] = {&jet_oil_temp_background.header, nullptr};

// [SECTION] Mouse rectangles

auto jet_oil_temp_mouse = mouse_list(0xab4f, kMouseFrame);

// [SECTION] Header

GaugeHeader jet_oil_temp_gauge = gauge_header("JETOilTemp", jet_oil_temp_element_list, jet_oil_temp_mouse.data());
