// resources/art/accelerometer.cpp — the accelerometer's g dial.
//
// The needle is the module's common right-pointing dial needle. Its table has
// three entries, so every mark between them is placed by the runtime's own
// rule: linear in value between the entries' angles, which for 0 to 10 g is a
// 197-degree sweep over the top of the dial.
#include <cstdlib>
#include <string>

#include "gauges/flight/flight.h"
#include "resources/art/art.h"
#include "resources/art/draw.h"

namespace wex::art {
namespace {

constexpr double kMarkOuter = 212;
constexpr double kNumerals = 150;

void draw_dial(cairo_t* cr, const BitmapInfo&) {
    const Point c{double(accelerometer_needle.header.position_x), double(accelerometer_needle.header.position_y)};
    const DialScale scale(c, accelerometer_table);
    round_bezel(cr, c, 232, 218);
    dial_face(cr, c, 218, kFace);

    // Half-g marks, longer at each whole g and longest at the numbered ones.
    for (int half = -8; half <= 20; ++half) {
        const double a = scale.angle(half / 2.0);
        if (half % 4 == 0) radial_tick(cr, c, a, kMarkOuter, 32, 6, kWhite);
        else if (half % 2 == 0) radial_tick(cr, c, a, kMarkOuter, 22, 4, kWhite);
        else radial_tick(cr, c, a, kMarkOuter, 14, 3, kWhite);
    }
    for (int g = -4; g <= 10; g += 2)
        numeral(cr, c, scale.angle(g), kNumerals, std::to_string(std::abs(g)), Face::SansBold, 40, kWhite);

    // Signs inside the scale, each by the middle of its side.
    numeral(cr, c, scale.angle(4), 95, "+", Face::SansBold, 46, kWhite);
    numeral(cr, c, scale.angle(-2), 98, "\u2212", Face::SansBold, 46, kWhite);
    // The unit in the open quarter between 10 and -4.
    numeral(cr, c, 25, 112, "g", Face::SansBold, 56, kWhite);
}

const PictureArt kPictures[] = {{"accelerometer.dial", draw_dial}};

}  // namespace

extern const ArtFile art_file_accelerometer{"accelerometer", kPictures};

}  // namespace wex::art
