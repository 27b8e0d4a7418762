// art/alpha.cpp — the angle-of-attack dial.
//
// The table runs 20, 0, -10 clockwise, so a larger angle of attack turns the
// common dial needle counter-clockwise; marks are placed through that table.
// Past 20 the dial shows a red band toward the top, where the needle cannot go
// (the table holds it at 20), continuing the 0-to-20 spacing.
#include <string>
#include <vector>

#include "gauges/flight/flight.h"
#include "art/art.h"
#include "art/draw.h"

namespace wex::art {
namespace {

// The same band as the accelerometer's, where the common needle's tip reaches;
// the same case.
constexpr DialRadii kRadii{.face = 218, .marks_outer = kCommonMarkOuter};
// The common needle's blade, which covers the 0 mark at rest.
constexpr double kNeedleWidth = 10;

void draw_dial(cairo_t* cr, const BitmapInfo&) {
    Dial dial(cr, alpha_needle, alpha_table, kRadii);
    const Point c = dial.pivot();
    dial.case_and_face();

    // The band from 20 on to where 30 would lie at the 0-to-20 spacing.
    const auto& entries = dial.scale().entry_angles();
    const double per_degree = (entries[1] - entries[0]) / (alpha_table[1].value - alpha_table[0].value);
    const double a20 = dial.angle(20);
    const double a30 = a20 + per_degree * 10;
    arc_band(cr, c, kRadii.marks_outer - 14, kRadii.marks_outer, a30, a20, kRed);

    std::vector<double> ones, fives, tens;
    for (int v = -10; v <= 20; ++v) (v % 10 == 0 ? tens : v % 5 == 0 ? fives : ones).push_back(v);
    dial.ticks(ones, 13, 3);
    dial.ticks(fives, 20, 4);
    dial.ticks(tens, 30, 6);
    dial.numerals({{-10, "\u221210"}, {10, "10"}, {20, "20"}}, Face::SansBold, 40);
    // The needle rests at 0: its numeral stands beside the mark, on the side of
    // the positive angles.
    dial.numeral_beside({0, "0"}, -1, kNeedleWidth, Face::SansBold, 40);

    // Alpha in the open upper left, away from the scale.
    numeral(cr, c, 215, 105, "\u03b1", Face::SansBold, 76, kWhite);
}

const PictureArt kPictures[] = {{"alpha.dial", draw_dial}};

}  // namespace

extern const ArtFile art_file_alpha{"alpha", kPictures};

}  // namespace wex::art
