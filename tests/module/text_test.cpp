// The bounded text writer: a string element's buffer holds its character count
// plus the zero, and nothing is ever written past it.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "elements/build.h"
#include "module/values.h"

namespace {

constexpr char kCanary = '\x5a';

struct Case {
    int32_t count;
    const char* format;
    int32_t a;
    int32_t b;
    const char* expected;
};

const Case kCases[] = {
    {6, "%d", 108, 0, "108"},
    {6, " %3dX", 59, 0, "  59X"},
    {3, "%d", 123456, 0, "123"},  // wider than the element: cut
    {4, "%d", INT32_MIN, 0, "-214"},
    {1, "%d", 42, 0, "4"},
    {1, "%d", -1, 0, "-"},
    {0, "%d", 42, 0, ""},
    {4, "%3d.%02d", 108, 5, "108."},
    {6, "%3d.%02d", 108, 5, "108.05"},
    {4, "", 0, 0, ""},
    {3, "%5000d", 7, 0, "   "},  // the formatter's own limit does not leak through
};

TEST(Text, CutsToTheCharacterCountAndLeavesTheByteAfterTheBuffer) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(testing::Message() << "count " << c.count << " format \"" << c.format << "\"");
        char storage[16];
        std::memset(storage, kCanary, sizeof storage);
        StringElement e = string_element({.char_count = c.count});
        e.text = storage;
        const int n = c.b == 0 ? write_text(&e, c.format, c.a) : write_text_two_values(&e, c.format, c.a, c.b);
        EXPECT_STREQ(storage, c.expected);
        EXPECT_EQ(n, static_cast<int>(std::strlen(c.expected)));
        // The buffer is count + 1 bytes; everything after it is untouched.
        for (int k = c.count + 1; k < static_cast<int>(sizeof storage); ++k) ASSERT_EQ(storage[k], kCanary) << k;
    }
}

TEST(Text, ExactlySizedBufferUnderTheSanitizers) {
    // A heap buffer of exactly count + 1 bytes: AddressSanitizer catches a write
    // one past it even where a canary could be missed.
    for (int32_t count : {1, 3, 4, 6}) {
        char* buffer = new char[static_cast<size_t>(count) + 1];
        StringElement e = string_element({.char_count = count});
        e.text = buffer;
        EXPECT_EQ(write_text(&e, "%d", -2147483647), count);
        EXPECT_EQ(std::strlen(buffer), static_cast<size_t>(count));
        delete[] buffer;
    }
}

TEST(Text, NoBufferOrNoElementWritesNothing) {
    StringElement e = string_element({.char_count = 4});
    EXPECT_EQ(write_text(&e, "%d", 5), 0);
    EXPECT_EQ(write_text(nullptr, "%d", 5), 0);
    char storage[8];
    std::memset(storage, kCanary, sizeof storage);
    EXPECT_EQ(write_text_to(storage, -1, "%d", 5, 0), 0);
    EXPECT_EQ(storage[0], kCanary);
}

}  // namespace

namespace {

// A text kept from an earlier call is copied only when everything that made it
// is the same: the buffer, the count, the format's characters (not its address)
// and the values; the buffer is written at every call, whatever it holds.
TEST(Text, KeptTextsAreTheTextsFormattingGives) {
    char buffer[8];
    char format[8] = "%d";
    struct Step {
        const char* what;
        std::function<int()> call;
        const char* expected;
    };
    char other[8];
    char word[8] = "AB";
    char s_format[] = "%s";
    const Step steps[] = {
        {"first", [&] { return write_text_to(buffer, 6, format, 108, 0); }, "108"},
        {"again",
         [&] {
             std::memset(buffer, 'x', sizeof buffer);
             return write_text_to(buffer, 6, format, 108, 0);
         },
         "108"},
        {"a new value", [&] { return write_text_to(buffer, 6, format, 109, 0); }, "109"},
        {"a shorter count", [&] { return write_text_to(buffer, 2, format, 109, 0); }, "10"},
        {"the same format's characters changed in place",
         [&] {
             std::strcpy(format, "%03d");
             return write_text_to(buffer, 2, format, 109, 0);
         },
         "10"},
        {"...and a count that shows it", [&] { return write_text_to(buffer, 6, format, 7, 0); }, "007"},
        {"a second value", [&] { return write_text_to(buffer, 6, "%d.%d", 7, 5); }, "7.5"},
        {"another buffer between", [&] { return write_text_to(other, 6, "%d.%d", 7, 6); }, "7.5"},
        {"digits",
         [&] {
             const uint32_t d[2] = {1, 2};
             return write_digits_to(buffer, 6, "%d%d", d, 2);
         },
         "12"},
        {"the same digits as values", [&] { return write_text_to(buffer, 6, "%d%d", 1, 2); }, "12"},
        {"a digit unread",
         [&] {
             const uint32_t d[2] = {1, 12};
             return write_digits_to(buffer, 6, "%d%d", d, 2);
         },
         "1-"},
    };
    for (const Step& s : steps) {
        const int n = s.call();
        if (std::string(s.what) == "another buffer between") {
            EXPECT_STREQ(other, "7.6");
            continue;
        }
        EXPECT_STREQ(buffer, s.expected) << s.what;
        EXPECT_EQ(n, static_cast<int>(std::strlen(s.expected))) << s.what;
    }
    // Text through "%s" is read afresh at every call (on 32-bit builds the
    // pointer travels as a value).
    if (sizeof(void*) == 4) {
        const auto p = static_cast<int32_t>(reinterpret_cast<intptr_t>(word));
        write_text_to(buffer, 6, s_format, p, 0);
        EXPECT_STREQ(buffer, "AB");
        word[0] = 'Z';
        write_text_to(buffer, 6, s_format, p, 0);
        EXPECT_STREQ(buffer, "ZB");
    }
}

// Many buffers (more than are kept) in turn, each with its own value: every
// call gives its own text.
TEST(Text, ManyBuffersEachGetTheirOwnText) {
    static char buffers[600][8];
    for (int round = 0; round < 3; ++round)
        for (int i = 0; i < 600; ++i) {
            write_text_to(buffers[i], 6, "%d", i * 7 + round % 2, 0);
            EXPECT_EQ(std::string(buffers[i]), std::to_string(i * 7 + round % 2))
                << "buffer " << i << ", round " << round;
        }
}

}  // namespace
