// The stand-in's undercarriage as the U/C key sees it: the gear lever moves the
// legs over their travel, a leg put by hand stays put, and the warning lights
// while a leg is short of locked below 152 on the warning's speed.
#include <gtest/gtest.h>

#include "host/simulator/airframe.h"
#include "elements/bitmap_ids.h"
#include "sim/tokens.h"
#include "tests/support/kit.h"

namespace {

class Gear : public kit::FrameTest {
protected:
    bool lit() { return kit::item(host.frame(uc), 1).bitmap == wex::kBmpUcLightOn; }
    double left() const { return host.sim().value(token::gear_left); }
    double right() const { return host.sim().value(token::gear_right); }
    int uc = host.add_gauge("WEXUC");
};

TEST_F(Gear, LeverMovesBothLegsOverTheirTravelAndTheLightFollows) {
    host.sim().set(token::gear_warning_speed, 130);
    host.advance(1);
    EXPECT_EQ(host.sim().value("gear_lever"), 1);
    EXPECT_EQ(left(), 16383);
    EXPECT_FALSE(lit());  // down and locked, slow: no warning

    host.sim().set("gear_lever", 0);
    host.advance(3);
    EXPECT_NEAR(left(), 16383.0 / 2, 16383.0 / 6 / 18 + 1e-6);  // half way, to within a tick
    EXPECT_EQ(left(), right());
    EXPECT_TRUE(lit());
    host.advance(3.5);
    EXPECT_EQ(left(), 0);
    EXPECT_EQ(right(), 0);
    EXPECT_TRUE(lit());

    // Fast with the gear up: no warning; slowing below 152 brings it on.
    host.sim().set(token::gear_warning_speed, 160);
    host.advance(0.1);
    EXPECT_FALSE(lit());
    host.sim().ramp(token::gear_warning_speed, 140, 2);
    host.advance(0.5);
    EXPECT_FALSE(lit());  // 155 on the way down
    host.advance(0.6);
    EXPECT_TRUE(lit());

    // Gear down: lit while the legs travel, off once both are locked.
    host.sim().set("gear_lever", 1);
    host.advance(5.5);
    EXPECT_LT(left(), 16383);
    EXPECT_TRUE(lit());
    host.advance(1);
    EXPECT_EQ(left(), 16383);
    EXPECT_EQ(right(), 16383);
    EXPECT_FALSE(lit());
}

TEST_F(Gear, ValuesPutByHandStayPut) {
    host.sim().set("gear_lever", 0);
    host.advance(1);
    host.sim().set(token::gear_left, 9000);  // stops the motor where it is
    host.advance(5);
    EXPECT_EQ(left(), 9000);
    EXPECT_LT(right(), 16383);
    EXPECT_GT(right(), 0);

    // The warning's speed is not the airspeed: it stays where it is put.
    host.sim().set(token::gear_warning_speed, 200);
    host.sim().set(token::airspeed, 100);
    host.advance(1);
    EXPECT_EQ(host.sim().value(token::gear_warning_speed), 200);
    EXPECT_FALSE(lit());
}

}  // namespace
