// art/hsi.cpp — the horizontal situation indicator's pictures: face,
// compass card, course ring, bearing pointers, heading bug, knobs, TO/FROM
// arrows, deviation bar, glideslope pointer, aircraft symbol and flags.
//
// Everything turns about the instrument's centre (201, 211), where the card,
// the ring, the pointers and the sprites' textures are pivoted; each picture
// takes its pivot from its element record. The card's ring spans radius 80 to
// 112; the course ring's opaque disc (radius 77.5) fills the card's middle, so
// the bearing pointers show only their heads and tails over the card, and the
// deviation bar, TO/FROM arrows and aircraft lie on the disc. Pictures drawn
// over others are laid on through keyed(), with the colour they lie on, never
// fading to the see-through black at their edges.
#include <cmath>
#include <numbers>
#include <string>

#include "gauges/navigation/navigation.h"
#include "art/art.h"
#include "art/draw.h"

namespace wex::art {
namespace {

constexpr double kTurn = 2 * std::numbers::pi;

// The instrument's colours.
constexpr Colour kCase = rgb(36, 37, 40);  // the face around the card
constexpr Colour kCaseEdge = rgb(70, 72, 76);
constexpr Colour kCardRing = rgb(58, 58, 62);  // the card's dark grey ring
constexpr Colour kRingDisc = rgb(22, 22, 24);  // the course ring's disc
constexpr Colour kWindow = rgb(16, 16, 17);
constexpr Colour kHsiYellow = rgb(255, 214, 0);
constexpr Colour kVor2Colour = rgb(232, 48, 150);  // the second receiver's pointer and its lettering
constexpr Colour kVor2Symbol = rgb(220, 30, 30);   // the red triangle beside the VOR 2 legend
constexpr Colour kFlagRed = rgb(214, 28, 28);

// Radii about the centre, in gauge pixels.
constexpr double kCardOuter = 112;
constexpr double kCardInner = 80;
constexpr double kRingDiscRadius = 77.5;
constexpr double kOpeningRadius = 119;  // the bezel's inner edge round the card
constexpr double kBezelOuter = 131;
constexpr double kFaceHole = 72;       // the face's see-through middle, always under the disc
constexpr double kLabelRadius = 92.5;  // the card's lettering, between its inner edge and its ticks
constexpr double kCourseTip = 7.5;     // the course arrow's tip, rows from the ring picture's top

Point gauge_centre() { return {double(kHsiCentreX), double(kHsiCentreY)}; }
Point offset_of(const ElementHeader& h) { return {double(h.offset_x), double(h.offset_y)}; }
Point position_of(const ElementHeader& h) { return {double(h.position_x), double(h.position_y)}; }

void ring(cairo_t* cr, Point c, double inner, double outer) {
    cairo_new_path(cr);
    cairo_arc(cr, c.x, c.y, outer, 0, kTurn);
    cairo_new_sub_path(cr);
    cairo_arc_negative(cr, c.x, c.y, inner, kTurn, 0);
    cairo_fill(cr);
}

// A readout window: a recessed black box with a thin lit rim.
void window(cairo_t* cr, double x, double y, double w, double h) {
    set_colour(cr, kCaseEdge);
    rounded_box_path(cr, x - 3, y - 3, w + 6, h + 6, 4);
    cairo_fill(cr);
    set_colour(cr, kWindow);
    rounded_box_path(cr, x - 1, y - 1, w + 2, h + 2, 3);
    cairo_fill(cr);
}

// The course arrow's head: a cross of an arrowhead over a crossbar, pointing up
// with its tip at `tip`, `scale` 1 on the course ring.
void course_head(cairo_t* cr, Point tip, double scale) {
    const double s = scale;
    cairo_new_path(cr);
    cairo_move_to(cr, tip.x, tip.y);
    cairo_line_to(cr, tip.x + 8 * s, tip.y + 13 * s);
    cairo_line_to(cr, tip.x + 2.5 * s, tip.y + 13 * s);
    cairo_line_to(cr, tip.x + 2.5 * s, tip.y + 15 * s);
    cairo_line_to(cr, tip.x + 10 * s, tip.y + 15 * s);
    cairo_line_to(cr, tip.x + 10 * s, tip.y + 19 * s);
    cairo_line_to(cr, tip.x + 2.5 * s, tip.y + 19 * s);
    cairo_line_to(cr, tip.x + 2.5 * s, tip.y + 30 * s);
    cairo_line_to(cr, tip.x - 2.5 * s, tip.y + 30 * s);
    cairo_line_to(cr, tip.x - 2.5 * s, tip.y + 19 * s);
    cairo_line_to(cr, tip.x - 10 * s, tip.y + 19 * s);
    cairo_line_to(cr, tip.x - 10 * s, tip.y + 15 * s);
    cairo_line_to(cr, tip.x - 2.5 * s, tip.y + 15 * s);
    cairo_line_to(cr, tip.x - 2.5 * s, tip.y + 13 * s);
    cairo_line_to(cr, tip.x - 8 * s, tip.y + 13 * s);
    cairo_close_path(cr);
    cairo_fill(cr);
}

// The heading bug's notch: two blocks either side of a gap, top at `top`.
void bug_notch(cairo_t* cr, Point top, double w, double h) {
    cairo_new_path(cr);
    cairo_move_to(cr, top.x - w / 2, top.y);
    cairo_line_to(cr, top.x - w / 6, top.y);
    cairo_line_to(cr, top.x, top.y + h * 0.55);
    cairo_line_to(cr, top.x + w / 6, top.y);
    cairo_line_to(cr, top.x + w / 2, top.y);
    cairo_line_to(cr, top.x + w / 2, top.y + h);
    cairo_line_to(cr, top.x - w / 2, top.y + h);
    cairo_close_path(cr);
    cairo_fill(cr);
}

// The cyan pointer's symbol: a bar with a notch cut in its head end.
void bar_and_notch(cairo_t* cr, Point tip, double w, double h) {
    cairo_new_path(cr);
    cairo_move_to(cr, tip.x - w / 2, tip.y);
    cairo_line_to(cr, tip.x - w / 6, tip.y);
    cairo_line_to(cr, tip.x, tip.y + h * 0.3);
    cairo_line_to(cr, tip.x + w / 6, tip.y);
    cairo_line_to(cr, tip.x + w / 2, tip.y);
    cairo_line_to(cr, tip.x + w / 2, tip.y + h * 0.45);
    cairo_line_to(cr, tip.x + w / 6, tip.y + h * 0.45);
    cairo_line_to(cr, tip.x + w / 6, tip.y + h);
    cairo_line_to(cr, tip.x - w / 6, tip.y + h);
    cairo_line_to(cr, tip.x - w / 6, tip.y + h * 0.45);
    cairo_line_to(cr, tip.x - w / 2, tip.y + h * 0.45);
    cairo_close_path(cr);
    cairo_fill(cr);
}

// The magenta pointer's symbol: a triangle outline pointing up.
void triangle_outline(cairo_t* cr, Point tip, double w, double h, double line) {
    cairo_new_path(cr);
    cairo_move_to(cr, tip.x, tip.y);
    cairo_line_to(cr, tip.x + w / 2, tip.y + h);
    cairo_line_to(cr, tip.x - w / 2, tip.y + h);
    cairo_close_path(cr);
    cairo_set_line_width(cr, line);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
    cairo_stroke(cr);
}

// [SECTION] Face ----------------------------------------------------------------------

void draw_face(cairo_t* cr, const BitmapInfo& info) {
    const Point c = gauge_centre();
    // The case fills the bitmap; its corners are the panel's.
    case_edge(cr, [&](cairo_t* l) {
        rounded_box_path(l, 0, 0, info.width, info.height, 26);
        cairo_fill(l);
    });
    set_colour(cr, kCaseEdge);
    rounded_box_path(cr, 0, 0, info.width, info.height, 26);
    cairo_fill(cr);
    set_colour(cr, kCase);
    rounded_box_path(cr, 3, 3, info.width - 6, info.height - 6, 23);
    cairo_fill(cr);

    // The bezel round the card's opening, and the opening itself in the card's
    // shade so that nothing seen between card and disc shows the panel.
    round_bezel(cr, c, kBezelOuter, kOpeningRadius);
    set_colour(cr, kRingDisc);
    circle(cr, c, kOpeningRadius);
    cairo_fill(cr);

    // Lubber marks top and bottom, index marks every 45 degrees between.
    set_colour(cr, kHsiYellow);
    for (double a : {270.0, 90.0}) {
        cairo_save(cr);
        cairo_translate(cr, c.x, c.y);
        cairo_rotate(cr, radians(a + 90));
        cairo_new_path(cr);
        // Its tip stops short of the card's edge, clear of the bug beneath.
        cairo_move_to(cr, 0, -kCardOuter - 4);
        cairo_line_to(cr, 6, -kCardOuter - 15);
        cairo_line_to(cr, 2.5, -kCardOuter - 15);
        cairo_line_to(cr, 2.5, -kBezelOuter + 1);
        cairo_line_to(cr, -2.5, -kBezelOuter + 1);
        cairo_line_to(cr, -2.5, -kCardOuter - 15);
        cairo_line_to(cr, -6, -kCardOuter - 15);
        cairo_close_path(cr);
        cairo_fill(cr);
        cairo_restore(cr);
    }
    for (double a : {315.0, 45.0, 135.0, 225.0}) rim_triangle(cr, c, a - 90, kCardOuter + 13, 11, 10, kWhite);
    for (double a : {0.0, 180.0}) radial_tick(cr, c, a, kBezelOuter - 2, 15, 4, kWhite);

    // The MILES and COURSE windows and their legends.
    const StringElement& miles = hsi_distance_readout;
    const StringElement& tenths = hsi_distance_tenths_readout;
    const StringElement& course = hsi_course_readout;
    window(cr, miles.header.position_x, miles.header.position_y,
           tenths.header.position_x + tenths.box_width - miles.header.position_x, miles.box_height);
    window(cr, course.header.position_x, course.header.position_y, course.box_width, course.box_height);
    set_colour(cr, kOrange);
    circle(cr, {131, 91}, 2.6);  // the decimal point between miles and tenths
    cairo_fill(cr);
    set_colour(cr, kWhite);
    use_font(cr, Face::SansBold, 15);
    text_centred(cr, {miles.header.position_x + 47.5, miles.header.position_y + miles.box_height + 17.0}, "MILES");
    text_centred(cr,
                 {course.header.position_x + course.box_width / 2.0,
                  course.header.position_y + course.box_height + 17.0},
                 "COURSE");

    // The glideslope scale at the left: a bar for the path, dots a half and a
    // whole scale either side, where the pointer's tip stands for them.
    const double tip_x = kHsiGlideslopeX + 14;
    for (int i = -2; i <= 2; ++i) {
        const double offset = std::trunc((120 + 60.0 * i) * kHsiGlideslopePixels);
        const double y = kHsiGlideslopeY + offset + 6.5;
        if (i == 0) {
            set_colour(cr, kWhite);
            cairo_rectangle(cr, tip_x + 1, y - 1.5, 12, 3);
            cairo_fill(cr);
        } else {
            set_colour(cr, kWhite);
            cairo_new_path(cr);
            cairo_arc(cr, tip_x + 6, y, 3.5, 0, kTurn);
            cairo_set_line_width(cr, 1.8);
            cairo_stroke(cr);
        }
    }
    use_font(cr, Face::SansBold, 11);
    text_centred(cr, {tip_x - 6, kHsiGlideslopeY - 14.0}, "GS");

    // The knobs' lettering above them.
    use_font(cr, Face::SansBold, 16);
    set_colour(cr, kWhite);
    text_centred(cr, {double(hsi_heading_knob.header.position_x), hsi_heading_knob.header.position_y - 37.0}, "HDG");
    text_centred(cr, {double(hsi_course_knob.header.position_x), hsi_course_knob.header.position_y - 37.0}, "CRS");
    // Wells under the knobs.
    for (const Needle* k : {&hsi_heading_knob, &hsi_course_knob}) {
        set_colour(cr, rgb(20, 20, 22));
        circle(cr, position_of(k->header), 28.5);
        cairo_fill(cr);
    }

    // The pointers' legends: VOR 2 with its red triangle at the lower left, VOR
    // with the cyan pointer's symbol at the lower right.
    set_colour(cr, kVor2Symbol);
    triangle_outline(cr, {112, 336}, 16, 16, 2.6);
    set_colour(cr, kCyan);
    bar_and_notch(cr, {290, 336}, 16, 18);
    use_font(cr, Face::SansBold, 15);
    set_colour(cr, kVor2Colour);
    text_centred(cr, {112, 368}, "VOR 2");
    set_colour(cr, kCyan);
    text_centred(cr, {290, 368}, "VOR");

    // The middle lies under the course ring's disc: see-through, as the
    // instrument's picture is laid out.
    set_colour(cr, kTransparentPaint);
    circle(cr, c, kFaceHole);
    cairo_fill(cr);
}

// [SECTION] Compass card -----------------------------------------------------------------

void draw_card(cairo_t* cr, const BitmapInfo&) {
    const Point c = offset_of(hsi_card.header);
    keyed(cr, kRingDisc, [&](cairo_t* l) {
        set_colour(l, kCardRing);
        ring(l, c, kCardInner, kCardOuter);
        for (int d = 0; d < 360; d += 5) {
            const double a = d - 90;  // 0 degrees at the top
            const bool ten = d % 10 == 0;
            radial_tick(l, c, a, kCardOuter - 1, ten ? 8 : 5, ten ? 2.4 : 1.6, kWhite);
        }
        // Lettering as large as the band inside the ticks holds, so it still
        // reads at half size.
        constexpr double kLetters = 21, kNumbers = 19;
        const struct {
            int heading;
            const char* text;
            double size;
        } labels[] = {{0, "N", kLetters},    {30, "3", kNumbers},   {60, "6", kNumbers},   {90, "E", kLetters},
                      {120, "12", kNumbers}, {150, "15", kNumbers}, {180, "S", kLetters},  {210, "21", kNumbers},
                      {240, "24", kNumbers}, {270, "W", kLetters},  {300, "30", kNumbers}, {330, "33", kNumbers}};
        set_colour(l, kWhite);
        for (const auto& lab : labels) {
            use_font(l, Face::SansBold, lab.size);
            const Point at = polar(c, kLabelRadius, lab.heading - 90.0);
            text_rotated(l, at, lab.heading, lab.text);
        }
    });
}

// [SECTION] Course ring ------------------------------------------------------------------

void draw_course_ring(cairo_t* cr, const BitmapInfo&) {
    const Point c = offset_of(hsi_course_ring.header);
    keyed(cr, kCardRing, [&](cairo_t* l) {
        set_colour(l, kRingDisc);
        circle(l, c, kRingDiscRadius);
        cairo_fill(l);
        // The deviation scale: a faint band, four dots each side, a centre ring.
        set_colour(l, rgb(34, 34, 37));
        cairo_rectangle(l, c.x - 75, c.y - 7, 150, 14);
        cairo_fill(l);
        const double full = kHsiToFromAway * kHsiDeviationPixels;  // 71 px
        set_colour(l, kWhite);
        for (int side = -1; side <= 1; side += 2)
            for (int i = 1; i <= 4; ++i) {
                circle(l, {c.x + side * full * i / 4, c.y}, 3.4);
                cairo_fill(l);
            }
        cairo_new_path(l);
        cairo_arc(l, c.x, c.y, 7, 0, kTurn);
        cairo_set_line_width(l, 2);
        cairo_stroke(l);
        // The course arrow: its head above the disc at the picture's top edge,
        // its tip short of the card's lettering, its tail below the disc at the
        // bottom edge.
        set_colour(l, kHsiYellow);
        course_head(l, {c.x, kCourseTip}, 0.9);
        cairo_rectangle(l, c.x - 2.5, kCourseTip + 26, 5, 52 - kCourseTip - 26);
        cairo_fill(l);
        cairo_new_path(l);
        cairo_move_to(l, c.x - 2.5, c.y + 50);
        cairo_line_to(l, c.x + 2.5, c.y + 50);
        cairo_line_to(l, c.x + 2.5, 2 * c.y - 8);
        cairo_line_to(l, c.x + 6, 2 * c.y - 0.5);
        cairo_line_to(l, c.x, 2 * c.y - 5);
        cairo_line_to(l, c.x - 6, 2 * c.y - 0.5);
        cairo_line_to(l, c.x - 2.5, 2 * c.y - 8);
        cairo_close_path(l);
        cairo_fill(l);
    });
}

// [SECTION] Bearing pointers and heading bug ------------------------------------------------

// Head and tail only: the course ring covers the middle.
void draw_vor_pointer(cairo_t* cr, const BitmapInfo& info) {
    const Point p = offset_of(hsi_vor_pointer.header);
    keyed(cr, kCardRing, [&](cairo_t* l) {
        set_colour(l, kCyan);
        bar_and_notch(l, {p.x, 2}, 16, 26);
        cairo_rectangle(l, p.x - 2.5, 27, 5, 16);
        cairo_fill(l);
        // The tail: a forked stub.
        const double bottom = info.height - 2;
        cairo_rectangle(l, p.x - 2.5, bottom - 34, 5, 26);
        cairo_fill(l);
        cairo_rectangle(l, p.x - 7, bottom - 10, 14, 10);
        cairo_fill(l);
    });
}

void draw_vor2_pointer(cairo_t* cr, const BitmapInfo& info) {
    const Point p = offset_of(hsi_vor2_pointer.header);
    keyed(cr, kCardRing, [&](cairo_t* l) {
        // The outline's inside in the card's grey, so the head reads as a
        // hollow triangle without a see-through hole in it.
        set_colour(l, kCardRing);
        cairo_new_path(l);
        cairo_move_to(l, p.x, 3);
        cairo_line_to(l, p.x + 10, 25);
        cairo_line_to(l, p.x - 10, 25);
        cairo_close_path(l);
        cairo_fill(l);
        set_colour(l, kVor2Colour);
        triangle_outline(l, {p.x, 3}, 20, 22, 3);
        cairo_rectangle(l, p.x - 1.8, 24, 3.6, 20);
        cairo_fill(l);
        const double bottom = info.height - 2;
        cairo_rectangle(l, p.x - 1.8, bottom - 32, 3.6, 28);
        cairo_fill(l);
        cairo_new_path(l);
        cairo_move_to(l, p.x - 8, bottom);
        cairo_line_to(l, p.x, bottom - 10);
        cairo_line_to(l, p.x + 8, bottom);
        cairo_set_line_width(l, 3);
        cairo_stroke(l);
    });
}

void draw_heading_bug(cairo_t* cr, const BitmapInfo&) {
    const Point p = offset_of(hsi_heading_bug.header);
    keyed(cr, kCardRing, [&](cairo_t* l) {
        set_colour(l, kHsiYellow);
        bug_notch(l, {p.x, 0}, 22, 12);
    });
}

// [SECTION] Knobs ------------------------------------------------------------------------

void draw_knob(cairo_t* cr, const Needle& n, const char* legend, bool course) {
    const Point p = offset_of(n.header);
    keyed(cr, rgb(20, 20, 22), [&](cairo_t* l) {
        knob(l, p, 25.5, 28);
        set_colour(l, kWhite);
        use_font(l, Face::SansBold, 11);
        text_centred(l, {p.x, p.y + 8}, legend);
        set_colour(l, kHsiYellow);
        if (course) course_head(l, {p.x, p.y - 17}, 0.45);
        else bug_notch(l, {p.x, p.y - 16}, 12, 7);
    });
}

void draw_course_knob(cairo_t* cr, const BitmapInfo&) { draw_knob(cr, hsi_course_knob, "CRS", true); }
void draw_heading_knob(cairo_t* cr, const BitmapInfo&) { draw_knob(cr, hsi_heading_knob, "HDG", false); }

// [SECTION] Sprites: TO and FROM arrows, deviation bar ---------------------------------------

// White triangles filling exactly columns 101 to 123, the TO arrow rows 64 to
// 85 pointing up, the FROM arrow rows 138 to 159 pointing down.
void draw_to_arrow(cairo_t* cr, const BitmapInfo&) {
    keyed(cr, kRingDisc, [](cairo_t* l) {
        set_colour(l, kPureWhite);
        cairo_new_path(l);
        cairo_move_to(l, 112.5, 63.6);
        cairo_line_to(l, 124, 86);
        cairo_line_to(l, 101, 86);
        cairo_close_path(l);
        cairo_fill(l);
    });
}

void draw_from_arrow(cairo_t* cr, const BitmapInfo&) {
    keyed(cr, kRingDisc, [](cairo_t* l) {
        set_colour(l, kPureWhite);
        cairo_new_path(l);
        cairo_move_to(l, 101, 138);
        cairo_line_to(l, 124, 138);
        cairo_line_to(l, 112.5, 160.4);
        cairo_close_path(l);
        cairo_fill(l);
    });
}

// Columns 109 to 115, rows 64 to 160.
void draw_deviation_bar(cairo_t* cr, const BitmapInfo&) {
    set_colour(cr, kHsiYellow);
    cairo_rectangle(cr, 109, 64, 7, 97);
    cairo_fill(cr);
}

// [SECTION] Glideslope pointer, aircraft symbol, flags ------------------------------------------

// A right-pointing triangle in columns 0 to 13 at the strip's left end.
void draw_glideslope(cairo_t* cr, const BitmapInfo& info) {
    keyed(cr, kCase, [&](cairo_t* l) {
        set_colour(l, kHsiYellow);
        cairo_new_path(l);
        cairo_move_to(l, 0, 0);
        cairo_line_to(l, 15, info.height / 2.0);  // its last half-covered column is 13
        cairo_line_to(l, 0, info.height);
        cairo_close_path(l);
        cairo_fill(l);
    });
}

// A white aircraft seen from above, its centre on the instrument's centre.
void draw_aircraft(cairo_t* cr, const BitmapInfo&) {
    const Point c{kHsiCentreX - hsi_aircraft.header.position_x + 0.5,
                  kHsiCentreY - hsi_aircraft.header.position_y + 0.5};
    keyed(cr, kRingDisc, [&](cairo_t* l) {
        set_colour(l, kPureWhite);
        cairo_rectangle(l, c.x - 2, c.y - 14, 4, 32);  // fuselage
        cairo_fill(l);
        cairo_rectangle(l, c.x - 16.5, c.y - 2, 33, 4);  // wings
        cairo_fill(l);
        cairo_rectangle(l, c.x - 7, c.y + 13, 14, 3);  // tail
        cairo_fill(l);
        circle(l, {c.x, c.y - 14}, 2);
        cairo_fill(l);
    });
}

// A warning flag: red with white stripes at both ends, its word in white
// letters stacked down the middle.
void draw_flag(cairo_t* cr, const BitmapInfo& info, const char* word) {
    const double w = info.width, h = info.height;
    keyed(cr, kCase, [&](cairo_t* l) {
        set_colour(l, kFlagRed);
        rounded_box_path(l, 0.5, 0.5, w - 1, h - 1, 2);
        cairo_fill(l);
        cairo_save(l);
        rounded_box_path(l, 0.5, 0.5, w - 1, h - 1, 2);
        cairo_clip(l);
        set_colour(l, kWhite);
        for (double y0 : {0.0, h - 22}) {
            for (int i = -1; i < 4; ++i) {
                const double y = y0 + i * 8;
                cairo_new_path(l);
                cairo_move_to(l, 0, y + w * 0.7);
                cairo_line_to(l, w, y);
                cairo_line_to(l, w, y + 4);
                cairo_line_to(l, 0, y + w * 0.7 + 4);
                cairo_close_path(l);
                cairo_fill(l);
            }
        }
        cairo_restore(l);
        set_colour(l, kPureWhite);
        use_font(l, Face::SansBold, w - 3);
        const std::string letters = word;
        const double step = (h - 50) / letters.size();
        for (size_t i = 0; i < letters.size(); ++i)
            text_centred(l, {w / 2, 25 + step * (i + 0.5)}, std::string(1, letters[i]));
    });
}

void draw_nav_flag(cairo_t* cr, const BitmapInfo& info) { draw_flag(cr, info, "NAV"); }
void draw_vert_flag(cairo_t* cr, const BitmapInfo& info) { draw_flag(cr, info, "VERT"); }

const PictureArt kPictures[] = {
    {"hsi.face", draw_face},
    {"hsi.card", draw_card},
    {"hsi.course_ring", draw_course_ring},
    {"hsi.vor_pointer", draw_vor_pointer},
    {"hsi.vor2_pointer", draw_vor2_pointer},
    {"hsi.heading_bug", draw_heading_bug},
    {"hsi.course_knob", draw_course_knob},
    {"hsi.heading_knob", draw_heading_knob},
    {"hsi.to_arrow", draw_to_arrow},
    {"hsi.from_arrow", draw_from_arrow},
    {"hsi.deviation_bar", draw_deviation_bar},
    {"hsi.glideslope", draw_glideslope},
    {"hsi.aircraft", draw_aircraft},
    {"hsi.nav_flag_1", draw_nav_flag},
    {"hsi.vert_flag_0", draw_vert_flag},
};

}  // namespace

extern const ArtFile art_file_hsi{"hsi", kPictures};

}  // namespace wex::art
