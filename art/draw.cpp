// art/draw.cpp — shared drawing helpers.
#include "art/draw.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <stdexcept>

#include "elements/needle_table.h"

namespace wex::art {

// [SECTION] Colours ---------------------------------------------------------------

void set_colour(cairo_t* cr, Colour c, double alpha) { cairo_set_source_rgba(cr, c.r, c.g, c.b, alpha); }

Colour mix(Colour a, Colour b, double t) {
    return Colour{a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

// [SECTION] Geometry and dial angles -------------------------------------------------

double radians(double degrees) { return degrees * M_PI / 180.0; }

// Angles are in degrees from +x and run clockwise, because y grows downwards: 0 is right, 90 is
// down, 270 is the top. For example centre (100,100), radius 50, angle 270 gives (100,50).
Point polar(Point centre, double radius, double angle) {
    return Point{centre.x + radius * std::cos(radians(angle)), centre.y + radius * std::sin(radians(angle))};
}

// The inverse of polar()'s angle, folded into 0 <= a < 360. Equal points give 0.
double direction(Point from, Point to) {
    double a = std::atan2(to.y - from.y, to.x - from.x) * 180.0 / M_PI;  // y down: clockwise
    if (a < 0) a += 360.0;
    // A tiny negative angle plus 360 can round to exactly 360.0; this folds it back to 0.
    if (a >= 360.0) a -= 360.0;
    return a;
}

// The runtime's own rule (elements/needle_table.h), so marks sit where the needle points.
DialScale::DialScale(Point pivot, std::span<const NonlinearityEntry> table)
    : angles_(table_angles(table, pivot.x, pivot.y)) {
    if (table.empty()) throw std::invalid_argument("DialScale: empty table");
    // Values are kept in table order, matching the table handed to table_angles(), because angle()
    // passes both lists on together.
    for (const NonlinearityEntry& e : table) values_.push_back(e.value);
}

double DialScale::angle(double value) const { return scale_angle(values_, angles_, value); }

// [SECTION] Text ----------------------------------------------------------------------

void use_font(cairo_t* cr, Face face, double size) { fonts::use(cr, fonts::face(face, fonts::Missing::Throw), size); }

// ("ft", 100) gives "ft ×100"; with an empty unit there is no leading space, just "×100".
std::string multiplier_caption(const std::string& unit, int factor) {
    return (unit.empty() ? "" : unit + " ") + "\u00d7" + std::to_string(factor);
}

// Measures the ink box, not the advance, in whatever font is current on cr, so use_font() has to
// come first.
Point text_size(cairo_t* cr, const std::string& text) {
    cairo_text_extents_t e;
    cairo_text_extents(cr, text.c_str(), &e);
    return Point{e.width, e.height};
}

void text_centred(cairo_t* cr, Point centre, const std::string& text) {
    cairo_text_extents_t e;
    cairo_text_extents(cr, text.c_str(), &e);
    // The bearings lead from the text origin to the ink's top left corner. With centre x 50,
    // x_bearing 1 and width 10 the origin goes to 44, so the ink spans 45 to 55. Centring on ink
    // rather than on the advance keeps digits such as 1 visually in the middle.
    cairo_move_to(cr, centre.x - e.x_bearing - e.width / 2, centre.y - e.y_bearing - e.height / 2);
    cairo_show_text(cr, text.c_str());
    // cairo_show_text leaves a current point after the last glyph; without this, a following
    // cairo_arc would be joined to it by a line.
    cairo_new_path(cr);
}

// Here x is the ink's left edge, while y is still the middle of its height.
void text_left(cairo_t* cr, Point left_middle, const std::string& text) {
    cairo_text_extents_t e;
    cairo_text_extents(cr, text.c_str(), &e);
    cairo_move_to(cr, left_middle.x - e.x_bearing, left_middle.y - e.y_bearing - e.height / 2);
    cairo_show_text(cr, text.c_str());
    cairo_new_path(cr);
}

// Turns the page about the text's centre, so the ink stays centred there at any angle. The clock's
// bezel passes a + 90, which sets a numeral at the top (270) upright and turns the others with
// their tops outwards.
void text_rotated(cairo_t* cr, Point centre, double angle, const std::string& text) {
    cairo_save(cr);
    cairo_translate(cr, centre.x, centre.y);
    cairo_rotate(cr, radians(angle));
    text_centred(cr, Point{0, 0}, text);
    cairo_restore(cr);
}

// [SECTION] Dial marks -----------------------------------------------------------------

void radial_tick(cairo_t* cr, Point centre, double angle, double outer, double length, double width, Colour c) {
    // With the origin at the centre and x along the ray, the tick becomes a plain rectangle from
    // outer - length to outer. The path is not part of what cairo_save keeps, so it should be
    // empty on entry or the leftover is filled too.
    cairo_save(cr);
    cairo_translate(cr, centre.x, centre.y);
    cairo_rotate(cr, radians(angle));
    cairo_rectangle(cr, outer - length, -width / 2, length, width);
    set_colour(cr, c);
    cairo_fill(cr);
    cairo_restore(cr);
}

// Sets the font and colour on cr and leaves them set for whatever is drawn next.
void numeral(cairo_t* cr, Point centre, double angle, double radius, const std::string& text, Face face, double size,
             Colour c) {
    use_font(cr, face, size);
    set_colour(cr, c);
    text_centred(cr, polar(centre, radius, angle), text);
}

// Sweeps clockwise from a0 to a1. When a1 is smaller, cairo adds whole turns, so 350 to 10 gives a
// 20 degree band across 0, not a 340 degree one.
void arc_band(cairo_t* cr, Point centre, double inner, double outer, double a0, double a1, Colour c) {
    cairo_new_path(cr);
    cairo_arc(cr, centre.x, centre.y, outer, radians(a0), radians(a1));
    // The inner arc runs back from a1 to a0, so the outline closes along the two radial ends
    // without crossing itself.
    cairo_arc_negative(cr, centre.x, centre.y, inner, radians(a1), radians(a0));
    cairo_close_path(cr);
    set_colour(cr, c);
    cairo_fill(cr);
}

// The base lies on the outer radius and the tip points at the centre, `length` further in.
void rim_triangle(cairo_t* cr, Point centre, double angle, double outer, double length, double width, Colour c) {
    cairo_save(cr);
    cairo_translate(cr, centre.x, centre.y);
    cairo_rotate(cr, radians(angle));
    cairo_move_to(cr, outer, -width / 2);
    cairo_line_to(cr, outer, width / 2);
    cairo_line_to(cr, outer - length, 0);
    cairo_close_path(cr);
    set_colour(cr, c);
    cairo_fill(cr);
    cairo_restore(cr);
}

// [SECTION] Case parts: faces, bezels, screws, knobs -----------------------------------

// A case's outline lies on whatever panel it is fitted to, light or dark: its
// outer edge is hard and lit, so nothing there fades toward the see-through black.
constexpr Colour kCaseLip = rgb(78, 78, 83);

void dial_face(cairo_t* cr, Point centre, double radius, Colour c) {
    cairo_new_path(cr);
    circle(cr, centre, radius);
    set_colour(cr, c);
    cairo_fill(cr);
}

// Draws the ring between inner and outer and leaves the hole for the face, which the caller
// paints.
void round_bezel(cairo_t* cr, Point centre, double outer, double inner) {
    // The case's hard, lit outline, then the ring inside it.
    hard_edged(cr, [&](cairo_t* l) {
        circle(l, centre, outer);
        set_colour(l, kCaseLip);
        cairo_fill(l);
    });
    // The ring is pulled in so that 1.5 px of the lit outline stays visible around it.
    outer -= 1.5;
    // The ring: lit from the upper left, never quite black so it stays opaque.
    cairo_pattern_t* light =
        cairo_pattern_create_linear(centre.x - outer, centre.y - outer, centre.x + outer, centre.y + outer);
    cairo_pattern_add_color_stop_rgb(light, 0.0, 0.23, 0.23, 0.24);
    cairo_pattern_add_color_stop_rgb(light, 0.5, 0.10, 0.10, 0.11);
    cairo_pattern_add_color_stop_rgb(light, 1.0, 0.06, 0.06, 0.065);
    cairo_new_path(cr);
    cairo_arc(cr, centre.x, centre.y, outer, 0, 2 * M_PI);
    cairo_arc_negative(cr, centre.x, centre.y, inner, 2 * M_PI, 0);
    cairo_set_source(cr, light);
    // With even-odd the area inside the inner circle counts as outside, so the gradient leaves the
    // hole alone. The rule is context state, hence the reset to winding after the fill.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    cairo_fill(cr);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    cairo_pattern_destroy(light);

    // The lip: a thin darker ring where the glass meets the face.
    cairo_new_path(cr);
    // A 3 px stroke centred 1.5 px outside `inner` covers inner to inner + 3, so a face of radius
    // `inner` painted later does not hide it.
    cairo_arc(cr, centre.x, centre.y, inner + 1.5, 0, 2 * M_PI);
    cairo_set_line_width(cr, 3);
    set_colour(cr, rgb(8, 8, 9));
    cairo_stroke(cr);
    // A fine outer edge.
    cairo_arc(cr, centre.x, centre.y, outer - 0.75, 0, 2 * M_PI);
    cairo_set_line_width(cr, 1.5);
    set_colour(cr, rgb(70, 70, 72));
    cairo_stroke(cr);
}

// The lit outline reaches 1 px outside the given box and the dark body starts 1 px inside it,
// leaving a 2 px lip. Corner radii change by the same 1 px, so both sets of corners share their
// centres and the lip keeps an even width.
void square_case(cairo_t* cr, double x, double y, double w, double h, double corner) {
    hard_edged(cr, [&](cairo_t* l) {
        rounded_box_path(l, x - 1, y - 1, w + 2, h + 2, corner + 1);
        set_colour(l, kCaseLip);
        cairo_fill(l);
    });
    cairo_new_path(cr);
    rounded_box_path(cr, x + 1, y + 1, w - 2, h - 2, corner - 1);
    set_colour(cr, rgb(22, 22, 24));
    cairo_fill(cr);
}

// Adds the box to the current path without clearing or painting it; the caller does both. cairo
// joins the four corner arcs with the straight sides. r should be at most half the shorter side,
// or the arcs overlap.
void rounded_box_path(cairo_t* cr, double x, double y, double w, double h, double r) {
    const double q = M_PI / 2;
    // Drops the current point, so no line runs from an earlier shape to the first corner.
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -q, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, q);
    cairo_arc(cr, x + r, y + h - r, r, q, 2 * q);
    cairo_arc(cr, x + r, y + r, r, 2 * q, 3 * q);
    cairo_close_path(cr);
}

// Also adds to the path only, so circles can be gathered into one fill; a caller that does not
// fill or stroke leaves the circle for the next one that does.
void circle(cairo_t* cr, Point centre, double radius) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, centre.x, centre.y, radius, 0, 2 * M_PI);
}

