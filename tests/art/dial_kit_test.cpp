// The dial kit against its promises, on a drawn dial: marks lie where the
// needle's table points, and every numeral's ink stays the clearance inside the
// tick ring it stands in, whatever its width, size and angle.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "art/draw.h"

namespace wex::art {
namespace {

constexpr int kSize = 400;
constexpr double kPivot = 200;

// A needle at the middle of a 400x400 dial whose table sweeps 270 degrees
// clockwise from 7:30, 0 to 100.
struct TestDial {
    Needle needle{};
    std::vector<NonlinearityEntry> table;
    TestDial() {
        needle.header.position_x = needle.header.position_y = int32_t(kPivot);
        for (int i = 0; i <= 6; ++i) {
            const Point p = polar({kPivot, kPivot}, 150, 135 + 45.0 * i);
            table.push_back({int32_t(std::lround(p.x)), int32_t(std::lround(p.y)), 100.0 * i / 6, 0});
        }
    }
};

struct Surface {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kSize, kSize);
    cairo_t* cr = cairo_create(surface);
    ~Surface() {
        cairo_destroy(cr);
        cairo_surface_destroy(surface);
    }
    // The farthest lit pixel's corner from the pivot.
    double farthest_ink() {
        cairo_surface_flush(surface);
        const unsigned char* data = cairo_image_surface_get_data(surface);
        const int stride = cairo_image_surface_get_stride(surface);
        double far = 0;
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x) {
                const uint32_t p = *reinterpret_cast<const uint32_t*>(data + y * stride + 4 * x);
                if ((p & 0xffffff) == 0) continue;
                for (int cx : {x, x + 1})
                    for (int cy : {y, y + 1}) far = std::max(far, std::hypot(cx - kPivot, cy - kPivot));
            }
        return far;
    }
};

TEST(DialKit, NumeralsStayTheClearanceInsideTheTickRing) {
    struct Case {
        double reading;
        const char* text;
        double size;
        double tick_length;
    } cases[] = {
        {0, "0", 30, 20},         // lower left
        {50, "50", 34, 30},       // straight up
        {100, "100", 40, 12},     // lower right, wide
        {25, "\u22125", 28, 25},  // a minus sign's wide ink
        {75, "75", 60, 18},       // large
    };
    TestDial d;
    for (const Case& c : cases) {
        Surface s;
        Dial dial(s.cr, d.needle, d.table, {.face = 190, .marks_outer = 180});
        dial.ticks({50.0}, c.tick_length, 4, kTransparentPaint);  // sets the ring without drawing
        dial.numerals({{c.reading, c.text}}, Face::SansBold, c.size, kPureWhite, 8);
        const double ring = 180 - c.tick_length;
        EXPECT_DOUBLE_EQ(dial.ring_inner(), ring);
        // Pixel corners may stick out past the ink box by under a pixel's diagonal.
        EXPECT_LE(s.farthest_ink(), ring - 8 + 1.5) << c.text;
        EXPECT_GT(s.farthest_ink(), ring - 8 - 6) << c.text << ": placed far inside, not against the clearance";
    }
}

TEST(DialKit, TicksLieWhereTheTableTurnsTheNeedle) {
    TestDial d;
    Surface s;
    Dial dial(s.cr, d.needle, d.table, {.face = 190, .marks_outer = 180});
    EXPECT_NEAR(dial.angle(0), 135, 0.5);
    EXPECT_NEAR(dial.angle(50), 270, 0.5);
    EXPECT_NEAR(dial.angle(100), 405, 0.5);  // past a full turn, the sweep adds up
    dial.ticks({50.0}, 20, 4, kPureWhite);
    cairo_surface_flush(s.surface);
    const auto at = [&](int x, int y) {
        return *reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(s.surface) +
                                                  y * cairo_image_surface_get_stride(s.surface) + 4 * x) &
               0xffffff;
    };
    EXPECT_EQ(at(200, 200 - 170), 0xffffffu);  // straight up, in the tick's band
    EXPECT_EQ(at(200, 200 - 150), 0u);         // inside the ring: nothing
    EXPECT_EQ(at(200 - 170, 200), 0u);         // no tick at 9 o'clock
}

TEST(DialKit, NumeralBesideClearsTheNeedleAtRest) {
    TestDial d;
    for (int side : {-1, 1}) {
        Surface s;
        Dial dial(s.cr, d.needle, d.table, {.face = 190, .marks_outer = 180});
        dial.ticks({50.0}, 20, 4, kTransparentPaint);
        dial.numeral_beside({50, "50"}, side, 10, Face::SansBold, 34, kPureWhite, 8);
        // The needle at 50 lies along x = 200 upward: the ink keeps 5 + 8 px off it.
        cairo_surface_flush(s.surface);
        const unsigned char* data = cairo_image_surface_get_data(s.surface);
        const int stride = cairo_image_surface_get_stride(s.surface);
        int nearest = kSize;
        bool on_side = true;
        for (int y = 0; y < 200; ++y)
            for (int x = 0; x < kSize; ++x)
                if (*reinterpret_cast<const uint32_t*>(data + y * stride + 4 * x) & 0xffffff) {
                    nearest = std::min(nearest, std::abs(2 * x + 1 - 400) / 2);
                    // Clockwise from straight up is to the right.
                    if ((x >= 200) != (side > 0)) on_side = false;
                }
        EXPECT_GE(nearest, 5 + 8 - 1) << "side " << side;
        EXPECT_LE(nearest, 5 + 8 + 2) << "side " << side;
        EXPECT_TRUE(on_side) << "side " << side;
        EXPECT_LE(s.farthest_ink(), 160 - 8 + 1.5) << "side " << side << ": inside the tick ring too";
    }
}

}  // namespace
}  // namespace wex::art
