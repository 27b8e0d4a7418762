// Picture probes on the altimeter, attitude indicator, VSI, turn and slip
// indicator, accelerometer and angle-of-attack indicator as the host runs them
// and the renderer draws them with the build's own art: needle tips lie where
// the readings put them, the drums show the digits their values centre, the
// horizon and the ball sit where the tokens move them.
//
// The needles are pure white (255,255,255) and the dials' lettering is a softer
// white, so a needle probe asks for pure white and cannot be satisfied by a
// dial mark under the tip. Every probe also renders a reading that turns the
// needle away and checks that the pure white has left that place.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "elements/bitmap_ids.h"
#include "sim/tokens.h"
#include "tests/support/pictures.h"

namespace wex {
namespace {

using kit::best_offset;
using kit::blue;
using kit::from_up;
using kit::green;
using kit::mismatch;
using kit::Point;
using kit::polar;
using kit::pure_white;
using kit::px;
using kit::reach_right;
using kit::reach_up;
using kit::red;
using kit::TipCase;

constexpr double kPi = 3.14159265358979323846;

// A needle's angle from its nonlinearity table, worked out here on its own:
// each point's direction from the pivot, accumulated clockwise along the table
// (so a step may run the long way round), interpolated linearly in value and
// held at the end entries.
struct TablePoint {
    double x, y, value;
};
double table_angle(Point pivot, const std::vector<TablePoint>& table, double v) {
    std::vector<double> angle;
    for (const TablePoint& p : table) {
        double a = std::atan2(p.y - pivot.y, p.x - pivot.x) * 180 / kPi;
        if (!angle.empty()) {
            while (a < angle.back()) a += 360;
            while (a >= angle.back() + 360) a -= 360;
        }
        angle.push_back(a);
    }
    const bool rising = table.back().value > table.front().value;
    auto before = [&](double a, double b) { return rising ? a <= b : a >= b; };
    if (before(v, table.front().value)) return angle.front();
    for (size_t i = 1; i < table.size(); ++i)
        if (before(v, table[i].value)) {
            const double f = (v - table[i - 1].value) / (table[i].value - table[i - 1].value);
            return angle[i - 1] + f * (angle[i] - angle[i - 1]);
        }
    return angle.back();
}

using FlightPicture = kit::PictureTest;

// [SECTION] Altimeter ---------------------------------------------------------------------

class AltimeterPicture : public FlightPicture {
protected:
    void SetUp() override {
        FlightPicture::SetUp();
        expect_drawn({kBmpAltimeterBackground, kBmpAltimeterHundredsDrum, kBmpAltimeterThousandsDrum,
                      kBmpAltimeterTenThousandsDrum, kBmpAltimeterPointer});
        gauge = host->add_gauge("WEXAltimeter");
    }

    Image at(double feet) {
        host->sim().set(token::altitude, feet);
        return show(gauge);
    }

    struct Drum {
        int32_t strip;
        int window_x, window_y;
        const char* digits;  // the strip's glyphs from the top; '#' the hatched block
    };
    static constexpr Drum kHundreds{kBmpAltimeterHundredsDrum, 150, 159, "1098765432109"};
    static constexpr Drum kThousands{kBmpAltimeterThousandsDrum, 113, 180, "09876543210"};
    static constexpr Drum kTenThousands{kBmpAltimeterTenThousandsDrum, 77, 180, "0987654321#"};

    // The middle row of each glyph on a strip, found from its white pixels.
    std::vector<double> glyph_rows(const Bitmap& strip) {
        std::vector<double> rows;
        int first = -1;
        for (int y = 0; y <= strip.height; ++y) {
            bool ink = false;
            for (int x = 0; y < strip.height && x < strip.width && !ink; ++x) {
                const uint32_t p = strip.at(x, y);
                ink = red(p) > 200 && green(p) > 200 && blue(p) > 200;
            }
            if (ink && first < 0) first = y;
            if (!ink && first >= 0) {
                rows.push_back((first + y - 1) / 2.0);
                first = -1;
            }
        }
        return rows;
    }

