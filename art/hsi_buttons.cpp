// art/hsi_buttons.cpp — the HSI's two push buttons: the source
// selector, lettered VOR ILS above and VOR2 below, and the HSI SEL lamp. Each
// icon frame is the whole button, frame and face and legends, lit or dark, so
// the frame alone decides what the pilot sees.
#include <cmath>
#include <numbers>
#include <string>

#include "art/annunciators.h"
#include "art/art.h"
#include "art/draw.h"

namespace wex::art {
namespace {

constexpr double kTurn = 2 * std::numbers::pi;

constexpr Colour kGreenLit = kButtonGreenLit;
constexpr Colour kGreenDark = kButtonGreenDark;
constexpr Colour kOrangeLit = kButtonOrangeLit;
constexpr Colour kOrangeDark = kButtonOrangeDark;

struct FaceBox {
    double x, y, w, h;
    double centre_x() const { return x + w / 2; }
    double divider() const { return y + h / 2; }
};

// The button without legends: the module's key cap (a dark mounting square
// filling the bitmap, a light grey rounded frame, a groove round a dark face),
// so it covers the empty button exactly and nothing of it is see-through, and
// a faint line parting the face's two halves. Returns the face.
FaceBox button_body(cairo_t* cr, const BitmapInfo& info) {
    key_cap(cr, info.width, info.height, kButtonFace);
    const Point middle = key_face_centre(info.width, info.height);
    const FaceBox face{kKeyFaceInset, kKeyFaceInset, 2 * (middle.x - kKeyFaceInset), 2 * (middle.y - kKeyFaceInset)};
    set_colour(cr, rgb(36, 36, 38));
    cairo_rectangle(cr, face.x + 8, face.divider() - 1, face.w - 16, 2);
    cairo_fill(cr);
    return face;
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

// VOR ILS on two lines in the upper half, centred in it with a clear line of
// face between the two lines' glows and between ILS and the divider; VOR2 in
// the middle of the lower half.
constexpr double kTwoLineSize = 28;
constexpr double kLineGap = 10;  // ink to ink; the glows, 3 px each, leave 4 px of face
constexpr double kOneLineSize = 32;

void draw_vor_tacan(cairo_t* cr, const BitmapInfo& info, bool vor2_lit) {
    const FaceBox face = button_body(cr, info);
    const double cx = face.centre_x(), divider = face.divider(), upper_middle = (face.y + divider) / 2;
    const Colour upper = vor2_lit ? kGreenDark : kGreenLit;
    const Colour lower = vor2_lit ? kGreenLit : kGreenDark;
    use_font(cr, Face::SansBold, kTwoLineSize);
    const double pitch = text_size(cr, "VOR").y + kLineGap;
    legend(cr, {cx, upper_middle - pitch / 2}, "VOR", kTwoLineSize, upper, !vor2_lit);
    legend(cr, {cx, upper_middle + pitch / 2}, "ILS", kTwoLineSize, upper, !vor2_lit);
    legend(cr, {cx, (divider + face.y + face.h) / 2}, "VOR2", kOneLineSize, lower, vor2_lit);
}

void draw_vor_ils_lit(cairo_t* cr, const BitmapInfo& info) { draw_vor_tacan(cr, info, false); }
void draw_vor2_lit(cairo_t* cr, const BitmapInfo& info) { draw_vor_tacan(cr, info, true); }

void draw_hsi_sel(cairo_t* cr, const BitmapInfo& info, bool lit) {
    const double cx = button_body(cr, info).centre_x(), h = info.height;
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
