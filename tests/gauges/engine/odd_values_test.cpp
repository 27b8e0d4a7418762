// The engine and fuel gauges' callbacks fed values a simulator should never send
// but might: NaN, infinities, magnitudes far beyond any int32, negative zero,
// denormals. Each element of each gauge, walked as the host walks it, runs on a
// copy of itself with the odd value in its variables; the counter writes into
// a buffer of exactly its character count plus the zero, guarded on both
// sides. What must hold: the text stays in its buffer and reads as a number the
// three characters can show, the flow needle never passes the top of its
// scale, and finite values give finite readings. Under the sanitizer build this
// is also the proof that no value leads to undefined behaviour.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "gauges/engine/engine.h"
#include "tests/support/kit.h"

namespace {

const char* const kGauges[] = {
    "WEXRPM",    "WEXTorque", "WEXEGT",     "WEXOilTemp", "WEXOil",  "JETRPM",
    "JETTorque", "JETEGT",    "JETOilTemp", "JETOil",     "WEXFuel", "WEXFuelFlow",
};

// The counter's text for a value, written into a guarded buffer of exactly
// char_count + 1 bytes; failures name what crossed the guard.
std::string counter_text(const StringElement& counter, double v) {
    StringElement copy = counter;
    for (ModuleVar* m : kit::embedded_vars(&copy.header))
        if (m->token != 0) var_set_double(*m, v);
    constexpr size_t kGuard = 8;
    const size_t size = static_cast<size_t>(copy.char_count) + 1;
    std::vector<char> memory(size + 2 * kGuard, '\x7f');
    copy.text = memory.data() + kGuard;
    (void)copy.callback(&copy.header);
    for (size_t i = 0; i < kGuard; ++i) {
        EXPECT_EQ(memory[i], '\x7f') << "written before the buffer";
        EXPECT_EQ(memory[memory.size() - 1 - i], '\x7f') << "written after the buffer";
    }
    const size_t length = strnlen(copy.text, size);
    EXPECT_LT(length, size) << "not terminated within the buffer";
    return std::string(copy.text, length < size ? length : 0);
}

TEST(EngineOddValues, EveryCallbackOnEveryOddValue) {
    int needles = 0, strings = 0;
    for (const char* name : kGauges) {
        for (ElementHeader* e : kit::chain(kit::registry_gauge(name))) {
            for (double v : kit::kOddValues) {
                SCOPED_TRACE(::testing::Message() << name << " element " << e->kind << " at " << v);
                if (e->kind == kNeedle) {
                    const auto* n = reinterpret_cast<const Needle*>(e);
                    const double r = kit::call_with(*n, &Needle::var, v, n->callback);
                    if (std::isfinite(v)) {
                        EXPECT_TRUE(std::isfinite(r)) << r;
                    }
                    if (n == &fuel_flow_needle && !std::isnan(r)) {
                        EXPECT_LE(r, kFuelFlowDialTop);
                    }
                } else if (e->kind == kString) {
                    const std::string text = counter_text(*reinterpret_cast<const StringElement*>(e), v);
                    ASSERT_FALSE(text.empty());
                    size_t used = 0;
                    const long shown = std::stol(text, &used);
                    EXPECT_EQ(used, text.size()) << text;
                    EXPECT_GE(shown, kFuelCounterLowest) << text;
                    EXPECT_LE(shown, kFuelCounterHighest) << text;
                }
            }
            needles += e->kind == kNeedle;
            strings += e->kind == kString;
        }
    }
    // The walk reached every needle and the counter.
    EXPECT_EQ(needles, 13);
    EXPECT_EQ(strings, 1);
}

}  // namespace
