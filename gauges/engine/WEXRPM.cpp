// WEXRPM — the turboprop's engine speed in percent, read as the simulator gives it.
#include "gauges/engine/engine.h"
#include "module/gauge.h"

// [SECTION] Tables
//
// From 0 at the lower left over the top to 100 right of 3 o'clock.

NonlinearityEntry rpm_table[2] = {entry(90, 295, 0), entry(365, 196, 100)};

// [SECTION] Callbacks

// Token 624 is already in percent.
double WEX_CALL rpm_needle_value(ElementHeader* element) { return needle_var(element); }

// [SECTION] Elements (drawing order: background first)

using RpmChain = ElementChain<rpm_background, rpm_needle>;

StaticImage rpm_background = static_image({.bitmap = wex::kBmpRpmBackground,
                                           .position = {0, 0},
                                           .flags = kImageTransparent,
                                           .link = RpmChain::link<rpm_background>(&rpm_gauge)});

Needle rpm_needle = dial_needle({.bitmap = wex::kBmpRpmNeedle,
                                 .token = token::engine_rpm,
                                 .table = table(rpm_table),
                                 .callback = rpm_needle_value,
                                 .link = RpmChain::link<rpm_needle>(&rpm_gauge)});

// [SECTION] Mouse rectangles

auto rpm_mouse = mouse_list(0xab22, kMouseFrame);

// [SECTION] Header

GaugeHeader rpm_gauge = gauge_header("WEXRPM", RpmChain::element_list, rpm_mouse.data());
