// Double to 32-bit integer conversions: defined for every double, including the
// values a plain cast leaves undefined.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "sim/convert.h"

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double k2p31 = 2147483648.0;
constexpr double k2p32 = 4294967296.0;

struct Case {
    double in;
    int32_t as_i32;
    uint32_t as_u32;
};

const Case kCases[] = {
    {0.0, 0, 0u},
    {-0.0, 0, 0u},
    {0.999, 0, 0u},
    {-0.999, 0, 0u},
    {1.0, 1, 1u},
    {5.7, 5, 5u},
    {-5.0, -5, 4294967291u},
    {-5.7, -5, 4294967291u},
    {-1.0, -1, 4294967295u},
    {123456.9, 123456, 123456u},
    {2147483647.0, INT32_MAX, 2147483647u},
    {2147483647.9, INT32_MAX, 2147483647u},
    {k2p31, INT32_MAX, 2147483648u},
    {-k2p31, INT32_MIN, 2147483648u},
    {-k2p31 - 1.0, INT32_MIN, 2147483648u},
    {-k2p31 + 0.5, -2147483647, 2147483649u},
    {4294967295.0, INT32_MAX, 4294967295u},
    {k2p32, INT32_MAX, UINT32_MAX},
    {k2p32 + 1.0, INT32_MAX, UINT32_MAX},
    {1e300, INT32_MAX, UINT32_MAX},
    {-1e300, INT32_MIN, 2147483648u},
    {kInf, INT32_MAX, UINT32_MAX},
    {-kInf, INT32_MIN, 2147483648u},
    {kNaN, 0, 0u},
    {-kNaN, 0, 0u},
    {std::numeric_limits<double>::denorm_min(), 0, 0u},
};

TEST(Convert, TruncatesTowardZeroAndIsDefinedEverywhere) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(testing::Message() << "x = " << c.in);
        EXPECT_EQ(to_i32(c.in), c.as_i32);
        EXPECT_EQ(to_u32(c.in), c.as_u32);
    }
}

// Inside the int32 range, reading as unsigned is the two's complement pattern of
// the signed truncation: the gauges rely on that when they hand a negative
// setting to the simulator as a 32-bit parameter.
TEST(Convert, UnsignedIsTheSignedPatternInRange) {
    for (double x = -3000000000.0; x <= 3000000000.0; x += 98765432.1) {
        if (x <= -k2p31 || x >= k2p31) continue;
        EXPECT_EQ(to_u32(x), static_cast<uint32_t>(to_i32(x))) << x;
    }
}

}  // namespace
