// host/simulator/numbers.cpp — reading and showing numbers.
#include "host/simulator/numbers.h"

#include <algorithm>
#include <charconv>
#include <clocale>
#include <cstdlib>
#ifndef _WIN32
#include <locale.h>
#endif
#include <string>
#include <cmath>

namespace wex {

namespace {

bool has_hex_prefix(std::string_view text) {
    return text.size() >= 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
}

// "0x" and one to eight hex digits, nothing else.
std::optional<uint32_t> parse_hex_word(std::string_view text) {
    const std::string_view digits = text.substr(2);
    if (digits.empty() || digits.size() > 8) return std::nullopt;
    uint32_t word = 0;
    for (const char c : digits) {
        int d = -1;
        if (c >= '0' && c <= '9') d = c - '0';
        else if (c >= 'a' && c <= 'f') d = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F') d = c - 'A' + 10;
        if (d < 0) return std::nullopt;
        word = word << 4 | static_cast<uint32_t>(d);
    }
    return word;
}

}  // namespace

namespace {

// A decimal number from_chars found out of range, as strtod reads it in the
// C locale: a denormal or 0 when too small, infinity when too large.
double out_of_range_value(std::string_view text) {
    const std::string copy(text);
#ifdef _WIN32
    return std::strtod(copy.c_str(), nullptr);  // the tests' programs never leave the C locale
#else
    static const locale_t c_locale = newlocale(LC_ALL_MASK, "C", nullptr);
    return strtod_l(copy.c_str(), nullptr, c_locale);
#endif
}

}  // namespace

std::optional<double> parse_number(std::string_view text) {
    if (has_hex_prefix(text)) {
        const auto word = parse_hex_word(text);
        if (!word) return std::nullopt;
        return static_cast<double>(*word);
    }
    // from_chars takes no plus and no spaces, whatever the locale.
    double v = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (text.empty() || end != text.data() + text.size()) return std::nullopt;
    // A number too small for a normal double is still a number: a denormal,
    // or 0 when it is smaller still. One too large for any double is not.
    if (ec == std::errc::result_out_of_range) {
        const double read = out_of_range_value(text);
        if (std::isfinite(read)) return read;
        return std::nullopt;
    }
    if (ec != std::errc() || !std::isfinite(v)) return std::nullopt;
    return v;
}

bool number_too_large(std::string_view text) {
    double ignored = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), ignored);
    return !text.empty() && end == text.data() + text.size() && ec == std::errc::result_out_of_range &&
           std::isinf(out_of_range_value(text));
}

std::optional<int64_t> parse_whole_number(std::string_view text) {
    if (has_hex_prefix(text)) {
        const auto word = parse_hex_word(text);
        if (!word) return std::nullopt;
        return static_cast<int64_t>(*word);
    }
    int64_t n = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return n;
}

std::string number_text(double v) {
    if (std::isnan(v)) return "nan";
    if (std::isinf(v)) return v > 0 ? "inf" : "-inf";
    if (v == 0) return "0";
    // to_chars, not printf: the decimal point whatever the locale.
    char text[64];
    std::to_chars_result r;
    if (std::abs(v) >= 1e15 || std::abs(v) < 1e-4) {
        r = std::to_chars(text, text + sizeof text, v, std::chars_format::general, 6);
        return std::string(text, r.ptr);
    }
    const int magnitude = static_cast<int>(std::floor(std::log10(std::abs(v))));
    r = std::to_chars(text, text + sizeof text, v, std::chars_format::fixed, std::clamp(5 - magnitude, 0, 6));
    std::string s(text, r.ptr);
    if (s.find('.') != std::string::npos) {
        s.erase(s.find_last_not_of('0') + 1);
        if (s.back() == '.') s.pop_back();
    }
    if (s == "-0") s = "0";
    return s;
}

}  // namespace wex
