// The flaps indicator and the flap lever: the indicator's needle on its face's
// marks, the lever's frames following the simulator's lever only on its exact
// detents, and the three click areas sending their commands.
#include <cmath>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include "gauges/airframe/airframe.h"
#include "host/host.h"
#include "resources/ids.h"
#include "resources/catalog.h"
#include "sim/events.h"
#include "sim/tokens.h"
#include "tests/flight/recording_services.h"

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// The direction of a face mark from the needle's pivot (221,221), clockwise
// from +x, in [0, 360).
double mark_direction(double x, double y) {
    double d = std::atan2(y - 221, x - 221) * 180 / 3.14159265358979323846;
    return d < 0 ? d + 360 : d;
}
double as_direction(double degrees) {
    double d = std::fmod(degrees, 360.0);
    return d < 0 ? d + 360 : d;
}

const double kUp = mark_direction(221, 83);
const double kMid = mark_direction(307, 115);
const double kDown = mark_direction(287, 331);

class FlapsIndicator : public ::testing::Test {
protected:
    wex::CatalogSizes sizes;
    wex::Host host{&Linkage, &ImportTable, sizes};
};

TEST_F(FlapsIndicator, NeedleStandsOnTheMarkOfEachPosition) {
    // The sweep from MID to DOWN passes through 6 o'clock-ish the clockwise way:
    // the DOWN mark's direction lies 110 degrees on from MID's.
    const double mid_to_down = as_direction(kDown - kMid);
    struct Case {
        double position;
        double reading;
        double direction;
    };
    const Case cases[] = {
        {0, 0, kUp},
        {2730, 30, as_direction(kUp + as_direction(kMid - kUp) / 2)},
        {5460, 60, kMid},
        {8190, 90, as_direction(kMid + mid_to_down / 4)},
        {16380, 180, kDown},
        {20000, 20000 / 91.0, kDown},  // beyond the last mark the needle holds DOWN
        {-910, -10, kUp},              // and below the first, UP
    };
    const int id = host.add_gauge("WEXFlapsGauge");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.position);
        host.sim().set(token::flap_position, c.position);
        host.update();
        const wex::FrameItem& needle = host.frame(id).items.at(1);
        EXPECT_EQ(needle.kind, wex::FrameItem::Kind::Needle);
        EXPECT_NEAR(needle.value, c.reading, 1e-12);
        EXPECT_NEAR(as_direction(needle.angle), c.direction, 1e-9);
    }
}

TEST(FlapsCallback, PositionOver91) {
    Needle copy = flaps_needle;  // the callback reads the element it is given
    for (double v : {0.0, 91.0, 5460.0, 16380.0, 16383.0, -182.0}) {
        var_set_double(copy.var, v);
        EXPECT_EQ(flaps_needle_value(&copy.header), v / 91) << v;
    }
    EXPECT_EQ(flaps_needle.var.token, token::flap_position);
}

// The lever's frame is module state shared by every instance; each case starts
// from its value at load.
class FlapLever : public RecordingServices {
protected:
    void SetUp() override {
        RecordingServices::SetUp();
        flap_selector_frame = 0;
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
        {8192, 1},  {4096, 1},   {12000, 1}, {8191.9, 1}, {16383, 1}, {16384, 2},  {16384.5, 2},
        {kNaN, 2},  {-1, 2},     {0, 0},     {8192, 1},   {-0.0, 0},  {1e-300, 0}, {16384, 2},
        {8192.0000001, 2},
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

class FlapLeverInTheHost : public ::testing::Test {
protected:
    void SetUp() override { flap_selector_frame = 0; }
    int module_events(uint32_t e) const {
        int n = 0;
        for (const auto& r : host.sim().key_log())
            if (r.event == e && r.parameter == 0 && r.source == wex::EventSource::Module) ++n;
        return n;
    }
    int lever_frame(int id) { return host.frame(id).items.at(1).icon_frame; }
    wex::CatalogSizes sizes;
    wex::Host host{&Linkage, &ImportTable, sizes};
};

TEST_F(FlapLeverInTheHost, LeverAtMidAtLoadShowsMidFirst) {
    host.sim().set(token::flap_lever, 8192);
    const int id = host.add_gauge("WEXFlapSelector");
    const wex::FrameItem& lever = host.frame(id).items.at(1);
    EXPECT_EQ(lever.icon_frame, 1);
    EXPECT_EQ(lever.bitmap, wex::kBmpFlapSelectorMid);
}

TEST_F(FlapLeverInTheHost, ClicksMoveTheLeverAndTheFlapsFollowOverTheirTravel) {
    const int lever = host.add_gauge("WEXFlapSelector");
    const int indicator = host.add_gauge("WEXFlapsGauge");
    host.advance(0.5);
    ASSERT_EQ(lever_frame(lever), 0);

    struct Case {
        int area;
        uint32_t event;
        double lever_position;
        int frame;
        double reading;  // once the flaps have arrived
    };
    const Case cases[] = {
        {1, event::flaps_mid, 8192, 1, 60},
        {2, event::flaps_down, 16384, 2, 180},
        {0, event::flaps_up, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.area);
        host.sim().clear_key_log();
        const double before = host.frame(indicator).items.at(1).value;
        const Box& a = kFlapAreas[c.area];
        const wex::ClickResult r = host.click(lever, a.x + a.width / 2.0, a.y + a.height / 2.0, 1.0);
        EXPECT_TRUE(r.hit);
        EXPECT_EQ(r.actions, 1);  // held for a second, a single click acts once
        EXPECT_EQ(module_events(c.event), 1);
        EXPECT_EQ(host.sim().key_log().size(), 1u);
        EXPECT_EQ(host.sim().value(token::flap_lever), c.lever_position);
        EXPECT_EQ(lever_frame(lever), c.frame);

        // The flaps are on their way, not there: the motor takes ten seconds
        // for the whole travel.
        const double moving = host.frame(indicator).items.at(1).value;
        EXPECT_NE(moving, before);
        EXPECT_NE(moving, c.reading);
        EXPECT_EQ(moving < c.reading, before < c.reading);
        host.advance(10);
        EXPECT_NEAR(host.frame(indicator).items.at(1).value, c.reading, 1e-9);
        EXPECT_EQ(lever_frame(lever), c.frame);
    }
}

}  // namespace