namespace {
// The key's frame stands 5 px in from the mount's edge, its shade 2 px below
// and right of it; the face lies inside the frame, as far in from its right and
// bottom as from its top and left.
constexpr double kKeyFrameInset = 5;
constexpr double kKeyShade = 2;
// key_cap() adds this to the face's corner radius as well as to its sides, so the groove is as
// wide round the corners as along the edges.
constexpr double kKeyGroove = 3;
double key_face_width(double w) { return w - 2 * kKeyFaceInset - 2 * kKeyShade; }
}  // namespace

// Painted from back to front, each layer covering the middle of the one before: mount, shade,
// frame, groove, face. The first step is a cairo_paint, which covers the whole picture, so
// anything drawn earlier is lost.
void key_cap(cairo_t* cr, double w, double h, Colour face) {
    cairo_new_path(cr);
    set_colour(cr, rgb(26, 26, 28));
    cairo_paint(cr);
    // Shade and frame share this size, and the shade's offset still has to fit within the inset:
    // for w = 200 it is 188, so the frame spans 5 to 193 and the shade 7 to 195.
    const double fw = w - 2 * kKeyFrameInset - kKeyShade, fh = h - 2 * kKeyFrameInset - kKeyShade;
    rounded_box_path(cr, kKeyFrameInset + kKeyShade, kKeyFrameInset + kKeyShade, fw, fh, 20);
    set_colour(cr, rgb(120, 120, 124));
    cairo_fill(cr);
    rounded_box_path(cr, kKeyFrameInset, kKeyFrameInset, fw, fh, 20);
    set_colour(cr, rgb(176, 176, 178));
    cairo_fill(cr);
    // A dark groove round the face parts it from the frame, so that a light
    // face (the white marker lamp) still reads as a face of its own.
    rounded_box_path(cr, kKeyFaceInset - kKeyGroove, kKeyFaceInset - kKeyGroove, key_face_width(w) + 2 * kKeyGroove,
                     key_face_width(h) + 2 * kKeyGroove, 10 + kKeyGroove);
    set_colour(cr, rgb(58, 58, 62));
    cairo_fill(cr);
    rounded_box_path(cr, kKeyFaceInset, kKeyFaceInset, key_face_width(w), key_face_width(h), 10);
    set_colour(cr, face);
    cairo_fill(cr);
}

