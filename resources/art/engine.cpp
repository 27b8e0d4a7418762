// resources/art/engine.cpp — the engine dials' faces: speed, torque, exhaust
// gas temperature, oil temperature and oil pressure.
//
// Each face is one picture for both variants (the jet dials show the
// turboprop's faces under their own ids), so every mark is placed through the
// turboprop's table, seen from the needle's pivot: the needle meets the mark
// for each reading. The faces sit on a square plate with a screw in each
// corner. The needle is the common dial needle drawn with the accelerometer.
#include <cmath>
#include <span>
#include <string>

#include "gauges/engine/engine.h"
#include "resources/art/art.h"
#include "resources/art/draw.h"

namespace wex::art {
namespace {

const Point kCentre{double(kEngineDialCentre.x), double(kEngineDialCentre.y)};
constexpr double kPlate = 443;
constexpr double kBezelOuter = 219;
constexpr double kFaceRadius = 207;
constexpr double kMarkOuter = kCommonMarkOuter;
constexpr double kNumerals = kCommonNumerals;
constexpr double kBandInner = kMarkOuter - 13;

// Mark sizes: length and width.
struct MarkSize {
    double length, width;
};
constexpr MarkSize kMajor{30, 6};
constexpr MarkSize kMedium{20, 4};
constexpr MarkSize kMinor{12, 3};

// A reading's angle, carried on past the table's last entry along its last
// step, for face marks (110 %, 120 %) beyond what the needle's table reaches.
class FaceScale {
public:
    explicit FaceScale(std::span<const NonlinearityEntry> table) : scale_(kCentre, table), table_(table) {}

