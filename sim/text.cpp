#include "sim/text.h"

#include <cstring>

#include "sim/wsprintf.h"

// [SECTION] The last text of each buffer
//
// A string callback writes its text at every call, and most calls format what
// they formatted last time. Each buffer's last text is kept with what made it
// (the format's characters, the values, the count), and a call that matches
// copies it instead of formatting again. A format with an 's' anywhere is
// never kept: its argument may point at text that changes.
//
// A kept text is what formatting gives for what made it, whichever buffer it
// was made for. A fixed format (a string constant, FixedFormat) is known again
// by its address, so a call with one looks at its buffer's first slot and
// compares a few words; everything else goes the long way below.
namespace {

constexpr int kFormatMax = 24;  // longer formats are formatted every time
constexpr int kTextMax = 32;    // so are longer texts
constexpr int kSlotBits = 9;
constexpr uint32_t kSlots = 1u << kSlotBits;  // buffers, by address
constexpr uint32_t kProbes = 4;
constexpr int32_t kTwoValues = 1;  // the kind of a text from two values; 2 + n from n digits

struct Memo {
    const char* buffer = nullptr;
    const char* fixed = nullptr;  // the format's address when it was a fixed format
    int32_t count = -1;
    int32_t kind = 0;
    int32_t args[4] = {0, 0, 0, 0};
    int32_t length = 0;
    char format[kFormatMax] = {};
    char text[kTextMax] = {};
};

// The simulator calls a module's gauges from one thread; elsewhere (the host's
// tests) each thread keeps its own. Initialised as constants, so a thread's
// first use has nothing to run (and no call checks that it ran).
#if defined(_WIN32)
constinit Memo memos[kSlots];
#else
constinit thread_local Memo memos[kSlots];
#endif

// A buffer's first slot, by its address.
inline uint32_t home(const char* buffer) {
    const auto a = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(buffer));
    return (a * 0x9e3779b1u) >> (32 - kSlotBits);
}

// A buffer's slot: its first, then the next few tried in turn, so buffers
// whose addresses meet still keep a slot each; when all are taken by other
// buffers, the first is given over.
Memo& slot(const char* buffer) {
    const uint32_t first = home(buffer);
    for (uint32_t i = 0; i < kProbes; ++i) {
        Memo& m = memos[(first + i) & (kSlots - 1)];
        if (m.buffer == buffer || m.buffer == nullptr) return m;
    }
    return memos[first];
}

// The format's length when it can be kept, else -1.
int keepable(const char* format) {
    int n = 0;
    for (; format[n] != '\0'; ++n)
        if (n + 1 >= kFormatMax || format[n] == 's') return -1;
    return n;
}

// The kept text and its zero into the buffer, a word at a time (texts are
// short, and a call to memcpy costs more than the copy).
inline int copy_kept(const Memo& m, char* buffer) {
    const char* from = m.text;
    uint32_t left = static_cast<uint32_t>(m.length) + 1;
    for (; left >= 4; left -= 4, from += 4, buffer += 4) std::memcpy(buffer, from, 4);
    if (left & 2) {
        std::memcpy(buffer, from, 2);
        from += 2;
        buffer += 2;
    }
    if (left & 1) *buffer = *from;
    return m.length;
}

bool matches(const Memo& m, const char* buffer, int32_t count, const char* format, const int32_t* args, int32_t kind) {
    if (m.buffer != buffer || m.count != count || m.kind != kind) return false;
    if ((m.args[0] ^ args[0]) | (m.args[1] ^ args[1]) | (m.args[2] ^ args[2]) | (m.args[3] ^ args[3])) return false;
    for (int i = 0;; ++i) {
        if (m.format[i] != format[i]) return false;
        if (format[i] == '\0') return true;
    }
}

