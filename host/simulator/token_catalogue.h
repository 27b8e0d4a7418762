// host/simulator/token_catalogue.h — every token the stand-in has, one row each: its
// number, name, unit, form, default, how a person reads and writes its value,
// and the range a designer sweeps it through.
//
// The rows are those of sim/tokens.def (the simulator's tokens, which the
// module names token::...) and of host/simulator/stand_in_tokens.def (the
// stand-in's own, from 10000 on). Everything that reads or writes a token's
// value as text (the command line's --set, scenarios, the window's variable
// browser) goes through parse_token_value and format_token_value here, so a
// token takes and shows the same text everywhere.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/simulator/numbers.h"
#include "host/simulator/stand_in_tokens.h"

namespace wex {

enum class TokenForm {
    Double,  // the value field holds a double
    Int32,   // the value field holds a 32-bit integer in its first four bytes
};

// How a token's value reads as text. Every kind also takes a number
// (decimal, or a 0x-hex word); the others take text of their own besides.
enum class ValueKind {
    Number,        // a quantity in its unit: "120" shows as "120 kt"
    NavWord,       // a NAV frequency word: 0x1050 reads "110.50" (MHz)
    AdfWord,       // the ADF's first word, hundreds, tens and units: 0x0345 reads "_345._" (kHz)
    AdfExtension,  // the ADF's second word, thousands and tenths: 0x0105 reads "1___.5" (kHz)
    TimeOfDay,     // seconds since midnight: 37815 reads "10:30:15"
    Enumeration,   // named values 0, 1, 2 ...: 1 reads "TO"
};

struct TokenInfo {
    int32_t number;
    const char* name;
    const char* unit;  // what the value means, for people
    TokenForm form;
    double default_value;
    ValueKind kind;
    // What a designer sweeps it through; low == high when there is no sweep
    // (words). An enumeration's runs over its names, 0 .. count - 1.
    double low, high;
    // A Number's unit symbol ("kt", "" for none); an Enumeration's names of
    // 0, 1, 2 ..., '|' between them.
    const char* shown;

    bool has_range() const { return low < high; }
};

// Every token in number order: the module's, then the stand-in's own (from
// 10000 on, which are never delivered to the module by that meaning).
const std::vector<TokenInfo>& token_catalogue();
const TokenInfo* find_token(int32_t number);
const TokenInfo* find_token(std::string_view name);
// A token by name or by decimal / 0x-hex number; null when there is none.
const TokenInfo* find_token_spec(std::string_view name_or_number);
// The token's row in token_catalogue(), or -1: an index, not a search.
int token_row(int32_t number);

// What is wrong with giving a token this value ("" when nothing): values must
// be finite, and an integer token's a whole number in -2^31 .. 2^32-1.
std::string token_value_problem(const TokenInfo& token, double value);

// An enumeration's names, in value order (none for the other kinds).
std::vector<std::string_view> token_labels(const TokenInfo& token);

// Whether the token takes text beyond a number (a frequency, a time, a name).
bool token_takes_text(const TokenInfo& token);

// The value a person wrote for the token:
//   - any token: a number, decimal or 0x-hex (parse_number);
//   - NavWord: a frequency from "108.00" to "117.95" in 50 kHz steps;
//   - AdfWord, AdfExtension: an ADF frequency from "100.0" to "1799.9", of
//     which the word keeps its own digits (so "1345.5" gives the first word
//     0x0345 and the second 0x0105), or the word's own picture, "_345._" or
//     "1___.5", with _ where the other word's digits stand;
//   - TimeOfDay: "10:30", "10:30:15" or "10:30:15.5";
//   - Enumeration: one of its names, in any case.
// Throws std::invalid_argument saying what is wrong, quoting the text
// ("\"118.00\" is not a NAV frequency ..."), also when the value is one the
// token cannot take (token_value_problem).
double parse_token_value(const TokenInfo& token, std::string_view text);

// The value as a person reads it, with its unit: "110.50 MHz", "_345._ kHz",
// "10:30:15", "TO", "120 kt", "1013.25 hPa". A word that is not what its kind
// holds shows in hex, with what it is not ("0x0a00, not a NAV frequency").
std::string format_token_value(const TokenInfo& token, double value);

// The value as text to edit: format_token_value's without the unit or the
// remark, which parse_token_value reads back ("110.50", "0x0a00", "TO", "120").
std::string token_value_text(const TokenInfo& token, double value);

}  // namespace wex
