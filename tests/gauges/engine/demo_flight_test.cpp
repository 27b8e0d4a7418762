// The demo flight's engine and fuel: cold and still on the runway at first, an
// engine start inside the first 20 seconds, and the fuel counter counting down
// through the flight, read off the dials as a pilot would.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/workbench/scenario.h"
#include "tests/support/kit.h"

namespace {

class DemoFlight : public kit::FrameTest {
protected:
    wex::Scenario flight = wex::Scenario::load(WEX_DEMO_FLIGHT);
    int rpm = host.add_gauge("WEXRPM");
    int torque = host.add_gauge("WEXTorque");
    int egt = host.add_gauge("WEXEGT");
    int oil = host.add_gauge("WEXOil");
    int oil_temp = host.add_gauge("WEXOilTemp");
    int fuel = host.add_gauge("WEXFuel");
    int flow = host.add_gauge("WEXFuelFlow");

    double reading(int gauge, int element = 1) { return host.frame(gauge).items.at(element).value; }
    std::string counter() { return host.frame(flow).items.at(2).text; }
};

TEST_F(DemoFlight, EngineStartsInTheFirstTwentySecondsAndTheCounterCountsDown) {
    wex::ScenarioPlayer player(host, flight);
    player.advance_to(1);
    EXPECT_EQ(reading(rpm), 0);
    EXPECT_EQ(reading(oil), 0);
    EXPECT_LT(reading(egt), 2);        // below the scale: cold
    EXPECT_LT(reading(oil_temp), 25);  // the outside air's temperature
    EXPECT_EQ(reading(flow), 0);
    const int fuel_at_start = std::stoi(counter());
    const double left_at_start = reading(fuel, 1);

    // Ground idle by the end of the start window, everything in its green.
    player.advance_to(20);
    EXPECT_NEAR(reading(rpm), 60, 2);
    EXPECT_GT(reading(torque), 3);
    EXPECT_LT(reading(torque), 15);
    EXPECT_GT(reading(oil), 4);
    EXPECT_GT(reading(egt), 3.5);
    EXPECT_LT(reading(egt), 5.5);
    EXPECT_GT(reading(flow), 0.4);
    EXPECT_GT(reading(oil_temp), 20);

    // The counter steps down, one kilogram at a time, to the end; power on the
    // approach, idle after the touchdown.
    std::vector<int> shown = {fuel_at_start};
    for (int t = 21; t <= static_cast<int>(flight.length()); ++t) {
        player.advance_to(t);
        const int now = std::stoi(counter());
        EXPECT_LE(now, shown.back()) << "at " << t << " s";
        if (now != shown.back()) shown.push_back(now);
        if (t == 40) {
            EXPECT_GT(reading(torque), 90) << "takeoff power";
        }
        if (t == 130) {
            EXPECT_GT(reading(torque), 30) << "approach power";
        }
    }
    player.finish();
    EXPECT_GE(shown.size(), 6u);
    EXPECT_LT(reading(fuel, 1), left_at_start);
    EXPECT_NEAR(reading(rpm), 60, 2);  // running at ground idle on the runway
    EXPECT_LT(reading(torque), 15);
}

}  // namespace