    // What the drum's window shows: the glyph nearest the window's middle, or
    // the two glyphs it lies between when it is about half-way, as a string of
    // one or two of the drum's characters (upper glyph first).
    std::string shown(const Image& img, const Drum& drum) {
        const Bitmap& strip = bitmap(drum.strip);
        const Bitmap& mask = bitmap(drum.strip + 1);
        const std::vector<double> glyphs = glyph_rows(strip);
        if (glyphs.size() != std::string(drum.digits).size())
            return "(" + std::to_string(glyphs.size()) + " glyphs on the strip)";
        // Where the strip lies: the scroll that best matches the window.
        const auto [best_top, best] = best_offset(mask.height - strip.height, 0, [&](double top, int stride) {
            return mismatch(img, strip, drum.window_x, drum.window_y + top, mask, drum.window_x, drum.window_y, stride);
        });
        if (best > 6) return "(no strip in the window, mismatch " + std::to_string(best) + ")";
        const double middle = mask.height / 2.0 - best_top;  // the strip row at the window's middle
        size_t below = 0;
        while (below < glyphs.size() && glyphs[below] < middle) ++below;
        for (size_t i : {below - 1, below})
            if (i < glyphs.size() && std::abs(glyphs[i] - middle) <= 6) return std::string(1, drum.digits[i]);
        if (below == 0 || below == glyphs.size()) return "(beyond the strip's glyphs)";
        const double up = middle - glyphs[below - 1], down = glyphs[below] - middle;
        if (up < 15 || down < 15) return "(between glyphs at " + std::to_string(middle) + ")";
        return {drum.digits[below - 1], drum.digits[below]};
    }

    int gauge = 0;
};

TEST_F(AltimeterPicture, DrumWindowsShowTheDigitsTheAltitudeCentres) {
    struct Case {
        double feet;
        const char *hundreds, *thousands, *ten_thousands;  // two characters: half-way between them
    } cases[] = {
        {0, "0", "0", "#"},                                                          // hatched below 10,000 ft
        {3500, "5", "3", "#"},    {12000, "0", "2", "1"}, {9950, "09", "09", "1#"},  // every drum half-way on to 10,000
        {45950, "09", "65", "4"},                                                    // no roll above 40,000 ft
        {28100, "1", "8", "2"},
    };
    for (const Case& c : cases) {
        const Image img = at(c.feet);
        EXPECT_EQ(shown(img, kHundreds), c.hundreds) << c.feet << " ft, hundreds";
        EXPECT_EQ(shown(img, kThousands), c.thousands) << c.feet << " ft, thousands";
        EXPECT_EQ(shown(img, kTenThousands), c.ten_thousands) << c.feet << " ft, ten-thousands";
    }
}

TEST_F(AltimeterPicture, PointerTipTurnsPointThreeSixDegreesPerFootBeyondThousands) {
    const Point pivot{200, 200};
    const double r = reach_up(bitmap(kBmpAltimeterPointer), 7, 175);
    ASSERT_GT(r, 150) << "no white arrow up the pointer bitmap's pivot column";
    const TipCase cases[] = {
        {0, 0, 500},       // 12 o'clock
        {250, 90, 750},    // 3 o'clock
        {3250, 90, 3750},  // whole thousands do not count
        {750, 270, 250},   // 9 o'clock
        {950, 342, 450},
    };
    expect_tips(gauge, token::altitude, pivot, r - 8, kit::Pointing::Up, cases, "the altimeter pointer");
}

// Over the white 00 box the pointer must still read: at full and half size,
// wherever the box is plain white without it, the pointer crossing the box's
// plain band above the 00 (at 200 and 205 ft) puts a pixel at most 60 % of
// the white's level in each column.
TEST_F(AltimeterPicture, PointerReadsOverTheWhiteZerosBox) {
    const auto level = [](uint32_t argb) { return 0.2126 * red(argb) + 0.7152 * green(argb) + 0.0722 * blue(argb); };
    for (double scale : {1.0, 0.5}) {
        const auto draw = [&](double feet) {
            host->sim().set(token::altitude, feet);
            host->advance(0.5);
            const Frame& f = host->frame(gauge);
            return renderer->render(f, int(std::lround(f.width * scale)), int(std::lround(f.height * scale)));
        };
        const Image clear = draw(0);  // the pointer up, its tail down, both away from the box
        for (double feet : {200.0, 205.0}) {
            SCOPED_TRACE(::testing::Message() << feet << " ft at scale " << scale);
            const Image crossed = draw(feet);
            const double turn = (feet * 0.36 - 90) * kPi / 180;  // above 3 o'clock
            int columns = 0, unread = 0;
            for (int x = int(228 * scale); x <= int(252 * scale); ++x) {
                const int y = px((200 + (x / scale - 200) * std::tan(turn)) * scale);
                double white = 255, darkest = 255;
                for (int dy = -2; dy <= 2; ++dy) {  // clear of the 00 below
                    white = std::min(white, level(clear.argb(x, y + dy)));
                    darkest = std::min(darkest, level(crossed.argb(x, y + dy)));
                }
                if (white < 200) continue;  // a stroke of the 00 lies there
                ++columns;
                unread += darkest > 0.6 * white;
            }
            EXPECT_GT(columns, 18 * scale);
            EXPECT_EQ(unread, 0) << "of " << columns << " columns of plain white";
        }
    }
}

// [SECTION] Attitude indicator ---------------------------------------------------------------------

class AttitudePicture : public FlightPicture {
protected:
    void SetUp() override {
        FlightPicture::SetUp();
        expect_drawn({kBmpAttitudeBackground, kBmpAttitudeSphere, kBmpAttitudeAircraft, kBmpAttitudeBankPointer});
        gauge = host->add_gauge("WEXAttitude");
    }

