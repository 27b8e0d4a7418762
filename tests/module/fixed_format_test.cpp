// Texts through a fixed format ("%d"_format), the gauges' own: found again by
// the format's address, they must be exactly the texts formatting gives, next
// to texts made through formats that are only characters.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "elements/build.h"
#include "module/values.h"

namespace {

// One address for both a text and a digit text: the same constant serves both.
constexpr FixedFormat kOne = "%d"_format;

// The steps run in listed order on the same buffer, other and format, so moving or removing one
// changes what its neighbours check.
TEST(FixedFormat, TextsAreWhatFormattingGivesWhateverCameBefore) {
    char buffer[48];
    char other[8];
    // A writable array, so one address can hold "%d" and later "%04d"; the text must follow the
    // characters it holds at the time of the call.
    char format[8] = "%d";
    struct Step {
        const char* what;
        // The lambdas capture by reference and run only in the loop below, so building the table
        // formats nothing.
        std::function<int()> call;
        // What buffer holds after the step. A step that writes nothing repeats the text before it:
        // "7" stands after the refused digit count because the one-digit step left it there.
        const char* expected;
    };
    // As a text 12 prints "12", but as a single digit it is above 9 and prints "-", so a mix-up of
    // the two uses of kOne would show.
    const uint32_t unread[1] = {12};
    const uint32_t seven[1] = {7};
    const uint32_t twelve[2] = {1, 2};
    const Step steps[] = {
        {"first", [&] { return write_text_to(buffer, 6, kOne, 108, 0); }, "108"},
        {"again, over whatever the buffer holds",
         [&] {
             // The fill wipes the terminator too, so the text must really be written again
             // although value, format and buffer all match the step before.
             std::memset(buffer, 'x', sizeof buffer);
             return write_text_to(buffer, 6, kOne, 108, 0);
         },
         "108"},
        {"a new value", [&] { return write_text_to(buffer, 6, kOne, 109, 0); }, "109"},
        {"a shorter count", [&] { return write_text_to(buffer, 2, kOne, 109, 0); }, "10"},
        {"the same characters as a plain format", [&] { return write_text_to(buffer, 6, format, 109, 0); }, "109"},
        {"the plain format changed in place",
         [&] {
             std::strcpy(format, "%04d");
             return write_text_to(buffer, 6, format, 109, 0);
         },
         "0109"},
        {"the fixed one after it", [&] { return write_text_to(buffer, 6, kOne, 109, 0); }, "109"},
        {"a value of 12", [&] { return write_text_to(buffer, 6, kOne, 12, 0); }, "12"},
        {"the same address as digits, 12 unread", [&] { return write_digits_to(buffer, 6, kOne, unread, 1); }, "-"},
        {"the same address as text again", [&] { return write_text_to(buffer, 6, kOne, 12, 0); }, "12"},
        {"digits", [&] { return write_digits_to(buffer, 6, "%d%d"_format, twelve, 2); }, "12"},
        {"fewer digits than conversions", [&] { return write_digits_to(buffer, 6, "%d%d"_format, twelve, 1); }, "1-"},
        {"one digit", [&] { return write_digits_to(buffer, 6, kOne, seven, 1); }, "7"},
        {"too many digits", [&] { return write_digits_to(buffer, 6, kOne, twelve, 5); }, "7"},
        {"two values", [&] { return write_text_to(buffer, 6, "%d.%d"_format, 7, 5); }, "7.5"},
        {"another buffer between", [&] { return write_text_to(other, 6, "%d.%d"_format, 7, 6); }, "7.5"},
        {"the second value changed", [&] { return write_text_to(buffer, 6, "%d.%d"_format, 7, 6); }, "7.6"},
        {"a text too long to keep", [&] { return write_text_to(buffer, 40, "%034d"_format, 5, 0); },
         "0000000000000000000000000000000005"},
        {"...again", [&] { return write_text_to(buffer, 40, "%034d"_format, 6, 0); },
         "0000000000000000000000000000000006"},
        {"a format too long to keep",
         [&] { return write_text_to(buffer, 40, "%d and the rest of a long format"_format, 8, 0); },
         "8 and the rest of a long format"},
        {"...again", [&] { return write_text_to(buffer, 40, "%d and the rest of a long format"_format, 9, 0); },
         "9 and the rest of a long format"},
        {"a kept one after them", [&] { return write_text_to(buffer, 6, kOne, 9, 0); }, "9"},
        {"no buffer", [&] { return write_text_to(nullptr, 6, kOne, 9, 0); }, "9"},
        {"no count", [&] { return write_digits_to(buffer, -1, kOne, seven, 1); }, "9"},
    };
    for (const Step& s : steps) {
        const int n = s.call();
        // This step writes to other, so its text is checked there. Steps are picked out by label
        // here and below: renaming one means changing these comparisons too.
        if (std::string(s.what) == "another buffer between") {
            EXPECT_STREQ(other, "7.6");
            EXPECT_EQ(n, 3);
            continue;
        }
        EXPECT_STREQ(buffer, s.expected) << s.what;
        // These three calls must return 0 and leave buffer alone, although expected is not empty
        // for them.
        const bool wrote = std::string(s.what) != "no buffer" && std::string(s.what) != "no count" &&
                           std::string(s.what) != "too many digits";
        EXPECT_EQ(n, wrote ? static_cast<int>(std::strlen(s.expected)) : 0) << s.what;
    }
}

// More buffers than are kept, some with equal values and some not, in turn:
// every buffer gets its own text, through the element's own form too.
TEST(FixedFormat, ManyBuffersEachGetTheirOwnText) {
    // Static, so the addresses stay the same through all four rounds. Eight bytes hold the largest
    // value, 698 * 7 + 1 = 4887, with its terminator.
    static char buffers[700][8];
    for (int round = 0; round < 4; ++round)
        for (int i = 0; i < 700; ++i) {
            // Every third buffer keeps 42 in all rounds, while the others alternate: buffer 1 gets
            // 7, 8, 7, 8. So both unchanged and changed values return to a buffer after 699 others
            // were written.
            const int32_t v = i % 3 == 0 ? 42 : i * 7 + round % 2;
            StringElement e = string_element({.char_count = 6});
            e.text = buffers[i];
            ASSERT_EQ(write_text(&e, "%d"_format, v), static_cast<int>(std::to_string(v).size()));
            ASSERT_EQ(std::string(buffers[i]), std::to_string(v)) << "buffer " << i << ", round " << round;
        }
}

}  // namespace
