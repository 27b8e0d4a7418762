// host/simulator/simulator.cpp — the key-event catalogue, radio arithmetic, the stand-in
// simulator's state and effects.
#include "host/simulator/simulator.h"

#include "host/simulator/navigation.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>

#include "host/simulator/numbers.h"
#include "host/simulator/radio_tuning.h"
#include "sim/events.h"
#include "sim/tokens.h"

namespace wex {

// [SECTION] Radio arithmetic ---------------------------------------------------------

constexpr int kNavChannels = 200;  // 108.00 .. 117.95 in 50 kHz

std::optional<int> nav_channel(uint32_t word) {
    const uint32_t d[4] = {(word >> 12) & 0xf, (word >> 8) & 0xf, (word >> 4) & 0xf, word & 0xf};
    for (uint32_t digit : d)
        if (digit > 9) return std::nullopt;
    const int mhz = 100 + static_cast<int>(d[0] * 10 + d[1]);
    if (mhz < 108 || mhz > 117) return std::nullopt;
    return (mhz - 108) * 20 + static_cast<int>(d[2]) * 2 + (d[3] >= 5 ? 1 : 0);
}

uint32_t nav_word(int channel) {
    channel = ((channel % kNavChannels) + kNavChannels) % kNavChannels;
    const int mhz = 108 + channel / 20;
    const int tenths = (channel % 20) / 2;
    const int hundredths = (channel % 2) * 5;
    return static_cast<uint32_t>(((mhz - 100) / 10) << 12 | ((mhz - 100) % 10) << 8 | tenths << 4 | hundredths);
}

std::string nav_text(uint32_t word) {
    std::string text = "1";
    for (const int shift : {12, 8, 4, 0}) {
        if (shift == 4) text += '.';
        text += std::to_string((word >> shift) & 0xf);
    }
    return text;
}

std::optional<uint32_t> parse_nav_frequency(std::string_view text) {
    // "1dd.dd" exactly.
    if (text.size() != 6 || text[0] != '1' || text[3] != '.') return std::nullopt;
    for (int i : {1, 2, 4, 5})
        if (text[i] < '0' || text[i] > '9') return std::nullopt;
    const uint32_t word =
        static_cast<uint32_t>((text[1] - '0') << 12 | (text[2] - '0') << 8 | (text[4] - '0') << 4 | (text[5] - '0'));
    if (!nav_channel(word) || (word & 0xf) % 5 != 0) return std::nullopt;
    return word;
}

std::optional<double> parse_time_of_day(std::string_view text) {
    // hh:mm, then optionally :ss and a fraction; one or two digits for the hours.
    auto digits = [&](size_t at, size_t n) -> std::optional<int> {
        if (at + n > text.size()) return std::nullopt;
        int v = 0;
        for (size_t i = at; i < at + n; ++i) {
            if (text[i] < '0' || text[i] > '9') return std::nullopt;
            v = v * 10 + (text[i] - '0');
        }
        return v;
    };
    const size_t colon = text.find(':');
    if (colon != 1 && colon != 2) return std::nullopt;
    const auto h = digits(0, colon), m = digits(colon + 1, 2);
    if (!h || !m || *h > 23 || *m > 59) return std::nullopt;
    double seconds = *h * 3600.0 + *m * 60.0;
    size_t at = colon + 3;
    if (at == text.size()) return seconds;
    if (text[at] != ':') return std::nullopt;
    const auto s = digits(at + 1, 2);
    if (!s || *s > 59) return std::nullopt;
    seconds += *s;
    at += 3;
    if (at == text.size()) return seconds;
    if (text[at] != '.' || at + 1 == text.size()) return std::nullopt;
    double scale = 0.1;
    for (size_t i = at + 1; i < text.size(); ++i, scale /= 10) {
        if (text[i] < '0' || text[i] > '9') return std::nullopt;
        seconds += (text[i] - '0') * scale;
    }
    return seconds;
}

uint32_t nav_whole_step(uint32_t word, int direction) {
    const int ch = nav_channel(word).value_or(0);
    const int mhz = ch / 20, within = ch % 20;
    return nav_word(((mhz + direction) % 10 + 10) % 10 * 20 + within);
}

uint32_t nav_fraction_step(uint32_t word, int direction) {
    const int ch = nav_channel(word).value_or(0);
    const int mhz = ch / 20, within = ch % 20;
    return nav_word(mhz * 20 + ((within + direction) % 20 + 20) % 20);
}

uint32_t nav_50khz_step(uint32_t word, int direction) { return nav_word(nav_channel(word).value_or(0) + direction); }

// [SECTION] Simulator ----------------------------------------------------------------

namespace {
// The flap position the lever commands: the indicator's UP, MID and DOWN marks
// (0, 60 and 180 degrees) for the lever's three detents, linear between them.
double flap_target(double lever) {
    lever = std::clamp(lever, 0.0, 16384.0);
    if (lever <= 8192.0) return lever / 8192.0 * 5460.0;
    return 5460.0 + (lever - 8192.0) / 8192.0 * (16380.0 - 5460.0);
}

// A motor's travel: `position` moves toward `target` by at most `step`.
// Returns true once it is there.
bool travel_toward(double& position, double target, double step) {
    if (std::abs(target - position) <= step) {
        position = target;
        return true;
    }
    position += target > position ? step : -step;
    return false;
}
}  // namespace

Simulator::Simulator() = default;

// Only the catalogue's tokens are ever written (set() and ramp() check).
double& Simulator::slot(int32_t token) { return values_[token]; }

void Simulator::put(int32_t token, double value) { slot(token) = value; }

double Simulator::value(int32_t token) const { return values_.get(token); }

double Simulator::value(std::string_view spec) const {
    const TokenInfo* t = find_token_spec(spec);
    if (!t) throw std::invalid_argument("unknown token \"" + std::string(spec) + "\"");
    return value(t->number);
}

namespace {
// Integer tokens hold a whole number in -2^31 .. 2^32-1; the low 32 bits are
// what the simulator delivers.
int32_t low_word(double v) {
    if (!std::isfinite(v)) return 0;
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<int64_t>(v)));
}
}  // namespace

