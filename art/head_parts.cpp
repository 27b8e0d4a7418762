// art/head_parts.cpp — faceplates, windows, switches, buttons and
// knobs of the control heads.
#include "art/head_parts.h"

#include <algorithm>
#include <cmath>

namespace wex::art {

// Draws the parts that control-head pictures are put together from, and turns element and click
// boxes into Rects to place them by. The drawing functions paint straight onto the caller's
// context from back to front, so later shapes cover the middle of earlier ones and leave rims and
// frames showing. selector() builds on pointer_knob() and legend(), push_button() on legend(), and
// faceplate() on the private fastener(). Colour, line width and font stay as last set, so a caller
// must choose its own before drawing on.
Rect box_of(const StringElement& s) {
    return {double(s.header.position_x), double(s.header.position_y), double(s.box_width), double(s.box_height)};
}

Rect rect_of(const MouseRect& r) { return {double(r.x), double(r.y), double(r.width), double(r.height)}; }

// The smallest box holding both, with any gap between them: {0, 0, 10, 10} and {20, 5, 10, 10}
// give {0, 0, 30, 15}.
Rect bounds(Rect a, Rect b) {
    const double x = std::min(a.x, b.x), y = std::min(a.y, b.y);
    return {x, y, std::max(a.right(), b.right()) - x, std::max(a.bottom(), b.bottom()) - y};
}

namespace {

// A quarter-turn panel fastener: a domed head with a cross slot.
void fastener(cairo_t* cr, Point c, double radius) {
    // Clears any leftover path; otherwise the arc would be joined to its last point by a line.
    cairo_new_path(cr);
    cairo_arc(cr, c.x, c.y, radius + 1.5, 0, 2 * M_PI);
    set_colour(cr, kPlateDark);
    cairo_fill(cr);
    screw(cr, c, radius, 45);
    // The bar is drawn about the origin, so the origin is moved to the fastener's centre before
    // turning. At radius 10 it reaches 8 px each way, 2 short of the rim. The restore undoes both
    // moves for the next fastener.
    cairo_save(cr);
    cairo_translate(cr, c.x, c.y);
    cairo_rotate(cr, radians(-45));
    cairo_rectangle(cr, -radius * 0.12, -radius * 0.8, radius * 0.24, radius * 1.6);
    set_colour(cr, rgb(20, 20, 21));
    cairo_fill(cr);
    cairo_restore(cr);
}

}  // namespace

void faceplate(cairo_t* cr, double width, double height, double corner, double inset, double fastener_radius) {
    // One pixel in on each side: the 2 px edge stroke is centred on this outline, so its outer
    // half ends exactly at the bitmap's border.
    const Rect plate{1, 1, width - 2, height - 2};
    case_edge(cr, [&](cairo_t* l) {
        rounded_box_path(l, plate.x, plate.y, plate.w, plate.h, corner);
        cairo_fill(l);
    });
    rounded_box_path(cr, plate.x, plate.y, plate.w, plate.h, corner);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 0, height);
    cairo_pattern_add_color_stop_rgb(p, 0, 0.235, 0.247, 0.27);
    cairo_pattern_add_color_stop_rgb(p, 1, 0.17, 0.18, 0.20);
    cairo_set_source(cr, p);
    // Keeps the outline, which the edge stroke below uses again.
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    // A lit upper edge and a dark lower one: the plate stands off the panel.
    cairo_set_line_width(cr, 2);
    set_colour(cr, rgb(92, 96, 102));
    cairo_stroke(cr);
    // The outer stroke covers 1 px inside the outline and this 1 px line runs from 2 to 3 px
    // inside, so a thin strip of plate shows between them. The corner radius is kept at 1 or more
    // for plates with small corners.
    const Rect lip = plate.grown(-2.5);
    rounded_box_path(cr, lip.x, lip.y, lip.w, lip.h, std::max(1.0, corner - 2));
    cairo_set_line_width(cr, 1);
    set_colour(cr, rgb(30, 31, 34));
    cairo_stroke(cr);
    // A radius of zero leaves the plate without fasteners, and inset is then unused.
    if (fastener_radius > 0) {
        for (Point c : {Point{inset, inset}, Point{width - inset, inset}, Point{inset, height - inset},
                        Point{width - inset, height - inset}})
            fastener(cr, c, fastener_radius);
    }
}

void display_window(cairo_t* cr, Rect glass, double frame) {
    // The frame: a bevel, dark above and lit below, as a recess is.
    const Rect bevel = glass.grown(frame);
    rounded_box_path(cr, bevel.x, bevel.y, bevel.w, bevel.h, frame + 2);
    // The gradient spans the whole frame, not just the glass: glass from y 50 to 80 with a frame
    // of 4 shades from 46 to 84. The glass is then painted over the middle, leaving a ring as wide
    // as the frame.
    cairo_pattern_t* p = cairo_pattern_create_linear(0, glass.y - frame, 0, glass.bottom() + frame);
    cairo_pattern_add_color_stop_rgb(p, 0, 0.09, 0.095, 0.10);
    cairo_pattern_add_color_stop_rgb(p, 1, 0.40, 0.42, 0.45);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    rounded_box_path(cr, glass.x, glass.y, glass.w, glass.h, 3);
    set_colour(cr, kGlass);
    cairo_fill(cr);
}

