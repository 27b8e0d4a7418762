// The airframe keys, the lever, the marker lamp and the traffic display fed
// values a simulator should never send: every icon still selects one of its
// own frames (a value that selects none would name a bitmap of another
// picture), whatever its variable holds in either form and whatever the
// lookups answer.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include "gauges/airframe/airframe.h"
#include "gauges/navigation/annunciators.h"
#include "module/values.h"
#include "sim/tokens.h"
#include "tests/support/kit.h"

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
    -1.0,
    1.5,
    2.0,
    3.999,
    4.0,
    16384.0,
    8192.0,
    -8192.0,
};

const int32_t kOddIntegers[] = {INT32_MIN, -2, -1, 0, 1, 2, 3, 4, 5, 1000, INT32_MAX};

class OddValuesOnLamps : public kit::RecordingServices {
protected:
    // Every icon of the gauge, called as the simulator would call it on a copy
    // of its element whose variable holds `value` in either form.
    void check_icons(const char* name, const ModuleVar& value) {
        GaugeHeader* g = kit::registry_gauge(name);
        ASSERT_NE(g, nullptr);
        for (ElementHeader* e : kit::chain(g)) {
            if (e->kind != kIcon) continue;
            Icon copy = *reinterpret_cast<Icon*>(e);
            if (copy.var.token != 0) std::memcpy(&copy.var.value, &value.value, sizeof value.value);
            const double frame = copy.callback(&copy.header);
            EXPECT_TRUE(selects_frame(frame, copy.frame_count))
                << name << " icon value " << frame << " of " << copy.frame_count << " frames";
        }
    }
};

const char* const kLamps[] = {"WEXAirbrake", "WEXUC", "WEXIce", "WEXMarker", "WEXFlapSelector", "WEXTCAS"};

TEST_F(OddValuesOnLamps, EveryIconSelectsOneOfItsFrames) {
    for (double v : kOddValues) {
        SCOPED_TRACE(v);
        for (int32_t t = 1; t < 1024; ++t) tokens[t] = v;
        ModuleVar as_double = module_var(0);
        var_set_double(as_double, v);
        for (const char* g : kLamps) check_icons(g, as_double);
    }
    for (int32_t i : kOddIntegers) {
        SCOPED_TRACE(i);
        ModuleVar as_int = module_var(0);
        var_set_int(as_int, i);
        for (const char* g : kLamps) check_icons(g, as_int);
    }
}

TEST_F(OddValuesOnLamps, TheLeverKeepsAFrameOfItsOwn) {
    flap_selector_frame = 1;
    for (double v : kOddValues) {
        tokens[token::flap_lever] = v;
        const double frame = flap_selector_frame_value(&flap_selector_lever.header);
        EXPECT_TRUE(frame == 0 || frame == 1 || frame == 2) << v;
    }
    flap_selector_frame = 0;
}

}  // namespace
