// The bounded text writer: a string element's buffer holds its character count
// plus the zero, and nothing is ever written past it.
#include <gtest/gtest.h>

#include <cstring>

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
    {3, "%d", 123456, 0, "123"},          // wider than the element: cut
    {4, "%d", INT32_MIN, 0, "-214"},
    {1, "%d", 42, 0, "4"},
    {1, "%d", -1, 0, "-"},
    {0, "%d", 42, 0, ""},
    {4, "%3d.%02d", 108, 5, "108."},
    {6, "%3d.%02d", 108, 5, "108.05"},
    {4, "", 0, 0, ""},
    {3, "%5000d", 7, 0, "   "},           // the formatter's own limit does not leak through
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
