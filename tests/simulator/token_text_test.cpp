// Token values as text: the one number parser, each kind's own text read and
// shown, the rows' ranges and defaults, and scenarios reading the same text
// as --set.
#include <cmath>
#include <map>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "host/simulator/letter_case.h"
#include "host/simulator/names.h"
#include "host/simulator/numbers.h"
#include "host/simulator/token_catalogue.h"
#include "host/workbench/scenario.h"

namespace {

// Comparing this double with == is sound because the tables copy the constant and do no arithmetic
// on it.
constexpr double kRefused = -12345.678;  // no case expects this value

// Finds a catalogue row by name. A misspelt name throws with the name in the message, so the test
// stops there and no null pointer is dereferenced.
const wex::TokenInfo& row(const char* name) {
    const wex::TokenInfo* t = wex::find_token(std::string_view(name));
    if (!t) throw std::logic_error(std::string("no token ") + name);
    return *t;
}

TEST(NumberText, DecimalOrAHexWordAndNothingAroundIt) {
    // Hex is read as an unsigned word of at most 32 bits, with no sign before or after the 0x:
    // 0xffffffff is 4294967295 and a ninth digit is refused. A decimal too large for a double,
    // such as 1e999, is refused and does not become infinity. Text left over after the number
    // refuses the whole.
    const struct {
        const char* text;
        double value;  // kRefused: not a number
    } cases[] = {
        {"120", 120},        {"-3.5", -3.5},      {"1e3", 1000},
        {".5", 0.5},         {"5.", 5},           {"0", 0},
        {"0x1050", 0x1050},  {"0XfF", 255},       {"0xffffffff", 4294967295.0},
        {"", kRefused},      {"+5", kRefused},    {" 5", kRefused},
        {"5 ", kRefused},    {"1e999", kRefused}, {"nan", kRefused},
        {"inf", kRefused},   {"-inf", kRefused},  {"0x", kRefused},
        {"0x-1", kRefused},  {"0x1g", kRefused},  {"0x123456789", kRefused},
        {"-0x10", kRefused}, {"0x1p3", kRefused}, {"12,5", kRefused},
        {"fast", kRefused},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto v = wex::parse_number(c.text);
        if (c.value == kRefused) {
            // The message's *v is evaluated only if the expectation fails, that is, when there is
            // a value to print.
            EXPECT_FALSE(v.has_value()) << *v;
        } else {
            // ASSERT leaves the test here when the text was refused, so the next line can't read
            // an empty optional.
            ASSERT_TRUE(v.has_value());
            EXPECT_DOUBLE_EQ(*v, c.value);
        }
    }
    // Whole numbers: the same, without fraction or exponent.
    EXPECT_EQ(wex::parse_whole_number("61"), 61);
    EXPECT_EQ(wex::parse_whole_number("-5"), -5);
    EXPECT_EQ(wex::parse_whole_number("0x3d"), 0x3d);
    // The spelling decides, not the value: 61.0 and 6e1 are whole in value but are still refused.
    for (const char* text : {"61.0", "6e1", "+61", "", "0x", "0x-3d", " 61"})
        EXPECT_FALSE(wex::parse_whole_number(text)) << text;
}

TEST(NumberText, AboutSixSignificantDigits) {
    // Rounding is to six digits for fractions, 99.2125984 to 99.2126, but a whole number such as
    // 8388600 keeps all seven. Negative zero loses its sign. Comparing text also lets the table
    // hold NaN, which as a number equals nothing, itself included.
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {120, "120"},          {1013.25, "1013.25"}, {8388600, "8388600"}, {0.0012, "0.0012"},
        {1.0 / 3, "0.333333"}, {-1.6, "-1.6"},       {-0.0, "0"},          {99.2125984, "99.2126"},
        {2.5e-7, "2.5e-07"},   {1e20, "1e+20"},      {NAN, "nan"},         {-INFINITY, "-inf"},
    };
    for (const auto& c : cases) EXPECT_EQ(wex::number_text(c.value), c.text) << c.value;
}

