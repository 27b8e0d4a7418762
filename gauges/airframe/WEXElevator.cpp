// WEXElevator — background only; the instrument's elements and controls come with its own work.
#include "module/gauge.h"

// [SECTION] Elements (drawing order: background first)

extern StaticImage elevator_background;

using ElevatorChain = ElementChain<elevator_background>;

StaticImage elevator_background = static_image({.bitmap = wex::kBmpElevatorBackground,
                                           .position = {0, 0},
                                           .flags = kImageTransparent,
                                           .link = ElevatorChain::link<elevator_background>(&elevator_gauge)});

// [SECTION] Mouse rectangles

auto elevator_mouse = mouse_list(0xab54, kMouseFrame);

// [SECTION] Header

GaugeHeader elevator_gauge = gauge_header("WEXElevator", ElevatorChain::element_list, elevator_mouse.data());
