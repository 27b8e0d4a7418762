// gauges/flight/flight.h — the flight instruments' tables, callbacks, handlers,
// state and elements, for the dial artwork (marks sit on the table points) and
// for the tests that drive the callbacks directly.
//
// Each table is a nonlinearity table in its needle's gauge pixels: a point on
// the dial and the reading marked there, swept clockwise in table order.
#pragma once

#include <cstdint>

#include "elements/records.h"
#include "sim/variable.h"

// [SECTION] WEXAirspeed — knots; A drives the reference marker, B the pointer.

extern NonlinearityEntry airspeed_table_a[14];
extern NonlinearityEntry airspeed_table_b[14];

double WEX_CALL airspeed_marker_value(ElementHeader* element);
double WEX_CALL airspeed_pointer_value(ElementHeader* element);
int32_t WEX_CALL airspeed_knob_down(uint32_t arg1, uint32_t arg2);
int32_t WEX_CALL airspeed_knob_up(uint32_t arg1, uint32_t arg2);

extern StaticImage airspeed_background;
extern Needle airspeed_marker;
extern Needle airspeed_pointer;
extern GaugeHeader airspeed_gauge;

// [SECTION] WEXAttitude — pure data.

extern StaticImage attitude_background;
extern Sprite attitude_sphere;
extern Needle attitude_bank_pointer;
extern StaticImage attitude_aircraft;
extern GaugeHeader attitude_gauge;

// [SECTION] WEXAltimeter

// Shared by the drum and pointer callbacks within one update, in chain order.
extern uint32_t altimeter_hundreds;   // feet beyond whole thousands, 0 to 999
extern uint32_t altimeter_rolling;    // 1 while the thousands drum rolls
extern ModuleVar altimeter_altitude;  // token::altitude, feet

double WEX_CALL altimeter_drum_x(ElementHeader* element);
double WEX_CALL altimeter_hundreds_drum(ElementHeader* element);
double WEX_CALL altimeter_thousands_drum(ElementHeader* element);
double WEX_CALL altimeter_ten_thousands_drum(ElementHeader* element);
double WEX_CALL altimeter_pointer_value(ElementHeader* element);
double WEX_CALL altimeter_baro_text(ElementHeader* element);

extern StaticImage altimeter_background;
extern MovingImage altimeter_drum_hundreds;
extern MovingImage altimeter_drum_thousands;
extern MovingImage altimeter_drum_ten_thousands;
extern StringElement altimeter_baro;
extern Needle altimeter_pointer;
extern GaugeHeader altimeter_gauge;

// [SECTION] WEXVSI — thousands of feet per minute.

extern NonlinearityEntry vsi_table[11];

double WEX_CALL vsi_needle_value(ElementHeader* element);

extern StaticImage vsi_background;
extern Needle vsi_needle;
extern GaugeHeader vsi_gauge;

// [SECTION] WEXTurn

double WEX_CALL turn_ball_x(ElementHeader* element);
double WEX_CALL turn_ball_y(ElementHeader* element);
double WEX_CALL turn_needle_value(ElementHeader* element);

extern StaticImage turn_background;
extern MovingImage turn_ball;
extern Needle turn_needle;
extern GaugeHeader turn_gauge;

// [SECTION] WEXAccelerometer — g.

extern NonlinearityEntry accelerometer_table[3];

double WEX_CALL accelerometer_needle_value(ElementHeader* element);

extern StaticImage accelerometer_background;
extern Needle accelerometer_needle;
extern GaugeHeader accelerometer_gauge;

// [SECTION] WEXAlpha — degrees of angle of attack, listed 20, 0, -10.

extern NonlinearityEntry alpha_table[3];

double WEX_CALL alpha_needle_value(ElementHeader* element);

extern StaticImage alpha_background;
extern Needle alpha_needle;
extern GaugeHeader alpha_gauge;
