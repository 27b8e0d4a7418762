// The oxygen and trim dials: right-pointing needles without a table, whose
// callbacks give the whole angle from the trim in radians.
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "gauges/airframe/airframe.h"
#include "sim/tokens.h"
#include "tests/support/kit.h"

namespace {

// Runs the callback stored in the needle record itself, so the angle checks also cover which
// callback each record carries.
double call(const Needle& needle, double v) { return kit::call_with(needle, &Needle::var, v, needle.callback); }

TEST(TrimDials, AnglesFromTheTrimInRadians) {
    struct Case {
        double trim;
        double aileron, rudder, elevator;
        double tolerance;
    };
    // Per degree of trim the aileron and rudder needles turn 5 degrees, from -90 and 90, and the
    // elevator needle -2.4 from 0. So 0.1 rad is 0.1 * 180 / 3.142 = 5.72884 degrees, and the
    // aileron stands at -90 + 28.6442 = -61.3558. An exact pi would give -61.3521, outside the
    // 5e-5 allowed.
    const Case cases[] = {
        {0, -90, 90, 0, 0},  // each needle at the middle of its scale
        {0.1, -61.3558, 118.6442, -13.7492, 5e-5},
        {3.142 / 180, -85, 95, -2.4, 1e-12},  // one degree of trim with the module's pi
        {-3.142 / 180 * 4, -110, 70, 9.6, 1e-12},
        {3.142 / 10, 0, 180, -43.2, 1e-12},  // past the ends: nothing holds the needle
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.trim);
        EXPECT_NEAR(call(aileron_needle, c.trim), c.aileron, c.tolerance);
        EXPECT_NEAR(call(rudder_needle, c.trim), c.rudder, c.tolerance);
        EXPECT_NEAR(call(elevator_needle, c.trim), c.elevator, c.tolerance);
    }
    // The angle checks hand the value straight to the callback, so a wrong token would only show
    // here.
    EXPECT_EQ(aileron_needle.var.token, token::aileron_trim);
    EXPECT_EQ(rudder_needle.var.token, token::rudder_trim);
    EXPECT_EQ(elevator_needle.var.token, token::elevator_trim);
}

TEST(TrimDials, NeedlesShareTheCommonDialGeometry) {
    for (const Needle* n : {&oxy_needle, &aileron_needle, &rudder_needle, &elevator_needle}) {
        EXPECT_EQ(n->header.position_x, 221);
        EXPECT_EQ(n->header.position_y, 221);
        EXPECT_EQ(n->header.offset_x, 199);
        EXPECT_EQ(n->header.offset_y, 199);
        EXPECT_EQ(n->table, nullptr);
        EXPECT_EQ(n->max_degrees_per_tick, 0);
        EXPECT_EQ(n->header.image_flags, 0x2a3u);
    }
}

class DialFrames : public kit::FrameTest {};

TEST_F(DialFrames, OxygenAlwaysOnFull) {
    const int id = host.add_gauge("WEXOxy");
    for (double v : {0.0, 1.0, -5.0, 1e9}) {
        // Variables in integer form get a fixed 7, the others v; none of them may move the needle.
        for (const auto& t : wex::token_catalogue()) host.sim().set(t.number, t.form == wex::TokenForm::Int32 ? 7 : v);
        host.update();
        EXPECT_EQ(host.frame(id).items.at(1).angle, 0);
    }
    // Token 0 names no variable, which is why the gauge reads none.
    EXPECT_EQ(oxy_needle.var.token, 0);
    EXPECT_EQ(host.gauge_info("WEXOxy").tokens_read.size(), 0u);
}

TEST_F(DialFrames, TrimNeedlesTurnAtOnce) {
    const int ail = host.add_gauge("WEXAileron");
    const int rud = host.add_gauge("WEXRudder");
    const int elev = host.add_gauge("WEXElevator");
    // Settles the needles at zero trim first, so the next update has a real turn to make: the
    // aileron from -90 to -90 + 2 * 5 = -80.
    host.update();
    host.sim().set(token::aileron_trim, 3.142 / 180 * 2);
    host.sim().set(token::rudder_trim, -3.142 / 180 * 3);
    host.sim().set(token::elevator_trim, 3.142 / 180 * 10);
    host.update();  // one update: no limit per tick
    EXPECT_NEAR(host.frame(ail).items.at(1).angle, -80, 1e-9);
    EXPECT_NEAR(host.frame(rud).items.at(1).angle, 75, 1e-9);
    EXPECT_NEAR(host.frame(elev).items.at(1).angle, -24, 1e-9);
}

}  // namespace
