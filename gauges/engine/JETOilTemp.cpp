// JETOilTemp — the jet variant's oil temperature on the oil temperature face.
#include "gauges/engine/engine.h"
#include "module/gauge.h"

// [SECTION] Tables
//
// The turboprop's points, read -50, 0, 100, 200 and 400 on the jet.

NonlinearityEntry jet_oil_temp_table[5] = {
    entry(76, 192, -50), entry(127, 109, 0), entry(271, 81, 100), entry(348, 148, 200), entry(367, 248, 400),
};

// [SECTION] Callbacks

// Token 561 in degrees Rankine: the rise above freezing times 6, then / 5.
double WEX_CALL jet_oil_temp_needle_value(ElementHeader* element) {
    return (needle_var(element) - kRankineAtFreezing) * 6 / 5;
}

// [SECTION] Elements (drawing order: background first)

using JetOilTempChain = ElementChain<jet_oil_temp_background, jet_oil_temp_needle>;

StaticImage jet_oil_temp_background =
    static_image({.bitmap = wex::kBmpJetOilTempBackground,
                  .position = {0, 0},
                  .flags = kImageTransparent,
                  .link = JetOilTempChain::link<jet_oil_temp_background>(&jet_oil_temp_gauge)});

Needle jet_oil_temp_needle = dial_needle({.bitmap = wex::kBmpJetOilTempNeedle,
                                          .token = token::oil_temperature,
                                          .table = table(jet_oil_temp_table),
                                          .callback = jet_oil_temp_needle_value,
                                          .link = JetOilTempChain::link<jet_oil_temp_needle>(&jet_oil_temp_gauge)});

// [SECTION] Mouse rectangles

auto jet_oil_temp_mouse = mouse_list(0xab4f, kMouseFrame);

// [SECTION] Header

GaugeHeader jet_oil_temp_gauge = gauge_header("JETOilTemp", JetOilTempChain::element_list, jet_oil_temp_mouse.data());
