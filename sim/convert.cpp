#include "sim/convert.h"

// Each range is tested on the value itself, so one comparison pair decides
// what a plain (truncating) cast may then do; NaN fails every comparison.

int32_t to_i32(double x) {
    if (x > -2147483649.0 && x < 2147483648.0) return static_cast<int32_t>(x);
    if (x > 0) return INT32_MAX;
    if (x < 0) return INT32_MIN;
    return 0;
}

uint32_t to_u32(double x) {
    // Within (-2^31 - 1, 2^32) the truncation fits 64 bits, and its low 32 are
    // the answer: the value itself, or a negative one's two's complement pattern.
    if (x > -2147483649.0 && x < 4294967296.0) return static_cast<uint32_t>(static_cast<int64_t>(x));
    if (x > 0) return UINT32_MAX;
    if (x < 0) return 0x80000000u;
    return 0;
}