int32_t Simulator::int_value(int32_t token) const { return low_word(value(token)); }

namespace {
void check_value(const TokenInfo& t, double v) {
    const std::string problem = token_value_problem(t, v);
    if (!problem.empty())
        throw std::invalid_argument("token " + std::to_string(t.number) + " (" + t.name + "): " + problem);
}
}  // namespace

double wrap_time_of_day(double seconds) {
    const double d = std::fmod(seconds, Simulator::kDayLength);
    return d < 0 ? (d + Simulator::kDayLength < Simulator::kDayLength ? d + Simulator::kDayLength : 0) : d;
}

void Simulator::set(int32_t token, double v) {
    const TokenInfo* t = find_token(token);
    if (!t) throw std::invalid_argument("unknown token " + std::to_string(token));
    check_value(*t, v);
    ramps_.erase(token);
    // The time of day goes round at midnight: 86400 s is midnight again, and
    // -60 s the last minute of the day before.
    if (token == token::time_of_day) v = wrap_time_of_day(v);
    put(token, v);
    // A quantity put somewhere by hand stays there until it is commanded again.
    if (token == token::flap_position) flaps_moving_ = false;
    if (token == token::flap_lever) flaps_moving_ = true;
    if (token == token::air_brake) {
        air_brake_moving_ = false;
        air_brake_target_ = v > 0 ? 1.0 : 0.0;
    }
    // An airspeed put by hand trims the throttle to hold it; moving the throttle
    // lets the airspeed follow again.
    if (token == token::airspeed) {
        put(stand_in::throttle, std::clamp(v / kSpeedAtFullThrottle, 0.0, 1.0));
        airspeed_model_.settle(value(stand_in::throttle));
        speed_driven_ = false;
    }
    if (token == stand_in::throttle) speed_driven_ = true;
    undercarriage_.on_set(token, v);
    // Either overrides the simulator's own speed hold.
    if (token == token::airspeed || token == stand_in::throttle) release_speed_hold();
}

