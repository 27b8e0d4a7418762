// JETRPM — background only; the instrument's elements and controls come with its own work.
#include "module/gauge.h"

// [SECTION] Elements (drawing order: background first)

extern StaticImage jet_rpm_background;

using JetRpmChain = ElementChain<jet_rpm_background>;

StaticImage jet_rpm_background = static_image({.bitmap = wex::kBmpJetRpmBackground,
                                           .position = {0, 0},
                                           .flags = kImageTransparent,
                                           .link = JetRpmChain::link<jet_rpm_background>(&jet_rpm_gauge)});

// [SECTION] Mouse rectangles

auto jet_rpm_mouse = mouse_list(0xab22, kMouseFrame);

// [SECTION] Header

GaugeHeader jet_rpm_gauge = gauge_header("JETRPM", JetRpmChain::element_list, jet_rpm_mouse.data());
