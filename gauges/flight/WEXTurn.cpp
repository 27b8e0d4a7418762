// WEXTurn — the turn and slip indicator: a rate-of-turn needle and a ball rolling
// in a curved tube.
#include "gauges/flight/flight.h"
#include "module/gauge.h"

// [SECTION] Callbacks

// The ball's x range -127 to 127 holds it against the tube's ends.
double WEX_CALL turn_ball_x(ElementHeader* element) { return moving_x_var(element); }

// The y range is 0 to 0: the ball rests on the mask's top edge whatever this is.
double WEX_CALL turn_ball_y(ElementHeader*) { return 1.0; }

// Degrees clockwise from upright: 540 puts the needle on the 12-degree mark.
double WEX_CALL turn_needle_value(ElementHeader* element) { return clamp_value(needle_var(element) / 45, -30, 30); }

// [SECTION] Elements (drawing order: background first)

using TurnChain = ElementChain<turn_background, turn_ball, turn_needle>;

StaticImage turn_background = static_image({.bitmap = wex::kBmpTurnBackground,
                                            .position = {0, 0},
                                            .flags = kImageTransparent,
                                            .link = TurnChain::link<turn_background>(&turn_gauge)});

MovingImage turn_ball = moving_image({.bitmap = wex::kBmpTurnBall,
                                      .position = {54, 214},
                                      .x_token = token::turn_ball,
                                      .x_range = {-127, 127},
                                      .x_callback = turn_ball_x,
                                      .y_token = token::none,
                                      .y_range = {0, 0},
                                      .y_callback = turn_ball_y,
                                      .flags = kImageNeedle,
                                      .link = TurnChain::link<turn_ball>(&turn_gauge)});

Needle turn_needle = needle({.bitmap = wex::kBmpTurnNeedle,
                             .position = {228, 423},
                             .pivot = {20, 303},
                             .token = token::turn_rate,
                             .max_degrees_per_tick = 6,
                             .flags = kImageNeedle,
                             .callback = turn_needle_value,
                             .link = TurnChain::link<turn_needle>(&turn_gauge)});

// [SECTION] Mouse rectangles

auto turn_mouse = mouse_list(0xab84, kMouseFrame);

// [SECTION] Header

GaugeHeader turn_gauge = gauge_header("WEXTurn", TurnChain::element_list, turn_mouse.data());
