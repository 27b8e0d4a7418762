// The element rules: rate limits, moving images, sprites, sliders, icons and
// strings, on the rule functions and through fixture gauges (the table rule has
// tests/module/needle_table_test.cpp).
#include <cmath>
#include <cstring>

#include <gtest/gtest.h>

#include "elements/build.h"
#include "tests/support/fixture_gauges.h"
#include "host/runtime/host.h"
#include "host/runtime/runtime.h"

namespace {

TEST(TurnToward, LimitsPerUpdate) {
    EXPECT_DOUBLE_EQ(wex::turn_toward(0, 60, 6, true), 6);
    EXPECT_DOUBLE_EQ(wex::turn_toward(0, -60, 6, true), -6);
    EXPECT_DOUBLE_EQ(wex::turn_toward(57, 60, 6, true), 60);
    EXPECT_DOUBLE_EQ(wex::turn_toward(0, 60, 0, true), 60);  // 0: at once
    // Along a scale the needle goes the long way; as a direction it goes short.
    EXPECT_DOUBLE_EQ(wex::turn_toward(270, 611, 6, true), 276);
    EXPECT_DOUBLE_EQ(wex::turn_toward(270, 611, 6, false), 264);
    // The folded HSI sums jump by 720: the same direction, no motion.
    EXPECT_DOUBLE_EQ(wex::turn_toward(360.5, -359.5, 18, false), -359.5);
    EXPECT_DOUBLE_EQ(wex::turn_toward(10, NAN, 6, false), 10);
}

TEST(AxisFraction, ClampsAndDegenerateRange) {
    EXPECT_DOUBLE_EQ(wex::axis_fraction(5, 0, 0), 0);  // min = max never moves
    EXPECT_DOUBLE_EQ(wex::axis_fraction(50, 0, 100), 0.5);
    EXPECT_DOUBLE_EQ(wex::axis_fraction(-10, 0, 100), 0);
    EXPECT_DOUBLE_EQ(wex::axis_fraction(300, -127, 127), 1);
    EXPECT_DOUBLE_EQ(wex::axis_fraction(NAN, 0, 100), 0);
}

TEST(IconFrame, TruncatesAndHoldsTheNearestFrame) {
    const struct {
        double value;
        int frames, frame;
    } cases[] = {{0, 3, 0}, {1.9, 3, 1}, {2, 3, 2}, {-0.5, 3, 0}, {-3, 3, 0}, {7, 3, 2}, {NAN, 3, 0}, {5, 1, 0}};
    for (const auto& c : cases) EXPECT_EQ(wex::icon_frame(c.value, c.frames), c.frame) << c.value;
}

class FixtureFrames : public ::testing::Test {
protected:
    fixture::Sizes sizes;
    wex::Host host{&fixture::linkage, &ImportTable, sizes};
};

TEST_F(FixtureFrames, SixtyDegreesAtSixPerTickTakesTenUpdates) {
    host.sim().set(81, 0);
    const int id = host.add_gauge("FixNeedles");
    host.update();
    host.sim().set(81, 60);
    std::vector<double> shown;
    for (int i = 0; i < 11; ++i) {
        host.update();
        shown.push_back(host.frame(id).items[1].angle);
    }
    EXPECT_DOUBLE_EQ(shown[0], 6);
    EXPECT_DOUBLE_EQ(shown[8], 54);
    EXPECT_DOUBLE_EQ(shown[9], 60);  // the tenth update arrives
    EXPECT_DOUBLE_EQ(shown[10], 60);
}

TEST_F(FixtureFrames, CardTurnsTheShortWayAndTableNeedleAlongItsScale) {
    host.sim().set(81, 358);
    host.sim().set(61, 0);
    const int id = host.add_gauge("FixNeedles");
    EXPECT_DOUBLE_EQ(host.frame(id).items[1].angle, 358);  // first update: at once
    EXPECT_DOUBLE_EQ(host.frame(id).items[2].angle, 270);
    host.sim().set(81, 2);    // across north: 4 degrees clockwise
    host.sim().set(61, 150);  // the stop at 540: 270 degrees on along the scale, not 90 back
    host.update();
    EXPECT_DOUBLE_EQ(host.frame(id).items[1].angle, 2);
    EXPECT_DOUBLE_EQ(host.frame(id).items[2].angle, 276);
}

TEST_F(FixtureFrames, ImagesSpriteSliderIconAndString) {
    host.sim().set(74, 25);
    host.sim().set(40, 7);
    host.sim().set(80, 30);
    host.sim().set(354, 2.7);
    host.sim().set(41, 10);
    const wex::Frame& f = host.frame(host.add_gauge("FixImages"));
    EXPECT_EQ(f.width, 200);
    EXPECT_EQ(f.height, 150);
    ASSERT_EQ(f.items.size(), 6u);

    const wex::FrameItem& drum = f.items[1];  // picture 20x50 in mask 10x20
    EXPECT_EQ(drum.mask, 111);
    EXPECT_DOUBLE_EQ(drum.picture_x, 30);  // x range 0..0: t = 0 whatever the callback says
    EXPECT_DOUBLE_EQ(drum.picture_y, 40 + 0.25 * (20 - 50));

    const wex::FrameItem& s = f.items[2];
    EXPECT_EQ(s.mask, 121);
    EXPECT_DOUBLE_EQ(s.centre_x, 50);
    EXPECT_DOUBLE_EQ(s.centre_y, 60);
    EXPECT_DOUBLE_EQ(s.shift_x, 14);        // token 40 x 2
    EXPECT_DOUBLE_EQ(s.shift_y, -3);        // callback 3 x -1
    EXPECT_DOUBLE_EQ(s.rotation_ccw, -30);  // 30 x -1: 30 degrees clockwise

    const wex::FrameItem& ic = f.items[3];
    EXPECT_EQ(ic.icon_frame, 2);
    EXPECT_EQ(ic.bitmap, 132);

    EXPECT_DOUBLE_EQ(f.items[4].y, 35);  // 30 + 10 x 0.5

    const wex::FrameItem& t = f.items[5];
    EXPECT_EQ(t.text, "25");
    EXPECT_EQ(t.font_face, "Quartz");
    EXPECT_EQ(t.text_colour, 0x0080ffu);
}

TEST_F(FixtureFrames, StringBufferIsCharCountPlusOneAndKeptPerInstance) {
    host.sim().set(74, 123456);
    const int a = host.add_gauge("FixImages");
    EXPECT_EQ(host.frame(a).items[5].text, "123");  // cut to the three characters
    char* first = fixture::last_text_buffer;
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first[3], '\0');
    host.update();
    EXPECT_EQ(fixture::last_text_buffer, first);  // the same buffer, update after update

    const int b = host.add_gauge("FixImages");
    host.update();
    EXPECT_NE(fixture::last_text_buffer, first);  // the second instance has its own
    host.remove_gauge(b);
    host.remove_gauge(a);
}

TEST_F(FixtureFrames, ElementListOpsAreRecorded) {
    const int id = host.add_gauge("FixNeedles");
    host.update();
    const wex::ServiceLog& log = host.service_log();
    EXPECT_EQ(log.element_list_calls[static_cast<int>(wex::ElementListOpKind::Query)], 1);
    EXPECT_EQ(log.element_list_calls[static_cast<int>(wex::ElementListOpKind::Update)], 1);
    host.remove_gauge(id);
    EXPECT_EQ(log.element_list_calls[static_cast<int>(wex::ElementListOpKind::Kill)], 1);
    // The module's shared routines name the airspeed indicator's root.
    EXPECT_EQ(log.last_element, Linkage.gauges[0]->element_list[0]);
}

}  // namespace
