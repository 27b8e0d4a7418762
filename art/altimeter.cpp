// art/altimeter.cpp — the drum-pointer altimeter: dial, the three
// counter drums and the pointer.
//
// The drums are moving images whose callbacks return a y value; the runtime puts
// a strip's top at mask top + t x (mask height - strip height), t = value / range.
// The digits are therefore placed where that rule brings them to the middle of
// their window:
//   thousands and ten-thousands: the window middle sees strip row
//     24 + 490 t, and the digit d comes with t = (10 - d) / 10, so digit rows
//     are 24 + 49 i, counting i from the top (0, 9, 8, ... 1, 0);
//   hundreds: the window middle sees row 45.5 + 498 t, and h hundreds come with
//     t = 1 - h / 10, so h sits best near row 543.5 - 49.8 h. With the strip's
//     49-pixel pitch the best single fit is a first centre at row 1, which
//     keeps every digit within 4 px (8 ft) of the window's middle.
#include <numbers>
#include <string>
#include <vector>

#include "gauges/flight/flight.h"
#include "art/art.h"
#include "art/draw.h"

namespace wex::art {
namespace {

constexpr double kDigitPitch = 49;
constexpr double kHundredsFirstCentre = 1;    // the lower half of a 1
constexpr double kThousandsFirstCentre = 24;  // the upper 0
constexpr Colour kDrum = rgb(44, 44, 47);
constexpr Colour kFrame = rgb(72, 72, 77);

struct Window {
    double x, y, w, h;
};

// A drum's window on the dial: its mask, where the element puts it.
Window window_of(const MovingImage& drum) {
    const BitmapInfo* mask = find_bitmap(drum.header.bitmap_id + 1);
    return {double(drum.header.position_x), double(drum.header.position_y), double(mask->width), double(mask->height)};
}

// One turn of the pointer is 1,000 ft, clockwise from 12 o'clock: the turn as
// a table round the pointer's pivot, so the dial kit places the marks.
std::vector<NonlinearityEntry> one_turn() {
    const int x = altimeter_pointer.header.position_x, y = altimeter_pointer.header.position_y, r = 100;
    return {{x, y - r, 0}, {x + r, y, 250}, {x, y + r, 500}, {x - r, y, 750}, {x, y - r, 1000}};
}

void draw_dial(cairo_t* cr, const BitmapInfo&) {
    const std::vector<NonlinearityEntry> turn = one_turn();
    Dial dial(cr, altimeter_pointer, turn, {.face = 187, .marks_outer = 186, .bezel = 11});
    const Point c = dial.pivot();
    dial.case_and_face();

    // Marks every 20 ft, numerals every 100.
    std::vector<double> twenties, fifties, hundreds;
    std::vector<DialLabel> labels;
    for (int feet = 0; feet < 1000; feet += 20) {
        if (feet % 100 == 0) {
            hundreds.push_back(feet);
            labels.push_back({double(feet), std::to_string(feet / 100)});
        } else {
            (feet % 50 == 0 ? fifties : twenties).push_back(feet);
        }
    }
    dial.ticks(twenties, 10, 2.5);
    dial.ticks(fifties, 15, 3.5);
    dial.ticks(hundreds, 25, 5);
    dial.numerals(labels, Face::SansBold, 34);

    set_colour(cr, kWhite);
    use_font(cr, Face::SansBold, 18);
    text_centred(cr, {c.x, c.y - 94}, "ALT");
    use_font(cr, Face::SansBold, 13);
    text_centred(cr, {c.x, c.y - 74}, "100 FEET");

    // The counter: a raised frame around the three drum windows, which stay pure
    // black so nothing of the dial covers the drums.
    const Window ten = window_of(altimeter_drum_ten_thousands);
    const Window thousand = window_of(altimeter_drum_thousands);
    const Window hundred = window_of(altimeter_drum_hundreds);
    set_colour(cr, kFrame);
    rounded_box_path(cr, ten.x - 6, ten.y - 6, thousand.x + thousand.w - ten.x + 12, ten.h + 12, 6);
    cairo_fill(cr);
    // Thinner on the side of the pointer's hub, which stands just right of it.
    rounded_box_path(cr, hundred.x - 6, hundred.y - 6, hundred.w + 9, hundred.h + 12, 4);
    cairo_fill(cr);
    set_colour(cr, kTransparentPaint);
    for (const Window& w : {ten, thousand, hundred}) {
        cairo_rectangle(cr, w.x, w.y, w.w, w.h);
        cairo_fill(cr);
    }

    // Tens and units never move: a white box lettered 00, right of the pointer's
    // hub with room to spare, level with the drums' middle.
    const double mid = thousand.y + thousand.h / 2;
    const Window zeros{c.x + 14, thousand.y, 46, thousand.h};
    set_colour(cr, kFrame);
    rounded_box_path(cr, zeros.x - 3, zeros.y - 3, zeros.w + 6, zeros.h + 6, 4);
    cairo_fill(cr);
    set_colour(cr, rgb(236, 236, 230));
    cairo_rectangle(cr, zeros.x, zeros.y, zeros.w, zeros.h);
    cairo_fill(cr);
    set_colour(cr, kInk);
    use_font(cr, Face::SansBold, 26);
    text_centred(cr, {zeros.x + zeros.w / 2, mid}, "00");

    // The barometric window: the string element paints the box itself.
    const Window baro{double(altimeter_baro.header.position_x), double(altimeter_baro.header.position_y),
                      double(altimeter_baro.box_width), double(altimeter_baro.box_height)};
    set_colour(cr, kFrame);
    rounded_box_path(cr, baro.x - 4, baro.y - 4, baro.w + 8, baro.h + 8, 5);
    cairo_fill(cr);
    set_colour(cr, kInk);
    cairo_rectangle(cr, baro.x, baro.y, baro.w, baro.h);
    cairo_fill(cr);
    set_colour(cr, kWhite);
    use_font(cr, Face::SansBold, 13);
    text_centred(cr, {baro.x + baro.w / 2, baro.y + baro.h + 15}, "BARO");

    // The setting knob under its two click areas (x 29 to 86, y 314 to 372):
    // the left half sets down, the right half up.
    const Point k{57.5, 343};
    knob(cr, k, 28.5, 28);
    use_font(cr, Face::SansBold, 13);
    set_colour(cr, kWhite);
    text_centred(cr, {k.x - 10, k.y}, "\u2212");
    text_centred(cr, {k.x + 10, k.y}, "+");
}

// White digits on the drum's grey, each centred on its row; the strip's first
// row may cut a digit in half, as on a real drum.
void drum_strip(cairo_t* cr, const BitmapInfo& info, double first_centre, const char* digits, bool hatch_last) {
    set_colour(cr, kDrum);
    cairo_paint(cr);
    const double x = 17.5;  // the middle of the 35-pixel window
    for (int i = 0; digits[i]; ++i) {
        const double y = first_centre + kDigitPitch * i;
        if (hatch_last && !digits[i + 1]) {
            // Below 10,000 ft the ten-thousands window shows warning stripes.
            cairo_save(cr);
            cairo_rectangle(cr, 0, y - kDigitPitch / 2, info.width, kDigitPitch);
            cairo_clip(cr);
            set_colour(cr, kWhite);
            cairo_set_line_width(cr, 5);
            for (double s = -60; s < 60; s += 12) {
                cairo_move_to(cr, s, y + 30);
                cairo_line_to(cr, s + 60, y - 30);
            }
            cairo_stroke(cr);
            cairo_restore(cr);
            continue;
        }
        set_colour(cr, kWhite);
        use_font(cr, Face::SansBold, 38);
        text_centred(cr, {x, y}, std::string(1, digits[i]));
    }
}

void draw_hundreds(cairo_t* cr, const BitmapInfo& info) {
    drum_strip(cr, info, kHundredsFirstCentre, "1098765432109", false);
}
void draw_thousands(cairo_t* cr, const BitmapInfo& info) {
    drum_strip(cr, info, kThousandsFirstCentre, "09876543210", false);
}
void draw_ten_thousands(cairo_t* cr, const BitmapInfo& info) {
    drum_strip(cr, info, kThousandsFirstCentre, "0987654321-", true);
}

// Drawn pointing up: a white arrow to the 20-ft marks and a dark counterweight.
void paint_pointer(cairo_t* cr, const BitmapInfo&) {
    const Point p = needle_offset(altimeter_pointer);
    const Colour dark = rgb(64, 64, 68);
    set_colour(cr, dark);
    cairo_rectangle(cr, p.x - 3.5, p.y, 7, 62);
    cairo_fill(cr);
    cairo_arc(cr, p.x, p.y + 62, 3.5, 0, std::numbers::pi);
    cairo_fill(cr);
    // A dark edge keeps the arrow legible where it crosses the white numerals.
    // Over the counter, out to kFineShaft from the pivot, the shaft is a hair
    // line, so the fixed 00 and the drums stay readable as it passes them; it
    // lies on a dark band wider than itself, so that over the white 00 box it
    // still reads, at half size too.
    constexpr double kFineShaft = 66;
    constexpr double kBand = 3.25;  // the dark band's half width; the hair line's is 1
    const Colour edge = rgb(34, 34, 36);
    set_colour(cr, edge);
    cairo_rectangle(cr, p.x - kBand, p.y - kFineShaft + 4, 2 * kBand, kFineShaft - 4);
    cairo_fill(cr);
    cairo_move_to(cr, p.x, 1);
    cairo_line_to(cr, p.x + 6.5, 34);
    cairo_line_to(cr, p.x + 2.5, 34);
    cairo_line_to(cr, p.x + 2.5, p.y - kFineShaft);
    cairo_line_to(cr, p.x + 1, p.y - kFineShaft + 6);
    cairo_line_to(cr, p.x + 1, p.y);
    cairo_line_to(cr, p.x - 1, p.y);
    cairo_line_to(cr, p.x - 1, p.y - kFineShaft + 6);
    cairo_line_to(cr, p.x - 2.5, p.y - kFineShaft);
    cairo_line_to(cr, p.x - 2.5, 34);
    cairo_line_to(cr, p.x - 6.5, 34);
    cairo_close_path(cr);
    set_colour(cr, edge);
    cairo_set_line_width(cr, 2);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
    cairo_stroke_preserve(cr);
    set_colour(cr, kPureWhite);
    cairo_fill(cr);
    hub(cr, p, 7.5, dark);
}

// Laid on the face colour.
void draw_pointer(cairo_t* cr, const BitmapInfo& info) {
    keyed(cr, kFace, [&](cairo_t* layer) { paint_pointer(layer, info); });
}

const PictureArt kPictures[] = {
    {"altimeter.dial", draw_dial},
    {"altimeter.drum_hundreds", draw_hundreds},
    {"altimeter.drum_thousands", draw_thousands},
    {"altimeter.drum_ten_thousands", draw_ten_thousands},
    {"altimeter.pointer", draw_pointer},
};

}  // namespace

extern const ArtFile art_file_altimeter{"altimeter", kPictures};

}  // namespace wex::art
