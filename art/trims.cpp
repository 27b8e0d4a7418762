// art/trims.cpp — the oxygen dial and the aileron, rudder and elevator
// trim dials, all turned by the common dial needle.
//
// These needles have no table: their callbacks give the whole angle. Each dial
// therefore takes its scale from the callback itself, as a two-point table
// (the callbacks are linear) in clockwise order, so a stroke sits exactly where
// the needle points for the quantity it marks, and the dial kit places the
// case, the strokes and the numerals as on every other dial.
#include <cmath>
#include <string>
#include <vector>

#include "gauges/airframe/airframe.h"
#include "art/art.h"
#include "art/draw.h"

namespace wex::art {
namespace {

constexpr DialRadii kRadii{.face = 206, .marks_outer = kCommonMarkOuter};

// The needle angle the callback gives for a value of its variable.
double needle_angle(const Needle& n, double value) {
    Needle copy = n;
    var_set_double(copy.var, value);
    return copy.callback(&copy.header);
}

// The two ends of a scale as table points about the pivot, in the order the
// needle sweeps them clockwise.
std::vector<NonlinearityEntry> scale_table(const Needle& n, double low, double high, double low_angle,
                                           double high_angle) {
    const Point c = needle_pivot(n);
    auto point = [&](double value, double angle) {
        const Point p = polar(c, 150, angle);
        return NonlinearityEntry{int32_t(std::lround(p.x)), int32_t(std::lround(p.y)), value, 0};
    };
    if (high_angle >= low_angle) return {point(low, low_angle), point(high, high_angle)};
    return {point(high, high_angle), point(low, low_angle)};
}

// [SECTION] Oxygen: empty at nine o'clock over the top to F at three o'clock,
// where the needle always stands.

void draw_oxy(cairo_t* cr, const BitmapInfo& info) {
    const double full = oxygen_needle_value(&oxy_needle.header);
    const std::vector<NonlinearityEntry> table = scale_table(oxy_needle, 0, 1, full - 180, full);
    Dial dial(cr, oxy_needle, table, kRadii);
    const Point c = dial.pivot();
    screwed_plate(cr, info.width, info.height);
    dial.case_and_face();

    // The low sector just below nine o'clock, and the scale above it.
    arc_band(cr, c, kCommonMarkOuter - 26, kCommonMarkOuter, dial.angle(0) - 22, dial.angle(0), kRed);
    dial.ticks({0.125, 0.375, 0.625, 0.875}, 16, 3.5);
    dial.ticks({0.0, 0.25, 0.5, 0.75, 1.0}, 30, 6);
    dial.numerals({{0, "E"}, {0.25, "\u00bc"}, {0.5, "\u00bd"}, {0.75, "\u00be"}}, Face::SansBold, 40);
    // F beside its stroke, where the needle at rest leaves it legible.
    dial.numeral_beside({1, "F"}, -1, 10, Face::SansBold, 40);

    set_colour(cr, kWhite);
    use_font(cr, Face::SansBold, 44);
    text_centred(cr, {c.x, c.y + 96}, "OXY");
}

// [SECTION] Trims
//
// Each scale runs 10 degrees of trim either side of zero (the elevator's, with
// its smaller gain, 20), a stroke per tenth, heavier at the ends and the middle,
// and an OFF mark beyond one end.

struct TrimFace {
    const Needle* needle;
    double range;  // radians of trim to either end of the scale
    const char* caption;
    Point caption_at;      // from the pivot
    double off_side;       // +1: OFF beyond the positive end, -1 the negative
    const char* negative;  // the legends at the scale's ends, as the
    const char* positive;  // variable's sign reads (right wing down, ...)
};

void draw_trim(cairo_t* cr, const BitmapInfo& info, const TrimFace& t) {
    const Needle& n = *t.needle;
    // The scale and OFF on one table: OFF lies half a scale's quarter beyond its end.
    const double off = t.off_side * t.range * 1.55;
    const double low = std::min(-t.range, off), high = std::max(t.range, off);
    const std::vector<NonlinearityEntry> table = scale_table(n, low, high, needle_angle(n, low), needle_angle(n, high));
    Dial dial(cr, n, table, kRadii);
    const Point c = dial.pivot();
    screwed_plate(cr, info.width, info.height);
    dial.case_and_face();

    std::vector<double> fine, half, heavy;
    for (int step = -10; step <= 10; ++step) {
        const double v = t.range * step / 10;
        (step == 0 || std::abs(step) == 10 ? heavy : std::abs(step) == 5 ? half : fine).push_back(v);
    }
    dial.ticks(fine, 16, 3);
    dial.ticks(half, 24, 4.5);
    dial.ticks(heavy, 34, 7);
    dial.ticks({off}, 14, 3, kAmber);
    dial.numerals({{off, "OFF"}}, Face::SansBold, 22, kAmber);
    // Which way each end trims, inside its heavy stroke.
    dial.numerals({{-t.range, t.negative}, {t.range, t.positive}}, Face::SansBold, 24);

    set_colour(cr, kWhite);
    use_font(cr, Face::SansBold, 40);
    text_centred(cr, {c.x + t.caption_at.x, c.y + t.caption_at.y}, t.caption);
}

// Ten degrees of trim in the module's radians.
constexpr double kTenDegrees = 10 * kTrimPi / 180;

void draw_aileron(cairo_t* cr, const BitmapInfo& info) {
    draw_trim(cr, info, {&aileron_needle, kTenDegrees, "AIL", {0, 80}, +1, "L", "R"});
}
// Nose right turns the needle clockwise from six o'clock, toward the left.
void draw_rudder(cairo_t* cr, const BitmapInfo& info) {
    draw_trim(cr, info, {&rudder_needle, kTenDegrees, "RUDDER", {0, -80}, -1, "L", "R"});
}
void draw_elevator(cairo_t* cr, const BitmapInfo& info) {
    draw_trim(cr, info, {&elevator_needle, 2 * kTenDegrees, "ELEV", {-80, 0}, +1, "NOSE DN", "NOSE UP"});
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
