// gauges/heads/heads.h — the control heads' state, callbacks, handlers and
// elements, for the heads' artwork (windows and hot spots drawn where the
// records put them) and for the tests that drive them directly.
//
// The NAV, TACAN and ADF heads keep no frequency of their own: they show the
// simulator's frequency words and tune its receivers by key events. A
// frequency word packs one decimal digit per 4 bits (0x0800 is 108.00 MHz,
// the hundreds digit 1 left out; ADF words carry kilohertz).
#pragma once

#include <array>
#include <cstdint>

#include "elements/build.h"
#include "elements/records.h"
#include "sim/variable.h"

// [SECTION] Readouts
//
// Every head's readouts look alike: segment digits in the "QUARTZ" face on
// black, centred on one line, under image flags 0x6; only their place, size,
// variables, character count, colour and callback differ.

constexpr ReadoutLook kHeadReadout{.font = "QUARTZ", .font_weight = 400, .flags = kImageReadout};

constexpr StringElement readout(ReadoutSpec r) { return readout(kHeadReadout, r); }

// Their digits' colours (0x00BBGGRR).
constexpr uint32_t kNavDigits = 0x0080ff;           // orange: NAV and ADF
constexpr uint32_t kTacanDigits = 0x00b5ef;         // amber
constexpr uint32_t kAutothrottleDigits = 0xa59411;  // teal

// [SECTION] WEX_NAV1 and WEX_NAV2 — "1dd.dd" MHz, active above, standby below.

// The string callback of all four lines: the frequency word of the element's
// first variable as text; returns the whole word.
double WEX_CALL nav_frequency_text(ElementHeader* element);

extern ModuleVar nav1_active_var;   // token 24, refreshed only by the gauge callback
extern ModuleVar nav1_standby_var;  // token 872, likewise

int32_t WEX_CALL nav1_whole_down(uint32_t arg1, uint32_t arg2);
int32_t WEX_CALL nav1_whole_up(uint32_t arg1, uint32_t arg2);
int32_t WEX_CALL nav1_fraction_down(uint32_t arg1, uint32_t arg2);
int32_t WEX_CALL nav1_fraction_up(uint32_t arg1, uint32_t arg2);
int32_t WEX_CALL nav1_transfer(uint32_t arg1, uint32_t arg2);
// On service id 3 hands both NAV1 frequencies back to the simulator.
void WEX_CALL nav1_gauge_callback(GaugeHeader* gauge, int32_t service_id, uint32_t extra);

int32_t WEX_CALL nav2_whole_down(uint32_t arg1, uint32_t arg2);
int32_t WEX_CALL nav2_whole_up(uint32_t arg1, uint32_t arg2);
int32_t WEX_CALL nav2_fraction_down(uint32_t arg1, uint32_t arg2);
int32_t WEX_CALL nav2_fraction_up(uint32_t arg1, uint32_t arg2);
int32_t WEX_CALL nav2_transfer(uint32_t arg1, uint32_t arg2);

extern StaticImage nav1_background;
extern StringElement nav1_active_line;
extern StringElement nav1_standby_line;
extern std::array<MouseRect, 10> nav1_mouse;
extern GaugeHeader nav1_gauge;

extern StaticImage nav2_background;
extern StringElement nav2_active_line;
extern StringElement nav2_standby_line;
extern std::array<MouseRect, 10> nav2_mouse;
extern GaugeHeader nav2_gauge;

// [SECTION] WEXTacan — channels 17-59 and 70-126, X or Y; the standby steps.

extern int32_t tacan_active_channel;
extern int32_t tacan_active_mode;  // 0 X, anything else Y
extern int32_t tacan_standby_channel;
extern int32_t tacan_standby_mode;

double WEX_CALL tacan_active_text(ElementHeader* element);
double WEX_CALL tacan_standby_text(ElementHeader* element);
int32_t WEX_CALL tacan_half_step_up(uint32_t arg1, uint32_t arg2);
int32_t WEX_CALL tacan_channel_up(uint32_t arg1, uint32_t arg2);
int32_t WEX_CALL tacan_half_step_down(uint32_t arg1, uint32_t arg2);
int32_t WEX_CALL tacan_channel_down(uint32_t arg1, uint32_t arg2);
int32_t WEX_CALL tacan_transfer(uint32_t arg1, uint32_t arg2);
// On service id 3 tunes the receiver to 108.00 MHz, channel 17X, on both sides.
void WEX_CALL tacan_gauge_callback(GaugeHeader* gauge, int32_t service_id, uint32_t extra);

extern StaticImage tacan_background;
extern StringElement tacan_active_line;
extern StringElement tacan_standby_line;
extern std::array<MouseRect, 10> tacan_mouse;
extern GaugeHeader tacan_gauge;

constexpr uint32_t kTacanStartFrequency = 0x0800;  // 108.00 MHz, channel 17X

// [SECTION] WEXADF — thousands digit, "ddd." and the tenths digit, in kHz.

double WEX_CALL adf_frequency_text(ElementHeader* element);
double WEX_CALL adf_thousands_text(ElementHeader* element);
double WEX_CALL adf_tenths_text(ElementHeader* element);

extern StaticImage adf_background;
extern StringElement adf_frequency_line;
extern StringElement adf_thousands_digit;
extern StringElement adf_tenths_digit;
extern std::array<MouseRect, 13> adf_mouse;
extern GaugeHeader adf_gauge;

// [SECTION] WEXAutoThrottle — preset and target speeds in knots, the capture.

extern double autothrottle_engaged;         // 0.0 or 1.0
extern double autothrottle_capture_armed;   // 0.0 or 1.0
extern double autothrottle_target_speed;    // knots
extern uint32_t autothrottle_preset_speed;  // knots, 100 to 350
extern ModuleVar autothrottle_speed_var;    // token 61, refreshed only by the capture step

constexpr uint32_t kAutothrottlePresetMin = 100;
constexpr uint32_t kAutothrottlePresetMax = 350;

// The icon's callback: one capture step; returns the engaged state.
double WEX_CALL autothrottle_control(ElementHeader* element);
double WEX_CALL autothrottle_preset_text(ElementHeader* element);
double WEX_CALL autothrottle_target_text(ElementHeader* element);
int32_t WEX_CALL autothrottle_knob_up(uint32_t arg1, uint32_t arg2);
int32_t WEX_CALL autothrottle_hundreds_up(uint32_t arg1, uint32_t arg2);
int32_t WEX_CALL autothrottle_tens_up(uint32_t arg1, uint32_t arg2);
int32_t WEX_CALL autothrottle_units_up(uint32_t arg1, uint32_t arg2);
int32_t WEX_CALL autothrottle_knob_down(uint32_t arg1, uint32_t arg2);
int32_t WEX_CALL autothrottle_hundreds_down(uint32_t arg1, uint32_t arg2);
int32_t WEX_CALL autothrottle_tens_down(uint32_t arg1, uint32_t arg2);
int32_t WEX_CALL autothrottle_units_down(uint32_t arg1, uint32_t arg2);
int32_t WEX_CALL autothrottle_set(uint32_t arg1, uint32_t arg2);
int32_t WEX_CALL autothrottle_engage_toggle(uint32_t arg1, uint32_t arg2);

extern StaticImage autothrottle_background;
extern StringElement autothrottle_preset_window;
extern StringElement autothrottle_target_window;
extern Icon autothrottle_light;
extern std::array<MouseRect, 15> autothrottle_mouse;
extern GaugeHeader autothrottle_gauge;
