// The demo flight's approach as the demo plays it: what its commentary says the
// HSI shows at each phase is what the receivers deliver, so a change elsewhere
// in the flight that throws the approach off shows here, not only in a picture.
#include <cmath>

#include <gtest/gtest.h>

#include "host/workbench/scenario.h"
#include "navigation_services.h"
#include "sim/tokens.h"
#include "tests/support/frames.h"

namespace wex {
namespace {

class DemoApproach : public kit::FrameTest {
protected:
    void SetUp() override { reset_navigation_state(); }
    void TearDown() override { reset_navigation_state(); }

    const Scenario flight = Scenario::load(WEX_DEMO_FLIGHT);
};

TEST_F(DemoApproach, EachPhaseShowsWhatTheFlightSays) {
    ScenarioPlayer player(host, flight);
    Simulator& sim = host.sim();
    const int hsi = host.add_gauge("WEXHSI");

    // Tuned and set up: the ILS heard, the course and the bug wound round by the knobs.
    player.advance_to(105);
    EXPECT_EQ(static_cast<uint32_t>(sim.int_value(token::nav1_active_frequency)), 0x1050u);
    EXPECT_EQ(sim.value(token::nav1_course), 270);
    EXPECT_EQ(sim.value(token::heading_bug), 252);
    EXPECT_GE(sim.value(token::nav1_signal), 256);
    EXPECT_EQ(sim.value(token::nav1_glideslope_valid), 1);
    EXPECT_GT(sim.value(token::nav1_course_deviation), 20);  // still north of the centreline

    // Established: the bar and the glideslope pointer near the middle.
    for (double t : {120.0, 130.0, 140.0}) {
        SCOPED_TRACE(t);
        player.advance_to(t);
        EXPECT_LT(std::abs(sim.value(token::nav1_course_deviation)), 12);
        EXPECT_LT(std::abs(sim.value(token::nav1_glideslope_deviation)), 15);
        EXPECT_EQ(sim.value(token::heading_bug), 270);
    }

    // On VOR2: WXV still heard, its course set down to 245 with the knob.
    player.advance_to(148);
    EXPECT_EQ(hsi_source, 1);
    EXPECT_EQ(sim.value(token::nav2_course), 245);
    EXPECT_GT(sim.value(token::nav2_signal), 0);
    EXPECT_GT(sim.value(token::nav2_dme_distance), 0);

    // Low down WXV is lost: the magenta pointer searches.
    player.advance_to(160);
    EXPECT_EQ(sim.value(token::nav2_signal), 0);
    EXPECT_EQ(sim.value(token::nav2_dme_distance), -1);
    const double searching = kit::item(host.frame(hsi), 2).value;
    player.advance_to(162);
    EXPECT_NEAR(std::fmod(searching - kit::item(host.frame(hsi), 2).value + 360, 360), 18, 2);

    // Down on the runway by the end.
    player.advance_to(170);
    player.finish();
    EXPECT_NEAR(sim.value(token::altitude), 20, 1);
    EXPECT_LT(std::abs(sim.navigation()->north()), 0.02);
    EXPECT_LT(std::abs(sim.navigation()->east()), 0.3);
}

}  // namespace
}  // namespace wex
