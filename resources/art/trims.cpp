// resources/art/trims.cpp — the oxygen dial and the aileron, rudder and elevator
// trim dials, all turned by the common dial needle.
//
// These needles have no table: their callbacks give the whole angle. Each
// scale is therefore placed through the callback itself, so a stroke sits
// exactly where the needle points for the trim it marks.
#include <cmath>
#include <string>

#include "gauges/airframe/airframe.h"
#include "resources/art/art.h"
#include "resources/art/draw.h"

namespace wex::art {
namespace {

constexpr double kCaseOuter = 220;
constexpr double kFaceRadius = 206;

Point pivot(const Needle& n) { return {double(n.header.position_x), double(n.header.position_y)}; }

// The needle angle the callback gives for a trim in radians.
double needle_angle(const Needle& n, double trim) {
    Needle copy = n;
    var_set_double(copy.var, trim);
    return copy.callback(&copy.header);
}

void case_and_face(cairo_t* cr, Point c) {
    round_bezel(cr, c, kCaseOuter, kFaceRadius);
    dial_face(cr, c, kFaceRadius, kFace);
}

// [SECTION] Oxygen: empty at nine o'clock over the top to F at three o'clock.

void draw_oxy(cairo_t* cr, const BitmapInfo&) {
    const Point c = pivot(oxy_needle);
    case_and_face(cr, c);
    const double full = oxygen_needle_value(&oxy_needle.header);  // where the needle stands: F
    auto angle = [&](double fraction) { return full - 180 * (1 - fraction); };

    // The low sector just below nine o'clock, and the scale above it.
    arc_band(cr, c, kCommonMarkOuter - 26, kCommonMarkOuter, angle(0) - 22, angle(0), kRed);
    for (int eighth = 0; eighth <= 8; ++eighth) {
        const bool quarter = eighth % 2 == 0;
        radial_tick(cr, c, angle(eighth / 8.0), kCommonMarkOuter, quarter ? 30 : 16, quarter ? 6 : 3.5, kWhite);
    }
    const struct {
        double fraction;
        const char* text;
    } labels[] = {{0.25, "\u00bc"}, {0.5, "\u00bd"}, {0.75, "\u00be"}, {1, "F"}};
    // F stands just above its stroke, where the needle at rest leaves it legible.
    for (const auto& l : labels)
        numeral(cr, c, angle(l.fraction) - (l.fraction == 1 ? 11 : 0), kCommonNumerals, l.text, Face::SansBold, 40,
                kWhite);

    set_colour(cr, kWhite);
    use_font(cr, Face::SansBold, 44);
    text_centred(cr, {c.x, c.y + 96}, "OXY");
}

// [SECTION] Trims

// Each scale runs 10 degrees of trim either side of zero (the elevator's, with
// its smaller gain, 20), a stroke per tenth, heavier at the ends and the middle.
struct TrimFace {
    const Needle* needle;
    double range;             // radians of trim to either end of the scale
    const char* caption;
    Point caption_at;         // from the pivot
    bool off_at_high;         // the OFF mark beyond the positive end, or the negative
};

void draw_trim(cairo_t* cr, const TrimFace& t) {
    const Point c = pivot(*t.needle);
    case_and_face(cr, c);
    for (int step = -10; step <= 10; ++step) {
        const double a = needle_angle(*t.needle, t.range * step / 10);
        const bool heavy = step == 0 || std::abs(step) == 10;
        const bool half = std::abs(step) == 5;
        radial_tick(cr, c, a, kCommonMarkOuter, heavy ? 34 : half ? 24 : 16, heavy ? 7 : half ? 4.5 : 3, kWhite);
    }
    // OFF beyond one end, with its own short stroke.
    const double off = needle_angle(*t.needle, (t.off_at_high ? 1 : -1) * t.range * 1.55);
    radial_tick(cr, c, off, kCommonMarkOuter, 14, 3, kAmber);
    numeral(cr, c, off, kCommonMarkOuter - 42, "OFF", Face::SansBold, 22, kAmber);

    set_colour(cr, kWhite);
    use_font(cr, Face::SansBold, 40);
    text_centred(cr, {c.x + t.caption_at.x, c.y + t.caption_at.y}, t.caption);
}

// Ten degrees of trim in the module's radians.
constexpr double kTenDegrees = 10 * kTrimPi / 180;

void draw_aileron(cairo_t* cr, const BitmapInfo&) {
    draw_trim(cr, {&aileron_needle, kTenDegrees, "AIL", {0, 80}, true});
}
void draw_rudder(cairo_t* cr, const BitmapInfo&) {
    draw_trim(cr, {&rudder_needle, kTenDegrees, "RUDDER", {0, -80}, false});
}
void draw_elevator(cairo_t* cr, const BitmapInfo&) {
    draw_trim(cr, {&elevator_needle, 2 * kTenDegrees, "ELEV", {-80, 0}, true});
}

const PictureArt kPictures[] = {
    {"oxy.dial", draw_oxy},
    {"aileron.dial", draw_aileron},
    {"rudder.dial", draw_rudder},
    {"elevator.dial", draw_elevator},
};

}  // namespace

extern const ArtFile art_file_trims{"trims", kPictures};

}  // namespace wex::art
