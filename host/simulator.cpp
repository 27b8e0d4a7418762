// host/simulator.cpp — token and key-event catalogues, radio arithmetic, the
// stand-in simulator's state and effects.
#include "host/simulator.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <stdexcept>

namespace wex {

// [SECTION] Token catalogue ----------------------------------------------------------

namespace {

// Keeps the simulated aircraft as a table of numbers keyed by token, with two catalogues that name
// the tokens and key events it knows. Quantities change by hand (set, ramp), by key event
// (trigger, then apply) or with time (advance, then step_dynamics), and lookup delivers them into
// the module's records. These sources share the same entries, so a writer cancels the ramp or
// motor that would otherwise overwrite its value on the next step. Frequencies are stored as
// packed decimal digits, and the radio functions convert them to channel numbers or digit fields
// for stepping.
constexpr TokenForm D = TokenForm::Double;
constexpr TokenForm I = TokenForm::Int32;

// The form decides how lookup delivers a token and whether ramp accepts it; the last column is the
// value a new simulator starts with. The frequency defaults read as digits: 0x1050 is 110.50 MHz,
// and 0x0345 with an extension of 0 is 345.0 kHz.
const std::vector<TokenInfo> kTokens = {
    {1, "tick_counter", "counts, 18 per second, 0..65535 round", D, 0},
    {16, "adf_frequency", "frequency word: hundreds, tens, units of kHz", I, 0x0345},
    {18, "adf_frequency_extension", "frequency word: thousands of kHz (bits 8-11), tenths (bits 0-3)", I, 0},
    {24, "nav1_active_frequency", "frequency word, MHz", I, 0x1050},
    {27, "nav2_active_frequency", "frequency word, MHz", I, 0x1230},
    {31, "nav1_dme_distance", "nautical miles", D, 0},
    {35, "nav2_dme_distance", "nautical miles", D, 0},
    {40, "nav1_course_deviation", "needle units, +-127 full scale", D, 0},
    {41, "nav1_glideslope_deviation", "needle units, +-120 full scale", D, 0},
    {43, "nav1_to_from", "0 off, 1 TO, 2 FROM", I, 0},
    {44, "nav1_glideslope_valid", "0 no glideslope, 1 valid", D, 0},
    {45, "nav1_course", "degrees", D, 0},
    {49, "nav1_signal", "signal strength, 0 none", D, 0},
    {50, "nav2_course_deviation", "needle units, +-127 full scale", D, 0},
    {52, "nav2_to_from", "0 off, 1 TO, 2 FROM", I, 0},
    {54, "nav2_course", "degrees", D, 0},
    {58, "nav2_signal", "signal strength, 0 none", D, 0},
    {59, "nav2_relative_bearing", "degrees clockwise from the nose", D, 0},
    {61, "airspeed", "knots indicated", D, 0},
    {69, "turn_ball", "+-127 at the tube's ends, positive right", D, 0},
    {70, "turn_rate", "45 per degree of turn needle", D, 0},
    {73, "gear_warning_speed", "knots; the undercarriage warning sounds below 152", D, 0},
    {74, "altitude", "feet", D, 0},
    {75, "altimeter_setting", "hectopascals", D, 1013.25},
    {77, "pitch", "degrees, nose up positive", D, 0},
    {80, "bank", "degrees, left wing down positive", D, 0},
    {81, "heading", "degrees magnetic", D, 0},
    {116, "airspeed_bug", "knots", D, 100},
    {291, "fuel_left", "83886 per percent of a full tank", D, 8388600},
    {297, "fuel_right", "83886 per percent of a full tank", D, 8388600},
    {326, "air_brake", "0 retracted .. 1 extended", D, 0},
    {328, "flap_lever", "0 UP, 8192 MID, 16384 DOWN", D, 0},
    {329, "flap_position", "0 up .. 16380 fully down, 91 per indicator degree", D, 0},
    {332, "gear_left", "0 up .. 16383 down and locked", D, 16383},
    {333, "gear_right", "0 up .. 16383 down and locked", D, 16383},
    {335, "readout_lighting", "0 off, 1 on", D, 1},
    {351, "load_factor", "624 per g", D, 624},
    {354, "marker_beacon", "0 none, 1 outer (blue), 2 middle (amber), 3 inner (white)", D, 0},
    {372, "dme_auxiliary", "unused by the readouts", D, 0},
    {386, "fuel_remaining", "the counter shows 3.5 per unit", D, 100},
    {550, "nav1_relative_bearing", "degrees clockwise from the nose", D, 0},
    {556, "vertical_speed", "feet per second, climb positive", D, 0},
    {557, "time_of_day", "seconds since midnight", D, 43200},
    {561, "oil_temperature", "degrees Rankine", D, 519.67},
    {562, "oil_pressure", "pounds per square foot", D, 0},
    {567, "exhaust_gas_temperature", "degrees Rankine", D, 519.67},
    {624, "engine_rpm", "percent", D, 0},
    {629, "engine_torque", "fraction of rated torque", D, 0},
    {633, "jet_engine_torque", "dial units, 0..4400", D, 0},
    {638, "fuel_flow", "pounds per hour", D, 0},
    {742, "structural_ice", "0 clear, 1 ice", I, 0},
    {783, "elevator_trim", "radians, nose up positive", D, 0},
    {785, "aileron_trim", "radians, right wing down positive", D, 0},
    {787, "rudder_trim", "radians, nose right positive", D, 0},
    {789, "angle_of_attack", "radians", D, 0},
    {855, "heading_bug", "degrees", D, 0},
    {872, "nav1_standby_frequency", "frequency word, MHz", I, 0x0800},
    {873, "nav2_standby_frequency", "frequency word, MHz", I, 0x0800},
    {kTokenThrottle, "throttle", "0 idle .. 1 full (the stand-in's own)", D, 0},
    {kTokenAutothrottleTarget, "autothrottle_target", "knots, last target received (the stand-in's own)", D, 0},
    {kTokenAutothrottleHold, "autothrottle_hold", "1 while the captured speed is held (the stand-in's own)", D, 0},
};

// trigger passes on only events listed here, and the effect itself sits in the switch of
// Simulator::apply. A new event therefore needs both an entry and a case; with the case alone it
// would be logged as unknown and do nothing.
const std::vector<KeyEventInfo> kEvents = {
    {0x10035, "air_brake_toggle", "extends or retracts the air brake (token 326), one second of travel"},
    {0x1003b, "flaps_up", "flap lever to UP (token 328 = 0); the flaps follow"},
    {0x1003c, "throttle_increase", "throttle lever +0.01; the airspeed follows"},
    {0x1003d, "flaps_mid", "flap lever to MID (token 328 = 8192); the flaps follow"},
    {0x10043, "flaps_down", "flap lever to DOWN (token 328 = 16384); the flaps follow"},
    {0x10044, "throttle_decrease", "throttle lever -0.01; the airspeed follows"},
    {0x10068, "nav1_standby_whole_down", "NAV1 standby -1 MHz, 108 -> 117"},
    {0x10069, "nav1_standby_whole_up", "NAV1 standby +1 MHz, 117 -> 108"},
    {0x1006a, "nav1_standby_fraction_down", "NAV1 standby -50 kHz within the MHz, .00 -> .95"},
    {0x1006b, "nav1_standby_fraction_up", "NAV1 standby +50 kHz within the MHz, .95 -> .00"},
    {0x1006c, "nav2_standby_whole_down", "NAV2 standby -1 MHz, 108 -> 117"},
    {0x1006d, "nav2_standby_whole_up", "NAV2 standby +1 MHz, 117 -> 108"},
    {0x1006e, "nav2_standby_fraction_down", "NAV2 standby -50 kHz within the MHz, .00 -> .95"},
    {0x1006f, "nav2_standby_fraction_up", "NAV2 standby +50 kHz within the MHz, .95 -> .00"},
    {0x10070, "adf_hundreds_up", "ADF +100 kHz (hundreds and thousands, 1700 -> 100)"},
    {0x10071, "adf_tens_up", "ADF tens digit +1, 9 -> 0"},
    {0x10072, "adf_units_up", "ADF units digit +1, 9 -> 0"},
    {0x1007e, "nav1_course_down", "NAV1 course -1 degree, 0 -> 359"},
    {0x1007f, "nav1_course_up", "NAV1 course +1 degree, 359 -> 0"},
    {0x10080, "nav2_course_down", "NAV2 course -1 degree, 0 -> 359"},
    {0x10081, "nav2_course_up", "NAV2 course +1 degree, 359 -> 0"},
    {0x10082, "adf_hundreds_down", "ADF -100 kHz (hundreds and thousands, 100 -> 1700)"},
    {0x10083, "adf_tens_down", "ADF tens digit -1, 0 -> 9"},
    {0x10084, "adf_units_down", "ADF units digit -1, 0 -> 9"},
    {0x100ad, "nav1_active_set", "NAV1 active frequency := the parameter (a frequency word)"},
    {0x10157, "heading_bug_up", "heading bug +1 degree, 359 -> 0"},
    {0x10158, "heading_bug_down", "heading bug -1 degree, 0 -> 359"},
    {0x1015b, "altimeter_setting_up", "altimeter setting +1 hPa, stops at 1050"},
    {0x1015c, "altimeter_setting_down", "altimeter setting -1 hPa, stops at 940"},
    {0x10168, "airspeed_bug_up", "airspeed bug +1 knot, stops at 350"},
    {0x10169, "airspeed_bug_down", "airspeed bug -1 knot, stops at 0"},
    {0x101f5, "autothrottle_target_set", "the autothrottle's target speed := the parameter, knots (recorded)"},
    {0x1022d, "autothrottle_speed_hold", "the autothrottle holds the captured speed (recorded)"},
    {0x1022e, "autothrottle_manual_step", "the autothrottle hands one throttle step to the pilot's lever (recorded)"},
    {0x10390, "nav1_swap", "exchanges NAV1 active and standby"},
    {0x10391, "nav2_standby_50khz_down", "NAV2 standby -50 kHz across the band, 108.00 -> 117.95"},
    {0x10392, "nav2_standby_50khz_up", "NAV2 standby +50 kHz across the band, 117.95 -> 108.00"},
    {0x10393, "nav2_standby_set", "NAV2 standby frequency := the parameter (a frequency word)"},
    {0x10394, "nav2_swap", "exchanges NAV2 active and standby"},
    {0x10395, "adf_tenths_down", "ADF tenths digit -1, 0 -> 9"},
    {0x10396, "adf_tenths_up", "ADF tenths digit +1, 9 -> 0"},
};

}  // namespace

const std::vector<TokenInfo>& token_catalogue() { return kTokens; }

const TokenInfo* find_token(int32_t number) {
    for (const auto& t : kTokens)
        if (t.number == number) return &t;
    return nullptr;
}

const TokenInfo* find_token(std::string_view name) {
    for (const auto& t : kTokens)
        if (name == t.name) return &t;
    return nullptr;
}

namespace {
// Decimal or 0x-hex, the whole text.
std::optional<int64_t> parse_number(std::string_view text) {
    int base = 10;
    // The prefix counts only when something follows it. A bare "0x" is read as decimal, stops at
    // the x and is rejected below.
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        text.remove_prefix(2);
        base = 16;
    }
    if (text.empty()) return std::nullopt;
    int64_t n = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n, base);
    // Checking the end pointer refuses trailing characters such as "12a", which from_chars alone
    // would accept as 12; the error code catches overflow and text without digits.
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return n;
}
}  // namespace

