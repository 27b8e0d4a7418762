// The air brake, undercarriage and ice keys: what lights each, the order in
// which the undercarriage light looks its variables up, the frames shown for
// values outside 0 and 1, and the air brake key's click through the host.
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include "gauges/airframe/airframe.h"
#include "elements/bitmap_ids.h"
#include "sim/events.h"
#include "sim/tokens.h"
#include "tests/support/kit.h"

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// The callbacks read the element they are given, here a copy of their own.
double airbrake(double v) { return kit::call_with(airbrake_light, &Icon::var, v, airbrake_light_value); }

double ice_int(int32_t i) {
    Icon copy = ice_light;
    var_set_int(copy.var, i);
    return ice_light_value(&copy.header);
}

TEST(AirbrakeLight, AnyExtensionLightsAndRetractedValuesStayUnlit) {
    struct Case {
        double air_brake;
        double value;
    };
    const Case cases[] = {
        {0.5, 1},  {1, 1},  {1e-300, 1}, {7, 1},
        {kInf, 1}, {0, 0},  {-0.0, 0},   {-0.5, -0.5},  // selects the unlit frame as it is
        {-1, 0},   {-7, 0}, {-kInf, 0},  {kNaN, 0},     // would select no frame: unlit
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.air_brake);
        EXPECT_EQ(airbrake(c.air_brake), c.value);
    }
    EXPECT_EQ(airbrake_light.var.token, token::air_brake);
}

TEST(IceLight, ReadsTheIntegerFormAndLightsOnAnyIce) {
    struct Case {
        int32_t ice;
        double value;
    };
    const Case cases[] = {{0, 0}, {1, 1}, {2, 1}, {INT32_MAX, 1}, {-1, 0}, {INT32_MIN, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ice);
        EXPECT_EQ(ice_int(c.ice), c.value);
    }
    // A double 1.0 holds zero in its first four bytes: read as the integer it
    // is meant to be, it is no ice.
    Icon copy = ice_light;
    var_set_double(copy.var, 1.0);
    EXPECT_EQ(ice_light_value(&copy.header), 0);
    EXPECT_EQ(ice_light.var.token, token::structural_ice);
}

class UndercarriageLight : public kit::RecordingServices {};

TEST_F(UndercarriageLight, LitWhenALegIsNotDownBelow152) {
    struct Case {
        double left, right, speed;
        double lit;
    };
    const Case cases[] = {
        {16383, 16383, 100, 0},    // both down and locked
        {16382, 16383, 151.9, 1},  // the left leg short of locked, slow
        {16383, 16382, 151.9, 1},  // the right leg alone
        {0, 16383, 152, 0},        // exactly 152 keeps it off
        {0, 0, 151.999, 1},       {0, 0, 400, 0}, {16383.5, 20000, 0, 0}, {-1, 16383, -50, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.left << " " << c.right << " " << c.speed);
        tokens = {{token::gear_left, c.left}, {token::gear_right, c.right}, {token::gear_warning_speed, c.speed}};
        looked_up.clear();
        Icon copy = uc_light;
        var_set_double(copy.var, 1);  // its own variable plays no part
        EXPECT_EQ(undercarriage_light_value(&copy.header), c.lit);
        // Always all four lookups, in the module's order: 332, 333, then 333
        // again for the third leg it never names, then 73.
        EXPECT_EQ(looked_up, (std::vector<int32_t>{332, 333, 333, 73}));
    }
    EXPECT_TRUE(events.empty());
}

TEST_F(UndercarriageLight, RecordsCarryTheirTokensInOrder) {
    EXPECT_EQ(uc_gear_var_1.token, 332);
    EXPECT_EQ(uc_gear_var_2.token, 333);
    EXPECT_EQ(uc_gear_var_3.token, 333);
    EXPECT_EQ(uc_inhibit_var.token, 73);
}

class AnnunciatorsInTheHost : public kit::FrameTest {
protected:
    const wex::FrameItem& light(int id) { return kit::item(host.frame(id), 1); }
};

TEST_F(AnnunciatorsInTheHost, AirbrakeKeySendsItsEventAndLightsWhileTheBrakeIsOut) {
    const int id = host.add_gauge("WEXAirbrake");
    host.advance(0.2);
    EXPECT_EQ(light(id).bitmap, wex::kBmpAirbrakeLightOff);

    // The whole key is the button, 198 square from its corner; the simulator
    // sends the key's own event, once however long the press.
    const kit::LoggedEvent toggle{event::air_brake_toggle, 0, wex::EventSource::Mouse};
    const kit::FrameTest::ClickCase press[] = {
        {"held in the middle", 100, 100, 0.5, true, kCursorHand, {toggle}},
        {"just past the right edge", 198, 100, 0, false, -1, {}},
        {"just below the bottom edge", 100, 198, 0, false, -1, {}},
    };
    expect_clicks(id, press);

    // Lit as soon as the brake starts out, and while it stays out.
    EXPECT_GT(host.sim().value(token::air_brake), 0);
    EXPECT_EQ(light(id).bitmap, wex::kBmpAirbrakeLightOn);
    host.advance(2);
    EXPECT_EQ(host.sim().value(token::air_brake), 1);
    EXPECT_EQ(light(id).bitmap, wex::kBmpAirbrakeLightOn);

    const kit::FrameTest::ClickCase again[] = {{"the far corner", 197, 197, 0, true, kCursorHand, {toggle}}};
    expect_clicks(id, again);
    host.advance(0.5);
    EXPECT_EQ(light(id).bitmap, wex::kBmpAirbrakeLightOn);  // still partly out
    host.advance(1);
    EXPECT_EQ(host.sim().value(token::air_brake), 0);
    EXPECT_EQ(light(id).bitmap, wex::kBmpAirbrakeLightOff);
}

TEST_F(AnnunciatorsInTheHost, UndercarriageAndIceFrames) {
    const int uc = host.add_gauge("WEXUC");
    const int ice = host.add_gauge("WEXIce");
    struct Case {
        double legs, speed;
        int32_t ice;
        int32_t uc_bitmap, ice_bitmap;
    };
    const Case cases[] = {
        {16383, 120, 0, wex::kBmpUcLightOff, wex::kBmpIceLightOff},
        {8000, 120, 1, wex::kBmpUcLightOn, wex::kBmpIceLightOn},
        {8000, 200, 3, wex::kBmpUcLightOff, wex::kBmpIceLightOn},
        {0, 151, -2, wex::kBmpUcLightOn, wex::kBmpIceLightOff},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.legs);
        host.sim().set(token::gear_left, c.legs);
        host.sim().set(token::gear_right, c.legs);
        host.sim().set(token::gear_warning_speed, c.speed);
        host.sim().set(token::structural_ice, c.ice);
        host.update();
        EXPECT_EQ(light(uc).bitmap, c.uc_bitmap);
        EXPECT_EQ(light(ice).bitmap, c.ice_bitmap);
    }
}

TEST_F(AnnunciatorsInTheHost, OnlyTheAirbrakeKeyReactsToTheMouse) {
    for (const char* name : {"WEXUC", "WEXIce"}) {
        const int id = host.add_gauge(name);
        EXPECT_FALSE(host.click(id, 100, 100).hit) << name;
        EXPECT_EQ(host.cursor(id, 100, 100), -1) << name;
    }
    EXPECT_TRUE(host.sim().key_log().empty());
}

}  // namespace
