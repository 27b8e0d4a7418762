// JETOil — the jet variant's oil pressure on the oil pressure face.
#include "gauges/engine/engine.h"
#include "module/gauge.h"

// [SECTION] Tables
//
// Spread out from 0 to 5, where the jet's pressure lives, and on to 10.

NonlinearityEntry jet_oil_table[4] = {entry(75, 242, 0), entry(219, 73, 2), entry(347, 144, 5), entry(366, 244, 10)};

// [SECTION] Callbacks

// Token 562 in pounds per square foot: 2088 of them to the bar, and the dial
// shows twice that.
double WEX_CALL jet_oil_pressure_needle_value(ElementHeader* element) { return needle_var(element) / kPsfPerBar * 2; }

// [SECTION] Elements (drawing order: background first)

using JetOilChain = ElementChain<jet_oil_background, jet_oil_needle>;

StaticImage jet_oil_background = static_image({.bitmap = wex::kBmpJetOilBackground,
                                               .position = {0, 0},
                                               .flags = kImageTransparent,
                                               .link = JetOilChain::link<jet_oil_background>(&jet_oil_gauge)});

Needle jet_oil_needle = dial_needle({.bitmap = wex::kBmpJetOilNeedle,
                                     .token = token::oil_pressure,
                                     .table = table(jet_oil_table),
                                     .callback = jet_oil_pressure_needle_value,
                                     .link = JetOilChain::link<jet_oil_needle>(&jet_oil_gauge)});

// [SECTION] Mouse rectangles

auto jet_oil_mouse = mouse_list(0xab4e, kMouseFrame);

// [SECTION] Header

GaugeHeader jet_oil_gauge = gauge_header("JETOil", JetOilChain::element_list, jet_oil_mouse.data());
