// WEXMarker — background only; the instrument's elements and controls come with its own work.
#include "module/gauge.h"

// [SECTION] Elements (drawing order: background first)

extern StaticImage marker_background;

using MarkerChain = ElementChain<marker_background>;

StaticImage marker_background = static_image({.bitmap = wex::kBmpMarkerBackground,
                                           .position = {0, 0},
                                           .flags = kImageTransparent,
                                           .link = MarkerChain::link<marker_background>(&marker_gauge)});

// [SECTION] Mouse rectangles

auto marker_mouse = mouse_list(0xab47, kMouseFrame);

// [SECTION] Header

GaugeHeader marker_gauge = gauge_header("WEXMarker", MarkerChain::element_list, marker_mouse.data());
