// WEXAlpha — the angle-of-attack indicator, in degrees, from token 789 in radians.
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
double WEX_CALL alpha_needle_value(ElementHeader* element) {
    return var_double(reinterpret_cast<Needle*>(element)->var) * 180 / 3.14;
}

// [SECTION] Elements (topmost first, so each next list points at a defined element)

Needle alpha_needle = needle({.bitmap = 0x1157,
                              .position = {235, 235},
                              .pivot = {199, 199},
                              .token = 789,
                              .table = table(alpha_table),
                              .max_degrees_per_tick = 0,
                              .flags = 0x2a3,
                              .callback = alpha_needle_value,
                              .link = {&alpha_gauge}});

ElementHeader* alpha_background_next[] = {&alpha_needle.header, nullptr};

StaticImage alpha_background =
    static_image({.bitmap = 0x1156, .position = {0, 0}, .flags = 0x1, .link = {&alpha_gauge, alpha_background_next}});

ElementHeader* alpha_element_list[] = {&alpha_background.header, nullptr};

// [SECTION] Mouse rectangles

auto alpha_mouse = mouse_list(0xab0d, kMouseFrame);

// [SECTION] Header

GaugeHeader alpha_gauge = gauge_header("WEXAlpha", alpha_element_list, alpha_mouse.data());