void Simulator::release_speed_hold() {
    airspeed_model_.release();
    put(stand_in::autothrottle_hold, 0);
}

void Simulator::set(std::string_view spec, double v) {
    const TokenInfo* t = find_token_spec(spec);
    if (!t) throw std::invalid_argument("unknown token \"" + std::string(spec) + "\"");
    set(t->number, v);
}

void Simulator::ramp(int32_t token, double target, double seconds) {
    const TokenInfo* t = find_token(token);
    if (!t) throw std::invalid_argument("unknown token " + std::to_string(token));
    check_value(*t, target);
    if (t->form != TokenForm::Double)
        throw std::invalid_argument("token " + std::to_string(token) + " (" + t->name +
                                    ") holds a word or a flag and cannot be ramped");
    if (!std::isfinite(seconds) || seconds < 0)
        throw std::invalid_argument("a ramp's duration must be a number of seconds, 0 or more");
    if (seconds == 0) {
        set(token, target);
        return;
    }
    const double from = value(token);
    // A quantity the engine model or an earlier overflow left beyond any
    // number goes straight to the target: there is no way along from there.
    if (!std::isfinite(from)) {
        set(token, target);
        return;
    }
    set(token, from);  // stops whatever moved the quantity
    ramps_[token] = Ramp{from, target, time_, seconds};
}

void Simulator::lookup(ModuleVar& var) {
    if (var.token == 0) return;
    // The previous field keeps what the record held, in whichever form.
    std::memcpy(&var.previous, reinterpret_cast<const unsigned char*>(&var) + offsetof(ModuleVar, value),
                sizeof var.previous);
    const int i = values_.row(var.token);
    if (i < 0) {
        ++unknown_lookups_[var.token];
        var_set_double(var, 0.0);  // a token outside the catalogue reads 0
        return;
    }
    const double v = values_.at_row(i);
    if (values_.info(i).form == TokenForm::Int32) var_set_int(var, low_word(v));
    else var_set_double(var, v);
}

// [SECTION] Key-event catalogue ------------------------------------------------------

// What the catalogue's effects do to the stand-in's state, in the words of an
// aircraft's controls. A new event's row calls these; a new kind of effect
// goes here.
struct Simulator::Effects {
    static uint32_t word(Simulator& s, int32_t t) { return static_cast<uint32_t>(s.int_value(t)); }
    static void put_word(Simulator& s, int32_t t, uint32_t w) { s.put(t, static_cast<double>(w)); }

