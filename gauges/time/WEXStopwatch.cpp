// WEXStopwatch — background only; the instrument's elements and controls come with its own work.
#include "module/gauge.h"

// [SECTION] Elements (drawing order: background first)

extern StaticImage stopwatch_background;

using StopwatchChain = ElementChain<stopwatch_background>;

StaticImage stopwatch_background = static_image({.bitmap = wex::kBmpStopwatchBackground,
                                           .position = {0, 0},
                                           .flags = kImageTransparent,
                                           .link = StopwatchChain::link<stopwatch_background>(&stopwatch_gauge)});

// [SECTION] Mouse rectangles

auto stopwatch_mouse = mouse_list(0xaa1e, kMouseFrame);

// [SECTION] Header

GaugeHeader stopwatch_gauge = gauge_header("WEXStopwatch", StopwatchChain::element_list, stopwatch_mouse.data());
