// art/clock.cpp — the panel clock: its square case with the 12-hour
// dial, the knobs and the reset arrow; the four hands; the 60-minute bezel ring.
//
// Everything is placed about the pivots the clock's records name: the hands
// turn about (244,248), the bezel about (244,246). The ring's inner edge lies
// just outside the hands' reach, since it is drawn over them; the minute track
// lies just inside it, where the minute hand and the seconds needle end.
#include <cmath>
#include <numbers>
#include <string>

#include "gauges/time/time.h"
#include "art/art.h"
#include "art/draw.h"

namespace wex::art {
namespace {

constexpr double kPi = std::numbers::pi;

// Radii about the hands' pivot (the track, numerals) and the bezel's (the ring).
constexpr double kRingOuter = 196;
constexpr double kRingInner = 166;
constexpr double kSeat = 202;        // the case's opening round the ring
constexpr double kDialRadius = 172;  // runs on under the ring
constexpr double kTrackOuter = 161;
constexpr double kBarLength = 13;
constexpr double kMinuteDots = 156;

// The hands' reach from the pivot, up to the track and numerals.
constexpr double kHourReach = 100;
constexpr double kMinuteReach = 155;
constexpr double kSecondsReach = 160;
constexpr double kChronoMinutesReach = 106;
constexpr double kCapRadius = 12.5;  // over the hubs of every hand

// The controls, as the mouse rectangles place them.
constexpr Point kStartStopKnob{465, 54};
constexpr Point kResetArrow{522, 55};
constexpr Point kBezelKnob{488, 407};
constexpr Point kLowerLeftKnob{52, 452};

constexpr Colour kCaseLight = rgb(64, 64, 68);
constexpr Colour kCaseDark = rgb(26, 26, 28);
constexpr Colour kSeatColour = rgb(10, 10, 12);
// The dial's black, which the hands and the ring's inner edge blend into.
constexpr Colour kDialBlack = rgb(20, 20, 22);

// Minute m (0..59) as a direction clockwise from +x.
double minute_angle(double m) { return 270 + m * 6; }

// The square case, lit from the upper left, with a bevelled rim.
void draw_case(cairo_t* cr, const BitmapInfo& info) {
    const double w = info.width, h = info.height;
    case_edge(cr, [&](cairo_t* l) {
        rounded_box_path(l, 1, 1, w - 2, h - 2, 44);
        cairo_fill(l);
    });
    cairo_pattern_t* light = cairo_pattern_create_linear(0, 0, w, h);
    cairo_pattern_add_color_stop_rgb(light, 0, kCaseLight.r, kCaseLight.g, kCaseLight.b);
    cairo_pattern_add_color_stop_rgb(light, 1, kCaseDark.r, kCaseDark.g, kCaseDark.b);
    rounded_box_path(cr, 1, 1, w - 2, h - 2, 44);
    cairo_set_source(cr, light);
    cairo_fill(cr);
    cairo_pattern_destroy(light);

    // The flat front inside the rim, a shade darker.
    cairo_pattern_t* front = cairo_pattern_create_linear(0, 0, w, h);
    cairo_pattern_add_color_stop_rgb(front, 0, 0.17, 0.17, 0.18);
    cairo_pattern_add_color_stop_rgb(front, 1, 0.09, 0.09, 0.10);
    rounded_box_path(cr, 10, 10, w - 20, h - 20, 36);
    cairo_set_source(cr, front);
    cairo_fill(cr);
    cairo_pattern_destroy(front);
}

// The opening the ring sits in: a dark well with its far (lower right) edge lit.
void draw_seat(cairo_t* cr, Point c) {
    circle(cr, c, kSeat);
    set_colour(cr, kSeatColour);
    cairo_fill(cr);
    cairo_new_path(cr);
    cairo_arc(cr, c.x, c.y, kSeat - 1.5, radians(-20), radians(110));
    cairo_set_line_width(cr, 2);
    set_colour(cr, rgb(86, 86, 90));
    cairo_stroke(cr);
}

void draw_dial(cairo_t* cr, Point c) {
    dial_face(cr, c, kDialRadius, kDialBlack);
    // Minute track: a dot for each minute, a bar each five; the triangle above the 12.
    for (int m = 0; m < 60; ++m) {
        const double a = minute_angle(m);
        if (m == 0) {
            rim_triangle(cr, c, a, kTrackOuter + 1, 15, 15, kWhite);
        } else if (m % 5 == 0) {
            radial_tick(cr, c, a, kTrackOuter, kBarLength, 4.5, kWhite);
        } else {
            set_colour(cr, kWhite);
            circle(cr, polar(c, kMinuteDots, a), 2.3);
            cairo_fill(cr);
        }
    }
    // The hours inside the bars, each kept clear of them by its farthest corner.
    use_font(cr, Face::SansBold, 34);
    set_colour(cr, kWhite);
    for (int hour = 1; hour <= 12; ++hour) {
        const std::string text = std::to_string(hour);
        const double a = minute_angle(hour * 5);
        text_centred(cr, polar(c, numeral_radius(cr, text, a, kTrackOuter - kBarLength, kNumeralClearance), a), text);
    }
}

// A round arrow turning clockwise, for the chronograph's reset.
void draw_reset_arrow(cairo_t* cr, Point c) {
    const double r = 14, a0 = radians(150), a1 = radians(420);
    cairo_new_path(cr);
    cairo_arc(cr, c.x, c.y, r, a0, a1);
    cairo_set_line_width(cr, 5);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    set_colour(cr, kWhite);
    cairo_stroke(cr);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
    // The head, pointing along the turn at the arc's end.
    const Point end = polar(c, r, 420);
    const double along = 420 + 90;  // the tangent, clockwise
    const Point tip = polar(end, 10, along);
    const Point left = polar(end, 8, along - 90), right = polar(end, 8, along + 90);
    cairo_move_to(cr, tip.x, tip.y);
    cairo_line_to(cr, left.x, left.y);
    cairo_line_to(cr, right.x, right.y);
    cairo_close_path(cr);
    cairo_fill(cr);
}

void draw_face(cairo_t* cr, const BitmapInfo& info) {
    const Point hands = needle_pivot(clock_hour_hand);
    const Point ring = needle_pivot(clock_bezel);
    draw_case(cr, info);
    draw_seat(cr, ring);
    draw_dial(cr, hands);

    // The start/stop knob at the top right, the bezel knob at the lower right,
    // and the knob at the lower left, which only sets the clock on the real thing.
    circle(cr, kStartStopKnob, 29);
    set_colour(cr, rgb(12, 12, 13));
    cairo_fill(cr);
    knob(cr, kStartStopKnob, 25, 20);
    circle(cr, kBezelKnob, 43);
    set_colour(cr, rgb(12, 12, 13));
    cairo_fill(cr);
    knob(cr, kBezelKnob, 39, 32);
    circle(cr, kLowerLeftKnob, 33);
    set_colour(cr, rgb(12, 12, 13));
    cairo_fill(cr);
    knob(cr, kLowerLeftKnob, 29, 24);
    draw_reset_arrow(cr, kResetArrow);
}

// [SECTION] Hands, pointing up from their pivots.

// A shape symmetric about the hand's axis: half-widths at heights above the
// pivot (negative below it), from the tail end to the tip.
struct Station {
    double up, half_width;
};
template <size_t N>
void symmetric_outline(cairo_t* cr, Point p, const Station (&s)[N]) {
    cairo_new_path(cr);
    for (size_t i = 0; i < N; ++i) cairo_line_to(cr, p.x + s[i].half_width, p.y - s[i].up);
    for (size_t i = N; i-- > 0;) cairo_line_to(cr, p.x - s[i].half_width, p.y - s[i].up);
    cairo_close_path(cr);
}

void draw_hour_hand(cairo_t* target, const BitmapInfo&) {
    const Point p = needle_offset(clock_hour_hand);
    keyed(target, kDialBlack, [&](cairo_t* cr) {
        // A broad spear: a short neck, a leaf-shaped head, a counterweight tail.
        const Station spear[] = {{-20, 4.5}, {-8, 5},   {20, 4},   {46, 5},        {62, 10},
                                 {74, 11.5}, {84, 9.5}, {94, 4.5}, {kHourReach, 0}};
        symmetric_outline(cr, p, spear);
        set_colour(cr, kPureWhite);
        cairo_fill(cr);
        circle(cr, {p.x, p.y + 19}, 6);
        cairo_fill(cr);
        circle(cr, p, 11);
        cairo_fill(cr);
    });
}

void draw_minute_hand(cairo_t* target, const BitmapInfo&) {
    const Point p = needle_offset(clock_minute_hand);
    keyed(target, kDialBlack, [&](cairo_t* cr) {
        // Long and tapering to a point on the minute track.
        const Station blade[] = {{-22, 4}, {-6, 6}, {30, 5.5}, {120, 3}, {146, 1.6}, {kMinuteReach, 0}};
        symmetric_outline(cr, p, blade);
        set_colour(cr, kPureWhite);
        cairo_fill(cr);
        circle(cr, p, 9);
        cairo_fill(cr);
    });
}

void draw_chrono_seconds_hand(cairo_t* target, const BitmapInfo&) {
    const Point p = needle_offset(clock_chrono_seconds_hand);
    keyed(target, kDialBlack, [&](cairo_t* cr) {
        // A thin needle with a round counterweight on its tail.
        const Station needle[] = {{-24, 2.2}, {0, 2.1}, {150, 1.4}, {kSecondsReach, 0.3}};
        symmetric_outline(cr, p, needle);
        set_colour(cr, kPureWhite);
        cairo_fill(cr);
        circle(cr, {p.x, p.y + 17}, 5);
        cairo_fill(cr);
        // The cap over all four hands' hubs, the top hand's own: dark with a
        // bright rim and pin, so the hands part at the centre.
        hub(cr, p, kCapRadius, rgb(58, 58, 62));
        circle(cr, p, 2.5);
        set_colour(cr, rgb(200, 200, 204));
        cairo_fill(cr);
    });
}

void draw_chrono_minutes_hand(cairo_t* target, const BitmapInfo&) {
    const Point p = needle_offset(clock_chrono_minutes_hand);
    keyed(target, kDialBlack, [&](cairo_t* cr) {
        // One outline round an arrow and its hollow hub, open between them, so
        // the time hands show through the whole of it. It stops short of the
        // numerals, so parked at 12 it leaves the 12 in view.
        const double hub = 11, shaft = 4, head = 11, head_base = 84;
        const double join = std::sqrt(hub * hub - shaft * shaft);  // where the shaft meets the hub
        cairo_new_path(cr);
        cairo_move_to(cr, p.x - shaft, p.y - join);
        cairo_line_to(cr, p.x - shaft, p.y - head_base);
        cairo_line_to(cr, p.x - head, p.y - head_base);
        cairo_line_to(cr, p.x, p.y - kChronoMinutesReach);
        cairo_line_to(cr, p.x + head, p.y - head_base);
        cairo_line_to(cr, p.x + shaft, p.y - head_base);
        cairo_line_to(cr, p.x + shaft, p.y - join);
        const double from = std::atan2(-join, shaft);
        cairo_arc(cr, p.x, p.y, hub, from, kPi - from);
        cairo_close_path(cr);
        set_colour(cr, kPureWhite);
        cairo_set_line_width(cr, 2.5);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
        cairo_stroke(cr);
        // A short solid tail.
        cairo_rectangle(cr, p.x - 2.5, p.y + hub + 1, 5, 7);
        cairo_fill(cr);
    });
}

// [SECTION] Bezel ring

void draw_bezel(cairo_t* target, const BitmapInfo&) {
    const Point q = needle_offset(clock_bezel);
    // Inside the ring everything stays see-through: the dial and hands show.
    keyed(target, kDialBlack, [&](cairo_t* cr) {
        // The ring: black with a soft sheen, a knurled outer edge to grip.
        cairo_pattern_t* sheen =
            cairo_pattern_create_linear(q.x - kRingOuter, q.y - kRingOuter, q.x + kRingOuter, q.y + kRingOuter);
        cairo_pattern_add_color_stop_rgb(sheen, 0, 0.19, 0.19, 0.19);
        cairo_pattern_add_color_stop_rgb(sheen, 0.5, 0.085, 0.085, 0.085);
        cairo_pattern_add_color_stop_rgb(sheen, 1, 0.13, 0.13, 0.13);
        cairo_new_path(cr);
        cairo_arc(cr, q.x, q.y, kRingOuter, 0, 2 * kPi);
        cairo_arc_negative(cr, q.x, q.y, kRingInner, 2 * kPi, 0);
        cairo_set_source(cr, sheen);
        cairo_fill(cr);
        cairo_pattern_destroy(sheen);
        for (int i = 0; i < 180; i += 2) arc_band(cr, q, kRingOuter - 4, kRingOuter, i * 2, i * 2 + 2, rgb(52, 52, 52));
        // A fine inner lip against the dial.
        circle(cr, q, kRingInner + 1.5);
        cairo_set_line_width(cr, 1.5);
        set_colour(cr, rgb(70, 70, 70));
        cairo_stroke(cr);

        // Minutes: numerals every five, turned with the ring, dots between; the
        // triangle at the top.
        const double band = (kRingInner + kRingOuter - 4) / 2;
        use_font(cr, Face::SansBold, 19);
        for (int m = 1; m < 60; ++m) {
            const double a = minute_angle(m);
            set_colour(cr, kWhite);
            if (m % 5 == 0) {
                text_rotated(cr, polar(q, band, a), a + 90, std::to_string(m));
            } else {
                circle(cr, polar(q, band, a), 1.9);
                cairo_fill(cr);
            }
        }
        rim_triangle(cr, q, 270, kRingOuter - 5, 20, 20, kPureWhite);
    });
}

const PictureArt kPictures[] = {
    {"clock.face", draw_face},
    {"clock.hour_hand", draw_hour_hand},
    {"clock.minute_hand", draw_minute_hand},
    {"clock.chrono_seconds_hand", draw_chrono_seconds_hand},
    {"clock.chrono_minutes_hand", draw_chrono_minutes_hand},
    {"clock.bezel", draw_bezel},
};

}  // namespace

extern const ArtFile art_file_clock{"clock", kPictures};

}  // namespace wex::art
