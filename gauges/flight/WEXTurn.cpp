// WEXTurn — the turn and slip indicator: a rate-of-turn needle from token 70 and
// a ball from token 69 rolling in a curved tube.
#include "gauges/flight/flight.h"
#include "module/gauge.h"

// [SECTION] Callbacks

// The ball's x range -127 to 127 holds it against the tube's ends.
double WEX_CALL turn_ball_x(ElementHeader* element) {
    return var_double(reinterpret_cast<MovingImage*>(element)->x_var);
}

// The y range is 0 to 0: the ball rests on the mask's top edge whatever this is.
double WEX_CALL turn_ball_y(ElementHeader*) { return 1.0; }

// Degrees clockwise from upright: 540 puts the needle on the 12-degree mark.
double WEX_CALL turn_needle_value(ElementHeader* element) {
    double r = var_double(reinterpret_cast<Needle*>(element)->var) / 45;
    if (r > 30) {
        r = 30;
    } else if (r < -30) {
        r = -30;
    }
    return r;
}

// [SECTION] Elements (topmost first, so each next list points at a defined element)

Needle turn_needle = needle({.bitmap = 0x1173,
                             .position = {228, 423},
                             .pivot = {20, 303},
                             .token = 70,
                             .max_degrees_per_tick = 6,
                             .flags = 0x2a3,
                             .callback = turn_needle_value,
                             .link = {&turn_gauge}});

ElementHeader* turn_ball_next[] = {&turn_needle.header, nullptr};

MovingImage turn_ball = moving_image({.bitmap = 0x1171,
                                      .position = {54, 214},
                                      .x_token = 69,
                                      .x_range = {-127, 127},
                                      .x_callback = turn_ball_x,
                                      .y_token = 0,
                                      .y_range = {0, 0},
                                      .y_callback = turn_ball_y,
                                      .flags = 0x2a3,
                                      .link = {&turn_gauge, turn_ball_next}});

ElementHeader* turn_background_next[] = {&turn_ball.header, nullptr};

StaticImage turn_background =
    static_image({.bitmap = 0x1170, .position = {0, 0}, .flags = 0x1, .link = {&turn_gauge, turn_background_next}});

ElementHeader* turn_element_list[] = {&turn_background.header, nullptr};

// [SECTION] Mouse rectangles

auto turn_mouse = mouse_list(0xab84, kMouseFrame);

// [SECTION] Header

GaugeHeader turn_gauge = gauge_header("WEXTurn", turn_element_list, turn_mouse.data());
