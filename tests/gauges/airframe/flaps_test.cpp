// The flaps indicator and the flap lever: the indicator's needle on its face's
// marks, the lever's frames following the simulator's lever only on its exact
// detents, and the three click areas sending their commands.
#include <cmath>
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

// The direction of a face mark from the needle's pivot (221,221), clockwise
// from +x, in [0, 360).
double mark_direction(double x, double y) {
    return kit::direction(std::atan2(y - 221, x - 221) * 180 / 3.14159265358979323846);
}

const double kUp = mark_direction(221, 83);
const double kMid = mark_direction(307, 115);
const double kDown = mark_direction(287, 331);

class FlapsIndicator : public kit::FrameTest {};

TEST_F(FlapsIndicator, NeedleStandsOnTheMarkOfEachPosition) {
    // From MID the needle sweeps clockwise to DOWN, 110 degrees on.
    const double mid_to_down = kit::direction(kDown - kMid);
    expect_needle_directions("WEXFlapsGauge", token::flap_position,
                             {
                                 {0, kUp},
                                 {2730, kit::direction(kUp + kit::direction(kMid - kUp) / 2)},  // 30
                                 {5460, kMid},
                                 {8190, kit::direction(kMid + mid_to_down / 4)},  // 90
                                 {16380, kDown},
                                 {20000, kDown},  // beyond the last mark the needle holds DOWN
                                 {-910, kUp},     // and below the first, UP
                             },
                             1, 1e-9);
}

TEST(FlapsCallback, PositionOver91) {
    for (double v : {0.0, 91.0, 5460.0, 8190.0, 16380.0, 16383.0, -182.0})
        EXPECT_EQ(kit::call_with(flaps_needle, &Needle::var, v, flaps_needle_value), v / 91) << v;
    EXPECT_EQ(kit::call_with(flaps_needle, &Needle::var, 8190, flaps_needle_value), 90);
    EXPECT_EQ(flaps_needle.var.token, token::flap_position);
}

// The lever's frame is module state shared by every instance; each case starts
// from its value at load.
class FlapLever : public kit::RecordingServices {
protected:
    void SetUp() override {
        kit::RecordingServices::SetUp();
        flap_selector_frame = 0;
    }
    void TearDown() override {
        flap_selector_frame = 0;
        kit::RecordingServices::TearDown();
    }
    double update() { return flap_selector_frame_value(&flap_selector_lever.header); }
};

TEST_F(FlapLever, DetentsSelectTheirFramesAndNothingElseDoes) {
    struct Step {
        double lever;
        double frame;  // shown after the update
    };
    // From UP: each detent takes its frame; every value off a detent, however
    // close, keeps the frame shown before.
    const Step steps[] = {
        {8192, 1}, {4096, 1}, {12000, 1}, {8191.9, 1}, {16383, 1},  {16384, 2}, {16384.5, 2},      {kNaN, 2},
        {-1, 2},   {0, 0},    {8192, 1},  {-0.0, 0},   {1e-300, 0}, {16384, 2}, {8192.0000001, 2},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.lever);
        tokens[token::flap_lever] = s.lever;
        EXPECT_EQ(update(), s.frame);
        EXPECT_EQ(flap_selector_frame, s.frame);
    }
    // Each update looks the lever up itself, once.
    EXPECT_EQ(looked_up, std::vector<int32_t>(std::size(steps), token::flap_lever));
    EXPECT_TRUE(events.empty());
}

TEST_F(FlapLever, AClickSetsTheFrameAtOnceAndTheLeverTakesItBack) {
    tokens[token::flap_lever] = 0;
    EXPECT_EQ(flap_button_down(0, 0), 1);
    EXPECT_EQ(events, (std::vector<Event>{{event::flaps_down, 0}}));
    EXPECT_EQ(flap_selector_frame, 2);  // before any update
    EXPECT_EQ(update(), 0);             // the simulator still reports UP
    tokens[token::flap_lever] = 9000;
    EXPECT_EQ(update(), 0);  // between detents: unchanged
    tokens[token::flap_lever] = 16384;
    EXPECT_EQ(update(), 2);
}

