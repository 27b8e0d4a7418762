// resources/art/vsi.cpp — the vertical speed indicator: its dial and its needle.
//
// Every mark is placed through the needle's own table, seen from the needle's
// pivot, so the needle meets the mark for each reading; the scale is spread
// out near 0, where a pilot reads it most.
#include <numbers>
#include <string>

#include "gauges/flight/flight.h"
#include "resources/art/art.h"
#include "resources/art/draw.h"

namespace wex::art {
namespace {

Point needle_pivot() { return {double(vsi_needle.header.position_x), double(vsi_needle.header.position_y)}; }

// Radii on the dial, from the pivot. The table's points lie about 196 px out,
// inside the marks' band, and the needle's tip reaches just into it.
constexpr double kCaseOuter = 218;
constexpr double kFaceRadius = 204;
constexpr double kMarkOuter = 200;
constexpr double kNumerals = 148;

void draw_dial(cairo_t* cr, const BitmapInfo&) {
    const Point c = needle_pivot();
    const DialScale scale(c, vsi_table);

    round_bezel(cr, c, kCaseOuter, kFaceRadius);
    dial_face(cr, c, kFaceRadius, kFace);

    auto mark = [&](double v, double length, double width) {
        radial_tick(cr, c, scale.angle(v), kMarkOuter, length, width, kWhite);
    };
    for (int side = -1; side <= 1; side += 2) {
        for (int tenth = 1; tenth < 10; ++tenth)
            if (tenth != 5) mark(side * tenth / 10.0, 12, 2.5);
        for (double v : {1.5, 2.5, 3.5, 4.5, 5.5}) mark(side * v, 12, 2.5);
        for (double v : {3.0, 5.0}) mark(side * v, 18, 3.5);
        for (double v : {0.5, 1.0, 2.0, 4.0, 6.0}) mark(side * v, 28, 5);
    }
    mark(0, 30, 6);

    const struct {
        double value;
        const char* text;
    } labels[] = {{0.5, ".5"}, {1, "1"}, {2, "2"}, {4, "4"}, {6, "6"}};
    for (int side = -1; side <= 1; side += 2)
        for (const auto& l : labels) numeral(cr, c, scale.angle(side * l.value), kNumerals, l.text, Face::SansBold, 34, kWhite);
    numeral(cr, c, scale.angle(0), kNumerals, "0", Face::SansBold, 38, kWhite);

    set_colour(cr, kWhite);
    use_font(cr, Face::SansBold, 24);
    text_centred(cr, {c.x + 48, c.y - 60}, "x1000");
    use_font(cr, Face::SansBold, 21);
    text_centred(cr, {c.x + 48, c.y + 60}, "FT / MIN");

    // UP and DN with arrows, beside the 0 where climb and descent part.
    use_font(cr, Face::SansBold, 19);
    text_centred(cr, {c.x - 78, c.y - 40}, "UP");
    text_centred(cr, {c.x - 78, c.y + 40}, "DN");
    auto arrow = [&](double y, double dir) {
        cairo_move_to(cr, c.x - 78, y);
        cairo_line_to(cr, c.x - 70, y + 10 * dir);
        cairo_line_to(cr, c.x - 86, y + 10 * dir);
        cairo_close_path(cr);
        cairo_fill(cr);
    };
    arrow(c.y - 68, 1);
    arrow(c.y + 68, -1);
}

void draw_needle(cairo_t* cr, const BitmapInfo&) {
    const Point p{double(vsi_needle.header.offset_x), double(vsi_needle.header.offset_y)};
    // The dark hub has two lobes: the pivot cap and a counterweight on the far
    // side, joined by a short arm.
    const Colour body = rgb(62, 62, 66);
    const Colour rim = rgb(96, 96, 102);
    const double weight_x = p.x - 92;
    set_colour(cr, rim);
    cairo_arc(cr, weight_x, p.y, 27, 0, 2 * std::numbers::pi);
    cairo_fill(cr);
    cairo_rectangle(cr, weight_x, p.y - 10, p.x - weight_x, 20);
    cairo_fill(cr);
    cairo_arc(cr, p.x, p.y, 23, 0, 2 * std::numbers::pi);
    cairo_fill(cr);
    set_colour(cr, body);
    cairo_arc(cr, weight_x, p.y, 25, 0, 2 * std::numbers::pi);
    cairo_fill(cr);
    cairo_rectangle(cr, weight_x, p.y - 8, p.x - weight_x, 16);
    cairo_fill(cr);
    cairo_arc(cr, p.x, p.y, 21, 0, 2 * std::numbers::pi);
    cairo_fill(cr);

    // The white blade reaches the middle of the marks' band.
    set_colour(cr, kPureWhite);
    cairo_move_to(cr, p.x + 12, p.y - 6);
    cairo_line_to(cr, p.x + 176, p.y - 3.5);
    cairo_line_to(cr, p.x + 200, p.y);
    cairo_line_to(cr, p.x + 176, p.y + 3.5);
    cairo_line_to(cr, p.x + 12, p.y + 6);
    cairo_close_path(cr);
    cairo_fill(cr);
    hub(cr, p, 9, rgb(110, 110, 116));
}

const PictureArt kPictures[] = {{"vsi.dial", draw_dial}, {"vsi.needle", draw_needle}};

}  // namespace

extern const ArtFile art_file_vsi{"vsi", kPictures};

}  // namespace wex::art
