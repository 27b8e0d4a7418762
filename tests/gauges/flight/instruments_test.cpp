// The airspeed, VSI, turn and slip, accelerometer and angle-of-attack callbacks
// and the airspeed knob's handlers, called directly. Every callback is handed a
// copy of its element, so a callback that read the gauge's own record instead of
// the element it is given would see 0 and fail.
#include <cmath>
#include <limits>
#include <vector>

#include "gauges/flight/flight.h"
#include "tests/support/kit.h"

namespace {

using kit::call_with;

class FlightCallbacks : public kit::RecordingServices {};

TEST_F(FlightCallbacks, AirspeedNeedlesPassTheirTokensUnchanged) {
    EXPECT_EQ(airspeed_pointer.var.token, 61);
    EXPECT_EQ(airspeed_marker.var.token, 116);
    for (double knots : {0.0, 57.25, 120.0, 350.0, 999.5, -12.0}) {
        SCOPED_TRACE(knots);
        EXPECT_EQ(call_with(airspeed_pointer, &Needle::var, knots, airspeed_pointer_value), knots);
        EXPECT_EQ(call_with(airspeed_marker, &Needle::var, knots, airspeed_marker_value), knots);
    }
    EXPECT_TRUE(events.empty());
    EXPECT_TRUE(looked_up.empty());
}

TEST_F(FlightCallbacks, AirspeedKnobSendsOneEventPerCall) {
    struct Case {
        MouseHandler handler;
        uint32_t event;
    };
    for (const Case& c : {Case{airspeed_knob_down, 0x10169}, Case{airspeed_knob_up, 0x10168}}) {
        events.clear();
        EXPECT_EQ(c.handler(0, 0), 1);
        EXPECT_EQ(c.handler(0xdeadbeef, 7), 1);  // the arguments mean nothing to it
        EXPECT_EQ(events, (std::vector<Event>{{c.event, 1}, {c.event, 1}}));
    }
    EXPECT_TRUE(looked_up.empty());
}

TEST_F(FlightCallbacks, VsiTurnsFeetPerSecondIntoThousandsPerMinuteWithinSix) {
    struct Case {
        double feet_per_second;
        double reading;
    };
    const Case cases[] = {
        {0, 0}, {25, 1.5}, {-25, -1.5}, {100, 6}, {-100, -6}, {150, 6}, {-150, -6}, {1e300, 6}, {-1e300, -6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.feet_per_second);
        EXPECT_NEAR(call_with(vsi_needle, &Needle::var, c.feet_per_second, vsi_needle_value), c.reading, 1e-12);
    }
    // The limits are exactly the table's ends.
    EXPECT_EQ(call_with(vsi_needle, &Needle::var, 150, vsi_needle_value), 6.0);
    EXPECT_EQ(call_with(vsi_needle, &Needle::var, -150, vsi_needle_value), -6.0);
}

TEST_F(FlightCallbacks, TurnNeedleIsRateOver45WithinThirtyDegrees) {
    struct Case {
        double rate;
        double degrees;
    };
    const Case cases[] = {
        {0, 0}, {540, 12}, {-540, -12}, {-967.5, -21.5}, {1350, 30}, {2000, 30}, {-2000, -30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rate);
        EXPECT_DOUBLE_EQ(call_with(turn_needle, &Needle::var, c.rate, turn_needle_value), c.degrees);
    }
}

TEST_F(FlightCallbacks, TurnBallFollowsToken69AndNeverRises) {
    for (double slip : {0.0, -127.0, 63.5, 300.0}) {
        SCOPED_TRACE(slip);
        EXPECT_EQ(call_with(turn_ball, &MovingImage::x_var, slip, turn_ball_x), slip);
        EXPECT_EQ(call_with(turn_ball, &MovingImage::y_var, slip, turn_ball_y), 1.0);
    }
}

TEST_F(FlightCallbacks, AccelerometerReadsSixHundredTwentyFourthsOfAg) {
    struct Case {
        double raw;
        double g;
    };
    const Case cases[] = {{0, 0}, {624, 1}, {-2496, -4}, {6240, 10}, {-3120, -5}, {9360, 15}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.raw);
        EXPECT_DOUBLE_EQ(call_with(accelerometer_needle, &Needle::var, c.raw, accelerometer_needle_value), c.g);
    }
}

TEST_F(FlightCallbacks, AlphaConvertsRadiansWithThePanelsPi) {
    struct Case {
        double radians;
        double degrees;
    };
    // 0.1745 rad is 9.998 degrees with the true pi; the dial reads 10.003.
    const Case cases[] = {{0, 0}, {0.1745, 10.00318}, {-0.1, -5.73248}, {-0.5, -28.66242}, {0.314, 18}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.radians);
        EXPECT_NEAR(call_with(alpha_needle, &Needle::var, c.radians, alpha_needle_value), c.degrees, 1e-5);
    }
}

}  // namespace
