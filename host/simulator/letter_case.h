// host/simulator/letter_case.h — names compared without letter case, one way
// throughout (Windows file names, panel keys and modules, token labels, font
// faces): ASCII letters fold, every other byte stays as it is.
#pragma once

#include <algorithm>
#include <string>
#include <string_view>

namespace wex {

// The C locale's tolower: ASCII letters only, any byte safe.
inline char lower_char(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// A word with its ASCII letters in lower case.
inline std::string lower_case(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = lower_char(c);
    return out;
}

// Whether two words are the same but for the case of their ASCII letters.
inline bool same_ignoring_case(std::string_view a, std::string_view b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return lower_char(x) == lower_char(y); });
}

}  // namespace wex
