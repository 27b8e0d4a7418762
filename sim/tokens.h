// sim/tokens.h — the simulator variables the module reads, by name.
//
// One row per token: the simulator's number under our own descriptive name.
// Gauges write `token::airspeed`, never 61; the host's catalogue describes
// each of them (unit, form, default) under the same name.
#pragma once

#include <cstdint>

namespace token {

// No variable: the element is driven by its callback alone (the simulator
// never refreshes it, and it reads 0).
inline constexpr int32_t none = 0;

inline constexpr int32_t tick_counter = 1;  // counts, 18 per second, 0..65535 round
inline constexpr int32_t adf_frequency = 16;  // frequency word: hundreds, tens, units of kHz
inline constexpr int32_t adf_frequency_extension = 18;  // frequency word: thousands of kHz (bits 8-11), tenths (bits 0-3)
inline constexpr int32_t nav1_active_frequency = 24;  // frequency word, MHz
inline constexpr int32_t nav2_active_frequency = 27;  // frequency word, MHz
inline constexpr int32_t nav1_dme_distance = 31;  // nautical miles
inline constexpr int32_t nav2_dme_distance = 35;  // nautical miles
inline constexpr int32_t nav1_course_deviation = 40;  // needle units, +-127 full scale
inline constexpr int32_t nav1_glideslope_deviation = 41;  // needle units, +-120 full scale
inline constexpr int32_t nav1_to_from = 43;  // 0 off, 1 TO, 2 FROM
inline constexpr int32_t nav1_glideslope_valid = 44;  // 0 no glideslope, 1 valid
inline constexpr int32_t nav1_course = 45;  // degrees
inline constexpr int32_t nav1_signal = 49;  // signal strength, 0 none
inline constexpr int32_t nav2_course_deviation = 50;  // needle units, +-127 full scale
inline constexpr int32_t nav2_to_from = 52;  // 0 off, 1 TO, 2 FROM
inline constexpr int32_t nav2_course = 54;  // degrees
inline constexpr int32_t nav2_signal = 58;  // signal strength, 0 none
inline constexpr int32_t nav2_relative_bearing = 59;  // degrees clockwise from the nose
inline constexpr int32_t airspeed = 61;  // knots indicated
inline constexpr int32_t turn_ball = 69;  // +-127 at the tube's ends, positive right
inline constexpr int32_t turn_rate = 70;  // 45 per degree of turn needle
inline constexpr int32_t gear_warning_speed = 73;  // knots; the undercarriage warning sounds below 152
inline constexpr int32_t altitude = 74;  // feet
inline constexpr int32_t altimeter_setting = 75;  // hectopascals
inline constexpr int32_t pitch = 77;  // degrees, nose up positive
inline constexpr int32_t bank = 80;  // degrees, left wing down positive
inline constexpr int32_t heading = 81;  // degrees magnetic
inline constexpr int32_t airspeed_bug = 116;  // knots
inline constexpr int32_t fuel_left = 291;  // 83886 per percent of a full tank
inline constexpr int32_t fuel_right = 297;  // 83886 per percent of a full tank
inline constexpr int32_t air_brake = 326;  // 0 retracted .. 1 extended
inline constexpr int32_t flap_lever = 328;  // 0 UP, 8192 MID, 16384 DOWN
inline constexpr int32_t flap_position = 329;  // 0 up .. 16380 fully down, 91 per indicator degree
inline constexpr int32_t gear_left = 332;  // 0 up .. 16383 down and locked
inline constexpr int32_t gear_right = 333;  // 0 up .. 16383 down and locked
inline constexpr int32_t readout_lighting = 335;  // 0 off, 1 on
inline constexpr int32_t load_factor = 351;  // 624 per g
inline constexpr int32_t marker_beacon = 354;  // 0 none, 1 outer (blue), 2 middle (amber), 3 inner (white)
inline constexpr int32_t dme_auxiliary = 372;  // unused by the readouts
inline constexpr int32_t fuel_remaining = 386;  // 3.5 kg per unit, both tanks; the counter shows kilograms
inline constexpr int32_t nav1_relative_bearing = 550;  // degrees clockwise from the nose
inline constexpr int32_t vertical_speed = 556;  // feet per second, climb positive
inline constexpr int32_t time_of_day = 557;  // seconds since midnight
inline constexpr int32_t oil_temperature = 561;  // degrees Rankine
inline constexpr int32_t oil_pressure = 562;  // pounds per square foot
inline constexpr int32_t exhaust_gas_temperature = 567;  // degrees Rankine
inline constexpr int32_t engine_rpm = 624;  // percent
inline constexpr int32_t engine_torque = 629;  // fraction of rated torque
inline constexpr int32_t jet_engine_torque = 633;  // dial units, 0..4400
inline constexpr int32_t fuel_flow = 638;  // pounds per hour
inline constexpr int32_t structural_ice = 742;  // 0 clear, 1 ice
inline constexpr int32_t elevator_trim = 783;  // radians, nose up positive
inline constexpr int32_t aileron_trim = 785;  // radians, right wing down positive
inline constexpr int32_t rudder_trim = 787;  // radians, nose right positive
inline constexpr int32_t angle_of_attack = 789;  // radians
inline constexpr int32_t heading_bug = 855;  // degrees
inline constexpr int32_t nav1_standby_frequency = 872;  // frequency word, MHz
inline constexpr int32_t nav2_standby_frequency = 873;  // frequency word, MHz

}  // namespace token
