// Picture probes on the HSI as the host runs it and the renderer draws it with
// the build's own art: the compass card's N where the heading puts it, the
// deviation bar on the side the deviation puts it, the glideslope pointer at
// its offset, and the flags coming into view.
#include <gtest/gtest.h>

#include <cmath>
#include <algorithm>
#include <memory>
#include <numbers>
#include <string>

#include "elements/bitmap_ids.h"
#include "gauges/navigation/navigation.h"
#include "tests/support/pictures.h"

namespace wex {
namespace {

using kit::px;

int channel(uint32_t argb, int shift) { return static_cast<int>((argb >> shift) & 0xff); }
bool whitish(uint32_t argb) { return channel(argb, 16) >= 200 && channel(argb, 8) >= 200 && channel(argb, 0) >= 200; }
bool yellow(uint32_t argb) { return channel(argb, 16) >= 200 && channel(argb, 8) >= 160 && channel(argb, 0) <= 90; }
bool red(uint32_t argb) { return channel(argb, 16) >= 170 && channel(argb, 8) <= 80 && channel(argb, 0) <= 80; }

class HsiPicture : public kit::PictureTest {
protected:
    void SetUp() override {
        vor2_search_angle = 0;
        vor2_search_armed = 0;
        vor2_search_next_tick = 0xFFFFFFFFu;
        vor_tacan_state = hsi_source = hsi_sel_state = 0;
        kit::PictureTest::SetUp();
        expect_drawn({kBmpHsiBackground, kBmpHsiCourseRing, kBmpHsiCard, kBmpHsiDeviationBar, kBmpHsiGlideslope,
                      kBmpHsiNavFlagFrame1, kBmpHsiVertFlagFrame0});
        hsi = host->add_gauge("WEXHSI");
    }

    // Every pointer and the course arrow turned 45 degrees clockwise of the
    // nose, the bug behind, clear of the card's top and left.
    void clear_of_the_top_and_left(double heading) {
        Simulator& sim = host->sim();
        sim.set("heading", heading);
        sim.set("heading_bug", std::fmod(heading + 181, 360));
        sim.set("nav1_course", std::fmod(heading + 46, 360));
        sim.set("nav1_signal", 500);
        sim.set("nav1_relative_bearing", 135);
        sim.set("nav2_signal", 500);
        sim.set("nav2_relative_bearing", 135);
    }

    Image show() { return kit::PictureTest::show(hsi); }