// The width held back for the shade comes off one side, so this is 2 px left of and above the
// mount's centre: 98 for w = 200. Text placed at w / 2 would sit off the face's middle.
Point key_face_centre(double w, double h) {
    return {kKeyFaceInset + key_face_width(w) / 2, kKeyFaceInset + key_face_width(h) / 2};
}

// The gradient's bright spot is set up and left of the centre, which lights the head from the
// upper left. It is painted before the rotation, so turning the slot does not turn the light.
void screw(cairo_t* cr, Point centre, double radius, double slot_angle) {
    cairo_pattern_t* p = cairo_pattern_create_radial(centre.x - radius * 0.3, centre.y - radius * 0.3, radius * 0.1,
                                                     centre.x, centre.y, radius);
    cairo_pattern_add_color_stop_rgb(p, 0, 0.55, 0.55, 0.56);
    cairo_pattern_add_color_stop_rgb(p, 1, 0.20, 0.20, 0.21);
    cairo_new_path(cr);
    cairo_arc(cr, centre.x, centre.y, radius, 0, 2 * M_PI);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    cairo_save(cr);
    cairo_translate(cr, centre.x, centre.y);
    cairo_rotate(cr, radians(slot_angle));
    cairo_rectangle(cr, -radius * 0.8, -radius * 0.12, radius * 1.6, radius * 0.24);
    set_colour(cr, rgb(12, 12, 13));
    cairo_fill(cr);
    cairo_restore(cr);
}