void keep(Memo& m, const char* buffer, int32_t count, const char* format, const char* fixed, const int32_t* args,
          int32_t kind, const char* text, int length) {
    const int format_length = keepable(format);
    if (format_length < 0 || length >= kTextMax) {
        if (m.buffer == buffer) {
            m.buffer = nullptr;
            m.fixed = nullptr;
            m.kind = 0;
        }
        return;
    }
    m.buffer = buffer;
    m.fixed = fixed;
    m.count = count;
    m.kind = kind;
    for (int i = 0; i < 4; ++i) m.args[i] = args[i];
    std::memcpy(m.format, format, static_cast<size_t>(format_length) + 1);
    std::memcpy(m.text, text, static_cast<size_t>(length));
    m.text[length] = '\0';
    m.length = length;
}

// The long way: the buffer's slot found, the format's characters compared,
// formatted when they do not match. `fixed` is the format's address when it is
// a fixed format, else null.
int text_to(char* buffer, int32_t count, const char* format, const char* fixed, int32_t a, int32_t b) {
    const int32_t args[4] = {a, b, 0, 0};
    Memo& m = slot(buffer);
    if (format != nullptr && matches(m, buffer, count, format, args, kTwoValues)) {
        if (fixed != nullptr) m.fixed = fixed;
        return copy_kept(m, buffer);
    }
    char scratch[kWsprintfMax + 1];
    scratch[0] = '\0';
    wsprintfA(scratch, format, a, b);
    // Measure what was written rather than trust the count returned: a formatter
    // that hit its 1024-byte limit may report more characters than it stored.
    int n = 0;
    while (n < count && n < kWsprintfMax && scratch[n] != '\0') ++n;
    std::memcpy(buffer, scratch, static_cast<size_t>(n));
    buffer[n] = '\0';
    if (format != nullptr) keep(m, buffer, count, format, fixed, args, kTwoValues, scratch, n);
    return n;
}

int digits_to(char* buffer, int32_t count, const char* format, const char* fixed, const uint32_t* digits, int n);

}  // namespace

int write_text_to(char* buffer, int32_t count, const char* format, int32_t a, int32_t b) {
    if (buffer == nullptr || count < 0) return 0;
    return text_to(buffer, count, format, nullptr, a, b);
}

int write_text_to(char* buffer, int32_t count, FixedFormat format, int32_t a, int32_t b) {
    if (buffer == nullptr || count < 0) return 0;
    const Memo& m = memos[home(buffer)];
    if (m.fixed == format.text() && m.args[0] == a && m.args[1] == b && m.count == count && m.kind == kTwoValues)
        return copy_kept(m, buffer);
    return text_to(buffer, count, format.text(), format.text(), a, b);
}

// [SECTION] Digit texts

int write_digits_to(char* buffer, int32_t count, const char* format, const uint32_t* digits, int n) {
    if (buffer == nullptr || count < 0 || format == nullptr || n < 0 || n > 4) return 0;
    return digits_to(buffer, count, format, nullptr, digits, n);
}

int write_digits_to(char* buffer, int32_t count, FixedFormat format, const uint32_t* digits, int n) {
    if (buffer == nullptr || count < 0 || n < 0 || n > 4) return 0;
    const Memo& m = memos[home(buffer)];
    if (m.fixed == format.text() && m.kind == 2 + n && m.count == count) {
        int i = 0;
        while (i < n && m.args[i] == static_cast<int32_t>(digits[i])) ++i;
        if (i == n) return copy_kept(m, buffer);
    }
    return digits_to(buffer, count, format.text(), format.text(), digits, n);
}

namespace {

int digits_to(char* buffer, int32_t count, const char* format, const char* fixed, const uint32_t* digits, int n) {
    int32_t key[4] = {-1, -1, -1, -1};
    for (int i = 0; i < n; ++i) key[i] = static_cast<int32_t>(digits[i]);
    Memo& m = slot(buffer);
    if (matches(m, buffer, count, format, key, 2 + n)) {
        if (fixed != nullptr) m.fixed = fixed;
        return copy_kept(m, buffer);
    }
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
    keep(m, buffer, count, format, fixed, key, 2 + n, scratch, kept);
    return kept;
}

}  // namespace
