// The demo flight as the airframe, marker and traffic gauges show it: the flap
// lever and indicator through UP, MID and DOWN, the gear and its warning, the
// air brake out and in, the ice encounter, the traffic pages in the cruise and
// the three markers on the approach, each at its moment.
#include <gtest/gtest.h>

#include "gauges/airframe/airframe.h"
#include "gauges/navigation/annunciators.h"
#include "host/workbench/scenario.h"
#include "tests/support/kit.h"

namespace {

class DemoFlight : public kit::FrameTest {
protected:
    void SetUp() override { flap_selector_frame = 0, tcas_mode = 0; }
    void TearDown() override { flap_selector_frame = 0, tcas_mode = 0; }
};

TEST_F(DemoFlight, AirframeAndTrafficThroughTheFlight) {
    const char* names[] = {"WEXFlapsGauge", "WEXFlapSelector", "WEXTCAS", "WEXMarker",
                           "WEXAirbrake",   "WEXUC",           "WEXIce"};
    int id[7];
    for (int i = 0; i < 7; ++i) id[i] = host.add_gauge(names[i]);
    auto frame = [&](int i) { return kit::item(host.frame(id[i]), 1).icon_frame; };
    auto flaps = [&] { return kit::item(host.frame(id[0]), 1).value; };

    const wex::Scenario flight = wex::Scenario::load(WEX_DEMO_FLIGHT);
    wex::ScenarioPlayer player(host, flight);
    struct Moment {
        double time;
        double flaps;  // indicator degrees; < 0: between positions
        int lever, page, marker, air_brake, uc, ice;
    };
    const Moment moments[] = {
        {10, 60, 1, 0, 0, 0, 0, 0},                               // lined up: flaps MID, gear down
        {42, 60, 1, 0, 0, 0, 0, 0},                               // gear travelling up, fast enough: no warning
        {46, -1, 0, 0, 0, 0, 0, 0},                               // flaps on their way up
        {58, 0, 0, 0, 0, 0, 0, 0},    {66, 0, 0, 1, 0, 0, 0, 0},  // traffic, one intruder
        {74, 0, 0, 2, 0, 0, 0, 0},                                // two intruders
        {82, 0, 0, 3, 0, 0, 0, 1},                                // self test, through the cloud top's ice
        {90, 0, 0, 0, 0, 0, 0, 0},                                // standby, clear of ice
        {98, 0, 0, 1, 0, 0, 0, 0},                                // traffic again for the approach
        {111, 60, 1, 1, 0, 1, 1, 0},                              // flaps MID, air brake out, slow with the gear up
        {117, 60, 1, 1, 1, 1, 1, 0},                              // outer marker
        {123, 60, 1, 1, 0, 1, 1, 0},                              // gear on its way down
        {131, 60, 1, 1, 0, 0, 0, 0},                              // gear locked, air brake in
        {145, -1, 2, 1, 0, 0, 0, 0},                              // flaps on their way DOWN
        {152, 180, 2, 1, 2, 0, 0, 0},                             // middle marker
        {164, 180, 2, 1, 3, 0, 0, 0},                             // inner marker
        {170, 180, 2, 1, 0, 0, 0, 0},
    };
    for (const Moment& m : moments) {
        SCOPED_TRACE(m.time);
        player.advance_to(m.time);
        host.update();
        if (m.flaps >= 0) {
            EXPECT_NEAR(flaps(), m.flaps, 1e-6);
        } else {
            EXPECT_GT(flaps(), 0);
            EXPECT_LT(flaps(), 180);
            EXPECT_NE(flaps(), 60);
        }
        EXPECT_EQ(frame(1), m.lever);
        EXPECT_EQ(frame(2), m.page);
        EXPECT_EQ(frame(3), m.marker);
        EXPECT_EQ(frame(4), m.air_brake);
        EXPECT_EQ(frame(5), m.uc);
        EXPECT_EQ(frame(6), m.ice);
    }
    player.finish();
}

}  // namespace
