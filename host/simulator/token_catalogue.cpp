// host/simulator/token_catalogue.cpp — the token rows, their index, and their values as text.
#include "host/simulator/token_catalogue.h"

#include <charconv>

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <stdexcept>

#include "host/simulator/letter_case.h"
#include "host/simulator/numbers.h"
#include "host/simulator/simulator.h"
#include "host/simulator/token_values.h"

namespace wex {

// [SECTION] The rows -------------------------------------------------------------------

namespace {

// The arguments follow the column order of the .def rows, which differs from TokenInfo's field
// order, so the initialiser puts each one in its place. A field added to TokenInfo has to be
// fitted in here too.
TokenInfo make_row(int32_t number, const char* name, TokenForm form, ValueKind kind, double default_value, double low,
                   double high, const char* shown, const char* unit) {
    TokenInfo t{number, name, unit, form, default_value, kind, low, high, shown};
    // An enumeration's range comes from its names and replaces whatever low and high the row gave:
    // "A|B|C" has two bars, so it runs 0 .. 2.
    if (kind == ValueKind::Enumeration) {
        t.low = 0;
        t.high = static_cast<double>(std::count(shown, shown + std::char_traits<char>::length(shown), '|'));
    }
    return t;
}

// Each row becomes one make_row call with its trailing comma, and #name turns the token's name
// into the string that find_token compares.
#define WEX_TOKEN(name, number, form, kind, default_value, low, high, shown, unit) \
    make_row(number, #name, TokenForm::form, ValueKind::kind, default_value, low, high, shown, unit),
// A row's position here is its row number everywhere else: the index, token_row and the slots in
// TokenValues all count in this order.
const std::vector<TokenInfo> kTokens = {
#include "sim/tokens.def"
#include "host/simulator/stand_in_tokens.def"
};
#undef WEX_TOKEN

// Token numbers are small: one index entry per number up to the largest.
std::vector<int16_t> make_token_index() {
    int32_t largest = 0;
    for (const TokenInfo& t : kTokens) largest = std::max(largest, t.number);
    // -1 marks a number no token has, so the gap between the two groups of numbers costs two bytes
    // an entry and needs no search.
    std::vector<int16_t> index(static_cast<size_t>(largest) + 1, -1);
    // The first row with a number keeps it; a later row with the same number is reached by name
    // only. Entries are int16_t, so row numbers have to stay within 32767.
    for (size_t i = 0; i < kTokens.size(); ++i)
        if (kTokens[i].number >= 0 && index[static_cast<size_t>(kTokens[i].number)] < 0)
            index[static_cast<size_t>(kTokens[i].number)] = static_cast<int16_t>(i);
    return index;
}
// After kTokens, in the same file: made when the program starts, in order.
const std::vector<int16_t> kTokenIndex = make_token_index();

}  // namespace

const std::vector<TokenInfo>& token_catalogue() { return kTokens; }

int token_row(int32_t number) {
    // Past this check the result may still be -1, from a gap in the index.
    if (number < 0 || static_cast<size_t>(number) >= kTokenIndex.size()) return -1;
    return kTokenIndex[static_cast<size_t>(number)];
}

// The pointer stays good while the program runs, since kTokens is const and its rows never move.
const TokenInfo* find_token(int32_t number) {
    const int i = token_row(number);
    return i < 0 ? nullptr : &kTokens[static_cast<size_t>(i)];
}

// A search through the rows, exact in letter case, unlike the names of an enumeration's values.
const TokenInfo* find_token(std::string_view name) {
    for (const auto& t : kTokens)
        if (name == t.name) return &t;
    return nullptr;
}

// The name is tried first, then the number. The range is checked before the cast, which could
// otherwise wrap a large number round to an unrelated token's.
const TokenInfo* find_token_spec(std::string_view spec) {
    if (const TokenInfo* t = find_token(spec)) return t;
    const auto n = parse_whole_number(spec);
    if (!n || *n < INT32_MIN || *n > INT32_MAX) return nullptr;
    return find_token(static_cast<int32_t>(*n));
}

// An integer token accepts both the signed and the unsigned reading of its 32 bits, so -1 and
// 4294967295 both pass, while 1.5 does not. A Double token only has to be finite.
std::string token_value_problem(const TokenInfo& t, double v) {
    if (!std::isfinite(v)) return "the value must be a finite number";
    if (t.form == TokenForm::Int32 && (v != std::trunc(v) || v < -2147483648.0 || v > 4294967295.0))
        return "the value must be a whole number from -2147483648 to 4294967295";
    return "";
}

// The views point into the row's own shown string, so nothing is copied and they last as long as
// that string does.
std::vector<std::string_view> token_labels(const TokenInfo& t) {
    std::vector<std::string_view> labels;
    if (t.kind != ValueKind::Enumeration) return labels;
    std::string_view rest = t.shown;
    // Each pass takes the name before the next bar and drops both: "A|B" gives A here and leaves
    // B, which the push after the loop adds.
    for (size_t bar; (bar = rest.find('|')) != std::string_view::npos; rest.remove_prefix(bar + 1))
        labels.push_back(rest.substr(0, bar));
    labels.push_back(rest);
    return labels;
}

bool token_takes_text(const TokenInfo& t) { return t.kind != ValueKind::Number; }

// [SECTION] The token slots ----------------------------------------------------------------

TokenValues::TokenValues() : catalogue_(kTokens.data()), index_(kTokenIndex.data()), index_size_(kTokenIndex.size()) {
    values_.reserve(kTokens.size());
    // One value per row in row order, so the same row number serves at_row, info and the
    // catalogue.
    for (const auto& t : kTokens) values_.push_back(t.default_value);
}

// Throws even when the caller means only to read; get gives 0 instead for a number outside the
// catalogue.
double& TokenValues::operator[](int32_t token) {
    const int i = row(token);
    if (i < 0)
        throw std::logic_error("the simulator writes token " + std::to_string(token) + ", which it does not have");
    return values_[static_cast<size_t>(i)];
}

// [SECTION] Values as text -----------------------------------------------------------------

namespace {

std::string quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

// The 32 bits a word token delivers, when the value is one it can hold.
std::optional<uint32_t> word_of(double v) {
    if (!std::isfinite(v) || v != std::trunc(v) || v < -2147483648.0 || v > 4294967295.0) return std::nullopt;
    // Through int64_t, because converting a negative double straight to an unsigned type is
    // undefined; this way -1 becomes 0xffffffff.
    return static_cast<uint32_t>(static_cast<int64_t>(v));
}

std::string word_hex(uint32_t w) {
    static const char digits[] = "0123456789abcdef";
    std::string s;
    // Digits come out lowest first and go in at the front. The loop body runs at least once, so 0
    // yields a digit, then padding makes it "0x0000"; 0xa00 becomes "0x0a00".
    do {
        s.insert(s.begin(), digits[w & 0xf]);
        w >>= 4;
    } while (w != 0);
    if (s.size() < 4) s.insert(0, 4 - s.size(), '0');
    return "0x" + s;
}

// An ADF frequency's places, thousands to tenths; -1 for a place written _.
using AdfPlaces = std::array<int, 5>;

// "1345.5" or "345.5" (the thousands 0), any place possibly _: "_345._".
std::optional<AdfPlaces> adf_places(std::string_view text) {
    // The length is tested first, so the index size - 2 cannot run below zero on a short text.
    if ((text.size() != 5 && text.size() != 6) || text[text.size() - 2] != '.') return std::nullopt;
    AdfPlaces places{0, 0, 0, 0, 0};
    // Five characters have no thousands, so filling starts at the hundreds and the thousands stay
    // 0. "_345._" gives -1, 3, 4, 5, -1.
    size_t place = text.size() == 6 ? 0 : 1;
    for (size_t i = 0; i < text.size(); ++i) {
        if (i == text.size() - 2) continue;  // the point
        const char c = text[i];
        if (c == '_') places[place] = -1;
        else if (c >= '0' && c <= '9') places[place] = c - '0';
        else return std::nullopt;
        ++place;
    }
    return places;
}

// The word of an ADF frequency (or picture) the token keeps; nothing when a
// place it holds is _ or the frequency lies outside the band.
std::optional<uint32_t> adf_word_of(ValueKind kind, const AdfPlaces& p) {
    // The band can be checked only when every place is known. A picture such as "_345._" skips it,
    // since the other word holds the missing digits.
    const bool whole = std::none_of(p.begin(), p.end(), [](int d) { return d < 0; });
    if (whole) {
        // Counted in tenths of a kHz to stay in integers: 1345.5 is 13455.
        const int tenths = p[0] * 10000 + p[1] * 1000 + p[2] * 100 + p[3] * 10 + p[4];
        if (tenths < 1000 || tenths > 17999) return std::nullopt;  // 100.0 .. 1799.9 kHz
    }
    // One decimal digit per four bits: 3, 4, 5 become 0x345, and the thousands and tenths are
    // dropped without complaint.
    if (kind == ValueKind::AdfWord) {
        if (p[1] < 0 || p[2] < 0 || p[3] < 0) return std::nullopt;
        return static_cast<uint32_t>(p[1] << 8 | p[2] << 4 | p[3]);
    }
    // The thousands digit is limited here as well because a picture skipped the band check:
    // "2___.5" is refused, "1___.5" gives 0x105.
    if (p[0] < 0 || p[4] < 0 || p[0] > 1) return std::nullopt;
    return static_cast<uint32_t>(p[0] << 8 | p[4]);
}

// The picture of an ADF word, "_345._" or "1___.5"; nothing when the word is
// not one its token holds.
std::optional<std::string> adf_picture(ValueKind kind, uint32_t w) {
    auto digit = [](uint32_t d) { return static_cast<char>('0' + d); };
    std::string s;
    if (kind == ValueKind::AdfWord) {
        // Each group of four bits must be a decimal digit, so 0x3a5 has no picture. This also
        // keeps digit() within '0' .. '9'.
        if (w > 0xfff || ((w >> 8) & 0xf) > 9 || ((w >> 4) & 0xf) > 9 || (w & 0xf) > 9) return std::nullopt;
        s = {'_', digit(w >> 8), digit((w >> 4) & 0xf), digit(w & 0xf), '.', '_'};
    } else {
        // The mask leaves bit 8 for the thousands and the low four bits for the tenths: 0x105
        // passes, 0x205 does not.
        if ((w & ~0x10fu) != 0 || (w & 0xf) > 9) return std::nullopt;
        s = {digit(w >> 8), '_', '_', '_', '.', digit(w & 0xf)};
    }
    return s;
}

// "10:30:15", with the fraction of a second when there is one ("10:30:15.5").
std::optional<std::string> clock_text(double seconds) {
    if (!std::isfinite(seconds) || seconds < 0 || seconds >= Simulator::kDayLength) return std::nullopt;
    // In milliseconds, short of midnight: 86399.9999 is 23:59:59.999, not 24:00:00.
    const long long ms = std::min(std::llround(seconds * 1000), 86399999LL);
    char text[32];
    // For 37815 s, ms is 37815000: 10 hours, 630 % 60 = 30 minutes, 37815 % 60 = 15 seconds.
    std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld", ms / 3600000, ms / 60000 % 60, ms / 1000 % 60);
    std::string s = text;
    if (ms % 1000 != 0) {
        std::snprintf(text, sizeof text, ".%03lld", ms % 1000);
        s += text;
        // Trailing zeros go, so ".500" becomes ".5". The fraction is not zero here, so a digit
        // always remains after the point.
        s.erase(s.find_last_not_of('0') + 1);
    }
    return s;
}

// The value's text and what follows it when shown: its unit, or a remark.
struct Reading {
    std::string text;
    std::string after;
};

Reading read_value(const TokenInfo& t, double v) {
    // Infinity and NaN leave here for every kind, before the conversions below, and get a unit
    // only if the token is a Number.
    if (t.kind == ValueKind::Number || !std::isfinite(v)) {
        const std::string symbol = t.kind == ValueKind::Number ? t.shown : "";
        if (symbol.empty()) return {number_text(v), ""};
        return {number_text(v), (symbol == "°" || symbol == "%" ? "" : " ") + symbol};
    }
    switch (t.kind) {
        case ValueKind::NavWord:
        case ValueKind::AdfWord:
        case ValueKind::AdfExtension: {
            const bool nav = t.kind == ValueKind::NavWord;
            const auto w = word_of(v);
            if (!w) return {number_text(v), ", not a word"};
            std::optional<std::string> text;
            if (nav) {
                // The text only when it reads back as the same word (no .x7, no bits above 16).
                const std::string freq = nav_text(*w);
                if (parse_nav_frequency(freq) == *w) text = freq;
            } else {
                text = adf_picture(t.kind, *w);
            }
            if (text) return {*text, nav ? " MHz" : " kHz"};
            // A word its kind cannot express is shown in hex, which has no point or underscore, so
            // parse_token_value takes it back as a number.
            return {word_hex(*w), nav ? ", not a NAV frequency" : ", not an ADF frequency word"};
        }
        case ValueKind::TimeOfDay:
            if (auto text = clock_text(v)) return {*text, ""};
            return {number_text(v), " s"};
        case ValueKind::Enumeration: {
            const auto labels = token_labels(t);
            // The tests come before the cast to an index: 1.5, -1 or a value past the last name is
            // shown as a plain number.
            if (v >= 0 && v == std::trunc(v) && v < static_cast<double>(labels.size()))
                return {std::string(labels[static_cast<size_t>(v)]), ""};
            return {number_text(v), ""};
        }
        case ValueKind::Number: break;
    }
    return {number_text(v), ""};
}

// Being noreturn matters to parse_token_value, which uses the optional's value right after the
// checks that call this.
[[noreturn]] void refuse(std::string_view text, const std::string& what) {
    throw std::invalid_argument(quoted(text) + " " + what);
}

// What the token's own text is, for a refusal: "a NAV frequency from ...".
std::string own_text(const TokenInfo& t) {
    switch (t.kind) {
        case ValueKind::Number: break;
        case ValueKind::NavWord: return "a NAV frequency from 108.00 to 117.95 in 50 kHz steps";
        case ValueKind::AdfWord:
            return "an ADF frequency from 100.0 to 1799.9 such as 1345.5, or this word's hundreds, tens and units "
                   "alone such as _345._";
        case ValueKind::AdfExtension:
            return "an ADF frequency from 100.0 to 1799.9 such as 1345.5, or this word's thousands and tenths alone "
                   "such as 1___.5";
        case ValueKind::TimeOfDay: return "a time such as 10:30 or 10:30:15";
        case ValueKind::Enumeration: {
            std::string names;
            // Worded as a noun phrase, because parse_token_value puts it after "is not" or "is
            // neither a number nor".
            for (const auto& l : token_labels(t)) names += (names.empty() ? "" : ", ") + std::string(l);
            return "one of " + names;
        }
    }
    return "";
}

// Whether the text is written the token's own way rather than as a number:
// a frequency has its point, a time its colon.
bool written_own_way(const TokenInfo& t, std::string_view text) {
    // Asked before any number is parsed, since "110.50" is also a valid decimal and would
    // otherwise be taken as the raw value 110.5. "0x1050" has no point and stays a number.
    switch (t.kind) {
        case ValueKind::NavWord: return text.find('.') != std::string_view::npos;
        case ValueKind::AdfWord:
        case ValueKind::AdfExtension: return text.find_first_of("._") != std::string_view::npos;
        case ValueKind::TimeOfDay: return text.find(':') != std::string_view::npos;
        case ValueKind::Number:
        case ValueKind::Enumeration: break;
    }
    return false;
}

// The value of text written the token's own way; nothing when it is not one.
std::optional<double> read_own_way(const TokenInfo& t, std::string_view text) {
    switch (t.kind) {
        case ValueKind::Number: break;
        case ValueKind::NavWord:
            if (auto w = parse_nav_frequency(text)) return static_cast<double>(*w);
            break;
        case ValueKind::AdfWord:
        case ValueKind::AdfExtension:
            if (auto places = adf_places(text))
                if (auto w = adf_word_of(t.kind, *places)) return static_cast<double>(*w);
            break;
        case ValueKind::TimeOfDay: return parse_time_of_day(text);
        case ValueKind::Enumeration: {
            const auto labels = token_labels(t);
            // A name's position is its value, so reordering the names in a row changes what each
            // one means.
            for (size_t i = 0; i < labels.size(); ++i)
                if (same_ignoring_case(text, labels[i])) return static_cast<double>(i);
            break;
        }
    }
    return std::nullopt;
}

}  // namespace

namespace {
// Written as a decimal number would be, whatever its size: "1e999", "-2.5".
bool looks_like_decimal(std::string_view text) {
    double ignored = 0;
    // The whole text has to be consumed, so "12abc" fails. from_chars reports out of range for a
    // number too small as well as too large, hence the caller's further test with
    // number_too_large.
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), ignored);
    return !text.empty() && end == text.data() + text.size() &&
           (ec == std::errc() || ec == std::errc::result_out_of_range);
}
}  // namespace