TEST(TokenText, EachKindReadsItsOwnTextAndNumbers) {
    // The same text can give different values by token: 1345.5 is 0x0345 for the ADF word and
    // 0x0105 for its extension. An underscore stands for a digit the other word holds; a word
    // refuses text that leaves its own digits blank. Plain numbers go round the special reading,
    // so 4176 is 0x1050 and -60 passes as a time. 10:30:15 is 36000 + 1800 + 15 = 37815 seconds.
    const struct {
        const char* token;
        const char* text;
        double value;         // kRefused: refused
        const char* refusal;  // part of the reason, when refused
    } cases[] = {
        // Numbers.
        {"airspeed", "120", 120, ""},
        {"airspeed", "fast", kRefused, "\"fast\" is not a number"},
        {"airspeed", "120 kt", kRefused, "is not a number"},
        // NAV words: the point makes it a frequency.
        {"nav1_active_frequency", "110.50", 0x1050, ""},
        {"nav1_active_frequency", "117.95", 0x1795, ""},
        {"nav1_active_frequency", "0x1050", 0x1050, ""},
        {"nav1_active_frequency", "4176", 4176, ""},
        {"nav1_active_frequency", "118.00", kRefused, "\"118.00\" is not a NAV frequency from 108.00 to 117.95"},
        {"nav1_active_frequency", "110.52", kRefused, "not a NAV frequency"},
        {"nav1_active_frequency", "1.5", kRefused, "not a NAV frequency"},
        {"nav1_active_frequency", "fast", kRefused, "neither a number nor a NAV frequency"},
        {"nav1_active_frequency", "4294967296", kRefused, "whole number from -2147483648 to 4294967295"},
        // ADF words: a frequency, of which each word keeps its own digits, or the word's picture.
        {"adf_frequency", "1345.5", 0x0345, ""},
        {"adf_frequency", "345.0", 0x0345, ""},
        {"adf_frequency", "_345._", 0x0345, ""},
        {"adf_frequency", "1045.0", 0x0045, ""},
        {"adf_frequency", "0x0345", 0x0345, ""},
        {"adf_frequency", "1___.5", kRefused, "hundreds, tens and units"},
        {"adf_frequency", "1900.0", kRefused, "not an ADF frequency from 100.0 to 1799.9"},
        {"adf_frequency", "99.9", kRefused, "not an ADF frequency"},
        {"adf_frequency", "_3a5._", kRefused, "not an ADF frequency"},
        {"adf_frequency_extension", "1345.5", 0x0105, ""},
        {"adf_frequency_extension", "345.0", 0, ""},
        {"adf_frequency_extension", "1___.5", 0x0105, ""},
        {"adf_frequency_extension", "_345._", kRefused, "thousands and tenths"},
        {"adf_frequency_extension", "2___.0", kRefused, "thousands and tenths"},
        // The time of day: the colon makes it a clock time.
        {"time_of_day", "10:30:15", 37815, ""},
        {"time_of_day", "9:45", 35100, ""},
        {"time_of_day", "12:00:07.25", 43207.25, ""},
        {"time_of_day", "86399.5", 86399.5, ""},
        {"time_of_day", "-60", -60, ""},
        {"time_of_day", "25:00", kRefused, "\"25:00\" is not a time such as 10:30 or 10:30:15"},
        {"time_of_day", "noon", kRefused, "neither a number nor a time such as"},
        // Enumerations: their names in any case, or numbers.
        {"nav1_to_from", "TO", 1, ""},
        {"nav1_to_from", "from", 2, ""},
        {"nav1_to_from", "0", 0, ""},
        {"nav1_to_from", "1.5", kRefused, "whole number"},
        {"nav1_to_from", "sideways", kRefused, "\"sideways\" is neither a number nor one of off, TO, FROM"},
        {"marker_beacon", "Inner", 3, ""},
        {"readout_lighting", "0.5", 0.5, ""},  // a double: any number
        {"gear_lever", "up", 0, ""},
        {"engine_switch", "on", 1, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.token) + " = " + c.text);
        const wex::TokenInfo& t = row(c.token);
        if (c.value == kRefused) {
            // A try block is used in place of EXPECT_THROW because the reason matters too: the
            // user has to be told what the token would accept. An exception of another type is not
            // caught here and fails the test.
            try {
                const double v = wex::parse_token_value(t, c.text);
                ADD_FAILURE() << "read as " << v;
            } catch (const std::invalid_argument& e) {
                // Only a part of the message is looked for, so its other words can change without
                // touching the table.
                EXPECT_NE(std::string(e.what()).find(c.refusal), std::string::npos) << e.what();
            }
        } else {
            EXPECT_DOUBLE_EQ(wex::parse_token_value(t, c.text), c.value);
        }
    }
}