void screwed_plate(cairo_t* cr, double w, double h) {
    constexpr double kInset = 30, kCorner = 30, kScrew = 13;
    // square_case() draws its outline 1 px outside the box it is given, so this inset puts the lip
    // exactly on the picture's edge.
    square_case(cr, 1, 1, w - 2, h - 2, kCorner);
    // The slots turned a little differently, as screws a fitter drove home.
    const Point corners[] = {{kInset, kInset}, {w - kInset, kInset}, {kInset, h - kInset}, {w - kInset, h - kInset}};
    // The slots stand at 35, 58, 81 and 104 degrees.
    for (int i = 0; i < 4; ++i) screw(cr, corners[i], kScrew, 35 + 23 * i);
}

void knob(cairo_t* cr, Point centre, double radius, int ridges) {
    // The lit outline, then the knob a little inside it.
    hard_edged(cr, [&](cairo_t* l) {
        circle(l, centre, radius);
        set_colour(l, kCaseLip);
        cairo_fill(l);
    });
    radius -= 1.5;
    // Knurled edge: alternate light and dark notches around the rim.
    cairo_save(cr);
    cairo_translate(cr, centre.x, centre.y);
    // Each ridge takes one share of the turn, its first half light at full radius and its second
    // half dark at 0.96 of it. With 20 ridges that is 9 degrees of each. The wedges run to the
    // centre, where the cap covers them.
    for (int i = 0; i < ridges; ++i) {
        const double a0 = 2 * M_PI * i / ridges, a1 = 2 * M_PI * (i + 0.5) / ridges;
        cairo_new_path(cr);
        cairo_move_to(cr, 0, 0);
        cairo_arc(cr, 0, 0, radius, a0, a1);
        cairo_close_path(cr);
        set_colour(cr, rgb(58, 58, 60));
        cairo_fill(cr);
        cairo_new_path(cr);
        cairo_move_to(cr, 0, 0);
        cairo_arc(cr, 0, 0, radius * 0.96, a1, a0 + 2 * M_PI / ridges);
        cairo_close_path(cr);
        set_colour(cr, rgb(30, 30, 32));
        cairo_fill(cr);
    }
    // The cap, lit from the upper left.
    cairo_pattern_t* p =
        cairo_pattern_create_radial(-radius * 0.35, -radius * 0.35, radius * 0.05, 0, 0, radius * 0.85);
    cairo_pattern_add_color_stop_rgb(p, 0, 0.36, 0.36, 0.37);
    cairo_pattern_add_color_stop_rgb(p, 1, 0.12, 0.12, 0.13);
    cairo_new_path(cr);
    cairo_arc(cr, 0, 0, radius * 0.82, 0, 2 * M_PI);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    cairo_restore(cr);
}

// [SECTION] Needles ----------------------------------------------------------------------

