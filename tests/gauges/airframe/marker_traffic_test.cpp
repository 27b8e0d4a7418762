// The marker beacon lamp and the traffic display: the lamp's frame for each
// marker state and for states it does not know; the display's pages chosen by
// its buttons, shared by every instance, once per press.
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "gauges/navigation/annunciators.h"
#include "elements/bitmap_ids.h"
#include "sim/tokens.h"
#include "tests/support/kit.h"

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

class MarkerFrames : public kit::FrameTest {};

TEST_F(MarkerFrames, EachStateItsFrameAndUnknownStatesDark) {
    const int id = host.add_gauge("WEXMarker");
    struct Case {
        double state;
        int32_t bitmap;
    };
    const Case cases[] = {
        {0, wex::kBmpMarkerLampDark},    {1, wex::kBmpMarkerLampBlue},    {2, wex::kBmpMarkerLampAmber},
        {3, wex::kBmpMarkerLampWhite},   {4, wex::kBmpMarkerLampDark},    {-1, wex::kBmpMarkerLampDark},
        {255, wex::kBmpMarkerLampDark},  {3.5, wex::kBmpMarkerLampWhite}, {-0.5, wex::kBmpMarkerLampDark},
        {1e12, wex::kBmpMarkerLampDark},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        host.sim().set(token::marker_beacon, c.state);
        host.update();
        EXPECT_EQ(host.frame(id).items.at(1).bitmap, c.bitmap);
    }
    EXPECT_FALSE(host.click(id, 100, 100).hit);  // no controls
}

TEST(MarkerLamp, CallbackPassesKnownStatesOn) {
    for (double v : {0.0, 1.0, 2.0, 3.0, 2.5, -0.5})
        EXPECT_EQ(kit::call_with(marker_lamp, &Icon::var, v, marker_lamp_frame), v) << v;
    for (double v : {4.0, -1.0, kNaN, -1e300})
        EXPECT_EQ(kit::call_with(marker_lamp, &Icon::var, v, marker_lamp_frame), 0) << v;
    EXPECT_EQ(marker_lamp.var.token, token::marker_beacon);
}

class Traffic : public kit::FrameTest {
protected:
    void SetUp() override { tcas_mode = 0; }  // as at load
    void TearDown() override { tcas_mode = 0; }
    // The middle of button k (left, lower left, lower right, right).
    wex::ClickResult press(int id, int k, double hold = 0) {
        const Box& b = kTcasButtons[k];
        return host.click(id, b.x + b.width / 2.0, b.y + b.height / 2.0, hold);
    }
    const wex::FrameItem& screen(int id) { return kit::item(host.frame(id), 1); }
};

TEST_F(Traffic, AtLoadTheStandbyPageShows) {
    const int id = host.add_gauge("WEXTCAS");
    EXPECT_EQ(screen(id).icon_frame, 0);
    EXPECT_EQ(screen(id).bitmap, wex::kBmpTcasPage0);
    EXPECT_EQ(screen(id).x, 45);
    EXPECT_EQ(screen(id).y, 43);
}

TEST_F(Traffic, ButtonsSelectTheirPagesInAnyOrder) {
    const int id = host.add_gauge("WEXTCAS");
    struct Step {
        int button;
        int page;
    };
    // Lower left, lower right, right, left; then a button pressed twice, and
    // back down the row.
    const Step steps[] = {{1, 1}, {2, 2}, {3, 3}, {0, 0}, {3, 3}, {3, 3}, {2, 2}, {1, 1}, {1, 1}, {0, 0}};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.button);
        const wex::ClickResult r = press(id, s.button);
        EXPECT_TRUE(r.hit);
        host.update();
        EXPECT_EQ(screen(id).icon_frame, s.page);
        EXPECT_EQ(screen(id).bitmap, wex::kBmpTcasPage0 + s.page);
        EXPECT_EQ(tcas_mode, static_cast<uint32_t>(s.page));
    }
    // Pictures only: nothing looked up, nothing sent.
    EXPECT_TRUE(host.sim().key_log().empty());
    EXPECT_TRUE(host.gauge_info("WEXTCAS").tokens_read.empty());
}

TEST_F(Traffic, AHeldButtonActsOnceAndAGapDoesNothing) {
    const int id = host.add_gauge("WEXTCAS");
    EXPECT_EQ(press(id, 3, 2.0).actions, 1);
    EXPECT_EQ(screen(id).icon_frame, 3);
    // Hands over the buttons, nothing sent; between them and on the screen,
    // nothing at all.
    const kit::FrameTest::ClickCase clicks[] = {
        {"right button's corner", 379, 325, 0, true, kCursorHand, {}},
        {"left button's corner", 23, 293, 0, true, kCursorHand, {}},
        {"the screen", 200, 200, 0, false, -1, {}},
        {"between left and lower left", 66, 330, 0, false, -1, {}},
        {"between the lower buttons", 200, 370, 0, false, -1, {}},
        {"left of the left button", 22, 300, 0, false, -1, {}},
    };
    expect_clicks(id, clicks);
    host.update();
    EXPECT_EQ(screen(id).icon_frame, 0);  // the left button was the last pressed
}

TEST_F(Traffic, EveryInstanceShowsThePageOfTheLastPress) {
    const int a = host.add_gauge("WEXTCAS");
    const int b = host.add_gauge("WEXTCAS");
    press(a, 2);
    host.update();
    EXPECT_EQ(screen(a).icon_frame, 2);
    EXPECT_EQ(screen(b).icon_frame, 2);
    press(b, 1);
    host.update();
    EXPECT_EQ(screen(a).icon_frame, 1);
    EXPECT_EQ(screen(b).icon_frame, 1);
}

TEST_F(Traffic, HandlersReturnOneWhateverTheirArguments) {
    const MouseHandler handlers[] = {tcas_set_mode_0, tcas_set_mode_1, tcas_set_mode_2, tcas_set_mode_3};
    for (uint32_t k : {2u, 0u, 3u, 1u}) {
        EXPECT_EQ(handlers[k](0xffffffff, k), 1);
        EXPECT_EQ(tcas_mode, k);
        EXPECT_EQ(tcas_mode_frame(&tcas_screen.header), static_cast<double>(k));
    }
}

}  // namespace