TEST(TokenText, EachKindShowsItsValue) {
    // The shown text carries a unit or a remark; the edited text has neither, because it must be
    // readable again as input. A word that is no frequency falls back to hex, with -1 shown as the
    // unsigned 0xffffffff, and a value too large for a word falls back to decimal. Times are cut,
    // not rounded, to milliseconds, so 86399.9996 stays before midnight, and 86400, being past the
    // day's last second, is plain seconds. An enumeration value without a name, 7 or 0.5, stays a
    // number.
    const struct {
        const char* token;
        double value;
        const char* shown;   // format_token_value
        const char* edited;  // token_value_text
    } cases[] = {
        {"airspeed", 120, "120 kt", "120"},
        {"heading", 90.5, "90.5°", "90.5"},
        {"engine_rpm", 96, "96%", "96"},
        {"altimeter_setting", 1013.25, "1013.25 hPa", "1013.25"},
        {"oil_temperature", 519.67, "519.67 °R", "519.67"},
        {"turn_ball", -3, "-3", "-3"},
        {"nav1_active_frequency", 0x1050, "110.50 MHz", "110.50"},
        {"nav1_active_frequency", 0x0a00, "0x0a00, not a NAV frequency", "0x0a00"},
        {"nav1_active_frequency", 0x1057, "0x1057, not a NAV frequency", "0x1057"},  // not a 50 kHz step
        {"nav1_active_frequency", 0x11050, "0x11050, not a NAV frequency", "0x11050"},
        {"nav1_active_frequency", -1, "0xffffffff, not a NAV frequency", "0xffffffff"},
        {"nav1_active_frequency", 1e12, "1000000000000, not a word", "1000000000000"},
        {"adf_frequency", 0x0345, "_345._ kHz", "_345._"},
        {"adf_frequency", 0x03a5, "0x03a5, not an ADF frequency word", "0x03a5"},
        {"adf_frequency", 0x1345, "0x1345, not an ADF frequency word", "0x1345"},
        {"adf_frequency_extension", 0x0105, "1___.5 kHz", "1___.5"},
        {"adf_frequency_extension", 0, "0___.0 kHz", "0___.0"},
        {"adf_frequency_extension", 0x0115, "0x0115, not an ADF frequency word", "0x0115"},
        {"adf_frequency_extension", 0x0205, "0x0205, not an ADF frequency word", "0x0205"},
        {"time_of_day", 37815, "10:30:15", "10:30:15"},
        {"time_of_day", 37815.5, "10:30:15.5", "10:30:15.5"},
        {"time_of_day", 0, "00:00:00", "00:00:00"},
        {"time_of_day", 86399.9996, "23:59:59.999", "23:59:59.999"},  // never 24:00:00
        {"time_of_day", 86400, "86400 s", "86400"},
        {"time_of_day", NAN, "nan", "nan"},
        {"nav1_to_from", 1, "TO", "TO"},
        {"nav1_to_from", 7, "7", "7"},
        {"marker_beacon", 2, "middle", "middle"},
        {"marker_beacon", 0.5, "0.5", "0.5"},
    };
    for (const auto& c : cases) {
        // The value is part of the trace because several rows share a token and the name alone
        // would not tell them apart.
        SCOPED_TRACE(std::string(c.token) + " = " + std::to_string(c.value));
        const wex::TokenInfo& t = row(c.token);
        EXPECT_EQ(wex::format_token_value(t, c.value), c.shown);
        EXPECT_EQ(wex::token_value_text(t, c.value), c.edited);
    }
}