const TokenInfo* find_token_spec(std::string_view spec) {
    // Names are tried before numbers, so "altitude", "74" and "0x4a" all find the same entry. The
    // range check comes before the narrowing, since a larger number could otherwise wrap round
    // onto a real token.
    if (const TokenInfo* t = find_token(spec)) return t;
    auto n = parse_number(spec);
    if (!n || *n < INT32_MIN || *n > INT32_MAX) return nullptr;
    return find_token(static_cast<int32_t>(*n));
}

const std::vector<KeyEventInfo>& key_event_catalogue() { return kEvents; }

const KeyEventInfo* find_key_event(uint32_t number) {
    for (const auto& e : kEvents)
        if (e.number == number) return &e;
    return nullptr;
}

const KeyEventInfo* find_key_event(std::string_view name) {
    for (const auto& e : kEvents)
        if (name == e.name) return &e;
    auto n = parse_number(name);
    // The same fallback to numbers as for tokens, but limited to the unsigned 32-bit range, so
    // negative text finds nothing.
    if (!n || *n < 0 || *n > UINT32_MAX) return nullptr;
    return find_key_event(static_cast<uint32_t>(*n));
}

// [SECTION] Radio arithmetic ---------------------------------------------------------

constexpr int kNavChannels = 200;  // 108.00 .. 117.95 in 50 kHz

