// art/draw.h — the drawing helpers every gauge's art file shares.
//
// The dial kit. A round dial is drawn from its needle's record and table, so
// its marks sit where the needle points and its pivot is never retyped:
//
//     void draw_dial(cairo_t* cr, const BitmapInfo&) {
//         Dial dial(cr, oil_needle, oil_table, {.face = 180, .marks_outer = 176});
//         dial.case_and_face();                       // the one bezel style
//         dial.ticks(kMinorReadings, 10, 2);          // readings, length, width
//         dial.ticks(kMajorReadings, 22, 4);
//         dial.ticks_at_entries(22, 4);               // or the table's own points
//         dial.numerals({{50, "50"}, {100, "100"}}, Face::SansBold, 30);
//         dial.numeral_beside({0, "0"}, -1, 10, Face::SansBold, 30);  // where the needle rests
//     }
//
// Numerals stand inside the innermost tick ring drawn so far, their ink box kept
// kNumeralClearance px from it, measured from the glyphs' extents at each angle.
// Its needle is drawn about needle_offset(oil_needle) and laid on through
// keyed() or hard_edged() (see [SECTION] Colour-key pictures):
//
//     void draw_needle(cairo_t* cr, const BitmapInfo&) {
//         hard_edged(cr, [](cairo_t* layer) { pointer_right(layer, needle_offset(oil_needle), 180, 10, 0, kPureWhite); });
//     }
//
// Index
//   [SECTION] Colours
//   [SECTION] Geometry and dial angles
//   [SECTION] Text
//   [SECTION] Dial marks
//   [SECTION] Case parts: faces, bezels, screws, knobs
//   [SECTION] Needles
//   [SECTION] Dial kit
//   [SECTION] Colour-key pictures
//   [SECTION] Placeholders
//
// Conventions. Gauge pixels, origin top-left, y down. Angles are degrees
// measured clockwise from +x on the screen, the way needles turn, so 270 is 12
// o'clock and 90 is 6 o'clock. Shapes are anti-aliased; since a picture is
// stored opaque, an edge blends into whatever was under it on the canvas. For a
// picture drawn over others that is the see-through black, which would leave a
// dark fringe: draw such a picture through keyed() or hard_edged().
//
// Pure black (0,0,0) is transparent in every element, backgrounds included.
// Paint that must show as black uses kInk (a near-black) instead; kTransparent
// is for erasing on purpose.
#pragma once

#include <functional>
#include <initializer_list>
#include <span>
#include <string>
#include <vector>

#include <cairo.h>

#include "elements/records.h"
#include "resources/catalog.h"
#include "resources/fonts.h"

namespace wex::art {

// [SECTION] Colours ---------------------------------------------------------------

struct Colour {
    double r = 0, g = 0, b = 0;  // 0..1
};
constexpr Colour rgb(int r, int g, int b) { return Colour{r / 255.0, g / 255.0, b / 255.0}; }

constexpr Colour kTransparentPaint = rgb(0, 0, 0);
constexpr Colour kInk = rgb(14, 14, 15);       // opaque black paint
constexpr Colour kFace = rgb(24, 24, 26);      // a dial face
constexpr Colour kWhite = rgb(240, 240, 236);  // dial lettering and marks
constexpr Colour kPureWhite = rgb(255, 255, 255);
constexpr Colour kGrey = rgb(128, 128, 128);
constexpr Colour kDarkGrey = rgb(50, 50, 52);
constexpr Colour kOrange = rgb(255, 128, 64);
constexpr Colour kRed = rgb(220, 30, 30);
constexpr Colour kAmber = rgb(255, 170, 0);
constexpr Colour kYellow = rgb(255, 220, 0);
constexpr Colour kGreen = rgb(20, 200, 60);
constexpr Colour kCyan = rgb(0, 220, 240);
constexpr Colour kMagenta = rgb(230, 40, 200);

void set_colour(cairo_t* cr, Colour c, double alpha = 1.0);
// A colour between a and b (t = 0 gives a).
Colour mix(Colour a, Colour b, double t);

// [SECTION] Geometry and dial angles -------------------------------------------------

struct Point {
    double x = 0, y = 0;
};

double radians(double degrees);
// The point at `radius` from `centre` in direction `angle` (clockwise from +x).
Point polar(Point centre, double radius, double angle);
// The direction from `from` to `to`, clockwise from +x, in [0, 360).
double direction(Point from, Point to);

// A needle's nonlinearity table seen from its pivot, with the runtime's rule:
// each entry's angle is the direction of its point from the pivot, and along
// the table each step turns clockwise by [0, 360) from the previous entry, the
// turns adding up. Values between entries interpolate linearly in value; values
// beyond either end hold that end's angle. Dial marks placed with angle()
// therefore sit exactly where the needle points for that reading.
class DialScale {
public:
    DialScale(Point pivot, std::span<const NonlinearityEntry> table);