// What the window's fields start from reads back as the same value, for every
// token at its default and across its range.
TEST(TokenText, EditedTextReadsBackForEveryToken) {
    for (const wex::TokenInfo& t : wex::token_catalogue()) {
        // The default is tried for each token; the ends and the middle only where the row has a
        // range, since words have none.
        std::vector<double> values = {t.default_value};
        if (t.has_range()) values.insert(values.end(), {t.low, t.high, (t.low + t.high) / 2});
        for (double v : values) {
            // An Int32 token refuses fractions, and the middle of a range can be one: for a marker
            // beacon from 0 to 3 it is 1.5, which is rounded to 2 before it is written.
            if (t.form == wex::TokenForm::Int32) v = std::round(v);
            const std::string text = wex::token_value_text(t, v);
            SCOPED_TRACE(std::string(t.name) + " " + text);
            // The text is rounded to about six digits, so this also limits the catalogue: a
            // default, an end or a middle that needs more digits than the text keeps would come
            // back changed and fail here.
            EXPECT_DOUBLE_EQ(wex::parse_token_value(t, text), v);
        }
    }
}

TEST(TokenCatalogue, RowsInNumberOrderEachWithItsReadingAndRange) {
    // Starting from 0 and asking for strictly greater numbers proves three things at once: the
    // numbers are positive, ascending and without duplicates.
    int32_t previous = 0;
    for (const wex::TokenInfo& t : wex::token_catalogue()) {
        SCOPED_TRACE(t.name);
        EXPECT_GT(t.number, previous);
        previous = t.number;
        // The switch has no default branch, so a new ValueKind would pass through it unchecked
        // until it gets a case of its own.
        switch (t.kind) {
            case wex::ValueKind::Number:
            case wex::ValueKind::TimeOfDay:
                // A sweep that holds the default.
                ASSERT_TRUE(t.has_range());
                EXPECT_GE(t.default_value, t.low);
                EXPECT_LE(t.default_value, t.high);
                break;
            case wex::ValueKind::Enumeration:
                // This has to be an ASSERT and come first: with no labels, size() - 1 below would
                // wrap to a huge unsigned number.
                ASSERT_GE(wex::token_labels(t).size(), 2u);
                // Labels are indexed by value from 0, so the range must end at the last one: off,
                // TO and FROM give a high of 2. Adding a label without raising the row's high
                // fails here.
                EXPECT_EQ(t.high, static_cast<double>(wex::token_labels(t).size() - 1));
                // The default must show as its own label, which also rules out a default that is
                // fractional or has no name.
                EXPECT_EQ(wex::format_token_value(t, t.default_value),
                          wex::token_labels(t)[static_cast<size_t>(t.default_value)]);
                break;
            case wex::ValueKind::NavWord:
            case wex::ValueKind::AdfWord:
            case wex::ValueKind::AdfExtension:
                // Words: no sweep, and the default a frequency.
                EXPECT_EQ(t.form, wex::TokenForm::Int32);
                EXPECT_FALSE(t.has_range());
                // A word that can't be read is shown with a remark such as "not a NAV frequency",
                // so the absence of "not" means the default is a proper frequency.
                EXPECT_EQ(wex::format_token_value(t, t.default_value).find("not"), std::string::npos);
                break;
        }
    }
    EXPECT_EQ(row("throttle").number, wex::stand_in::throttle);
    EXPECT_EQ(row("gear_lever").number, wex::stand_in::gear_lever);
}

