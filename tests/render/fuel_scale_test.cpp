// The fuel quantity needles stay on their own scales from empty to full: along
// the needle, its white ends inside the first band of scale ink the face shows
// out from the hub (the marks and the spine), never past it over the numerals.
#include <gtest/gtest.h>

#include <cmath>

#include "elements/bitmap_ids.h"
#include "sim/tokens.h"
#include "tests/support/pictures.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kFull = 8388608;  // the token of a full tank

double toward(kit::Point pivot, kit::Point p) {
    const double d = std::atan2(p.y - pivot.y, p.x - pivot.x) * 180 / kPi;
    return d < 0 ? d + 360 : d;
}

bool ink(uint32_t argb) { return std::max({kit::red(argb), kit::green(argb), kit::blue(argb)}) > 110; }

class FuelScale : public kit::PictureTest {};

TEST_F(FuelScale, EachNeedleEndsOnItsScaleAtEmptyHalfAndFull) {
    expect_drawn({wex::kBmpFuelBackground, wex::kBmpFuelLeftNeedle, wex::kBmpFuelRightNeedle});
    const kit::Point hub{221, 221};
    const wex::Bitmap& face = bitmap(wex::kBmpFuelBackground);
    struct Case {
        const char* what;
        int32_t token;
        double value;
        kit::Point from, to;  // the direction: `t` of the clockwise turn between two table points
        double t;
    };
    const kit::Point p_empty{149, 318}, p_full{149, 120}, s_full{292, 122}, s_empty{292, 318};
    const Case cases[] = {
        {"P empty", token::fuel_left, 0, p_empty, p_full, 0},
        {"P half", token::fuel_left, kFull / 2, p_empty, p_full, 0.5},
        {"P full", token::fuel_left, kFull, p_empty, p_full, 1},
        {"S empty", token::fuel_right, 0, s_full, s_empty, 1},
        {"S half", token::fuel_right, kFull / 2, s_full, s_empty, 0.5},
        {"S full", token::fuel_right, kFull, s_full, s_empty, 0},
    };
    const int fuel = host->add_gauge("WEXFuel");
    for (const Case& c : cases) {
        // Both tanks at the case's value: the other needle lies on the other half.
        host->sim().set(token::fuel_left, c.value);
        host->sim().set(token::fuel_right, c.value);
        const wex::Image img = show(fuel);
        const double a0 = toward(hub, c.from);
        const double degrees = a0 + c.t * std::fmod(toward(hub, c.to) - a0 + 360, 360);

        // The scale's band along this ray on the bare face: the first run of ink
        // out from the hub.
        double band_in = 0, band_out = 0;
        for (double r = 30; r < 205; r += 0.5) {
            const kit::Point p = kit::polar(hub, r, degrees);
            const bool on = ink(face.at(kit::px(p.x), kit::px(p.y)));
            if (on && band_in == 0) band_in = r;
            if (!on && band_in > 0) {
                band_out = r;
                break;
            }
        }
        ASSERT_GT(band_in, 60) << c.what << ": no scale along the needle";
        // The needle's tip: its last pure white out from the hub.
        double tip = 0;
        for (double r = 25; r < 205; r += 0.5) {
            const kit::Point p = kit::polar(hub, r, degrees);
            if (kit::pure_white_around(img, kit::px(p.x), kit::px(p.y))) tip = r;
        }
        EXPECT_GE(tip, band_in) << c.what << ": the needle stops short of its scale";
        EXPECT_LE(tip, band_out + 1) << c.what << ": the needle reaches " << tip - band_out
                                     << " px past its scale (band " << band_in << " to " << band_out << ")";
    }
}

}  // namespace
