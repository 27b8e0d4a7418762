// JETTorque — background only; the instrument's elements and controls come with its own work.
#include "module/gauge.h"

// [SECTION] Elements (drawing order: background first)

extern StaticImage jet_torque_background;

using JetTorqueChain = ElementChain<jet_torque_background>;

StaticImage jet_torque_background = static_image({.bitmap = wex::kBmpJetTorqueBackground,
                                           .position = {0, 0},
                                           .flags = kImageTransparent,
                                           .link = JetTorqueChain::link<jet_torque_background>(&jet_torque_gauge)});

// [SECTION] Mouse rectangles

auto jet_torque_mouse = mouse_list(0xab70, kMouseFrame);

// [SECTION] Header

GaugeHeader jet_torque_gauge = gauge_header("JETTorque", JetTorqueChain::element_list, jet_torque_mouse.data());
