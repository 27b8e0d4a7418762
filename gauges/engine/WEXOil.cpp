// WEXOil — the turboprop's oil pressure in bars on a 0 to 10 face.
#include "gauges/engine/engine.h"
#include "module/gauge.h"

// [SECTION] Tables
//
// From 0 left of 9 o'clock over the top to 10 right of 3 o'clock.

NonlinearityEntry oil_table[2] = {entry(75, 242, 0), entry(366, 244, 10)};

// [SECTION] Callbacks

// Token 562 in pounds per square foot: / 144 gives pounds per square inch,
// x 0.068948 bars, and the face shows 0.9 of that.
double WEX_CALL oil_pressure_needle_value(ElementHeader* element) {
    return needle_var(element) / kPsfPerPsi * kBarPerPsi * 0.9;
}

// [SECTION] Elements (drawing order: background first)

using OilChain = ElementChain<oil_background, oil_needle>;

StaticImage oil_background = static_image({.bitmap = wex::kBmpOilBackground,
                                           .position = {0, 0},
                                           .flags = kImageTransparent,
                                           .link = OilChain::link<oil_background>(&oil_gauge)});

Needle oil_needle = dial_needle({.bitmap = wex::kBmpOilNeedle,
                                 .token = token::oil_pressure,
                                 .table = table(oil_table),
                                 .callback = oil_pressure_needle_value,
                                 .link = OilChain::link<oil_needle>(&oil_gauge)});

// [SECTION] Mouse rectangles

auto oil_mouse = mouse_list(0xab4e, kMouseFrame);

// [SECTION] Header

GaugeHeader oil_gauge = gauge_header("WEXOil", OilChain::element_list, oil_mouse.data());