// A scenario reads a string for a token the way --set reads it, and keeps
// numbers for the tokens that read no text.
TEST(TokenText, ScenariosReadTheSameText) {
    // The raw string starts with a line break, which TOML ignores. Both ADF tokens are given the
    // full 1345.5, and each must keep only its own digits, 0x0345 and 0x0105.
    const wex::Scenario sc = wex::Scenario::parse(R"(
[[event]]
time = 0
set = { nav1_to_from = "FROM", adf_frequency = "1345.5", adf_frequency_extension = "1345.5", marker_beacon = "outer" }
)",
                                                  "text.toml");
    // at() throws if the parse gave no event, so an empty scenario fails the test and is not read
    // out of bounds.
    const auto& set = sc.events().at(0).values;
    // Copying into a map sorts the values by token number, so the comparison doesn't depend on the
    // order in which the scenario keeps them.
    const std::map<int32_t, double> values(set.begin(), set.end());
    EXPECT_EQ(values, (std::map<int32_t, double>{{row("nav1_to_from").number, 2},
                                                 {row("adf_frequency").number, 0x0345},
                                                 {row("adf_frequency_extension").number, 0x0105},
                                                 {row("marker_beacon").number, 1}}));
    // The airspeed row marks the difference from --set: a plain number token takes no string in a
    // scenario, not even "120", because TOML has numbers of its own.
    const struct {
        const char* set;
        const char* reason;
    } bad[] = {
        {"nav1_to_from = \"up\"", "the value of nav1_to_from: \"up\" is neither a number nor one of off, TO, FROM"},
        {"adf_frequency = \"1900.0\"", "the value of adf_frequency: \"1900.0\" is not an ADF frequency"},
        {"airspeed = \"120\"", "the value of airspeed must be a number, not \"120\""},
    };
    for (const auto& b : bad) {
        SCOPED_TRACE(b.set);
        try {
            // The built text puts the set table on its third line, which is the line the error
            // must name below. Another line added before it would need the expected number
            // changed.
            wex::Scenario::parse(std::string("[[event]]\ntime = 0\nset = { ") + b.set + " }\n", "bad.toml");
            ADD_FAILURE() << "accepted";
        } catch (const wex::ScenarioError& e) {
            EXPECT_EQ(e.line(), 3);
            // rfind with position 0 can match only at the very start, so this tests that the
            // reason begins with the text and lets the rest differ.
            EXPECT_EQ(e.reason().rfind(b.reason, 0), 0u) << e.reason();
        }
    }
}

}  // namespace

// Names are compared without letter case in one way everywhere: ASCII letters
// fold, every other byte (digits, punctuation, UTF-8) stays as it is.
namespace names_case {

// Folding works byte by byte and does not depend on a locale, so the result keeps the input's
// length and non-ASCII names pass through whole.
TEST(NameCase, AsciiLettersFoldAndOtherBytesStay) {
    EXPECT_EQ(wex::lower_case("WEX!WEXAirspeed_2"), "wex!wexairspeed_2");
    EXPECT_EQ(wex::lower_case("Pics\\BACK.Bmp"), "pics\\back.bmp");
    // The bytes are the UTF-8 forms of a capital and a small e with an acute accent. The t after
    // the first pair ends the hex escape, as it is not a hex digit; a letter from a to f there
    // would be taken into it.
    EXPECT_EQ(wex::lower_case("\xc3\x89t\xc3\xa9"), "\xc3\x89t\xc3\xa9");  // UTF-8 bytes untouched
    // The last row follows from the same rule: the two accented letters differ only in case, yet
    // compare as different because their bytes are not ASCII. A shorter name that is a prefix of
    // the other, "of" against "off", is not a match either.
    const struct {
        const char* a;
        const char* b;
        bool same;
    } cases[] = {
        {"Window00", "WINDOW00", true}, {"back.BMP", "Back.bmp", true}, {"", "", true},
        {"off", "of", false},           {"file_1", "file-1", false},    {"\xc3\x89", "\xc3\xa9", false},
    };
    for (const auto& c : cases) EXPECT_EQ(wex::same_ignoring_case(c.a, c.b), c.same) << c.a << " / " << c.b;
}

}  // namespace names_case
