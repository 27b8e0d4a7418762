// Digit texts: one digit per "%d", an unreadable digit (above 9) as a dash in
// its place, and the element's character count as the bound.
#include <gtest/gtest.h>

#include <cstring>

#include "elements/build.h"
#include "module/values.h"

namespace {

TEST(DigitText, DigitsDashesAndTheBound) {
    struct Case {
        int32_t count;
        const char* format;
        uint32_t digits[4];
        int n;
        const char* expected;
    };
    const Case cases[] = {
        {6, "1%d%d.%d%d", {0, 8, 0, 0}, 4, "108.00"},
        {6, "1%d%d.%d%d", {1, 10, 15, 9}, 4, "11-.-9"},
        {6, "1%d%d.%d%d", {0xffffffff, 0, 0, 12}, 4, "1-0.0-"},
        {4, "%d%d%d.", {3, 4, 5, 0}, 3, "345."},
        {4, "%d%d%d.", {3, 14, 5, 0}, 3, "3-5."},
        {1, "%d", {7, 0, 0, 0}, 1, "7"},
        {1, "%d", {10, 0, 0, 0}, 1, "-"},
        {3, "%d", {9, 0, 0, 0}, 1, "9"},
        {2, "%d%d%d", {1, 2, 3, 0}, 3, "12"},   // cut to the count
        {5, "%%%d%%", {4, 0, 0, 0}, 1, "%4%"},  // "%%" is a percent sign, not a conversion
        {6, "%d.%d", {5, 0, 0, 0}, 1, "5.-"},   // more conversions than digits: nothing to show
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        char storage[16];
        std::memset(storage, 0x5a, sizeof storage);
        StringElement e = string_element({.char_count = c.count});
        e.text = storage;
        EXPECT_EQ(write_digit_text(&e, c.format, c.digits, c.n), static_cast<int>(std::strlen(c.expected)));
        EXPECT_STREQ(storage, c.expected);
        for (int k = c.count + 1; k < static_cast<int>(sizeof storage); ++k) ASSERT_EQ(storage[k], 0x5a) << k;
    }
}

TEST(DigitText, NothingWithoutABufferOrWithTooManyDigits) {
    const uint32_t digits[5] = {1, 2, 3, 4, 5};
    StringElement e = string_element({.char_count = 6});
    EXPECT_EQ(write_digit_text(&e, "%d", digits, 1), 0);  // no buffer placed yet
    EXPECT_EQ(write_digit_text(nullptr, "%d", digits, 1), 0);
    char storage[8] = "xxxxxxx";
    e.text = storage;
    EXPECT_EQ(write_digit_text(&e, "%d%d%d%d%d", digits, 5), 0);
    EXPECT_STREQ(storage, "xxxxxxx");
}

}  // namespace