    // A NAV standby (or active) word stepped by one of the radio's steps.
    static void nav_step(Simulator& s, int32_t t, uint32_t (*step)(uint32_t, int), int direction) {
        put_word(s, t, step(word(s, t), direction));
    }
    // A set event: the parameter when it is a NAV frequency, else nothing.
    static void nav_set(Simulator& s, int32_t t, uint32_t parameter) {
        if (nav_channel(parameter)) put_word(s, t, parameter);
    }
    static void nav_swap(Simulator& s, int32_t active, int32_t standby) {
        const double a = s.value(active);
        s.put(active, s.value(standby));
        s.put(standby, a);
    }
    // The ADF tuned by a digit knob, through both words (host/radio_tuning.h).
    static void adf_step(Simulator& s, int step_tenths) {
        const AdfWords w =
            wex::adf_step(AdfWords{word(s, token::adf_frequency), word(s, token::adf_frequency_extension)},
                          step_tenths);
        put_word(s, token::adf_frequency, w.word16);
        put_word(s, token::adf_frequency_extension, w.word18);
    }
    static void degrees_step(Simulator& s, int32_t t, double d) {
        s.ramps_.erase(t);
        s.put(t, wrap_degrees(s.value(t) + d));
    }
    static void clamped_step(Simulator& s, int32_t t, double d, double lo, double hi) {
        s.ramps_.erase(t);
        s.put(t, std::clamp(s.value(t) + d, lo, hi));
    }
    static void throttle_step(Simulator& s, double d) {
        s.put(stand_in::throttle, std::clamp(s.value(stand_in::throttle) + d, 0.0, 1.0));
        // One lever in the cockpit: the engine's power moves with the throttle's
        // steps, so its dials follow an autothrottle's capture.
        s.ramps_.erase(stand_in::power_lever);
        s.put(stand_in::power_lever, std::clamp(s.value(stand_in::power_lever) + d, 0.0, 1.0));
        s.ramps_.erase(token::airspeed);
        s.ramps_.erase(stand_in::throttle);
        s.speed_driven_ = true;
        s.release_speed_hold();  // the lever is the pilot's again
    }
    static void flap_lever(Simulator& s, double lever) {
        s.ramps_.erase(token::flap_lever);
        s.ramps_.erase(token::flap_position);
        s.put(token::flap_lever, lever);
        s.flaps_moving_ = true;
    }
    static void air_brake_toggle(Simulator& s) {
        s.air_brake_target_ = s.air_brake_target_ > 0 ? 0.0 : 1.0;
        s.air_brake_moving_ = true;
        s.ramps_.erase(token::air_brake);
    }
    static void autothrottle_target(Simulator& s, uint32_t knots) {
        s.put(stand_in::autothrottle_target, static_cast<double>(static_cast<int32_t>(knots)));
        s.release_speed_hold();
    }
    // The speed hold engages on the last target received, or without one on
    // the speed of the moment; it drives the airspeed from then on.
    static void autothrottle_hold(Simulator& s, bool hold) {
        if (!hold) {
            s.release_speed_hold();
            return;
        }
        const double target = s.value(stand_in::autothrottle_target);
        s.airspeed_model_.hold(target > 0 ? target : s.value(token::airspeed));
        s.put(stand_in::autothrottle_hold, 1);
        s.ramps_.erase(token::airspeed);
        s.speed_driven_ = true;
    }
};

