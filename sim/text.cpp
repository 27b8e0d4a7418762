#include "sim/text.h"

#include <cstring>

#include "elements/records.h"
#include "sim/wsprintf.h"

int write_text_to(char* buffer, int32_t count, const char* format, int32_t a, int32_t b) {
    if (buffer == nullptr || count < 0) return 0;
    char scratch[kWsprintfMax + 1];
    int n = wsprintfA(scratch, format, a, b);
    if (n < 0) n = 0;
    if (n > count) n = count;
    std::memcpy(buffer, scratch, static_cast<size_t>(n));
    buffer[n] = '\0';
    return n;
}

int write_text(StringElement* element, const char* format, int32_t value) {
    return write_text2(element, format, value, 0);
}

int write_text2(StringElement* element, const char* format, int32_t a, int32_t b) {
    if (element == nullptr) return 0;
    return write_text_to(element->text, element->char_count, format, a, b);
}
