// WEXAirspeed — the airspeed indicator: a white pointer on token 61 over an
// orange reference marker on token 116, both in knots, and the knob at the lower
// left that asks the simulator to move the reference speed.
#include "gauges/flight/flight.h"
#include "module/gauge.h"

// [SECTION] Tables
//
// From 0 at 12 o'clock clockwise almost a full turn to 350 kt just left of 12
// o'clock. The last entry lies under a degree past 350 and works as the stop; the
// marker's and the pointer's stops differ only there.

NonlinearityEntry airspeed_table_a[14] = {
    entry(232, 38, 0),    entry(270, 71, 50),   entry(291, 77, 60),   entry(340, 105, 80),
    entry(384, 161, 100), entry(395, 261, 120), entry(349, 343, 140), entry(280, 383, 160),
    entry(212, 387, 180), entry(151, 363, 200), entry(79, 253, 250),  entry(101, 143, 300),
    entry(178, 79, 350),  entry(180, 77, 999),
};

NonlinearityEntry airspeed_table_b[14] = {
    entry(232, 38, 0),    entry(270, 71, 50),   entry(291, 77, 60),   entry(340, 105, 80),
    entry(384, 161, 100), entry(395, 261, 120), entry(349, 343, 140), entry(280, 383, 160),
    entry(212, 387, 180), entry(151, 363, 200), entry(79, 253, 250),  entry(101, 143, 300),
    entry(178, 79, 350),  entry(180, 82, 500),
};

// [SECTION] Callbacks and handlers

double WEX_CALL airspeed_marker_value(ElementHeader* element) {
    return var_double(reinterpret_cast<Needle*>(element)->var);
}

double WEX_CALL airspeed_pointer_value(ElementHeader* element) {
    return var_double(reinterpret_cast<Needle*>(element)->var);
}

// The knob never moves the marker itself: the simulator owns the reference speed
// and the marker follows token 116 on the next update.
int32_t WEX_CALL airspeed_knob_down(uint32_t, uint32_t) {
    trigger_key_event(kAirspeedBugDown, 1);
    return 1;
}

int32_t WEX_CALL airspeed_knob_up(uint32_t, uint32_t) {
    trigger_key_event(kAirspeedBugUp, 1);
    return 1;
}

// [SECTION] Elements (topmost first, so each next list points at a defined element)

Needle airspeed_pointer = needle({.bitmap = 0x1109,
                                  .position = {232, 232},
                                  .pivot = {199, 199},
                                  .token = 61,
                                  .table = table(airspeed_table_b),
                                  .max_degrees_per_tick = 6,
                                  .flags = 0x2a3,
                                  .callback = airspeed_pointer_value,
                                  .link = {&airspeed_gauge}});

ElementHeader* airspeed_marker_next[] = {&airspeed_pointer.header, nullptr};

Needle airspeed_marker = needle({.bitmap = 0x110a,
                                 .position = {233, 232},
                                 .pivot = {195, 24},
                                 .token = 116,
                                 .table = table(airspeed_table_a),
                                 .max_degrees_per_tick = 6,
                                 .flags = 0x2a3,
                                 .callback = airspeed_marker_value,
                                 .link = {&airspeed_gauge, airspeed_marker_next}});

ElementHeader* airspeed_background_next[] = {&airspeed_marker.header, nullptr};

StaticImage airspeed_background = static_image(
    {.bitmap = 0x1108, .position = {0, 0}, .flags = 0x1, .link = {&airspeed_gauge, airspeed_background_next}});

ElementHeader* airspeed_element_list[] = {&airspeed_background.header, nullptr};

// [SECTION] Mouse rectangles — the knob's two halves, with a gap at x 55 to 60.

auto airspeed_mouse = mouse_list(0xab02, kMouseFrame,
                                 mouse_handler({0, 375, 55, 60}, kCursorDownArrow, kMouseLeftRepeat, airspeed_knob_down),
                                 mouse_handler({60, 375, 55, 60}, kCursorUpArrow, kMouseLeftRepeat, airspeed_knob_up));

// [SECTION] Header

GaugeHeader airspeed_gauge = gauge_header("WEXAirspeed", airspeed_element_list, airspeed_mouse.data());
