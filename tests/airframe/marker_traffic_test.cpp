// The marker beacon lamp and the traffic display: the lamp's frame for each
// marker state and for states it does not know; the display's pages chosen by
// its buttons, shared by every instance, once per press.
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "gauges/navigation/annunciators.h"
#include "host/host.h"
#include "resources/catalog.h"
#include "resources/ids.h"
#include "sim/tokens.h"

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// The same host and gauge serve every case, so a lit state is followed by an unknown one and a
// lamp that merely kept its last frame would fail: 3 shows white, then 4 must go dark.
TEST(MarkerLamp, EachStateItsFrameAndUnknownStatesDark) {
    wex::CatalogSizes sizes;
    wex::Host host{&Linkage, &ImportTable, sizes};
    const int id = host.add_gauge("WEXMarker");
    struct Case {
        double state;
        int32_t bitmap;
    };
    // Fractions count toward zero: 3.5 shows the picture of 3, and -0.5 that of 0. 1e12 does not
    // fit an int32_t, so the range has to be settled on the double before any conversion to an
    // integer.
    const Case cases[] = {
        {0, wex::kBmpMarkerLampDark},  {1, wex::kBmpMarkerLampBlue},  {2, wex::kBmpMarkerLampAmber},
        {3, wex::kBmpMarkerLampWhite}, {4, wex::kBmpMarkerLampDark},  {-1, wex::kBmpMarkerLampDark},
        {255, wex::kBmpMarkerLampDark}, {3.5, wex::kBmpMarkerLampWhite}, {-0.5, wex::kBmpMarkerLampDark},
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
    // Works on a copy, so the values written here never reach the module's own record, which other
    // tests in this process share.
    Icon copy = marker_lamp;
    for (double v : {0.0, 1.0, 2.0, 3.0, 2.5, -0.5}) {
        var_set_double(copy.var, v);
        // The callback hands back the raw double, fraction included: 2.5 stays 2.5 and -0.5 stays
        // -0.5.
        EXPECT_EQ(marker_lamp_frame(&copy.header), v) << v;
    }
    // NaN compares false with everything, so it must end in the dark frame by falling outside the
    // accepted range.
    for (double v : {4.0, -1.0, kNaN, -1e300}) {
        var_set_double(copy.var, v);
        EXPECT_EQ(marker_lamp_frame(&copy.header), 0) << v;
    }
    EXPECT_EQ(marker_lamp.var.token, token::marker_beacon);
}

class Traffic : public ::testing::Test {
protected:
    // The page is a module global that outlives the host built for each test; without this reset a
    // test would start on the page the previous one left.
    void SetUp() override { tcas_mode = 0; }  // as at load
    // The middle of button k (left, lower left, lower right, right).
    wex::ClickResult press(int id, int k, double hold = 0) {
        const Box& b = kTcasButtons[k];
        return host.click(id, b.x + b.width / 2.0, b.y + b.height / 2.0, hold);
    }
    const wex::FrameItem& screen(int id) { return host.frame(id).items.at(1); }
    wex::CatalogSizes sizes;
    wex::Host host{&Linkage, &ImportTable, sizes};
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
        // Relies on the four page bitmaps having consecutive ids in page order: page 3 is
        // kBmpTcasPage0 + 3.
        EXPECT_EQ(screen(id).bitmap, wex::kBmpTcasPage0 + s.page);
        EXPECT_EQ(tcas_mode, static_cast<uint32_t>(s.page));
    }
    // Pictures only: nothing looked up, nothing sent.
    EXPECT_TRUE(host.sim().key_log().empty());
    EXPECT_TRUE(host.gauge_info("WEXTCAS").tokens_read.empty());
}

TEST_F(Traffic, AHeldButtonActsOnceAndAGapDoesNothing) {
    const int id = host.add_gauge("WEXTCAS");
    // Held for two seconds, and the new page shows without a separate update.
    EXPECT_EQ(press(id, 3, 2.0).actions, 1);
    EXPECT_EQ(screen(id).icon_frame, 3);
    EXPECT_EQ(host.cursor(id, 365, 311), kCursorHand);
    // Between the buttons and on the screen: nothing changes.
    for (auto [x, y] : {std::pair{200.0, 200.0}, {66.0, 330.0}, {200.0, 370.0}, {20.0, 290.0}}) {
        EXPECT_FALSE(host.click(id, x, y).hit) << x << "," << y;
        EXPECT_EQ(host.cursor(id, x, y), -1);
    }
    // An update here lets a wrongly accepted click reach the frame before the page is checked
    // again.
    host.update();
    EXPECT_EQ(screen(id).icon_frame, 3);
}

TEST_F(Traffic, EveryInstanceShowsThePageOfTheLastPress) {
    const int a = host.add_gauge("WEXTCAS");
    const int b = host.add_gauge("WEXTCAS");
    // Pressed on one instance and then on the other, so sharing is shown both ways.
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
    // Starting from page 0, this order changes the page at every step (0, 2, 0, 3, 1), so a
    // handler that wrote nothing would be caught.
    for (uint32_t k : {2u, 0u, 3u, 1u}) {
        EXPECT_EQ(handlers[k](0xffffffff, k), 1);
        EXPECT_EQ(tcas_mode, k);
        EXPECT_EQ(tcas_mode_frame(&tcas_screen.header), static_cast<double>(k));
    }
}

}  // namespace
