// art/vsi.cpp — the vertical speed indicator: its dial and its needle.
//
// Every mark is placed through the needle's own table, seen from the needle's
// pivot, so the needle meets the mark for each reading; the scale is spread
// out near 0, where a pilot reads it most.
#include <string>
#include <vector>

#include "gauges/flight/flight.h"
#include "art/art.h"
#include "art/draw.h"

namespace wex::art {
namespace {

// Radii on the dial, from the pivot. The table's points lie about 196 px out,
// inside the marks' band, and the needle's tip reaches just into it.
constexpr DialRadii kRadii{.face = 204, .marks_outer = 200};

void draw_dial(cairo_t* cr, const BitmapInfo&) {
    Dial dial(cr, vsi_needle, vsi_table, kRadii);
    const Point c = dial.pivot();
    dial.case_and_face();

    std::vector<double> minor, middle, major;
    for (int side = -1; side <= 1; side += 2) {
        for (int tenth = 1; tenth < 10; ++tenth)
            if (tenth != 5) minor.push_back(side * tenth / 10.0);
        for (double v : {1.5, 2.5, 3.5, 4.5, 5.5}) minor.push_back(side * v);
        for (double v : {3.0, 5.0}) middle.push_back(side * v);
        for (double v : {0.5, 1.0, 2.0, 4.0, 6.0}) major.push_back(side * v);
    }
    dial.ticks(minor, 12, 2.5);
    dial.ticks(middle, 18, 3.5);
    dial.ticks(major, 28, 5);
    dial.ticks({0.0}, 30, 6);

    std::vector<DialLabel> labels;
    for (int side = -1; side <= 1; side += 2)
        for (const DialLabel& l : {DialLabel{0.5, ".5"}, {1, "1"}, {2, "2"}, {4, "4"}})
            labels.push_back({side * l.reading, l.text});
    dial.numerals(labels, Face::SansBold, 34);
    dial.numerals({{0, "0"}}, Face::SansBold, 38);
    // The two 6 marks meet near 3 o'clock: one 6 between them names both.
    {
        const double a = (dial.angle(6) + dial.angle(-6) + 360) / 2;
        use_font(cr, Face::SansBold, 34);
        set_colour(cr, kWhite);
        text_centred(cr, polar(c, numeral_radius(cr, "6", a, dial.ring_inner(), kNumeralClearance), a), "6");
    }

    // The captions right of the hub, beyond the counterweight's reach.
    set_colour(cr, kWhite);
    use_font(cr, Face::SansBold, 24);
    text_centred(cr, {c.x + 58, c.y - 76}, multiplier_caption("", 1000));
    use_font(cr, Face::SansBold, 21);
    text_centred(cr, {c.x + 58, c.y + 76}, "FT / MIN");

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

// The dials' needle; its counterweight stays within 58 px of the pivot, clear
// of the captions whichever way the needle points, and the blade reaches the
// middle of the marks' band.
void draw_needle_body(cairo_t* cr) {
    dial_needle(cr, needle_offset(vsi_needle),
                {.reach = 200, .width = 12, .hub = 21, .cap = 9, .weight_reach = 58, .weight = 14});
}

// Hard-edged: its white blade crosses the white 0 mark, where an edge blended
// toward the face would show a forked tip.
void draw_needle(cairo_t* cr, const BitmapInfo&) { hard_edged(cr, draw_needle_body); }

const PictureArt kPictures[] = {{"vsi.dial", draw_dial}, {"vsi.needle", draw_needle}};

}  // namespace

extern const ArtFile art_file_vsi{"vsi", kPictures};

}  // namespace wex::art
