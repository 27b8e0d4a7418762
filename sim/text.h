// sim/text.h — the bounded text writer behind every string callback.
//
// The simulator hands a string element a text buffer sized for the element's
// character count plus the terminating zero. write_text formats with wsprintfA
// into scratch space of its own and copies at most `count` characters and a zero
// into the buffer, so a value wider than the element (a six-digit number in a
// four-character window) is cut, never written past the buffer.
#pragma once

#include <cstdint>

struct StringElement;

// Formats with one 32-bit argument into the element's buffer. Returns the
// characters kept (not counting the zero); does nothing and returns 0 when the
// element has no buffer.
int write_text(StringElement* element, const char* format, int32_t value);
int write_text2(StringElement* element, const char* format, int32_t a, int32_t b);

// The same into a plain buffer of `count` characters plus the zero.
int write_text_to(char* buffer, int32_t count, const char* format, int32_t a, int32_t b);

// [SECTION] Digit texts (the radio heads)
//
// A frequency word's digits through a format whose conversions are all "%d",
// one digit per conversion, at most four. A digit above 9, which no frequency
// word from the simulator holds, is shown as '-' where it stands, the way a
// display shows a digit it cannot read: the text keeps its shape and never
// grows past the window. Bounded to the element's character count like the rest.
int write_digit_text(StringElement* element, const char* format, const uint32_t* digits, int count);
