// The flight instruments' pictures against their gauges' records: drum digits
// centred in their windows by the moving-image rule, dial marks where the
// needles point, windows and openings that leave nothing see-through by mistake.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "gauges/flight/flight.h"
#include "art/generate.h"
#include "art/palette.h"
#include "resources/catalog.h"
#include "tests/support/art.h"

namespace wex::art {
namespace {

using kit::picture;

bool white(Rgb c) { return c.r > 200 && c.g > 200 && c.b > 200; }

// The pixel at `radius` from the pivot in direction `angle` (clockwise from +x).
Rgb at_polar(const Dib& d, double px, double py, double radius, double angle) {
    const double a = angle * std::numbers::pi / 180;
    return d.at(static_cast<int>(std::floor(px + radius * std::cos(a))),
                static_cast<int>(std::floor(py + radius * std::sin(a))));
}

double table_direction(const Needle& needle, const NonlinearityEntry& e) {
    const double a =
        std::atan2(e.y - needle.header.position_y, e.x - needle.header.position_x) * 180 / std::numbers::pi;
    return a < 0 ? a + 360 : a;
}

// [SECTION] Altimeter drums -------------------------------------------------------------

// The strip row at the middle of the drum's window for a drum value, by the
// moving-image rule: picture top = mask top + t x (mask height - strip height).
double window_middle_row(const MovingImage& drum, const Dib& strip, double value) {
    const BitmapInfo* mask = find_bitmap(drum.header.bitmap_id + 1);
    const double t = (value - drum.y_min) / (drum.y_max - drum.y_min);
    const double top = drum.header.position_y + t * (mask->height - strip.height);
    return drum.header.position_y + mask->height / 2.0 - top;
}

struct Ink {
    int first = -1, last = -1;  // rows with white, or -1
    int pixels = 0;
};

// White pixels of the visible columns in rows [from, to].
Ink ink_between(const Dib& strip, int visible_width, int from, int to) {
    Ink ink;
    for (int y = std::max(from, 0); y <= std::min(to, strip.height - 1); ++y)
        for (int x = 0; x < visible_width; ++x)
            if (white(strip.at(x, y))) {
                if (ink.first < 0) ink.first = y;
                ink.last = y;
                ++ink.pixels;
            }
    return ink;
}

struct DrumCase {
    const char* what;
    const MovingImage* drum;
    double value;
    double tolerance;  // px between the digit's middle and the window's
};

void PrintTo(const DrumCase& c, std::ostream* os) {
    *os << c.what << " on drum 0x" << std::hex << c.drum->header.bitmap_id << std::dec << ", value " << c.value;
}

class AltimeterDrum : public ::testing::TestWithParam<DrumCase> {};

// The digit sits in the window's middle, with the gaps to its neighbours at the
// window's half-digit rows, so a digit is read whole and alone.
TEST_P(AltimeterDrum, CentresADigitInItsWindow) {
    const DrumCase& c = GetParam();
    const Dib strip = picture(c.drum->header.bitmap_id);
    const int visible = find_bitmap(c.drum->header.bitmap_id + 1)->width;
    const double middle = window_middle_row(*c.drum, strip, c.value);

    const Ink ink = ink_between(strip, visible, static_cast<int>(middle - 20), static_cast<int>(middle + 20));
    ASSERT_GT(ink.pixels, 40) << c.what << ": no digit at row " << middle;
    EXPECT_NEAR((ink.first + ink.last) / 2.0, middle, c.tolerance) << c.what;
    for (double gap : {middle - 24.5, middle + 24.5}) {
        const int row = static_cast<int>(std::floor(gap));
        EXPECT_EQ(ink_between(strip, visible, row, row).pixels, 0) << c.what << ": ink in the gap row " << row;
    }
}

std::vector<DrumCase> drum_cases() {
    std::vector<DrumCase> cases;
    // Hundreds: the callback returns 1000 - feet beyond the thousand; the strip's
    // 49-px pitch against the 49.8 px the rule moves per 100 ft leaves up to 4 px.
    static const char* hundreds[] = {"0 ft",   "100 ft", "200 ft", "300 ft", "400 ft",
                                     "500 ft", "600 ft", "700 ft", "800 ft", "900 ft"};
    for (int h = 0; h < 10; ++h) cases.push_back({hundreds[h], &altimeter_drum_hundreds, 1000.0 - 100 * h, 4.5});
    cases.push_back({"999 ft, the upper 0", &altimeter_drum_hundreds, 1, 4.5});
    // Thousands and ten-thousands step by (10 - d) x 1000 and land exactly.
    static const char* digits[] = {"digit 0", "digit 1", "digit 2", "digit 3", "digit 4",
                                   "digit 5", "digit 6", "digit 7", "digit 8", "digit 9"};
    for (int d = 0; d < 10; ++d) cases.push_back({digits[d], &altimeter_drum_thousands, (10.0 - d) * 1000, 1.5});
    cases.push_back({"end of the roll to the next 0", &altimeter_drum_thousands, 0, 1.5});
    for (int d = 1; d < 10; ++d) cases.push_back({digits[d], &altimeter_drum_ten_thousands, (10.0 - d) * 1000, 1.5});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Flight, AltimeterDrum, ::testing::ValuesIn(drum_cases()));

// Closed counters of the glyph in rows [from, to]: the dark areas that the
// digit's ink encloses (0, 4, 6 and 9 have one, 8 has two, the rest none).
int holes_between(const Dib& strip, int visible_width, int from, int to) {
    const int w = visible_width, h = to - from + 1;
    std::vector<int> seen(static_cast<size_t>(w) * h, 0);
    auto dark = [&](int x, int y) {
        const Rgb c = strip.at(x, from + y);
        return c.r + c.g + c.b < 3 * 128;
    };
    auto fill = [&](int sx, int sy) {
        int size = 0;
        std::vector<std::pair<int, int>> stack{{sx, sy}};
        seen[static_cast<size_t>(sy) * w + sx] = 1;
        while (!stack.empty()) {
            auto [x, y] = stack.back();
            stack.pop_back();
            ++size;
            const int nx[] = {x + 1, x - 1, x, x}, ny[] = {y, y, y + 1, y - 1};
            for (int k = 0; k < 4; ++k) {
                if (nx[k] < 0 || ny[k] < 0 || nx[k] >= w || ny[k] >= h) continue;
                int& s = seen[static_cast<size_t>(ny[k]) * w + nx[k]];
                if (!s && dark(nx[k], ny[k])) {
                    s = 1;
                    stack.push_back({nx[k], ny[k]});
                }
            }
        }
        return size;
    };
    for (int x = 0; x < w; ++x)
        for (int y : {0, h - 1})
            if (!seen[static_cast<size_t>(y) * w + x] && dark(x, y)) fill(x, y);
    for (int y = 0; y < h; ++y)
        for (int x : {0, w - 1})
            if (!seen[static_cast<size_t>(y) * w + x] && dark(x, y)) fill(x, y);
    int holes = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (!seen[static_cast<size_t>(y) * w + x] && dark(x, y) && fill(x, y) >= 4) ++holes;
    return holes;
}

// Which digit: the windows show, for the digits 0 to 9 in turn, glyphs with
// 1, 0, 0, 0, 1, 0, 1, 0, 2, 1 closed counters, so the strips run in the order
// the callbacks count and no window is a digit off.
TEST(AltimeterDrums, ShowTheDigitTheCallbacksAskFor) {
    const int expected[10] = {1, 0, 0, 0, 1, 0, 1, 0, 2, 1};
    struct Strip {
        const MovingImage* drum;
        double value_of_digit[10];
    };
    const Strip strips[] = {
        {&altimeter_drum_hundreds, {1000, 900, 800, 700, 600, 500, 400, 300, 200, 100}},
        {&altimeter_drum_thousands, {10000, 9000, 8000, 7000, 6000, 5000, 4000, 3000, 2000, 1000}},
        {&altimeter_drum_ten_thousands, {-1, 9000, 8000, 7000, 6000, 5000, 4000, 3000, 2000, 1000}},
    };
    for (const Strip& s : strips) {
        const Dib strip = picture(s.drum->header.bitmap_id);
        const int visible = find_bitmap(s.drum->header.bitmap_id + 1)->width;
        for (int d = 0; d < 10; ++d) {
            if (s.value_of_digit[d] < 0) continue;  // hatched instead of 0
            const double m = window_middle_row(*s.drum, strip, s.value_of_digit[d]);
            EXPECT_EQ(holes_between(strip, visible, static_cast<int>(m - 22), static_cast<int>(m + 22)), expected[d])
                << "drum 0x" << std::hex << s.drum->header.bitmap_id << std::dec << " digit " << d;
        }
    }
}

// Below 10,000 ft the ten-thousands window is hatched from its top row to its
// bottom row, where a digit would leave dark margins.
TEST(AltimeterDrums, TenThousandsShowsHatchingBelowTenThousandFeet) {
    const Dib strip = picture(altimeter_drum_ten_thousands.header.bitmap_id);
    const BitmapInfo* mask = find_bitmap(altimeter_drum_ten_thousands.header.bitmap_id + 1);
    const double middle = window_middle_row(altimeter_drum_ten_thousands, strip, 10000);
    const int top = static_cast<int>(std::ceil(middle - mask->height / 2.0));
    const int bottom = static_cast<int>(std::floor(middle + mask->height / 2.0)) - 1;
    EXPECT_GT(ink_between(strip, mask->width, top, top).pixels, 3);
    EXPECT_GT(ink_between(strip, mask->width, bottom, bottom).pixels, 3);
    const Ink all = ink_between(strip, mask->width, top, bottom);
    EXPECT_GT(all.pixels, mask->width * mask->height / 5);
}

// The dial leaves each drum window pure black, the whole mask area, so the dial
// never covers a digit and the windows' surroundings are opaque.
TEST(AltimeterDial, LeavesTheDrumWindowsOpen) {
    const Dib dial = picture(altimeter_background.header.bitmap_id);
    for (const MovingImage* drum :
         {&altimeter_drum_hundreds, &altimeter_drum_thousands, &altimeter_drum_ten_thousands}) {
        const BitmapInfo* mask = find_bitmap(drum->header.bitmap_id + 1);
        const int x0 = drum->header.position_x, y0 = drum->header.position_y;
        for (int y = y0; y < y0 + mask->height; ++y)
            for (int x = x0; x < x0 + mask->width; ++x) ASSERT_EQ(dial.at(x, y), kTransparent) << x << "," << y;
        for (int x = x0; x < x0 + mask->width; ++x) {
            EXPECT_NE(dial.at(x, y0 - 2), kTransparent) << x;
            EXPECT_NE(dial.at(x, y0 + mask->height + 1), kTransparent) << x;
        }
    }
}

// The pointer stands on its pivot: white toward its tip at 12 o'clock, dark at
// the tail, the ground pure black.
TEST(AltimeterPointer, PointsUpFromItsPivot) {
    const Dib p = picture(altimeter_pointer.header.bitmap_id);
    const int px = altimeter_pointer.header.offset_x, py = altimeter_pointer.header.offset_y;
    EXPECT_TRUE(white(p.at(px, 20)));
    EXPECT_TRUE(white(p.at(px, py / 2)));
    const Rgb tail = p.at(px, py + 30);
    EXPECT_NE(tail, kTransparent);
    EXPECT_FALSE(white(tail));
    EXPECT_EQ(p.at(0, p.height - 1), kTransparent);
    EXPECT_EQ(p.at(p.width - 1, 0), kTransparent);
}

// [SECTION] Attitude -----------------------------------------------------------------------

// Inside the case, every pixel is either under the sphere's mask or opaque:
// no ring of panel shows between the sphere and the case. The opening itself is
// pure black and the mask is a disc filling it.
TEST(AttitudeCase, OpeningLiesUnderTheSphereMask) {
    const Dib case_ = picture(attitude_background.header.bitmap_id);
    const Dib mask = picture(attitude_sphere.header.bitmap_id + 1);
    const int mx = attitude_sphere.header.position_x, my = attitude_sphere.header.position_y;
    EXPECT_EQ(mask.at(mask.width / 2, mask.height / 2), kMaskColour);
    EXPECT_EQ(mask.at(0, 0), kTransparent);
    EXPECT_EQ(mask.at(mask.width - 1, mask.height - 1), kTransparent);

    const double cx = attitude_sphere.header.offset_x, cy = attitude_sphere.header.offset_y;
    int open = 0;
    for (int y = 0; y < case_.height; ++y)
        for (int x = 0; x < case_.width; ++x) {
            if (std::hypot(x + 0.5 - cx, y + 0.5 - cy) > 200) continue;
            const bool masked = x >= mx && y >= my && x < mx + mask.width && y < my + mask.height &&
                                mask.at(x - mx, y - my) == kMaskColour;
            if (case_.at(x, y) == kTransparent) {
                ++open;
                ASSERT_TRUE(masked) << "see-through at " << x << "," << y;
            }
        }
    EXPECT_GT(open, 3.0 * 130 * 130);  // the opening, not a pinhole
}

// The bank scale on the lower arc: marks at 10, 20, 30, 45 and 60 degrees each
// side of straight down, nothing at 15, and the index straight down.
TEST(AttitudeCase, BankScaleMarksTheLowerArc) {
    const Dib case_ = picture(attitude_background.header.bitmap_id);
    const double px = attitude_bank_pointer.header.position_x, py = attitude_bank_pointer.header.position_y;
    const double r = find_bitmap(attitude_sphere.header.bitmap_id + 1)->mask.r + 14;
    for (int side : {-1, 1}) {
        for (int bank : {10, 20, 30, 45, 60})
            EXPECT_TRUE(white(at_polar(case_, px, py, r, 90 + side * bank))) << side * bank;
        EXPECT_FALSE(white(at_polar(case_, px, py, r, 90 + side * 15))) << side * 15;
    }
    EXPECT_TRUE(white(at_polar(case_, px, py, r + 6, 90)));
}

// Pitch ladder at the sprite's own scale: marks 20 units above and below the
// horizon on the centre line, none at 22.5; sky above, ground below.
TEST(AttitudeSphere, LadderFollowsThePitchScale) {
    const Dib s = picture(attitude_sphere.header.bitmap_id);
    const int cx = s.width / 2, horizon = s.height / 2;
    const double per_unit = attitude_sphere.y_scale;
    EXPECT_TRUE(white(s.at(cx, horizon)));
    for (int pitch : {20, -20, 40, -40, 60, -60}) {
        const int row = static_cast<int>(std::floor(horizon - per_unit * pitch));
        EXPECT_TRUE(white(s.at(cx + 20, row))) << pitch;
        EXPECT_TRUE(white(s.at(cx - 20, row))) << pitch;
    }
    for (double pitch : {22.5, -22.5, 2.5})
        EXPECT_FALSE(white(s.at(cx, static_cast<int>(std::floor(horizon - per_unit * pitch))))) << pitch;
    const Rgb sky = s.at(8, horizon - 40), ground = s.at(8, horizon + 40);
    EXPECT_GT(sky.b, sky.r);
    EXPECT_GT(ground.r, ground.b);
    EXPECT_GT(s.at(8, 8).b, sky.b);  // lighter toward the top
}

// The miniature aircraft: yellow dot at x = 135 level with the case's centre,
// on a pure-black ground.
TEST(AttitudeAircraft, DotSitsOnTheCentre) {
    const Dib a = picture(attitude_aircraft.header.bitmap_id);
    const int row = attitude_bank_pointer.header.position_y - attitude_aircraft.header.position_y;
    const Rgb dot = a.at(135, row);
    EXPECT_GT(dot.r, 200);
    EXPECT_GT(dot.g, 150);
    EXPECT_LT(dot.b, 80);
    EXPECT_EQ(a.at(0, 0), kTransparent);
    EXPECT_EQ(a.at(a.width - 1, a.height - 1), kTransparent);
}

// The bank pointer's wedge ends at the bottom of the picture, under the pivot,
// with the sphere free to show between cap and lens.
TEST(AttitudeBankPointer, WedgePointsDownFromThePivot) {
    const Dib p = picture(attitude_bank_pointer.header.bitmap_id);
    const int px = attitude_bank_pointer.header.offset_x, py = attitude_bank_pointer.header.offset_y;
    EXPECT_TRUE(white(p.at(px, p.height - 6)));
    EXPECT_EQ(p.at(px, py), kTransparent);
    EXPECT_EQ(p.at(px + 30, py + 60), kTransparent);
    const Rgb cap = p.at(px, 6);
    EXPECT_GT(cap.b, cap.r);
}

// [SECTION] Dials read through their needles' tables ---------------------------------------

struct DialCase {
    const char* what;
    const StaticImage* dial;
    const Needle* needle;
    double radius;  // where the marks' band lies, from the pivot
};

void PrintTo(const DialCase& c, std::ostream* os) { *os << c.what; }

class DialMarks : public ::testing::TestWithParam<DialCase> {};

// Every table entry has its mark in the entry's direction from the pivot, so the
// needle meets a mark at each of the table's readings.
TEST_P(DialMarks, LieOnEveryTableEntry) {
    const DialCase& c = GetParam();
    const Dib d = picture(c.dial->header.bitmap_id);
    const double px = c.needle->header.position_x, py = c.needle->header.position_y;
    for (int i = 0; i < c.needle->table_count; ++i) {
        const NonlinearityEntry& e = c.needle->table[i];
        EXPECT_TRUE(white(at_polar(d, px, py, c.radius, table_direction(*c.needle, e))))
            << c.what << " entry " << i << " (" << e.value << ")";
    }
}

INSTANTIATE_TEST_SUITE_P(Flight, DialMarks,
                         ::testing::Values(DialCase{"vsi", &vsi_background, &vsi_needle, 194},
                                           DialCase{"accelerometer", &accelerometer_background, &accelerometer_needle,
                                                    197},
                                           DialCase{"alpha", &alpha_background, &alpha_needle, 197}));

// Between entries the marks follow the runtime's linear-in-value rule, not the
// shorter way round: the accelerometer's 5 g mark lies half-way along the
// 197-degree sweep from 0 to 10, above the centre; the VSI's 1.5 mark half-way
// from 1 to 2.
TEST(DialMarks, FollowTheTableBetweenEntries) {
    const Dib acc = picture(accelerometer_background.header.bitmap_id);
    const double a0 = table_direction(accelerometer_needle, accelerometer_table[1]);
    const double a10 = table_direction(accelerometer_needle, accelerometer_table[2]);
    const double sweep = std::fmod(a10 - a0 + 360, 360);
    EXPECT_GT(sweep, 180);
    EXPECT_TRUE(white(at_polar(acc, accelerometer_needle.header.position_x, accelerometer_needle.header.position_y, 197,
                               a0 + sweep / 2)));

    const Dib vsi = picture(vsi_background.header.bitmap_id);
    const double v1 = table_direction(vsi_needle, vsi_table[7]), v2 = table_direction(vsi_needle, vsi_table[8]);
    EXPECT_TRUE(white(at_polar(vsi, vsi_needle.header.position_x, vsi_needle.header.position_y, 194, (v1 + v2) / 2)));
    // and no mark a quarter of the way, where 1.25 would be
    EXPECT_FALSE(
        white(at_polar(vsi, vsi_needle.header.position_x, vsi_needle.header.position_y, 194, v1 + (v2 - v1) / 4)));
}

// The common dial needle points right from its pivot on pure black, and its
// tip ends inside the marks of the accelerometer and angle-of-attack dials, so
// it meets the mark it reads rather than stopping short of it.
TEST(DialNeedle, TipEndsInsideTheMarks) {
    const Dib n = picture(accelerometer_needle.header.bitmap_id);
    const int px = accelerometer_needle.header.offset_x, py = accelerometer_needle.header.offset_y;
    int tip = -1;
    for (int x = px; x < n.width; ++x)
        if (white(n.at(x, py))) tip = x - px;
    ASSERT_GT(tip, 100);
    EXPECT_EQ(n.at(px - 60, py), kTransparent);
    EXPECT_EQ(n.at(px, py - 60), kTransparent);
    EXPECT_EQ(n.at(0, 0), kTransparent);
    EXPECT_NE(n.at(px, py), kTransparent);

    for (const Needle* needle : {&accelerometer_needle, &alpha_needle}) {
        EXPECT_STREQ(find_bitmap(needle->header.bitmap_id)->picture,
                     find_bitmap(accelerometer_needle.header.bitmap_id)->picture);
        const Dib dial = picture(needle == &accelerometer_needle ? accelerometer_background.header.bitmap_id
                                                                 : alpha_background.header.bitmap_id);
        for (int i = 0; i < needle->table_count; ++i)
            EXPECT_TRUE(white(at_polar(dial, needle->header.position_x, needle->header.position_y, tip - 2,
                                       table_direction(*needle, needle->table[i]))))
                << needle->header.bitmap_id << " entry " << i;
    }
}

// The angle-of-attack dial's red band lies beyond 20, toward the top, and not
// on the scale below 20.
TEST(AlphaDial, RedBandBeyondTwenty) {
    const Dib d = picture(alpha_background.header.bitmap_id);
    const double px = alpha_needle.header.position_x, py = alpha_needle.header.position_y;
    const double a20 = table_direction(alpha_needle, alpha_table[0]);
    auto red = [](Rgb c) { return c.r > 180 && c.g < 80 && c.b < 80; };
    EXPECT_TRUE(red(at_polar(d, px, py, 197, a20 - 20)));
    EXPECT_TRUE(red(at_polar(d, px, py, 197, 275)));
    EXPECT_FALSE(red(at_polar(d, px, py, 197, a20 + 20)));
}

// [SECTION] Turn and slip ---------------------------------------------------------------------

// The five rate marks round the needle's pivot: straight up, 12 and 21.5 degrees
// to each side; nothing half-way between.
TEST(TurnFace, MarksSitRoundTheNeedlePivot) {
    const Dib face = picture(turn_background.header.bitmap_id);
    const double px = turn_needle.header.position_x, py = turn_needle.header.position_y;
    for (double a : {-21.5, -12.0, 0.0, 12.0, 21.5}) EXPECT_TRUE(white(at_polar(face, px, py, 318, 270 + a))) << a;
    for (double a : {-17.0, -6.0, 6.0, 17.0}) EXPECT_FALSE(white(at_polar(face, px, py, 318, 270 + a))) << a;
}

// The ball is grey on pure black, and at both ends of its travel every pixel of
// it falls inside the tube's mask: the rounded ends never clip it.
TEST(TurnBall, GreyOnBlackAndWhollyInsideTheTube) {
    const Dib ball = picture(turn_ball.header.bitmap_id);
    const Dib mask = picture(turn_ball.header.bitmap_id + 1);
    EXPECT_EQ(ball.at(0, 0), kTransparent);
    EXPECT_EQ(ball.at(ball.width - 1, 0), kTransparent);
    EXPECT_EQ(ball.at(0, ball.height - 1), kTransparent);
    EXPECT_EQ(ball.at(ball.width - 1, ball.height - 1), kTransparent);
    const Rgb middle = ball.at(ball.width / 2, ball.height / 2);
    EXPECT_GT(middle.r, 60);
    EXPECT_LT(std::abs(middle.r - middle.b), 12);

    for (double t : {0.0, 1.0}) {
        const int left = static_cast<int>(std::lround(t * (mask.width - ball.width)));
        for (int y = 0; y < ball.height; ++y)
            for (int x = 0; x < ball.width; ++x) {
                if (ball.at(x, y) == kTransparent) continue;
                ASSERT_EQ(mask.at(left + x, y), kMaskColour) << t << ": " << x << "," << y;
            }
    }
}

// The needle points up from its pivot with a white tip and a dark body.
TEST(TurnNeedle, WhiteTipUpDarkBody) {
    const Dib n = picture(turn_needle.header.bitmap_id);
    const int px = turn_needle.header.offset_x, py = turn_needle.header.offset_y;
    EXPECT_TRUE(white(n.at(px, 20)));
    const Rgb body = n.at(px, py - 120);
    EXPECT_NE(body, kTransparent);
    EXPECT_FALSE(white(body));
    EXPECT_EQ(n.at(0, 0), kTransparent);
}

}  // namespace
}  // namespace wex::art
