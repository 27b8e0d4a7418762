// gauges/airframe/airframe.h — the airframe instruments' tables, callbacks,
// handlers, state and elements: the flaps indicator and lever, the air brake,
// undercarriage and ice keys, oxygen and the three trim dials. For the artwork
// (dial marks sit on the table points, lever frames on the click areas) and for
// the tests that drive the callbacks directly.
#pragma once

#include <cstdint>

#include "elements/build.h"
#include "elements/records.h"
#include "sim/variable.h"

// [SECTION] WEXFlapsGauge — indicator degrees: UP 0, MID 60, DOWN 180.

extern NonlinearityEntry flaps_table[3];

double WEX_CALL flaps_needle_value(ElementHeader* element);

extern StaticImage flaps_background;
extern Needle flaps_needle;
extern GaugeHeader flaps_gauge;

// [SECTION] WEXFlapSelector — the lever drawn at UP (frame 0), MID (1) or DOWN (2).

extern ModuleVar flap_lever_var;    // token 328, refreshed by the frame callback
extern double flap_selector_frame;  // the frame shown

double WEX_CALL flap_selector_frame_value(ElementHeader* element);
int32_t WEX_CALL flap_button_up(uint32_t arg1, uint32_t arg2);
int32_t WEX_CALL flap_button_mid(uint32_t arg1, uint32_t arg2);
int32_t WEX_CALL flap_button_down(uint32_t arg1, uint32_t arg2);

extern StaticImage flap_selector_background;
extern Icon flap_selector_lever;
extern GaugeHeader flap_selector_gauge;

// The three click areas along the slot, UP, MID, DOWN from the top; each lever
// frame draws the knob level with its area.
inline constexpr Box kFlapAreas[3] = {{36, 72, 97, 35}, {36, 140, 97, 35}, {36, 314, 97, 35}};

// [SECTION] Annunciator keys: frame 0 unlit, frame 1 lit.

double WEX_CALL airbrake_light_value(ElementHeader* element);
double WEX_CALL undercarriage_light_value(ElementHeader* element);
double WEX_CALL ice_light_value(ElementHeader* element);

// Looked up in this order at every update of the undercarriage light.
extern ModuleVar uc_gear_var_1;   // token 332
extern ModuleVar uc_gear_var_2;   // token 333
extern ModuleVar uc_gear_var_3;   // token 333 again: no third leg is named
extern ModuleVar uc_inhibit_var;  // token 73

// A leg at this value or beyond is down and locked; below this speed the
// warning may light.
constexpr double kGearDownAndLocked = 16383;
constexpr double kGearWarningBelow = 152;

extern StaticImage airbrake_background;
extern Icon airbrake_light;
extern GaugeHeader airbrake_gauge;
extern StaticImage uc_background;
extern Icon uc_light;
extern GaugeHeader uc_gauge;
extern StaticImage ice_background;
extern Icon ice_light;
extern GaugeHeader ice_gauge;

// [SECTION] WEXOxy and the trim dials — needle angles in degrees, clockwise
// from three o'clock; right-pointing needles without a table.

double WEX_CALL oxygen_needle_value(ElementHeader* element);
double WEX_CALL aileron_trim_needle_value(ElementHeader* element);
double WEX_CALL rudder_trim_needle_value(ElementHeader* element);
double WEX_CALL elevator_trim_needle_value(ElementHeader* element);

// Needle degrees per degree of trim, and where zero trim points.
constexpr double kTrimPi = 3.142;  // the module's pi for radians to degrees
constexpr double kAileronTrimGain = 5, kAileronTrimZero = -90;
constexpr double kRudderTrimGain = 5, kRudderTrimZero = 90;
constexpr double kElevatorTrimGain = -2.4, kElevatorTrimZero = 0;

extern StaticImage oxy_background;
extern Needle oxy_needle;
extern GaugeHeader oxy_gauge;
extern StaticImage aileron_background;
extern Needle aileron_needle;
extern GaugeHeader aileron_gauge;
extern StaticImage rudder_background;
extern Needle rudder_needle;
extern GaugeHeader rudder_gauge;
extern StaticImage elevator_background;
extern Needle elevator_needle;
extern GaugeHeader elevator_gauge;
