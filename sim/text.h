// sim/text.h — the bounded text writer behind every string callback.
//
// The simulator hands a string element a text buffer sized for the element's
// character count plus the terminating zero. write_text_to formats with
// wsprintfA into scratch space of its own and copies at most `count` characters
// and a zero into the buffer, so a value wider than the element (a six-digit
// number in a four-character window) is cut, never written past the buffer.
// The string element's own forms (write_text) are in module/values.h.
#pragma once

#include <cstddef>
#include <cstdint>

// A format spelled as a string constant in the module's own code ("%d"_format).
// Its characters can never change, so a text made with it is known again by the
// format's address, without reading the format.
class FixedFormat {
public:
    const char* text() const { return text_; }

private:
    friend consteval FixedFormat operator""_format(const char* text, std::size_t);
    consteval explicit FixedFormat(const char* text) : text_(text) {}
    const char* text_;
};

consteval FixedFormat operator""_format(const char* text, std::size_t) { return FixedFormat(text); }

// Formats with two 32-bit arguments into a buffer of `count` characters plus the
// zero. Returns the characters kept (not counting the zero); does nothing and
// returns 0 when there is no buffer.
int write_text_to(char* buffer, int32_t count, const char* format, int32_t a, int32_t b);
int write_text_to(char* buffer, int32_t count, FixedFormat format, int32_t a, int32_t b);

// [SECTION] Digit texts (the radio heads)
//
// A frequency word's digits through a format whose conversions are all "%d",
// one digit per conversion, at most four. A digit above 9, which no frequency
// word from the simulator holds, is shown as '-' where it stands, the way a
// display shows a digit it cannot read, and so is a conversion left without a
// digit: the text keeps its shape and never grows past the window. Bounded to
// `count` characters like write_text_to; returns 0 and writes nothing for
// more than four digits.
int write_digits_to(char* buffer, int32_t count, const char* format, const uint32_t* digits, int n);
int write_digits_to(char* buffer, int32_t count, FixedFormat format, const uint32_t* digits, int n);
