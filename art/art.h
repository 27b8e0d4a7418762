// art/art.h — how a gauge's pictures join the art generator.
//
// Each gauge's pictures live in one file, art/<gauge>.cpp, which draws
// them with the helpers of draw.h and lists them in an ArtFile:
//
//     namespace wex::art {
//     namespace {
//     void draw_dial(cairo_t* cr, const BitmapInfo& info) { ... }
//     const PictureArt kPictures[] = {{"airspeed.dial", draw_dial}};
//     }  // namespace
//     extern const ArtFile art_file_airspeed{"airspeed", kPictures};
//     }  // namespace wex::art
//
// and is registered by one line, WEX_ART_FILE(airspeed), in art_files.def (the
// CMake glob picks the source up by itself). Picture keys are those of the
// catalogue (resources/catalog.cpp). A picture no file draws gets a placeholder;
// a key drawn by two files, or unknown to the catalogue, stops the generator
// with a message naming it.
//
// A draw function gets a Cairo context on an opaque surface of exactly the
// picture's size, already filled with pure black (transparent where the element
// is drawn over something), and the catalogue entry it draws for. Masks are not
// drawn here: the generator makes them pixel-exact from the catalogue's window.
#pragma once

#include <span>
#include <string_view>

#include <cairo.h>

#include "resources/catalog.h"

namespace wex::art {

using DrawFn = void (*)(cairo_t* cr, const BitmapInfo& info);

struct PictureArt {
    const char* picture;  // the catalogue's picture key
    DrawFn draw;
};

struct ArtFile {
    const char* name;
    std::span<const PictureArt> pictures;
};

#define WEX_ART_FILE(name) extern const ArtFile art_file_##name;
#include "art/art_files.def"
#undef WEX_ART_FILE

// Every registered file, in art_files.def order.
std::span<const ArtFile* const> art_files();

}  // namespace wex::art
