// WEXOilTemp — the turboprop's oil temperature in degrees Celsius, -50 to 150.
#include "gauges/engine/engine.h"
#include "module/gauge.h"

// [SECTION] Tables
//
// Every 50 degrees from -50 left of 12 o'clock over the top to 150 below 3 o'clock.

NonlinearityEntry oil_temp_table[5] = {
    entry(76, 192, -50), entry(127, 109, 0), entry(271, 81, 50), entry(348, 148, 100), entry(367, 248, 150),
};

// [SECTION] Callbacks

// Token 561 in degrees Rankine, turned into degrees Celsius.
double WEX_CALL oil_temp_needle_value(ElementHeader* element) {
    return (needle_var(element) - kRankineAtFreezing) / 1.8;
}

// [SECTION] Elements (drawing order: background first)

using OilTempChain = ElementChain<oil_temp_background, oil_temp_needle>;

StaticImage oil_temp_background = static_image({.bitmap = wex::kBmpOilTempBackground,
                                                .position = {0, 0},
                                                .flags = kImageTransparent,
                                                .link = OilTempChain::link<oil_temp_background>(&oil_temp_gauge)});

Needle oil_temp_needle = dial_needle({.bitmap = wex::kBmpOilTempNeedle,
                                      .token = token::oil_temperature,
                                      .table = table(oil_temp_table),
                                      .callback = oil_temp_needle_value,
                                      .link = OilTempChain::link<oil_temp_needle>(&oil_temp_gauge)});

// [SECTION] Mouse rectangles

auto oil_temp_mouse = mouse_list(0xab4f, kMouseFrame);

// [SECTION] Header

GaugeHeader oil_temp_gauge = gauge_header("WEXOilTemp", OilTempChain::element_list, oil_temp_mouse.data());
