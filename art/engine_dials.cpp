// art/engine_dials.cpp — the engine dials' faces: speed, torque, exhaust
// gas temperature, oil temperature and oil pressure.
//
// Each face is one picture for both variants (the jet dials show the
// turboprop's faces under their own ids), so every mark is placed through the
// turboprop's table, seen from the needle's pivot: the needle meets the mark
// for each reading. The faces sit on a screwed plate; the needle is the common
// dial needle drawn with the accelerometer.
#include "gauges/engine/engine.h"

#include <cmath>
#include <span>
#include <string>

#include "art/art.h"
#include "art/draw.h"

namespace wex::art {
namespace {

constexpr DialRadii kRadii{.face = 207, .marks_outer = kCommonMarkOuter};
constexpr double kBand = 13;  // the coloured ranges' depth

// Mark sizes: length and width.
constexpr double kMinorLength = 12, kMinorWidth = 3;
constexpr double kMediumLength = 20, kMediumWidth = 4;
constexpr double kMajorLength = 30, kMajorWidth = 6;
constexpr double kNeedleWidth = 10;  // the common needle's blade at its root

// Speed and torque faces carry their scales on past 100 to a limit that the
// needle's table does not reach: those marks continue the table's last step.
double beyond(const Dial& dial, std::span<const NonlinearityEntry> table, double reading) {
    const auto& a = dial.scale().entry_angles();
    const size_t n = table.size();
    const double per = (a[n - 1] - a[n - 2]) / (table[n - 1].value - table[n - 2].value);
    return a[n - 1] + (reading - table[n - 1].value) * per;
}

// A numeral for such a mark, kept clear of its tick as the dial's own are.
void beyond_numeral(cairo_t* cr, const Dial& dial, double angle, double tick_length, const std::string& text,
                    double size) {
    use_font(cr, Face::SansBold, size);
    set_colour(cr, kWhite);
    const double r = numeral_radius(cr, text, angle, kRadii.marks_outer - tick_length, kNumeralClearance);
    text_centred(cr, polar(dial.pivot(), r, angle), text);
}

void plate_and_face(cairo_t* cr, const BitmapInfo& info, const Dial& dial) {
    screwed_plate(cr, info.width, info.height);
    dial.case_and_face();
}

// Caption lines in the open sector below the hub.
void caption(cairo_t* cr, const Dial& dial, double dy, const std::string& text, double size) {
    set_colour(cr, kWhite);
    use_font(cr, Face::SansBold, size);
    text_centred(cr, {dial.pivot().x, dial.pivot().y + dy}, text);
}

std::vector<DialLabel> labels_every(int from, int to, int step) {
    std::vector<DialLabel> labels;
    for (int v = from; v <= to; v += step) labels.push_back({double(v), std::to_string(v)});
    return labels;
}

void draw_rpm(cairo_t* cr, const BitmapInfo& info) {
    Dial dial(cr, rpm_needle, rpm_table, kRadii);
    plate_and_face(cr, info, dial);
    dial.band(75, 95, kBand, kGreen);
    dial.ticks(readings_every(0, 100, 2), kMinorLength, kMinorWidth);
    dial.ticks(readings_every(10, 90, 20), kMediumLength, kMediumWidth);
    dial.ticks(readings_every(0, 100, 20), kMajorLength, kMajorWidth);
    dial.numerals(labels_every(20, 100, 20), Face::SansBold, 38);
    dial.numeral_beside({0, "0"}, +1, kNeedleWidth, Face::SansBold, 38);  // where the stopped engine rests
    // On past 100 to the red limit at 110.
    const Point c = dial.pivot();
    for (int v = 102; v < 110; v += 2)
        radial_tick(cr, c, beyond(dial, rpm_table, v), kRadii.marks_outer, kMinorLength, kMinorWidth, kWhite);
    radial_tick(cr, c, beyond(dial, rpm_table, 110), kRadii.marks_outer, kMajorLength + 6, kMajorWidth, kRed);
    beyond_numeral(cr, dial, beyond(dial, rpm_table, 110), kMajorLength + 6, "110", 28);
    caption(cr, dial, 70, "R.P.M.", 30);
    caption(cr, dial, 106, "%", 26);
}

void draw_torque(cairo_t* cr, const BitmapInfo& info) {
    Dial dial(cr, torque_needle, torque_table, kRadii);
    plate_and_face(cr, info, dial);
    dial.ticks(readings_every(0, 100, 5), kMinorLength, kMinorWidth);
    dial.ticks(readings_every(10, 90, 20), kMediumLength, kMediumWidth);
    dial.ticks(readings_every(0, 80, 20), kMajorLength, kMajorWidth);
    dial.ticks({100}, kMajorLength, kMajorWidth + 2, kRed);  // the limit
    dial.numerals(labels_every(20, 100, 20), Face::SansBold, 38);
    dial.numeral_beside({0, "0"}, +1, kNeedleWidth, Face::SansBold, 38);
    // The scale on past the limit to 120.
    const Point c = dial.pivot();
    for (int v = 105; v <= 115; v += 5)
        radial_tick(cr, c, beyond(dial, torque_table, v), kRadii.marks_outer, kMinorLength, kMinorWidth, kWhite);
    radial_tick(cr, c, beyond(dial, torque_table, 120), kRadii.marks_outer, kMajorLength, kMajorWidth, kWhite);
    beyond_numeral(cr, dial, beyond(dial, torque_table, 120), kMajorLength, "120", 34);
    caption(cr, dial, 66, "TORQUE", 26);
    caption(cr, dial, 98, "%", 26);
}

void draw_egt(cairo_t* cr, const BitmapInfo& info) {
    Dial dial(cr, egt_needle, egt_table, kRadii);
    plate_and_face(cr, info, dial);
    // The operating range from 650 to 700, caution to the limit at 770, and
    // beyond it red.
    dial.band(6.5, 7, kBand, kGreen);
    dial.band(7, 7.7, kBand, kAmber);
    dial.band(7.7, 9, kBand, kRed);
    dial.ticks(readings_every(2, 9, 0.5), kMinorLength, kMinorWidth);
    // Where the scale opens out, every ten degrees.
    dial.ticks(readings_every(6.5, 7.7, 0.1), kMinorLength - 4, kMinorWidth - 1);
    dial.ticks({6.5}, kMediumLength, kMediumWidth);
    dial.ticks({7.7}, kMajorLength, kMajorWidth, kRed);
    dial.ticks(readings_every(2, 9, 1), kMajorLength, kMajorWidth);
    dial.numerals(labels_every(2, 9, 1), Face::SansBold, 38);
    // The two marks between whole hundreds that the scale names, lettered small
    // beside their rays, so the needle on the mark leaves them in view.
    dial.numeral_beside({6.5, "6.5"}, +1, kNeedleWidth, Face::SansBold, 24);
    dial.numeral_beside({7.7, "7.7"}, -1, kNeedleWidth, Face::SansBold, 24);
    caption(cr, dial, 62, "EGT", 32);
    caption(cr, dial, 98, multiplier_caption("\u00b0C", 100), 24);
}

void draw_oil_temp(cairo_t* cr, const BitmapInfo& info) {
    Dial dial(cr, oil_temp_needle, oil_temp_table, kRadii);
    plate_and_face(cr, info, dial);
    // Cold (warm the engine up), normal, too hot.
    dial.band(0, 40, kBand, kAmber);
    dial.band(40, 100, kBand, kGreen);
    dial.band(100, 150, kBand, kRed);
    dial.ticks(readings_every(-50, 150, 5), kMinorLength, kMinorWidth);
    dial.ticks(readings_every(-25, 125, 50), kMediumLength, kMediumWidth);
    dial.ticks(readings_every(-50, 150, 50), kMajorLength, kMajorWidth);
    dial.numerals({{-50, "\u221250"}, {0, "0"}, {50, "50"}, {100, "100"}, {150, "150"}}, Face::SansBold, 36);
    caption(cr, dial, 62, "OIL", 32);
    caption(cr, dial, 98, "\u00b0C", 26);
}

void draw_oil_pressure(cairo_t* cr, const BitmapInfo& info) {
    Dial dial(cr, oil_needle, oil_table, kRadii);
    plate_and_face(cr, info, dial);
    // Low, normal, high.
    dial.band(2, 4, kBand, kAmber);
    dial.band(4, 7, kBand, kGreen);
    dial.band(7, 8, kBand, kAmber);
    dial.ticks(readings_every(0, 10, 0.5), kMinorLength, kMinorWidth);
    dial.ticks(readings_every(1, 9, 2), kMediumLength, kMediumWidth);
    dial.ticks(readings_every(0, 10, 2), kMajorLength, kMajorWidth);
    dial.numerals(labels_every(2, 10, 2), Face::SansBold, 38);
    dial.numeral_beside({0, "0"}, +1, kNeedleWidth, Face::SansBold, 38);
    caption(cr, dial, 62, "OIL", 32);
    caption(cr, dial, 98, "BARS", 24);
}

const PictureArt kPictures[] = {
    {"rpm.dial", draw_rpm},           {"torque.dial", draw_torque},    {"egt.dial", draw_egt},
    {"oil_temp.dial", draw_oil_temp}, {"oil.dial", draw_oil_pressure},
};

}  // namespace

extern const ArtFile art_file_engine{"engine", kPictures};

}  // namespace wex::art
