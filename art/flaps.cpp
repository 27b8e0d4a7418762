// art/flaps.cpp — the flaps indicator's dial and needle, and the flap
// lever's plate with the lever at each detent.
//
// The indicator's UP, MID and DOWN marks are drawn on its table's points, seen
// from the needle's pivot, so the needle meets each mark at its position. The
// lever's knob is drawn level with its click area; each lever frame repeats
// the whole plate, so it covers the plate exactly and has no edge of its own.
#include <cmath>
#include <numbers>
#include <string>

#include "gauges/airframe/airframe.h"
#include "art/art.h"
#include "art/draw.h"

namespace wex::art {
namespace {

// [SECTION] Indicator

// The table points lie 128 to 138 px out: the strokes stand over them, the
// needle's tip reaches into the strokes, and the names stand outside them.
constexpr DialRadii kRadii{.face = 206, .marks_outer = 156};
constexpr double kArcOuter = 150;
constexpr double kNeedleTip = 142;
constexpr double kNames = 179;

void draw_dial(cairo_t* cr, const BitmapInfo& info) {
    Dial dial(cr, flaps_needle, flaps_table, kRadii);
    const Point c = dial.pivot();
    screwed_plate(cr, info.width, info.height);
    dial.case_and_face();

    // The travel as a white arc from UP to DOWN, with a stroke per 20 degrees of
    // flap up to MID and per 30 beyond it, and the three positions heavy.
    arc_band(cr, c, kArcOuter - 4, kArcOuter, dial.angle(0), dial.angle(180), kWhite);
    for (double v : {20.0, 40.0, 90.0, 120.0, 150.0}) radial_tick(cr, c, dial.angle(v), kArcOuter, 16, 3.5, kWhite);
    dial.ticks({0.0, 60.0, 180.0}, 32, 7);

    const DialLabel names[] = {{0, "UP"}, {60, "MID"}, {180, "DOWN"}};
    for (const DialLabel& l : names) numeral(cr, c, dial.angle(l.reading), kNames, l.text, Face::SansBold, 22, kWhite);

    // Left of the hub, beyond the counterweight's reach.
    set_colour(cr, kWhite);
    use_font(cr, Face::SansBold, 30);
    text_centred(cr, {c.x - 120, c.y}, "FLAPS");
}

// The dials' needle, pointing right, with a counterweight.
void paint_needle(cairo_t* cr) {
    dial_needle(cr, needle_offset(flaps_needle),
                {.reach = kNeedleTip, .width = 14, .hub = 17, .cap = 6, .weight_reach = 59, .weight = 15});
}

// Hard-edged: the white blade turns over the white arc and strokes, where an
// edge blended toward the face would show as grey notches.
void draw_needle(cairo_t* cr, const BitmapInfo&) {
    hard_edged(cr, [](cairo_t* layer) { paint_needle(layer); });
}

// [SECTION] Lever

constexpr Colour kPlate = rgb(58, 60, 64);
constexpr Colour kSlot = rgb(12, 12, 13);
constexpr double kSlotX = 84.5;  // the click areas' middle
constexpr double kSlotWidth = 18;
constexpr double kNameClearance = 14;

double detent_y(int k) { return kFlapAreas[k].y + kFlapAreas[k].height / 2.0; }

void plate(cairo_t* cr, const BitmapInfo& info) {
    const double w = info.width, h = info.height;
    set_colour(cr, rgb(30, 31, 33));
    cairo_paint(cr);
    cairo_rectangle(cr, 4, 4, w - 8, h - 8);
    set_colour(cr, kPlate);
    cairo_fill(cr);
    for (Point s : {Point{18, 18}, Point{w - 18, 18}, Point{18, h - 18}, Point{w - 18, h - 18}}) screw(cr, s, 8);

    // The slot, from above UP to below DOWN, with a notch at each detent.
    rounded_box_path(cr, kSlotX - kSlotWidth / 2, detent_y(0) - 24, kSlotWidth, detent_y(2) - detent_y(0) + 48, 9);
    set_colour(cr, kSlot);
    cairo_fill(cr);
    for (int k = 0; k < 3; ++k) {
        cairo_rectangle(cr, kSlotX + kSlotWidth / 2 + 40, detent_y(k) - 1.5, 12, 3);
        set_colour(cr, kWhite);
        cairo_fill(cr);
    }
    // The names right of their marks, as large as lets the longest, DOWN,
    // end kNameClearance short of the plate's edge, so that even at half size
    // its last letter stays apart from the edge.
    const char* names[3] = {"UP", "MID", "DOWN"};
    const double names_left = kSlotX + 64;  // just right of the marks
    set_colour(cr, kWhite);
    use_font(cr, Face::SansBold, 22);
    const double room = (w - 4 - kNameClearance) - names_left;
    const double widest = text_size(cr, "DOWN").x;
    if (widest > room) use_font(cr, Face::SansBold, 22 * room / widest);
    for (int k = 0; k < 3; ++k) text_left(cr, {names_left, detent_y(k)}, names[k]);
    use_font(cr, Face::SansBold, 20);
    text_centred(cr, {w / 2, h - 30}, "FLAPS");
}

void draw_face(cairo_t* cr, const BitmapInfo& info) { plate(cr, info); }

// The knob: a wing section on a short stem, seen from the front.
template <int Detent>
void draw_lever(cairo_t* cr, const BitmapInfo& info) {
    plate(cr, info);
    const double y = detent_y(Detent);
    set_colour(cr, rgb(150, 150, 156));
    cairo_rectangle(cr, kSlotX - 4, y - 4, 8, 8);
    cairo_fill(cr);
    cairo_pattern_t* shade = cairo_pattern_create_linear(0, y - 17, 0, y + 17);
    cairo_pattern_add_color_stop_rgb(shade, 0, 0.96, 0.96, 0.95);
    cairo_pattern_add_color_stop_rgb(shade, 1, 0.62, 0.62, 0.64);
    cairo_new_path(cr);
    cairo_move_to(cr, kSlotX - 46, y + 4);
    cairo_curve_to(cr, kSlotX - 44, y - 16, kSlotX + 10, y - 18, kSlotX + 46, y - 2);
    cairo_curve_to(cr, kSlotX + 48, y + 6, kSlotX + 20, y + 14, kSlotX - 40, y + 13);
    cairo_curve_to(cr, kSlotX - 46, y + 12, kSlotX - 47, y + 8, kSlotX - 46, y + 4);
    cairo_close_path(cr);
    cairo_set_source(cr, shade);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(shade);
    set_colour(cr, rgb(40, 40, 42));
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
}

const PictureArt kPictures[] = {
    {"flaps.dial", draw_dial},           {"flaps.needle", draw_needle},        {"flap_selector.face", draw_face},
    {"flap_selector.up", draw_lever<0>}, {"flap_selector.mid", draw_lever<1>}, {"flap_selector.down", draw_lever<2>},
};

}  // namespace

extern const ArtFile art_file_flaps{"flaps", kPictures};

}  // namespace wex::art
