// The engine and fuel instruments in the real WEX.gau under Wine: a few dials
// at the ends of their tables, the fuel counter's text through user32's
// wsprintfA at and beyond its three characters, and an engine start of the
// host's engine shown on the real dials.
#include <windows.h>

#include <cmath>
#include <memory>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "host/runtime/host.h"
#include "host/simulator/simulator.h"
#include "tests/support/real_module.h"
#include "tests/support/resource_sizes.h"

namespace {

// Angle in degrees from (px, py) to (x, y), folded into 0 to 360. From (221, 221) to (366, 196)
// atan2 gives about -9.78, which becomes 350.22.
double direction_to(double px, double py, double x, double y) {
    double d = std::atan2(y - py, x - px) * 180 / 3.14159265358979323846;
    return d < 0 ? d + 360 : d;
}

// fmod keeps the sign of its input, so -370 gives -10 and then 350. This puts needle angles in the
// same range as direction_to.
double direction(double degrees) {
    double d = std::fmod(degrees, 360.0);
    return d < 0 ? d + 360 : d;
}

class RealEngineDials : public ::testing::Test {
protected:
    void SetUp() override {
        const winkit::Module m = winkit::loaded_module();
        ASSERT_TRUE(m);
        sizes = std::make_unique<ResourceSizes>(m.handle);
        host = std::make_unique<wex::Host>(m.linkage, m.import_table, *sizes);
    }

    // Sets the variable before adding the gauge, so the new gauge's frame is built from it. Each
    // call adds another gauge to the same host. A missing element is recorded as a failure and
    // yields an empty static item, so the returned reference stays valid.
    const wex::FrameItem& shown(const char* gauge, const char* token, double value, size_t element) {
        host->sim().set(token, value);
        const wex::Frame& f = host->frame(host->add_gauge(gauge));
        EXPECT_GT(f.items.size(), element) << gauge;
        static const wex::FrameItem none;
        return f.items.size() > element ? f.items[element] : none;
    }

    // Declared before host, so it is destroyed after the host that was built with it.
    std::unique_ptr<ResourceSizes> sizes;
    std::unique_ptr<wex::Host> host;
};

TEST_F(RealEngineDials, NeedlesAtTheEndsOfTheirTables) {
    struct Case {
        const char* gauge;
        const char* token;
        double value;
        double reading;
        double mark_x, mark_y;  // the mark the needle meets, from the pivot at (221, 221)
    };
    const Case cases[] = {
        {"WEXTorque", "engine_torque", 1.0, 100, 366, 196},       {"JETOilTemp", "oil_temperature", 402, -108, 76, 192},
        {"WEXEGT", "exhaust_gas_temperature", 1492, 9, 348, 286}, {"JETOil", "oil_pressure", 2088, 2, 219, 73},
        {"WEXFuel", "fuel_left", 8388600, 100, 149, 120},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gauge);
        const wex::FrameItem& needle = shown(c.gauge, c.token, c.value, 1);
        EXPECT_NEAR(needle.value, c.reading, 1e-9);
        EXPECT_NEAR(direction(needle.angle), direction_to(221, 221, c.mark_x, c.mark_y), 0.01);
    }
    // The same 2088 that JETOil shows as 2 reads 0.899771 here: the two oil dials scale one token
    // differently.
    EXPECT_NEAR(shown("WEXOil", "oil_pressure", 2088, 1).value, 0.899771, 1e-6);
}

TEST_F(RealEngineDials, FuelCounterTextThroughUser32) {
    struct Case {
        double remaining;
        const char* text;
    };
    // The text is the quantity times 3.5, cut toward zero: 0.5 gives 1.75 and shows 1. Large
    // values stop at a limit instead of losing digits: 1e7 gives 35000000 and shows 999, not 350.
    for (const Case& c : {Case{100, "350"}, Case{0.5, "1"}, Case{-0.5, "-1"}, Case{1000 / 3.5, "999"}, Case{1e7, "999"},
                          Case{-100 / 3.5, "-99"}}) {
        SCOPED_TRACE(c.remaining);
        const wex::FrameItem& counter = shown("WEXFuelFlow", "fuel_remaining", c.remaining, 2);
        EXPECT_EQ(counter.text, c.text);
        // Only the text is bounded; the value keeps the full product.
        EXPECT_NEAR(counter.value, c.remaining * 3.5, 1e-9);
    }
}

TEST_F(RealEngineDials, HostEngineStartShowsOnTheRealDials) {
    const int rpm = host->add_gauge("WEXRPM");
    const int oil = host->add_gauge("WEXOil");
    host->sim().set("engine_switch", 1);
    host->advance(20);
    EXPECT_NEAR(host->frame(rpm).items.at(1).value, 60, 1);
    EXPECT_GT(host->frame(oil).items.at(1).value, 4);
}

}  // namespace
