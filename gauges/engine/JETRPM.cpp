// JETRPM — the jet variant's engine speed in percent on the RPM face.
#include "gauges/engine/engine.h"
#include "module/gauge.h"

// [SECTION] Tables
//
// The jet's scale is spread below 20 percent, where it starts, and runs on to 100.

NonlinearityEntry jet_rpm_table[3] = {entry(90, 295, 0), entry(271, 83, 20), entry(365, 196, 100)};

// [SECTION] Callbacks

// The same variable as the turboprop's dial, in percent.
double WEX_CALL jet_rpm_needle_value(ElementHeader* element) { return needle_var(element); }

// [SECTION] Elements (drawing order: background first)

using JetRpmChain = ElementChain<jet_rpm_background, jet_rpm_needle>;

StaticImage jet_rpm_background = static_image({.bitmap = wex::kBmpJetRpmBackground,
                                               .position = {0, 0},
                                               .flags = kImageTransparent,
                                               .link = JetRpmChain::link<jet_rpm_background>(&jet_rpm_gauge)});

Needle jet_rpm_needle = dial_needle({.bitmap = wex::kBmpJetRpmNeedle,
                                     .token = token::engine_rpm,
                                     .table = table(jet_rpm_table),
                                     .callback = jet_rpm_needle_value,
                                     .link = JetRpmChain::link<jet_rpm_needle>(&jet_rpm_gauge)});

// [SECTION] Mouse rectangles

auto jet_rpm_mouse = mouse_list(0xab22, kMouseFrame);

// [SECTION] Header

GaugeHeader jet_rpm_gauge = gauge_header("JETRPM", JetRpmChain::element_list, jet_rpm_mouse.data());
