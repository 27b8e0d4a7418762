// host/workbench/scenario.h — scripted flights: token values, ramps, clicks and key events
// at given simulated times, played on a Host the same way every time.
//
// A scenario is a TOML file:
//
//   tick_rate = 18          # optional: updates per second while it plays
//   end = 30                # optional: play at least this long (seconds)
//
//   [[event]]
//   time = 0                                  # seconds from the start of play
//   set = { airspeed = 120, heading = 90, 74 = 5000, nav1_standby_frequency = "110.50" }
//
//   [[event]]
//   time = 1
//   ramp = { altitude = 10000, vertical_speed = 25 }   # linear, from the value at `time`
//   over = 30                                 # seconds; required with ramp
//
//   [[event]]
//   time = 2
//   click = { gauge = "WEXTacan", x = 310, y = 230, hold = 1.5 }   # hold optional, seconds
//
//   [[event]]
//   time = 5
//   key = "nav2_swap"                         # a key event by name or number
//   parameter = 0                             # optional, 32-bit
//
//   [[event]]
//   time = 60                                 # no action: time passes to here
//
//   [navigation]                              # optional: a world for the NAV receivers
//   start = 100                               # seconds; the world flies from then on
//   aircraft = { east = 8, north = 0.5 }      # nautical miles from the origin at start
//   [[navigation.station]]
//   type = "ils"                              # "vor", "ils" or "dme"
//   ident = "IWX"                             # optional
//   frequency = "110.50"
//   east = 0
//   north = 0
//   elevation = 20                            # feet, optional
//   course = 270                              # ils: the localizer's inbound course
//   glideslope = 3                            # ils, optional: degrees
//   runway = 1                                # ils, optional: miles on to the localizer
//   range = 18                                # optional: nautical miles
//   dme = true                                # optional: a DME beside the VOR or ILS
//
// Tokens are named as the simulator's catalogue names them, or by number. A
// value is a number; integer tokens (frequency words, flags) take whole numbers,
// 0x-hex welcome. A token whose value also reads as text takes that text as a
// string, the way --set takes it (parse_token_value, host/simulator/
// token_catalogue.h): the NAV frequency tokens "108.00" .. "117.95", the ADF's
// words "1345.5", time_of_day "10:30" or "10:30:15", an enumeration its names
// ("TO", "outer").
// Events come in time order (equal times in file order). A click goes to the
// first instance of its gauge on the host, which is added when there is none;
// a hold keeps the button down for that long (repeating rectangles repeat), and
// no click may start while the button is still held.
//
// Everything is checked before anything is applied: a file with an unknown
// token, a value that is not a number (or not a whole number for an integer
// token), a time going backwards, an unknown key or a TOML syntax error is
// refused as a whole with ScenarioError, whose what() reads "file:line: reason".
// Gauge names are checked against the host when play() starts (or a
// ScenarioPlayer is made), again before anything is applied.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "host/simulator/navigation.h"
#include "host/workbench/toml_error.h"

namespace wex {

class Host;

// Limits on what a scenario may ask: times and durations (time, end, over,
// hold) of at most one simulated day, and files of at most 4 MiB.
constexpr double kScenarioTimeLimit = 86400.0;
constexpr std::uintmax_t kScenarioFileLimit = 4 * 1024 * 1024;
// And at most this many updates of the gauges (tick rate x length): a day at
// the simulator's 18 a second, with room to spare, or half an hour at 1000.
constexpr double kScenarioTickLimit = 2'000'000;

// A scenario's mistakes are its TOML file's: "file:line: reason".
using ScenarioError = TomlError;

class Scenario {
public:
    struct Event {
        enum class Kind { Wait, Set, Ramp, Click, Key, Navigation };
        Kind kind = Kind::Wait;
        double time = 0;
        int line = 0;
        std::vector<std::pair<int32_t, double>> values;  // Set, Ramp: token, value
        double over = 0;                                 // Ramp
        std::string gauge;                               // Click
        double x = 0, y = 0, hold = 0;                   // Click
        uint32_t event = 0, parameter = 0;               // Key
    };

    static Scenario load(const std::filesystem::path& path);
    static Scenario parse(std::string_view text, const std::string& file_name);

    // Plays from the host's present time to `until` seconds after it (events
    // later than that are not played; a button still held then is released).
    // A ScenarioPlayer that is advanced once and finished.
    void play(Host& host, double until) const;
    void play(Host& host) const { play(host, length()); }

    double length() const;  // the last event, hold or ramp end, or `end`
    std::optional<double> tick_rate() const { return tick_rate_; }
    int tick_rate_line() const { return tick_rate_line_; }  // 0 when not given
    const std::vector<Event>& events() const { return events_; }
    const std::string& file() const { return file_; }
    // The navigation world; its Navigation event starts it at its start time.
    const std::optional<NavigationSpec>& navigation() const { return navigation_; }

private:
    std::string file_;
    std::optional<double> tick_rate_;
    int tick_rate_line_ = 0;
    std::optional<NavigationSpec> navigation_;
    double end_ = 0;
    std::vector<Event> events_;
};

// Plays a scenario on a host a stretch at a time, so that the host can be
// looked at (a frame drawn) between stretches; each stretch carries on where
// the last one stopped. Events run in order at their times from the start; a
// click's button stays down across stretches until its hold is over.
//
// One moment, one picture: the simulator steps from one of its own moments
// to the next (a tick, a repeat of a held button, an event, a release), never
// to a time it is looked at, so what the gauges show at a time is the same
// however the play was cut into stretches: one stretch to T (`render --at`),
// or a stretch per frame at any frame rate (`play`). At a time T they show
// their update of the last tick at or before T, made after every event at or
// before T; at one moment an event comes before the tick. The gauges are
// updated once at the start, after the events of time 0.
class ScenarioPlayer {
public:
    // Checks the scenario's gauges against the host and its work (updates at
    // its tick rate, or the host's, over its length) against
    // kScenarioTickLimit (ScenarioError, host untouched), and sets its tick
    // rate. The start is the host's present time. A value an event leads out
    // of the simulator's range (a key event that adds past the largest
    // number) is a ScenarioError with the event's line.
    // The scenario must outlive the player.
    ScenarioPlayer(Host& host, const Scenario& scenario);

    // Plays every event up to `t` seconds after the start, releases a button
    // whose hold ends by then, and runs the ticks and repeats due by then; the
    // host's clock stands at the last of these moments (at most `t`). A `t`
    // before the host's present time plays nothing new.
    void advance_to(double t);

    // Releases a button still held.
    void finish();

private:
    void apply(const Scenario::Event& e);
    void advance_host_to(double at);
    void release_by(double at);
    void start_gauges();

    // Moments this close are one (the host's own rule for its ticks).
    static constexpr double kMomentEpsilon = 1e-9;

    Host& host_;
    const Scenario& scenario_;
    double start_ = 0;
    size_t next_ = 0;
    bool started_ = false;  // the gauges' update at the start has run
    bool releasing_ = false;
    double release_at_ = 0;
};

}  // namespace wex
