// WEXAutoThrottle — the autothrottle head: a preset speed dialled in the lower
// window, a set button that makes it the target in the upper window and starts
// a capture, and the AT button that engages. Engaged during a capture, the head
// reads the airspeed on every update of its light and sends one throttle
// event (after 0x1022e) while the speed lies outside a band of about 5 per cent
// around the target; once inside it sends 0x1022d and the capture ends.
#include "gauges/heads/heads.h"
#include "module/gauge.h"

// [SECTION] State

double autothrottle_engaged = 0.0;
double autothrottle_capture_armed = 0.0;
double autothrottle_target_speed = 100.0;
uint32_t autothrottle_preset_speed = kAutothrottlePresetMin;
ModuleVar autothrottle_speed_var = module_var(token::airspeed);

// [SECTION] Callbacks

// One capture step per update of the light. A product equal to the target
// counts as inside the band, so at 100 kt the band is 95.238 to 105.263 kt.
double WEX_CALL autothrottle_control(ElementHeader*) {
    if (autothrottle_engaged == 1.0 && autothrottle_capture_armed == 1.0) {
        lookup_var(&autothrottle_speed_var);
        const double speed = var_double(autothrottle_speed_var);
        if (0.95 * speed > autothrottle_target_speed) {
            trigger_key_event(event::autothrottle_manual_step, 0);
            trigger_key_event(event::throttle_decrease, 0);
        } else if (1.05 * speed < autothrottle_target_speed) {
            trigger_key_event(event::autothrottle_manual_step, 0);
            trigger_key_event(event::throttle_increase, 0);
        } else {
            trigger_key_event(event::autothrottle_speed_hold, 0);
            autothrottle_capture_armed = 0.0;
        }
    }
    return autothrottle_engaged;
}

double WEX_CALL autothrottle_preset_text(ElementHeader* element) {
    write_text(element_as<StringElement>(element), "%d"_format, static_cast<int32_t>(autothrottle_preset_speed));
    return 0.0;
}

double WEX_CALL autothrottle_target_text(ElementHeader* element) {
    write_text(element_as<StringElement>(element), "%d"_format, to_i32(autothrottle_target_speed));
    return 0.0;
}

// [SECTION] Handlers
//
// A preset step is tested before it is made and refused whole when it would
// leave 100 to 350 knots: 345 + 10 stays 345, 199 - 100 stays 199.

namespace {
int32_t preset_up(uint32_t step) {
    if (autothrottle_preset_speed <= kAutothrottlePresetMax - step) autothrottle_preset_speed += step;
    return 1;
}

int32_t preset_down(uint32_t step) {
    if (autothrottle_preset_speed >= kAutothrottlePresetMin + step) autothrottle_preset_speed -= step;
    return 1;
}
}  // namespace

int32_t WEX_CALL autothrottle_knob_up(uint32_t, uint32_t) { return preset_up(1); }
int32_t WEX_CALL autothrottle_hundreds_up(uint32_t, uint32_t) { return preset_up(100); }
int32_t WEX_CALL autothrottle_tens_up(uint32_t, uint32_t) { return preset_up(10); }
int32_t WEX_CALL autothrottle_units_up(uint32_t, uint32_t) { return preset_up(1); }
int32_t WEX_CALL autothrottle_knob_down(uint32_t, uint32_t) { return preset_down(1); }
int32_t WEX_CALL autothrottle_hundreds_down(uint32_t, uint32_t) { return preset_down(100); }
int32_t WEX_CALL autothrottle_tens_down(uint32_t, uint32_t) { return preset_down(10); }
int32_t WEX_CALL autothrottle_units_down(uint32_t, uint32_t) { return preset_down(1); }

// Copies the preset to the target and arms a capture, engaged or not, and
// tells the simulator the new target.
int32_t WEX_CALL autothrottle_set(uint32_t, uint32_t) {
    autothrottle_target_speed = static_cast<double>(autothrottle_preset_speed);
    autothrottle_capture_armed = 1.0;
    trigger_key_event(event::autothrottle_target_set, static_cast<uint32_t>(to_i32(autothrottle_target_speed)));
    return 1;
}

