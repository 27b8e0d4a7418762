// resources/art/accelerometer.cpp — the accelerometer's g dial.
//
// The needle is the module's common right-pointing dial needle, drawn here too:
// the accelerometer is the first of its sixteen dials to have art. Its table
// has three entries, so every mark between them is placed by the runtime's own
// rule: linear in value between the entries' angles, which for 0 to 10 g is a
// 197-degree sweep over the top of the dial.
#include <cstdlib>
#include <string>

#include "gauges/flight/flight.h"
#include "resources/art/art.h"
#include "resources/art/draw.h"

namespace wex::art {
namespace {

// The marks' band reaches in to the common needle's tip, which stops 192 px
// from its pivot so that it also fits the 443-px engine dials.
constexpr double kMarkOuter = kCommonMarkOuter;
constexpr double kNumerals = kCommonNumerals;
constexpr double kNeedleTip = kCommonNeedleTip;

void draw_dial(cairo_t* cr, const BitmapInfo&) {
    const Point c{double(accelerometer_needle.header.position_x), double(accelerometer_needle.header.position_y)};
    const DialScale scale(c, accelerometer_table);
    round_bezel(cr, c, 232, 218);
    dial_face(cr, c, 218, kFace);

    // Half-g marks, longer at each whole g and longest at the numbered ones.
    for (int half = -8; half <= 20; ++half) {
        const double a = scale.angle(half / 2.0);
        if (half % 4 == 0) radial_tick(cr, c, a, kMarkOuter, 30, 6, kWhite);
        else if (half % 2 == 0) radial_tick(cr, c, a, kMarkOuter, 20, 4, kWhite);
        else radial_tick(cr, c, a, kMarkOuter, 13, 3, kWhite);
    }
    for (int g = -4; g <= 10; g += 2)
        numeral(cr, c, scale.angle(g), kNumerals, std::to_string(std::abs(g)), Face::SansBold, 40, kWhite);

    // Signs inside the scale, each by the middle of its side.
    numeral(cr, c, scale.angle(4), 95, "+", Face::SansBold, 46, kWhite);
    numeral(cr, c, scale.angle(-2), 98, "\u2212", Face::SansBold, 46, kWhite);
    // The unit in the open quarter between 10 and -4.
    numeral(cr, c, 25, 112, "g", Face::SansBold, 56, kWhite);
}

// The needle of the accelerometer, the angle-of-attack, engine, oxygen and trim
// dials: a dark round hub on the pivot and a short white pointer to the right.
void paint_dial_needle(cairo_t* cr, const BitmapInfo&) {
    const Point p{double(accelerometer_needle.header.offset_x), double(accelerometer_needle.header.offset_y)};
    const double hub_radius = 24;
    pointer_right(cr, {p.x + hub_radius - 4, p.y}, kNeedleTip - (hub_radius - 4), 10, 0, kPureWhite);
    hub(cr, p, hub_radius, rgb(46, 46, 50));
    hub(cr, p, 7, rgb(104, 104, 110));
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
