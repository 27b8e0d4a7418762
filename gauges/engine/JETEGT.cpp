// JETEGT — background only; the instrument's elements and controls come with its own work.
#include "module/gauge.h"

// [SECTION] Elements (drawing order: background first)

extern StaticImage jet_egt_background;

using JetEgtChain = ElementChain<jet_egt_background>;

StaticImage jet_egt_background = static_image({.bitmap = wex::kBmpJetEgtBackground,
                                           .position = {0, 0},
                                           .flags = kImageTransparent,
                                           .link = JetEgtChain::link<jet_egt_background>(&jet_egt_gauge)});

// [SECTION] Mouse rectangles

auto jet_egt_mouse = mouse_list(0xaa28, kMouseFrame);

// [SECTION] Header

GaugeHeader jet_egt_gauge = gauge_header("JETEGT", JetEgtChain::element_list, jet_egt_mouse.data());