    double angle(double value) const {
        const size_t n = table_.size();
        const double last = table_[n - 1].value, before = table_[n - 2].value;
        if ((value - last) * (last - before) <= 0) return scale_.angle(value);
        const auto& a = scale_.entry_angles();
        return a[n - 1] + (value - last) / (last - before) * (a[n - 1] - a[n - 2]);
    }

private:
    DialScale scale_;
    std::span<const NonlinearityEntry> table_;
};

// The plate, its four screws, the bezel and the face.
void engine_case(cairo_t* cr) {
    square_case(cr, 1, 1, kPlate - 2, kPlate - 2, 30);
    for (Point p : {Point{30, 30}, Point{kPlate - 30, 30}, Point{30, kPlate - 30}, Point{kPlate - 30, kPlate - 30}})
        screw(cr, p, 13, 35 + p.x * 0.1 + p.y * 0.07);
    round_bezel(cr, kCentre, kBezelOuter, kFaceRadius);
    dial_face(cr, kCentre, kFaceRadius, kFace);
}

void mark(cairo_t* cr, const FaceScale& s, double value, MarkSize size, Colour c = kWhite) {
    radial_tick(cr, kCentre, s.angle(value), kMarkOuter, size.length, size.width, c);
}

// Marks every `step` from `from` to `to`, in one size.
void marks(cairo_t* cr, const FaceScale& s, double from, double to, double step, MarkSize size) {
    for (double v = from; v <= to + step / 1000; v += step) mark(cr, s, v, size);
}

void band(cairo_t* cr, const FaceScale& s, double from, double to, Colour c) {
    arc_band(cr, kCentre, kBandInner, kMarkOuter, s.angle(from), s.angle(to), c);
}

void label(cairo_t* cr, const FaceScale& s, double value, const std::string& text, double size = 40,
           double radius = kNumerals) {
    numeral(cr, kCentre, s.angle(value), radius, text, Face::SansBold, size, kWhite);
}

// Caption lines in the open sector below the hub.
void caption(cairo_t* cr, double dy, const std::string& text, double size) {
    set_colour(cr, kWhite);
    use_font(cr, Face::SansBold, size);
    text_centred(cr, {kCentre.x, kCentre.y + dy}, text);
}

std::string number(double v) {
    const double whole = std::round(v);
    if (std::abs(v - whole) < 1e-9) return std::to_string(static_cast<int>(whole));
    std::string s = std::to_string(v);
    s.erase(s.find_last_not_of('0') + 1);
    return s;
}

void draw_rpm(cairo_t* cr, const BitmapInfo&) {
    const FaceScale s(rpm_table);
    engine_case(cr);
    band(cr, s, 75, 95, kGreen);
    marks(cr, s, 0, 110, 2, kMinor);
    marks(cr, s, 0, 110, 10, kMedium);
    for (int v : {0, 20, 40, 60, 80, 100}) {
        mark(cr, s, v, kMajor);
        label(cr, s, v, number(v));
    }
    mark(cr, s, 110, kMajor, kRed);
    label(cr, s, 110, "110", 32);
    caption(cr, 70, "R.P.M.", 30);
    caption(cr, 106, "%", 26);
}

void draw_torque(cairo_t* cr, const BitmapInfo&) {
    const FaceScale s(torque_table);
    engine_case(cr);
    marks(cr, s, 0, 120, 5, kMinor);
    marks(cr, s, 0, 120, 10, kMedium);
    for (int v = 0; v <= 120; v += 20) {
        mark(cr, s, v, kMajor, v == 100 ? kRed : kWhite);
        label(cr, s, v, number(v));
    }
    // The limit: a red line across the whole band.
    radial_tick(cr, kCentre, s.angle(100), kMarkOuter, 42, 7, kRed);
    caption(cr, 70, "TORQUE", 30);
    caption(cr, 106, "%", 26);
}

void draw_egt(cairo_t* cr, const BitmapInfo&) {
    const FaceScale s(egt_table);
    engine_case(cr);
    marks(cr, s, 2, 9, 0.5, kMinor);
    for (int v = 2; v <= 9; ++v) {
        mark(cr, s, v, kMajor);
        label(cr, s, v, number(v));
    }
    // The half-marks the table names, lettered small inside the whole numbers.
    for (double v : {6.5, 7.7}) {
        mark(cr, s, v, kMedium);
        label(cr, s, v, number(v), 22, kNumerals - 38);
    }
    caption(cr, 62, "EGT", 32);
    caption(cr, 98, "\u00b0C x 100", 24);
}

void draw_oil_temp(cairo_t* cr, const BitmapInfo&) {
    const FaceScale s(oil_temp_table);
    engine_case(cr);
    band(cr, s, 0, 40, kAmber);
    band(cr, s, 40, 100, kGreen);
    band(cr, s, 100, 150, kRed);
    marks(cr, s, -50, 150, 10, kMinor);
    for (int v = -50; v <= 150; v += 50) {
        mark(cr, s, v, kMajor);
        label(cr, s, v, v < 0 ? "\u2212" + number(-v) : number(v), v < 0 ? 34 : 40);
    }
    marks(cr, s, -25, 125, 50, kMedium);
    caption(cr, 62, "OIL", 32);
    caption(cr, 98, "\u00b0C", 26);
}

void draw_oil_pressure(cairo_t* cr, const BitmapInfo&) {
    const FaceScale s(oil_table);
    engine_case(cr);
    band(cr, s, 2, 4, kAmber);
    band(cr, s, 4, 7, kGreen);
    band(cr, s, 7, 8, kAmber);
    marks(cr, s, 0, 10, 0.5, kMinor);
    marks(cr, s, 1, 9, 2, kMedium);
    for (int v = 0; v <= 10; v += 2) {
        mark(cr, s, v, kMajor);
        label(cr, s, v, number(v));
    }
    caption(cr, 62, "OIL", 32);
    caption(cr, 98, "BARS", 24);
}

const PictureArt kPictures[] = {
    {"rpm.dial", draw_rpm},
    {"torque.dial", draw_torque},
    {"egt.dial", draw_egt},
    {"oil_temp.dial", draw_oil_temp},
    {"oil.dial", draw_oil_pressure},
};

}  // namespace

extern const ArtFile art_file_engine{"engine", kPictures};

}  // namespace wex::art