TEST_F(FlapLever, EachAreaSendsItsCommandWithParameterZero) {
    struct Case {
        MouseHandler handler;
        uint32_t event;
        double frame;
    };
    const Case cases[] = {
        {flap_button_mid, event::flaps_mid, 1},
        {flap_button_up, event::flaps_up, 0},
        {flap_button_down, event::flaps_down, 2},
        {flap_button_down, event::flaps_down, 2},  // again: sent again
    };
    for (const Case& c : cases) {
        events.clear();
        EXPECT_EQ(c.handler(0xdeadbeef, 7), 1);  // the arguments mean nothing to it
        EXPECT_EQ(events, (std::vector<Event>{{c.event, 0}}));
        EXPECT_EQ(flap_selector_frame, c.frame);
    }
    EXPECT_TRUE(looked_up.empty());
}

class FlapLeverInTheHost : public kit::FrameTest {
protected:
    void SetUp() override { flap_selector_frame = 0; }
    void TearDown() override { flap_selector_frame = 0; }
    int lever_frame(int id) { return kit::item(host.frame(id), 1).icon_frame; }
    double reading(int id) { return kit::item(host.frame(id), 1).value; }
};

TEST_F(FlapLeverInTheHost, LeverAtMidAtLoadShowsMidFirst) {
    const wex::FrameItem& lever = kit::item(first_frame("WEXFlapSelector", {{token::flap_lever, 8192}}), 1);
    EXPECT_EQ(lever.icon_frame, 1);
    EXPECT_EQ(lever.bitmap, wex::kBmpFlapSelectorMid);
}

TEST_F(FlapLeverInTheHost, AreasAreHandsThatActOncePerPressAndTheGapsDoNothing) {
    const int id = host.add_gauge("WEXFlapSelector");
    const auto from_module = [](uint32_t e) { return kit::LoggedEvent{e, 0, wex::EventSource::Module}; };
    const kit::FrameTest::ClickCase cases[] = {
        {"MID, held", 84, 157, 1.0, true, kCursorHand, {from_module(event::flaps_mid)}},
        {"DOWN's far corner", 132, 348, 0, true, kCursorHand, {from_module(event::flaps_down)}},
        {"UP's near corner", 36, 72, 0.3, true, kCursorHand, {from_module(event::flaps_up)}},
        {"between UP and MID", 84, 120, 0, false, -1, {}},
        {"between MID and DOWN", 84, 250, 0, false, -1, {}},
        {"right of the areas", 133, 89, 0, false, -1, {}},
    };
    expect_clicks(id, cases);
}

TEST_F(FlapLeverInTheHost, ClicksMoveTheLeverAndTheFlapsFollowOverTheirTravel) {
    const int lever = host.add_gauge("WEXFlapSelector");
    const int indicator = host.add_gauge("WEXFlapsGauge");
    host.advance(0.5);
    ASSERT_EQ(lever_frame(lever), 0);

    struct Case {
        int area;
        double lever_position;
        int frame;
        double reading;  // once the flaps have arrived
    };
    const Case cases[] = {{1, 8192, 1, 60}, {2, 16384, 2, 180}, {0, 0, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.area);
        const double before = reading(indicator);
        const Box& a = kFlapAreas[c.area];
        host.click(lever, a.x + a.width / 2.0, a.y + a.height / 2.0);
        host.update();
        EXPECT_EQ(host.sim().value(token::flap_lever), c.lever_position);
        EXPECT_EQ(lever_frame(lever), c.frame);

        // The flaps are on their way, not there: the motor takes ten seconds
        // for the whole travel.
        host.advance(0.5);
        const double moving = reading(indicator);
        EXPECT_NE(moving, before);
        EXPECT_NE(moving, c.reading);
        EXPECT_EQ(moving < c.reading, before < c.reading);
        host.advance(10);
        EXPECT_NEAR(reading(indicator), c.reading, 1e-9);
        EXPECT_EQ(lever_frame(lever), c.frame);
    }
}

}  // namespace
