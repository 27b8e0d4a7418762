// art/annunciators.cpp — the square lamp keys: the marker beacon lamp
// and the air brake, undercarriage and ice keys.
//
// Every key is the same cap: a dark mounting square filling the bitmap, a light
// grey rounded frame, and a face lettered with the key's caption. A lamp frame
// draws the whole key again with its face and lettering in the frame's
// colours, so it covers the empty key exactly: nothing of it is see-through and
// no edge of it lies over anything but its own key. The caps are flat colours,
// so the exact face and letter colours survive the 8-bit palette.
#include <string>
#include <vector>

#include "art/annunciators.h"
#include "art/art.h"
#include "art/draw.h"

namespace wex::art {
namespace {

constexpr Colour kEmptyFace = rgb(64, 64, 66);

// The kit's key cap with its face in `face`, and the caption's lines centred
// one above the other on the face.
// An engraved caption has a dark edge `engraving` px wide round each letter.
void key(cairo_t* cr, const BitmapInfo& info, Colour face, Colour letters, const std::vector<std::string>& caption,
         double size, double engraving = 0) {
    key_cap(cr, info.width, info.height, face);
    const Point middle = key_face_centre(info.width, info.height);

    use_font(cr, Face::SansBold, size);
    const double line = size * 1.15;
    const double top = middle.y - line * (caption.size() - 1) / 2;
    for (size_t i = 0; i < caption.size(); ++i) {
        const Point at{middle.x, top + line * i};
        if (engraving > 0) {
            cairo_text_extents_t e;
            cairo_text_extents(cr, caption[i].c_str(), &e);
            cairo_new_path(cr);
            cairo_move_to(cr, at.x - e.x_bearing - e.width / 2, at.y - e.y_bearing - e.height / 2);
            cairo_text_path(cr, caption[i].c_str());
            cairo_set_line_width(cr, 2 * engraving);
            cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
            set_colour(cr, mix(face, kInk, kMarkerEngraving));
            cairo_stroke(cr);
        }
        set_colour(cr, letters);
        text_centred(cr, at, caption[i]);
    }
}

void draw_empty(cairo_t* cr, const BitmapInfo& info) { key(cr, info, kEmptyFace, kEmptyFace, {}, 10); }

template <int Frame>
void draw_marker(cairo_t* cr, const BitmapInfo& info) {
    key(cr, info, kMarkerLamps[Frame].face, kMarkerLamps[Frame].letters, {"MARKER"}, 29, 3);
}

template <const LampColours& Lamp>
void draw_airbrake(cairo_t* cr, const BitmapInfo& info) {
    key(cr, info, Lamp.face, Lamp.letters, {"AIR", "BRAKE"}, 38);
}
template <const LampColours& Lamp>
void draw_uc(cairo_t* cr, const BitmapInfo& info) {
    key(cr, info, Lamp.face, Lamp.letters, {"U/C"}, 54);
}
template <const LampColours& Lamp>
void draw_ice(cairo_t* cr, const BitmapInfo& info) {
    key(cr, info, Lamp.face, Lamp.letters, {"ICE"}, 54);
}

const PictureArt kPictures[] = {
    {"button.empty", draw_empty},
    {"marker.lamp_0", draw_marker<0>},
    {"marker.lamp_1", draw_marker<1>},
    {"marker.lamp_2", draw_marker<2>},
    {"marker.lamp_3", draw_marker<3>},
    {"airbrake.light_0", draw_airbrake<kKeyUnlit>},
    {"airbrake.light_1", draw_airbrake<kKeyAmber>},
    {"uc.light_0", draw_uc<kKeyUnlit>},
    {"uc.light_1", draw_uc<kKeyRed>},
    {"ice.light_0", draw_ice<kKeyUnlit>},
    {"ice.light_1", draw_ice<kKeyAmber>},
};

}  // namespace

extern const ArtFile art_file_annunciators{"annunciators", kPictures};

}  // namespace wex::art
