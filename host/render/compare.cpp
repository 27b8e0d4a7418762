// host/render/compare.cpp — decoding PNGs, comparing pictures, the difference picture.
#include "host/render/compare.h"

#include <png.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <sstream>

namespace wex {

namespace {

uint32_t channel(uint32_t p, int shift) { return (p >> shift) & 0xff; }

// Compares alpha as well as the three colours. The channels become int before the subtraction,
// since an unsigned difference would wrap when b is larger. For 0xff102030 against 0xff0a2838 the
// differences are 0, 6, 8 and 8, so the result is 8.
int largest_channel_difference(uint32_t a, uint32_t b) {
    int d = 0;
    for (int shift : {24, 16, 8, 0})
        d = std::max(d, std::abs(static_cast<int>(channel(a, shift)) - static_cast<int>(channel(b, shift))));
    return d;
}

}  // namespace

// Returns straight (unpremultiplied) ARGB words, the same form pixels_of() gives, so that a
// decoded file and a drawn image can be compared word for word.
Picture decode_png(const std::vector<uint8_t>& bytes, const std::string& what) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    // The length is tested first because the signature check reads eight bytes.
    if (bytes.size() < 8 || png_sig_cmp(bytes.data(), 0, 8) != 0) throw RenderError(what + ": not a PNG picture");
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()))
        throw RenderError(what + ": damaged PNG (" + image.message + ")");
    const long long w = image.width, h = image.height;
    // Only the header has been read so far, so an oversized picture is refused before its pixel
    // buffer is allocated. The product is taken in 64 bits, where two PNG dimensions cannot
    // overflow it.
    if (w <= 0 || h <= 0 || w * h > kComparePixelLimit) {
        png_image_free(&image);
        throw RenderError(what + ": a PNG of " + std::to_string(w) + "x" + std::to_string(h) +
                          " pixels is too large to compare");
    }
    // Must be set before PNG_IMAGE_SIZE, which works out the buffer's size from it. libpng
    // converts whatever the file holds to four bytes a pixel.
    image.format = PNG_FORMAT_RGBA;
    std::vector<uint8_t> rgba(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr)) {
        const std::string message = image.message;
        png_image_free(&image);
        throw RenderError(what + ": damaged PNG (" + message + ")");
    }
    Picture p = Picture::sized(static_cast<int>(w), static_cast<int>(h));
    for (size_t i = 0; i < p.pixels.size(); ++i) {
        const uint8_t* q = rgba.data() + 4 * i;
        // Built by shifts, so the byte order of the machine does not matter: bytes 10 20 30 ff
        // (hex) become 0xff102030.
        p.pixels[i] = uint32_t{q[3]} << 24 | uint32_t{q[0]} << 16 | uint32_t{q[1]} << 8 | q[2];
    }
    return p;
}

Picture decode_png(const std::string& bytes, const std::string& what) {
    return decode_png(std::vector<uint8_t>(bytes.begin(), bytes.end()), what);
}

Picture pixels_of(const Image& image) {
    // Unpremultiplied as the PNG encoder and Image::argb() do; a fully
    // transparent pixel is 0 in all three.
    const PictureView drawn = image.pixels();
    Picture p = Picture::sized(drawn.width, drawn.height);
    // Goes row by row through row(), because the drawn rows may be padded.
    for (int y = 0; y < p.height; ++y) std::transform(drawn.row(y), drawn.row(y) + p.width, p.row(y), straight_argb);
    return p;
}

// Two tolerances apply in turn: a pixel counts as changed only when its largest channel difference
// exceeds tolerance.channel, and the pictures still match while no more than tolerance.pixels of
// them are changed.
PictureDifference compare_pictures(const Picture& golden, const Picture& fresh, const Tolerance& tolerance) {
    PictureDifference d;
    if (golden.width != fresh.width || golden.height != fresh.height) {
        d.same_size = false;
        d.matches = false;
        return d;
    }
    // The box starts inside out, so the first changed pixel sets all four sides. x1 and y1 lie one
    // past the last changed pixel.
    int x0 = golden.width, y0 = golden.height, x1 = 0, y1 = 0;
    for (int y = 0; y < golden.height; ++y) {
        const size_t row = static_cast<size_t>(y) * golden.width;
        for (int x = 0; x < golden.width; ++x) {
            const uint32_t a = golden.pixels[row + x], b = fresh.pixels[row + x];
            if (a == b) continue;
            const int diff = largest_channel_difference(a, b);
            // Recorded before the tolerance test, so differences that are tolerated show in it
            // too.
            d.largest = std::max(d.largest, diff);
            if (diff <= tolerance.channel) continue;
            ++d.changed;
            x0 = std::min(x0, x);
            y0 = std::min(y0, y);
            x1 = std::max(x1, x + 1);
            y1 = std::max(y1, y + 1);
        }
    }
    // Without a changed pixel the box is still inside out and must not be handed on.
    if (d.changed > 0) {
        d.x0 = x0;
        d.y0 = y0;
        d.x1 = x1;
        d.y1 = y1;
    }
    d.matches = d.changed <= tolerance.pixels;
    return d;
}

