// Whole updates of the flight instruments through the host: what each gauge's
// frame shows for given simulator values, and what its knob does when clicked.
// The element rules themselves are the runtime's and are tested there; these
// cases check that the instruments' records and tables put the needles, drums
// and sphere where the dials expect them.
#include <algorithm>

#include <gtest/gtest.h>

#include "elements/bitmap_ids.h"
#include "elements/records.h"
#include "sim/events.h"
#include "sim/tokens.h"
#include "tests/support/kit.h"

namespace {

using kit::direction;
using kit::item;
using wex::EventSource;

class FlightFrames : public kit::FrameTest {};

// [SECTION] Airspeed

TEST_F(FlightFrames, AirspeedNeedlesFollowTheDial) {
    struct Case {
        double knots;
        double pointer;  // direction from the pointer's pivot, degrees clockwise from +x
        double marker;
        double tolerance;
    };
    const Case cases[] = {
        {0, 270.0, 269.70, 0.01},      // straight up at (232,38)
        {-40, 270.0, 269.70, 0.01},    // held at 0
        {120, 10.09, 10.15, 0.01},     // just below 3 o'clock
        {350, 250.56, 250.23, 0.01},   // just left of 12 o'clock
        {400, 250.56, 250.23, 1.0},    // held at the mark by the stop
        {5000, 250.88, 251.12, 0.01},  // at the stop itself
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.knots);
        const wex::Frame& f = first_frame("WEXAirspeed", {{token::airspeed, c.knots}, {token::airspeed_bug, c.knots}});
        ASSERT_EQ(f.items.size(), 3u);
        EXPECT_NEAR(direction(item(f, 2).angle), c.pointer, c.tolerance);
        EXPECT_NEAR(direction(item(f, 1).angle), c.marker, c.tolerance);
    }
}

TEST_F(FlightFrames, AirspeedKnobHalvesStepTheReferenceAndTheGapDoesNothing) {
    const int asi = host.add_gauge("WEXAirspeed");
    host.update();
    const ClickCase cases[] = {
        {"between the halves", 57, 400, 0, false, kCursorNone, {}},
        {"between the halves, held", 57, 400, 1.0, false, kCursorNone, {}},
        {"left half: the reference down",
         20,
         400,
         0,
         true,
         kCursorDownArrow,
         {{event::airspeed_bug_down, 1, EventSource::Module}}},
    };
    expect_clicks(asi, cases);

    EXPECT_EQ(host.cursor(asi, 80, 400), kCursorUpArrow);
    const wex::ClickResult held = host.click(asi, 80, 400, 1.0);  // repeats while held
    EXPECT_GT(held.actions, 1);
    EXPECT_EQ(module_events(event::airspeed_bug_up, 1), held.actions);
    EXPECT_EQ(host.sim().key_log().size(), static_cast<size_t>(1 + held.actions));
}

// [SECTION] Attitude

TEST_F(FlightFrames, AttitudeSphereShiftsWithPitchAndTurnsWithBank) {
    const wex::Frame& f = first_frame("WEXAttitude", {{token::pitch, 20}, {token::bank, 30}});
    ASSERT_EQ(f.items.size(), 4u);
    const wex::FrameItem& sphere = item(f, 1);
    EXPECT_EQ(sphere.mask, wex::kBmpAttitudeSphereMask);
    EXPECT_DOUBLE_EQ(sphere.centre_x, 247);
    EXPECT_DOUBLE_EQ(sphere.centre_y, 247);
    EXPECT_DOUBLE_EQ(sphere.shift_x, 0);
    EXPECT_NEAR(sphere.shift_y, 56.89, 0.01);    // brings the 20 mark to the centre
    EXPECT_DOUBLE_EQ(sphere.rotation_ccw, -30);  // 30 degrees clockwise
    EXPECT_DOUBLE_EQ(item(f, 2).angle, 30);      // the bank pointer with it
    const wex::FrameItem& aircraft = item(f, 3);
    EXPECT_DOUBLE_EQ(aircraft.x, 109);
    EXPECT_DOUBLE_EQ(aircraft.y, 238);
}

TEST_F(FlightFrames, AttitudeBankPointerLagsASuddenBankOverTenUpdates) {
    const int adi = host.add_gauge("WEXAttitude");
    host.sim().set(token::bank, 0);
    host.update();
    host.sim().set(token::bank, 60);
    for (int tick = 1; tick <= 12; ++tick) {
        SCOPED_TRACE(tick);
        host.update();
        const wex::Frame& f = host.frame(adi);
        EXPECT_DOUBLE_EQ(item(f, 1).rotation_ccw, -60);                   // the sphere at once
        EXPECT_NEAR(item(f, 2).angle, std::min(6.0 * tick, 60.0), 1e-9);  // the pointer 6 per update
    }
}

// [SECTION] Altimeter