void pointer_right(cairo_t* cr, Point pivot, double length, double width, double tail, Colour c) {
    // The blade narrows toward a pointed tip; the tail is a little wider, as a
    // counterweight, with a rounded end.
    const double hw = width / 2, tail_hw = hw * 1.25;
    // Drawn pointing along +x. The sides narrow to 0.55 of the root's half-width at a shoulder 1.8
    // widths before the tip: length 100 and width 10 put it at 82, 2.75 either side. A length
    // under 1.8 widths would put the shoulder behind the pivot.
    cairo_new_path(cr);
    cairo_move_to(cr, pivot.x, pivot.y - hw);
    cairo_line_to(cr, pivot.x + length - width * 1.8, pivot.y - hw * 0.55);
    cairo_line_to(cr, pivot.x + length, pivot.y);
    cairo_line_to(cr, pivot.x + length - width * 1.8, pivot.y + hw * 0.55);
    cairo_line_to(cr, pivot.x, pivot.y + hw);
    // A tail too short for its rounded end is left out, and the blade then ends flat at the pivot;
    // dial_needle() passes 0 for this.
    if (tail > tail_hw) {
        cairo_line_to(cr, pivot.x - tail + tail_hw, pivot.y + tail_hw);
        // From below round the left side to above, with the arc's centre set in by its radius so
        // that the tail ends exactly `tail` from the pivot.
        cairo_arc(cr, pivot.x - tail + tail_hw, pivot.y, tail_hw, radians(90), radians(270));
    }
    cairo_close_path(cr);
    set_colour(cr, c);
    cairo_fill(cr);
}

// The 2 px rim is stroked 1 px inside the edge, so the hub does not grow beyond `radius`.
void hub(cairo_t* cr, Point centre, double radius, Colour c) {
    dial_face(cr, centre, radius, c);
    cairo_new_path(cr);
    cairo_arc(cr, centre.x, centre.y, radius - 1, 0, 2 * M_PI);
    cairo_set_line_width(cr, 2);
    set_colour(cr, mix(c, kWhite, 0.25));
    cairo_stroke(cr);
}

// Drawn from the bottom up: counterweight and arm, blade, hub, then cap. The order matters because
// the hub hides both the blade's flat root and the arm's end.
void dial_needle(cairo_t* cr, Point pivot, const NeedleStyle& s) {
    if (s.weight_reach > 0) {
        // The counterweight: a round weight on an arm as wide as the blade's root.
        const double weight_x = pivot.x - (s.weight_reach - s.weight);
        set_colour(cr, kHubShade);
        circle(cr, {weight_x, pivot.y}, s.weight);
        cairo_fill(cr);
        cairo_rectangle(cr, weight_x, pivot.y - s.width / 2, pivot.x - weight_x, s.width);
        cairo_fill(cr);
    }
    // The blade starts under the hub's rim, so the hub covers its root.
    const double root = s.hub - 4;
    // The length is measured from the shifted root, so the tip still lands at pivot.x + reach.
    pointer_right(cr, {pivot.x + root, pivot.y}, s.reach - root, s.width, 0, kPureWhite);
    // Neither hub nor cap is drawn in this case, and the blade's root stays uncovered in this
    // picture.
    if (s.hub_on_face) return;
    hub(cr, pivot, s.hub, kHubShade);
    hub(cr, pivot, s.cap, kCapShade);
}

// [SECTION] Dial kit ---------------------------------------------------------------------

Point needle_pivot(const Needle& needle) {
    // The pivot in the coordinates of the face picture: the clock's dial and seat are drawn about
    // it.
    return Point{double(needle.header.position_x), double(needle.header.position_y)};
}

Point needle_offset(const Needle& needle) {
    // The pivot within the needle's own picture: the clock's hands and bezel are drawn about it.
    // Swapping it with needle_pivot() would shift the artwork.
    return Point{double(needle.header.offset_x), double(needle.header.offset_y)};
}

// Depends on the font current on cr, since it measures the text; call use_font() with the final
// face and size first.
double numeral_radius(cairo_t* cr, const std::string& text, double angle, double ring_inner, double clearance) {
    // The ink box centred at r along the ray u reaches farthest from the pivot
    // with the corner c that leans most outward; that corner, at |r u + c|, is
    // put exactly `clearance` inside the ring.
    const Point size = text_size(cr, text);
    const double a = radians(angle);
    const double lean = std::abs(std::cos(a)) * size.x / 2 + std::abs(std::sin(a)) * size.y / 2;  // u . c
    const double corner2 = (size.x * size.x + size.y * size.y) / 4;                               // |c|^2
    const double limit = ring_inner - clearance;
    // The outer root of r^2 + 2 r lean + |c|^2 = limit^2. A 20 x 10 box at angle 0 with limit 96
    // has lean 10 and |c|^2 125, so r is about 85.9 and its far corner is 96 from the pivot. The
    // max keeps the square root real when the box is too big to fit.
    return -lean + std::sqrt(std::max(0.0, lean * lean - corner2 + limit * limit));
}