    Image at(double pitch, double bank) {
        host->sim().set(token::pitch, pitch);
        host->sim().set(token::bank, bank);
        return show(gauge);
    }

    static bool sky(uint32_t p) { return blue(p) > red(p) + 25; }
    static bool ground(uint32_t p) { return red(p) > blue(p) + 8 && green(p) > blue(p); }

    // Where the horizon crosses column x between rows y0 and y1: half-way between
    // the last sky pixel and the first ground pixel below it; NaN when the column
    // does not run from sky into ground there.
    static double horizon(const Image& img, int x, int y0, int y1) {
        if (!sky(img.argb(x, y0))) return std::nan("");
        int last_sky = y0;
        for (int y = y0; y <= y1; ++y) {
            if (sky(img.argb(x, y))) last_sky = y;
            if (ground(img.argb(x, y))) return (last_sky + y) / 2.0;
        }
        return std::nan("");
    }

    int gauge = 0;
};

TEST_F(AttitudePicture, HorizonFollowsPitchAndBank) {
    const Point c{247, 247};
    // Columns well clear of the miniature aircraft and of the ladder's marks.
    const int right = 350, left_bank = 154, right_bank = 340;
    struct Case {
        double pitch, bank;
        int column;
        double horizon_y;
    } cases[] = {
        {0, 0, right, c.y},
        {20, 0, right, c.y + 20 * 2.84444},  // about 57 px down: more sky
        {-20, 0, right, c.y - 20 * 2.84444},
        {0, 30, right_bank, c.y + (right_bank - c.x) * std::tan(30 * kPi / 180)},  // clockwise: right side down
        {0, 30, left_bank, c.y + (left_bank - c.x) * std::tan(30 * kPi / 180)},
        {0, -30, right_bank, c.y - (right_bank - c.x) * std::tan(30 * kPi / 180)},
    };
    for (const Case& k : cases) {
        const Image img = at(k.pitch, k.bank);
        EXPECT_NEAR(horizon(img, k.column, px(k.horizon_y) - 25, px(k.horizon_y) + 25), k.horizon_y, 2.5)
            << "pitch " << k.pitch << ", bank " << k.bank << ", column " << k.column;
    }
}

TEST_F(AttitudePicture, SkyAboveTheCentreGroundBelowAndPitchTwentyBringsSkyDown) {
    const Point above{350, 237}, below{350, 257};
    const Image level = at(0, 0);
    EXPECT_TRUE(sky(level.argb(px(above.x), px(above.y)))) << std::hex << level.argb(px(above.x), px(above.y));
    EXPECT_TRUE(ground(level.argb(px(below.x), px(below.y)))) << std::hex << level.argb(px(below.x), px(below.y));
    const Image up = at(20, 0);
    EXPECT_TRUE(sky(up.argb(px(below.x), px(below.y))))
        << "pitch 20: " << std::hex << up.argb(px(below.x), px(below.y));
    EXPECT_TRUE(ground(up.argb(px(below.x), px(below.y) + 57))) << "pitch 20, 57 px lower";
}

TEST_F(AttitudePicture, BankPointerWedgeWhereTheBankPutsIt) {
    const Point pivot{247, 247};
    // The wedge hangs down the pointer bitmap's pivot column: probe its middle.
    const Bitmap& b = bitmap(kBmpAttitudeBankPointer);
    int first = -1, last = -1;
    for (int y = 140; y < b.height; ++y)
        if (pure_white(b.at(49, y))) {
            if (first < 0) first = y;
            last = y;
        }
    ASSERT_GT(first, 140) << "no white wedge below the pointer's pivot";
    const double r = (first + last) / 2.0 - 140;
    const TipCase cases[] = {
        {0, 90, 40},     // straight down onto the index
        {30, 120, -30},  // clockwise, toward the lower left
        {-45, 45, 30},
    };
    expect_tips(
        gauge, [&](double bank) { host->sim().set(token::pitch, 0), host->sim().set(token::bank, bank); }, pivot, r,
        kit::Pointing::Right, cases, "the bank pointer wedge");
}

// [SECTION] Table needles: VSI, accelerometer, angle of attack ---------------------------------------------------------------------

struct TableNeedle {
    const char* gauge;
    int token;
    int32_t needle_bitmap;
    Point pivot;  // on the gauge
    int bitmap_pivot_x, bitmap_pivot_y;
    std::vector<TablePoint> table;
};

class TableNeedlePicture : public FlightPicture {
protected:
    void check(const TableNeedle& n, std::initializer_list<int32_t> art, const std::vector<TipCase>& cases) {
        expect_drawn(art);
        const int gauge = host->add_gauge(n.gauge);
        const double r = reach_right(bitmap(n.needle_bitmap), n.bitmap_pivot_x, n.bitmap_pivot_y);
        ASSERT_GT(r, 120) << n.gauge << ": no white pointer along the needle bitmap's pivot row";
        expect_tips(gauge, n.token, n.pivot, r - 10, kit::Pointing::Right, cases, n.gauge);
    }
};

TEST_F(TableNeedlePicture, VsiNeedleTip) {
    const TableNeedle vsi{"WEXVSI",
                          token::vertical_speed,
                          kBmpVsiNeedle,
                          {220, 231},
                          189,
                          37,
                          {{414, 265, -6},
                           {347, 383, -4},
                           {220, 430, -2},
                           {138, 408, -1},
                           {58, 345, -0.5},
                           {25, 231, 0},
                           {59, 120, 0.5},
                           {136, 53, 1},
                           {222, 34, 2},
                           {347, 83, 4},
                           {416, 198, 6}}};
    auto deg = [&](double thousands) { return table_angle(vsi.pivot, vsi.table, thousands); };
    ASSERT_NEAR(deg(0), 180, 1e-9);  // the table as this test reads it: 0 at 9 o'clock
    check(vsi, {kBmpVsiBackground, kBmpVsiNeedle},
          {
              {0, 180, 50},                      // 9 o'clock
              {25, (deg(1) + deg(2)) / 2, -25},  // 1,500 ft/min: half-way from 1 to 2
              {-50, deg(-3), 25},                // half-way from -2 to -4
              {150, deg(6), 0},                  // held at +6 ...
              {400, deg(6), 0},
              {-150, deg(-6), 0},  // ... and at -6, the other side of 3 o'clock
              {-400, deg(-6), 0},
          });
}

TEST_F(TableNeedlePicture, AccelerometerNeedleTip) {
    const TableNeedle g{"WEXAccelerometer",
                        token::load_factor,
                        kBmpAccelerometerNeedle,
                        {235, 235},
                        199,
                        199,
                        {{266, 374, -4}, {99, 288, 0}, {382, 225, 10}}};
    auto deg = [&](double v) { return table_angle(g.pivot, g.table, v); };
    // 1 g: a tenth of the 197-degree sweep over the top, just above 9 o'clock.
    ASSERT_NEAR(deg(1), 178.4, 0.5);
    check(g, {kBmpAccelerometerBackground, kBmpAccelerometerNeedle},
          {
              {624, deg(1), 0},
              {0, deg(0), 624 * 5},
              {624 * 3, deg(3), 624},  // the long way: above the centre, not below
              {624 * 20, deg(10), 0},  // held at the 10 g entry
              {-624 * 9, deg(-4), 0},  // and at -4 g
          });
}

TEST_F(TableNeedlePicture, AlphaNeedleTip) {
    const TableNeedle alpha{"WEXAlpha",
                            token::angle_of_attack,
                            kBmpAlphaNeedle,
                            {235, 235},
                            199,
                            199,
                            {{360, 156, 20}, {235, 372, 0}, {105, 304, -10}}};
    auto deg = [&](double v) { return table_angle(alpha.pivot, alpha.table, v); };
    // 0.1745 rad reads 10.003 degrees with the dial's 3.14: just past half-way
    // from 0 toward 20, which lies counter-clockwise on this dial.
    check(alpha, {kBmpAlphaBackground, kBmpAlphaNeedle},
          {
              {0.1745, deg(0.1745 * 180 / 3.14), -0.1},
              {0, 90, 0.3},  // 6 o'clock
              {-0.1, deg(-0.1 * 180 / 3.14), 0.1745},
              {-0.5, deg(-10), 0.1745},  // held at -10
              {1.0, deg(20), 0},         // held at 20
          });
}

// [SECTION] Turn and slip indicator ---------------------------------------------------------------------

class TurnPicture : public FlightPicture {
protected:
    void SetUp() override {
        FlightPicture::SetUp();
        expect_drawn({kBmpTurnBackground, kBmpTurnBall, kBmpTurnNeedle});
        gauge = host->add_gauge("WEXTurn");
    }

