// host/render/picture.h — plain pixels: the host's one picture type.
//
//   Picture golden = decode_png(bytes, "Window00-0.png");   // pixels of its own
//   PictureView drawn = canvas.image().pixels();           // a Cairo surface's, borrowed
//   uint32_t p = straight_argb(drawn.at(x, y));
//
// A picture is width x height pixels, row after row. A Picture owns its
// pixels, rows packed; a view borrows another's rows (a Picture's, a Cairo
// surface's) without copying them, `stride` pixels from one row's start to
// the next. Pixels are 32-bit words, or bytes for an alpha mask (the
// renderer's); what a word means is its holder's to say, one of three:
//   - 0x00RRGGBB, a module picture as decoded (Bitmap; pure black is 0);
//   - Cairo's ARGB32, premultiplied: a drawn Image's pixels, a clip
//     encoder's copy of the picture before;
//   - 0xAARRGGBB not premultiplied, as a PNG holds them: a decoded PNG, a
//     drawn picture's pixels_of() (straight_argb of Cairo's).
// Cairo surfaces stay where Cairo draws (Image, the renderer's pictures);
// this is for pixels that are read, compared, encoded and kept.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace wex {

// A rectangle of a picture, in its pixels.
struct PixelRect {
    int x = 0, y = 0, width = 0, height = 0;
    friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

// Borrowed rows: valid while their owner lives and does not change size.
template <class Pixel>
struct BasicPictureView {
    const Pixel* first = nullptr;  // the top row's first pixel
    int width = 0, height = 0;
    size_t stride = 0;  // pixels from one row's start to the next

    const Pixel* row(int y) const { return first + static_cast<size_t>(y) * stride; }
    Pixel at(int x, int y) const { return row(y)[x]; }
};

// Pixels of its own, rows packed.
template <class Pixel>
struct BasicPicture {
    int width = 0, height = 0;
    std::vector<Pixel> pixels;

    // width x height pixels, each `fill`.
    static BasicPicture sized(int width, int height, Pixel fill = 0) {
        return {width, height, std::vector<Pixel>(static_cast<size_t>(width) * static_cast<size_t>(height), fill)};
    }
    // A copy of the view's pixels.
    static BasicPicture copy_of(const BasicPictureView<Pixel>& v) {
        BasicPicture p = sized(v.width, v.height);
        for (int y = 0; y < v.height; ++y) std::copy(v.row(y), v.row(y) + v.width, p.row(y));
        return p;
    }

    Pixel* row(int y) { return pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(width); }
    const Pixel* row(int y) const { return pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(width); }
    Pixel at(int x, int y) const { return row(y)[x]; }
    BasicPictureView<Pixel> view() const { return {pixels.data(), width, height, static_cast<size_t>(width)}; }
};

using Picture = BasicPicture<uint32_t>;
using PictureView = BasicPictureView<uint32_t>;

// One of Cairo's premultiplied ARGB32 words as a PNG holds it: unpremultiplied,
// rounded to nearest; fully transparent is 0.
inline uint32_t straight_argb(uint32_t premultiplied) {
    const uint32_t v = premultiplied, a = v >> 24;
    if (a == 0xff || a == 0) return a == 0 ? 0 : v;
    auto un = [a](uint32_t c) { return std::min<uint32_t>(255, (c * 255 + a / 2) / a); };
    return a << 24 | un((v >> 16) & 0xff) << 16 | un((v >> 8) & 0xff) << 8 | un(v & 0xff);
}

}  // namespace wex
