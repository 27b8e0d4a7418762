// host/render/compare.h — two pictures compared pixel by pixel, and a picture of
// where they differ: what `wexpanel check` and `catalogue --check` judge by.
//
//   const Picture golden = decode_png(read_input_file(path, kPictureFileLimit), path);
//   const Picture fresh = pixels_of(canvas->image());
//   const PictureDifference d = compare_pictures(golden, fresh, {2, 0});
//   if (!d.matches) write_output_bytes(diff_path, difference_picture(golden, fresh, 2).png());
//
// A pixel has changed when one of its channels (alpha, red, green, blue, not
// premultiplied) differs by more than the channel tolerance; two pictures
// match when they have the same size and no more pixels than the pixel
// tolerance have changed. Both are 0 by default: the renderer's output is the
// same bytes on every machine, so any difference is a change.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "host/render/image.h"

namespace wex {

// The largest PNG file read as a picture to compare with, and the most pixels
// it may have (those of the largest picture the workbench writes).
constexpr std::uintmax_t kPictureFileLimit = 256ull * 1024 * 1024;
constexpr long long kComparePixelLimit = 8192LL * 8192LL;

// Pictures here are plain 0xAARRGGBB words, not premultiplied, as a PNG holds
// them (host/render/picture.h).

// A PNG file's pixels (any bit depth or colour type libpng reads, brought to
// 8-bit ARGB). Throws RenderError "what: reason" for bytes that are not a PNG,
// a damaged one, or one larger than kComparePixelLimit pixels.
Picture decode_png(const std::vector<uint8_t>& bytes, const std::string& what);
Picture decode_png(const std::string& bytes, const std::string& what);
// A rendered picture's pixels, as its PNG holds them (straight_argb of each).
Picture pixels_of(const Image& image);

struct Tolerance {
    int channel = 0;       // 0..255: how far a channel may differ and the pixel count as the same
    long long pixels = 0;  // how many pixels may differ beyond that
};

struct PictureDifference {
    bool same_size = true;
    long long changed = 0;  // pixels beyond the channel tolerance
    int largest = 0;        // the largest channel difference anywhere (0..255)
    // The box around the changed pixels: [x0, x1) x [y0, y1); empty when none changed.
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool matches = true;
};

PictureDifference compare_pictures(const Picture& golden, const Picture& fresh, const Tolerance& tolerance = {});

// The golden picture dimmed to grey, each changed pixel painted over it in a
// bright colour (stronger for a larger difference), and the box around the
// change outlined. Both pictures must have the same size.
Image difference_picture(const Picture& golden, const Picture& fresh, int channel_tolerance = 0);

// "12 pixels changed, largest difference 87, in 10x4 at 300,212" or, for
// pictures of different sizes, "the picture is 700x500, the golden 600x400".
std::string describe(const PictureDifference& d, const Picture& golden, const Picture& fresh);

}  // namespace wex
