#include "sim/text.h"

#include <cstring>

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

// [SECTION] Digit texts

int write_digits_to(char* buffer, int32_t count, const char* format, const uint32_t* digits, int n) {
    if (buffer == nullptr || count < 0 || format == nullptr || n < 0 || n > 4) return 0;
    // The format with each unreadable digit's "%d" replaced by a '-', and the
    // readable digits gathered in order for the conversions that are left.
    char shaped[64];
    int32_t args[4] = {0, 0, 0, 0};
    int used = 0, next = 0, length = 0;
    for (const char* f = format; *f != '\0' && length < static_cast<int>(sizeof shaped) - 3; ++f) {
        if (f[0] == '%' && f[1] == '%') {
            shaped[length++] = *f++;
            shaped[length++] = *f;
        } else if (f[0] == '%' && f[1] == 'd') {
            const uint32_t d = next < n ? digits[next++] : 10;
            if (d <= 9) {
                shaped[length++] = '%';
                shaped[length++] = 'd';
                args[used++] = static_cast<int32_t>(d);
            } else {
                shaped[length++] = '-';
            }
            ++f;
        } else {
            shaped[length++] = *f;
        }
    }
    shaped[length] = '\0';
    char scratch[kWsprintfMax + 1];
    scratch[0] = '\0';
    wsprintfA(scratch, shaped, args[0], args[1], args[2], args[3]);
    int kept = 0;
    while (kept < count && kept < kWsprintfMax && scratch[kept] != '\0') ++kept;
    std::memcpy(buffer, scratch, static_cast<size_t>(kept));
    buffer[kept] = '\0';
    return kept;
}
