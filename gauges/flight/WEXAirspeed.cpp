// WEXAirspeed — the airspeed indicator: a white pointer on the indicated airspeed
// over an orange reference marker on the reference speed (the bug), both in
// knots, and the knob at the lower left that asks the simulator to move the
// reference speed.
#include "gauges/flight/flight.h"
#include "module/gauge.h"

// [SECTION] Tables
//
// From 0 at 12 o'clock clockwise almost a full turn to 350 kt just left of 12
// o'clock. The last entry lies under a degree past 350 and works as the stop; the
// marker's and the pointer's stops differ only there.

NonlinearityEntry airspeed_table_a[14] = {
    entry(232, 38, 0),    entry(270, 71, 50),   entry(291, 77, 60),   entry(340, 105, 80),  entry(384, 161, 100),
    entry(395, 261, 120), entry(349, 343, 140), entry(280, 383, 160), entry(212, 387, 180), entry(151, 363, 200),
    entry(79, 253, 250),  entry(101, 143, 300), entry(178, 79, 350),  entry(180, 77, 999),
};

NonlinearityEntry airspeed_table_b[14] = {
    entry(232, 38, 0),    entry(270, 71, 50),   entry(291, 77, 60),   entry(340, 105, 80),  entry(384, 161, 100),
    entry(395, 261, 120), entry(349, 343, 140), entry(280, 383, 160), entry(212, 387, 180), entry(151, 363, 200),
    entry(79, 253, 250),  entry(101, 143, 300), entry(178, 79, 350),  entry(180, 82, 500),
};

// [SECTION] Callbacks and handlers

double WEX_CALL airspeed_marker_value(ElementHeader* element) { return needle_var(element); }

double WEX_CALL airspeed_pointer_value(ElementHeader* element) { return needle_var(element); }

// The knob never moves the marker itself: the simulator owns the reference speed
// and the marker follows token::airspeed_bug on the next update.
int32_t WEX_CALL airspeed_knob_down(uint32_t, uint32_t) {
    trigger_key_event(event::airspeed_bug_down, 1);
    return 1;
}

int32_t WEX_CALL airspeed_knob_up(uint32_t, uint32_t) {
    trigger_key_event(event::airspeed_bug_up, 1);
    return 1;
}

// [SECTION] Elements (drawing order: background first)

using AirspeedChain = ElementChain<airspeed_background, airspeed_marker, airspeed_pointer>;

StaticImage airspeed_background = static_image({.bitmap = wex::kBmpAirspeedBackground,
                                                .position = {0, 0},
                                                .flags = kImageTransparent,
                                                .link = AirspeedChain::link<airspeed_background>(&airspeed_gauge)});

Needle airspeed_marker = needle({.bitmap = wex::kBmpAirspeedMarker,
                                 .position = {233, 232},
                                 .pivot = {195, 24},
                                 .token = token::airspeed_bug,
                                 .table = table(airspeed_table_a),
                                 .max_degrees_per_tick = 6,
                                 .flags = kImageNeedle,
                                 .callback = airspeed_marker_value,
                                 .link = AirspeedChain::link<airspeed_marker>(&airspeed_gauge)});

Needle airspeed_pointer = needle({.bitmap = wex::kBmpAirspeedPointer,
                                  .position = {232, 232},
                                  .pivot = {199, 199},
                                  .token = token::airspeed,
                                  .table = table(airspeed_table_b),
                                  .max_degrees_per_tick = 6,
                                  .flags = kImageNeedle,
                                  .callback = airspeed_pointer_value,
                                  .link = AirspeedChain::link<airspeed_pointer>(&airspeed_gauge)});

// [SECTION] Mouse rectangles — the knob's two halves, with a gap at x 55 to 60.

auto airspeed_mouse =
    mouse_list(0xab02, kMouseFrame,
               mouse_handler({0, 375, 55, 60}, kCursorDownArrow, kMouseLeftRepeat, airspeed_knob_down),
               mouse_handler({60, 375, 55, 60}, kCursorUpArrow, kMouseLeftRepeat, airspeed_knob_up));

// [SECTION] Header

GaugeHeader airspeed_gauge = gauge_header("WEXAirspeed", AirspeedChain::element_list, airspeed_mouse.data());
