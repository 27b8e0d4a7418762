// sim/text.h — the bounded text writer behind every string callback.
//
// The simulator hands a string element a text buffer sized for the element's
// character count plus the terminating zero. write_text_to formats with
// wsprintfA into scratch space of its own and copies at most `count` characters
// and a zero into the buffer, so a value wider than the element (a six-digit
// number in a four-character window) is cut, never written past the buffer.
// The string element's own forms (write_text) are in module/values.h.
#pragma once

#include <cstdint>

// Formats with two 32-bit arguments into a buffer of `count` characters plus the
// zero. Returns the characters kept (not counting the zero); does nothing and
// returns 0 when there is no buffer.
int write_text_to(char* buffer, int32_t count, const char* format, int32_t a, int32_t b);
