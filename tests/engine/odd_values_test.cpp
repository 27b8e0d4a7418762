// The engine and fuel callbacks fed values a simulator should never send but
// might: NaN, infinities, magnitudes far beyond any int32, negative zero,
// denormals. Each callback runs on a copy of its own element with the odd value
// in its variable; the counter writes into a buffer of exactly its character
// count plus the zero, guarded on both sides. What must hold: the text stays in
// its buffer and reads as a number the three characters can show, the flow
// needle never passes the top of its scale. Under the sanitizer build this is
// also the proof that no value leads to undefined behaviour.
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "gauges/engine/engine.h"

namespace {

const double kOddValues[] = {
    std::numeric_limits<double>::quiet_NaN(),
    std::numeric_limits<double>::infinity(),
    -std::numeric_limits<double>::infinity(),
    1e300,
    -1e300,
    4294967296.0,
    2147483648.0,
    -2147483649.0,
    -0.0,
    std::numeric_limits<double>::denorm_min(),
    -0.5,
    123456789.75,
};

struct NeedleUnderTest {
    const char* name;
    const Needle* needle;
};

const NeedleUnderTest kNeedles[] = {
    {"WEXRPM", &rpm_needle},
    {"JETRPM", &jet_rpm_needle},
    {"WEXTorque", &torque_needle},
    {"JETTorque", &jet_torque_needle},
    {"WEXEGT", &egt_needle},
    {"JETEGT", &jet_egt_needle},
    {"WEXOilTemp", &oil_temp_needle},
    {"JETOilTemp", &jet_oil_temp_needle},
    {"WEXOil", &oil_needle},
    {"JETOil", &jet_oil_needle},
    {"WEXFuel P", &fuel_left_needle},
    {"WEXFuel S", &fuel_right_needle},
    {"WEXFuelFlow", &fuel_flow_needle},
};

TEST(EngineOddValues, NeedlesGiveAReadingForEveryValue) {
    for (const NeedleUnderTest& n : kNeedles) {
        for (double v : kOddValues) {
            SCOPED_TRACE(std::string(n.name) + " at " + std::to_string(v));
            Needle copy = *n.needle;
            var_set_double(copy.var, v);
            const double r = copy.callback(&copy.header);
            // Finite in, finite out; NaN and the infinities pass on for the
            // element rules to hold at a table's end.
            if (std::isfinite(v)) {
                EXPECT_TRUE(std::isfinite(r)) << r;
            }
            if (n.needle == &fuel_flow_needle && !std::isnan(r)) {
                EXPECT_LE(r, kFuelFlowDialTop);
            }
        }
    }
}

TEST(EngineOddValues, CounterTextStaysInItsThreeCharacters) {
    for (double v : kOddValues) {
        SCOPED_TRACE(v);
        StringElement copy = fuel_flow_counter;
        var_set_double(copy.vars[0], v);
        // Guard bytes either side of the char_count + 1 the simulator provides.
        std::vector<char> memory(static_cast<size_t>(copy.char_count) + 1 + 16, '\x7f');
        char* buffer = memory.data() + 8;
        copy.text = buffer;
        (void)copy.callback(&copy.header);
        for (int i = 0; i < 8; ++i) {
            EXPECT_EQ(memory[static_cast<size_t>(i)], '\x7f') << "written before the buffer";
            EXPECT_EQ(memory[memory.size() - 1 - static_cast<size_t>(i)], '\x7f') << "written after the buffer";
        }
        const size_t length = strnlen(buffer, static_cast<size_t>(copy.char_count) + 1);
        ASSERT_LE(length, static_cast<size_t>(copy.char_count));
        const std::string text(buffer, length);
        ASSERT_FALSE(text.empty());
        size_t used = 0;
        const long n = std::stol(text, &used);
        EXPECT_EQ(used, text.size()) << text;
        EXPECT_GE(n, kFuelCounterLowest) << text;
        EXPECT_LE(n, kFuelCounterHighest) << text;
    }
}

}  // namespace
