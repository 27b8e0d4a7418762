// host/render.h — a Frame into pixels, with Cairo.
//
// Index
//   [SECTION] Image: a rendered picture and its PNG
//   [SECTION] Renderer: draws frames
//
// The renderer applies what the simulator's own renderer does with the numbers a
// Frame carries: pure black (0,0,0) is not drawn on bitmap elements whose image
// flags have bit 0x1; moving images and sprites show only where their mask is
// (1,1,1), and a sprite's window beyond its texture's edge shows the colour of
// that edge (the texture is drawn padded, so nothing behind it shows through);
// needles turn about their pivot; strings are lettered in their box with
// the record's colours and DrawText alignment. Everything is drawn in gauge
// pixels through the current Cairo matrix, so a gauge scales to whatever size a
// panel gives it.
//
// Rendering is deterministic: the same frame, bitmaps and size give the same
// bytes, on every run. Fonts are loaded from fixed files with fixed options
// (grey anti-aliasing, no hinting), never from the desktop's font settings.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "host/bitmaps.h"
#include "host/frame.h"

namespace wex {

class RenderError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// [SECTION] Image ---------------------------------------------------------------------

// An ARGB picture owned by the caller.
class Image {
public:
    Image(int width, int height);  // transparent
    int width() const { return width_; }
    int height() const { return height_; }

    cairo_surface_t* surface() const { return surface_.get(); }

    // A pixel as 0xAARRGGBB, not premultiplied; (x, y) must lie in the image.
    uint32_t argb(int x, int y) const;
    // The raw rows, for comparing two renders byte for byte.
    std::vector<uint8_t> bytes() const;

    std::vector<uint8_t> png() const;
    // Writes the PNG to `path` (the file is created or replaced; no folder is
    // created). Throws RenderError with the reason when the file cannot be
    // written, and leaves no partial file behind.
    void write_png(const std::string& path) const;

private:
    struct SurfaceDeleter {
        void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
    };
    int width_, height_;
    std::unique_ptr<cairo_surface_t, SurfaceDeleter> surface_;
};

// [SECTION] Renderer ---------------------------------------------------------------------

class Renderer {
public:
    explicit Renderer(const BitmapStore& bitmaps);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Draws the frame with its top-left corner at the user-space origin of `cr`,
    // one unit per gauge pixel, clipped to the gauge's rectangle. Throws
    // RenderError when a bitmap the frame names is missing or cannot be read.
    void draw(cairo_t* cr, const Frame& frame) const;

    // Draws the frame scaled into the rectangle (x, y, width, height) of `cr`.
    void draw_at(cairo_t* cr, const Frame& frame, double x, double y, double width, double height) const;

    // The frame alone on a transparent picture, at its own size or scaled to
    // width x height.
    Image render(const Frame& frame) const;
    Image render(const Frame& frame, int width, int height) const;

private:
    struct SurfaceDeleter {
        void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
    };
    using Surface = std::unique_ptr<cairo_surface_t, SurfaceDeleter>;
    enum class Use { Opaque, BlackTransparent, Mask };

    cairo_surface_t* surface(int32_t id, Use use, const Frame& frame, const FrameItem& item) const;
    void draw_bitmap_at(cairo_t* cr, cairo_surface_t* s, double x, double y) const;
    void draw_needle(cairo_t* cr, const Frame& frame, const FrameItem& item) const;
    void draw_masked(cairo_t* cr, const Frame& frame, const FrameItem& item) const;
    void draw_string(cairo_t* cr, const FrameItem& item) const;

    const BitmapStore& bitmaps_;
    mutable std::map<std::pair<int32_t, Use>, Surface> cache_;
};

// The Windows DrawText flags the string elements use.
namespace drawtext {
constexpr uint32_t kCenter = 0x1;
constexpr uint32_t kRight = 0x2;
constexpr uint32_t kVCenter = 0x4;
constexpr uint32_t kBottom = 0x8;
constexpr uint32_t kSingleLine = 0x20;
}  // namespace drawtext

// Colours in records are 0x00BBGGRR.
inline double colour_red(uint32_t c) { return (c & 0xff) / 255.0; }
inline double colour_green(uint32_t c) { return ((c >> 8) & 0xff) / 255.0; }
inline double colour_blue(uint32_t c) { return ((c >> 16) & 0xff) / 255.0; }

}  // namespace wex
