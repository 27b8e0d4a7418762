// panel.cfg's line model, which the reader and the writer share: where a
// comment starts, fields that give back their bytes, and the number forms.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "host/render/panel_lines.h"

namespace wex {
namespace {

// Where a line's comment starts decides what a save keeps after the value.
TEST(PanelLines, CommentsStartAtTwoSlashesOrASemicolonAfterABlank) {
    struct Case {
        const char* content;
        size_t from;
        size_t start;
    } cases[] = {
        {"a=1", 0, 3},         {"a=1 ; c", 0, 4},      {"a=1\t; c", 0, 4}, {"a=1\v; c", 0, 4},
        {"a=1\f; c", 0, 4},    {"a=1; c", 0, 6},                       // ';' after text is text
        {"a=1// c ; d", 0, 3}, {"a=1 ; c // d", 0, 4}, {"; c", 0, 3},  // at the very start: a comment line, not an inline comment
        {"k ; =1", 2, 2},                                              // looked for from `from` on
        {"k ; =1", 4, 6},
    };
    for (const auto& c : cases)
        EXPECT_EQ(panel_line::comment_start(c.content, c.from), c.start) << '"' << c.content << "\" from " << c.from;
}

// A field keeps its blanks, so that one written back unchanged is the same bytes.
TEST(PanelLines, FieldsKeepTheirBlanksAndJoinBackToTheValue) {
    struct Case {
        const char* value;
        size_t most;
        size_t count;
        const char* second_core;  // "" when there is no second field
    } cases[] = {
        {"", std::string::npos, 1, ""},
        {",", std::string::npos, 2, ""},
        {" WEX!A ,\t 10 \v, 20", std::string::npos, 3, "10"},
        {"WEX!A, 1, 2, 3, 4, x, y", 6, 6, "1"},
        {"WEX!A, 1, 2, 3, 4, x, y", std::string::npos, 7, "1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        const auto fields = panel_line::fields(c.value, c.most);
        ASSERT_EQ(fields.size(), c.count);
        std::string joined;
        for (size_t i = 0; i < fields.size(); ++i)
            joined += (i ? "," : "") + fields[i].lead + fields[i].core + fields[i].trail;
        EXPECT_EQ(joined, c.value);
        EXPECT_EQ(fields.size() > 1 ? fields[1].core : "", c.second_core);
        for (const auto& f : fields) {
            if (f.core.empty()) continue;
            EXPECT_FALSE(panel_line::is_blank(f.core.front()) || panel_line::is_blank(f.core.back()))
                << '"' << f.core << '"';
        }
    }
    EXPECT_EQ(panel_line::fields("WEX!A, 1, 2, 3, 4, x, y", 6).back().core, "x, y");
    EXPECT_TRUE(panel_line::split("").empty());
}

// One rule for a whole number, which the reader reads and the writer keeps.
TEST(PanelLines, WholeNumbers) {
    struct Case {
        const char* text;
        std::optional<int> value;
    } cases[] = {
        {"5", 5},       {"+5", 5},           {"-5", -5},
        {"007", 7},     {"-0", 0},           {" 7\t", 7},
        {"\v7\f", 7},   {"100000", 100000},  {"-100000", -100000},
        {"100001", {}}, {"99999999999", {}}, {"", {}},
        {" ", {}},      {"+", {}},           {"-", {}},
        {"5.0", {}},    {"0x10", {}},        {"1e3", {}},
        {"5 5", {}},    {"--5", {}},         {"+-5", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(panel_line::parse_int(c.text), c.value) << '"' << c.text << '"';
}

}  // namespace
}  // namespace wex
