// WEXTorque — background only; the instrument's elements and controls come with its own work.
#include "module/gauge.h"

// [SECTION] Elements (drawing order: background first)

extern StaticImage torque_background;

using TorqueChain = ElementChain<torque_background>;

StaticImage torque_background = static_image({.bitmap = wex::kBmpTorqueBackground,
                                           .position = {0, 0},
                                           .flags = kImageTransparent,
                                           .link = TorqueChain::link<torque_background>(&torque_gauge)});

// [SECTION] Mouse rectangles

auto torque_mouse = mouse_list(0xab70, kMouseFrame);

// [SECTION] Header

GaugeHeader torque_gauge = gauge_header("WEXTorque", TorqueChain::element_list, torque_mouse.data());