// Turns a frequency word into a channel number, 0 for 108.00 up to 199 for 117.95, or nothing when
// a digit exceeds 9 or the MHz lie outside the band. The leading 1 of the frequency is implied:
// 0x1050 has the digits 1, 0, 5, 0, so 110 MHz, and the channel is 2 x 20 + 5 x 2 + 0 = 50. A last
// digit of 5 to 9 counts as the upper 50 kHz half.
std::optional<int> nav_channel(uint32_t word) {
    const uint32_t d[4] = {(word >> 12) & 0xf, (word >> 8) & 0xf, (word >> 4) & 0xf, word & 0xf};
    for (uint32_t digit : d)
        if (digit > 9) return std::nullopt;
    const int mhz = 100 + static_cast<int>(d[0] * 10 + d[1]);
    if (mhz < 108 || mhz > 117) return std::nullopt;
    return (mhz - 108) * 20 + static_cast<int>(d[2]) * 2 + (d[3] >= 5 ? 1 : 0);
}

// The inverse of nav_channel, for any integer: the double remainder folds negative channels too,
// because % keeps the sign in C++. Channel -1 becomes 199, which gives 117 MHz, tenths 9 and
// hundredths 5, so 0x1795.
uint32_t nav_word(int channel) {
    channel = ((channel % kNavChannels) + kNavChannels) % kNavChannels;
    const int mhz = 108 + channel / 20;
    const int tenths = (channel % 20) / 2;
    const int hundredths = (channel % 2) * 5;
    return static_cast<uint32_t>(((mhz - 100) / 10) << 12 | ((mhz - 100) % 10) << 8 | tenths << 4 | hundredths);
}

