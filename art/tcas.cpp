// art/tcas.cpp — the traffic display: its bezel with the standby page
// and the screen's traffic and test pages.
//
// The pages lie over the bezel's screen at the icon's position. Each is a disc
// of the screen's own glass colour with black outside it: the disc's edge is
// blended toward the glass it lies on and then cut hard, so no dark fringe and
// no see-through pixel shows at its rim. Page 0 is all black (plain.cpp): the
// bezel's standby page shows through it.
#include <cmath>
#include <numbers>
#include <string>

#include "gauges/navigation/annunciators.h"
#include "art/art.h"
#include "art/draw.h"

namespace wex::art {
namespace {

// The screen, in the page's own pixels and on the gauge.
constexpr Point kPageCentre{160, 160};
constexpr double kPageRadius = 140;
constexpr Point kScreenCentre{kTcasScreen.x + kPageCentre.x, kTcasScreen.y + kPageCentre.y};
constexpr double kGlassRadius = 150;
// The range ring of dots, and the band outside it where legends stand.
constexpr double kOuterRing = 102;
constexpr double kInnerRing = 36;

constexpr Colour kGlass = rgb(6, 12, 10);
constexpr Colour kScreenGreen = rgb(40, 225, 90);
constexpr Colour kTrafficWhite = rgb(236, 240, 240);
constexpr Colour kTrafficCyan = rgb(0, 215, 235);
constexpr Colour kTrafficAmber = rgb(255, 170, 0);
constexpr Colour kBezel = rgb(36, 36, 38);

// The four buttons' centres: the click areas' middles.
Point button_centre(int k) {
    const Box& b = kTcasButtons[k];
    return {b.x + b.width / 2.0, b.y + b.height / 2.0};
}

// A ring of dots, larger at the quarter points.
void dot_ring(cairo_t* cr, Point c, double radius, int dots, double r_small, double r_large, Colour colour) {
    set_colour(cr, colour);
    for (int i = 0; i < dots; ++i) {
        const bool quarter = i % (dots / 4) == 0;
        circle(cr, polar(c, radius, 360.0 * i / dots - 90), quarter ? r_large : r_small);
        cairo_fill(cr);
    }
}

// [SECTION] Bezel

void push_button(cairo_t* cr, Point c) {
    circle(cr, c, 17);
    set_colour(cr, rgb(16, 16, 17));
    cairo_fill(cr);
    cairo_pattern_t* p = cairo_pattern_create_radial(c.x - 5, c.y - 5, 1, c.x, c.y, 14);
    cairo_pattern_add_color_stop_rgb(p, 0, 1, 1, 1);
    cairo_pattern_add_color_stop_rgb(p, 1, 0.74, 0.74, 0.75);
    circle(cr, c, 13.5);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

void draw_bezel(cairo_t* cr, const BitmapInfo& info) {
    const double w = info.width, h = info.height;
    // A dark square bezel filling the picture, lit faintly from the upper left.
    cairo_pattern_t* light = cairo_pattern_create_linear(0, 0, w, h);
    cairo_pattern_add_color_stop_rgb(light, 0, 0.20, 0.20, 0.21);
    cairo_pattern_add_color_stop_rgb(light, 1, 0.10, 0.10, 0.11);
    cairo_rectangle(cr, 0, 0, w, h);
    cairo_set_source(cr, light);
    cairo_fill(cr);
    cairo_pattern_destroy(light);
    cairo_rectangle(cr, 6, 6, w - 12, h - 12);
    set_colour(cr, kBezel);
    cairo_fill(cr);

    for (Point s : {Point{20, 20}, Point{w - 20, 20}, Point{20, h - 20}, Point{w - 20, h - 20}}) screw(cr, s, 9);

    // The white light at the upper left, the brightness knob at the upper right.
    circle(cr, {52, 42}, 11);
    set_colour(cr, rgb(14, 14, 15));
    cairo_fill(cr);
    cairo_pattern_t* lamp = cairo_pattern_create_radial(49, 39, 1, 52, 42, 9);
    cairo_pattern_add_color_stop_rgb(lamp, 0, 1, 1, 1);
    cairo_pattern_add_color_stop_rgb(lamp, 1, 0.80, 0.80, 0.78);
    circle(cr, {52, 42}, 8);
    cairo_set_source(cr, lamp);
    cairo_fill(cr);
    cairo_pattern_destroy(lamp);
    knob(cr, {w - 50, 46}, 19, 20);
    set_colour(cr, kWhite);
    use_font(cr, Face::SansBold, 11);
    text_centred(cr, {w - 84, 22}, "OFF");
    text_centred(cr, {w - 18, 72}, "BRT");
    cairo_set_line_width(cr, 1.5);
    cairo_new_path(cr);
    cairo_arc(cr, w - 50, 46, 25, radians(200), radians(70));
    cairo_stroke(cr);

    // The screen in its ring.
    circle(cr, kScreenCentre, kGlassRadius + 7);
    set_colour(cr, rgb(12, 12, 13));
    cairo_fill(cr);
    circle(cr, kScreenCentre, kGlassRadius + 7);
    cairo_set_line_width(cr, 1.5);
    set_colour(cr, rgb(78, 78, 82));
    cairo_stroke(cr);
    circle(cr, kScreenCentre, kGlassRadius);
    set_colour(cr, kGlass);
    cairo_fill(cr);

    for (int k = 0; k < 4; ++k) push_button(cr, button_centre(k));

    // The standby page, in green.
    const Point c = kScreenCentre;
    dot_ring(cr, c, kOuterRing, 24, 2.2, 4, kScreenGreen);
    set_colour(cr, kScreenGreen);
    use_font(cr, Face::SansBold, 21);
    text_centred(cr, {c.x, c.y - 48}, "WEX TCAS");
    use_font(cr, Face::SansBold, 38);
    text_centred(cr, {c.x, c.y + 2}, "Standby");
    // The legends along the screen's lower edge, each toward its button, in the
    // band between the ring and the page's rim (a page covers them).
    use_font(cr, Face::SansBold, 14);
    const char* legends[4] = {"MSG", "TEST", "RNG", "\u2192OPR"};
    const Point at[4] = {{c.x - 82, c.y + 84}, {c.x - 34, c.y + 116}, {c.x + 34, c.y + 116}, {c.x + 82, c.y + 84}};
    for (int k = 0; k < 4; ++k) text_centred(cr, at[k], legends[k]);
}

// [SECTION] Pages

// The glass disc every page lies on; `body` draws the page over it, in page
// pixels. Outside the disc, pure black (see-through); the disc's rim blends
// toward the bezel's glass, never toward black.
template <typename Body>
void page(cairo_t* cr, Body body) {
    keyed(cr, kGlass, [&](cairo_t* layer) {
        circle(layer, kPageCentre, kPageRadius);
        set_colour(layer, kGlass);
        cairo_fill(layer);
        cairo_save(layer);
        circle(layer, kPageCentre, kPageRadius);
        cairo_clip(layer);
        body(layer);
        cairo_restore(layer);
    });
}

// The own aircraft: a chevron-winged aeroplane seen from above, nose up.
void own_aircraft(cairo_t* cr, Point c) {
    set_colour(cr, kTrafficWhite);
    cairo_new_path(cr);
    cairo_move_to(cr, c.x, c.y - 12);
    cairo_line_to(cr, c.x + 3, c.y - 4);
    cairo_line_to(cr, c.x + 13, c.y + 2);
    cairo_line_to(cr, c.x + 13, c.y + 5);
    cairo_line_to(cr, c.x + 3, c.y + 3);
    cairo_line_to(cr, c.x + 2, c.y + 9);
    cairo_line_to(cr, c.x + 6, c.y + 12);
    cairo_line_to(cr, c.x - 6, c.y + 12);
    cairo_line_to(cr, c.x - 2, c.y + 9);
    cairo_line_to(cr, c.x - 3, c.y + 3);
    cairo_line_to(cr, c.x - 13, c.y + 5);
    cairo_line_to(cr, c.x - 13, c.y + 2);
    cairo_line_to(cr, c.x - 3, c.y - 4);
    cairo_close_path(cr);
    cairo_fill(cr);
}

void diamond_path(cairo_t* cr, Point c, double r) {
    cairo_new_path(cr);
    cairo_move_to(cr, c.x, c.y - r);
    cairo_line_to(cr, c.x + r, c.y);
    cairo_line_to(cr, c.x, c.y + r);
    cairo_line_to(cr, c.x - r, c.y);
    cairo_close_path(cr);
}

// An intruder and its relative altitude in hundreds of feet, above the symbol
// when it is above us and below it when below; `arrow` +1 climbing, -1
// descending, 0 level.
enum class Symbol { OpenDiamond, FilledDiamond, FilledCircle };
void intruder(cairo_t* cr, Point c, Symbol symbol, const std::string& altitude, int arrow) {
    const Colour colour = symbol == Symbol::FilledCircle ? kTrafficAmber : kTrafficCyan;
    set_colour(cr, colour);
    if (symbol == Symbol::FilledCircle) {
        circle(cr, c, 8);
        cairo_fill(cr);
    } else {
        diamond_path(cr, c, 9);
        if (symbol == Symbol::FilledDiamond) {
            cairo_fill(cr);
        } else {
            cairo_set_line_width(cr, 2.5);
            cairo_stroke(cr);
        }
    }
    use_font(cr, Face::SansBold, 15);
    const bool above = altitude[0] == '+';
    text_centred(cr, {c.x, c.y + (above ? -20 : 21)}, altitude);
    if (arrow != 0) {
        const double x = c.x + 16;
        cairo_set_line_width(cr, 2.2);
        cairo_new_path(cr);
        cairo_move_to(cr, x, c.y + 8 * arrow);
        cairo_line_to(cr, x, c.y - 8 * arrow);
        cairo_stroke(cr);
        cairo_new_path(cr);
        cairo_move_to(cr, x, c.y - 11 * arrow);
        cairo_line_to(cr, x - 4.5, c.y - 4 * arrow);
        cairo_line_to(cr, x + 4.5, c.y - 4 * arrow);
        cairo_close_path(cr);
        cairo_fill(cr);
    }
}

void range_box(cairo_t* cr, Point centre) {
    set_colour(cr, kScreenGreen);
    cairo_set_line_width(cr, 1.5);
    cairo_rectangle(cr, centre.x - 22, centre.y - 11, 44, 22);
    cairo_stroke(cr);
    use_font(cr, Face::SansBold, 14);
    text_centred(cr, centre, "6nm");
}

// Rings at 2 and 6 nautical miles around the own aircraft, the mode legends.
void traffic_page(cairo_t* cr, bool standby_legend) {
    const Point c = kPageCentre;
    dot_ring(cr, c, kInnerRing, 12, 1.8, 1.8, kScreenGreen);
    dot_ring(cr, c, kOuterRing, 24, 2, 3.6, kScreenGreen);
    own_aircraft(cr, c);
    set_colour(cr, kScreenGreen);
    use_font(cr, Face::SansBold, 15);
    text_centred(cr, {c.x - 84, c.y + 86}, "NRM");
    if (standby_legend) text_centred(cr, {c.x + 84, c.y + 86}, "\u2192STB");
    range_box(cr, {c.x + 52, c.y - 64});
}

void draw_page_one(cairo_t* cr, const BitmapInfo&) {
    page(cr, [](cairo_t* layer) {
        traffic_page(layer, true);
        intruder(layer, {124, 106}, Symbol::OpenDiamond, "+14", 0);
    });
}

void draw_page_two(cairo_t* cr, const BitmapInfo&) {
    page(cr, [](cairo_t* layer) {
        traffic_page(layer, true);
        intruder(layer, {124, 106}, Symbol::OpenDiamond, "+14", 0);
        intruder(layer, {232, 184}, Symbol::OpenDiamond, "+11", 0);
    });
}

void draw_test_page(cairo_t* cr, const BitmapInfo&) {
    page(cr, [](cairo_t* layer) {
        traffic_page(layer, false);
        intruder(layer, {110, 114}, Symbol::OpenDiamond, "+10", 0);
        intruder(layer, {226, 140}, Symbol::FilledDiamond, "\u221210", -1);
        intruder(layer, {96, 166}, Symbol::FilledCircle, "\u221202", +1);
        // The test box below the own aircraft, over the inner ring.
        const double bx = 160 - 66, by = 193, bw = 132, bh = 44;
        set_colour(layer, kGlass);
        cairo_rectangle(layer, bx, by, bw, bh);
        cairo_fill(layer);
        set_colour(layer, kScreenGreen);
        cairo_set_line_width(layer, 1.5);
        cairo_rectangle(layer, bx, by, bw, bh);
        cairo_stroke(layer);
        use_font(layer, Face::SansBold, 13);
        text_centred(layer, {160, by + 13}, "SYSTEM TEST");
        text_centred(layer, {160, by + 31}, "IN PROGRESS");
    });
}

const PictureArt kPictures[] = {
    {"tcas.bezel", draw_bezel},
    {"tcas.page_1", draw_page_one},
    {"tcas.page_2", draw_page_two},
    {"tcas.page_3", draw_test_page},
};

}  // namespace

extern const ArtFile art_file_tcas{"tcas", kPictures};

}  // namespace wex::art