void toggle_switch(cairo_t* cr, Point c, double size, bool up) {
    // Hex bushing and nut.
    cairo_new_path(cr);
    // Six corners, 60 degrees apart, at 0.62 of the size from the centre.
    for (int i = 0; i < 6; ++i) {
        const Point v = polar(c, size * 0.62, 30 + 60 * i);
        if (i == 0) cairo_move_to(cr, v.x, v.y);
        else cairo_line_to(cr, v.x, v.y);
    }
    cairo_close_path(cr);
    set_colour(cr, rgb(150, 152, 156));
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 1.5);
    set_colour(cr, rgb(70, 72, 76));
    cairo_stroke(cr);
    cairo_new_path(cr);
    cairo_arc(cr, c.x, c.y, size * 0.36, 0, 2 * M_PI);
    set_colour(cr, rgb(96, 98, 102));
    cairo_fill(cr);
    // The lever, tapering toward a rounded tip, seen foreshortened.
    const double dir = up ? -1 : 1;
    const double tip_y = c.y + dir * size * 0.95, tip_r = size * 0.2;
    cairo_new_path(cr);
    cairo_move_to(cr, c.x - size * 0.14, c.y);
    cairo_line_to(cr, c.x - tip_r * 0.8, tip_y);
    cairo_line_to(cr, c.x + tip_r * 0.8, tip_y);
    cairo_line_to(cr, c.x + size * 0.14, c.y);
    cairo_close_path(cr);
    // Placed in the context's coordinates and not the shape's, so the lever and its round tip
    // share one continuous shading. It is used for both fills and so released only after the
    // second.
    cairo_pattern_t* p = cairo_pattern_create_linear(c.x - size * 0.2, 0, c.x + size * 0.2, 0);
    cairo_pattern_add_color_stop_rgb(p, 0, 0.45, 0.46, 0.48);
    cairo_pattern_add_color_stop_rgb(p, 0.4, 0.92, 0.92, 0.93);
    cairo_pattern_add_color_stop_rgb(p, 1, 0.38, 0.39, 0.41);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_new_path(cr);
    cairo_arc(cr, c.x, tip_y, tip_r, 0, 2 * M_PI);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

void push_button(cairo_t* cr, Rect r, const std::string& text, double text_size) {
    // Painted first and 1.5 px larger, so only a dark rim shows round the button's face.
    const Rect rim = r.grown(1.5);
    rounded_box_path(cr, rim.x, rim.y, rim.w, rim.h, 3.5);
    set_colour(cr, rgb(24, 25, 27));
    cairo_fill(cr);
    rounded_box_path(cr, r.x, r.y, r.w, r.h, 2.5);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, r.y, 0, r.bottom());
    cairo_pattern_add_color_stop_rgb(p, 0, 0.30, 0.31, 0.33);
    cairo_pattern_add_color_stop_rgb(p, 1, 0.16, 0.165, 0.18);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    // An empty text leaves the button blank, for a caller that draws its own marking.
    if (!text.empty()) legend(cr, r.centre(), text, text_size);
}

void pointer_knob(cairo_t* cr, Point c, double radius, double angle) {
    cairo_new_path(cr);
    cairo_arc(cr, c.x, c.y, radius + 2, 0, 2 * M_PI);
    set_colour(cr, rgb(22, 22, 24));
    cairo_fill(cr);
    // The last argument follows the radius, cut to a whole number, but is at least 12: radius 9
    // gives 12 and 20.7 gives 20.
    knob(cr, c, radius, std::max(12, static_cast<int>(radius)));
    // The pointer line runs from 0.25 to 0.78 of the radius, so at radius 20 it goes from 5 to
    // 15.6 px and stays clear of hub and rim.
    const Point a = polar(c, radius * 0.25, angle), b = polar(c, radius * 0.78, angle);
    cairo_new_path(cr);
    cairo_move_to(cr, a.x, a.y);
    cairo_line_to(cr, b.x, b.y);
    cairo_set_line_width(cr, std::max(1.5, radius * 0.09));
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    set_colour(cr, kLegend);
    cairo_stroke(cr);
    // The cap is part of the context's state; left round, it would lengthen strokes drawn later.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
}

// The pointing angle is not matched against the stops, so the caller must pass a stop's own angle
// for the line to meet its mark.
void selector(cairo_t* cr, Point centre, double radius, std::initializer_list<SelectorStop> stops, double pointing,
              double legend_size) {
    for (const SelectorStop& s : stops) {
        // The marks start 3 px beyond the knob's dark ring, which is 2 px wide. At radius 20 a
        // mark runs from 25 to 31 and its legend is centred at 42.
        const Point p0 = polar(centre, radius + 5, s.angle), p1 = polar(centre, radius + 11, s.angle);
        cairo_new_path(cr);
        cairo_move_to(cr, p0.x, p0.y);
        cairo_line_to(cr, p1.x, p1.y);
        cairo_set_line_width(cr, 2);
        set_colour(cr, kLegend);
        cairo_stroke(cr);
        legend(cr, polar(centre, radius + 22, s.angle), s.legend, legend_size);
    }
    pointer_knob(cr, centre, radius, pointing);
}

void legend(cairo_t* cr, Point centre, const std::string& text, double size, bool bold) {
    use_font(cr, bold ? Face::SansBold : Face::Sans, size);
    set_colour(cr, kLegend);
    text_centred(cr, centre, text);
}

}  // namespace wex::art