// Prints the four digits as they stand, without checking the band; 0x1050 gives "110.50".
std::string nav_text(uint32_t word) {
    return "1" + std::to_string((word >> 12) & 0xf) + std::to_string((word >> 8) & 0xf) + "." +
           std::to_string((word >> 4) & 0xf) + std::to_string(word & 0xf);
}

std::optional<uint32_t> parse_nav_frequency(std::string_view text) {
    // "1dd.dd" exactly.
    if (text.size() != 6 || text[0] != '1' || text[3] != '.') return std::nullopt;
    for (int i : {1, 2, 4, 5})
        if (text[i] < '0' || text[i] > '9') return std::nullopt;
    const uint32_t word = static_cast<uint32_t>((text[1] - '0') << 12 | (text[2] - '0') << 8 | (text[4] - '0') << 4 |
                                                (text[5] - '0'));
    // The digits alone are not enough. "118.00" fails because it is outside the band, and "110.53"
    // because its last digit is neither 0 nor 5; nav_channel would have rounded that one down to a
    // channel.
    if (!nav_channel(word) || (word & 0xf) % 5 != 0) return std::nullopt;
    return word;
}

std::optional<double> parse_time_of_day(std::string_view text) {
    // hh:mm, then optionally :ss and a fraction; one or two digits for the hours.
    auto digits = [&](size_t at, size_t n) -> std::optional<int> {
        // Running past the end is a parse failure, so the callers below need no length checks of
        // their own.
        if (at + n > text.size()) return std::nullopt;
        int v = 0;
        for (size_t i = at; i < at + n; ++i) {
            if (text[i] < '0' || text[i] > '9') return std::nullopt;
            v = v * 10 + (text[i] - '0');
        }
        return v;
    };
    const size_t colon = text.find(':');
    // The colon's position is also the number of hour digits, which is why only 1 and 2 are
    // allowed: "7:05" and "07:05" both give 25500 seconds.
    if (colon != 1 && colon != 2) return std::nullopt;
    const auto h = digits(0, colon), m = digits(colon + 1, 2);
    if (!h || !m || *h > 23 || *m > 59) return std::nullopt;
    double seconds = *h * 3600.0 + *m * 60.0;
    // The minutes were read successfully, so the text is at least this long and the index is
    // either its end or a valid character.
    size_t at = colon + 3;
    if (at == text.size()) return seconds;
    if (text[at] != ':') return std::nullopt;
    const auto s = digits(at + 1, 2);
    if (!s || *s > 59) return std::nullopt;
    seconds += *s;
    at += 3;
    if (at == text.size()) return seconds;
    // A point must be followed by at least one digit; "12:00:30." is refused, while "12:00:30.5"
    // gives 43230.5.
    if (text[at] != '.' || at + 1 == text.size()) return std::nullopt;
    double scale = 0.1;
    for (size_t i = at + 1; i < text.size(); ++i, scale /= 10) {
        if (text[i] < '0' || text[i] > '9') return std::nullopt;
        seconds += (text[i] - '0') * scale;
    }
    return seconds;
}

// Steps the MHz and keeps the fraction, without carrying between them. From 117.95, channel 199,
// the MHz part is 9 and the fraction 19; one step up folds the MHz to 0 and gives channel 19,
// 108.95. A word that is no valid channel is treated as 108.00.
uint32_t nav_whole_step(uint32_t word, int direction) {
    const int ch = nav_channel(word).value_or(0);
    const int mhz = ch / 20, within = ch % 20;
    return nav_word(((mhz + direction) % 10 + 10) % 10 * 20 + within);
}

// The counterpart of nav_whole_step: the fraction goes round its 20 channels and the MHz stay, so
// 110.95 plus one step is 110.00, not 111.00.
uint32_t nav_fraction_step(uint32_t word, int direction) {
    const int ch = nav_channel(word).value_or(0);
    const int mhz = ch / 20, within = ch % 20;
    return nav_word(mhz * 20 + ((within + direction) % 20 + 20) % 20);
}

// Here the step does carry into the MHz, and nav_word closes the band at its ends: 108.95 goes up
// to 109.00, and 108.00 goes down to 117.95.
uint32_t nav_50khz_step(uint32_t word, int direction) { return nav_word(nav_channel(word).value_or(0) + direction); }