namespace {

using Fx = Simulator::Effects;
using Sim = Simulator;
using Param = uint32_t;

constexpr int32_t kNav1Standby = token::nav1_standby_frequency;
constexpr int32_t kNav2Standby = token::nav2_standby_frequency;

// One row per event: number, name, what it does (and what its parameter
// means), and the effect itself. In number order.
const std::vector<KeyEventInfo> kEvents = {
    {event::air_brake_toggle, "air_brake_toggle", "extends or retracts the air brake (token 326), one second of travel",
     [](Sim& s, Param) { Fx::air_brake_toggle(s); }},
    {event::flaps_up, "flaps_up", "flap lever to UP (token 328 = 0); the flaps follow",
     [](Sim& s, Param) { Fx::flap_lever(s, 0); }},
    {event::throttle_increase, "throttle_increase",
     "throttle and power lever +0.01, releasing the speed hold; the airspeed and the engine follow over seconds",
     [](Sim& s, Param) { Fx::throttle_step(s, +Sim::kThrottleStep); }},
    {event::flaps_mid, "flaps_mid", "flap lever to MID (token 328 = 8192); the flaps follow",
     [](Sim& s, Param) { Fx::flap_lever(s, 8192); }},
    {event::flaps_down, "flaps_down", "flap lever to DOWN (token 328 = 16384); the flaps follow",
     [](Sim& s, Param) { Fx::flap_lever(s, 16384); }},
    {event::throttle_decrease, "throttle_decrease",
     "throttle and power lever -0.01, releasing the speed hold; the airspeed and the engine follow over seconds",
     [](Sim& s, Param) { Fx::throttle_step(s, -Sim::kThrottleStep); }},
    {event::nav1_standby_whole_down, "nav1_standby_whole_down", "NAV1 standby -1 MHz, 108 -> 117",
     [](Sim& s, Param) { Fx::nav_step(s, kNav1Standby, nav_whole_step, -1); }},
    {event::nav1_standby_whole_up, "nav1_standby_whole_up", "NAV1 standby +1 MHz, 117 -> 108",
     [](Sim& s, Param) { Fx::nav_step(s, kNav1Standby, nav_whole_step, +1); }},
    {event::nav1_standby_fraction_down, "nav1_standby_fraction_down", "NAV1 standby -50 kHz within the MHz, .00 -> .95",
     [](Sim& s, Param) { Fx::nav_step(s, kNav1Standby, nav_fraction_step, -1); }},
    {event::nav1_standby_fraction_up, "nav1_standby_fraction_up", "NAV1 standby +50 kHz within the MHz, .95 -> .00",
     [](Sim& s, Param) { Fx::nav_step(s, kNav1Standby, nav_fraction_step, +1); }},
    {event::nav2_standby_whole_down, "nav2_standby_whole_down", "NAV2 standby -1 MHz, 108 -> 117",
     [](Sim& s, Param) { Fx::nav_step(s, kNav2Standby, nav_whole_step, -1); }},
    {event::nav2_standby_whole_up, "nav2_standby_whole_up", "NAV2 standby +1 MHz, 117 -> 108",
     [](Sim& s, Param) { Fx::nav_step(s, kNav2Standby, nav_whole_step, +1); }},
    {event::nav2_standby_fraction_down, "nav2_standby_fraction_down", "NAV2 standby -50 kHz within the MHz, .00 -> .95",
     [](Sim& s, Param) { Fx::nav_step(s, kNav2Standby, nav_fraction_step, -1); }},
    {event::nav2_standby_fraction_up, "nav2_standby_fraction_up", "NAV2 standby +50 kHz within the MHz, .95 -> .00",
     [](Sim& s, Param) { Fx::nav_step(s, kNav2Standby, nav_fraction_step, +1); }},
    {event::adf_hundreds_up, "adf_hundreds_up", "ADF +100 kHz, the thousands carried; 1700 -> 100 round the band",
     [](Sim& s, Param) { Fx::adf_step(s, 1000); }},
    {event::adf_tens_up, "adf_tens_up", "ADF +10 kHz, carrying into the hundreds",
     [](Sim& s, Param) { Fx::adf_step(s, 100); }},
    {event::adf_units_up, "adf_units_up", "ADF +1 kHz, carrying into the tens",
     [](Sim& s, Param) { Fx::adf_step(s, 10); }},
    {event::nav1_course_down, "nav1_course_down", "NAV1 course -1 degree, 0 -> 359",
     [](Sim& s, Param) { Fx::degrees_step(s, token::nav1_course, -1); }},
    {event::nav1_course_up, "nav1_course_up", "NAV1 course +1 degree, 359 -> 0",
     [](Sim& s, Param) { Fx::degrees_step(s, token::nav1_course, +1); }},
    {event::nav2_course_down, "nav2_course_down", "NAV2 course -1 degree, 0 -> 359",
     [](Sim& s, Param) { Fx::degrees_step(s, token::nav2_course, -1); }},
    {event::nav2_course_up, "nav2_course_up", "NAV2 course +1 degree, 359 -> 0",
     [](Sim& s, Param) { Fx::degrees_step(s, token::nav2_course, +1); }},
    {event::adf_hundreds_down, "adf_hundreds_down", "ADF -100 kHz, the thousands borrowed; 100 -> 1700 round the band",
     [](Sim& s, Param) { Fx::adf_step(s, -1000); }},
    {event::adf_tens_down, "adf_tens_down", "ADF -10 kHz, borrowing from the hundreds",
     [](Sim& s, Param) { Fx::adf_step(s, -100); }},
    {event::adf_units_down, "adf_units_down", "ADF -1 kHz, borrowing from the tens",
     [](Sim& s, Param) { Fx::adf_step(s, -10); }},
    {event::nav1_active_set, "nav1_active_set", "NAV1 active frequency := the parameter (a frequency word)",
     [](Sim& s, Param p) { Fx::nav_set(s, token::nav1_active_frequency, p); }},
    {event::heading_bug_up, "heading_bug_up", "heading bug +1 degree, 359 -> 0",
     [](Sim& s, Param) { Fx::degrees_step(s, token::heading_bug, +1); }},
    {event::heading_bug_down, "heading_bug_down", "heading bug -1 degree, 0 -> 359",
     [](Sim& s, Param) { Fx::degrees_step(s, token::heading_bug, -1); }},
    {event::altimeter_setting_up, "altimeter_setting_up", "altimeter setting +1 hPa, stops at 1050",
     [](Sim& s, Param) { Fx::clamped_step(s, token::altimeter_setting, +1, 940, 1050); }},
    {event::altimeter_setting_down, "altimeter_setting_down", "altimeter setting -1 hPa, stops at 940",
     [](Sim& s, Param) { Fx::clamped_step(s, token::altimeter_setting, -1, 940, 1050); }},
    {event::airspeed_bug_up, "airspeed_bug_up", "airspeed bug +1 knot, stops at 350",
     [](Sim& s, Param) { Fx::clamped_step(s, token::airspeed_bug, +1, 0, 350); }},
    {event::airspeed_bug_down, "airspeed_bug_down", "airspeed bug -1 knot, stops at 0",
     [](Sim& s, Param) { Fx::clamped_step(s, token::airspeed_bug, -1, 0, 350); }},
    {event::autothrottle_target_set, "autothrottle_target_set",
     "the autothrottle's target speed := the parameter, knots (recorded; releases the speed hold)",
     [](Sim& s, Param p) { Fx::autothrottle_target(s, p); }},
    {event::autothrottle_speed_hold, "autothrottle_speed_hold",
     "speed hold: the throttle worked to keep the target speed (or the speed of the moment)",
     [](Sim& s, Param) { Fx::autothrottle_hold(s, true); }},
    {event::autothrottle_manual_step, "autothrottle_manual_step",
     "releases the speed hold: the throttle steps that follow are the pilot's",
     [](Sim& s, Param) { Fx::autothrottle_hold(s, false); }},
    {event::nav1_swap, "nav1_swap", "exchanges NAV1 active and standby",
     [](Sim& s, Param) { Fx::nav_swap(s, token::nav1_active_frequency, kNav1Standby); }},
    {event::nav2_standby_50khz_down, "nav2_standby_50khz_down",
     "NAV2 standby -50 kHz across the band, 108.00 -> 117.95",
     [](Sim& s, Param) { Fx::nav_step(s, kNav2Standby, nav_50khz_step, -1); }},
    {event::nav2_standby_50khz_up, "nav2_standby_50khz_up", "NAV2 standby +50 kHz across the band, 117.95 -> 108.00",
     [](Sim& s, Param) { Fx::nav_step(s, kNav2Standby, nav_50khz_step, +1); }},
    {event::nav2_standby_set, "nav2_standby_set", "NAV2 standby frequency := the parameter (a frequency word)",
     [](Sim& s, Param p) { Fx::nav_set(s, kNav2Standby, p); }},
    {event::nav2_swap, "nav2_swap", "exchanges NAV2 active and standby",
     [](Sim& s, Param) { Fx::nav_swap(s, token::nav2_active_frequency, kNav2Standby); }},
    {event::adf_tenths_down, "adf_tenths_down", "ADF -0.1 kHz, borrowing from the units; 100.0 -> 1799.9",
     [](Sim& s, Param) { Fx::adf_step(s, -1); }},
    {event::adf_tenths_up, "adf_tenths_up", "ADF +0.1 kHz, carrying into the units; 1799.9 -> 100.0",
     [](Sim& s, Param) { Fx::adf_step(s, 1); }},
};

}  // namespace

