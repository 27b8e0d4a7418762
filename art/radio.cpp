// art/radio.cpp — the radio control head, one face for three heads:
// NAV (WEX_NAV1), NAV2 (WEX_NAV2) and ADF (WEXADF), which differ only in
// their legend. The display window holds the two frequency lines of the NAV
// heads and the ADF's one line, with the step hot spots along its bottom; the
// XFR/MEM switch stands beside it and the mode selector, the STO and TEST
// buttons and the dual tuning knob below it.
#include <cmath>

#include "gauges/heads/heads.h"
#include "art/art.h"
#include "art/draw.h"
#include "art/head_parts.h"

namespace wex::art {
namespace {

// The glass covers every readout box of the three heads with a margin, and the
// step hot spots at its bottom.
Rect window_glass() {
    Rect r = bounds(box_of(nav1_active_line), box_of(nav1_standby_line));
    for (const StringElement* s : {&adf_frequency_line, &adf_thousands_digit, &adf_tenths_digit})
        r = bounds(r, box_of(*s));
    for (const MouseRect& m : adf_mouse)
        if (m.kind == kMouseChild) r = bounds(r, rect_of(m));
    for (const MouseRect& m : nav1_mouse)
        if (m.kind == kMouseChild && m.cursor != kCursorHand) r = bounds(r, rect_of(m));
    r = r.grown(8);
    return r;
}

// The XFR/MEM switch stands on the transfer hot spot.
Rect transfer_spot() { return rect_of(nav1_mouse[7]); }

// `two_lines`: the NAV heads' USE and STBY lines, or the ADF's one line.
void draw_head(cairo_t* cr, const BitmapInfo& info, const char* name, bool two_lines) {
    const double w = info.width, h = info.height;
    faceplate(cr, w, h, 10, 22, 9);

    const Rect glass = window_glass();
    display_window(cr, glass, 6);
    // Which line is which, beside the window.
    use_font(cr, Face::SansBold, 13);
    set_colour(cr, kLegend);
    if (two_lines) {
        text_rotated(cr, {glass.x / 2 + 2, box_of(nav1_active_line).centre().y}, -90, "USE");
        text_rotated(cr, {glass.x / 2 + 2, box_of(nav1_standby_line).centre().y}, -90, "STBY");
    } else {
        text_rotated(cr, {glass.x / 2 + 2, box_of(adf_frequency_line).centre().y}, -90, "FREQ");
    }

    // The legend and the XFR/MEM switch to the right of the window.
    const Rect spot = transfer_spot();
    const double sx = spot.centre().x;
    legend(cr, {sx, 62}, name, 28);
    legend(cr, {sx, spot.y + 12}, "XFR", 15);
    legend(cr, {sx, spot.bottom() - 8}, "MEM", 15);
    toggle_switch(cr, {sx, spot.centre().y + 4}, 34, true);

    // Below the window: the mode selector, STO and TEST, the tuning knobs.
    const double row = glass.bottom() + 6;
    selector(cr, {82, row + 104}, 28, {{215, "OFF"}, {270, "ON"}, {325, "HLD"}}, 270, 13);

    push_button(cr, {150, row + 40, 64, 34}, "STO", 15);
    push_button(cr, {150, row + 100, 64, 34}, "TEST", 14);

    const Point tuning{338, row + 104};
    cairo_new_path(cr);
    cairo_arc(cr, tuning.x, tuning.y, 66, 0, 2 * M_PI);
    set_colour(cr, kPlateDark);
    cairo_fill(cr);
    knob(cr, tuning, 62, 40);
    pointer_knob(cr, tuning, 38, 270);
}

void draw_nav1(cairo_t* cr, const BitmapInfo& info) { draw_head(cr, info, "NAV", true); }
void draw_nav2(cairo_t* cr, const BitmapInfo& info) { draw_head(cr, info, "NAV2", true); }
void draw_adf(cairo_t* cr, const BitmapInfo& info) { draw_head(cr, info, "ADF", false); }

const PictureArt kPictures[] = {
    {"nav1.head", draw_nav1},
    {"nav2.head", draw_nav2},
    {"adf.head", draw_adf},
};

}  // namespace

extern const ArtFile art_file_radio{"radio", kPictures};

}  // namespace wex::art
