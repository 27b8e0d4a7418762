// host/simulator/simulator.h — the stand-in simulator: its variables, its commands, its clock.
//
// Index
//   [SECTION] Key-event catalogue
//   [SECTION] Radio arithmetic (frequency words)
//   [SECTION] Simulator
//
// The module knows the simulator only by numbers: tokens it reads and key events
// it sends. The token catalogue (host/simulator/token_catalogue.h) gives every
// token a name of our own, a unit and a default; this file gives every key
// event the effect an aircraft would show. Names are lower case with underscores and say what the quantity is
// ("nav1_standby_frequency", "heading_bug"); they are what scenarios and the
// command line use.
//
// Units the module implies, and the ones chosen here where it leaves them open:
//   - token 75, the altimeter setting, is in hectopascals: the barometric window
//     prints the truncated value in four characters, so a pilot reads 1013, not
//     "29". The knob steps it by 1 hPa between 940 and 1050 hPa, where it stops.
//   - NAV frequencies (tokens 24, 27, 872, 873) are frequency words: packed
//     decimal, four digits of megahertz without the leading 1 (0x0800 = 108.00).
//   - ADF tokens 16 and 18 are frequency words too: token 16 holds hundreds,
//     tens and units of kilohertz; token 18 the thousands (bits 8-11) and the
//     tenths (bits 0-3).
//   - the engine's and the fuel system's units are in host/simulator/engine.h: degrees
//     Rankine, pounds per square foot and per hour, 8388608 per full tank.
//
// Simulated time advances only through advance(); nothing here reads a clock.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/simulator/airspeed.h"
#include "host/simulator/engine.h"
#include "host/simulator/token_catalogue.h"
#include "host/simulator/token_values.h"
#include "host/simulator/airframe.h"
#include "sim/variable.h"

namespace wex {

class NavigationWorld;

// [SECTION] Key-event catalogue ------------------------------------------------------

class Simulator;

// What a key event does to the stand-in; the parameter is the event's own word
// (a frequency, a speed), unused by most.
using KeyEventEffect = void (*)(Simulator& sim, uint32_t parameter);

struct KeyEventInfo {
    uint32_t number;
    const char* name;
    const char* effect;  // what it does, and what its parameter means, for people
    KeyEventEffect apply;
};

// Every key event a gauge sends or names in a mouse rectangle, in number order.
// A new event takes its name in sim/events.h, a row in the catalogue (number,
// name, what it does, the effect: mostly one call of Simulator::Effects) and a
// row in the raw table of tests/support/registry_numbers.h.
const std::vector<KeyEventInfo>& key_event_catalogue();
const KeyEventInfo* find_key_event(uint32_t number);
const KeyEventInfo* find_key_event(std::string_view name);

// [SECTION] Radio arithmetic ---------------------------------------------------------
//
// NAV receivers tune 108.00 to 117.95 MHz in 50 kHz steps: 200 channels, which
// we number 0 (108.00) to 199 (117.95). A word whose digits are not decimal or
// lie outside the band is not a frequency; the steps start such a receiver from
// 108.00, and the set events ignore such a word, as a receiver would.

// The channel of a NAV word, or nothing when the word is not a NAV frequency.
// The hundredths digit counts as .x0 below 5 and as .x5 from 5 on.
std::optional<int> nav_channel(uint32_t word);
uint32_t nav_word(int channel);  // channel 0..199 -> word
// "108.00" for 0x0800, each nibble printed as a decimal number.
std::string nav_text(uint32_t word);
// "110.50" -> 0x1050; nothing when the text is not a NAV frequency.
std::optional<uint32_t> parse_nav_frequency(std::string_view text);

// [SECTION] Time of day
//
// "10:30" or "10:30:15.5" (hours 0 to 23, minutes and seconds 0 to 59, the
// seconds may have a fraction) -> seconds since midnight, for time_of_day;
// nothing when the text is not such a time.
std::optional<double> parse_time_of_day(std::string_view text);
// Any number of seconds as the time of day it comes round to, [0, 86400).
double wrap_time_of_day(double seconds);

uint32_t nav_whole_step(uint32_t word, int direction);     // +-1 MHz, 117 <-> 108, fraction kept
uint32_t nav_fraction_step(uint32_t word, int direction);  // +-50 kHz within the MHz, .95 <-> .00
uint32_t nav_50khz_step(uint32_t word, int direction);     // +-50 kHz across the band, 117.95 <-> 108.00

// [SECTION] Simulator ----------------------------------------------------------------

enum class EventSource {
    Module,  // sent by the module's code through trigger_key_event
    Mouse,   // the key event of a mouse rectangle, sent by the simulator
    Host,    // sent by a scenario or by the command line
};

struct KeyEventRecord {
    uint32_t event;
    uint32_t parameter;
    double time;  // simulated seconds
    EventSource source;
    bool known;  // false: no such event in the catalogue, nothing done
};

class Simulator {
public:
    Simulator();  // every token at its default, time 0

