// WEXAlpha — the angle-of-attack indicator, in degrees, from the angle-of-attack token in radians.
#include "gauges/flight/flight.h"
#include "module/gauge.h"

// [SECTION] Tables
//
// Listed in decreasing order: clockwise from 20 at the upper right down to 0 at
// 6 o'clock and on to -10 at the lower left, so a larger angle of attack turns
// the needle counter-clockwise.

NonlinearityEntry alpha_table[3] = {
    entry(360, 156, 20),
    entry(235, 372, 0),
    entry(105, 304, -10),
};

// [SECTION] Callbacks

// 3.14 as the dial was calibrated, reading about 0.05 percent high; unlimited,
// the table holds the needle at 20 and at -10.
double WEX_CALL alpha_needle_value(ElementHeader* element) { return needle_var(element) * 180 / 3.14; }

// [SECTION] Elements (drawing order: background first)

using AlphaChain = ElementChain<alpha_background, alpha_needle>;

StaticImage alpha_background = static_image({.bitmap = wex::kBmpAlphaBackground,
                                             .position = {0, 0},
                                             .flags = kImageTransparent,
                                             .link = AlphaChain::link<alpha_background>(&alpha_gauge)});

Needle alpha_needle = needle({.bitmap = wex::kBmpAlphaNeedle,
                              .position = {235, 235},
                              .pivot = {199, 199},
                              .token = token::angle_of_attack,
                              .table = table(alpha_table),
                              .max_degrees_per_tick = 0,
                              .flags = kImageNeedle,
                              .callback = alpha_needle_value,
                              .link = AlphaChain::link<alpha_needle>(&alpha_gauge)});

// [SECTION] Mouse rectangles

auto alpha_mouse = mouse_list(0xab0d, kMouseFrame);

// [SECTION] Header

GaugeHeader alpha_gauge = gauge_header("WEXAlpha", AlphaChain::element_list, alpha_mouse.data());
