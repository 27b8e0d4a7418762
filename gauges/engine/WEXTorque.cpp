// WEXTorque — the turboprop's torque in percent of its rating.
#include "gauges/engine/engine.h"
#include "module/gauge.h"

// [SECTION] Tables
//
// From 0 at the lower left over the top to the red 100 mark right of 3 o'clock.

NonlinearityEntry torque_table[2] = {entry(94, 294, 0), entry(366, 196, 100)};

// [SECTION] Callbacks

// Token 629 is a fraction of rated torque; the face reads percent.
double WEX_CALL torque_needle_value(ElementHeader* element) { return needle_var(element) * 100; }

// [SECTION] Elements (drawing order: background first)

using TorqueChain = ElementChain<torque_background, torque_needle>;

StaticImage torque_background = static_image({.bitmap = wex::kBmpTorqueBackground,
                                              .position = {0, 0},
                                              .flags = kImageTransparent,
                                              .link = TorqueChain::link<torque_background>(&torque_gauge)});

Needle torque_needle = dial_needle({.bitmap = wex::kBmpTorqueNeedle,
                                    .token = token::engine_torque,
                                    .table = table(torque_table),
                                    .callback = torque_needle_value,
                                    .link = TorqueChain::link<torque_needle>(&torque_gauge)});

// [SECTION] Mouse rectangles

auto torque_mouse = mouse_list(0xab70, kMouseFrame);

// [SECTION] Header

GaugeHeader torque_gauge = gauge_header("WEXTorque", TorqueChain::element_list, torque_mouse.data());
