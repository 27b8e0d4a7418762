// resources/art/hsi_buttons.cpp — the HSI's two push buttons: the source
// selector, lettered VOR ILS above and VOR2 below, and the HSI SEL lamp. Each
// icon frame is the whole button, frame and face and legends, lit or dark, so
// the frame alone decides what the pilot sees.
#include <cmath>
#include <numbers>
#include <string>

#include "resources/art/art.h"
#include "resources/art/draw.h"

namespace wex::art {
namespace {

constexpr double kTurn = 2 * std::numbers::pi;

constexpr Colour kFrameGrey = rgb(168, 170, 174);
constexpr Colour kFrameShade = rgb(110, 112, 116);
constexpr Colour kButtonFace = rgb(42, 43, 47);
constexpr Colour kGreenLit = rgb(70, 255, 110);
constexpr Colour kGreenDark = rgb(22, 72, 34);
constexpr Colour kOrangeLit = rgb(255, 150, 30);
constexpr Colour kOrangeDark = rgb(88, 52, 16);

void rounded_rect(cairo_t* cr, double x, double y, double w, double h, double r) {
    cairo_new_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -kTurn / 4, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, kTurn / 4);
    cairo_arc(cr, x + r, y + h - r, r, kTurn / 4, kTurn / 2);
    cairo_arc(cr, x + r, y + r, r, kTurn / 2, 3 * kTurn / 4);
    cairo_close_path(cr);
}

// The button without legends: a light grey rounded frame, lit from above,
// round a dark grey face, and a faint line parting the face's two halves.
void button_body(cairo_t* cr, const BitmapInfo& info) {
    const double w = info.width, h = info.height;
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 0, h);
    cairo_pattern_add_color_stop_rgb(p, 0, kFrameGrey.r, kFrameGrey.g, kFrameGrey.b);
    cairo_pattern_add_color_stop_rgb(p, 1, kFrameShade.r, kFrameShade.g, kFrameShade.b);
    rounded_rect(cr, 3, 3, w - 6, h - 6, 20);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    set_colour(cr, rgb(28, 28, 31));
    rounded_rect(cr, 15, 15, w - 30, h - 30, 10);
    cairo_fill(cr);
    set_colour(cr, kButtonFace);
    rounded_rect(cr, 18, 18, w - 36, h - 36, 8);
    cairo_fill(cr);
    set_colour(cr, rgb(30, 30, 33));
    cairo_rectangle(cr, 24, h / 2 - 1, w - 48, 2);
    cairo_fill(cr);
}

// A lit legend glows a little onto the face round it.
void legend(cairo_t* cr, Point centre, const std::string& text, double size, Colour c, bool lit) {
    use_font(cr, Face::SansBold, size);
    if (lit) {
        for (int r = 3; r >= 1; --r) {
            set_colour(cr, mix(kButtonFace, c, 0.12 * (4 - r)));
            for (int i = 0; i < 8; ++i) {
                const double a = kTurn * i / 8;
                text_centred(cr, {centre.x + r * std::cos(a), centre.y + r * std::sin(a)}, text);
            }
        }
    }
    set_colour(cr, c);
    text_centred(cr, centre, text);
}

// The frame's rounded corners lie on the empty button's own frame.
void draw_vor_tacan(cairo_t* cr, const BitmapInfo& info, bool vor2_lit) {
    keyed(cr, kFrameShade, [&](cairo_t* l) { button_body(l, info); });
    const double cx = info.width / 2.0, h = info.height;
    const Colour upper = vor2_lit ? kGreenDark : kGreenLit;
    const Colour lower = vor2_lit ? kGreenLit : kGreenDark;
    legend(cr, {cx, h * 0.27}, "VOR", 34, upper, !vor2_lit);
    legend(cr, {cx, h * 0.41}, "ILS", 34, upper, !vor2_lit);
    legend(cr, {cx, h * 0.69}, "VOR2", 36, lower, vor2_lit);
}

void draw_vor_ils_lit(cairo_t* cr, const BitmapInfo& info) { draw_vor_tacan(cr, info, false); }
void draw_vor2_lit(cairo_t* cr, const BitmapInfo& info) { draw_vor_tacan(cr, info, true); }

void draw_hsi_sel(cairo_t* cr, const BitmapInfo& info, bool lit) {
    keyed(cr, kFrameShade, [&](cairo_t* l) { button_body(l, info); });
    const double cx = info.width / 2.0, h = info.height;
    legend(cr, {cx, h * 0.32}, "HSI", 44, lit ? kOrangeLit : kOrangeDark, lit);
    legend(cr, {cx, h * 0.68}, "SEL", 44, lit ? kGreenLit : kGreenDark, lit);
}

void draw_hsi_sel_lit(cairo_t* cr, const BitmapInfo& info) { draw_hsi_sel(cr, info, true); }
void draw_hsi_sel_unlit(cairo_t* cr, const BitmapInfo& info) { draw_hsi_sel(cr, info, false); }

const PictureArt kPictures[] = {
    {"vor_tacan.vor_ils", draw_vor_ils_lit},
    {"vor_tacan.vor2", draw_vor2_lit},
    {"hsi_sel.lit", draw_hsi_sel_lit},
    {"hsi_sel.unlit", draw_hsi_sel_unlit},
};

}  // namespace

extern const ArtFile art_file_hsi_buttons{"hsi_buttons", kPictures};

}  // namespace wex::art
