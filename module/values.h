// module/values.h — what a value or string callback does with its element
// before its own arithmetic: read the element's own variable, bound a result.
//
// The simulator refreshes an element's embedded variables before it calls the
// element's callback, so a callback reads its input straight from its record.
#pragma once

#include "elements/records.h"
#include "sim/text.h"
#include "sim/variable.h"

// The element record a callback was handed, as its kind.
template <typename Element>
inline Element* element_as(ElementHeader* element) {
    return reinterpret_cast<Element*>(element);
}

// The variable of a needle or an icon, as a double or as a 32-bit integer.
inline double needle_var(ElementHeader* element) { return var_double(element_as<Needle>(element)->var); }
inline double icon_var(ElementHeader* element) { return var_double(element_as<Icon>(element)->var); }
inline int32_t icon_var_int(ElementHeader* element) { return var_int(element_as<Icon>(element)->var); }

// A string's variables, first to third (0 to 2).
inline double string_var(ElementHeader* element, int i) {
    return var_double(element_as<StringElement>(element)->vars[i]);
}
inline int32_t string_var_int(ElementHeader* element, int i) {
    return var_int(element_as<StringElement>(element)->vars[i]);
}

// A moving image's or a slider's axis variables.
inline double moving_x_var(ElementHeader* element) { return var_double(element_as<MovingImage>(element)->x_var); }
inline double moving_y_var(ElementHeader* element) { return var_double(element_as<MovingImage>(element)->y_var); }
inline double slider_x_var(ElementHeader* element) { return var_double(element_as<Slider>(element)->x_var); }
inline double slider_y_var(ElementHeader* element) { return var_double(element_as<Slider>(element)->y_var); }

// `value` held within [low, high]. A NaN is passed on unchanged, as the
// hand-written comparisons it replaces did: the simulator's element rules
// decide what a NaN shows.
constexpr double clamp_value(double value, double low, double high) {
    if (value > high) return high;
    if (value < low) return low;
    return value;
}

// A string callback's text, into the element's buffer: formatted with one 32-bit
// value, or with two. At most the element's character count is kept (see
// sim/text.h); returns the characters kept, 0 when there is no element or buffer.
inline int write_text_two_values(StringElement* element, const char* format, int32_t first, int32_t second) {
    if (element == nullptr) return 0;
    return write_text_to(element->text, element->char_count, format, first, second);
}

inline int write_text(StringElement* element, const char* format, int32_t value) {
    return write_text_two_values(element, format, value, 0);
}

// The same with a fixed format ("%d"_format), the gauges' own: a held value's
// text is found again by the format's address (see sim/text.h).
inline int write_text_two_values(StringElement* element, FixedFormat format, int32_t first, int32_t second) {
    if (element == nullptr) return 0;
    return write_text_to(element->text, element->char_count, format, first, second);
}

inline int write_text(StringElement* element, FixedFormat format, int32_t value) {
    return write_text_two_values(element, format, value, 0);
}

// A frequency word's digits into the element's buffer, one per "%d" of the
// format, an unreadable digit shown as a dash (see sim/text.h).
inline int write_digit_text(StringElement* element, const char* format, const uint32_t* digits, int n) {
    if (element == nullptr) return 0;
    return write_digits_to(element->text, element->char_count, format, digits, n);
}

inline int write_digit_text(StringElement* element, FixedFormat format, const uint32_t* digits, int n) {
    if (element == nullptr) return 0;
    return write_digits_to(element->text, element->char_count, format, digits, n);
}
// Whether an icon value selects one of its `frames` frames: the simulator shows
// frame k for a value that truncates toward zero to k. A value that selects
// none would name the bitmap `bitmap id + k`, which belongs to another picture
// or to none, so a lamp whose token may stray passes its value only when this
// holds and shows a frame of its own choosing otherwise. NaN selects none.
constexpr bool selects_frame(double value, int frames) { return value > -1.0 && value < frames; }
