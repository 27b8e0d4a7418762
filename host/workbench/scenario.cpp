// host/workbench/scenario.cpp — reading and playing scenario files.
//
// Index
//   [SECTION] Numbers, times and token values
//   [SECTION] [navigation]
//   [SECTION] The file as a whole
//   [SECTION] Events
//   (then Scenario::parse, which reads the file, its header and its events in
//   that order, and the player)
#include "host/workbench/scenario.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <iomanip>
#include <memory>
#include <sstream>
#include <string>

#include "host/render/files.h"
#include "host/runtime/host.h"
#include "host/simulator/names.h"
#include "host/simulator/simulator.h"
#include "host/workbench/overlays.h"
#include "host/workbench/toml_reader.h"

namespace wex {

namespace {

// [SECTION] Numbers, times and token values

std::string seconds_text(double s) {
    // The stream keeps its default six significant digits, so 1.5 gives "1.5 s" and 86400 gives
    // "86400 s", while 12345.678 is shortened to "12345.7 s". The text is for messages and is not
    // read back.
    std::ostringstream out;
    out << s << " s";
    return out.str();
}

// Holds only the file name, so that a failure found at any depth becomes a ScenarioError naming
// the file and a line. The reading functions take it by const reference and share no other state
// through it.
class Reader {
public:
    explicit Reader(std::string file) : file_(std::move(file)) {}

    // Because it never returns, callers can write `if (!p) r.fail(...)` and use p on the next line
    // without an else. Making it return would turn those uses into null dereferences.
    [[noreturn]] void fail(const toml::node& at, const std::string& reason) const {
        throw ScenarioError(file_, static_cast<int>(at.source().begin.line), reason);
    }
    [[noreturn]] void fail(int line, const std::string& reason) const { throw ScenarioError(file_, line, reason); }

    static int line_of(const toml::node& n) { return static_cast<int>(n.source().begin.line); }

    // Takes whole and fractional numbers alike, so 100 and 100.0 mean the same. TOML also has inf
    // and nan as floating-point values, and these are refused here, which lets the callers' range
    // checks assume a finite number.
    double number(const toml::node& n, const std::string& what) const {
        if (auto i = n.as_integer()) return static_cast<double>(i->get());
        if (auto f = n.as_floating_point()) {
            if (!std::isfinite(f->get())) fail(n, what + " must be a finite number");
            return f->get();
        }
        fail(n, what + " must be a number");
    }

    // Every time and duration lies within a simulated day, as --at and --time
    // do: beyond that a scenario would only run for minutes to show nothing new.
    double seconds(const toml::node& n, const std::string& what) const {
        // number() has to come first: a NaN would compare false in both checks below and pass as a
        // valid time.
        const double s = number(n, what);
        if (s < 0) fail(n, what + " must be 0 seconds or more");
        if (s > kScenarioTimeLimit)
            fail(n, what + " " + seconds_text(s) + " is beyond the " + seconds_text(kScenarioTimeLimit) +
                        " (one day) a scenario may last");
        return s;
    }

    const TokenInfo& token(const toml::node& at, std::string_view key) const {
        const TokenInfo* t = find_token_spec(key);
        if (!t) fail(at, unknown_token_message(key));
        return *t;
    }

