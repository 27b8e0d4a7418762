// The conversions at the edges of their ranges, against the rule written out
// with std::trunc: every double near a bound, and a sweep across all of them.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "sim/convert.h"

namespace {

int32_t rule_i32(double x) {
    if (std::isnan(x)) return 0;
    const double t = std::trunc(x);
    if (t >= 2147483647.0) return INT32_MAX;
    if (t <= -2147483648.0) return INT32_MIN;
    return static_cast<int32_t>(t);
}

uint32_t rule_u32(double x) {
    if (std::isnan(x)) return 0;
    const double t = std::trunc(x);
    if (t >= 4294967295.0) return UINT32_MAX;
    if (t >= 0.0) return static_cast<uint32_t>(t);
    return static_cast<uint32_t>(rule_i32(t));
}

TEST(ConvertEdges, NearEveryBoundTheRuleHolds) {
    const double bounds[] = {0.0,           1.0,           -1.0,         2147483647.0, 2147483648.0,
                             -2147483648.0, -2147483649.0, 4294967295.0, 4294967296.0, -4294967296.0};
    for (double b : bounds)
        for (double step : {0.25, 0.5, 0.75, 1.0}) {
            double x = b;
            // The doubles right beside the bound, then a few fractions away.
            for (int i = 0; i < 4; ++i, x = std::nextafter(x, -INFINITY)) {
                for (double y : {x, -x, b + step, b - step}) {
                    SCOPED_TRACE(testing::Message() << std::hexfloat << y);
                    EXPECT_EQ(to_i32(y), rule_i32(y));
                    EXPECT_EQ(to_u32(y), rule_u32(y));
                }
            }
            x = b;
            for (int i = 0; i < 4; ++i, x = std::nextafter(x, INFINITY)) {
                SCOPED_TRACE(testing::Message() << std::hexfloat << x);
                EXPECT_EQ(to_i32(x), rule_i32(x));
                EXPECT_EQ(to_u32(x), rule_u32(x));
            }
        }
}

// Doubles spread over every exponent and sign, NaNs and infinities included.
TEST(ConvertEdges, ASweepOfBitPatterns) {
    uint64_t bits = 0x9e3779b97f4a7c15ull;
    for (int i = 0; i < 200000; ++i) {
        bits ^= bits << 13;
        bits ^= bits >> 7;
        bits ^= bits << 17;
        // Exponents near the int ranges often; any exponent sometimes.
        uint64_t b = bits;
        if (i % 2 == 0) b = (b & 0x800fffffffffffffull) | (static_cast<uint64_t>(1023 + (bits >> 52) % 36) << 52);
        double x;
        std::memcpy(&x, &b, sizeof x);
        ASSERT_EQ(to_i32(x), rule_i32(x)) << std::hexfloat << x;
        ASSERT_EQ(to_u32(x), rule_u32(x)) << std::hexfloat << x;
    }
}

}  // namespace
