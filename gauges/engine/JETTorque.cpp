// JETTorque — the jet variant's torque reading on the torque face.
#include "gauges/engine/engine.h"
#include "module/gauge.h"

// [SECTION] Tables
//
// The same sweep as the turboprop's dial, with 4400 where the face marks 100.

NonlinearityEntry jet_torque_table[2] = {entry(94, 294, 0), entry(366, 196, 4400)};

// [SECTION] Callbacks

// Token 633 is in the dial's own units.
double WEX_CALL jet_torque_needle_value(ElementHeader* element) { return needle_var(element); }

// [SECTION] Elements (drawing order: background first)

using JetTorqueChain = ElementChain<jet_torque_background, jet_torque_needle>;

StaticImage jet_torque_background =
    static_image({.bitmap = wex::kBmpJetTorqueBackground,
                  .position = {0, 0},
                  .flags = kImageTransparent,
                  .link = JetTorqueChain::link<jet_torque_background>(&jet_torque_gauge)});

Needle jet_torque_needle = dial_needle({.bitmap = wex::kBmpJetTorqueNeedle,
                                        .token = token::jet_engine_torque,
                                        .table = table(jet_torque_table),
                                        .callback = jet_torque_needle_value,
                                        .link = JetTorqueChain::link<jet_torque_needle>(&jet_torque_gauge)});

// [SECTION] Mouse rectangles

auto jet_torque_mouse = mouse_list(0xab70, kMouseFrame);

// [SECTION] Header

GaugeHeader jet_torque_gauge = gauge_header("JETTorque", JetTorqueChain::element_list, jet_torque_mouse.data());