    // Current value of a token as a double (integer tokens converted). Tokens
    // outside the catalogue read 0.
    double value(int32_t token) const;
    double value(std::string_view name_or_number) const;
    // The 32-bit integer an integer token delivers (the low 32 bits of its value).
    int32_t int_value(int32_t token) const;

    // Sets a token; a ramp running on it stops, and the quantity is held there
    // (flaps or air brake moving toward a command stop where they are put).
    // Throws std::invalid_argument for a token outside the catalogue, a value
    // that is not finite, and for integer tokens a value that is not a whole
    // number in -2^31 .. 2^32-1.
    void set(int32_t token, double value);
    void set(std::string_view name_or_number, double value);
    // Puts a value with no check at all: what a faulty simulator might deliver
    // (NaN, infinities, integer tokens beyond 32 bits within -2^63 .. 2^63), for
    // harnesses that feed the module such values. No effect follows from it.
    void set_unchecked(int32_t token, double value) { put(token, value); }

    // Moves a double token linearly from its present value to `target` over
    // `seconds` of simulated time (0: at once). Throws as set() does, and for
    // integer tokens (words and flags do not ramp).
    void ramp(int32_t token, double target, double seconds);

    // What lookup_var does: writes the token's value into the record in the
    // token's form (double, or int32 in the first four bytes), keeping the
    // previous value in the record's previous field. Token 0 is left alone.
    // Records the token in unknown_lookups() when it is not in the catalogue.
    void lookup(ModuleVar& var);

    // Carries out a key event and logs it.
    void trigger(uint32_t event, uint32_t parameter, EventSource source);

    // Advances simulated time: time of day, the tick counter, flaps, air brake,
    // airspeed toward the throttle's speed, the engine and fuel, ramps. Throws std::invalid_argument
    // for a negative or non-finite step.
    void advance(double seconds);

    // Whether a ramp is moving the token now.
    bool ramping(int32_t token) const { return ramps_.count(token) != 0; }

    // The navigation world (host/simulator/navigation.h) that flies the aircraft and
    // drives both NAV receivers' tokens at every advance from now on; null
    // removes it, and the receivers' tokens then keep their last values.
    void set_navigation(std::shared_ptr<NavigationWorld> world) { navigation_ = std::move(world); }
    NavigationWorld* navigation() const { return navigation_.get(); }

    double time() const { return time_; }
    const std::vector<KeyEventRecord>& key_log() const { return key_log_; }
    void clear_key_log() { key_log_.clear(); }
    const std::map<int32_t, int>& unknown_lookups() const { return unknown_lookups_; }
    const Engine& engine() const { return engine_; }

    // The catalogue's effects: they reach the state through this.
    struct Effects;

    // Tuning constants, for tests and documentation.
    static constexpr double kTickCounterRate = 18.0;       // counts per second
    static constexpr uint32_t kTickCounterWrap = 65536;    // token 1 runs 0..65535
    static constexpr double kFlapRate = 1638.0;            // position units per second (10 s full travel)
    static constexpr double kAirBrakeRate = 1.0;           // fraction per second
    static constexpr double kThrottleStep = 0.01;          // per throttle key event
    static constexpr double kSpeedAtFullThrottle = 400.0;  // knots, level flight
    static constexpr double kSpeedTimeConstant = 8.0;      // seconds
    static constexpr double kDayLength = 86400.0;

private:
    struct Ramp {
        double from, to, start, duration;
    };
    double& slot(int32_t token);
    void put(int32_t token, double value);  // no checks, no side effects
    void step_dynamics(double dt);

    TokenValues values_;
    std::map<int32_t, Ramp> ramps_;
    std::map<int32_t, int> unknown_lookups_;
    std::vector<KeyEventRecord> key_log_;
    double time_ = 0;
    double counter_phase_ = 0;
    bool flaps_moving_ = false;
    double air_brake_target_ = 0;
    bool air_brake_moving_ = false;
    bool speed_driven_ = false;  // the airspeed follows the throttle
    AirspeedModel airspeed_model_{kSpeedAtFullThrottle, kSpeedTimeConstant};
    void release_speed_hold();
    Engine engine_;  // the engine and fuel dials, the tanks (host/simulator/engine.h)
    std::shared_ptr<NavigationWorld> navigation_;
    Undercarriage undercarriage_;
};

}  // namespace wex
