// WEXAccelerometer — the load factor in g, from token 351 in units of 1/624 g.
#include "gauges/flight/flight.h"
#include "module/gauge.h"

// [SECTION] Tables
//
// -4 near 6 o'clock, 0 a little below 9 o'clock, then 197 degrees over the top to
// 10 at 3 o'clock: a reading between 0 and 10 takes the long way round.

NonlinearityEntry accelerometer_table[3] = {
    entry(266, 374, -4),
    entry(99, 288, 0),
    entry(382, 225, 10),
};

// [SECTION] Callbacks

// Unlimited: the table holds the needle at -4 and at 10.
double WEX_CALL accelerometer_needle_value(ElementHeader* element) {
    return var_double(reinterpret_cast<Needle*>(element)->var) / 624;
}

// [SECTION] Elements (topmost first, so each next list points at a defined element)

Needle accelerometer_needle = needle({.bitmap = 0x114d,
                                      .position = {235, 235},
                                      .pivot = {199, 199},
                                      .token = 351,
                                      .table = table(accelerometer_table),
                                      .max_degrees_per_tick = 0,
                                      .flags = 0x2a3,
                                      .callback = accelerometer_needle_value,
                                      .link = {&accelerometer_gauge}});

ElementHeader* accelerometer_background_next[] = {&accelerometer_needle.header, nullptr};

StaticImage accelerometer_background = static_image(
    {.bitmap = 0x114c, .position = {0, 0}, .flags = 0x1, .link = {&accelerometer_gauge, accelerometer_background_next}});

ElementHeader* accelerometer_element_list[] = {&accelerometer_background.header, nullptr};

// [SECTION] Mouse rectangles

auto accelerometer_mouse = mouse_list(0xaa00, kMouseFrame);

// [SECTION] Header

GaugeHeader accelerometer_gauge =
    gauge_header("WEXAccelerometer", accelerometer_element_list, accelerometer_mouse.data());
