// The HSI's pictures against its records: the sprite textures exactly in their
// rows and columns, pictures drawn over others never pure black inside, the
// card's ring where the pointers and lubber marks expect it, the flags' frames.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "gauges/navigation/navigation.h"
#include "art/generate.h"
#include "resources/catalog.h"
#include "tests/support/art.h"

namespace wex::art {
namespace {

using kit::picture;

bool black(Rgb c) { return c.r == 0 && c.g == 0 && c.b == 0; }

struct Box {
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;  // inclusive
    bool operator==(const Box&) const = default;
};

// The rows and columns holding anything but pure black.
Box drawn_box(const Dib& d) {
    Box b;
    for (int y = 0; y < d.height; ++y)
        for (int x = 0; x < d.width; ++x)
            if (!black(d.at(x, y))) {
                b.left = std::min(b.left, x);
                b.right = std::max(b.right, x);
                b.top = std::min(b.top, y);
                b.bottom = std::max(b.bottom, y);
            }
    return b;
}

std::ostream& operator<<(std::ostream& o, const Box& b) {
    return o << "columns " << b.left << ".." << b.right << ", rows " << b.top << ".." << b.bottom;
}

TEST(HsiArt, SpriteTexturesFillExactlyTheirRowsAndColumns) {
    const struct {
        int32_t id;
        Box box;
    } cases[] = {
        {0x1120, {101, 64, 123, 85}},    // TO, pointing up
        {0x1122, {101, 138, 123, 159}},  // FROM, pointing down
        {0x1116, {109, 64, 115, 160}},   // the deviation bar
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.id);
        const Dib d = picture(c.id);
        EXPECT_EQ(drawn_box(d), c.box);
    }
    // The bar is solid; the TO triangle is wide at its base and narrow at its
    // tip, the FROM triangle the other way up.
    const Dib bar = picture(0x1116);
    for (int y = 64; y <= 160; ++y)
        for (int x = 109; x <= 115; ++x) ASSERT_FALSE(black(bar.at(x, y))) << x << "," << y;
    const auto width = [](const Dib& d, int y) {
        int n = 0;
        for (int x = 0; x < d.width; ++x) n += !black(d.at(x, y));
        return n;
    };
    const Dib to = picture(0x1120), from = picture(0x1122);
    EXPECT_LT(width(to, 65), 6);
    EXPECT_EQ(width(to, 85), 23);
    EXPECT_EQ(width(from, 138), 23);
    EXPECT_LT(width(from, 158), 6);
}

TEST(HsiArt, BugAndGlideslopePointerKeepToTheirEnds) {
    const Box bug = drawn_box(picture(0x1114));
    EXPECT_EQ(bug.top, 0);
    EXPECT_EQ(bug.bottom, 11);  // the notch in rows 0 to 11, the strip's top
    EXPECT_LT(bug.left, hsi_heading_bug.header.offset_x);
    EXPECT_GT(bug.right, hsi_heading_bug.header.offset_x);
    const Box pointer = drawn_box(picture(0x1118));
    EXPECT_EQ(pointer.left, 0);
    EXPECT_EQ(pointer.right, 13);  // columns 0 to 13 at the strip's left end
    EXPECT_EQ(pointer.top, 0);
    EXPECT_EQ(pointer.bottom, 12);
}

TEST(HsiArt, FlagsShowInTheirLitFramesOnly) {
    const struct {
        int32_t id;
        bool shows;
    } frames[] = {{0x111a, false}, {0x111b, true}, {0x111c, true}, {0x111d, false}};
    for (const auto& f : frames) {
        SCOPED_TRACE(testing::Message() << std::hex << f.id);
        const Dib d = picture(f.id);
        int red = 0, drawn = 0;
        for (int y = 0; y < d.height; ++y)
            for (int x = 0; x < d.width; ++x) {
                const Rgb c = d.at(x, y);
                drawn += !black(c);
                red += c.r > 170 && c.g < 80 && c.b < 80;
            }
        if (f.shows) {
            EXPECT_GT(red, d.width * d.height / 4);
            EXPECT_GT(drawn, d.width * d.height * 9 / 10);
        } else {
            EXPECT_EQ(drawn, 0);
        }
    }
}

// The pointers' heads, the bug and the lubber marks are laid out for a ring
// from radius 80 to 112; inside it the course ring shows through.
TEST(HsiArt, CardRingSpans80To112AndIsSeeThroughInside) {
    const Dib card = picture(0x1113);
    const double p = hsi_card.header.offset_x + 0.5;
    for (double a = 0; a < 360; a += 7.5) {
        SCOPED_TRACE(a);
        const double r = a * std::numbers::pi / 180;
        const auto at = [&](double radius) {
            return card.at(int(std::floor(p + radius * std::cos(r))), int(std::floor(p + radius * std::sin(r))));
        };
        EXPECT_FALSE(black(at(82)));
        EXPECT_FALSE(black(at(110)));
        EXPECT_TRUE(black(at(60)));
        EXPECT_TRUE(black(at(78)));
    }
}

TEST(HsiArt, FaceLeavesNothingSeeThroughBetweenCardAndDisc) {
    // The card's ring starts at 80 and the ring's disc ends at 77.5: the face
    // must be drawn from 72 outward so no ring of panel shows between them.
    const Dib face = picture(0x1110);
    const double cx = kHsiCentreX + 0.5, cy = kHsiCentreY + 0.5;
    for (double a = 0; a < 360; a += 5) {
        const double r = a * std::numbers::pi / 180;
        for (double radius : {76.0, 79.0, 125.0}) {
            const Rgb c =
                face.at(int(std::floor(cx + radius * std::cos(r))), int(std::floor(cy + radius * std::sin(r))));
            EXPECT_FALSE(black(c)) << a << " at " << radius;
        }
    }
    // The course ring's disc is opaque to its edge.
    const Dib ring = picture(0x1111);
    for (double a = 0; a < 360; a += 5) {
        const double r = a * std::numbers::pi / 180;
        EXPECT_FALSE(black(ring.at(int(std::floor(90.5 + 76 * std::cos(r))), int(std::floor(90.5 + 76 * std::sin(r))))))
            << a;
    }
}

}  // namespace
}  // namespace wex::art