TEST_F(FlightFrames, AltimeterDrumsScrollInTheirWindows) {
    struct Case {
        double feet;
        double hundreds_y, thousands_y, ten_thousands_y, pointer;
    };
    // Picture top = window top + t x (window height - picture height).
    const Case cases[] = {
        {0, 159 - 498.0, 180 - 490.0, 180 - 490.0, 0},                      // 0, 0, hatched block
        {950, 159 - 0.05 * 498, 180 - 0.95 * 490, 180 - 490.0, 342},        // thousands half-way to 1
        {45950, 159 - 0.05 * 498, 180 - 0.45 * 490, 180 - 0.6 * 490, 342},  // ten-thousands on 4
        {-5, 159 - 498.0, 180 - 490.0, 180 - 490.0, 358.2},                 // held at zero below 0 ft
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.feet);
        const wex::Frame& f = first_frame("WEXAltimeter", {{token::altitude, c.feet}});
        ASSERT_EQ(f.items.size(), 6u);
        const double windows_x[] = {150, 113, 77};
        const double expected_y[] = {c.hundreds_y, c.thousands_y, c.ten_thousands_y};
        for (int drum = 0; drum < 3; ++drum) {
            const wex::FrameItem& d = item(f, 1 + drum);
            EXPECT_DOUBLE_EQ(d.picture_x, windows_x[drum]) << "drum " << drum;  // never sideways
            EXPECT_NEAR(d.picture_y, expected_y[drum], 1e-9) << "drum " << drum;
        }
        EXPECT_NEAR(item(f, 5).angle, c.pointer, 1e-9);
    }
}

TEST_F(FlightFrames, AltimeterBaroWindowFollowsTheSettingTruncated) {
    const wex::Frame& f = first_frame("WEXAltimeter", {{token::altimeter_setting, 1013.9}});
    const wex::FrameItem& baro = item(f, 4);
    EXPECT_EQ(baro.text, "1013");
    EXPECT_EQ(baro.font_face, "Tahoma");
    EXPECT_EQ(baro.char_count, 4);
}

TEST_F(FlightFrames, AltimeterKnobIsTheSimulatorsOwnEvent) {
    const int alt = host.add_gauge("WEXAltimeter");
    host.update();
    const ClickCase cases[] = {
        {"left half: the setting down",
         40,
         340,
         0,
         true,
         kCursorDownArrow,
         {{event::altimeter_setting_down, 0, EventSource::Mouse}}},
        {"right half: the setting up",
         70,
         340,
         0,
         true,
         kCursorUpArrow,
         {{event::altimeter_setting_up, 0, EventSource::Mouse}}},
        {"between the halves", 57, 340, 0, false, kCursorNone, {}},
    };
    expect_clicks(alt, cases);
    EXPECT_EQ(host.sim().key_log().size(), 2u);
}

// [SECTION] VSI, turn and slip

TEST_F(FlightFrames, VsiNeedleOnItsMarks) {
    // Feet per second.
    expect_needle_directions("WEXVSI", token::vertical_speed,
                             {
                                 {0, 180.0},     // 9 o'clock
                                 {25, 257.66},   // half-way from the 1 to the 2 mark
                                 {150, 350.44},  // held at 6, just above 3 o'clock
                                 {-150, 9.94},   // held at -6, just below 3 o'clock
                             });
}

TEST_F(FlightFrames, TurnBallRollsInItsTubeAndTheNeedleLeans) {
    struct Case {
        double slip, rate;
        double ball_x, needle;
    };
    const Case cases[] = {
        {0, 0, 196.5, 0},
        {-127, 540, 54, 12},
        {300, -967.5, 339, -21.5},
        {-300, 2000, 54, 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.slip);
        const wex::Frame& f = first_frame("WEXTurn", {{token::turn_ball, c.slip}, {token::turn_rate, c.rate}});
        const wex::FrameItem& ball = item(f, 1);
        EXPECT_DOUBLE_EQ(ball.picture_x, c.ball_x);
        EXPECT_DOUBLE_EQ(ball.picture_y, 214);
        EXPECT_DOUBLE_EQ(item(f, 2).angle, c.needle);
    }
}

// [SECTION] Accelerometer and angle of attack

TEST_F(FlightFrames, AccelerometerSweepsTheLongWayOverTheTop) {
    // The raw load factor, 624 a g.
    expect_needle_directions("WEXAccelerometer", token::load_factor,
                             {
                                 {0, 158.71},         // the 0 mark
                                 {624, 178.45},       // 1 g, just above 9 o'clock
                                 {3 * 624, 217.93},   // 3 g: above the centre, not below
                                 {-10 * 624, 77.43},  // held at -4
                                 {20 * 624, 356.11},  // held at 10
                             });
}

TEST_F(FlightFrames, AlphaTurnsCounterClockwiseAsTheAngleGrows) {
    // Radians.
    expect_needle_directions("WEXAlpha", token::angle_of_attack,
                             {
                                 {0, 90.0},        // 6 o'clock
                                 {0.1745, 28.83},  // 10.003 degrees, just past half-way toward 20
                                 {-0.1, 125.57},   // -5.73 degrees
                                 {-0.5, 152.04},   // held at -10
                                 {1.0, 327.71},    // held at 20
                             });
}

}  // namespace
