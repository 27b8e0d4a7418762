// host/render/image.h — a rendered picture and its PNG.
//
// Pixels are Cairo's ARGB32, premultiplied; the PNG encoder (image.cpp) writes
// them unpremultiplied, RGB when the picture is opaque throughout.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace wex {

class RenderError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};


// How pictures are compressed. Chosen by measurement on the demo panel (see
// docs/performance.md): no row filter and zlib level 3 encode a panel about
// three times faster than libpng's defaults (adaptive filters, level 6), and
// the file comes out no larger: gauge faces are flat areas and repeats, which
// the filters only blur.
struct PngSettings {
    int level = 3;        // zlib, 0 (store) .. 9
    int filters = 0x08;   // libpng's filter mask; 0x08 no filter, 0xf8 all (adaptive)
};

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

    // The picture as PNG: RGB when it is opaque throughout, else RGBA, with
    // the colours unpremultiplied as Cairo's own writer does.
    std::vector<uint8_t> png() const;
    std::vector<uint8_t> png(const PngSettings& settings) const;
    // Writes the PNG to `path` through the output-file rules (host/render/files.h:
    // written aside and renamed into place; no folder is created). Throws
    // RenderError with the reason when the file cannot be written, and leaves
    // whatever was at `path` as it was.
    void write_png(const std::string& path) const;

private:
    struct SurfaceDeleter {
        void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
    };
    int width_, height_;
    std::unique_ptr<cairo_surface_t, SurfaceDeleter> surface_;
};

}  // namespace wex
