// The airspeed indicator's pictures, probed where the gauge's records say the
// pointer goes.
#include <gtest/gtest.h>

#include <cmath>

#include "gauges/flight/flight.h"
#include "art/draw.h"
#include "art/generate.h"
#include "art/palette.h"
#include "elements/bitmap_ids.h"

namespace wex::art {
namespace {

bool bright(Rgb c) { return c.r > 170 && c.g > 170 && c.b > 170; }
bool dark(Rgb c) { return c.r < 90 && c.g < 90 && c.b < 90; }

Rgb at_polar(const Dib& d, Point centre, double radius, double angle) {
    const Point q = polar(centre, radius, angle);
    return d.at(static_cast<int>(std::floor(q.x)), static_cast<int>(std::floor(q.y)));
}

// The scale follows the runtime's rule for the pointer's table.
TEST(AirspeedScale, FollowsThePointersTableClockwise) {
    const Point pivot{232, 232};
    const DialScale scale(pivot, airspeed_table_b);
    EXPECT_NEAR(scale.angle(0), 270, 1e-9);  // straight up at (232,38)
    EXPECT_NEAR(std::fmod(scale.angle(120), 360), std::atan2(29.0, 163.0) * 180 / M_PI, 1e-9);
    EXPECT_NEAR(scale.angle(350) - scale.angle(0), 340.6, 0.5);  // almost a full turn
    const double stop = scale.angle(500) - scale.angle(350);
    EXPECT_GT(stop, 0);
    EXPECT_LT(stop, 1);
    EXPECT_EQ(scale.angle(-20), scale.angle(0));
    EXPECT_EQ(scale.angle(900), scale.angle(500));
    EXPECT_NEAR(scale.angle(110), (scale.angle(100) + scale.angle(120)) / 2, 1e-9);
}

TEST(AirspeedArt, DialMarksSitWhereThePointerPoints) {
    const Dib dial = render_picture(*find_bitmap(kBmpAirspeedBackground));
    const Point c{232, 232};
    const DialScale scale(c, airspeed_table_b);
    // The long marks of the lettered speeds, halfway along their length.
    for (int kt : {50, 80, 100, 120, 140, 160, 180, 200, 250, 300, 350}) {
        EXPECT_TRUE(bright(at_polar(dial, c, 164, scale.angle(kt)))) << kt << " kt";
    }
    // Between two 5-knot marks the face shows.
    for (double kt : {102.5, 142.5, 192.5, 272.5})
        EXPECT_TRUE(dark(at_polar(dial, c, 172, scale.angle(kt)))) << kt << " kt";
}

TEST(AirspeedArt, DialIsOpaqueInsideItsBezelAndTransparentInTheCorners) {
    const Dib dial = render_picture(*find_bitmap(kBmpAirspeedBackground));
    for (int y = 0; y < dial.height; ++y)
        for (int x = 0; x < dial.width; ++x) {
            const double r = std::hypot(x + 0.5 - 232, y + 0.5 - 232);
            if (r < 229) {
                ASSERT_NE(dial.at(x, y), kTransparent) << "a hole at " << x << "," << y;
            }
        }
    EXPECT_EQ(dial.at(1, 1), kTransparent);
    EXPECT_EQ(dial.at(464, 1), kTransparent);
    EXPECT_EQ(dial.at(464, 464), kTransparent);
    // The knob fills the lower left, under both halves of its hot spots.
    EXPECT_NE(dial.at(27, 405), kTransparent);
    EXPECT_NE(dial.at(87, 405), kTransparent);
}

TEST(AirspeedArt, PointerPointsRightOnADarkDiskWithAWindow) {
    const Dib pointer = render_picture(*find_bitmap(kBmpAirspeedPointer));
    const Point p{199, 199};
    // The white blade along +x from the disk to the marks.
    for (double r : {90.0, 130.0, 165.0}) EXPECT_TRUE(bright(at_polar(pointer, p, r, 0))) << r;
    EXPECT_EQ(at_polar(pointer, p, 185, 0), kTransparent);  // past the tip
    // Nothing but pure black away from the disk and the blade.
    for (double a : {45.0, 90.0, 180.0, 270.0}) EXPECT_EQ(at_polar(pointer, p, 120, a), kTransparent) << a;
    // The disk is dark but drawn, and cut away beside the pointer.
    for (double a : {90.0, 180.0, 270.0}) {
        const Rgb c = at_polar(pointer, p, 60, a + 15);
        EXPECT_TRUE(dark(c)) << a;
        EXPECT_NE(c, kTransparent) << a;
    }
    for (double a : {-20.0, -12.0, 12.0, 20.0}) EXPECT_EQ(at_polar(pointer, p, 62, a), kTransparent) << a;
}

TEST(AirspeedArt, MarkerIsBlackButForAnOrangeTip) {
    const Dib marker = render_picture(*find_bitmap(kBmpAirspeedMarker));
    EXPECT_EQ(marker.at(385, 24), (Rgb{255, 128, 64}));
    EXPECT_EQ(marker.at(389, 14), (Rgb{255, 128, 64}));
    for (int y = 0; y < marker.height; ++y)
        for (int x = 0; x < 360; ++x) ASSERT_EQ(marker.at(x, y), kTransparent) << x << "," << y;
}

}  // namespace
}  // namespace wex::art
