// Our wsprintfA for non-Windows builds: the Windows formatter's rules for the
// conversions the gauges use. The Wine test compares it with user32's, case by
// case.
//
//   %[-][#][0][width][.precision][l|h]type
//
// The flags are read in that fixed order, as Windows reads them. Types: d i u x X
// c s and %%. An unknown type character is copied to the output as it stands.
// Output stops at 1023 characters plus the terminating zero.
//
// The module's Windows build calls user32's wsprintfA and does not compile this.
// The Wine test compiles it for Windows as well, under the name given by
// WEX_WSPRINTF_NAME, to hold it against user32's there.
#if !defined(_WIN32) || defined(WEX_WSPRINTF_NAME)

#if !defined(WEX_WSPRINTF_NAME)
#define WEX_WSPRINTF_NAME wsprintfA
#endif

#include "sim/wsprintf.h"

#include <cstdarg>
#include <cstdint>
#include <cstring>

namespace {

struct Out {
    char* p;
    int n = 0;
    bool put(char c) {
        if (n >= kWsprintfMax - 1) return false;
        p[n++] = c;
        return true;
    }
};

// Field layout, as user32 lays it out:
//   [spaces] sign prefix [zero fill] [precision zeros] digits [spaces if '-']
// The sign is part of the number: it counts toward both the precision and the
// width ("%.3d" of -5 is "-05", "%5.3d" is "  -05"). The "0x" prefix counts
// toward neither ("%#5x" of 10 is "    0xa", seven characters). Near the
// 1024-byte limit the width and precision shrink to the room that is left, so a
// field too wide for the buffer still ends in its digits.
void emit_padded(Out& out, const char* sign, const char* prefix, const char* digits, int digits_len, int precision,
                 int width, bool left, bool zero) {
    const int room = kWsprintfMax - 1 - out.n;
    if (width > room) width = room;
    if (precision > room) precision = room;
    const int sign_len = static_cast<int>(std::strlen(sign));
    const int number_len = sign_len + digits_len;
    const int zeros = precision > number_len ? precision - number_len : 0;
    const int body = number_len + zeros;
    const int pad = width > body ? width - body : 0;
    if (!left && !zero)
        for (int i = 0; i < pad; ++i) out.put(' ');
    for (int i = 0; i < sign_len; ++i) out.put(sign[i]);
    for (const char* c = prefix; *c != '\0'; ++c) out.put(*c);
    if (!left && zero)
        for (int i = 0; i < pad; ++i) out.put('0');
    for (int i = 0; i < zeros; ++i) out.put('0');
    for (int i = 0; i < digits_len; ++i) out.put(digits[i]);
    if (left)
        for (int i = 0; i < pad; ++i) out.put(' ');
}

int to_digits(uint32_t v, unsigned base, bool upper, char* buf) {
    const char* set = upper ? "0123456789ABCDEF" : "0123456789abcdef";
    char tmp[16];
    int n = 0;
    do {
        tmp[n++] = set[v % base];
        v /= base;
    } while (v != 0);
    for (int i = 0; i < n; ++i) buf[i] = tmp[n - 1 - i];
    return n;
}

}  // namespace

extern "C" int WEX_WSPRINTF_NAME(char* buffer, const char* format, ...) {
    va_list args;
    va_start(args, format);
    Out out{buffer};
    const char* f = format;
    while (*f != '\0') {
        if (*f != '%') {
            if (!out.put(*f++)) break;
            continue;
        }
        ++f;
        if (*f == '%') {
            out.put('%');
            ++f;
            continue;
        }
        bool left = false, hex_prefix = false, zero = false;
        if (*f == '-') {
            left = true;
            ++f;
        }
        if (*f == '#') {
            hex_prefix = true;
            ++f;
        }
        if (*f == '0') {
            zero = true;
            ++f;
        }
        int width = 0;
        while (*f >= '0' && *f <= '9') {
            if (width < 10000) width = width * 10 + (*f - '0');
            ++f;
        }
        int precision = -1;
        if (*f == '.') {
            ++f;
            precision = 0;
            while (*f >= '0' && *f <= '9') {
                if (precision < 10000) precision = precision * 10 + (*f - '0');
                ++f;
            }
        }
        if (*f == 'l' || *f == 'h') ++f;
        char digits[16];
        switch (*f) {
            case 'd':
            case 'i': {
                const int32_t v = va_arg(args, int32_t);
                const uint32_t mag = v < 0 ? 0u - static_cast<uint32_t>(v) : static_cast<uint32_t>(v);
                const int n = to_digits(mag, 10, false, digits);
                emit_padded(out, v < 0 ? "-" : "", "", digits, n, precision, width, left, zero);
                break;
            }
            case 'u': {
                const uint32_t v = va_arg(args, uint32_t);
                const int n = to_digits(v, 10, false, digits);
                emit_padded(out, "", "", digits, n, precision, width, left, zero);
                break;
            }
            case 'x':
            case 'X': {
                const uint32_t v = va_arg(args, uint32_t);
                const bool upper = *f == 'X';
                const int n = to_digits(v, 16, upper, digits);
                emit_padded(out, "", hex_prefix ? (upper ? "0X" : "0x") : "", digits, n, precision, width, left, zero);
                break;
            }
            case 'c': {
                const char c = static_cast<char>(va_arg(args, int));
                // Characters and strings are padded with blanks even under '0'.
                emit_padded(out, "", "", &c, 1, -1, width, left, false);
                break;
            }
            case 's': {
                const char* s = va_arg(args, const char*);
                if (s == nullptr) s = "(null)";
                int n = static_cast<int>(std::strlen(s));
                if (precision >= 0 && n > precision) n = precision;
                emit_padded(out, "", "", s, n, -1, width, left, false);
                break;
            }
            case '\0': continue;
            default: out.put(*f); break;
        }
        ++f;
    }
    va_end(args);
    buffer[out.n] = '\0';
    return out.n;
}

#endif