    Image at(double ball, double rate) {
        host->sim().set(token::turn_ball, ball);
        host->sim().set(token::turn_rate, rate);
        return show(gauge);
    }

    int gauge = 0;
};

TEST_F(TurnPicture, NeedleTipOnTheRateMarks) {
    const Point pivot{228, 423};
    const double r = reach_up(bitmap(kBmpTurnNeedle), 20, 303);
    ASSERT_GT(r, 250) << "no white tip up the needle bitmap's pivot column";
    const TipCase cases[] = {
        {0, 0, 540},                          // upright on the centre mark
        {540, 12, 0},                         // the first mark right
        {-540, -12, 0},  {-967.5, -21.5, 0},  // the outer mark left
        {2000, 30, 0},                        // held at 30 degrees
        {-2000, -30, 0},
    };
    expect_tips(
        gauge, [&](double rate) { host->sim().set(token::turn_ball, 0), host->sim().set(token::turn_rate, rate); },
        pivot, r - 10, kit::Pointing::Up, cases, "the turn needle");
}

TEST_F(TurnPicture, BallWhereTheSlipTokenRollsIt) {
    const Bitmap& ball = bitmap(kBmpTurnBall);
    const Bitmap& tube = bitmap(kBmpTurnTubeMask);
    const int tube_x = 54, tube_y = 214;
    struct Case {
        double slip;
        double left;  // the ball picture's left edge on the gauge
    } cases[] = {
        {0, 54 + 285 * 0.5},  // centred
        {127, 54 + 285},      // against the right end
        {300, 54 + 285},      // and held there
        {-300, 54},           // against the left end
        {63.5, 54 + 285 * 0.75},
    };
    for (const Case& c : cases) {
        // The needle leans away from the ball, so it covers none of it.
        const Image img = at(c.slip, c.slip > 0 ? -2000 : 2000);
        const auto [best_left, best] =
            best_offset(tube_x, tube_x + tube.width - ball.width, [&](double left, int stride) {
                return mismatch(img, ball, left, tube_y, tube, tube_x, tube_y, stride);
            });
        EXPECT_LT(best, 6) << "slip " << c.slip << ": no ball in the tube";
        EXPECT_NEAR(best_left, c.left, 0.5) << "slip " << c.slip;
    }
}

}  // namespace
}  // namespace wex