    // Text and numbers take separate paths. Text goes through parse_token_value, whose
    // invalid_argument is turned into a ScenarioError at this node's line; a number is judged by
    // token_value_problem, where an empty answer means it is accepted.
    double token_value(const TokenInfo& t, const toml::node& n) const {
        const std::string who = "the value of " + std::string(t.name);
        if (auto s = n.as_string()) {
            // Text for the tokens that read it (a frequency, a time, a name), as --set takes it.
            if (!token_takes_text(t)) fail(n, who + " must be a number, not \"" + s->get() + "\"");
            try {
                return parse_token_value(t, s->get());
            } catch (const std::invalid_argument& e) {
                fail(n, who + ": " + e.what());
            }
        }
        if (!n.is_integer() && !n.is_floating_point()) fail(n, who + " must be a number");
        const double v = number(n, who);
        const std::string problem = token_value_problem(t, v);
        if (!problem.empty()) fail(n, who + ": " + problem);
        return v;
    }

private:
    std::string file_;
};

// [SECTION] [navigation]

// One [[navigation.station]], checked as a whole.
NavStation read_station(const Reader& r, const toml::node& sn) {
    const toml::table* st = sn.as_table();
    if (!st) r.fail(sn, "each station must be a table");
    NavStation station;
    // Presence is tracked apart from the values because 0 is a valid entry: a station at east = 0,
    // north = 0 is complete, and its fields alone could not tell that from one where both keys
    // were left out.
    bool has_type = false, has_frequency = false, has_east = false, has_north = false, has_course = false,
         has_runway = false;
    for (const auto& [sk, sv] : *st) {
        const std::string skey(sk.str());
        if (skey == "type") {
            auto s = sv.as_string();
            // A type that is not text becomes "", matches none of the three names and so ends in
            // the same refusal as a misspelt one.
            const std::string type = s ? s->get() : "";
            if (type == "vor") station.kind = NavStation::Kind::Vor;
            else if (type == "ils") station.kind = NavStation::Kind::Ils;
            else if (type == "dme") station.kind = NavStation::Kind::Dme;
            else r.fail(sv, "a station's type is \"vor\", \"ils\" or \"dme\"");
            has_type = true;
        } else if (skey == "ident") {
            auto s = sv.as_string();
            if (!s) r.fail(sv, "a station's ident must be text");
            station.ident = s->get();
        } else if (skey == "frequency") {
            // The word stays empty both when the value is not text and when the text does not
            // parse, so one check refuses both. An unquoted 110.30 is a TOML number and is
            // therefore refused; the frequency has to be written in quotes.
            std::optional<uint32_t> word;
            if (auto s = sv.as_string()) word = parse_nav_frequency(s->get());
            if (!word) r.fail(sv, "a station's frequency must be a NAV frequency from \"108.00\" to \"117.95\"");
            station.frequency = *word;
            has_frequency = true;
        } else if (skey == "east") {
            station.east = r.number(sv, "a station's east");
            has_east = true;
        } else if (skey == "north") {
            station.north = r.number(sv, "a station's north");
            has_north = true;
        } else if (skey == "elevation") {
            station.elevation = r.number(sv, "a station's elevation");
        } else if (skey == "course") {
            station.course = r.number(sv, "a station's course");
            // The range is half open so that each direction has one spelling: 0 and 359.9 pass,
            // 360 is refused.
            if (station.course < 0 || station.course >= 360)
                r.fail(sv, "a station's course must be 0 degrees or more and below 360");
            has_course = true;
        } else if (skey == "glideslope") {
            station.glideslope = r.number(sv, "a station's glideslope");
            if (station.glideslope <= 0 || station.glideslope > 10)
                r.fail(sv, "a glideslope must be more than 0 and at most 10 degrees");
        } else if (skey == "runway") {
            station.runway = r.number(sv, "a station's runway");
            has_runway = true;
            if (station.runway < 0 || station.runway > 5) r.fail(sv, "a runway is from 0 to 5 nautical miles long");
        } else if (skey == "range") {
            station.range = r.number(sv, "a station's range");
            if (station.range <= 0) r.fail(sv, "a station's range must be more than 0 nautical miles");
        } else if (skey == "dme") {
            auto b = sv.as_boolean();
            if (!b) r.fail(sv, "dme must be true or false");
            station.dme = b->get();
        } else {
            r.fail(sv, "unknown key \"" + skey +
                           "\" in a station (expected type, ident, frequency, east, north, elevation, "
                           "course, glideslope, runway, range, dme)");
        }
    }
    // These checks wait until the loop is over, because the keys can arrive in any order: a course
    // may be seen before the type that allows it.
    if (!has_type || !has_frequency || !has_east || !has_north)
        r.fail(sn, "a station needs type, frequency, east and north");
    // Only an ils station has to give a course. For the other kinds the next check refuses it, so
    // has_course matters whichever type was given.
    if (station.kind == NavStation::Kind::Ils && !has_course) r.fail(sn, "an ils station needs its localizer's course");
    if (station.kind != NavStation::Kind::Ils && (has_course || has_runway))
        r.fail(sn, "only an ils station has a course and a runway (a VOR's course is the pilot's selector)");
    return station;
}

// [navigation]: the world the NAV receivers hear, checked as a whole.
NavigationSpec read_navigation(const Reader& r, const toml::node& node) {
    const toml::table* t = node.as_table();
    if (!t) r.fail(node, "navigation must be a table: [navigation]");
    NavigationSpec spec;
    for (const auto& [key, value] : *t) {
        const std::string k(key.str());
        if (k == "start") {
            // Counted in scenario seconds like an event's time: parse turns it into a Navigation
            // event at that moment.
            spec.start = r.seconds(value, "the navigation's start");
        } else if (k == "aircraft") {
            const toml::table* a = value.as_table();
            if (!a) r.fail(value, "aircraft must be a table { east, north } in nautical miles");
            for (const auto& [ak, av] : *a) {
                const std::string akey(ak.str());
                if (akey == "east") spec.east = r.number(av, "the aircraft's east");
                else if (akey == "north") spec.north = r.number(av, "the aircraft's north");
                else r.fail(av, "unknown key \"" + akey + "\" in aircraft (expected east, north)");
            }
        } else if (k == "station") {
            const toml::array* list = value.as_array();
            if (!list) r.fail(value, "station must be a list of [[navigation.station]] tables");
            // Stations keep the order of the list. The first bad one throws, so a partly filled
            // spec never reaches the caller.
            for (const toml::node& sn : *list) spec.stations.push_back(read_station(r, sn));
        } else {
            r.fail(value, "unknown key \"" + k + "\" in navigation (expected start, aircraft, station)");
        }
    }
    return spec;
}

// [SECTION] The file as a whole

// The text as a TOML table, once the TOML reader's guard has let it through.
toml::table read_toml(std::string_view text, const std::string& file) {
    const std::string safe = toml_reader_text(text, file);
    try {
        // Syntax errors are rethrown as ScenarioError with the parser's own line, so a caller
        // handles one error type for bad syntax and bad content.
        return toml::parse(safe, file);
    } catch (const toml::parse_error& e) {
        throw ScenarioError(file, static_cast<int>(e.source().begin.line), std::string(e.description()));
    }
}

// What the top-level keys say, in the file's order ([[event]] aside).
struct Header {
    // Left empty when the file gives no rate; the player then keeps the host's rate and leaves it
    // unset.
    std::optional<double> tick_rate;
    // Kept for the player, which may refuse the rate long after the TOML nodes are gone. It stays
    // 0 when the file gives no tick_rate.
    int tick_rate_line = 0;
    // A lower bound rather than a cut-off: Scenario::length goes past it when an event, a hold or
    // a ramp ends later.
    double end = 0;
    std::optional<NavigationSpec> navigation;
};

Header read_header(const Reader& r, const toml::table& root) {
    Header h;
    for (const auto& [key, node] : root) {
        const std::string k(key.str());
        if (k == "tick_rate") {
            const double rate = r.number(node, "tick_rate");
            // Zero is refused along with negative rates, as it would give no updates at all;
            // exactly 1000 is accepted.
            if (rate <= 0 || rate > 1000) r.fail(node, "tick_rate must be more than 0 and at most 1000");
            h.tick_rate = rate;
            h.tick_rate_line = Reader::line_of(node);
        } else if (k == "end") {
            h.end = r.seconds(node, "end");
        } else if (k == "event") {
            // read by read_events, in order
        } else if (k == "navigation") {
            h.navigation = read_navigation(r, node);
        } else {
            r.fail(node, "unknown key \"" + k + "\" (expected tick_rate, end, [navigation] or [[event]])");
        }
    }
    return h;
}

// [SECTION] Events

using Event = Scenario::Event;

// set = { ... } or ramp = { ... }: token = value, each checked.
void read_values(const Reader& r, const std::string& k, const toml::node& node, Event& ev) {
    // Called for "set" and "ramp" alone, so whatever is not "set" is a ramp. The kind is stored
    // first because the loop below depends on it.
    ev.kind = k == "set" ? Event::Kind::Set : Event::Kind::Ramp;
    const toml::table* values = node.as_table();
    if (!values) r.fail(node, k + " must be a table of token = value");
    for (const auto& [tk, tv] : *values) {
        const TokenInfo& t = r.token(tv, tk.str());
        // A ramp passes through values between its start and its target, which only a token of the
        // Double form can hold. The form is checked before the value, so the message names the
        // real obstacle even when the value is bad as well.
        if (ev.kind == Event::Kind::Ramp && t.form != TokenForm::Double)
            r.fail(tv, std::string(t.name) + " holds a word or a flag and cannot be ramped");
        ev.values.emplace_back(t.number, r.token_value(t, tv));
    }
}

// click = { gauge, x, y, hold }.
void read_click(const Reader& r, const toml::node& node, Event& ev) {
    ev.kind = Event::Kind::Click;
    const toml::table* c = node.as_table();
    if (!c) r.fail(node, "click must be a table { gauge, x, y, hold }");
    // As with a station, 0 is a valid coordinate, so x = 0 must count as given.
    bool has_x = false, has_y = false;
    for (const auto& [ck, cv] : *c) {
        const std::string ckey(ck.str());
        if (ckey == "gauge") {
            auto s = cv.as_string();
            if (!s || s->get().empty()) r.fail(cv, "the click's gauge must be a gauge name");
            ev.gauge = s->get();
        } else if (ckey == "x") {
            ev.x = r.number(cv, "x");
            has_x = true;
        } else if (ckey == "y") {
            ev.y = r.number(cv, "y");
            has_y = true;
        } else if (ckey == "hold") {
            ev.hold = r.seconds(cv, "hold");
        } else {
            r.fail(cv, "unknown key \"" + ckey + "\" in click (expected gauge, x, y, hold)");
        }
    }
    // The gauge needs no flag of its own: an empty name was refused in the loop, so an empty
    // ev.gauge here means the key was not given.
    if (ev.gauge.empty() || !has_x || !has_y) r.fail(node, "a click needs gauge, x and y");
}

// key = "name" or a number.
void read_key(const Reader& r, const toml::node& node, Event& ev) {
    ev.kind = Event::Kind::Key;
    const KeyEventInfo* info = nullptr;
    // TOML integers have 64 bits, so the range is tested before the cast. Without that test
    // 4294967296 would wrap to 0 and be looked up as event 0.
    if (auto s = node.as_string()) info = find_key_event(std::string_view(s->get()));
    else if (auto i = node.as_integer(); i && i->get() >= 0 && i->get() <= UINT32_MAX)
        info = find_key_event(static_cast<uint32_t>(i->get()));
    // Names, numbers and values of other types all end here, and the message repeats what was
    // written. A number outside 32 bits is shown in decimal, since the cast that hex needs would
    // change it.
    if (!info) {
        std::string which;
        if (auto s = node.as_string()) which = "\"" + s->get() + "\"";
        else if (auto i = node.as_integer())
            which = i->get() >= 0 && i->get() <= UINT32_MAX ? hex(static_cast<uint32_t>(i->get()))
                                                            : std::to_string(i->get());
        else which = "(not a name or a number)";
        const auto s = node.as_string();
        // A hint for a similar name takes the place of the general pointer to the event list;
        // numbers have no hint and get the pointer.
        const std::string near = s ? near_key_event_hint(s->get()) : "";
        r.fail(node, "unknown key event " + which + (near.empty() ? " (see 'wexpanel list --events')" : near));
    }
    ev.event = info->number;
}

// The keys that go with an action rather than being one.
struct Modifiers {
    // Both point into the parsed TOML tree and are valid only while parse holds it. The nodes are
    // kept unread because the action they belong to is known only after every key of the event has
    // been seen.
    const toml::node* over = nullptr;       // a ramp's
    const toml::node* parameter = nullptr;  // a key event's
};

// The event's one action (set, ramp, click or key), and its modifiers.
Modifiers read_action(const Reader& r, const toml::node& en, const toml::table& et, Event& ev) {
    Modifiers m;
    // Counted rather than stopped at the second, so each action is still read and its own errors
    // are reported first. With two actions the later one has overwritten ev.kind, but the check
    // after the loop throws before anyone uses it.
    int actions = 0;
    for (const auto& [key, node] : et) {
        const std::string k(key.str());
        if (k == "time") continue;
        if (k == "over") {
            m.over = &node;
            continue;
        }
        if (k == "parameter") {
            m.parameter = &node;
            continue;
        }
        if (k == "set" || k == "ramp" || k == "click" || k == "key") {
            // Later errors, while playing too, then point at the action's own line instead of the
            // line of its time.
            ev.line = Reader::line_of(node);
            ++actions;
        }
        if (k == "set" || k == "ramp") read_values(r, k, node, ev);
        else if (k == "click") read_click(r, node, ev);
        else if (k == "key") read_key(r, node, ev);
        else
            r.fail(node,
                   "unknown key \"" + k + "\" in an event (expected time, set, ramp, over, click, key, parameter)");
    }
    // Only more than one is refused. An event with nothing but a time passes, keeps the kind a new
    // Event starts with, and still counts towards the scenario's length.
    if (actions > 1) r.fail(en, "an event does one thing: set, ramp, click or key");
    return m;
}

// over = seconds, with a ramp and only there.
void read_over(const Reader& r, const toml::node& en, const toml::node* over, Event& ev) {
    // Has to run after read_action, which settles ev.kind. The second branch refuses a stray over,
    // so that it is not silently ignored.
    if (ev.kind == Event::Kind::Ramp) {
        if (!over) r.fail(en, "a ramp needs over = seconds");
        ev.over = r.seconds(*over, "over");
    } else if (over) {
        r.fail(*over, "over belongs to a ramp");
    }
}

// parameter = a 32-bit word, with a key event and only there.
void read_parameter(const Reader& r, const toml::node* parameter, Event& ev) {
    if (ev.kind == Event::Kind::Key) {
        if (parameter) {
            auto i = parameter->as_integer();
            if (!i || i->get() < INT32_MIN || i->get() > UINT32_MAX)
                r.fail(*parameter, "parameter must be a whole number from -2147483648 to 4294967295");
            // Negative numbers become their two's complement word: -1 is stored as 4294967295, the
            // same word as writing 4294967295 itself.
            ev.parameter = static_cast<uint32_t>(static_cast<int64_t>(i->get()));
        }
    } else if (parameter) {
        r.fail(*parameter, "parameter belongs to a key event");
    }
}

// What the events before this one leave for it: time runs forward, and no
// click starts while the button is still held.
class EventOrder {
public:
    explicit EventOrder(const Reader& r) : r_(r) {}