// Joins the two ADF words into decimal fields. The hundreds field covers thousands and hundreds
// together: 0x0234 with 0x0100 gives hundreds 12, tens 3, units 4, tenths 0, so 1234.0 kHz. A
// digit above 9 counts as 0.
AdfFrequency adf_from_words(uint32_t w16, uint32_t w18) {
    auto digit = [](uint32_t v) { return static_cast<int>(v > 9 ? 0 : v); };
    AdfFrequency f;
    f.hundreds = digit((w18 >> 8) & 0xf) * 10 + digit((w16 >> 8) & 0xf);
    // Keeps the hundreds in the 1 to 17 that the step events cycle through, so two zero words read
    // as 100.0 kHz.
    if (f.hundreds < 1 || f.hundreds > 17) f.hundreds = std::clamp(f.hundreds, 1, 17);
    f.tens = digit((w16 >> 4) & 0xf);
    f.units = digit(w16 & 0xf);
    f.tenths = digit(w18 & 0xf);
    return f;
}

// Holds only the last digit of the hundreds field; adf_word18 carries the rest, so both words must
// be written together. Hundreds 12 is stored as 2 here and as 1 there.
uint32_t adf_word16(const AdfFrequency& f) {
    return static_cast<uint32_t>((f.hundreds % 10) << 8 | f.tens << 4 | f.units);
}

uint32_t adf_word18(const AdfFrequency& f) { return static_cast<uint32_t>((f.hundreds / 10) << 8 | f.tenths); }

// [SECTION] Simulator ----------------------------------------------------------------

namespace {
// Brings an angle into 0 up to but not including 360. fmod keeps the sign, so -1 needs a turn
// added to become 359. A tiny negative angle can round to exactly 360 in that addition, which the
// last test turns into 0.
double wrap_degrees(double d) {
    d = std::fmod(d, 360.0);
    if (d < 0) d += 360.0;
    if (d >= 360.0) d -= 360.0;
    return d;
}
// Adding 10 before the second remainder makes a step below zero go round: -1 becomes 9.
int wrap_digit(int d) { return (d % 10 + 10) % 10; }

// The flap position the lever commands: the indicator's UP, MID and DOWN marks
// (0, 60 and 180 degrees) for the lever's three detents, linear between them.
double flap_target(double lever) {
    // Levers outside the detents' range act as UP or DOWN. In flap units of 91 per indicator
    // degree, MID is 60 x 91 = 5460 and DOWN is 180 x 91 = 16380; a lever of 12288, halfway
    // between them, gives 10920, or 120 degrees.
    lever = std::clamp(lever, 0.0, 16384.0);
    if (lever <= 8192.0) return lever / 8192.0 * 5460.0;
    return 5460.0 + (lever - 8192.0) / 8192.0 * (16380.0 - 5460.0);
}

// A motor's travel: `position` moves toward `target` by at most `step`.
// Returns true once it is there.
bool travel_toward(double& position, double target, double step) {
    // Testing the remaining distance first prevents overshooting and swinging about the target.
    // With a step of 0.1 toward 1, a position of 0.95 lands on 1 and reports arrival, while 0.5
    // only moves to 0.6. The callers store the negated result as their moving flag.
    if (std::abs(target - position) <= step) {
        position = target;
        return true;
    }
    position += target > position ? step : -step;
    return false;
}
}  // namespace

// Seeds every catalogued token, so value's fallback of 0 matters only for tokens outside the
// catalogue.
Simulator::Simulator() {
    for (const auto& t : kTokens) values_[t.number] = t.default_value;
}

// Indexing creates a missing entry, unlike value, which only reads.
double& Simulator::slot(int32_t token) { return values_[token]; }

// Writes without checking the value or stopping ramps and motors. Callers see to that themselves;
// outside input belongs in set.
void Simulator::put(int32_t token, double value) { values_[token] = value; }

double Simulator::value(int32_t token) const {
    auto it = values_.find(token);
    return it == values_.end() ? 0.0 : it->second;
}

// Throws for an unknown spec, whereas the overload taking a number quietly returns 0 for a token
// it does not hold.
double Simulator::value(std::string_view spec) const {
    const TokenInfo* t = find_token_spec(spec);
    if (!t) throw std::invalid_argument("unknown token \"" + std::string(spec) + "\"");
    return value(t->number);
}

int32_t Simulator::int_value(int32_t token) const {
    // Integer tokens hold a whole number in -2^31 .. 2^32-1; the low 32 bits
    // are what the simulator delivers.
    const double v = value(token);
    // Converting NaN or infinity to an integer is undefined in C++, so such a value is delivered
    // as 0.
    if (!std::isfinite(v)) return 0;
    // The 64-bit step lets both signed and unsigned values through: 4294967295 becomes 0xFFFFFFFF
    // and is delivered as -1, the same bits a stored -1 gives.
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<int64_t>(v)));
}