// Unlike compare_pictures(), throws when the sizes differ, as there is no pixel-by-pixel picture
// to draw.
Image difference_picture(const Picture& golden, const Picture& fresh, int channel_tolerance) {
    if (golden.width != fresh.width || golden.height != fresh.height)
        throw RenderError("a difference picture needs two pictures of the same size");
    Image out(golden.width, golden.height);
    cairo_surface_t* s = out.surface();
    // Cairo must finish its own drawing before the pixels are written directly, and be told by the
    // mark_dirty below before it draws the box on top.
    cairo_surface_flush(s);
    unsigned char* data = cairo_image_surface_get_data(s);
    const int stride = cairo_image_surface_get_stride(s);
    // Here x1 and y1 are the last changed pixel itself, not one past it; -1 means none was found.
    int x0 = golden.width, y0 = golden.height, x1 = -1, y1 = -1;
    for (int y = 0; y < golden.height; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(data + static_cast<size_t>(y) * stride);
        for (int x = 0; x < golden.width; ++x) {
            const size_t i = static_cast<size_t>(y) * golden.width + x;
            const uint32_t a = golden.pixels[i], b = fresh.pixels[i];
            const int diff = a == b ? 0 : largest_channel_difference(a, b);
            // The level runs from 128 for a difference of 1 to 255 for 255, so it fits its byte.
            if (diff > channel_tolerance) {
                // Changed: magenta, from half strength for a slight change to full.
                const uint32_t level = 128 + static_cast<uint32_t>(diff) / 2;
                row[x] = 0xff000000u | level << 16 | (level / 5) << 8 | level;
                x0 = std::min(x0, x);
                y0 = std::min(y0, y);
                x1 = std::max(x1, x);
                y1 = std::max(y1, y);
            } else {
                // The golden, as a dim grey over black (its alpha kept in the mix),
                // a difference within the tolerance tinted amber.
                const uint32_t alpha = channel(a, 24);
                // The weights add up to 256, so the shift brings the grey back to 0 .. 255.
                const uint32_t grey = (channel(a, 16) * 77 + channel(a, 8) * 150 + channel(a, 0) * 29) >> 8;
                // Lies between 24 and 100, so the amber's additions below stay within a byte.
                const uint32_t v = 24 + grey * alpha / 255 * 3 / 10;
                row[x] =
                    diff > 0 ? 0xff000000u | (v + 60) << 16 | (v + 40) << 8 | v : 0xff000000u | v << 16 | v << 8 | v;
            }
        }
    }
    cairo_surface_mark_dirty(s);
    if (x1 >= 0) {
        // The box around the change, a few pixels clear of it, so that a
        // single changed pixel is found at a glance.
        cairo_t* cr = cairo_create(s);
        cairo_set_source_rgb(cr, 0.2, 0.9, 1.0);
        cairo_set_line_width(cr, 1);
        const double m = 3.5;
        // The half-pixel offset centres the line on whole pixels, which keeps it sharp. For a
        // single pixel at x = 10 the sides run at 6.5 and 13.5.
        cairo_rectangle(cr, x0 - m, y0 - m, x1 - x0 + 1 + 2 * m - 1, y1 - y0 + 1 + 2 * m - 1);
        cairo_stroke(cr);
        cairo_destroy(cr);
    }
    return out;
}

// The count leaves out tolerated pixels but the largest difference does not, so "0 pixels changed,
// largest difference 2" is a possible result.
std::string describe(const PictureDifference& d, const Picture& golden, const Picture& fresh) {
    std::ostringstream s;
    if (!d.same_size) {
        s << "the picture is " << fresh.width << "x" << fresh.height << ", the golden " << golden.width << "x"
          << golden.height;
        return s.str();
    }
    s << d.changed << (d.changed == 1 ? " pixel" : " pixels") << " changed, largest difference " << d.largest;
    if (d.changed > 0) s << ", in " << (d.x1 - d.x0) << "x" << (d.y1 - d.y0) << " at " << d.x0 << "," << d.y0;
    return s.str();
}

}  // namespace wex