    void check_time(const toml::node& time_node, const Event& ev) const {
        // Only an earlier time is refused. Events at the same time are allowed and keep the file's
        // order, which the player follows when it applies them.
        if (ev.time < previous_time_)
            r_.fail(time_node, "time goes backwards: " + seconds_text(ev.time) + " after " +
                                   seconds_text(previous_time_) + " (line " + std::to_string(previous_line_) + ")");
    }

    void check_hold(const Event& ev) {
        if (ev.kind != Event::Kind::Click) return;
        // A click at 10 with hold 2 holds the button until 12: another at 11 is refused, one at
        // exactly 12 is accepted. The player relies on this, since it tracks a single pending
        // release and lets go before it applies the event at 12.
        if (ev.time < held_until_)
            r_.fail(ev.line, "the button is still held until " + seconds_text(held_until_) + " (click of line " +
                                 std::to_string(held_line_) + ")");
        held_until_ = ev.time + ev.hold;
        held_line_ = ev.line;
    }

    void passed(const Event& ev) {
        // Recorded only after the event has passed its checks, so an event is compared with the
        // one before it and not with itself.
        previous_time_ = ev.time;
        previous_line_ = ev.line;
    }

private:
    const Reader& r_;
    double previous_time_ = 0;
    int previous_line_ = 0;
    // Lies below every accepted time, so nothing counts as held before the first click.
    double held_until_ = -1;
    int held_line_ = 0;
};

// One [[event]]: its time, its action and their order with what came before.
Event read_event(const Reader& r, const toml::node& en, EventOrder& order) {
    const toml::table* et = en.as_table();
    if (!et) r.fail(en, "each event must be a table");
    Event ev;
    ev.line = Reader::line_of(en);

    // Time is fetched by name ahead of the other keys, because the order check should speak before
    // the action is read; read_action then skips the key.
    const toml::node* time_node = et->get("time");
    if (!time_node) r.fail(en, "the event has no time");
    ev.time = r.seconds(*time_node, "time");
    ev.line = Reader::line_of(*time_node);
    order.check_time(*time_node, ev);

    const Modifiers m = read_action(r, en, *et, ev);
    read_over(r, en, m.over, ev);
    read_parameter(r, m.parameter, ev);
    // Needs the time, the kind and the hold, so it cannot move above read_action.
    order.check_hold(ev);
    order.passed(ev);
    return ev;
}

std::vector<Event> read_events(const Reader& r, const toml::table& root) {
    std::vector<Event> events;
    const toml::node* events_node = root.get("event");
    // A file without events is valid: it can still run for its end time, with or without
    // navigation.
    if (!events_node) return events;
    const toml::array* list = events_node->as_array();
    // A single [event] table lands here, because only the double brackets make a list.
    if (!list) r.fail(*events_node, "\"event\" must be a list of [[event]] tables");
    EventOrder order(r);
    for (const toml::node& en : *list) events.push_back(read_event(r, en, order));
    return events;
}

// The world starts after the events of its start time and before later ones.
void add_navigation_event(std::vector<Event>& events, double start) {
    Event ev;
    ev.kind = Event::Kind::Navigation;
    ev.time = start;
    // Relies on the events being sorted by time, which EventOrder has ensured. With events at 0,
    // 5, 5 and 9 and a start of 5, the new one goes in just before 9; if none is later it is
    // appended.
    auto at = std::find_if(events.begin(), events.end(), [&](const Event& e) { return e.time > ev.time; });
    events.insert(at, ev);
}

}  // namespace

Scenario Scenario::load(const std::filesystem::path& path) {
    std::string text;
    try {
        text = read_input_file(path, kScenarioFileLimit);
    } catch (const FileError& e) {
        // The scenario's error names the file itself: the reason alone.
        throw ScenarioError(path.string(), 0, e.reason());
    }
    return parse(text, path.string());
}

Scenario Scenario::parse(std::string_view text, const std::string& file_name) {
    const Reader r(file_name);
    const toml::table root = read_toml(text, file_name);
    Header header = read_header(r, root);

    Scenario sc;
    sc.file_ = file_name;
    sc.tick_rate_ = header.tick_rate;
    sc.tick_rate_line_ = header.tick_rate_line;
    sc.end_ = header.end;
    sc.navigation_ = std::move(header.navigation);
    sc.events_ = read_events(r, root);
    // Comes after read_events, since the insertion needs the finished, sorted list. The start is
    // taken from sc.navigation_ because the header's copy has been moved from.
    if (sc.navigation_) add_navigation_event(sc.events_, sc.navigation_->start);
    return sc;
}

double Scenario::length() const {
    double end = end_;
    // With end = 5, a click at 4 held for 3 makes the length 7, and a ramp at 2 over 10 makes it
    // 12. All events are examined, as a long early ramp can outlast the last event.
    for (const Event& e : events_) end = std::max({end, e.time, e.time + e.hold, e.time + e.over});
    return end;
}

void Scenario::play(Host& host, double until) const {
    // isfinite also catches NaN, which `until < 0` alone would let through.
    if (!std::isfinite(until) || until < 0) throw ScenarioError(file_, 0, "play time must be 0 seconds or more");
    ScenarioPlayer player(host, *this);
    player.advance_to(until);
    // Playing may stop before a click's hold has run out; this lets the button go so that the host
    // is not left with it pressed.
    player.finish();
}

namespace {

// Why a click on the gauge `name` of the host would do nothing, or "".
std::string click_miss(const Host& host, const std::string& name, double x, double y) {
    // The constructor has already checked that the host has this gauge, so an unknown name is
    // reported there and not here.
    const GaugeHeader* g = host.gauge_header(name);
    if (hit_child(g, x, y) >= 0) return "";
    int width = 0, height = 0;
    // A gauge already on the host gives its own size; otherwise its description does. If that
    // throws, both sizes are still 0, which click_miss in overlays.h takes as unknown.
    if (const int id = host.find_instance(name); id >= 0) {
        width = host.instance(id).width();
        height = host.instance(id).height();
    } else {
        try {
            const GaugeInfo info = host.gauge_info(name);
            width = info.width;
            height = info.height;
        } catch (const std::exception&) {
            // A picture that does not read: the rectangles alone tell, and
            // adding the gauge says what is wrong with the picture.
        }
    }
    return wex::click_miss(g, name, x, y, width, height);
}

}  // namespace

// The player keeps references, so the host and the scenario must both outlive it. All checks that
// can refuse the scenario come before set_tick_rate, the first change made to the host.
ScenarioPlayer::ScenarioPlayer(Host& host, const Scenario& scenario) : host_(host), scenario_(scenario) {
    // Gauges first, so that a wrong name, or a click that would do nothing,
    // leaves the host untouched.
    for (const Scenario::Event& e : scenario.events()) {
        if (e.kind != Scenario::Event::Kind::Click) continue;
        if (!host.has_gauge(e.gauge))
            throw ScenarioError(scenario.file(), e.line, unknown_gauge_message(e.gauge, host.gauge_names()));
        if (const std::string miss = click_miss(host, e.gauge, e.x, e.y); !miss.empty())
            throw ScenarioError(scenario.file(), e.line, "the click at " + miss);
    }
    // The work, bounded as well as the time: a day at 1000 updates a second
    // would keep a render busy for minutes.
    const double rate = scenario.tick_rate().value_or(host.tick_rate());
    // For example, 1000 updates a second over 60 seconds make 60000. The full length is counted,
    // even if the caller advances only part of the way.
    const double ticks = rate * scenario.length();
    if (ticks > kScenarioTickLimit) {
        std::ostringstream s;
        // At the default precision a count such as 1234567 would be printed as 1.23457e+06;
        // fifteen digits show it in full.
        s << std::setprecision(15) << "tick_rate " << rate << (scenario.tick_rate() ? "" : " (the default)") << " over "
          << seconds_text(scenario.length()) << " is " << std::floor(ticks) << " updates, more than the "
          << kScenarioTickLimit << " a scenario may take (lower tick_rate or shorten the scenario)";
        throw ScenarioError(scenario.file(), scenario.tick_rate_line(), s.str());
    }
    if (scenario.tick_rate()) host.set_tick_rate(*scenario.tick_rate());
    // Scenario times count from here, so a scenario can be played on a host whose clock has
    // already run.
    start_ = host.time();
}

// May be called again with a later t: next_ remembers the first event not yet applied, and
// started_ and a pending release carry over between calls.
void ScenarioPlayer::advance_to(double t) {
    const auto& events = scenario_.events();
    // The simulator refuses a value out of its range; said with the event that led there.
    const auto at_line = [&](int line, const auto& step) {
        try {
            step();
        } catch (const std::invalid_argument& e) {
            throw ScenarioError(scenario_.file(), line, e.what());
        }
    };
    // The epsilon makes an event at t itself due in this call in spite of rounding. next_ moves on
    // only after the event has been applied, so one that throws is not counted as done.
    for (; next_ < events.size() && events[next_].time <= t + kMomentEpsilon; ++next_) {
        // Moving the host towards an event plays out what earlier ones set going, so an error on
        // the way is given the previous event's line, or 0 before the first.
        const int before = next_ > 0 ? events[next_ - 1].line : 0;
        // Events at time 0 are applied before the gauges' first update, so that update already
        // sees their values. The first later event, or the end of the loop, triggers it.
        if (events[next_].time > kMomentEpsilon) start_gauges();
        at_line(before, [&] { advance_host_to(start_ + events[next_].time); });
        at_line(events[next_].line, [&] { apply(events[next_]); });
    }
    start_gauges();
    // The stretch from the last due event to t: a release falling within it is handled first, then
    // the host runs on to t.
    at_line(next_ > 0 ? events[next_ - 1].line : 0, [&] {
        release_by(start_ + t);
        host_.advance_through(start_ + t);
    });
}

void ScenarioPlayer::finish() {
    if (host_.held()) host_.release();
}

void ScenarioPlayer::start_gauges() {
    // Both the event loop and the code after it call this, and only the first call updates the
    // host.
    if (started_) return;
    host_.update();
    started_ = true;
}

void ScenarioPlayer::release_by(double at) {
    // For a press at 10 with hold 2 and a next event at 15, the host goes to 12, releases, and
    // only then runs on to 15. The epsilon lets a release at the same moment as the event count as
    // due.
    if (releasing_ && release_at_ <= at + kMomentEpsilon) {
        host_.advance_before(release_at_);
        host_.release();
        releasing_ = false;
    }
}

void ScenarioPlayer::advance_host_to(double at) {
    // A pending release comes first when it falls by `at`.
    release_by(at);
    host_.advance_before(at);
}

void ScenarioPlayer::apply(const Scenario::Event& e) {
    using Kind = Scenario::Event::Kind;
    switch (e.kind) {
        // The host has already been brought to the event's time, so nothing is left to do.
        case Kind::Wait: break;
        case Kind::Set:
            for (const auto& [token, value] : e.values) host_.sim().set(token, value);
            break;
        case Kind::Ramp:
            for (const auto& [token, value] : e.values) host_.sim().ramp(token, value, e.over);
            break;
        case Kind::Click: {
            // The first click on a gauge adds it to the host if it is not there; later clicks find
            // that instance and act on the same one.
            int id = host_.find_instance(e.gauge);
            if (id < 0) id = host_.add_gauge(e.gauge);
            host_.press(id, e.x, e.y);
            releasing_ = true;
            // Worked out from the scenario's times rather than the host's clock, so update steps
            // do not shift it. Even with hold 0 the button stays down until the next release_by or
            // finish.
            release_at_ = start_ + e.time + e.hold;
            break;
        }
        case Kind::Key: host_.sim().trigger(e.event, e.parameter, EventSource::Host); break;
        case Kind::Navigation:
            // A new world is built from the spec on each play, so the scenario stays unchanged and
            // can be played again.
            host_.sim().set_navigation(std::make_shared<NavigationWorld>(*scenario_.navigation()));
            // Follows set_navigation because it works on the world just installed, and lets the
            // receivers hear it at the start time itself.
            host_.sim().navigation()->receive_into(host_.sim());
            break;
    }
}

}  // namespace wex
