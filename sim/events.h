// sim/events.h — the key events the module sends or names in its mouse
// rectangles, by name.
//
// One row per event: the simulator's number under our own descriptive name.
// Gauges write `event::airspeed_bug_up`, never 0x10168; the host's catalogue
// gives each its effect under the same name.
#pragma once

#include <cstdint>

namespace event {

// Rows run in ascending order of number, which makes a duplicate easy to spot. trigger_key_event
// passes the number on unchanged, so editing one changes which event is sent.
inline constexpr uint32_t air_brake_toggle = 0x10035;
inline constexpr uint32_t flaps_up = 0x1003b;
inline constexpr uint32_t throttle_increase = 0x1003c;
inline constexpr uint32_t flaps_mid = 0x1003d;
inline constexpr uint32_t flaps_down = 0x10043;
inline constexpr uint32_t throttle_decrease = 0x10044;
// Each radio has four consecutive numbers in the same order, and a nav2 number is its nav1
// counterpart plus 4: 0x10068 becomes 0x1006c.
inline constexpr uint32_t nav1_standby_whole_down = 0x10068;
inline constexpr uint32_t nav1_standby_whole_up = 0x10069;
inline constexpr uint32_t nav1_standby_fraction_down = 0x1006a;
inline constexpr uint32_t nav1_standby_fraction_up = 0x1006b;
inline constexpr uint32_t nav2_standby_whole_down = 0x1006c;
inline constexpr uint32_t nav2_standby_whole_up = 0x1006d;
inline constexpr uint32_t nav2_standby_fraction_down = 0x1006e;
inline constexpr uint32_t nav2_standby_fraction_up = 0x1006f;
// The three ADF steps up are not adjacent to their steps down, which lie 0x12 higher: 0x10070
// pairs with 0x10082. The tenths pair sits apart, at the end of the list.
inline constexpr uint32_t adf_hundreds_up = 0x10070;
inline constexpr uint32_t adf_tens_up = 0x10071;
inline constexpr uint32_t adf_units_up = 0x10072;
inline constexpr uint32_t nav1_course_down = 0x1007e;
inline constexpr uint32_t nav1_course_up = 0x1007f;
inline constexpr uint32_t nav2_course_down = 0x10080;
inline constexpr uint32_t nav2_course_up = 0x10081;
inline constexpr uint32_t adf_hundreds_down = 0x10082;
inline constexpr uint32_t adf_tens_down = 0x10083;
inline constexpr uint32_t adf_units_down = 0x10084;
inline constexpr uint32_t nav1_active_set = 0x100ad;
// Here up has the lower number, the reverse of the course pairs above, so a direction cannot be
// worked out by adding or subtracting one.
inline constexpr uint32_t heading_bug_up = 0x10157;
inline constexpr uint32_t heading_bug_down = 0x10158;
inline constexpr uint32_t altimeter_setting_up = 0x1015b;
inline constexpr uint32_t altimeter_setting_down = 0x1015c;
inline constexpr uint32_t airspeed_bug_up = 0x10168;
inline constexpr uint32_t airspeed_bug_down = 0x10169;
inline constexpr uint32_t autothrottle_target_set = 0x101f5;
inline constexpr uint32_t autothrottle_speed_hold = 0x1022d;
inline constexpr uint32_t autothrottle_manual_step = 0x1022e;
// The two swaps are not neighbours: nav2's is 4 higher, with nav2's 50 kHz steps and standby set
// between them.
inline constexpr uint32_t nav1_swap = 0x10390;
inline constexpr uint32_t nav2_standby_50khz_down = 0x10391;
inline constexpr uint32_t nav2_standby_50khz_up = 0x10392;
inline constexpr uint32_t nav2_standby_set = 0x10393;
inline constexpr uint32_t nav2_swap = 0x10394;
inline constexpr uint32_t adf_tenths_down = 0x10395;
inline constexpr uint32_t adf_tenths_up = 0x10396;

}  // namespace event
