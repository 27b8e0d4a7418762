// host/render/image.h — a rendered picture and its PNG.
//
// An Image is the Cairo surface a picture is drawn on; its pixels are Cairo's
// ARGB32, premultiplied, read as a PictureView (host/render/picture.h). The
// PNG encoder (image.cpp) writes them unpremultiplied, RGB when the picture
// is opaque throughout.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "host/render/picture.h"

namespace wex {

class RenderError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// How pictures are compressed. The rows go in unfiltered (gauge faces are flat
// areas and repeats, which PNG's row filters only blur) to one of three
// deflate encoders; chosen by measurement on the demo panel's frames (see
// docs/performance.md): ISA-L's igzip at its level 2 is the default (a fifth of
// zlib's instructions, files 11 % larger); libdeflate makes smaller files for
// more time, and zlib is kept for comparison.
enum class Deflater { Isal, Libdeflate, Zlib };

struct PngSettings {
    Deflater deflater = Deflater::Isal;
    int level = 2;  // the deflater's own: ISA-L 0..3, libdeflate 0..12, zlib 0..9

    // The `--png-level` scale, 1 (fastest, the default) to 9 (smallest file).
    static constexpr int kFastest = 1, kSmallest = 9;
    static PngSettings at_level(int png_level);
};

// The settings Image::png() and write_png() use when given none; `--png-level`
// sets them for the whole run (before any picture is written).
PngSettings default_png_settings();
void set_default_png_level(int png_level);

// A PNG encoder that keeps its buffers (rows, compressor state, output) from
// one picture to the next; one per thread. With ISA-L it also keeps, from the
// second picture of one size on, that picture's pixels and the compressed
// bands of its rows, so that a band of the next picture whose rows are the
// same is copied instead of compressed again (see image.cpp); a writer of
// frames holds a picture's pixels more for it.
class PngWriter {
public:
    PngWriter();
    ~PngWriter();
    PngWriter(const PngWriter&) = delete;
    PngWriter& operator=(const PngWriter&) = delete;

    // The picture (Cairo's premultiplied words, as Image::pixels() gives
    // them) as PNG; the bytes stay valid until the next encode. Throws
    // RenderError when the encoder fails.
    const std::vector<uint8_t>& encode(const PictureView& picture, const PngSettings& settings);

    // The next picture is encoded as if it were the first: nothing of the
    // pictures before is looked at (what one picture alone costs). The bytes
    // are the same either way.
    void forget();

private:
    struct State;
    std::unique_ptr<State> state_;
};

// A new image surface whose pixels are not cleared first, for a caller that
// writes every pixel before the surface is drawn with (its status says
// whether it could be made, as cairo_image_surface_create's does).
cairo_surface_t* unfilled_surface(cairo_format_t format, int width, int height);

// The pixels of an image surface as they are, without flushing it (for a
// surface flushed once and shared, only ever read, between threads):
// uint32_t words for ARGB32, uint8_t for A8.
template <class Pixel = uint32_t>
BasicPictureView<Pixel> surface_pixels(cairo_surface_t* surface) {
    const auto* first = reinterpret_cast<const Pixel*>(cairo_image_surface_get_data(surface));
    const size_t stride = static_cast<size_t>(cairo_image_surface_get_stride(surface)) / sizeof(Pixel);
    return {first, cairo_image_surface_get_width(surface), cairo_image_surface_get_height(surface), stride};
}

// An ARGB picture owned by the caller.
class Image {
public:
    Image(int width, int height);  // transparent
    int width() const { return width_; }
    int height() const { return height_; }

    cairo_surface_t* surface() const { return surface_.get(); }

    // The pixels as Cairo holds them (premultiplied ARGB32), borrowed, with
    // what Cairo drew before flushed into them; drawing again changes them.
    PictureView pixels() const;
    // A pixel as 0xAARRGGBB, not premultiplied; (x, y) must lie in the image.
    uint32_t argb(int x, int y) const { return straight_argb(pixels().at(x, y)); }
    // The raw rows, for comparing two renders byte for byte.
    std::vector<uint8_t> bytes() const;

    // The picture as PNG: RGB when it is opaque throughout, else RGBA, with
    // the colours unpremultiplied as Cairo's own writer does.
    std::vector<uint8_t> png() const;
    std::vector<uint8_t> png(const PngSettings& settings) const;
    // Writes the PNG to `path` through the output-file rules (host/render/files.h:
    // written aside and renamed into place; no folder is created). Throws
    // RenderError with the reason when the file cannot be written, and leaves
    // whatever was at `path` as it was. Encodes with this thread's own
    // PngWriter, so a loop of pictures reuses its buffers.
    void write_png(const std::string& path) const;
    void write_png(const std::string& path, const PngSettings& settings) const;

private:
    struct SurfaceDeleter {
        void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
    };
    int width_, height_;
    std::unique_ptr<cairo_surface_t, SurfaceDeleter> surface_;
};

}  // namespace wex
