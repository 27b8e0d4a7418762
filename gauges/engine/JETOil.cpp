// JETOil — background only; the instrument's elements and controls come with its own work.
#include "module/gauge.h"

// [SECTION] Elements (drawing order: background first)

extern StaticImage jet_oil_background;

using JetOilChain = ElementChain<jet_oil_background>;

StaticImage jet_oil_background = static_image({.bitmap = wex::kBmpJetOilBackground,
                                           .position = {0, 0},
                                           .flags = kImageTransparent,
                                           .link = JetOilChain::link<jet_oil_background>(&jet_oil_gauge)});

// [SECTION] Mouse rectangles

auto jet_oil_mouse = mouse_list(0xab4e, kMouseFrame);

// [SECTION] Header

GaugeHeader jet_oil_gauge = gauge_header("JETOil", JetOilChain::element_list, jet_oil_mouse.data());