Dial::Dial(cairo_t* cr, const Needle& needle, std::span<const NonlinearityEntry> table, DialRadii radii)
    : cr_(cr), pivot_(needle_pivot(needle)), scale_(pivot_, table), radii_(radii), ring_inner_(radii.marks_outer) {}

// Covers the whole dial, so it has to come before the ticks, bands and numerals.
void Dial::case_and_face(Colour face) const {
    round_bezel(cr_, pivot_, radii_.face + radii_.bezel, radii_.face);
    dial_face(cr_, pivot_, radii_.face, face);
}

// Besides drawing, this records how far in the marks reach, which numerals() and numeral_beside()
// measure from; draw the ticks before them.
void Dial::ticks(std::span<const double> readings, double length, double width, Colour c) {
    for (double r : readings) radial_tick(cr_, pivot_, scale_.angle(r), radii_.marks_outer, length, width, c);
    // The longest tick decides: with marks_outer 161, lengths 13 and then 8 leave the ring's inner
    // edge at 148. An empty list draws nothing and so must not move it.
    if (!readings.empty()) ring_inner_ = std::min(ring_inner_, radii_.marks_outer - length);
}

// Sweeps clockwise from `from` to `to`. It does not move ring_inner_, so a band wider than the
// ticks does not push the numerals inwards.
void Dial::band(double from, double to, double width, Colour c) const {
    arc_band(cr_, pivot_, radii_.marks_outer - width, radii_.marks_outer, scale_.angle(from), scale_.angle(to), c);
}

std::vector<double> readings_every(double from, double to, double step) {
    std::vector<double> readings;
    // Counting steps and multiplying avoids the drift of repeated adding, so 0 to 1 by 0.1 gives
    // 11 readings with both ends. The step should divide the range: 0 to 10 by 4 rounds 2.5 up to
    // 3 and runs on to 12.
    const long n = std::lround((to - from) / step);
    for (long i = 0; i <= n; ++i) readings.push_back(from + static_cast<double>(i) * step);
    return readings;
}

void Dial::ticks_at_entries(double length, double width, Colour c) {
    for (double a : scale_.entry_angles()) radial_tick(cr_, pivot_, a, radii_.marks_outer, length, width, c);
    // No check for an empty list as in ticks(), because DialScale refuses an empty table.
    ring_inner_ = std::min(ring_inner_, radii_.marks_outer - length);
}

// Font and colour are set once, ahead of the loop, because numeral_radius() measures each label in
// the current font.
void Dial::numerals(std::span<const DialLabel> labels, Face face, double size, Colour c, double clearance) const {
    use_font(cr_, face, size);
    set_colour(cr_, c);
    for (const DialLabel& l : labels) {
        const double a = scale_.angle(l.reading);
        text_centred(cr_, polar(pivot_, numeral_radius(cr_, l.text, a, ring_inner_, clearance), a), l.text);
    }
}

// Places a label next to its ray instead of on it, so a needle resting at that reading leaves it
// uncovered. A side of 1 goes clockwise, -1 the other way.
void Dial::numeral_beside(const DialLabel& label, int side, double needle_width, Face face, double size, Colour c,
                          double clearance) const {
    use_font(cr_, face, size);
    set_colour(cr_, c);
    const double a = scale_.angle(label.reading);
    const Point on_ray = polar(pivot_, numeral_radius(cr_, label.text, a, ring_inner_, clearance), a);
    // Across the ray, clockwise: how far the box reaches that way, measured.
    const Point across{-std::sin(radians(a)), std::cos(radians(a))};
    const Point ink = text_size(cr_, label.text);
    const double reach = std::abs(across.x) * ink.x / 2 + std::abs(across.y) * ink.y / 2;
    // Half the needle, the gap, then half the label's extent across the ray: a width of 8,
    // clearance 4 and reach 10 move the label 18 px.
    const double shift = side * (needle_width / 2 + clearance + reach);
    // Shifted sideways the box leans farther out: pull it in along the ray until
    // its outermost corner is back at the clearance from the ring.
    const Point u{std::cos(radians(a)), std::sin(radians(a))};
    // Relative to the pivot, not to the picture; its signs tell which corner of the box lies
    // farthest out.
    const Point centre{on_ray.x - pivot_.x + across.x * shift, on_ray.y - pivot_.y + across.y * shift};
    // The offset from the point on the ray to that outermost corner: the sideways shift plus half
    // the box.
    const Point v{across.x * shift + (centre.x >= 0 ? ink.x : -ink.x) / 2,
                  across.y * shift + (centre.y >= 0 ? ink.y : -ink.y) / 2};
    const double uv = u.x * v.x + u.y * v.y, limit = ring_inner_ - clearance;
    // The same equation as in numeral_radius(), with v as the corner: r is where |r u + v| equals
    // the limit.
    const double r = -uv + std::sqrt(std::max(0.0, uv * uv - (v.x * v.x + v.y * v.y) + limit * limit));
    text_centred(cr_, {pivot_.x + u.x * r + across.x * shift, pivot_.y + u.y * r + across.y * shift}, label.text);
}

