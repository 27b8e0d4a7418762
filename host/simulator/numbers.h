// host/simulator/numbers.h — numbers as people write them (the command line, scenarios,
// the window's fields) and as the workbench shows them; angles round the compass.
#pragma once

#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace wex {

// A finite number, the whole text: decimal ("120", "-3.5", "1e3", ".5") or a
// 32-bit word in hex ("0x1050": 0x and one to eight hex digits). Only a minus
// may lead, and nothing may surround it: no plus, no spaces, no "inf" or
// "nan", no number beyond a double's range. Nothing when the text is not such
// a number.
std::optional<double> parse_number(std::string_view text);
// Whether `text`, written as a decimal number, lies beyond the largest double
// (about 1.8e308): a number, but none a token can hold.
bool number_too_large(std::string_view text);

// The same, written without a fraction or an exponent: "61", "-5", "0x3d".
std::optional<int64_t> parse_whole_number(std::string_view text);

// A number as the workbench shows it: about six significant digits and no
// trailing zeros ("1013.25", "120", "0.0012", "8388600"; "2.5e-07" and
// "1e+20" far from 1); "nan", "inf", "-inf" for what is not finite.
std::string number_text(double v);

// Any angle as the same direction in [0, 360) degrees.
inline double wrap_degrees(double d) {
    d = std::fmod(d, 360.0);
    if (d < 0) d += 360.0;
    if (d >= 360.0) d -= 360.0;
    return d;
}

}  // namespace wex
