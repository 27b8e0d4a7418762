#include "sim/convert.h"

#include <cmath>

int32_t to_i32(double x) {
    if (std::isnan(x)) return 0;
    const double t = std::trunc(x);
    if (t >= 2147483647.0) return INT32_MAX;
    if (t <= -2147483648.0) return INT32_MIN;
    return static_cast<int32_t>(t);
}

uint32_t to_u32(double x) {
    if (std::isnan(x)) return 0;
    const double t = std::trunc(x);
    if (t >= 4294967295.0) return UINT32_MAX;
    if (t >= 0.0) return static_cast<uint32_t>(t);
    // Negative: wrap like the 32-bit two's complement pattern of the truncation.
    return static_cast<uint32_t>(to_i32(t));
}
