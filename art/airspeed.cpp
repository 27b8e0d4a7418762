// art/airspeed.cpp — the airspeed indicator: dial, pointer, marker.
//
// The outer scale is placed through the pointer's own table seen from the
// pointer's pivot, so the pointer meets each mark at its reading. The inner
// Mach scale is fixed on the dial and shows through a window that the pointer's
// disk carries beside the pointer. It is drawn for 20,000 ft in the standard
// atmosphere: each Mach number sits at the calibrated airspeed that gives it
// there (0.7 at about 324 kt, 0.1 at about 45 kt), which puts .1 to .7 on the
// dial; at sea level the same scale would only reach .5.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "gauges/flight/flight.h"
#include "art/art.h"
#include "art/draw.h"

namespace wex::art {
namespace {

// Radii on the dial, from the pointer's pivot.
constexpr double kCaseOuter = 232.5;
constexpr double kFaceRadius = 204;
constexpr double kMarkOuter = 176;  // the marker's orange tip runs from 177 to the face's edge
constexpr double kDiskRadius = 80;  // the pointer's disk covers the dial inside this
constexpr double kMachMarkOuter = 77;
constexpr double kWindowInner = 42;  // the disk's cut-out, as a ring sector
// Wide enough that the Mach numeral nearest the pointer always reads whole
// (the tenths lie up to 73 degrees apart), and at 120 and 200 kt every numeral
// in view: a numeral is cut only while it passes under an edge.
constexpr double kWindowHalfAngle = 58;
constexpr double kMachNumeralSize = 16;

// Calibrated airspeed in knots for a Mach number at 20,000 ft (ISA): the impact
// pressure there, turned back into the airspeed that gives it at sea level.
double mach_to_knots(double mach) {
    const double sea_level_sound = 661.47;  // kt
    const double pressure_ratio = std::pow(1 - 6.8756e-6 * 20000, 5.2559);
    const double impact = pressure_ratio * (std::pow(1 + 0.2 * mach * mach, 3.5) - 1);
    return sea_level_sound * std::sqrt(5 * (std::pow(impact + 1, 2.0 / 7.0) - 1));
}

// [SECTION] The dial (0x1108) ----------------------------------------------------

void draw_knob(cairo_t* cr) {
    // Under the two halves of the knob's hot spots: x 0 to 115, y 375 to 435.
    const Point k{57.5, 405};
    knob(cr, k, 46, 30);
    // The bug symbol on the cap says what the knob sets; arrows say which way.
    cairo_save(cr);
    cairo_translate(cr, k.x, k.y - 8);
    cairo_move_to(cr, -9, -8);
    cairo_line_to(cr, 9, -8);
    cairo_line_to(cr, 9, 6);
    cairo_line_to(cr, 0, 0);
    cairo_line_to(cr, -9, 6);
    cairo_close_path(cr);
    set_colour(cr, kOrange);
    cairo_fill(cr);
    cairo_restore(cr);
    use_font(cr, Face::SansBold, 15);
    set_colour(cr, kWhite);
    text_centred(cr, {k.x - 20, k.y + 16}, "\u2212");
    text_centred(cr, {k.x + 20, k.y + 16}, "+");
}

void draw_dial(cairo_t* cr, const BitmapInfo&) {
    Dial dial(cr, airspeed_pointer, airspeed_table_b,
              {.face = kFaceRadius, .marks_outer = kMarkOuter, .bezel = kCaseOuter - kFaceRadius});
    const Point c = dial.pivot();
    dial.case_and_face();

    // Outer scale, 50 to 350 kt: every 5 kt, longer every 10, longest where lettered.
    const std::vector<double> lettered = {50, 80, 100, 120, 140, 160, 180, 200, 250, 300, 350};
    std::vector<double> fives, tens;
    for (int kt = 50; kt <= 350; kt += 5) {
        if (std::find(lettered.begin(), lettered.end(), kt) != lettered.end()) continue;
        (kt % 10 == 0 ? tens : fives).push_back(kt);
    }
    dial.ticks(fives, 10, 2.2);
    dial.ticks(tens, 17, 3);
    dial.ticks(lettered, 26, 4.5);
    std::vector<DialLabel> labels;
    for (double kt : lettered) labels.push_back({kt, std::to_string(int(kt) / 10)});
    dial.numerals(labels, Face::SansBold, 32);

    set_colour(cr, kWhite);
    // One line above the pointer's disk, in the gap between 35 and 5.
    use_font(cr, Face::SansBold, 14);
    text_centred(cr, {c.x, c.y - 92}, multiplier_caption("KNOTS", 10));

    // Inner Mach scale, on its own ring: it shows only through the pointer
    // disk's window, its numerals inside its ticks.
    Dial mach(cr, airspeed_pointer, airspeed_table_b, {.face = kFaceRadius, .marks_outer = kMachMarkOuter});
    std::vector<double> twentieths, tenths;
    std::vector<DialLabel> mach_labels;
    for (int hundredths = 10; hundredths <= 70; hundredths += 5) {
        const double kt = mach_to_knots(hundredths / 100.0);
        if (hundredths % 10 == 0) {
            tenths.push_back(kt);
            mach_labels.push_back({kt, "." + std::to_string(hundredths / 10)});
        } else {
            twentieths.push_back(kt);
        }
    }
    mach.ticks(twentieths, 6, 2);
    mach.ticks(tenths, 10, 3);
    mach.numerals(mach_labels, Face::SansBold, kMachNumeralSize, kWhite, 3);

    draw_knob(cr);
}

// [SECTION] The pointer (0x1109), drawn pointing right ------------------------------

void paint_pointer(cairo_t* cr, const BitmapInfo& info) {
    const Point p = needle_offset(airspeed_pointer);
    (void)info;

    // The disk with its window: one outline, the disk notched by a ring sector
    // around +x that opens at the disk's edge.
    cairo_new_path(cr);
    cairo_arc(cr, p.x, p.y, kDiskRadius, radians(kWindowHalfAngle), radians(360 - kWindowHalfAngle));
    cairo_arc(cr, p.x, p.y, kWindowInner, radians(-kWindowHalfAngle), radians(kWindowHalfAngle));
    cairo_close_path(cr);
    set_colour(cr, rgb(44, 44, 48));
    cairo_fill(cr);
    // A fine rim on the disk, broken by the window.
    cairo_new_path(cr);
    cairo_arc(cr, p.x, p.y, kDiskRadius - 1, radians(kWindowHalfAngle), radians(360 - kWindowHalfAngle));
    cairo_set_line_width(cr, 2);
    set_colour(cr, rgb(96, 96, 100));
    cairo_stroke(cr);

    // MACH along both edges of the window: the leading edge's reads outward,
    // the trailing edge's inward, so wherever the pointer stands over the scale
    // (from the right round the bottom to the left) one of them reads upright.
    use_font(cr, Face::SansBold, 11);
    set_colour(cr, kWhite);
    for (int side = -1; side <= 1; side += 2) {
        const double edge = side * (kWindowHalfAngle + 7);
        text_rotated(cr, polar(p, (kWindowInner + kDiskRadius) / 2, edge), edge + (side > 0 ? 180 : 0), "MACH");
    }

    // The pointer: a slim white blade from the disk's edge to the mark ring, so
    // the numeral it reads stays in view beside it; a hair line across the
    // window, fine enough that a Mach figure's point under it still shows; and
    // a counterweight tail over the disk.
    pointer_right(cr, {p.x + kDiskRadius - 3, p.y}, 178 - (kDiskRadius - 3), 6, 0, kPureWhite);
    cairo_rectangle(cr, p.x, p.y - 0.75, kDiskRadius, 1.5);
    set_colour(cr, kPureWhite);
    cairo_fill(cr);
    cairo_new_path(cr);
    cairo_move_to(cr, p.x, p.y - 6);
    cairo_line_to(cr, p.x - 38, p.y - 7);
    cairo_arc_negative(cr, p.x - 38, p.y, 7, radians(270), radians(90));
    cairo_line_to(cr, p.x, p.y + 6);
    cairo_close_path(cr);
    cairo_fill(cr);
    hub(cr, p, 15, rgb(30, 30, 33));
    dial_face(cr, p, 4, rgb(120, 120, 124));
}

// [SECTION] The reference marker (0x110a) ---------------------------------------------

void paint_marker(cairo_t* cr, const BitmapInfo& info) {
    // Pure black but for the orange bug at the right end, which rides on the rim
    // between the scale marks and the bezel.
    const double right = info.width, mid = double(airspeed_marker.header.offset_y);
    cairo_new_path(cr);
    cairo_move_to(cr, right, mid - 13);
    cairo_line_to(cr, right - 19, mid - 13);
    cairo_line_to(cr, right - 19, mid - 4);
    cairo_line_to(cr, right - 11, mid);
    cairo_line_to(cr, right - 19, mid + 4);
    cairo_line_to(cr, right - 19, mid + 13);
    cairo_line_to(cr, right, mid + 13);
    cairo_close_path(cr);
    set_colour(cr, kOrange);
    cairo_fill(cr);
}

// Hard-edged: its white blade crosses white marks, where an edge blended
// toward the face would show grey notches.
void draw_pointer(cairo_t* cr, const BitmapInfo& info) {
    hard_edged(cr, [&](cairo_t* layer) { paint_pointer(layer, info); });
}

// The bug lies on the face.
void draw_marker(cairo_t* cr, const BitmapInfo& info) {
    keyed(cr, kFace, [&](cairo_t* layer) { paint_marker(layer, info); });
}

const PictureArt kPictures[] = {
    {"airspeed.dial", draw_dial},
    {"airspeed.pointer", draw_pointer},
    {"airspeed.marker", draw_marker},
};

}  // namespace

extern const ArtFile art_file_airspeed{"airspeed", kPictures};

}  // namespace wex::art
