// host/simulator/radio_tuning.cpp — the ADF's tuning arithmetic.
#include "host/simulator/radio_tuning.h"

#include <algorithm>

namespace wex {

namespace {
int digit(uint32_t word, int shift) {
    const int d = static_cast<int>((word >> shift) & 0xf);
    return d > 9 ? 0 : d;
}
}  // namespace

int adf_tenths(AdfWords w) {
    // Word 16 holds the middle three digits and word 18 the outer two: 0x299 with 0x100 gives
    // 12990, 1299.0 kHz.
    const int f = digit(w.word18, 8) * 10000 + digit(w.word16, 8) * 1000 + digit(w.word16, 4) * 100 +
                  digit(w.word16, 0) * 10 + digit(w.word18, 0);
    return std::clamp(f, kAdfLowest, kAdfHighest);
}

AdfWords adf_words(int f) {
    f = std::clamp(f, kAdfLowest, kAdfHighest);
    const auto d = [f](int unit) { return static_cast<uint32_t>(f / unit % 10); };
    return AdfWords{d(1000) << 8 | d(100) << 4 | d(10), d(10000) << 8 | d(1)};
}

AdfWords adf_step(AdfWords w, int step) {
    constexpr int span = kAdfHighest - kAdfLowest + 1;
    const int moved = adf_tenths(w) - kAdfLowest + step;
    // The first % keeps a negative offset's sign, so span is added before the second: from 1000, a
    // step of -1 gives -1, then 16999, and so 17999.
    return adf_words(kAdfLowest + ((moved % span) + span) % span);
}

}  // namespace wex