    double angle(double value) const;
    // The cumulative angle of each entry.
    const std::vector<double>& entry_angles() const { return angles_; }

private:
    std::vector<double> values_;
    std::vector<double> angles_;
};

// [SECTION] Text ----------------------------------------------------------------------

// The shared faces (resources/fonts.h), loaded from their files so the output
// does not depend on font configuration. Throws when a file is missing.
using Face = fonts::Face;
void use_font(cairo_t* cr, Face face, double size);

// Text with its ink centred on `centre` (lettering sits where it is meant to
// whatever its glyphs' bearings).
void text_centred(cairo_t* cr, Point centre, const std::string& text);
// Text whose ink box has its left edge at x and its vertical middle at y.
void text_left(cairo_t* cr, Point left_middle, const std::string& text);
// Width and height of the text's ink.
Point text_size(cairo_t* cr, const std::string& text);
// Text centred on `centre`, turned by `angle` degrees clockwise about it.
void text_rotated(cairo_t* cr, Point centre, double angle, const std::string& text);
// A scale's multiplier caption, in the one style of every dial: the unit (none
// for a bare factor), a space, the multiplication sign and the factor, as in
// "KNOTS \u00d710", "kg/h \u00d7100" and "\u00d71000".
std::string multiplier_caption(const std::string& unit, int factor);

// [SECTION] Dial marks -----------------------------------------------------------------

// A radial mark from radius `outer` inward by `length`, `width` wide, square ends.
void radial_tick(cairo_t* cr, Point centre, double angle, double outer, double length, double width, Colour c);
// A numeral standing upright, its ink centred on the point at `radius`/`angle`.
void numeral(cairo_t* cr, Point centre, double angle, double radius, const std::string& text, Face face, double size,
             Colour c);
// A coloured band between two radii over an arc from angle a0 clockwise to a1.
void arc_band(cairo_t* cr, Point centre, double inner, double outer, double a0, double a1, Colour c);
// A small filled triangle on the rim pointing at the centre.
void rim_triangle(cairo_t* cr, Point centre, double angle, double outer, double length, double width, Colour c);

// [SECTION] Case parts: faces, bezels, screws, knobs -----------------------------------

// A flat round face.
void dial_face(cairo_t* cr, Point centre, double radius, Colour c);
// A round bezel ring from `inner` to `outer`: near-black with a soft highlight
// at the upper left and a dark lip where it meets the face.
void round_bezel(cairo_t* cr, Point centre, double outer, double inner);
// A square instrument case with rounded corners (for cases that fill their
// bitmap), near-black with a faint edge.
void square_case(cairo_t* cr, double x, double y, double w, double h, double corner);
// A rectangle with rounded corners, as a new sub-path of the current path
// (fill or stroke it).
void rounded_box_path(cairo_t* cr, double x, double y, double w, double h, double r);
// A circle, as a new sub-path of the current path (fill or stroke it).
void circle(cairo_t* cr, Point centre, double radius);
// A square lamp key or push button filling its w x h bitmap: a dark mounting
// square, a light grey rounded frame standing out of it, and a face in `face`
// kKeyFaceInset px in from the top left (key_face_centre() is its middle).
// Nothing of it is see-through, so an icon frame drawn as the whole key, lit
// or dark, covers the empty key exactly and has no edge of its own.
constexpr double kKeyFaceInset = 24;
void key_cap(cairo_t* cr, double w, double h, Colour face);
Point key_face_centre(double w, double h);
// A slotted panel screw.
void screw(cairo_t* cr, Point centre, double radius, double slot_angle = 35);
// A square instrument plate filling a w x h bitmap, with a screw in each corner
// (the engine, fuel and systems dials are mounted on these, fuel flow included).
// The flight instruments (airspeed, attitude, altimeter, turn, VSI,
// accelerometer, angle of attack) keep the round case of round_bezel: two case
// styles, one for each panel they are fitted to.
void screwed_plate(cairo_t* cr, double w, double h);
// A knurled round knob seen from the front, `ridges` notches around its edge,
// inside a hard, lit outline of its own (so a knob standing over a case's rim
// keeps that rim lit on any panel).
void knob(cairo_t* cr, Point centre, double radius, int ridges = 24);
// The case's edge for any outline: `silhouette` paints the case's shape (in any
// paint: only where it covers counts), and every pixel it touches, grown by one
// pixel all round, takes the cases' hard, lit outline colour. Draw the case over
// it: its own anti-aliased edge then blends into the lit outline, never into the
// see-through black, and the case reads the same on light and dark panels.
void case_edge(cairo_t* cr, const std::function<void(cairo_t*)>& silhouette);

// [SECTION] Needles ----------------------------------------------------------------------

// The common right-pointing dial needle (400x400, pivot 199,199) serves several
// dials. Its white tip stops kCommonNeedleTip pixels from the pivot, so a dial it
// turns over puts its marks in the band ending at kCommonMarkOuter and its
// numerals at kCommonNumerals.
constexpr double kCommonNeedleTip = 192;
constexpr double kCommonMarkOuter = 203;
constexpr double kCommonNumerals = 144;

// A pointer from the pivot toward +x: a tapering blade `length` long from the
// pivot, `width` wide at its root, with a short counterweight tail. Turn the
// context first for other directions.
void pointer_right(cairo_t* cr, Point pivot, double length, double width, double tail, Colour c);
// A round hub with a slight rim.
void hub(cairo_t* cr, Point centre, double radius, Colour c);

// The dials' one needle family, pointing right from `pivot` (turn the context
// for other directions): a tapered white sword blade from under the hub's rim
// to its tip `reach` px from the pivot, a dark hub and a lighter cap on the
// pivot, and, where the needle needs one, a counterweight arm in the hub's shade.
struct NeedleStyle {
    double reach = kCommonNeedleTip;  // pivot to tip
    double width = 10;                // the blade at its root
    double hub = 24;                  // the hub's radius
    double cap = 7;                   // the cap's radius
    double weight_reach = 0;          // how far behind the pivot the counterweight ends (0: none)
    double weight = 0;                // the counterweight's radius
    bool hub_on_face = false;         // the hub is painted on the dial: the blade only
};
constexpr Colour kHubShade = rgb(46, 46, 50);
constexpr Colour kCapShade = rgb(104, 104, 110);
void dial_needle(cairo_t* cr, Point pivot, const NeedleStyle& style);

// [SECTION] Dial kit ---------------------------------------------------------------------

// Where a needle turns on its dial (its position on the gauge) and in its own
// bitmap (its offset), from the record itself.
Point needle_pivot(const Needle& needle);
Point needle_offset(const Needle& needle);

// One bezel style for every round instrument: kBezelWidth px of ring outside
// the face.
constexpr double kBezelWidth = 14;
// The gap between a numeral's ink and the tick ring it stands inside.
constexpr double kNumeralClearance = 8;

// The radius at which a numeral's ink box, centred on the ray at `angle`,
// just keeps `clearance` px inside the circle of radius `ring_inner` with its
// farthest corner: the box is measured from the text's extents in the current font.
double numeral_radius(cairo_t* cr, const std::string& text, double angle, double ring_inner, double clearance);

struct DialRadii {
    double face = 0;             // the face's radius; the bezel lies outside it
    double marks_outer = 0;      // where the ticks' outer ends lie
    double bezel = kBezelWidth;  // the ring's width, for a case larger than the face needs
};

struct DialLabel {
    double reading;
    std::string text;
};

// Readings from `from` to `to` in steps of `step`, both ends included.
std::vector<double> readings_every(double from, double to, double step);

class Dial {
public:
    Dial(cairo_t* cr, const Needle& needle, std::span<const NonlinearityEntry> table, DialRadii radii);

