// JETOilTemp — background only; the instrument's elements and controls come with its own work.
#include "module/gauge.h"

// [SECTION] Elements (drawing order: background first)

extern StaticImage jet_oil_temp_background;

using JetOilTempChain = ElementChain<jet_oil_temp_background>;

StaticImage jet_oil_temp_background = static_image({.bitmap = wex::kBmpJetOilTempBackground,
                                           .position = {0, 0},
                                           .flags = kImageTransparent,
                                           .link = JetOilTempChain::link<jet_oil_temp_background>(&jet_oil_temp_gauge)});

// [SECTION] Mouse rectangles

auto jet_oil_temp_mouse = mouse_list(0xab4f, kMouseFrame);

// [SECTION] Header

GaugeHeader jet_oil_temp_gauge = gauge_header("JETOilTemp", JetOilTempChain::element_list, jet_oil_temp_mouse.data());