// Returns the reason as text instead of throwing, so a caller can test a value without an
// exception; check_value adds the token's number and name and throws.
std::string token_value_problem(const TokenInfo& t, double v) {
    if (!std::isfinite(v)) return "the value must be a finite number";
    if (t.form == TokenForm::Int32 && (v != std::trunc(v) || v < -2147483648.0 || v > 4294967295.0))
        return "the value must be a whole number from -2147483648 to 4294967295";
    // A clock reads a time of day within one day; midnight is 0, and the day
    // goes round from there as time passes.
    if (t.number == 557 && (v < 0 || v >= Simulator::kDayLength))
        return "a time of day is 0 (midnight) to under 86400 seconds";
    return "";
}

namespace {
void check_value(const TokenInfo& t, double v) {
    const std::string problem = token_value_problem(t, v);
    if (!problem.empty())
        throw std::invalid_argument("token " + std::to_string(t.number) + " (" + t.name + "): " + problem);
}
}  // namespace

void Simulator::set(int32_t token, double v) {
    const TokenInfo* t = find_token(token);
    if (!t) throw std::invalid_argument("unknown token " + std::to_string(token));
    // The checks come before any change, so a refused value leaves the simulator as it was, with a
    // running ramp still in place.
    check_value(*t, v);
    // A ramp left in place would overwrite the new value on the next step.
    ramps_.erase(token);
    put(token, v);
    // A quantity put somewhere by hand stays there until it is commanded again.
    if (token == 329) flaps_moving_ = false;
    // Putting the lever somewhere is a command, so the flap motor starts; putting the flaps
    // themselves somewhere stops it.
    if (token == 328) flaps_moving_ = true;
    if (token == 326) {
        air_brake_moving_ = false;
        // The toggle event reverses this target, not the position. A brake put at 0.3 counts as
        // extended, so the next toggle retracts it.
        air_brake_target_ = v > 0 ? 1.0 : 0.0;
    }
    // An airspeed put by hand trims the throttle to hold it; moving the throttle
    // lets the airspeed follow again.
    if (token == 61) {
        put(kTokenThrottle, std::clamp(v / kSpeedAtFullThrottle, 0.0, 1.0));
        speed_driven_ = false;
    }
    // Covers a throttle put by hand; step_dynamics then moves the airspeed toward the speed of
    // that setting.
    if (token == kTokenThrottle) speed_driven_ = true;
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
    // Intermediate values of a frequency word or a flag would be meaningless, for example digits
    // that belong to no frequency.
    if (t->form != TokenForm::Double)
        throw std::invalid_argument("token " + std::to_string(token) + " (" + t->name +
                                    ") holds a word or a flag and cannot be ramped");
    if (!std::isfinite(seconds) || seconds < 0)
        throw std::invalid_argument("a ramp's duration must be a number of seconds, 0 or more");
    // Handled as a plain set, which also keeps a zero duration out of the division in
    // step_dynamics.
    if (seconds == 0) {
        set(token, target);
        return;
    }
    // The ramp starts from wherever the quantity stands now, even in the middle of an earlier
    // ramp, so it does not jump.
    const double from = value(token);
    set(token, from);  // stops whatever moved the quantity
    // Must follow the set above, which erases any ramp of this token. Progress is measured from
    // this start time.
    ramps_[token] = Ramp{from, target, time_, seconds};
}

void Simulator::lookup(ModuleVar& var) {
    // Token 0 returns before anything is written, so the record keeps its contents.
    if (var.token == 0) return;
    const TokenInfo* t = find_token(var.token);
    // An unknown token is counted but still answered, as a double. The copy below must run before
    // the new value is written, or previous would receive the new value.
    if (!t) ++unknown_lookups_[var.token];
    // The previous field keeps what the record held, in whichever form.
    std::memcpy(&var.previous, reinterpret_cast<const unsigned char*>(&var) + offsetof(ModuleVar, value),
                sizeof var.previous);
    if (t && t->form == TokenForm::Int32)
        var_set_int(var, int_value(var.token));
    else
        var_set_double(var, value(var.token));
}

// Every event is logged with its time and source before it takes effect, including unknown ones,
// which then change nothing.
void Simulator::trigger(uint32_t event, uint32_t parameter, EventSource source) {
    const bool known = find_key_event(event) != nullptr;
    key_log_.push_back(KeyEventRecord{event, parameter, time_, source, known});
    if (known) apply(event, parameter);
}

