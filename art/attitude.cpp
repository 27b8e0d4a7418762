// art/attitude.cpp — the attitude indicator: case, sphere, miniature
// aircraft and bank pointer.
//
// The sphere is a sprite turned about the case's centre and seen through a disc
// mask; the bank pointer turns with it over a fixed bank scale on the lower arc
// of the case. Positions, pivots and the pitch scale are read from the gauge's
// element records so the pictures cannot drift from what the runtime does.
#include <cmath>
#include <cstdlib>
#include <numbers>
#include <string>

#include "gauges/flight/flight.h"
#include "art/art.h"
#include "art/draw.h"

namespace wex::art {
namespace {

constexpr double kTurn = 2 * std::numbers::pi;
constexpr Colour kSkyCap = rgb(74, 96, 124);
constexpr Colour kGroundLens = rgb(104, 66, 34);
// What the moving parts lie on: the sphere's sky and ground near the horizon.
constexpr Colour kSkyMiddle = rgb(138, 162, 189);
constexpr Colour kGroundMiddle = rgb(70, 45, 24);

Point pivot_on_gauge() { return needle_pivot(attitude_bank_pointer); }

// The sphere's window: the mask's disc where the sprite element puts the mask.
Point window_centre() {
    const BitmapInfo* mask = find_bitmap(attitude_sphere.header.bitmap_id + 1);
    return {attitude_sphere.header.position_x + mask->mask.cx, attitude_sphere.header.position_y + mask->mask.cy};
}
double window_radius() { return find_bitmap(attitude_sphere.header.bitmap_id + 1)->mask.r; }

void draw_case(cairo_t* cr, const BitmapInfo& info) {
    const Point c = pivot_on_gauge();
    round_bezel(cr, c, info.width / 2.0 - 4, 222);
    dial_face(cr, c, 222, kFace);

    // The opening, a little inside the mask's disc so that the sphere covers
    // its edge and no gap shows; a grey lip round it.
    const Point w = window_centre();
    const double opening = window_radius() - 1.5;
    set_colour(cr, rgb(54, 54, 58));
    cairo_arc(cr, w.x, w.y, opening + 6, 0, kTurn);
    cairo_fill(cr);
    set_colour(cr, kTransparentPaint);
    cairo_arc(cr, w.x, w.y, opening, 0, kTurn);
    cairo_fill(cr);

    // Bank scale on the lower arc, read against the pointer's downward wedge:
    // 10 and 20, 30, 60 and 90 long, 45 short, on both sides of straight down.
    const double from = opening + 9;
    for (int side = -1; side <= 1; side += 2) {
        for (int bank : {10, 20}) radial_tick(cr, c, 90 + side * bank, from + 21, 21, 4, kWhite);
        for (int bank : {30, 60, 90}) radial_tick(cr, c, 90 + side * bank, from + 38, 38, 6, kWhite);
        radial_tick(cr, c, 90 + side * 45, from + 14, 14, 4, kWhite);
    }
    // The fixed index, pointing up at the pointer's wedge.
    set_colour(cr, kWhite);
    cairo_move_to(cr, c.x, c.y + opening + 6);
    cairo_line_to(cr, c.x + 12, c.y + opening + 34);
    cairo_line_to(cr, c.x - 12, c.y + opening + 34);
    cairo_close_path(cr);
    cairo_fill(cr);

    use_font(cr, Face::SansBold, 15);
    set_colour(cr, kWhite);
    text_centred(cr, {c.x, c.y - opening - 24}, "ATTITUDE");

    // The caging knob.
    knob(cr, {c.x + 186, c.y + 186}, 34, 30);
}

// Sky above row 256, ground from it down; the ladder's marks every 5 units with
// the 20s labelled, at the sprite's own pitch scale from the horizon. The end
// rows are plain sky and plain ground: the renderer repeats a sprite's edge
// beyond it, so at the ends of the pitch travel the window still reads.
constexpr double kPlainEnd = 12;
constexpr double kLabelBeside = 15;  // a label's middle off its line
constexpr double kLabelIn = 12;      // and in from the line's end

void draw_sphere(cairo_t* cr, const BitmapInfo& info) {
    const double w = info.width, h = info.height, horizon = h / 2;
    cairo_pattern_t* sky = cairo_pattern_create_linear(0, kPlainEnd, 0, horizon);
    cairo_pattern_add_color_stop_rgb(sky, 0, 0.72, 0.80, 0.88);
    cairo_pattern_add_color_stop_rgb(sky, 1, 0.36, 0.47, 0.60);
    cairo_rectangle(cr, 0, 0, w, horizon);
    cairo_set_source(cr, sky);
    cairo_fill(cr);
    cairo_pattern_destroy(sky);
    cairo_pattern_t* ground = cairo_pattern_create_linear(0, horizon, 0, h - kPlainEnd);
    cairo_pattern_add_color_stop_rgb(ground, 0, 0.34, 0.22, 0.11);
    cairo_pattern_add_color_stop_rgb(ground, 1, 0.09, 0.06, 0.04);
    cairo_rectangle(cr, 0, horizon, w, h - horizon);
    cairo_set_source(cr, ground);
    cairo_fill(cr);
    cairo_pattern_destroy(ground);

    set_colour(cr, kPureWhite);
    cairo_rectangle(cr, 0, horizon - 1.5, w, 3);
    cairo_fill(cr);

    const double per_unit = attitude_sphere.y_scale;
    use_font(cr, Face::SansBold, 16);
    for (int pitch = -80; pitch <= 80; pitch += 5) {
        if (pitch == 0) continue;
        const double y = horizon - per_unit * pitch;
        const bool labelled = pitch % 20 == 0 && std::abs(pitch) <= 60;
        const double half = labelled ? 54 : (pitch % 10 == 0) ? 34 : 16;
        cairo_rectangle(cr, w / 2 - half, y - 1.25, 2 * half, 2.5);
        cairo_fill(cr);
        if (labelled) {
            // Under each end of its line, on the horizon's side: clear of the
            // wing bars when the line lies on them, and inside the window's rim.
            const std::string text = std::to_string(std::abs(pitch));
            const double below = pitch > 0 ? kLabelBeside : -kLabelBeside;
            text_centred(cr, {w / 2 - half + kLabelIn, y + below}, text);
            text_centred(cr, {w / 2 + half - kLabelIn, y + below}, text);
        }
    }
}

// Wing bars level with the case's centre, dipping to a V whose apex hangs under
// the centre dot at x = 135; a dark edge keeps it legible on the sky.
void paint_aircraft(cairo_t* cr, const BitmapInfo& info) {
    const double y = pivot_on_gauge().y - attitude_aircraft.header.position_y;
    const double dot = 135.5;
    const double span = info.width - 2 - dot;  // each wing as long as the right one fits
    auto shape = [&]() {
        cairo_move_to(cr, dot - span, y);
        cairo_line_to(cr, dot - 28, y);
        cairo_line_to(cr, dot, y + 16);
        cairo_line_to(cr, dot + 28, y);
        cairo_line_to(cr, dot + span, y);
    };
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_SQUARE);
    set_colour(cr, rgb(30, 30, 30));
    shape();
    cairo_set_line_width(cr, 9);
    cairo_stroke(cr);
    cairo_arc(cr, dot, y, 6.5, 0, kTurn);
    cairo_fill(cr);
    set_colour(cr, kYellow);
    shape();
    cairo_set_line_width(cr, 5.5);
    cairo_stroke(cr);
    cairo_arc(cr, dot, y, 4.5, 0, kTurn);
    cairo_fill(cr);
}

// Drawn upright: a sky-coloured lens along the top of the window and a ground-
// coloured lens at the bottom, each between the rim circle round the pivot and a
// circle through the same two ends that bulges inward; the bottom lens carries
// the white wedge that reads the bank scale. The top lens mirrors it, edged in
// white on its inner side, so the pair reads as one pointer across the sphere.
void lens(cairo_t* cr, Point p, double radius, double middle, double half, double bulge) {
    const Point right = polar(p, radius, middle - half), left = polar(p, radius, middle + half);
    const Point peak = polar(p, radius - bulge, middle);
    // The inner circle's centre lies on the pointer's axis beyond the peak.
    const double chord = std::hypot(right.x - left.x, right.y - left.y) / 2;
    const double sag = std::hypot(peak.x - (right.x + left.x) / 2, peak.y - (right.y + left.y) / 2);
    const double r = (chord * chord + sag * sag) / (2 * sag);
    const Point centre = polar(peak, r, middle);
    cairo_new_path(cr);
    cairo_arc(cr, p.x, p.y, radius, radians(middle - half), radians(middle + half));
    cairo_arc(cr, centre.x, centre.y, r, radians(direction(centre, left)), radians(direction(centre, right)));
    cairo_close_path(cr);
}

void draw_bank_pointer(cairo_t* cr, const BitmapInfo& info) {
    const Point p = needle_offset(attitude_bank_pointer);
    const double top = p.y - 1, bottom = info.height - 1 - p.y;

    // The top lens, 34 degrees wide and 22 px deep, on the sky.
    keyed(cr, kSkyMiddle, [&](cairo_t* cr) {
        set_colour(cr, kSkyCap);
        lens(cr, p, top, 270, 17, 22);
        cairo_fill_preserve(cr);
        cairo_save(cr);
        cairo_clip(cr);
        set_colour(cr, kPureWhite);
        lens(cr, p, top + 4, 270, 17, 26);
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
        cairo_restore(cr);
    });

    // The bottom lens: the rim circle over 38 degrees, bulging up to 32 px inside it.
    keyed(cr, kGroundMiddle, [&](cairo_t* cr) {
        set_colour(cr, kGroundLens);
        lens(cr, p, bottom, 90, 19, 32);
        cairo_fill(cr);

        set_colour(cr, kPureWhite);
        cairo_move_to(cr, p.x, p.y + bottom);
        cairo_line_to(cr, p.x + 11, p.y + bottom - 27);
        cairo_line_to(cr, p.x - 11, p.y + bottom - 27);
        cairo_close_path(cr);
        cairo_fill(cr);
    });
}

// The aircraft lies mostly on the sky.
void draw_aircraft(cairo_t* cr, const BitmapInfo& info) {
    keyed(cr, kSkyMiddle, [&](cairo_t* layer) { paint_aircraft(layer, info); });
}

const PictureArt kPictures[] = {
    {"attitude.case", draw_case},
    {"attitude.sphere", draw_sphere},
    {"attitude.aircraft", draw_aircraft},
    {"attitude.bank_pointer", draw_bank_pointer},
};

}  // namespace

extern const ArtFile art_file_attitude{"attitude", kPictures};

}  // namespace wex::art
