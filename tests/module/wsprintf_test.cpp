// Our Linux wsprintfA against the Windows results (the same table runs through
// user32 under Wine).
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "sim/wsprintf.h"
#include "tests/support/wsprintf_cases.h"

namespace {

TEST(Wsprintf, CaseTable) {
    for (const WsprintfCase& c : kWsprintfCases) {
        SCOPED_TRACE(testing::Message() << "format \"" << c.format << "\" a=" << c.a << " b=" << c.b);
        char out[64];
        std::memset(out, '#', sizeof out);
        const int n = wsprintfA(out, c.format, c.a, c.b);
        EXPECT_STREQ(out, c.expected);
        EXPECT_EQ(n, static_cast<int>(std::strlen(c.expected)));
        // Nothing past the terminating zero.
        for (size_t k = std::strlen(c.expected) + 1; k < sizeof out; ++k) ASSERT_EQ(out[k], '#') << k;
    }
}

// Windows writes at most 1024 bytes, zero included, however wide the field; a
// field wider than the room left shrinks to it and still ends in its digits.
TEST(Wsprintf, StopsAt1024BytesWithTheZero) {
    struct {
        const char* format;
        size_t length;
        const char* head;
        const char* tail;
    } const cases[] = {
        {"%1022d", 1022, "  ", " 7"},  {"%1023d", 1023, "  ", " 7"},    {"%1024d", 1023, "  ", " 7"},
        {"%5000d", 1023, "  ", " 7"},  {"%-2000d", 1023, "7 ", "  "},   {"%05000d", 1023, "00", "07"},
        {"%.5000d", 1023, "00", "07"}, {"ab%5000d", 1023, "ab ", " 7"}, {"%1022d%900d", 1023, "  ", " 77"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.format);
        static char out[2048];
        std::memset(out, '#', sizeof out);
        wsprintfA(out, c.format, 7, 7);
        const std::string s = out;
        EXPECT_EQ(s.size(), c.length);
        EXPECT_EQ(s.substr(0, std::strlen(c.head)), c.head);
        EXPECT_EQ(s.substr(s.size() - std::strlen(c.tail)), c.tail);
        for (size_t k = c.length + 1; k < sizeof out; ++k) ASSERT_EQ(out[k], '#') << k;
    }
    // Long literal text is cut the same way.
    const std::string text(1500, 'x');
    static char out[2048];
    std::memset(out, '#', sizeof out);
    wsprintfA(out, text.c_str());
    EXPECT_EQ(std::strlen(out), 1023u);
    EXPECT_EQ(out[1024], '#');
}

}  // namespace
