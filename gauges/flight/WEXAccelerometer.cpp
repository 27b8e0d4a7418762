// WEXAccelerometer — the load factor in g, from the load-factor token in units of 1/624 g.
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
double WEX_CALL accelerometer_needle_value(ElementHeader* element) { return needle_var(element) / 624; }

// [SECTION] Elements (drawing order: background first)

using AccelerometerChain = ElementChain<accelerometer_background, accelerometer_needle>;

StaticImage accelerometer_background =
    static_image({.bitmap = wex::kBmpAccelerometerBackground,
                  .position = {0, 0},
                  .flags = kImageTransparent,
                  .link = AccelerometerChain::link<accelerometer_background>(&accelerometer_gauge)});

Needle accelerometer_needle = needle({.bitmap = wex::kBmpAccelerometerNeedle,
                                      .position = {235, 235},
                                      .pivot = {199, 199},
                                      .token = token::load_factor,
                                      .table = table(accelerometer_table),
                                      .max_degrees_per_tick = 0,
                                      .flags = kImageNeedle,
                                      .callback = accelerometer_needle_value,
                                      .link = AccelerometerChain::link<accelerometer_needle>(&accelerometer_gauge)});

// [SECTION] Mouse rectangles

auto accelerometer_mouse = mouse_list(0xaa00, kMouseFrame);

// [SECTION] Header

GaugeHeader accelerometer_gauge =
    gauge_header("WEXAccelerometer", AccelerometerChain::element_list, accelerometer_mouse.data());
