// art/turn.cpp — the turn and slip indicator: face, ball and needle.
//
// The needle hangs from a pivot near the bottom of the face, so its five marks
// sit on an arc round that pivot, not round the face's centre. The ball is a
// moving image seen through the tube's mask: the face only frames the tube, and
// paints its inside as the dark liquid the ball rolls in.
#include <algorithm>
#include <numbers>

#include "gauges/flight/flight.h"
#include "art/art.h"
#include "art/draw.h"

namespace wex::art {
namespace {

constexpr double kTurn = 2 * std::numbers::pi;
// The rate marks: straight up, and to each side at 12 degrees (the needle's
// reading for 540) and 21.5 degrees.
constexpr double kMarkAngles[] = {-21.5, -12, 0, 12, 21.5};
constexpr double kMarkInner = 300;
constexpr double kMarkLength = 36;
// The liquid in the tube, at its middle, where the ball rolls.
constexpr Colour kLiquid = rgb(24, 24, 27);

struct Tube {
    double x, y, w, h;
};
Tube tube() {
    const BitmapInfo* mask = find_bitmap(turn_ball.header.bitmap_id + 1);
    return {double(turn_ball.header.position_x), double(turn_ball.header.position_y), double(mask->width),
            double(mask->height)};
}

// The tube's outline grown by `g`: a rectangle with round ends.
void stadium(cairo_t* cr, const Tube& t, double g) {
    const double r = t.h / 2;
    cairo_new_sub_path(cr);
    cairo_arc(cr, t.x + t.w - r, t.y + r, r + g, -kTurn / 4, kTurn / 4);
    cairo_arc(cr, t.x + r, t.y + r, r + g, kTurn / 4, 3 * kTurn / 4);
    cairo_close_path(cr);
}

void draw_face(cairo_t* cr, const BitmapInfo& info) {
    const Point c{info.width / 2.0, info.height / 2.0};
    const double outer = std::min(info.width, info.height) / 2.0 - 2;
    round_bezel(cr, c, outer, outer - 16);
    dial_face(cr, c, outer - 16, kFace);

    const Point p = needle_pivot(turn_needle);
    for (double a : kMarkAngles)
        radial_tick(cr, p, 270 + a, kMarkInner + kMarkLength, kMarkLength, a == 0 ? 9 : 8, kWhite);
    use_font(cr, Face::SansBold, 26);
    set_colour(cr, kWhite);
    text_centred(cr, polar(p, kMarkInner + 10, 270 - 31), "L");
    text_centred(cr, polar(p, kMarkInner + 10, 270 + 31), "R");

    // The small panel at the upper left, inside the marks' arc: the rate the
    // side marks stand for.
    set_colour(cr, rgb(72, 72, 77));
    cairo_rectangle(cr, 92, 156, 66, 32);
    cairo_fill(cr);
    set_colour(cr, kInk);
    cairo_rectangle(cr, 95, 159, 60, 26);
    cairo_fill(cr);
    use_font(cr, Face::SansBold, 15);
    set_colour(cr, kWhite);
    text_centred(cr, {125, 172}, "2 MIN");

    // The glass tube: a metal rim, a bright glass edge, and inside the liquid,
    // lit along its upper and lower walls.
    const Tube t = tube();
    set_colour(cr, rgb(82, 82, 86));
    stadium(cr, t, 6);
    cairo_fill(cr);
    set_colour(cr, rgb(150, 150, 156));
    stadium(cr, t, 2);
    cairo_fill(cr);
    cairo_pattern_t* liquid = cairo_pattern_create_linear(0, t.y, 0, t.y + t.h);
    cairo_pattern_add_color_stop_rgb(liquid, 0, 0.21, 0.22, 0.23);
    cairo_pattern_add_color_stop_rgb(liquid, 0.25, 0.09, 0.09, 0.10);
    cairo_pattern_add_color_stop_rgb(liquid, 0.8, 0.10, 0.10, 0.11);
    cairo_pattern_add_color_stop_rgb(liquid, 1, 0.25, 0.26, 0.27);
    stadium(cr, t, 0);
    cairo_set_source(cr, liquid);
    cairo_fill(cr);
    cairo_pattern_destroy(liquid);

    // Lubber lines above and below the tube where a centred ball's edges fall.
    const double ball_w = find_bitmap(turn_ball.header.bitmap_id)->width;
    const double centred_left = t.x + (t.w - ball_w) / 2;
    set_colour(cr, kWhite);
    for (double x : {centred_left + 1, centred_left + ball_w - 1}) {
        cairo_rectangle(cr, x - 2, t.y - 22, 4, 15);
        cairo_rectangle(cr, x - 2, t.y + t.h + 7, 4, 15);
    }
    cairo_fill(cr);

    use_font(cr, Face::SansBold, 17);
    text_centred(cr, {c.x, t.y + t.h + 52}, "TURN & SLIP");
}

// A grey ball on pure black, lit from the upper left, resting low in its
// picture so it rides along the tube's middle.
void paint_ball(cairo_t* cr, const BitmapInfo& info) {
    const Point b{info.width / 2.0, info.height - 34.0};
    const double r = info.width / 2.0 - 1;
    cairo_pattern_t* shade = cairo_pattern_create_radial(b.x - 10, b.y - 11, 2, b.x, b.y, r);
    cairo_pattern_add_color_stop_rgb(shade, 0, 0.92, 0.92, 0.92);
    cairo_pattern_add_color_stop_rgb(shade, 0.35, 0.62, 0.62, 0.63);
    cairo_pattern_add_color_stop_rgb(shade, 1, 0.26, 0.26, 0.27);
    cairo_arc(cr, b.x, b.y, r, 0, kTurn);
    cairo_set_source(cr, shade);
    cairo_fill(cr);
    cairo_pattern_destroy(shade);
}

// The ball lies on the tube's dark liquid.
void draw_ball(cairo_t* cr, const BitmapInfo& info) {
    keyed(cr, kLiquid, [&](cairo_t* layer) { paint_ball(layer, info); });
}

// Drawn pointing up from its pivot: a dark tapering needle, white where it
// meets the marks, on the dials' hub and cap.
void paint_needle(cairo_t* cr, const BitmapInfo& info) {
    const Point p = needle_offset(turn_needle);
    const double white_from = 80;
    set_colour(cr, rgb(72, 72, 78));
    cairo_move_to(cr, p.x - 5, p.y);
    cairo_line_to(cr, p.x - 2.6, white_from - 2);
    cairo_line_to(cr, p.x + 2.6, white_from - 2);
    cairo_line_to(cr, p.x + 5, p.y);
    cairo_close_path(cr);
    cairo_fill(cr);
    set_colour(cr, kPureWhite);
    cairo_move_to(cr, p.x - 2.7, white_from);
    cairo_line_to(cr, p.x - 2.5, 7);
    cairo_line_to(cr, p.x, 0);
    cairo_line_to(cr, p.x + 2.5, 7);
    cairo_line_to(cr, p.x + 2.7, white_from);
    cairo_close_path(cr);
    cairo_fill(cr);
    hub(cr, p, std::min(p.x, info.width - p.x) - 0.5, kHubShade);
    hub(cr, p, 8, kCapShade);
}

// Hard-edged: its white blade crosses white marks, where an edge blended
// toward the face would show grey notches.
void draw_needle(cairo_t* cr, const BitmapInfo& info) {
    hard_edged(cr, [&](cairo_t* layer) { paint_needle(layer, info); });
}

const PictureArt kPictures[] = {
    {"turn.face", draw_face},
    {"turn.ball", draw_ball},
    {"turn.needle", draw_needle},
};

}  // namespace

extern const ArtFile art_file_turn{"turn", kPictures};

}  // namespace wex::art