    int hsi = 0;
};

// The fraction of the card's N glyph that the render shows white where the
// card, turned anticlockwise by `quarter_turns` quarter turns about its pivot,
// puts it.
double n_glyph_shown(const Image& img, const Bitmap& card, int quarter_turns) {
    const int cx = kHsiCentreX, cy = kHsiCentreY;
    const int pivot = hsi_card.header.offset_x;  // 111, 111
    int glyph = 0, shown = 0;
    for (int y = pivot - 102; y <= pivot - 78; ++y)
        for (int x = pivot - 12; x <= pivot + 12; ++x) {
            if (!whitish(card.at(x, y))) continue;
            ++glyph;
            // The pixel's centre about the pivot, a quarter turn anticlockwise
            // on the screen at a time.
            double dx = x + 0.5 - pivot, dy = y + 0.5 - pivot;
            for (int q = 0; q < quarter_turns; ++q) {
                const double t = dx;
                dx = dy;
                dy = -t;
            }
            if (whitish(img.argb(int(std::floor(cx + dx)), int(std::floor(cy + dy))))) ++shown;
        }
    EXPECT_GT(glyph, 20) << "the card has no N at its top";
    return glyph ? double(shown) / glyph : 0;
}

TEST_F(HsiPicture, CardsNStandsUnderTheLubberAtHeading0AndToTheLeftAtHeading90) {
    const Bitmap& card = bitmap(kBmpHsiCard);
    clear_of_the_top_and_left(0);
    const Image north = show();
    EXPECT_GT(n_glyph_shown(north, card, 0), 0.9);
    EXPECT_LT(n_glyph_shown(north, card, 1), 0.6);

    clear_of_the_top_and_left(90);
    const Image east = show();
    EXPECT_GT(n_glyph_shown(east, card, 1), 0.9);
    EXPECT_LT(n_glyph_shown(east, card, 0), 0.6);
}

TEST_F(HsiPicture, DeviationBarLiesOnTheSideTheDeviationPutsItAndTurnsWithTheCourse) {
    Simulator& sim = host->sim();
    sim.set("heading", 0);
    sim.set("nav1_course", 1);  // the ring stands straight up
    sim.set("nav1_to_from", 0);
    const double offset = 64 * kHsiDeviationPixels;  // 35.8 px
    const int above = kHsiCentreY - 35, below = kHsiCentreY + 35;
    // Negative deviation: the aircraft left of course, the course to its right.
    sim.set("nav1_course_deviation", -64);
    const Image right = show();
    for (int y : {above, below}) {
        EXPECT_TRUE(yellow(right.argb(px(kHsiCentreX + offset), y))) << y;
        EXPECT_FALSE(yellow(right.argb(kHsiCentreX, y))) << y;
        EXPECT_FALSE(yellow(right.argb(px(kHsiCentreX - offset), y))) << y;
    }
    sim.set("nav1_course_deviation", 64);
    const Image left = show();
    for (int y : {above, below}) {
        EXPECT_TRUE(yellow(left.argb(px(kHsiCentreX - offset), y))) << y;
        EXPECT_FALSE(yellow(left.argb(px(kHsiCentreX + offset), y))) << y;
    }
    // Course 91: the ring and the bar across the card, the right side now below.
    sim.set("nav1_course", 91);
    sim.set("nav1_course_deviation", -64);
    const Image across = show();
    EXPECT_TRUE(yellow(across.argb(kHsiCentreX - 35, px(kHsiCentreY + offset))));
    EXPECT_TRUE(yellow(across.argb(kHsiCentreX + 35, px(kHsiCentreY + offset))));
    EXPECT_FALSE(yellow(across.argb(kHsiCentreX - 35, kHsiCentreY)));
}

// At full scale the bar stands on the outer dot and the sprites' disc (the one
// mask of all three sprites, diameter 157 about (200.5, 212.5)) cuts its ends:
// each line along the bar shows the chord the disc leaves of it, about 70 of
// the bar's 97 rows near its inner edge and 60 near its outer one, the middle
// of the bar always in view, at any course.
TEST_F(HsiPicture, DeviationBarAtFullScaleIsCutByTheDisc) {
    Simulator& sim = host->sim();
    sim.set("heading", 0);
    sim.set("heading_bug", 180);
    sim.set("nav1_signal", 500);
    sim.set("nav1_to_from", 0);
    constexpr double kHalfLength = 48;  // rows 64..160 about the texture's middle, 112
    constexpr double kDisc = 78.5, kDiscX = 200.5, kDiscY = 212.5;
    const double full = 127 * kHsiDeviationPixels;  // the bar's offset at full scale
    for (double deviation : {-127.0, 127.0})
        for (double course : {1.0, 46.0, 91.0, 226.0}) {
            SCOPED_TRACE(::testing::Message() << "deviation " << deviation << ", course " << course);
            sim.set("nav1_course_deviation", deviation);
            sim.set("nav1_course", course);
            const Image img = show();
            const double turn = (course - 1) * std::numbers::pi / 180;  // clockwise on the screen
            const double side = deviation < 0 ? 1 : -1;                 // right of the course for a negative one
            for (int across = -1; across <= 1; ++across) {
                const double x = side * full + 0.5 + across;  // columns 109..115 stand about 112.5
                int shown = 0, inside = 0;
                bool middle = true;
                for (double y = -kHalfLength; y <= kHalfLength; y += 1) {
                    const double sx = kHsiCentreX + 0.5 + x * std::cos(turn) - y * std::sin(turn);
                    const double sy = kHsiCentreY + 0.5 + x * std::sin(turn) + y * std::cos(turn);
                    const bool lit = yellow(img.argb(px(sx), px(sy)));
                    shown += lit;
                    inside += std::hypot(sx - kDiscX, sy - kDiscY) < kDisc;
                    if (std::abs(y) < 20) middle = middle && lit;
                }
                EXPECT_GT(inside, 50) << across;
                EXPECT_NEAR(shown, inside, 6) << across;  // the sprite is placed to a pixel or so
                EXPECT_TRUE(middle) << across;
            }
        }
}

TEST_F(HsiPicture, GlideslopePointerAndFlags) {
    Simulator& sim = host->sim();
    const int tip_x = kHsiGlideslopeX + 10;
    const auto tip_y = [](double units) {
        return kHsiGlideslopeY + std::trunc((units + 120) * kHsiGlideslopePixels) + 6;
    };
    sim.set("nav1_signal", 500);
    sim.set("nav1_glideslope_valid", 1);
    for (double units : {-120.0, 0.0, 60.0, 120.0}) {
        SCOPED_TRACE(units);
        sim.set("nav1_glideslope_deviation", units);
        const Image img = show();
        EXPECT_TRUE(yellow(img.argb(tip_x, px(tip_y(units)))));
        EXPECT_FALSE(yellow(img.argb(tip_x, px(tip_y(units > 0 ? units - 60 : units + 60)))));
        EXPECT_FALSE(red(img.argb(63, 217)));   // VERT flag out of view
        EXPECT_FALSE(red(img.argb(347, 217)));  // NAV flag out of view
    }
    sim.set("nav1_glideslope_valid", 0);
    sim.set("nav1_signal", 100);
    const Image flags = show();
    int vert_red = 0, nav_red = 0;
    for (int y = 160; y < 275; ++y) {
        vert_red += red(flags.argb(58, y));
        nav_red += red(flags.argb(341, y));
    }
    EXPECT_GT(vert_red, 30);
    EXPECT_GT(nav_red, 30);
}

}  // namespace
}  // namespace wex
