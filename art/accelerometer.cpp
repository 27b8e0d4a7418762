// art/accelerometer.cpp — the accelerometer's g dial.
//
// The needle is the module's common right-pointing dial needle, drawn here too:
// the accelerometer is the first of its sixteen dials to have art. Its table
// has three entries, so every mark between them is placed by the runtime's own
// rule: linear in value between the entries' angles, which for 0 to 10 g is a
// 197-degree sweep over the top of the dial.
#include <cstdlib>
#include <string>
#include <vector>

#include "gauges/flight/flight.h"
#include "art/art.h"
#include "art/draw.h"

namespace wex::art {
namespace {

// The marks' band reaches in to the common needle's tip, which stops 192 px
// from its pivot so that it also fits the 443-px engine dials.
constexpr DialRadii kRadii{.face = 218, .marks_outer = kCommonMarkOuter};
constexpr double kNeedleTip = kCommonNeedleTip;

void draw_dial(cairo_t* cr, const BitmapInfo&) {
    Dial dial(cr, accelerometer_needle, accelerometer_table, kRadii);
    const Point c = dial.pivot();
    dial.case_and_face();

    // Half-g marks, longer at each whole g and longest at the numbered ones.
    std::vector<double> halves, wholes, numbered;
    for (int half = -8; half <= 20; ++half)
        (half % 4 == 0 ? numbered : half % 2 == 0 ? wholes : halves).push_back(half / 2.0);
    dial.ticks(halves, 13, 3);
    dial.ticks(wholes, 20, 4);
    dial.ticks(numbered, 30, 6);
    std::vector<DialLabel> labels;
    for (int g = -4; g <= 10; g += 2) labels.push_back({double(g), std::to_string(std::abs(g))});
    dial.numerals(labels, Face::SansBold, 40);

    // Signs inside the scale, each by the middle of its side.
    numeral(cr, c, dial.angle(4), 95, "+", Face::SansBold, 46, kWhite);
    numeral(cr, c, dial.angle(-2), 98, "\u2212", Face::SansBold, 46, kWhite);
    // The unit in the open quarter between 10 and -4.
    numeral(cr, c, 25, 112, "g", Face::SansBold, 56, kWhite);
}

// The needle of the accelerometer, the angle-of-attack, engine, oxygen and trim
// dials: a dark round hub on the pivot and a short white pointer to the right.
void paint_dial_needle(cairo_t* cr, const BitmapInfo&) {
    dial_needle(cr, needle_offset(accelerometer_needle), {.reach = kNeedleTip});
}

// Hard-edged: its white blade crosses white marks, where an edge blended
// toward the face would show grey notches.
void draw_dial_needle(cairo_t* cr, const BitmapInfo& info) {
    hard_edged(cr, [&](cairo_t* layer) { paint_dial_needle(layer, info); });
}

const PictureArt kPictures[] = {
    {"accelerometer.dial", draw_dial},
    {"dial.needle", draw_dial_needle},
};

}  // namespace

extern const ArtFile art_file_accelerometer{"accelerometer", kPictures};

}  // namespace wex::art
