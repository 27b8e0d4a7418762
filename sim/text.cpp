#include "sim/text.h"

#include <cstring>

#include "elements/records.h"
#include "sim/wsprintf.h"

int write_text_to(char* buffer, int32_t count, const char* format, int32_t a, int32_t b) {
    if (buffer == nullptr || count < 0) return 0;
    char scratch[kWsprintfMax + 1];
    scratch[0] = '\0';
    wsprintfA(scratch, format, a, b);
    // Measure what was written rather than trust the count returned: a formatter
    // that hit its 1024-byte limit may report more characters than it stored.
    int n = 0;
    while (n < count && n < kWsprintfMax && scratch[n] != '\0') ++n;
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

// [SECTION] Digit texts

int write_digit_text(StringElement* element, const char* format, const uint32_t* digits, int count) {
    if (element == nullptr || format == nullptr || count < 0 || count > 4) return 0;
    // The format with each unreadable digit's "%d" replaced by a '-', and the
    // readable digits gathered in order for the conversions that are left.
    char shaped[64];
    int32_t args[4] = {0, 0, 0, 0};
    int used = 0, next = 0, n = 0;
    for (const char* f = format; *f != '\0' && n < static_cast<int>(sizeof shaped) - 3; ++f) {
        if (f[0] == '%' && f[1] == '%') {
            shaped[n++] = *f++;
            shaped[n++] = *f;
        } else if (f[0] == '%' && f[1] == 'd') {
            // A conversion with no digit left for it has nothing to show either.
            const uint32_t d = next < count ? digits[next++] : 10;
            if (d <= 9) {
                shaped[n++] = '%';
                shaped[n++] = 'd';
                args[used++] = static_cast<int32_t>(d);
            } else {
                shaped[n++] = '-';
            }
            ++f;
        } else {
            shaped[n++] = *f;
        }
    }
    shaped[n] = '\0';
    if (element->text == nullptr || element->char_count < 0) return 0;
    char scratch[kWsprintfMax + 1];
    scratch[0] = '\0';
    wsprintfA(scratch, shaped, args[0], args[1], args[2], args[3]);
    int kept = 0;
    while (kept < element->char_count && kept < kWsprintfMax && scratch[kept] != '\0') ++kept;
    std::memcpy(element->text, scratch, static_cast<size_t>(kept));
    element->text[kept] = '\0';
    return kept;
}
