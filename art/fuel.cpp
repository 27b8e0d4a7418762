// art/fuel.cpp — the fuel quantity face with its two vertical scales,
// the fuel flow face with the fuel-remaining window, and their needles.
//
// The quantity needles turn about the face's centre while their scales stand
// upright, one on each side: a reading's mark sits where the needle, at the
// angle its table gives for that reading, crosses the scale's line. The flow
// needle is only a tip on an arm; the scale lies on the circle the tip sweeps.
#include <cmath>
#include <string>

#include "gauges/engine/engine.h"
#include "art/art.h"
#include "art/draw.h"

namespace wex::art {
namespace {

constexpr double kScaleTop = 30;  // the quantity faces read kg x 10, 0 to 30, for a full tank
constexpr double kFaceRadius = 207;

// [SECTION] Fuel quantity

// Where the needle at `angle` from `pivot` crosses the vertical line x.
Point on_vertical(Point pivot, double angle, double x) {
    const double a = radians(angle);
    return {x, pivot.y + (x - pivot.x) * std::tan(a)};
}

void draw_quantity_scale(cairo_t* cr, const Needle& needle, std::span<const NonlinearityEntry> table,
                         bool counts_from_full, double side, const char* letter) {
    const Point c = needle_pivot(needle);
    const DialScale scale(c, table);
    const double x = table[0].x;  // both entries of a quantity table lie on the scale's line
    auto at = [&](double kg10) {
        const double percent = kg10 / kScaleTop * 100;
        return on_vertical(c, scale.angle(counts_from_full ? 100 - percent : percent), x);
    };
    const Point bottom = at(0), top = at(kScaleTop);

    // The scale's spine, on the far side of the marks from the hub.
    set_colour(cr, kWhite);
    cairo_rectangle(cr, x + side * 1.5 - 2, top.y - 2, 4, bottom.y - top.y + 4);
    cairo_fill(cr);
    for (int v = 0; v <= 30; ++v) {
        const Point p = at(v);
        const double length = v % 5 == 0 ? 26 : 12;
        const double width = v % 5 == 0 ? 4.5 : 2.5;
        // Marks run from the spine toward the hub.
        cairo_rectangle(cr, side > 0 ? x - length : x, p.y - width / 2, length, width);
        cairo_fill(cr);
        if (v % 5 == 0) {
            use_font(cr, Face::SansBold, 24);
            text_centred(cr, {x + side * 30, p.y}, std::to_string(v));
        }
    }
    // The low-fuel end in red.
    set_colour(cr, kRed);
    cairo_rectangle(cr, x + side * 1.5 - 2, at(3).y, 4, bottom.y - at(3).y + 2);
    cairo_fill(cr);
    set_colour(cr, kWhite);
    use_font(cr, Face::SansBold, 40);
    text_centred(cr, {x + side * 34, top.y - 42}, letter);
}

void draw_quantity(cairo_t* cr, const BitmapInfo& info) {
    const Point c = needle_pivot(fuel_left_needle);
    screwed_plate(cr, info.width, info.height);
    round_bezel(cr, c, kFaceRadius + kBezelWidth, kFaceRadius);
    dial_face(cr, c, kFaceRadius, kFace);
    // The scales' lines stand left and right of the hub; lettering outside them.
    draw_quantity_scale(cr, fuel_left_needle, fuel_left_table, false, -1, "P");
    draw_quantity_scale(cr, fuel_right_needle, fuel_right_table, true, +1, "S");
    set_colour(cr, kWhite);
    use_font(cr, Face::SansBold, 30);
    text_centred(cr, {c.x, c.y - 118}, "FUEL");
    use_font(cr, Face::SansBold, 24);
    text_centred(cr, {c.x, c.y - 84}, "QTY");
    use_font(cr, Face::SansBold, 22);
    text_centred(cr, {c.x, c.y + 96}, "kg x 10");
}

// The quantity needle: a dark hub on the pivot and a white pointer to the right
// whose tip crosses the scale's line wherever the needle stands. Hard-edged: the
// blade crosses the white marks.
void draw_quantity_needle(cairo_t* cr, const BitmapInfo& info) {
    hard_edged(cr, [&](cairo_t* layer) {
        const Point p = needle_offset(fuel_left_needle);
        const double tip = info.width - p.x - 6;
        pointer_right(layer, {p.x + 14, p.y}, tip - 14, 9, 0, kPureWhite);
        hub(layer, p, 20, rgb(46, 46, 50));
        hub(layer, p, 6, rgb(104, 104, 110));
    });
}

// [SECTION] Fuel flow

// The tip sweeps a circle 130 px out; the marks stand just beyond it, and the
// numerals outside them, where the arm never passes.
constexpr DialRadii kFlowRadii{.face = 210, .marks_outer = 168};
constexpr double kFlowNumerals = 186;

void draw_flow(cairo_t* cr, const BitmapInfo& info) {
    Dial dial(cr, fuel_flow_needle, fuel_flow_table, kFlowRadii);
    const Point c = dial.pivot();
    screwed_plate(cr, info.width, info.height);
    dial.case_and_face();
    dial.ticks(readings_every(0, 4, 0.1), 13, 2.5);
    dial.ticks(readings_every(0.5, 3.5, 1), 22, 4);
    dial.ticks(readings_every(0, 4, 1), 32, 6);
    for (int v = 0; v <= 4; ++v)
        numeral(cr, c, dial.angle(v), kFlowNumerals, std::to_string(v), Face::SansBold, 40, kWhite);

    // The hub the needle's arm turns about.
    hub(cr, c, 26, rgb(46, 46, 50));
    hub(cr, c, 8, rgb(104, 104, 110));

    set_colour(cr, kWhite);
    use_font(cr, Face::SansBold, 34);
    text_centred(cr, {c.x, c.y - 92}, "FF");
    use_font(cr, Face::SansBold, 22);
    text_centred(cr, {c.x - 44, c.y - 50}, "kg/h");
    text_centred(cr, {c.x + 44, c.y - 50}, "x100");

    // The counter's window, a little larger than the string's box, under its words.
    const StringElement& s = fuel_flow_counter;
    const double x = s.header.position_x, y = s.header.position_y;
    use_font(cr, Face::SansBold, 17);
    text_centred(cr, {x + s.box_width / 2.0, y - 14}, "FUEL REMAINING");
    cairo_rectangle(cr, x - 5, y - 4, s.box_width + 10, s.box_height + 8);
    set_colour(cr, rgb(70, 70, 74));
    cairo_fill(cr);
    cairo_rectangle(cr, x - 2, y - 1, s.box_width + 4, s.box_height + 2);
    set_colour(cr, kInk);
    cairo_fill(cr);
}

// Only the pointer's outer part: its pivot is the bitmap's left edge, on the
// hub; hard-edged, as it crosses the white marks' inner ends.
void draw_flow_needle(cairo_t* cr, const BitmapInfo& info) {
    hard_edged(cr, [&](cairo_t* layer) {
        const double y = needle_offset(fuel_flow_needle).y;
        const double tip = info.width - 3;
        set_colour(layer, kPureWhite);
        cairo_move_to(layer, 30, y - 4.5);
        cairo_line_to(layer, tip - 16, y - 3.5);
        cairo_line_to(layer, tip, y);
        cairo_line_to(layer, tip - 16, y + 3.5);
        cairo_line_to(layer, 30, y + 4.5);
        cairo_close_path(layer);
        cairo_fill(layer);
    });
}

const PictureArt kPictures[] = {
    {"fuel.dial", draw_quantity},
    {"fuel.needle", draw_quantity_needle},
    {"fuel_flow.dial", draw_flow},
    {"fuel_flow.needle", draw_flow_needle},
};

}  // namespace

extern const ArtFile art_file_fuel{"fuel", kPictures};

}  // namespace wex::art
