// art/fuel.cpp — the fuel quantity face with its two vertical scales,
// the fuel flow face with the fuel-remaining window, and their needles.
//
// The quantity needles turn about the face's centre, each over a scale on the
// circle its tip sweeps, one on each half of the face: a reading's mark sits
// where the needle points for it, by its table. The flow
// needle is only a tip on an arm; the scale lies on the circle the tip sweeps.
#include <cmath>
#include <string>

#include "gauges/engine/engine.h"
#include "art/art.h"
#include "art/draw.h"

namespace wex::art {
namespace {

constexpr double kScaleTop = 30;  // the quantity faces read kg x 10, 0 to 30, for a full tank
constexpr double kFaceRadius = 207;

// [SECTION] Fuel quantity

// Each needle's tip sweeps a circle about the hub, through its table's two
// points; its scale lies on that circle, on its own half of the face. The marks
// stand from the spine inward, across the table points, and the tip stops on
// them short of the spine; the numerals stand outside it, where no needle passes.
constexpr double kQuantitySpine = 130;  // the scales' outer line
constexpr double kQuantityMajor = 24, kQuantityMinor = 12;
constexpr double kQuantityTip = 127;       // the needle's reach from the pivot
constexpr double kQuantityNumeralGap = 9;  // numerals' ink off the spine
constexpr double kQuantityLowFuel = 3;     // kg x 10: the end lettered red

// The angle of a quantity in kg x 10 on one needle's scale.
double quantity_angle(const DialScale& scale, bool counts_from_full, double kg10) {
    const double percent = kg10 / kScaleTop * 100;
    return scale.angle(counts_from_full ? 100 - percent : percent);
}

void draw_quantity_scale(cairo_t* cr, const Needle& needle, std::span<const NonlinearityEntry> table,
                         bool counts_from_full, const char* letter) {
    const Point c = needle_pivot(needle);
    const DialScale scale(c, table);
    auto at = [&](double kg10) { return quantity_angle(scale, counts_from_full, kg10); };
    const double a_empty = at(0), a_full = at(kScaleTop);
    const double a0 = std::min(a_empty, a_full), a1 = std::max(a_empty, a_full);

    // The spine, its low-fuel end red.
    arc_band(cr, c, kQuantitySpine - 4, kQuantitySpine, a0 - 0.8, a1 + 0.8, kWhite);
    const double a_low = at(kQuantityLowFuel);
    arc_band(cr, c, kQuantitySpine - 4, kQuantitySpine + 1, std::min(a_empty, a_low) - 0.8,
             std::max(a_empty, a_low) + (a_low > a_empty ? 0 : 0.8), kRed);
    for (int v = 0; v <= kScaleTop; ++v) {
        const bool major = v % 5 == 0;
        radial_tick(cr, c, at(v), kQuantitySpine - 2, major ? kQuantityMajor : kQuantityMinor, major ? 4.5 : 2.5,
                    v <= kQuantityLowFuel && !major ? kRed : kWhite);
    }
    use_font(cr, Face::SansBold, 26);
    set_colour(cr, kWhite);
    for (int v = 0; v <= kScaleTop; v += 5) {
        const std::string text = std::to_string(v);
        const double a = at(v);
        // Outside the spine: the ink box's nearest corner kept off it.
        const Point ink = text_size(cr, text);
        const double lean = std::abs(std::cos(radians(a))) * ink.x / 2 + std::abs(std::sin(radians(a))) * ink.y / 2;
        text_centred(cr, polar(c, kQuantitySpine + kQuantityNumeralGap + lean, a), text);
    }
    // The tank's letter beyond the full end.
    use_font(cr, Face::SansBold, 40);
    text_centred(cr, polar(c, kQuantitySpine + 42, a_full + (a_full < a_empty ? -13 : 13)), letter);
}

void draw_quantity(cairo_t* cr, const BitmapInfo& info) {
    const Point c = needle_pivot(fuel_left_needle);
    screwed_plate(cr, info.width, info.height);
    round_bezel(cr, c, kFaceRadius + kBezelWidth, kFaceRadius);
    dial_face(cr, c, kFaceRadius, kFace);
    draw_quantity_scale(cr, fuel_left_needle, fuel_left_table, false, "P");
    draw_quantity_scale(cr, fuel_right_needle, fuel_right_table, true, "S");
    // The captions in the open column above and below the hub, between the
    // two needles' sweeps.
    set_colour(cr, kWhite);
    use_font(cr, Face::SansBold, 30);
    text_centred(cr, {c.x, c.y - 108}, "FUEL");
    use_font(cr, Face::SansBold, 24);
    text_centred(cr, {c.x, c.y - 76}, "QTY");
    use_font(cr, Face::SansBold, 22);
    text_centred(cr, {c.x, c.y + 108}, multiplier_caption("kg", 10));
}

// The quantity needle: a tapered white blade from the hub to its scale's
// marks, on a dark hub with a cap. Hard-edged: the blade crosses the white marks.
void draw_quantity_needle(cairo_t* cr, const BitmapInfo&) {
    hard_edged(cr, [&](cairo_t* layer) {
        dial_needle(layer, needle_offset(fuel_left_needle), {.reach = kQuantityTip, .width = 9, .hub = 20, .cap = 6});
    });
}

// [SECTION] Fuel flow

// The tip sweeps a circle 130 px out; the marks stand just beyond it, and the
// numerals outside them, where the arm never passes.
constexpr DialRadii kFlowRadii{.face = 210, .marks_outer = 168};
constexpr double kFlowNumerals = 186;

void draw_flow(cairo_t* cr, const BitmapInfo& info) {
    Dial dial(cr, fuel_flow_needle, fuel_flow_table, kFlowRadii);
    const Point c = dial.pivot();
    screwed_plate(cr, info.width, info.height);
    dial.case_and_face();
    dial.ticks(readings_every(0, 4, 0.1), 13, 2.5);
    dial.ticks(readings_every(0.5, 3.5, 1), 22, 4);
    dial.ticks(readings_every(0, 4, 1), 32, 6);
    for (int v = 0; v <= 4; ++v)
        numeral(cr, c, dial.angle(v), kFlowNumerals, std::to_string(v), Face::SansBold, 40, kWhite);

    // The hub the needle's arm turns about.
    hub(cr, c, 26, kHubShade);
    hub(cr, c, 8, kCapShade);

    // The caption on one line under the hub, in the wedge between the 4 and
    // the 0 where the needle never stands.
    set_colour(cr, kWhite);
    constexpr double kGap = 8;
    use_font(cr, Face::SansBold, 15);
    const double unit_w = text_size(cr, multiplier_caption("kg/h", 100)).x;
    use_font(cr, Face::SansBold, 22);
    const double ff_w = text_size(cr, "FF").x;
    const double left = c.x - (ff_w + kGap + unit_w) / 2, line = c.y + 49;
    text_left(cr, {left, line}, "FF");
    use_font(cr, Face::SansBold, 15);
    text_left(cr, {left + ff_w + kGap, line + 1}, multiplier_caption("kg/h", 100));

    // The counter's window, a little larger than the string's box, under its words.
    const StringElement& s = fuel_flow_counter;
    const double x = s.header.position_x, y = s.header.position_y;
    use_font(cr, Face::SansBold, 17);
    text_centred(cr, {x + s.box_width / 2.0, y - 14}, "FUEL REMAINING");
    cairo_rectangle(cr, x - 5, y - 4, s.box_width + 10, s.box_height + 8);
    set_colour(cr, rgb(70, 70, 74));
    cairo_fill(cr);
    cairo_rectangle(cr, x - 2, y - 1, s.box_width + 4, s.box_height + 2);
    set_colour(cr, kInk);
    cairo_fill(cr);
}

// Only the pointer's outer part, the dials' tapered blade from the hub's rim
// out: its pivot is the bitmap's left edge, on the hub; hard-edged, as it
// crosses the white marks' inner ends.
void draw_flow_needle(cairo_t* cr, const BitmapInfo& info) {
    hard_edged(cr, [&](cairo_t* layer) {
        // The hub on the face has radius 26: the blade comes out from under it.
        dial_needle(layer, needle_offset(fuel_flow_needle),
                    {.reach = info.width - 3.0, .width = 10, .hub = 34, .hub_on_face = true});
    });
}

const PictureArt kPictures[] = {
    {"fuel.dial", draw_quantity},
    {"fuel.needle", draw_quantity_needle},
    {"fuel_flow.dial", draw_flow},
    {"fuel_flow.needle", draw_flow_needle},
};

}  // namespace

extern const ArtFile art_file_fuel{"fuel", kPictures};

}  // namespace wex::art
