// JETEGT — background only; the instrument's elements and controls come with its own work.
#include "module/gauge.h"

// [SECTION] Elements (drawing order: background first)

StaticImage jet_egt_background = static_image({.bitmap = 0x1142, .position = {0, 0}, .flags = 0x1, .link = {&jet_egt_gauge}});

ElementHeader* jet_egt_element_list[] = {&jet_egt_background.header, nullptr};

// [SECTION] Mouse rectangles

auto jet_egt_mouse = mouse_list(0xaa28, kMouseFrame);

// [SECTION] Header

GaugeHeader jet_egt_gauge = gauge_header("JETEGT", jet_egt_element_list, jet_egt_mouse.data());
