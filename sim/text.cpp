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
