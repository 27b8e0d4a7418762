// art/stopwatch.cpp — the panel stopwatch: a round chrome case with
// its crown at the top and the reset pusher at the upper right, a black dial of
// 60 seconds numbered every five with its small window near the bottom, and the
// seconds and minutes hands.
//
// The dial is placed about the hands' pivot (207,312); the crown and the pusher
// sit where their mouse rectangles are. The second strokes end where the seconds
// needle's tip reaches.
#include <numbers>
#include <string>

#include "gauges/time/time.h"
#include "art/art.h"
#include "art/draw.h"

namespace wex::art {
namespace {

constexpr double kPi = std::numbers::pi;

// Radii about the pivot.
constexpr double kCaseOuter = 200;
constexpr double kBezelOuter = 184;
constexpr double kDialRadius = 156;
constexpr double kStrokesOuter = 148;
constexpr double kLongStroke = 20;  // each fifteen seconds
constexpr double kSecondsReach = 143;
constexpr double kMinutesReach = 98;
constexpr double kSecCaptionSize = 17;

// The pusher stands out of the case toward the upper right (half past one).
constexpr double kPusherAngle = -46;

// The dial's black, which the hands blend into.
constexpr Colour kDialBlack = rgb(20, 20, 22);
constexpr Colour kChromeLight = rgb(214, 214, 218);
constexpr Colour kChromeDark = rgb(92, 92, 98);

// A chrome surface between two radii, lit from the upper left.
void chrome_disc(cairo_t* cr, Point c, double r, bool lit_from_above) {
    cairo_pattern_t* p = cairo_pattern_create_linear(c.x - r, c.y - r, c.x + r, c.y + r);
    const Colour a = lit_from_above ? kChromeLight : kChromeDark, b = lit_from_above ? kChromeDark : kChromeLight;
    cairo_pattern_add_color_stop_rgb(p, 0, a.r, a.g, a.b);
    cairo_pattern_add_color_stop_rgb(p, 1, b.r, b.g, b.b);
    circle(cr, c, r);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

// A knurled cylinder seen from the side: vertical ridges across a chrome band.
void knurled_band(cairo_t* cr, double x, double y, double w, double h, int ridges) {
    cairo_pattern_t* p = cairo_pattern_create_linear(x, 0, x + w, 0);
    cairo_pattern_add_color_stop_rgb(p, 0, 0.30, 0.30, 0.32);
    cairo_pattern_add_color_stop_rgb(p, 0.35, 0.86, 0.86, 0.88);
    cairo_pattern_add_color_stop_rgb(p, 1, 0.26, 0.26, 0.28);
    cairo_new_path(cr);
    cairo_rectangle(cr, x, y, w, h);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    for (int i = 1; i < ridges; ++i) {
        const double rx = x + w * i / ridges;
        cairo_rectangle(cr, rx - 0.8, y + 1, 1.6, h - 2);
        set_colour(cr, rgb(40, 40, 44), 0.7);
        cairo_fill(cr);
    }
}

void draw_crown(cairo_t* cr, Point c) {
    // The bow, the crown and the stem down into the case.
    cairo_new_path(cr);
    cairo_arc(cr, c.x, 22, 15, 0, 2 * kPi);
    cairo_set_line_width(cr, 7);
    set_colour(cr, rgb(150, 150, 156));
    cairo_stroke(cr);
    knurled_band(cr, c.x - 13, 90, 26, c.y - kCaseOuter - 88, 5);  // the stem
    knurled_band(cr, c.x - 32, 40, 64, 52, 12);                    // the crown
}

void draw_pusher(cairo_t* cr, Point c) {
    cairo_save(cr);
    cairo_translate(cr, c.x, c.y);
    cairo_rotate(cr, radians(kPusherAngle));
    knurled_band(cr, kCaseOuter - 8, -11, 40, 22, 1);  // its stem, out of the case
    cairo_new_path(cr);
    cairo_rectangle(cr, kCaseOuter + 30, -19, 26, 38);  // the button
    cairo_pattern_t* p = cairo_pattern_create_linear(0, -19, 0, 19);
    cairo_pattern_add_color_stop_rgb(p, 0, 0.85, 0.85, 0.88);
    cairo_pattern_add_color_stop_rgb(p, 1, 0.32, 0.32, 0.35);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    cairo_restore(cr);
}

void draw_face(cairo_t* cr, const BitmapInfo&) {
    const Point c = needle_pivot(stopwatch_seconds_hand);
    case_edge(cr, [&](cairo_t* l) {
        draw_crown(l, c);
        draw_pusher(l, c);
        circle(l, c, kCaseOuter);
        cairo_fill(l);
    });
    draw_crown(cr, c);
    draw_pusher(cr, c);

    // The case and its polished bezel.
    chrome_disc(cr, c, kCaseOuter, true);
    chrome_disc(cr, c, kCaseOuter - 6, false);
    chrome_disc(cr, c, kBezelOuter, true);
    circle(cr, c, kDialRadius + 6);
    set_colour(cr, rgb(40, 40, 44));
    cairo_fill(cr);
    dial_face(cr, c, kDialRadius, kDialBlack);

    // A stroke for each second, longer each five and each fifteen.
    for (int s = 0; s < 60; ++s) {
        const double a = 270 + s * 6;
        if (s % 15 == 0) radial_tick(cr, c, a, kStrokesOuter, kLongStroke, 5, kWhite);
        else if (s % 5 == 0) radial_tick(cr, c, a, kStrokesOuter, 16, 4, kWhite);
        else radial_tick(cr, c, a, kStrokesOuter, 10, 2, kWhite);
    }
    // The numerals inside the longest strokes, each kept clear of them by its
    // farthest corner.
    set_colour(cr, kWhite);
    for (int s = 0; s < 60; s += 5) {
        const std::string text = std::to_string(s);
        const double a = 270 + s * 6;
        use_font(cr, Face::SansBold, s % 15 == 0 ? 30 : 26);
        const double r = numeral_radius(cr, text, a, kStrokesOuter - kLongStroke, kNumeralClearance);
        text_centred(cr, polar(c, r, a), text);
    }

    // The small window near the bottom, showing 0.
    const Point w{c.x, c.y + 70};
    cairo_new_path(cr);
    cairo_rectangle(cr, w.x - 15, w.y - 14, 30, 28);
    set_colour(cr, rgb(96, 96, 100));
    cairo_fill(cr);
    cairo_rectangle(cr, w.x - 12, w.y - 11, 24, 22);
    set_colour(cr, kWhite);
    cairo_fill(cr);
    use_font(cr, Face::SansBold, 17);
    set_colour(cr, kInk);
    text_centred(cr, w, "0");
    // The unit, in the dial's lettering at a caption's size so it reads at
    // half size too, below the hub between the hands' tails and the window:
    // at rest both hands point up and would cover it above the hub.
    use_font(cr, Face::SansBold, kSecCaptionSize);
    set_colour(cr, kWhite);
    text_centred(cr, {c.x, c.y + 43}, "SEC");
}

// [SECTION] Hands, pointing up from their pivots.

void draw_seconds_hand(cairo_t* target, const BitmapInfo&) {
    const Point p = needle_offset(stopwatch_seconds_hand);
    keyed(target, kDialBlack, [&](cairo_t* cr) {
        set_colour(cr, kPureWhite);
        // A thin needle with a counterweight tail.
        cairo_new_path(cr);
        cairo_move_to(cr, p.x - 2.4, p.y + 26);
        cairo_line_to(cr, p.x - 2.2, p.y - 8);
        cairo_line_to(cr, p.x - 1.5, p.y - kSecondsReach + 8);
        cairo_line_to(cr, p.x, p.y - kSecondsReach);
        cairo_line_to(cr, p.x + 1.5, p.y - kSecondsReach + 8);
        cairo_line_to(cr, p.x + 2.2, p.y - 8);
        cairo_line_to(cr, p.x + 2.4, p.y + 26);
        cairo_close_path(cr);
        cairo_fill(cr);
        cairo_rectangle(cr, p.x - 3.5, p.y + 14, 7, 13);
        cairo_fill(cr);
        // The small ring at the pivot, round a dark pin.
        circle(cr, p, 6.5);
        set_colour(cr, rgb(34, 34, 36));
        cairo_fill(cr);
        circle(cr, p, 8);
        set_colour(cr, kPureWhite);
        cairo_set_line_width(cr, 3.5);
        cairo_stroke(cr);
    });
}

void draw_minutes_hand(cairo_t* target, const BitmapInfo&) {
    const Point p = needle_offset(stopwatch_minutes_hand);
    keyed(target, kDialBlack, [&](cairo_t* cr) {
        set_colour(cr, kPureWhite);
        // A shorter arrow.
        const double head = kMinutesReach - 24;
        cairo_new_path(cr);
        cairo_move_to(cr, p.x - 3.5, p.y + 7);
        cairo_line_to(cr, p.x - 3.5, p.y - head);
        cairo_line_to(cr, p.x - 10, p.y - head);
        cairo_line_to(cr, p.x, p.y - kMinutesReach);
        cairo_line_to(cr, p.x + 10, p.y - head);
        cairo_line_to(cr, p.x + 3.5, p.y - head);
        cairo_line_to(cr, p.x + 3.5, p.y + 7);
        cairo_close_path(cr);
        cairo_fill(cr);
        circle(cr, p, 7);
        cairo_fill(cr);
    });
}

// No element shows it; a small hand of the same family, its pivot near its foot.
void draw_hours_hand(cairo_t* target, const BitmapInfo& info) {
    const Point p{info.width / 2.0, info.height - 12.0};
    keyed(target, kDialBlack, [&](cairo_t* cr) {
        set_colour(cr, kPureWhite);
        cairo_new_path(cr);
        cairo_move_to(cr, p.x - 2.5, p.y + 8);
        cairo_line_to(cr, p.x - 2.5, p.y - 100);
        cairo_line_to(cr, p.x - 8, p.y - 100);
        cairo_line_to(cr, p.x, p.y - 128);
        cairo_line_to(cr, p.x + 8, p.y - 100);
        cairo_line_to(cr, p.x + 2.5, p.y - 100);
        cairo_line_to(cr, p.x + 2.5, p.y + 8);
        cairo_close_path(cr);
        cairo_fill(cr);
        circle(cr, p, 6);
        cairo_fill(cr);
    });
}

const PictureArt kPictures[] = {
    {"stopwatch.face", draw_face},
    {"stopwatch.seconds_hand", draw_seconds_hand},
    {"stopwatch.minutes_hand", draw_minutes_hand},
    {"stopwatch.hours_hand", draw_hours_hand},
};

}  // namespace

extern const ArtFile art_file_stopwatch{"stopwatch", kPictures};

}  // namespace wex::art