// Sends nothing: disengaging mid-capture leaves it armed, so engaging again
// resumes it.
int32_t WEX_CALL autothrottle_engage_toggle(uint32_t, uint32_t) {
    autothrottle_engaged = autothrottle_engaged == 0.0 ? 1.0 : 0.0;
    return 1;
}

// [SECTION] Elements (drawing order: background first)

using AutothrottleChain =
    ElementChain<autothrottle_background, autothrottle_preset_window, autothrottle_target_window, autothrottle_light>;

StaticImage autothrottle_background =
    static_image({.bitmap = wex::kBmpAutothrottleBackground,
                  .position = {0, 0},
                  .flags = kImageTransparent,
                  .link = AutothrottleChain::link<autothrottle_background>(&autothrottle_gauge)});

StringElement autothrottle_preset_window =
    readout({.position = {83, 71},
             .box = {44, 28},
             .tokens = {0, token::readout_lighting, 0},
             .char_count = 3,
             .colour = kAutothrottleDigits,
             .callback = autothrottle_preset_text,
             .link = AutothrottleChain::link<autothrottle_preset_window>(&autothrottle_gauge)});

StringElement autothrottle_target_window =
    readout({.position = {83, 8},
             .box = {44, 28},
             .tokens = {0, token::readout_lighting, 0},
             .char_count = 3,
             .colour = kAutothrottleDigits,
             .callback = autothrottle_target_text,
             .link = AutothrottleChain::link<autothrottle_target_window>(&autothrottle_gauge)});

// Frame 0 is all pure black (nothing drawn: the AT button's grey bar shows),
// frame 1 green.
Icon autothrottle_light = icon({.bitmap = wex::kBmpAutothrottleLightOff,
                                .position = {50, 12},
                                .frames = 2,
                                .token = token::none,
                                .flags = kImageNeedle,
                                .callback = autothrottle_control,
                                .link = AutothrottleChain::link<autothrottle_light>(&autothrottle_gauge)});

// [SECTION] Mouse rectangles
//
// The SPD knob in two halves (down left, up right); three columns of arrows at
// the lower window's digits, up over their lower half and down just below the
// window; the set button between the windows; the AT button.

std::array<MouseRect, 15> autothrottle_mouse =
    mouse_list(0xad91, kMouseFrame,
               mouse_handler({40, 44, 35, 57}, kCursorUpArrow, kMouseLeftRepeat, autothrottle_knob_up),
               mouse_handler({80, 82, 15, 15}, kCursorUpArrow, kMouseLeftRepeat, autothrottle_hundreds_up),
               mouse_handler({96, 82, 15, 15}, kCursorUpArrow, kMouseLeftRepeat, autothrottle_tens_up),
               mouse_handler({112, 82, 15, 15}, kCursorUpArrow, kMouseLeftRepeat, autothrottle_units_up),
               mouse_handler({2, 44, 35, 57}, kCursorDownArrow, kMouseLeftRepeat, autothrottle_knob_down),
               mouse_handler({80, 100, 15, 15}, kCursorDownArrow, kMouseLeftRepeat, autothrottle_hundreds_down),
               mouse_handler({96, 100, 15, 15}, kCursorDownArrow, kMouseLeftRepeat, autothrottle_tens_down),
               mouse_handler({112, 100, 15, 15}, kCursorDownArrow, kMouseLeftRepeat, autothrottle_units_down),
               mouse_handler({95, 40, 22, 25}, kCursorHand, kMouseLeftSingle, autothrottle_set),
               mouse_handler({12, 3, 50, 35}, kCursorHand, kMouseLeftSingle, autothrottle_engage_toggle));

// [SECTION] Header

GaugeHeader autothrottle_gauge =
    gauge_header("WEXAutoThrottle", AutothrottleChain::element_list, autothrottle_mouse.data());
