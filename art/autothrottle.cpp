// art/autothrottle.cpp — the autothrottle head: the AT push button
// with the grey bar its engaged light sits on, the SPD knob below it, the
// target and preset windows on the right with the small set button between
// them, and the AUTO - THROTTLE legend.
#include <algorithm>

#include "gauges/heads/heads.h"
#include "art/art.h"
#include "art/draw.h"
#include "art/head_parts.h"

namespace wex::art {
namespace {

Rect spot(int child) { return rect_of(autothrottle_mouse[3 + child]); }

// Legends with capitals 10 px tall, legible at half size.
constexpr double kLegendSize = 14;

// The grey bar at the AT button's right end: the light's 4 x 13 frame with a
// pixel of bar showing all round.
Rect light_bar() {
    return Rect{double(autothrottle_light.header.position_x), double(autothrottle_light.header.position_y), 4, 13}
        .grown(1);
}

void draw_head(cairo_t* cr, const BitmapInfo& info) {
    const double w = info.width, h = info.height;
    faceplate(cr, w, h, 6, 0, 0);

    // AT button (child 9), lettered on its left, the bar on its right.
    const Rect at = spot(9).grown(-1.5);
    push_button(cr, at, "", 0);
    const Rect bar = light_bar();
    legend(cr, {(at.x + bar.x) / 2, at.centre().y}, "AT", 15);  // on the button itself
    cairo_rectangle(cr, bar.x, bar.y, bar.w, bar.h);
    set_colour(cr, rgb(128, 128, 128));
    cairo_fill(cr);

    // SPD knob over its two halves (children 4 and 0).
    const Rect down = spot(4), up = spot(0);
    const Point knob_centre{(down.x + up.right()) / 2, (down.y + down.bottom()) / 2};
    const double knob_radius = std::min(up.right() - down.x, down.h) / 2 - 4;
    pointer_knob(cr, knob_centre, knob_radius, 270);
    legend(cr, {knob_centre.x, down.bottom() + 9}, "SPD", kLegendSize);

    // The two windows and the set button (child 8) between them.
    for (const StringElement* s : {&autothrottle_target_window, &autothrottle_preset_window})
        display_window(cr, box_of(*s).grown(3), 2);
    const Rect set = spot(8).grown(-3);
    push_button(cr, set, "", 0);
    const Point c = set.centre();
    cairo_new_path(cr);
    cairo_move_to(cr, c.x, c.y - 5);
    cairo_line_to(cr, c.x + 5, c.y + 3.5);
    cairo_line_to(cr, c.x - 5, c.y + 3.5);
    cairo_close_path(cr);
    set_colour(cr, kLegend);
    cairo_fill(cr);

    // As large as the plate's width allows, up to the other legends' size.
    use_font(cr, Face::SansBold, kLegendSize);
    const double across = text_size(cr, "AUTO - THROTTLE").x;
    legend(cr, {w / 2, h - 11}, "AUTO - THROTTLE", std::min(kLegendSize, kLegendSize * (w - 16) / across));
}

const PictureArt kPictures[] = {{"autothrottle.head", draw_head}};

}  // namespace

extern const ArtFile art_file_autothrottle{"autothrottle", kPictures};

}  // namespace wex::art
