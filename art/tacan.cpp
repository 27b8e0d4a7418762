// art/tacan.cpp — the TACAN control head: its title over the display
// window of the two channel lines, the bracket marks that frame the whole- and
// half-channel step spots under the window, the transfer toggle at the lower
// left and the MODE/OFF selector at the lower right.
#include <algorithm>
#include <cmath>

#include "gauges/heads/heads.h"
#include "art/art.h"
#include "art/draw.h"
#include "art/head_parts.h"

namespace wex::art {
namespace {

Rect spot(int child) { return rect_of(tacan_mouse[3 + child]); }

// A small arrowhead on a step spot: up or down.
void arrowhead(cairo_t* cr, Point c, double size, bool up) {
    const double d = up ? -1 : 1;
    cairo_new_path(cr);
    cairo_move_to(cr, c.x, c.y + d * size * 0.6);
    cairo_line_to(cr, c.x + size * 0.6, c.y - d * size * 0.4);
    cairo_line_to(cr, c.x - size * 0.6, c.y - d * size * 0.4);
    cairo_close_path(cr);
    set_colour(cr, mix(kLegend, kPlate, 0.3));
    cairo_fill(cr);
}

// A bracket under a pair of spots: a line with its ends turned up.
void bracket(cairo_t* cr, double x0, double x1, double y) {
    cairo_new_path(cr);
    cairo_move_to(cr, x0 + 0.5, y - 9);
    cairo_line_to(cr, x0 + 0.5, y);
    cairo_line_to(cr, x1 - 0.5, y);
    cairo_line_to(cr, x1 - 0.5, y - 9);
    cairo_set_line_width(cr, 2);
    set_colour(cr, kLegend);
    cairo_stroke(cr);
}

void draw_head(cairo_t* cr, const BitmapInfo& info) {
    const double w = info.width, h = info.height;
    faceplate(cr, w, h, 10, 20, 8);

    const Rect glass = bounds(box_of(tacan_active_line), box_of(tacan_standby_line)).grown(8);
    display_window(cr, glass, 5);
    legend(cr, {glass.centre().x, glass.y - 30}, "TACAN", 30);
    use_font(cr, Face::SansBold, 12);
    set_colour(cr, kLegend);
    text_centred(cr, {glass.x - 26, box_of(tacan_active_line).centre().y}, "USE");
    text_centred(cr, {glass.x - 26, box_of(tacan_standby_line).centre().y}, "STBY");

    // Spots 0 and 2 are the half steps (up right, down left), 1 and 3 the
    // whole channels (up right, down left).
    const Rect half_up = spot(0), chan_up = spot(1), half_down = spot(2), chan_down = spot(3);
    const double under = std::max({half_up.bottom(), chan_up.bottom(), half_down.bottom(), chan_down.bottom()}) + 6;
    bracket(cr, chan_down.x, chan_up.right(), under);
    bracket(cr, half_down.x, half_up.right(), under);
    legend(cr, {(chan_down.x + chan_up.right()) / 2, under + 13}, "CHAN", 11);
    legend(cr, {(half_down.x + half_up.right()) / 2, under + 13}, "X / Y", 11);
    arrowhead(cr, chan_down.centre(), 10, false);
    arrowhead(cr, chan_up.centre(), 10, true);
    // The wide spots share two columns; each arrow sits on its own part.
    arrowhead(cr, {half_down.x + (half_up.x - half_down.x) / 2, half_down.centre().y}, 12, false);
    arrowhead(cr, {half_down.right() + (half_up.right() - half_down.right()) / 2, half_up.centre().y}, 12, true);

    // Transfer toggle, thrown up toward its legend.
    const Rect xfr = spot(4);
    legend(cr, {xfr.centre().x, xfr.y - 14}, "XFR", 14);
    toggle_switch(cr, xfr.centre(), 30, true);

    // MODE/OFF selector.
    const Point mode{w - 92, xfr.centre().y + 12};
    selector(cr, mode, 31, {{200, "OFF"}, {250, "REC"}, {290, "T/R"}, {340, "A/A"}}, 290, 12);
    legend(cr, {mode.x, mode.y + 45}, "MODE", 13);
}

const PictureArt kPictures[] = {{"tacan.head", draw_head}};

}  // namespace

extern const ArtFile art_file_tacan{"tacan", kPictures};

}  // namespace wex::art