// [SECTION] Colour-key pictures -----------------------------------------------------------

namespace {

// Lays `body`'s layer on the picture; `lies_on` null keeps the paint's own colour.
void lay_layer(cairo_t* cr, const Colour* lies_on, const std::function<void(cairo_t*)>& body) {
    // The pixels are read and written directly below, so the target has to be an image surface
    // with 32-bit pixels.
    cairo_surface_t* target = cairo_get_target(cr);
    cairo_surface_flush(target);
    const int w = cairo_image_surface_get_width(target), h = cairo_image_surface_get_height(target);
    cairo_surface_t* layer = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_t* lc = cairo_create(layer);
    cairo_matrix_t m;
    // The layer takes over the transform, so `body` draws in the caller's coordinates. Colour,
    // font, line width and clip are not carried over; `body` must set what it needs on the context
    // it is given.
    cairo_get_matrix(cr, &m);
    cairo_set_matrix(lc, &m);
    body(lc);
    cairo_destroy(lc);
    cairo_surface_flush(layer);

    const unsigned char* src = cairo_image_surface_get_data(layer);
    unsigned char* dst = cairo_image_surface_get_data(target);
    const int src_stride = cairo_image_surface_get_stride(layer), dst_stride = cairo_image_surface_get_stride(target);
    const Colour ground = lies_on ? *lies_on : Colour{};
    const double under[3] = {ground.b * 255, ground.g * 255, ground.r * 255};  // memory order B, G, R
    for (int y = 0; y < h; ++y) {
        const auto* s = reinterpret_cast<const uint32_t*>(src + y * src_stride);
        auto* d = reinterpret_cast<uint32_t*>(dst + y * dst_stride);
        for (int x = 0; x < w; ++x) {
            const uint32_t p = s[x];
            const double alpha = (p >> 24) / 255.0;
            // Coverage under one half is dropped and the rest becomes fully opaque, so no
            // half-transparent edge can blend with the black key.
            if (alpha < 0.5) continue;  // the picture underneath (pure black: see-through) stays
            uint32_t out = 0xFF000000u;
            bool black = true;
            for (int ch = 0; ch < 3; ++ch) {
                const double premultiplied = (p >> (8 * ch)) & 0xFF;
                // Cairo stores premultiplied colour. White at alpha 0.6 is held as 153: over a
                // ground of 20 it becomes 153 + 20 * 0.4 = 161, while without a ground dividing by
                // alpha restores 255.
                const int v = static_cast<int>(
                    std::lround(lies_on ? premultiplied + under[ch] * (1 - alpha) : premultiplied / alpha));
                out |= uint32_t(std::clamp(v, 0, 255)) << (8 * ch);
                if (v > 0) black = false;
            }
            // Painted pixels never fall to the see-through key.
            d[x] = black ? 0xFF0E0E0Fu : out;
        }
    }
    // Tells cairo the pixels were changed behind its back, so later drawing does not use stale
    // contents.
    cairo_surface_mark_dirty(target);
    cairo_surface_destroy(layer);
}

}  // namespace

