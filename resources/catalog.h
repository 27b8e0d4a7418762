// resources/catalog.h — every bitmap the module carries: id or name, size, depth,
// which picture it shows and what it is for.
//
// One table serves the art generator (what to draw, at what size and depth),
// the resource script (which ids and names to declare), the host runtime (sizes
// without decoding a file) and the tests of the built DLL. It therefore knows
// nothing about drawing.
//
// Several resources show the same picture (the engine needle serves sixteen
// dials, the named HSI bitmaps repeat the numbered ones): they share a picture
// key, and every resource of one key has the same size and depth, so the picture
// is drawn once and stored once per resource.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "resources/bitmap_sizes.h"

namespace wex {

// What a picture is used as. It decides the ground a placeholder is drawn on:
// everything drawn over a background sits on pure black, which is transparent.
enum class BitmapRole {
    Background,  // a gauge's root static image
    Overlay,     // a static image over the background (the attitude aircraft)
    Needle,
    Icon,  // one icon frame
    Slider,
    Picture,  // a moving image's picture
    Texture,  // a sprite's texture
    Mask,     // (1,1,1) where the picture may show, (0,0,0) elsewhere
};

// The window of a mask, in the mask's own pixels. A pixel belongs to the window
// when its centre (x + 0.5, y + 0.5) lies inside the shape.
struct MaskWindow {
    enum class Shape { None, Full, Disc, Stadium };
    Shape shape = Shape::None;
    double cx = 0, cy = 0, r = 0;  // disc: centre and radius; stadium: end radius = height / 2
};

struct BitmapInfo {
    int32_t id;        // numeric resource id, or -1 for a named resource
    const char* name;  // resource name, or nullptr for a numbered one
    int width;
    int height;
    int bits_per_pixel;   // 8 (palette) or 24
    const char* picture;  // picture key, shared by identical pictures
    const char* gauge;    // the gauge it belongs to ("" for none)
    BitmapRole role;
    MaskWindow mask;  // Mask role only
    const char* description;

    bool named() const { return name != nullptr; }
};

// Every resource: the numbered ones in id order, then the named ones.
std::span<const BitmapInfo> bitmap_catalog();

// What the catalogue holds, counted from it (the tests and tools that must
// agree with the catalogue read these rather than restate them).
struct CatalogCounts {
    int numbered = 0;     // resources with a number
    int named = 0;        // resources with a name
    int eight_bit = 0;    // 8-bit pictures (with a palette)
    int true_colour = 0;  // 24-bit pictures
    int pictures = 0;     // distinct picture keys: the pictures the art draws
    int shared = 0;       // resources that repeat an earlier resource's picture
    int resources() const { return numbered + named; }
};
CatalogCounts catalog_counts();

// The numbers between the lowest and the highest numbered id that no resource
// carries, in order.
std::vector<int32_t> unused_bitmap_ids();

const BitmapInfo* find_bitmap(int32_t id);
const BitmapInfo* find_bitmap(std::string_view name);

// "0x1108" or the name: how a resource is called in messages and in file names.
std::string bitmap_label(const BitmapInfo& info);

// The file the art generator writes for a resource: "0x1108.bmp",
// "BMP_WEX_VOR2.bmp".
std::string bitmap_file_name(const BitmapInfo& info);

// Whether pixel (x, y) of a mask lies in its window.
bool mask_covers(const MaskWindow& window, int width, int height, int x, int y);

// Bitmap sizes for the host runtime straight from the catalogue.
class CatalogSizes : public BitmapSizes {
public:
    std::optional<BitmapSize> size(int32_t id) const override;
};

}  // namespace wex