void Simulator::apply(uint32_t event, uint32_t parameter) {
    auto word = [&](int32_t token) { return static_cast<uint32_t>(int_value(token)); };
    // Words go in without erasing a ramp, since ramp refuses integer tokens.
    auto put_word = [&](int32_t token, uint32_t w) { put(token, static_cast<double>(w)); };
    // Reads and rewrites both words around each change because the hundreds field spans them:
    // stepping hundreds from 9 to 10 clears the digit in token 16 and sets the one in token 18.
    auto adf_step = [&](auto change) {
        AdfFrequency f = adf_from_words(word(16), word(18));
        change(f);
        put_word(16, adf_word16(f));
        put_word(18, adf_word18(f));
    };
    auto degrees_step = [&](int32_t token, double d) {
        ramps_.erase(token);
        put(token, wrap_degrees(value(token) + d));
    };
    // Clamps the result, not the step, so a value put outside the limits by hand comes back
    // inside: an altimeter setting of 900 goes to 940 on a step either way.
    auto clamped_step = [&](int32_t token, double d, double lo, double hi) {
        ramps_.erase(token);
        put(token, std::clamp(value(token) + d, lo, hi));
    };
    // The lever takes over from any ramp of the airspeed or of the throttle itself. Without
    // erasing the airspeed ramp, the next step would set the throttle back from the ramped speed.
    auto throttle_step = [&](double d) {
        put(kTokenThrottle, std::clamp(value(kTokenThrottle) + d, 0.0, 1.0));
        ramps_.erase(61);
        ramps_.erase(kTokenThrottle);
        speed_driven_ = true;
    };
    // Both ramps are dropped, because ramps run after the motor in step_dynamics and would undo
    // its travel or the lever's new position.
    auto flaps = [&](double lever) {
        ramps_.erase(328);
        ramps_.erase(329);
        put(328, lever);
        flaps_moving_ = true;
    };

    switch (event) {
        case 0x10035:
            // Flips the commanded end, so a second press in mid-travel reverses the brake from
            // where it is.
            air_brake_target_ = air_brake_target_ > 0 ? 0.0 : 1.0;
            air_brake_moving_ = true;
            ramps_.erase(326);
            break;
        case 0x1003b: flaps(0); break;
        case 0x1003d: flaps(8192); break;
        case 0x10043: flaps(16384); break;
        case 0x1003c: throttle_step(+kThrottleStep); break;
        case 0x10044: throttle_step(-kThrottleStep); break;
        case 0x10068: put_word(872, nav_whole_step(word(872), -1)); break;
        case 0x10069: put_word(872, nav_whole_step(word(872), +1)); break;
        case 0x1006a: put_word(872, nav_fraction_step(word(872), -1)); break;
        case 0x1006b: put_word(872, nav_fraction_step(word(872), +1)); break;
        case 0x1006c: put_word(873, nav_whole_step(word(873), -1)); break;
        case 0x1006d: put_word(873, nav_whole_step(word(873), +1)); break;
        case 0x1006e: put_word(873, nav_fraction_step(word(873), -1)); break;
        case 0x1006f: put_word(873, nav_fraction_step(word(873), +1)); break;
        // The hundreds run from 1 to 17 with no 0, hence the remainder before adding 1: 16 goes to
        // 17, and 17 goes to 1.
        case 0x10070: adf_step([](AdfFrequency& f) { f.hundreds = f.hundreds % 17 + 1; }); break;
        // Adding 15 is one step down with the range shifted to start at 0: 1 gives 16 % 17 + 1 =
        // 17, and 17 gives 32 % 17 + 1 = 16.
        case 0x10082: adf_step([](AdfFrequency& f) { f.hundreds = (f.hundreds + 15) % 17 + 1; }); break;
        case 0x10071: adf_step([](AdfFrequency& f) { f.tens = wrap_digit(f.tens + 1); }); break;
        case 0x10083: adf_step([](AdfFrequency& f) { f.tens = wrap_digit(f.tens - 1); }); break;
        case 0x10072: adf_step([](AdfFrequency& f) { f.units = wrap_digit(f.units + 1); }); break;
        case 0x10084: adf_step([](AdfFrequency& f) { f.units = wrap_digit(f.units - 1); }); break;
        case 0x10396: adf_step([](AdfFrequency& f) { f.tenths = wrap_digit(f.tenths + 1); }); break;
        case 0x10395: adf_step([](AdfFrequency& f) { f.tenths = wrap_digit(f.tenths - 1); }); break;
        case 0x1007e: degrees_step(45, -1); break;
        case 0x1007f: degrees_step(45, +1); break;
        case 0x10080: degrees_step(54, -1); break;
        case 0x10081: degrees_step(54, +1); break;
        case 0x10157: degrees_step(855, +1); break;
        case 0x10158: degrees_step(855, -1); break;
        case 0x1015b: clamped_step(75, +1, 940, 1050); break;
        case 0x1015c: clamped_step(75, -1, 940, 1050); break;
        case 0x10168: clamped_step(116, +1, 0, 350); break;
        case 0x10169: clamped_step(116, -1, 0, 350); break;
        case 0x100ad:
            // A parameter that is no valid NAV channel, such as 0x0700 for 107.00, leaves the
            // frequency unchanged.
            if (nav_channel(parameter)) put_word(24, parameter);
            break;
        case 0x10393:
            if (nav_channel(parameter)) put_word(873, parameter);
            break;
        case 0x10390: {
            // Both values are already stored words, so they are exchanged as numbers without
            // decoding.
            const double a = value(24);
            put(24, value(872));
            put(872, a);
            break;
        }
        case 0x10394: {
            const double a = value(27);
            put(27, value(873));
            put(873, a);
            break;
        }
        case 0x10391: put_word(873, nav_50khz_step(word(873), -1)); break;
        case 0x10392: put_word(873, nav_50khz_step(word(873), +1)); break;
        case 0x101f5:
            // The parameter's bits are read as signed, so 0xFFFFFFFF is recorded as -1 knot. A new
            // target also ends any hold of the previous speed.
            put(kTokenAutothrottleTarget, static_cast<double>(static_cast<int32_t>(parameter)));
            put(kTokenAutothrottleHold, 0);
            break;
        case 0x1022d: put(kTokenAutothrottleHold, 1); break;
        case 0x1022e: put(kTokenAutothrottleHold, 0); break;
        default: break;
    }
}

