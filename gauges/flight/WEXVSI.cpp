// WEXVSI — the vertical speed indicator: one needle in thousands of feet per
// minute, from the vertical speed in feet per second, limited to the dial's +-6.
#include "gauges/flight/flight.h"
#include "module/gauge.h"

// [SECTION] Tables
//
// Clockwise from -6 just below 3 o'clock through 6 o'clock (-2), 9 o'clock (0)
// and 12 o'clock (2) to 6 just above 3 o'clock.

NonlinearityEntry vsi_table[11] = {
    entry(414, 265, -6),  entry(347, 383, -4), entry(220, 430, -2), entry(138, 408, -1),
    entry(58, 345, -0.5), entry(25, 231, 0),   entry(59, 120, 0.5), entry(136, 53, 1),
    entry(222, 34, 2),    entry(347, 83, 4),   entry(416, 198, 6),
};

// [SECTION] Callbacks

// 0.06 turns feet per second into thousands of feet per minute.
double WEX_CALL vsi_needle_value(ElementHeader* element) { return clamp_value(needle_var(element) * 0.06, -6, 6); }

// [SECTION] Elements (drawing order: background first)

using VsiChain = ElementChain<vsi_background, vsi_needle>;

StaticImage vsi_background = static_image({.bitmap = wex::kBmpVsiBackground,
                                           .position = {0, 0},
                                           .flags = kImageTransparent,
                                           .link = VsiChain::link<vsi_background>(&vsi_gauge)});

Needle vsi_needle = needle({.bitmap = wex::kBmpVsiNeedle,
                            .position = {220, 231},
                            .pivot = {189, 37},
                            .token = token::vertical_speed,
                            .table = table(vsi_table),
                            .max_degrees_per_tick = 6,
                            .flags = kImageNeedle,
                            .callback = vsi_needle_value,
                            .link = VsiChain::link<vsi_needle>(&vsi_gauge)});

// [SECTION] Mouse rectangles

auto vsi_mouse = mouse_list(0xab76, kMouseFrame);

// [SECTION] Header

GaugeHeader vsi_gauge = gauge_header("WEXVSI", VsiChain::element_list, vsi_mouse.data());
