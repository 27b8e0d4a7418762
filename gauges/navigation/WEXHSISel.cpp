// WEXHSISel — background only; the instrument's elements and controls come with its own work.
#include "module/gauge.h"

// [SECTION] Elements (drawing order: background first)

StaticImage hsi_sel_background = static_image({.bitmap = 0x1169, .position = {0, 0}, .flags = 0x1, .link = {&hsi_sel_gauge}});

ElementHeader* hsi_sel_element_list[] = {&hsi_sel_background.header, nullptr};

// [SECTION] Mouse rectangles

auto hsi_sel_mouse = mouse_list(0xab36, kMouseFrame);

// [SECTION] Header

GaugeHeader hsi_sel_gauge = gauge_header("WEXHSISel", hsi_sel_element_list, hsi_sel_mouse.data());
