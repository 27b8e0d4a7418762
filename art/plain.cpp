// art/plain.cpp — the pictures that are one colour all over.
//
// Icon frames that hide their element are entirely pure black, which the image
// flags make transparent; the autothrottle head's engaged light is a lit frame of
// pure green. These are exact, not artwork, so they are drawn here rather than
// left to placeholders, whose outlines would show where nothing should.
#include "art/art.h"
#include "art/draw.h"

namespace wex::art {
namespace {

// The canvas starts pure black: nothing to draw.
void draw_nothing(cairo_t*, const BitmapInfo&) {}

void draw_pure_green(cairo_t* cr, const BitmapInfo&) {
    cairo_set_source_rgb(cr, 0, 1, 0);
    cairo_paint(cr);
}

const PictureArt kPictures[] = {
    {"hsi.nav_flag_0", draw_nothing},       {"hsi.vert_flag_1", draw_nothing},         {"tcas.page_0", draw_nothing},
    {"autothrottle.light_0", draw_nothing}, {"autothrottle.light_1", draw_pure_green},
};

}  // namespace

extern const ArtFile art_file_plain{"plain", kPictures};

}  // namespace wex::art
