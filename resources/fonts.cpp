// resources/fonts.cpp — the shared font loader.
#include "resources/fonts.h"

#include <cstdlib>
#include <map>
#include <mutex>
#include <string>

#include <cairo-ft.h>
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

namespace wex::fonts {
namespace {

// Turns a face name into a Cairo font face and keeps it for later calls. A request goes through
// one shared loader, which looks in its map under a lock and, on a miss, takes the face's table
// row and tries the packaged file. If that fails, the caller's policy decides between an exception
// and a substitute. Selecting a face on a drawing context is a separate step that needs no loader
// state.
struct FaceFile {
    // Family and weight matter only when a substitute is sought; the packaged file is found by
    // folder and file name alone.
    const char* family;
    bool bold;
    const char* folder;  // where the font package puts it
    const char* file;
};

FaceFile face_file(Face face) {
    constexpr const char* dejavu = "/usr/share/fonts/truetype/dejavu";
    constexpr const char* dseg = "/usr/share/fonts/truetype/dseg";
    switch (face) {
        case Face::Sans: return {"DejaVu Sans", false, dejavu, "DejaVuSans.ttf"};
        case Face::SansBold: return {"DejaVu Sans", true, dejavu, "DejaVuSans-Bold.ttf"};
        case Face::Mono: return {"DejaVu Sans Mono", false, dejavu, "DejaVuSansMono.ttf"};
        case Face::MonoBold: return {"DejaVu Sans Mono", true, dejavu, "DejaVuSansMono-Bold.ttf"};
        case Face::Serif: return {"DejaVu Serif", false, dejavu, "DejaVuSerif.ttf"};
        case Face::SerifBold: return {"DejaVu Serif", true, dejavu, "DejaVuSerif-Bold.ttf"};
        case Face::SevenSegment: return {"DSEG7 Classic", false, dseg, "DSEG7Classic-Regular.ttf"};
        case Face::SevenSegmentBold: return {"DSEG7 Classic", true, dseg, "DSEG7Classic-Bold.ttf"};
        case Face::FourteenSegment: return {"DSEG14 Classic", false, dseg, "DSEG14Classic-Regular.ttf"};
        case Face::FourteenSegmentBold: return {"DSEG14 Classic", true, dseg, "DSEG14Classic-Bold.ttf"};
    }
    // Reached only by a value outside the enumerators, since the switch names each of them.
    return {"DejaVu Sans", false, dejavu, "DejaVuSans.ttf"};
}

class Loader {
public:
    static Loader& instance() {
        static Loader* loader = new Loader;  // never destroyed: Cairo may still hold faces at exit
        return *loader;
    }

    // The lock is held through loading, so use of the FreeType library is serialised too. The
    // policy is part of the key: a substitute kept for one caller must not satisfy another that
    // asked to throw. A throw stores nothing, so the next call tries again. The map keeps the
    // reference, so callers must not destroy the result.
    cairo_font_face_t* face(Face which, Missing missing) {
        std::lock_guard<std::mutex> lock(mutex_);
        const auto key = std::make_pair(which, missing);
        if (auto it = faces_.find(key); it != faces_.end()) return it->second;
        cairo_font_face_t* f = load(face_file(which), missing);
        faces_.emplace(key, f);
        return f;
    }

private:
    // If this throws, the static in instance() stays uninitialised and the next call constructs
    // again.
    Loader() {
        if (FT_Init_FreeType(&library_) != 0) throw FontError("cannot start FreeType");
    }

    cairo_font_face_t* from_file(const std::string& path, int index) {
        FT_Face ft = nullptr;
        if (FT_New_Face(library_, path.c_str(), index, &ft) != 0) return nullptr;
        // Cairo uses the FreeType face without taking ownership, so it must stay open as long as
        // the Cairo face is in use.
        return cairo_ft_font_face_create_for_ft_face(ft, 0);
    }

    cairo_font_face_t* load(const FaceFile& f, Missing missing) {
        const char* dir = std::getenv("WEX_FONT_DIR");
        // An empty WEX_FONT_DIR counts as unset. With it set to /opt/f, Face::Mono gives
        // /opt/f/DejaVuSansMono.ttf.
        const std::string path = std::string(dir && *dir ? dir : f.folder) + "/" + f.file;
        if (cairo_font_face_t* face = from_file(path, 0)) return face;
        if (missing == Missing::Throw)
            throw FontError("cannot load the font " + path + " (install the font packages, or set WEX_FONT_DIR)");
        if (cairo_font_face_t* face = matched(f)) return face;
        // No font at all: Cairo's own fallback still letters the text.
        return cairo_toy_font_face_create(f.family, CAIRO_FONT_SLANT_NORMAL,
                                          f.bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    }

    // Fontconfig's best match for the family and weight.
    cairo_font_face_t* matched(const FaceFile& f) {
        FcPattern* pattern = FcPatternCreate();
        FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(f.family));
        FcPatternAddInteger(pattern, FC_WEIGHT, f.bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
        FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
        // Fontconfig expects both substitution steps before a match: configuration rules first,
        // then defaults for whatever is still unset.
        FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
        FcDefaultSubstitute(pattern);
        FcResult result;
        FcPattern* match = FcFontMatch(nullptr, pattern, &result);
        FcPatternDestroy(pattern);
        if (!match) return nullptr;
        FcChar8* file = nullptr;
        int index = 0;
        cairo_font_face_t* face = nullptr;
        if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
            // Picks the face inside a collection file; index stays 0 if the match carries none.
            FcPatternGetInteger(match, FC_INDEX, 0, &index);
            face = from_file(reinterpret_cast<const char*>(file), index);
        }
        // The file string belongs to the match, so this must come after from_file has read it.
        FcPatternDestroy(match);
        return face;
    }

    std::mutex mutex_;
    FT_Library library_ = nullptr;
    std::map<std::pair<Face, Missing>, cairo_font_face_t*> faces_;
};

}  // namespace

cairo_font_face_t* face(Face which, Missing missing) { return Loader::instance().face(which, missing); }

void use(cairo_t* cr, cairo_font_face_t* face, double size) {
    cairo_set_font_face(cr, face);
    cairo_set_font_size(cr, size);
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_subpixel_order(options, CAIRO_SUBPIXEL_ORDER_DEFAULT);
    // Cairo copies the options, so the local object can be destroyed straight after.
    cairo_set_font_options(cr, options);
    cairo_font_options_destroy(options);
}

}  // namespace wex::fonts