void Simulator::advance(double seconds) {
    if (!std::isfinite(seconds) || seconds < 0)
        throw std::invalid_argument("simulated time only runs forward: a step must be 0 seconds or more");
    if (seconds == 0) return;
    // The clock moves before the dynamics because ramps compute their progress from time_; in the
    // other order they would lag one step.
    time_ += seconds;
    step_dynamics(seconds);
}

void Simulator::step_dynamics(double dt) {
    // Time of day, round the clock.
    slot(557) = std::fmod(value(557) + dt, kDayLength);
    if (slot(557) < 0) slot(557) += kDayLength;

    // The tick counter: whole counts at 18 per second. The tolerance keeps a
    // step of exactly 1/18 s from losing a count to rounding.
    counter_phase_ += dt * kTickCounterRate;
    const double whole = std::floor(counter_phase_ + 1e-9);
    // When the tolerance grants a count slightly early, the subtraction leaves a tiny negative
    // phase, which is cut to 0.
    counter_phase_ = std::max(0.0, counter_phase_ - whole);
    const double counter = std::fmod(value(1) + whole, static_cast<double>(kTickCounterWrap));
    slot(1) = counter;

    // Flaps move toward the lever's position at their motor's rate.
    if (flaps_moving_) flaps_moving_ = !travel_toward(slot(329), flap_target(value(328)), kFlapRate * dt);

    // Air brake travel.
    if (air_brake_moving_) air_brake_moving_ = !travel_toward(slot(326), air_brake_target_, kAirBrakeRate * dt);

    // Airspeed settles toward the level-flight speed of the throttle setting.
    if (speed_driven_) {
        const double target = value(kTokenThrottle) * kSpeedAtFullThrottle;
        const double speed = value(61);
        // An airspeed ramp has priority, so the throttle does not pull against it.
        if (speed != target && !ramps_.count(61)) {
            // The exponential makes the approach independent of the step size: two half steps end
            // where one whole step does, apart from rounding. A step as long as the time constant
            // closes about 63 percent of the gap.
            const double next = speed + (target - speed) * (1.0 - std::exp(-dt / kSpeedTimeConstant));
            // An exponential approach gets ever closer without a definite end, so the last sliver
            // is snapped to the target and later steps have nothing to do.
            slot(61) = std::abs(next - target) < 1e-6 ? target : next;
        }
    }

    // Ramps last: a ramped quantity goes where the ramp says.
    for (auto it = ramps_.begin(); it != ramps_.end();) {
        const Ramp& r = it->second;
        // The fraction is capped at 1, so a step past the end stops at the ramp's target. Going
        // from 0 to 100 in 10 seconds, 2.5 seconds after the start gives 0.25 and a value of 25.
        const double f = std::min(1.0, (time_ - r.start) / r.duration);
        const double v = r.from + (r.to - r.from) * f;
        slot(it->first) = v;
        // Keeps the throttle matched to the ramped airspeed, so the speed has no reason to drift
        // once the ramp ends.
        if (it->first == 61) slot(kTokenThrottle) = std::clamp(v / kSpeedAtFullThrottle, 0.0, 1.0);
        if (it->first == kTokenThrottle) speed_driven_ = true;
        if (f >= 1.0)
            it = ramps_.erase(it);
        else
            ++it;
    }
}

}  // namespace wex
