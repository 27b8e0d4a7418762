// WEXTCAS — background only; the instrument's elements and controls come with its own work.
#include "module/gauge.h"

// [SECTION] Elements (drawing order: background first)

extern StaticImage tcas_background;

using TcasChain = ElementChain<tcas_background>;

StaticImage tcas_background = static_image({.bitmap = wex::kBmpTcasBezel,
                                           .position = {0, 0},
                                           .flags = kImageTransparent,
                                           .link = TcasChain::link<tcas_background>(&tcas_gauge)});

// [SECTION] Mouse rectangles

auto tcas_mouse = mouse_list(0xaa65, kMouseFrame);

// [SECTION] Header

GaugeHeader tcas_gauge = gauge_header("WEXTCAS", TcasChain::element_list, tcas_mouse.data());