    Point pivot() const { return pivot_; }
    const DialScale& scale() const { return scale_; }
    double angle(double reading) const { return scale_.angle(reading); }

    // The bezel and the face, in the instruments' common style.
    void case_and_face(Colour face = kFace) const;
    // A tick for each reading, from marks_outer inward.
    void ticks(std::span<const double> readings, double length, double width, Colour c = kWhite);
    void ticks(std::initializer_list<double> readings, double length, double width, Colour c = kWhite) {
        ticks(std::span<const double>(readings.begin(), readings.size()), length, width, c);
    }
    // A tick at each point of the table (the readings it marks).
    void ticks_at_entries(double length, double width, Colour c = kWhite);
    // A coloured range band `width` px deep inside marks_outer, from one
    // reading clockwise to another (green for normal, amber for caution).
    void band(double from, double to, double width, Colour c) const;
    // Numerals upright inside the tick ring, clear of it by `clearance`.
    void numerals(std::span<const DialLabel> labels, Face face, double size, Colour c = kWhite,
                  double clearance = kNumeralClearance) const;
    void numerals(std::initializer_list<DialLabel> labels, Face face, double size, Colour c = kWhite,
                  double clearance = kNumeralClearance) const {
        numerals(std::span<const DialLabel>(labels.begin(), labels.size()), face, size, c, clearance);
    }
    // A numeral beside its ray rather than on it, for the reading a needle rests
    // at: its ink box kept `clearance` px from a needle `needle_width` wide,
    // on the clockwise side (side = +1) or the other (-1).
    void numeral_beside(const DialLabel& label, int side, double needle_width, Face face, double size,
                        Colour c = kWhite, double clearance = kNumeralClearance) const;
    // The inner edge of the ticks drawn so far (marks_outer before any).
    double ring_inner() const { return ring_inner_; }

private:
    cairo_t* cr_;
    Point pivot_;
    DialScale scale_;
    DialRadii radii_;
    double ring_inner_;
};

// [SECTION] Colour-key pictures -----------------------------------------------------------

// Under image flag 0x1 pure black is see-through, so a picture drawn over others
// must not fade to black at its edge. keyed() runs `body` on a see-through
// layer, then lays the layer on the picture: each pixel at least half covered
// becomes the paint blended over `lies_on` (the colour the picture will lie
// on), never pure black; the rest stay pure black and so see-through.
void keyed(cairo_t* cr, Colour lies_on, const std::function<void(cairo_t*)>& body);
// The same with hard edges: each pixel at least half covered takes the paint's
// own colour. For a needle that crosses marks of its own colour (a white blade
// over white ticks), where an edge blended toward the face would show as grey
// notches; the renderer's filtering smooths the edge as the needle turns.
void hard_edged(cairo_t* cr, const std::function<void(cairo_t*)>& body);

// [SECTION] Placeholders ------------------------------------------------------------------

// A stand-in for a picture not drawn yet: an outline and its label (the id or
// name) and picture key, on dark grey for backgrounds and on pure black for
// everything drawn over one, so transparency still works.
void placeholder(cairo_t* cr, const BitmapInfo& info);

}  // namespace wex::art
