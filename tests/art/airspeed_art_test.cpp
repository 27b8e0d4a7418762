// The airspeed indicator's pictures, probed where the gauge's records say the
// pointer goes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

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

// The Mach numerals on the dial, each its pixels: the white ones in the band
// between the window's inner edge and the Mach ticks, grouped by direction
// (none lies across 3 o'clock, where the directions start again).
std::vector<std::vector<Point>> mach_numerals(const Dib& dial, Point pivot) {
    struct Lit {
        double angle;
        Point at;
    };
    std::vector<Lit> lit;
    for (int y = 0; y < dial.height; ++y)
        for (int x = 0; x < dial.width; ++x) {
            const Point p{x + 0.5, y + 0.5};
            const double r = std::hypot(p.x - pivot.x, p.y - pivot.y);
            if (r > 43 && r < 65 && bright(dial.at(x, y))) lit.push_back({direction(pivot, p), p});
        }
    std::sort(lit.begin(), lit.end(), [](const Lit& a, const Lit& b) { return a.angle < b.angle; });
    std::vector<std::vector<Point>> numerals;
    for (size_t i = 0; i < lit.size(); ++i) {
        if (i == 0 || lit[i].angle - lit[i - 1].angle > 10) numerals.emplace_back();  // the tenths lie 38 or more apart
        numerals.back().push_back(lit[i].at);
    }
    return numerals;
}

// What share of a numeral the pointer's window shows with the pointer at
// `angle`: its pixels that fall on the pointer's see-through black, or on the
// white hair line and blade along the pointer's own axis.
double shown(const std::vector<Point>& numeral, const Dib& pointer, Point pivot, double angle) {
    const double t = radians(-angle);
    int seen = 0;
    for (const Point& g : numeral) {
        const double dx = g.x - pivot.x, dy = g.y - pivot.y;
        const double qx = 199.5 + dx * std::cos(t) - dy * std::sin(t), qy = 199.5 + dx * std::sin(t) + dy * std::cos(t);
        const Rgb c = pointer.at(static_cast<int>(std::floor(qx)), static_cast<int>(std::floor(qy)));
        seen += c == kTransparent || (std::abs(qy - 199.5) < 2.5 && qx > 199.5);
    }
    return double(seen) / numeral.size();
}

// The pilot reads Mach through the disk's window: the numeral nearest the
// pointer reads whole at every speed on the scale, and at 120 and 200 kt no
// numeral in the window is cut by its edges.
TEST(AirspeedArt, MachNumeralsReadWholeThroughTheWindow) {
    const Dib dial = render_picture(*find_bitmap(kBmpAirspeedBackground));
    const Dib pointer = render_picture(*find_bitmap(kBmpAirspeedPointer));
    const Point pivot{232.5, 232.5};
    const DialScale scale({232, 232}, airspeed_table_b);
    const auto numerals = mach_numerals(dial, pivot);
    ASSERT_EQ(numerals.size(), 7u) << ".1 to .7";
    const auto middle = [&](const std::vector<Point>& n) {
        double sx = 0, sy = 0;
        for (const Point& p : n) sx += p.x, sy += p.y;
        return direction(pivot, {sx / n.size(), sy / n.size()});
    };
    const auto apart = [](double a, double b) { return std::abs(std::remainder(a - b, 360)); };
    for (double kt = 45; kt <= 325; kt += 2.5) {
        const double a = scale.angle(kt);
        const auto nearest = std::min_element(numerals.begin(), numerals.end(), [&](const auto& m, const auto& n) {
            return apart(middle(m), a) < apart(middle(n), a);
        });
        EXPECT_GT(shown(*nearest, pointer, pivot, a), 0.99) << kt << " kt";
    }
    for (double kt : {120.0, 200.0})
        for (size_t i = 0; i < numerals.size(); ++i) {
            const double s = shown(numerals[i], pointer, pivot, scale.angle(kt));
            EXPECT_TRUE(s > 0.99 || s < 0.01) << kt << " kt: numeral ." << i + 1 << " shows " << s;
        }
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
