// gauges/engine/engine.h — the engine and fuel instruments' tables, callbacks
// and elements, for the dial artwork (marks sit on the table points) and for the
// tests that drive the callbacks directly.
//
// Ten engine dials in two sets, the turboprop's (WEX) and the jet variant's
// (JET), share one layout: a 443 x 443 face and one needle turning about the
// face's centre. Each table is a nonlinearity table in gauge pixels: a point on
// the dial and the reading marked there, swept clockwise in table order. The
// JET dials show their WEX counterparts' faces; their tables place the jet's
// readings on those faces.
#pragma once

#include <cstdint>

#include "elements/build.h"
#include "elements/records.h"
#include "sim/variable.h"

// [SECTION] The engine dials' common layout
//
// Each needle is the common dial needle (elements/build.h, dial_needle): its
// picture's pivot (199,199) turns about the face's centre (221,221).

// Readings the unit conversions rest on.
constexpr double kRankineAtFreezing = 492;  // 491.67 rounded, as the dials take it
constexpr double kPsfPerPsi = 144;          // pounds per square foot in one per square inch
constexpr double kBarPerPsi = 0.068948;
constexpr double kPsfPerBar = 2088;  // as the jet's dial takes it

// [SECTION] WEXRPM and JETRPM — percent of engine speed, token 624.

extern NonlinearityEntry rpm_table[2];
extern NonlinearityEntry jet_rpm_table[3];

double WEX_CALL rpm_needle_value(ElementHeader* element);
double WEX_CALL jet_rpm_needle_value(ElementHeader* element);

extern StaticImage rpm_background;
extern Needle rpm_needle;
extern StaticImage jet_rpm_background;
extern Needle jet_rpm_needle;

// [SECTION] WEXTorque (percent, token 629 as a fraction) and JETTorque (token 633 as read).

extern NonlinearityEntry torque_table[2];
extern NonlinearityEntry jet_torque_table[2];

double WEX_CALL torque_needle_value(ElementHeader* element);
double WEX_CALL jet_torque_needle_value(ElementHeader* element);

extern StaticImage torque_background;
extern Needle torque_needle;
extern StaticImage jet_torque_background;
extern Needle jet_torque_needle;

// [SECTION] WEXEGT and JETEGT — token 567 in degrees Rankine.

extern NonlinearityEntry egt_table[9];
extern NonlinearityEntry jet_egt_table[5];

double WEX_CALL egt_needle_value(ElementHeader* element);
double WEX_CALL jet_egt_needle_value(ElementHeader* element);

extern StaticImage egt_background;
extern Needle egt_needle;
extern StaticImage jet_egt_background;
extern Needle jet_egt_needle;

// [SECTION] WEXOilTemp and JETOilTemp — token 561 in degrees Rankine.

extern NonlinearityEntry oil_temp_table[5];
extern NonlinearityEntry jet_oil_temp_table[5];

double WEX_CALL oil_temp_needle_value(ElementHeader* element);
double WEX_CALL jet_oil_temp_needle_value(ElementHeader* element);

extern StaticImage oil_temp_background;
extern Needle oil_temp_needle;
extern StaticImage jet_oil_temp_background;
extern Needle jet_oil_temp_needle;

// [SECTION] WEXOil and JETOil — oil pressure, token 562 in pounds per square foot.

extern NonlinearityEntry oil_table[2];
extern NonlinearityEntry jet_oil_table[4];

double WEX_CALL oil_pressure_needle_value(ElementHeader* element);
double WEX_CALL jet_oil_pressure_needle_value(ElementHeader* element);

extern StaticImage oil_background;
extern Needle oil_needle;
extern StaticImage jet_oil_background;
extern Needle jet_oil_needle;

// [SECTION] WEXFuel — percent of a full tank: P (token 291) on the left, S (token 297) on the right.

constexpr double kFuelUnitsPerPercent = 83886;  // 8388608 is a full tank

extern NonlinearityEntry fuel_left_table[2];
extern NonlinearityEntry fuel_right_table[2];

double WEX_CALL fuel_left_needle_value(ElementHeader* element);
double WEX_CALL fuel_right_needle_value(ElementHeader* element);

extern StaticImage fuel_background;
extern Needle fuel_left_needle;
extern Needle fuel_right_needle;

// [SECTION] WEXFuelFlow — hundreds of kilograms an hour (0 to 4) and the fuel-remaining counter.

constexpr double kFuelFlowPerDialUnit = 224;  // token 638 per dial unit
constexpr double kFuelFlowDialTop = 4;
constexpr double kFuelRemainingScale = 3.5;  // the counter's reading per unit of token 386
// What the three-character counter can show: a value beyond either end stops there.
constexpr int32_t kFuelCounterHighest = 999;
constexpr int32_t kFuelCounterLowest = -99;

extern NonlinearityEntry fuel_flow_table[2];

double WEX_CALL fuel_flow_needle_value(ElementHeader* element);
double WEX_CALL fuel_flow_counter_text(ElementHeader* element);

extern StaticImage fuel_flow_background;
extern Needle fuel_flow_needle;
extern StringElement fuel_flow_counter;
