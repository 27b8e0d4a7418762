// resources/fonts.h — the fonts the art generator and the renderer letter with.
//
// One loader for both, so a numeral drawn into a bitmap at build time and a
// string the renderer letters at run time come from the same files with the same
// options: grey anti-aliasing, no hinting, whatever the desktop's font settings.
// Faces are loaded once and live for the process (Cairo keeps pointers into the
// FreeType faces).
//
//     cairo_font_face_t* f = fonts::face(fonts::Face::SansBold, fonts::Missing::Throw);
//     fonts::use(cr, f, 24);
//
// The files are those of the build's font packages (fonts-dejavu-core,
// fonts-dseg); WEX_FONT_DIR names another folder holding the same file names.
#pragma once

#include <stdexcept>

#include <cairo.h>

namespace wex::fonts {

enum class Face {
    Sans,
    SansBold,
    Mono,
    MonoBold,
    Serif,
    SerifBold,
    SevenSegment,
    SevenSegmentBold,
    // For segment readouts with letters seven segments cannot draw (an X).
    FourteenSegment,
    FourteenSegmentBold,
};

class FontError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// What to do when a face's packaged file is missing. The art throws, so that a
// bitmap never depends on the machine that drew it; the renderer takes
// fontconfig's best match for the family, then Cairo's own fallback.
enum class Missing { Throw, Substitute };

cairo_font_face_t* face(Face face, Missing missing);
// Selects the face at `size` with the fixed options.
void use(cairo_t* cr, cairo_font_face_t* face, double size);

}  // namespace wex::fonts
