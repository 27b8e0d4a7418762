// JETEGT — the jet variant's exhaust gas temperature on the EGT face.
#include "gauges/engine/engine.h"
#include "module/gauge.h"

// [SECTION] Tables
//
// The turboprop's points for 0 and 2, then 6 where the face marks 5, 8 near its
// 7 and 20 at its 9: the jet's wider range on the same sweep.

NonlinearityEntry jet_egt_table[5] = {
    entry(149, 340, 0), entry(91, 280, 2), entry(91, 139, 6), entry(342, 127, 8), entry(348, 286, 20),
};

// [SECTION] Callbacks

// The turboprop dial's arithmetic on the jet's table.
double WEX_CALL jet_egt_needle_value(ElementHeader* element) {
    return (needle_var(element) - kRankineAtFreezing) * 9 / 1000;
}

// [SECTION] Elements (drawing order: background first)

using JetEgtChain = ElementChain<jet_egt_background, jet_egt_needle>;

StaticImage jet_egt_background = static_image({.bitmap = wex::kBmpJetEgtBackground,
                                               .position = {0, 0},
                                               .flags = kImageTransparent,
                                               .link = JetEgtChain::link<jet_egt_background>(&jet_egt_gauge)});

Needle jet_egt_needle = dial_needle({.bitmap = wex::kBmpJetEgtNeedle,
                                     .token = token::exhaust_gas_temperature,
                                     .table = table(jet_egt_table),
                                     .callback = jet_egt_needle_value,
                                     .link = JetEgtChain::link<jet_egt_needle>(&jet_egt_gauge)});

// [SECTION] Mouse rectangles

auto jet_egt_mouse = mouse_list(0xaa28, kMouseFrame);

// [SECTION] Header

GaugeHeader jet_egt_gauge = gauge_header("JETEGT", JetEgtChain::element_list, jet_egt_mouse.data());