const std::vector<KeyEventInfo>& key_event_catalogue() { return kEvents; }

const KeyEventInfo* find_key_event(uint32_t number) {
    for (const auto& e : kEvents)
        if (e.number == number) return &e;
    return nullptr;
}

const KeyEventInfo* find_key_event(std::string_view name) {
    for (const auto& e : kEvents)
        if (name == e.name) return &e;
    const auto n = parse_whole_number(name);
    if (!n || *n < 0 || *n > UINT32_MAX) return nullptr;
    return find_key_event(static_cast<uint32_t>(*n));
}

void Simulator::trigger(uint32_t event, uint32_t parameter, EventSource source) {
    const KeyEventInfo* info = find_key_event(event);
    key_log_.push_back(KeyEventRecord{event, parameter, time_, source, info != nullptr});
    if (info) info->apply(*this, parameter);
}

void Simulator::advance(double seconds) {
    if (!std::isfinite(seconds) || seconds < 0)
        throw std::invalid_argument("simulated time only runs forward: a step must be 0 seconds or more");
    if (seconds == 0) return;
    time_ += seconds;
    const bool altitude_ramped = ramping(token::altitude);  // a ramp that ends in this step still moved it
    step_dynamics(seconds);
    if (navigation_) navigation_->fly(*this, seconds, altitude_ramped);
}

