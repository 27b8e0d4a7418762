// resources/art/alpha.cpp — the angle-of-attack dial.
//
// The table runs 20, 0, -10 clockwise, so a larger angle of attack turns the
// common dial needle counter-clockwise; marks are placed through that table.
// Past 20 the dial shows a red band toward the top, where the needle cannot go
// (the table holds it at 20), continuing the 0-to-20 spacing.
#include <string>

#include "gauges/flight/flight.h"
#include "resources/art/art.h"
#include "resources/art/draw.h"

namespace wex::art {
namespace {

// The same band as the accelerometer's, where the common needle's tip reaches.
constexpr double kMarkOuter = kCommonMarkOuter;
constexpr double kNumerals = kCommonNumerals;

void draw_dial(cairo_t* cr, const BitmapInfo&) {
    const Point c{double(alpha_needle.header.position_x), double(alpha_needle.header.position_y)};
    const DialScale scale(c, alpha_table);
    round_bezel(cr, c, 232, 218);
    dial_face(cr, c, 218, kFace);

    // The band from 20 on to where 30 would lie at the 0-to-20 spacing.
    const auto& entries = scale.entry_angles();
    const double per_degree = (entries[1] - entries[0]) / (alpha_table[1].value - alpha_table[0].value);
    const double a20 = scale.angle(20);
    const double a30 = a20 + per_degree * 10;
    arc_band(cr, c, kMarkOuter - 14, kMarkOuter, a30, a20, kRed);

    for (int v = -10; v <= 20; ++v) {
        const double a = scale.angle(v);
        if (v % 10 == 0) radial_tick(cr, c, a, kMarkOuter, 30, 6, kWhite);
        else if (v % 5 == 0) radial_tick(cr, c, a, kMarkOuter, 20, 4, kWhite);
        else radial_tick(cr, c, a, kMarkOuter, 13, 3, kWhite);
    }
    for (int v : {-10, 0, 10, 20}) {
        const std::string text = v < 0 ? "\u2212" + std::to_string(-v) : std::to_string(v);
        numeral(cr, c, scale.angle(v), kNumerals, text, Face::SansBold, 40, kWhite);
    }

    // Alpha in the open upper left, away from the scale.
    numeral(cr, c, 215, 105, "\u03b1", Face::SansBold, 76, kWhite);
}

const PictureArt kPictures[] = {{"alpha.dial", draw_dial}};

}  // namespace

extern const ArtFile art_file_alpha{"alpha", kPictures};

}  // namespace wex::art