// Fills the silhouette, grown by one pixel all round, with the lip colour. The case has to be
// painted over it afterwards, leaving the border showing.
void case_edge(cairo_t* cr, const std::function<void(cairo_t*)>& silhouette) {
    cairo_surface_t* target = cairo_get_target(cr);
    cairo_surface_flush(target);
    const int w = cairo_image_surface_get_width(target), h = cairo_image_surface_get_height(target);
    // An alpha-only layer: what counts is where `silhouette` paints, not in which colour.
    cairo_surface_t* layer = cairo_image_surface_create(CAIRO_FORMAT_A8, w, h);
    cairo_t* lc = cairo_create(layer);
    cairo_matrix_t m;
    cairo_get_matrix(cr, &m);
    cairo_set_matrix(lc, &m);
    silhouette(lc);
    cairo_destroy(lc);
    cairo_surface_flush(layer);

    const unsigned char* src = cairo_image_surface_get_data(layer);
    const int src_stride = cairo_image_surface_get_stride(layer);
    // Any trace of coverage counts, even a faint antialiased edge; positions off the picture count
    // as bare, so the neighbour search below needs no border checks.
    auto covered = [&](int x, int y) {
        return x >= 0 && y >= 0 && x < w && y < h && src[size_t(y) * src_stride + x] != 0;
    };
    unsigned char* dst = cairo_image_surface_get_data(target);
    const int dst_stride = cairo_image_surface_get_stride(target);
    const uint32_t lip = 0xFF000000u | uint32_t(std::lround(kCaseLip.r * 255)) << 16 |
                         uint32_t(std::lround(kCaseLip.g * 255)) << 8 | uint32_t(std::lround(kCaseLip.b * 255));
    for (int y = 0; y < h; ++y) {
        auto* d = reinterpret_cast<uint32_t*>(dst + size_t(y) * dst_stride);
        for (int x = 0; x < w; ++x) {
            bool near = false;
            // A pixel is lit if it or one of its eight neighbours is covered. The clock insets its
            // silhouette by 1 px, which leaves room for this growth inside the picture.
            for (int dy = -1; dy <= 1 && !near; ++dy)
                for (int dx = -1; dx <= 1 && !near; ++dx) near = covered(x + dx, y + dy);
            if (near) d[x] = lip;
        }
    }
    cairo_surface_mark_dirty(target);
    cairo_surface_destroy(layer);
}

// For shapes that lie on a known ground: soft edge pixels are blended with `lies_on` and then made
// opaque, so edges look smooth over that colour.
void keyed(cairo_t* cr, Colour lies_on, const std::function<void(cairo_t*)>& body) { lay_layer(cr, &lies_on, body); }

// For outlines that may lie on any ground: edge pixels keep the paint's own colour at full
// strength.
void hard_edged(cairo_t* cr, const std::function<void(cairo_t*)>& body) { lay_layer(cr, nullptr, body); }

// [SECTION] Placeholders ------------------------------------------------------------------

void placeholder(cairo_t* cr, const BitmapInfo& info) {
    const double w = info.width, h = info.height;
    const bool ground = info.role == BitmapRole::Background;
    if (ground) {
        cairo_rectangle(cr, 0, 0, w, h);
        set_colour(cr, rgb(48, 48, 50));
        cairo_fill(cr);
    }
    const Colour line = ground ? rgb(200, 200, 200) : rgb(255, 0, 255);
    const double lw = std::max(1.0, std::min(w, h) / 100.0);
    cairo_set_line_width(cr, lw);
    // Inset by half the line width, so the whole stroke falls inside the picture.
    cairo_rectangle(cr, lw / 2, lw / 2, w - lw, h - lw);
    set_colour(cr, line);
    cairo_stroke(cr);
    if (w >= 24 && h >= 24) {
        // A cross through the picture shows its centre.
        cairo_move_to(cr, lw, lw);
        cairo_line_to(cr, w - lw, h - lw);
        cairo_move_to(cr, w - lw, lw);
        cairo_line_to(cr, lw, h - lw);
        set_colour(cr, line, 0.35);
        cairo_stroke(cr);
    }

    // The label fills about two thirds of the width, turned along a tall strip.
    const std::string label = bitmap_label(info);
    const bool tall = h > 2 * w;
    const double across = tall ? h : w, thick = tall ? w : h;
    use_font(cr, Face::SansBold, 20);
    const Point size20 = text_size(cr, label);
    // Measured at size 20 and scaled: on a 300 x 200 picture a label 110 wide gets 20 * 198 / 110
    // = 36, below the cap of 60 set by the thickness. The inner max avoids dividing by zero for a
    // label without ink.
    const double size = std::min(20.0 * across * 0.66 / std::max(size20.x, 1.0), thick * 0.3);
    if (size < 5) return;
    cairo_save(cr);
    cairo_translate(cr, w / 2, h / 2);
    // A quarter turn anticlockwise, so the label reads from bottom to top.
    if (tall) cairo_rotate(cr, radians(-90));
    use_font(cr, Face::SansBold, size);
    set_colour(cr, ground ? kPureWhite : rgb(255, 255, 0));
    text_centred(cr, Point{0, info.picture && size * 2.2 < thick ? -size * 0.45 : 0}, label);
    if (size * 2.2 < thick) {
        use_font(cr, Face::Sans, size * 0.45);
        text_centred(cr, Point{0, size * 0.55}, info.picture);
    }
    cairo_restore(cr);
}

}  // namespace wex::art