void Simulator::step_dynamics(double dt) {
    // Time of day, round the clock.
    slot(token::time_of_day) = wrap_time_of_day(value(token::time_of_day) + dt);

    // The tick counter: whole counts at 18 per second. The tolerance keeps a
    // step of exactly 1/18 s from losing a count to rounding.
    counter_phase_ += dt * kTickCounterRate;
    const double whole = std::floor(counter_phase_ + 1e-9);
    counter_phase_ = std::max(0.0, counter_phase_ - whole);
    const double counter = std::fmod(value(token::tick_counter) + whole, static_cast<double>(kTickCounterWrap));
    slot(token::tick_counter) = counter;

    // Flaps move toward the lever's position at their motor's rate.
    if (flaps_moving_)
        flaps_moving_ =
            !travel_toward(slot(token::flap_position), flap_target(value(token::flap_lever)), kFlapRate * dt);

    // Air brake travel.
    if (air_brake_moving_)
        air_brake_moving_ = !travel_toward(slot(token::air_brake), air_brake_target_, kAirBrakeRate * dt);

    // Airspeed settles toward the level-flight speed of the engine, which
    // follows the throttle (host/airspeed.h).
    if (speed_driven_ && !ramps_.count(token::airspeed)) {
        double throttle = value(stand_in::throttle);
        slot(token::airspeed) = airspeed_model_.step(dt, value(token::airspeed), throttle);
        slot(stand_in::throttle) = throttle;
    }

    engine_.step(values_, dt);

    // Ramps last: a ramped quantity goes where the ramp says.
    for (auto it = ramps_.begin(); it != ramps_.end();) {
        const Ramp& r = it->second;
        const double f = std::min(1.0, (time_ - r.start) / r.duration);
        double v = r.from + (r.to - r.from) * f;
        // From one end of the numbers to the other the difference overflows;
        // the weighted sum of the ends never does.
        if (!std::isfinite(v)) v = f >= 1.0 ? r.to : r.from * (1.0 - f) + r.to * f;
        slot(it->first) = v;
        if (it->first == token::airspeed) {
            slot(stand_in::throttle) = std::clamp(v / kSpeedAtFullThrottle, 0.0, 1.0);
            airspeed_model_.settle(value(stand_in::throttle));
        }
        if (it->first == stand_in::throttle) speed_driven_ = true;
        if (f >= 1.0) it = ramps_.erase(it);
        else ++it;
    }

    // The undercarriage's legs.
    undercarriage_.step(values_, dt);
}

}  // namespace wex