double parse_token_value(const TokenInfo& t, std::string_view text) {
    std::optional<double> v;
    // Text written the token's own way never falls back to a number: "118.00" for a NavWord is
    // refused rather than stored as 118.
    if (written_own_way(t, text)) {
        v = read_own_way(t, text);
        if (!v) refuse(text, "is not " + own_text(t));
    } else {
        v = parse_number(text);
        if (!v) v = read_own_way(t, text);  // an enumeration's name
        if (!v && looks_like_decimal(text) && number_too_large(text))
            refuse(text, "is beyond the largest number a token holds (about 1.8e308)");
        if (!v)
            refuse(text, t.kind == ValueKind::Number ? "is not a number" : "is neither a number nor " + own_text(t));
    }
    // Applied to every successful reading, so "2.5" for an integer Number token parses and is then
    // refused here.
    const std::string problem = token_value_problem(t, *v);
    if (!problem.empty()) throw std::invalid_argument(quoted(text) + ": " + problem);
    return *v;
}

std::string format_token_value(const TokenInfo& t, double value) {
    Reading r = read_value(t, value);
    return r.text + r.after;
}

// Leaves out the part after the text, such as " MHz" or the remark on a bad word, which the parser
// would not accept.
std::string token_value_text(const TokenInfo& t, double value) { return read_value(t, value).text; }

}  // namespace wex
