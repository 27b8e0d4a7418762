// host/render/image.cpp — a rendered picture, and its PNG encoder.
#include "host/render/image.h"

#include "host/render/files.h"

#include <png.h>

#include <algorithm>
#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>

namespace wex {

Image::Image(int width, int height) : width_(width), height_(height) {
    if (width <= 0 || height <= 0 || width > 32767 || height > 32767)
        throw RenderError("cannot make a picture of " + std::to_string(width) + "x" + std::to_string(height) + " pixels");
    surface_.reset(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
    if (cairo_surface_status(surface_.get()) != CAIRO_STATUS_SUCCESS)
        throw RenderError(std::string("cannot make a picture: ") + cairo_status_to_string(cairo_surface_status(surface_.get())));
}

uint32_t Image::argb(int x, int y) const {
    cairo_surface_flush(surface_.get());
    const unsigned char* data = cairo_image_surface_get_data(surface_.get());
    const int stride = cairo_image_surface_get_stride(surface_.get());
    uint32_t p;
    std::memcpy(&p, data + static_cast<size_t>(y) * stride + 4 * static_cast<size_t>(x), 4);
    const uint32_t a = p >> 24;
    if (a == 0) return 0;
    auto unpremultiply = [a](uint32_t c) { return std::min<uint32_t>(255, (c * 255 + a / 2) / a); };
    return a << 24 | unpremultiply((p >> 16) & 0xff) << 16 | unpremultiply((p >> 8) & 0xff) << 8 | unpremultiply(p & 0xff);
}

std::vector<uint8_t> Image::bytes() const {
    cairo_surface_flush(surface_.get());
    const unsigned char* data = cairo_image_surface_get_data(surface_.get());
    const int stride = cairo_image_surface_get_stride(surface_.get());
    std::vector<uint8_t> out;
    out.reserve(static_cast<size_t>(width_) * height_ * 4);
    for (int y = 0; y < height_; ++y) out.insert(out.end(), data + static_cast<size_t>(y) * stride, data + static_cast<size_t>(y) * stride + 4 * width_);
    return out;
}

namespace {
void png_append(png_structp png, png_bytep data, png_size_t length) {
    auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}
void png_no_flush(png_structp) {}
[[noreturn]] void png_fail(png_structp png, png_const_charp message) {
    *static_cast<std::string*>(png_get_error_ptr(png)) = message;
    png_longjmp(png, 1);
}
}  // namespace

std::vector<uint8_t> Image::png() const { return png(PngSettings{}); }

std::vector<uint8_t> Image::png(const PngSettings& settings) const {
    cairo_surface_flush(surface_.get());
    const unsigned char* data = cairo_image_surface_get_data(surface_.get());
    const int stride = cairo_image_surface_get_stride(surface_.get());
    bool opaque = true;
    for (int y = 0; y < height_ && opaque; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(data + static_cast<size_t>(y) * stride);
        for (int x = 0; x < width_; ++x)
            if ((row[x] >> 24) != 0xff) {
                opaque = false;
                break;
            }
    }

    std::vector<uint8_t> out;
    std::string error;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &error, png_fail, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!png || !info) {
        png_destroy_write_struct(&png, nullptr);
        throw RenderError("cannot encode PNG: out of memory");
    }
    const int channels = opaque ? 3 : 4;
    std::vector<uint8_t> line(static_cast<size_t>(width_) * channels);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        throw RenderError("cannot encode PNG: " + error);
    }
    png_set_write_fn(png, &out, png_append, png_no_flush);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width_), static_cast<png_uint_32>(height_), 8,
                 opaque ? PNG_COLOR_TYPE_RGB : PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, settings.filters);
    png_set_compression_level(png, settings.level);
    png_write_info(png, info);
    for (int y = 0; y < height_; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(data + static_cast<size_t>(y) * stride);
        uint8_t* o = line.data();
        for (int x = 0; x < width_; ++x) {
            const uint32_t p = row[x];
            const uint32_t a = p >> 24;
            uint32_t r = (p >> 16) & 0xff, g = (p >> 8) & 0xff, b = p & 0xff;
            if (!opaque) {
                // Cairo keeps colours premultiplied; a PNG's are not.
                if (a == 0) {
                    r = g = b = 0;
                } else {
                    r = (r * 255 + a / 2) / a;
                    g = (g * 255 + a / 2) / a;
                    b = (b * 255 + a / 2) / a;
                }
            }
            *o++ = static_cast<uint8_t>(r);
            *o++ = static_cast<uint8_t>(g);
            *o++ = static_cast<uint8_t>(b);
            if (!opaque) *o++ = static_cast<uint8_t>(a);
        }
        png_write_row(png, line.data());
    }
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return out;
}

void Image::write_png(const std::string& path) const {
    try {
        write_output_bytes(path, png());
    } catch (const FileError& e) {
        throw RenderError(e.what());
    }
}

}  // namespace wex
