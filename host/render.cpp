// host/render.cpp — Cairo drawing of frames.
//
// Index
//   [SECTION] Image
//   [SECTION] Fonts
//   [SECTION] Bitmaps as Cairo surfaces
//   [SECTION] Elements
//   [SECTION] Frames
#include "host/render.h"

#include "resources/fonts.h"

#include <png.h>
#include <csetjmp>


#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <sstream>

namespace wex {
namespace {

std::string hex_id(int32_t id) {
    std::ostringstream s;
    s << "0x" << std::hex << id;
    return s.str();
}


// [SECTION] Fonts ----------------------------------------------------------------------

// The faces the module's string records name, mapped to the shared faces:
// "Quartz" (any case) is a seven-segment display face, "Tahoma" a plain sans.
// A missing file falls back to fontconfig's match, so text still shows.
struct FontChoice {
    fonts::Face face;
    bool seven_segment;
};

// Letters seven segments cannot draw (an X would read as an H): a segment
// display that must show them, as the TACAN's mode letters, has fourteen.
bool needs_fourteen_segments(const std::string& text) {
    return text.find_first_of("KMVWXYZkmvwxyz") != std::string::npos;
}

FontChoice choose_font(const std::string& face, int weight, const std::string& text) {
    std::string lower = face;
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    const bool bold = weight >= 600;
    if (lower == "quartz" && needs_fourteen_segments(text))
        return {bold ? fonts::Face::FourteenSegmentBold : fonts::Face::FourteenSegment, true};
    if (lower == "quartz") return {bold ? fonts::Face::SevenSegmentBold : fonts::Face::SevenSegment, true};
    return {bold ? fonts::Face::SansBold : fonts::Face::Sans, false};
}

void set_font(cairo_t* cr, cairo_font_face_t* face, double size) { fonts::use(cr, face, size); }

void set_colour(cairo_t* cr, uint32_t c, double alpha = 1.0) {
    cairo_set_source_rgba(cr, colour_red(c), colour_green(c), colour_blue(c), alpha);
}

}  // namespace

// [SECTION] Image -------------------------------------------------------------------------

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
    const std::vector<uint8_t> data = png();
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) throw RenderError("cannot write " + path + ": " + std::strerror(errno));
    const size_t written = std::fwrite(data.data(), 1, data.size(), f);
    const int write_errno = errno;
    const bool closed = std::fclose(f) == 0;
    if (written != data.size() || !closed) {
        std::remove(path.c_str());
        throw RenderError("cannot write " + path + ": " + std::strerror(written != data.size() ? write_errno : errno));
    }
}

// [SECTION] Bitmaps as Cairo surfaces -------------------------------------------------------

Renderer::Renderer(const BitmapStore& bitmaps) : bitmaps_(bitmaps) {}
Renderer::~Renderer() = default;

namespace {
// The crop keeps this many see-through pixels around what shows: the filter
// reads at most that far across an edge while the picture is drawn at a
// quarter of its size or larger. Smaller, the whole picture is drawn.
constexpr int kCropMargin = 8;
constexpr double kCropMinScale = 0.25;

// The smaller of the two axis scales of the current transform.
double device_scale(cairo_t* cr) {
    cairo_matrix_t m;
    cairo_get_matrix(cr, &m);
    return std::min(std::hypot(m.xx, m.yx), std::hypot(m.xy, m.yy));
}
}  // namespace

// A bitmap as the element draws it: as it is, with pure black see-through, or as
// an alpha mask that is opaque exactly on (1,1,1).
Renderer::Cut Renderer::surface(int32_t id, Use use, const Frame& frame, const FrameItem& item) const {
    const auto key = std::make_pair(id, use);
    if (auto it = cache_.find(key); it != cache_.end()) return it->second.cut;

    const Bitmap* b = nullptr;
    try {
        b = bitmaps_.get(id);
    } catch (const BitmapError& e) {
        throw RenderError(e.what());
    }
    if (!b)
        throw RenderError(frame.gauge + ": element " + std::to_string(item.element_index) + " needs bitmap " + hex_id(id) +
                          ", which is not among the bitmaps of " + bitmaps_.origin());

    const cairo_format_t format = use == Use::Mask ? CAIRO_FORMAT_A8 : CAIRO_FORMAT_ARGB32;
    Surface s(cairo_image_surface_create(format, b->width, b->height));
    if (cairo_surface_status(s.get()) != CAIRO_STATUS_SUCCESS) throw RenderError("out of memory for bitmap " + hex_id(id));
    cairo_surface_flush(s.get());
    unsigned char* data = cairo_image_surface_get_data(s.get());
    const int stride = cairo_image_surface_get_stride(s.get());
    int x0 = b->width, y0 = b->height, x1 = -1, y1 = -1;  // what shows
    for (int y = 0; y < b->height; ++y) {
        unsigned char* row = data + static_cast<size_t>(y) * stride;
        const uint32_t* in = b->pixels.data() + static_cast<size_t>(y) * b->width;
        if (use == Use::Mask) {
            for (int x = 0; x < b->width; ++x) row[x] = in[x] == 0x010101 ? 0xff : 0;
            continue;
        }
        auto* out = reinterpret_cast<uint32_t*>(row);
        if (use == Use::Opaque) {
            for (int x = 0; x < b->width; ++x) out[x] = 0xff000000u | in[x];
            continue;
        }
        for (int x = 0; x < b->width; ++x) out[x] = in[x] == 0 ? 0 : (0xff000000u | in[x]);
        // What shows of the row: from its ends inward.
        int first = 0, last = b->width - 1;
        while (first <= last && in[first] == 0) ++first;
        while (last >= first && in[last] == 0) --last;
        if (first > last) continue;
        x0 = std::min(x0, first);
        x1 = std::max(x1, last);
        y0 = std::min(y0, y);
        y1 = y;
    }
    cairo_surface_mark_dirty(s.get());

    Cached entry;
    entry.cut = {s.get(), 0, 0, b->width, b->height};
    entry.surface = std::move(s);
    const auto whole = cache_.emplace(key, std::move(entry)).first->second.cut;
    if (use != Use::BlackTransparent) return whole;

    // The cropped copy, under its own key.
    Cached cropped;
    if (x1 < 0) {
        x0 = y0 = 0;
        x1 = y1 = -1;
    }
    const int cx = std::max(0, x0 - kCropMargin), cy = std::max(0, y0 - kCropMargin);
    const int cw = std::max(1, std::min(b->width, x1 + 1 + kCropMargin) - cx);
    const int ch = std::max(1, std::min(b->height, y1 + 1 + kCropMargin) - cy);
    if (4LL * cw * ch >= 3LL * b->width * b->height) {
        // Most of it shows (a face): the whole picture serves as its crop.
        cropped.cut = whole;
        cache_.emplace(std::make_pair(id, Use::Cropped), std::move(cropped));
        return whole;
    }
    Surface c(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, cw, ch));
    if (cairo_surface_status(c.get()) != CAIRO_STATUS_SUCCESS) throw RenderError("out of memory for bitmap " + hex_id(id));
    cairo_surface_flush(c.get());
    unsigned char* cdata = cairo_image_surface_get_data(c.get());
    const int cstride = cairo_image_surface_get_stride(c.get());
    for (int y = 0; y < ch; ++y) {
        if (cy + y < b->height && cx < b->width)
            std::memcpy(cdata + static_cast<size_t>(y) * cstride, data + static_cast<size_t>(cy + y) * stride + 4 * static_cast<size_t>(cx),
                        4 * static_cast<size_t>(std::min(cw, b->width - cx)));
    }
    cairo_surface_mark_dirty(c.get());
    cropped.cut = {c.get(), cx, cy, b->width, b->height};
    cropped.surface = std::move(c);
    cache_.emplace(std::make_pair(id, Use::Cropped), std::move(cropped));
    return whole;
}

Renderer::Cut Renderer::see_through(cairo_t* cr, int32_t id, const Frame& frame, const FrameItem& item) const {
    const Cut whole = surface(id, Use::BlackTransparent, frame, item);
    if (device_scale(cr) < kCropMinScale) return whole;
    return cache_.at(std::make_pair(id, Use::Cropped)).cut;
}

Renderer::Cut Renderer::picture(cairo_t* cr, const FrameItem& item, const Frame& frame) const {
    if (item.image_flags & 0x1) return see_through(cr, item.bitmap, frame, item);
    return surface(item.bitmap, Use::Opaque, frame, item);
}

// [SECTION] Elements ----------------------------------------------------------------------------

void Renderer::draw_bitmap_at(cairo_t* cr, const Cut& s, double x, double y) const {
    cairo_set_source_surface(cr, s.surface, x + s.x, y + s.y);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    cairo_rectangle(cr, x + s.x, y + s.y, cairo_image_surface_get_width(s.surface), cairo_image_surface_get_height(s.surface));
    cairo_fill(cr);
}

namespace {
// Needles drawn at less than this scale are shrunk once, not every frame.
constexpr double kShrinkBelow = 0.8;
}  // namespace

const Renderer::Shrunk& Renderer::shrunk(const Cut& cut, int32_t id, bool see_through, double sx, double sy) const {
    const long qx = std::max(1L, std::lround(sx * 1024)), qy = std::max(1L, std::lround(sy * 1024));
    const auto key = std::make_tuple(id, see_through, qx, qy);
    if (auto it = shrunk_.find(key); it != shrunk_.end()) return it->second;
    Shrunk out;
    out.sx = qx / 1024.0;
    out.sy = qy / 1024.0;
    const int w = std::max(1, static_cast<int>(std::ceil(cairo_image_surface_get_width(cut.surface) * out.sx)));
    const int h = std::max(1, static_cast<int>(std::ceil(cairo_image_surface_get_height(cut.surface) * out.sy)));
    out.surface.reset(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h));
    if (cairo_surface_status(out.surface.get()) != CAIRO_STATUS_SUCCESS) throw RenderError("out of memory for bitmap " + hex_id(id));
    cairo_t* cr = cairo_create(out.surface.get());
    cairo_scale(cr, out.sx, out.sy);
    cairo_set_source_surface(cr, cut.surface, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    cairo_paint(cr);
    cairo_destroy(cr);
    return shrunk_.emplace(key, std::move(out)).first->second;
}

void Renderer::draw_needle(cairo_t* cr, const Frame& frame, const FrameItem& item) const {
    cairo_save(cr);
    cairo_translate(cr, item.x, item.y);
    // Clockwise on a y-down screen is Cairo's positive rotation.
    cairo_rotate(cr, item.angle * M_PI / 180.0);
    cairo_translate(cr, -item.pivot_x, -item.pivot_y);
    const Cut cut = picture(cr, item, frame);

    cairo_matrix_t m;
    cairo_get_matrix(cr, &m);
    // The scale along the picture's own axes, whatever the turn.
    const double sx = std::hypot(m.xx, m.yx), sy = std::hypot(m.xy, m.yy);
    cairo_surface_t* picture = cut.surface;
    double px = cut.x, py = cut.y, psx = 1, psy = 1;
    if (sx < kShrinkBelow && sy < kShrinkBelow && sx > 0 && sy > 0) {
        const Shrunk& small = shrunk(cut, item.bitmap, (item.image_flags & 0x1) != 0, sx, sy);
        picture = small.surface.get();
        psx = 1 / small.sx;
        psy = 1 / small.sy;
    }
    const double pw = cairo_image_surface_get_width(picture), ph = cairo_image_surface_get_height(picture);
    // The turned picture is painted through a clip of the whole pixels it
    // covers: one pass of the sampler over a box, where filling the turned
    // outline would composite it span by span. Outside the picture the source
    // is clear, and a cropped picture's edge is clear, so the two agree.
    cairo_translate(cr, px, py);
    cairo_scale(cr, psx, psy);
    cairo_rectangle(cr, 0, 0, pw, ph);
    double x0, y0, x1, y1;
    cairo_save(cr);
    cairo_identity_matrix(cr);
    cairo_fill_extents(cr, &x0, &y0, &x1, &y1);  // in pixels
    cairo_restore(cr);
    cairo_new_path(cr);
    const double bx = std::floor(x0), by = std::floor(y0), bw = std::ceil(x1) - bx, bh = std::ceil(y1) - by;
    cairo_set_source_surface(cr, picture, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    cairo_identity_matrix(cr);
    cairo_rectangle(cr, bx, by, bw, bh);
    cairo_clip(cr);
    cairo_paint(cr);
    cairo_restore(cr);
}

// Moving images and sprites: the picture through its mask's (1,1,1) window.
void Renderer::draw_masked(cairo_t* cr, const Frame& frame, const FrameItem& item) const {
    // A sprite's picture is padded at its edges, so it is never cropped.
    const bool sprite = item.kind == FrameItem::Kind::Sprite;
    const Cut picture_cut = sprite ? surface(item.bitmap, (item.image_flags & 0x1) ? Use::BlackTransparent : Use::Opaque, frame, item)
                                   : picture(cr, item, frame);
    const Cut mask = surface(item.mask, Use::Mask, frame, item);

    cairo_save(cr);
    cairo_matrix_t gauge;
    cairo_get_matrix(cr, &gauge);
    if (sprite) {
        // Shift along the texture's own axes, then turn about the centre point;
        // counter-clockwise on screen is a negative Cairo rotation.
        cairo_translate(cr, item.centre_x, item.centre_y);
        cairo_rotate(cr, -item.rotation_ccw * M_PI / 180.0);
        cairo_translate(cr, item.shift_x, item.shift_y);
        cairo_set_source_surface(cr, picture_cut.surface, -picture_cut.width / 2.0, -picture_cut.height / 2.0);
    } else {
        cairo_set_source_surface(cr, picture_cut.surface, item.picture_x + picture_cut.x, item.picture_y + picture_cut.y);
    }
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    // Beyond its texture's edge a sprite shows the edge's colour, so a sphere
    // turned or shifted past its end still shows sky or ground, never the panel.
    if (sprite) cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
    // The source keeps the transform it was set under; the mask lies on the gauge.
    cairo_set_matrix(cr, &gauge);
    cairo_mask_surface(cr, mask.surface, item.x, item.y);
    cairo_restore(cr);
}

void Renderer::draw_string(cairo_t* cr, const FrameItem& item) const {
    if (item.box_width <= 0 || item.box_height <= 0) return;
    const double bx = item.x, by = item.y, bw = item.box_width, bh = item.box_height;

    cairo_save(cr);
    cairo_rectangle(cr, bx, by, bw, bh);
    cairo_clip(cr);
    // Bit 0x1 makes pure black see-through here too: a black box background is
    // then the instrument's own face.
    if (!((item.image_flags & 0x1) && item.background_colour == 0)) {
        set_colour(cr, item.background_colour);
        cairo_paint(cr);
    }

    // Single line: control characters would only draw boxes.
    std::string text;
    for (char c : item.text)
        if (static_cast<unsigned char>(c) >= 0x20) text += c;

    const FontChoice choice = choose_font(item.font_face, item.font_weight, text);
    cairo_font_face_t* face = fonts::face(choice.face, fonts::Missing::Substitute);

    // The size follows the box: digits 70 % of its height, and narrower when the
    // element's character count of digits would not fit across it. Measured on
    // "8", so every reading of one element is lettered at the same size.
    set_font(cr, face, 100.0);
    cairo_text_extents_t eight;
    cairo_text_extents(cr, "8", &eight);
    double size = eight.height > 0 ? 100.0 * 0.7 * bh / eight.height : 0.7 * bh;
    const int cells = std::max<int>(1, item.char_count > 0 ? item.char_count : static_cast<int>(text.size()));
    if (eight.x_advance > 0) size = std::min(size, 100.0 * 0.94 * bw / (cells * eight.x_advance));
    set_font(cr, face, size);
    cairo_text_extents(cr, "8", &eight);
    cairo_text_extents_t extents;
    cairo_text_extents(cr, text.c_str(), &extents);

    double x = bx;
    if (item.format_flags & drawtext::kCenter) x = bx + (bw - extents.x_advance) / 2.0;
    else if (item.format_flags & drawtext::kRight) x = bx + bw - extents.x_advance;
    // The digits' ink is what a reader sees centred, whatever the text holds.
    double baseline = by - eight.y_bearing;
    if (item.format_flags & drawtext::kVCenter) baseline = by + (bh - eight.height) / 2.0 - eight.y_bearing;
    else if (item.format_flags & drawtext::kBottom) baseline = by + bh - (eight.height + eight.y_bearing);

    if (choice.seven_segment) {
        // A real segment display shows its unlit segments faintly.
        std::string ghost;
        for (char c : text) ghost += (c == '.' || c == ':') ? c : '8';
        set_colour(cr, item.text_colour, 0.12);
        cairo_move_to(cr, x, baseline);
        cairo_show_text(cr, ghost.c_str());
    }
    set_colour(cr, item.text_colour);
    cairo_move_to(cr, x, baseline);
    cairo_show_text(cr, text.c_str());
    cairo_restore(cr);
}

// [SECTION] Frames --------------------------------------------------------------------------------

void Renderer::draw(cairo_t* cr, const Frame& frame) const { draw_range(cr, frame, 0, frame.items.size()); }

void Renderer::draw_range(cairo_t* cr, const Frame& frame, size_t first, size_t last) const {
    cairo_save(cr);
    cairo_rectangle(cr, 0, 0, frame.width, frame.height);
    cairo_clip(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    last = std::min(last, frame.items.size());
    for (size_t i = first; i < last; ++i) {
        const FrameItem& item = frame.items[i];
        switch (item.kind) {
            case FrameItem::Kind::StaticImage:
            case FrameItem::Kind::Slider:
            case FrameItem::Kind::Icon:
                draw_bitmap_at(cr, picture(cr, item, frame), item.x, item.y);
                break;
            case FrameItem::Kind::Needle:
                draw_needle(cr, frame, item);
                break;
            case FrameItem::Kind::MovingImage:
            case FrameItem::Kind::Sprite:
                draw_masked(cr, frame, item);
                break;
            case FrameItem::Kind::String:
                draw_string(cr, item);
                break;
        }
    }
    cairo_restore(cr);
    if (cairo_status(cr) != CAIRO_STATUS_SUCCESS)
        throw RenderError(frame.gauge + ": drawing failed: " + cairo_status_to_string(cairo_status(cr)));
}

void Renderer::draw_at(cairo_t* cr, const Frame& frame, double x, double y, double width, double height) const {
    draw_items_at(cr, frame, 0, frame.items.size(), x, y, width, height);
}

void Renderer::draw_items_at(cairo_t* cr, const Frame& frame, size_t first, size_t last, double x, double y,
                             double width, double height) const {
    if (frame.width <= 0 || frame.height <= 0) throw RenderError(frame.gauge + ": the frame has no size");
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_scale(cr, width / frame.width, height / frame.height);
    draw_range(cr, frame, first, last);
    cairo_restore(cr);
}

Image Renderer::render(const Frame& frame) const { return render(frame, frame.width, frame.height); }

Image Renderer::render(const Frame& frame, int width, int height) const {
    Image image(width, height);
    cairo_t* cr = cairo_create(image.surface());
    try {
        draw_at(cr, frame, 0, 0, width, height);
    } catch (...) {
        cairo_destroy(cr);
        throw;
    }
    cairo_destroy(cr);
    return image;
}

}  // namespace wex

// [SECTION] PanelCanvas ----------------------------------------------------------------------------
namespace wex {
namespace {

// Two frames' items draw the same pixels.
bool same_drawing(const FrameItem& a, const FrameItem& b) {
    return a.kind == b.kind && a.image_flags == b.image_flags && a.bitmap == b.bitmap && a.mask == b.mask &&
           a.x == b.x && a.y == b.y && a.pivot_x == b.pivot_x && a.pivot_y == b.pivot_y && a.angle == b.angle &&
           a.picture_x == b.picture_x && a.picture_y == b.picture_y && a.centre_x == b.centre_x &&
           a.centre_y == b.centre_y && a.shift_x == b.shift_x && a.shift_y == b.shift_y &&
           a.rotation_ccw == b.rotation_ccw && a.text == b.text && a.box_width == b.box_width &&
           a.box_height == b.box_height && a.text_colour == b.text_colour &&
           a.background_colour == b.background_colour && a.font_face == b.font_face &&
           a.font_weight == b.font_weight && a.format_flags == b.format_flags && a.char_count == b.char_count;
}

// The leading static images of a frame: its face.
size_t face_items(const Frame& f) {
    size_t n = 0;
    while (n < f.items.size() && f.items[n].kind == FrameItem::Kind::StaticImage) ++n;
    return n;
}

bool same_items(const Frame& a, const Frame& b, size_t first, size_t last) {
    if (a.items.size() < last || b.items.size() < last) return false;
    for (size_t i = first; i < last; ++i)
        if (!same_drawing(a.items[i], b.items[i])) return false;
    return true;
}

bool overlap(const PixelRect& a, const PixelRect& b) {
    return a.width > 0 && b.width > 0 && a.height > 0 && b.height > 0 && a.x < b.x + b.width && b.x < a.x + a.width &&
           a.y < b.y + b.height && b.y < a.y + a.height;
}

}  // namespace

PanelCanvas::PanelCanvas(const Renderer& renderer, int width, int height, double scale,
                         const std::function<void(cairo_t*)>& backdrop)
    : renderer_(renderer), scale_(scale), image_(width, height), backdrop_(width, height) {
    cairo_t* cr = cairo_create(backdrop_.surface());
    if (backdrop) backdrop(cr);
    cairo_destroy(cr);
    cairo_surface_flush(backdrop_.surface());
    cr_ = cairo_create(image_.surface());
}

PanelCanvas::~PanelCanvas() { cairo_destroy(cr_); }

int PanelCanvas::add_gauge(double x, double y, double width, double height) {
    Gauge g{x, y, width, height, {}, {}, false, 0, nullptr, false};
    // The pixels the gauge's clip can touch.
    const int x0 = std::clamp(static_cast<int>(std::floor(x * scale_)), 0, image_.width());
    const int y0 = std::clamp(static_cast<int>(std::floor(y * scale_)), 0, image_.height());
    const int x1 = std::clamp(static_cast<int>(std::ceil((x + width) * scale_)), 0, image_.width());
    const int y1 = std::clamp(static_cast<int>(std::ceil((y + height) * scale_)), 0, image_.height());
    g.pixels = {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
    for (const Gauge& other : gauges_)
        if (overlap(other.pixels, g.pixels)) overlapping_ = true;
    gauges_.push_back(std::move(g));
    fresh_ = false;
    return static_cast<int>(gauges_.size()) - 1;
}

void PanelCanvas::copy(const Image& from, const PixelRect& from_rect, Image& to, const PixelRect& to_rect) const {
    cairo_surface_flush(from.surface());
    cairo_surface_flush(to.surface());
    const unsigned char* src = cairo_image_surface_get_data(from.surface());
    unsigned char* dst = cairo_image_surface_get_data(to.surface());
    const int ss = cairo_image_surface_get_stride(from.surface()), ds = cairo_image_surface_get_stride(to.surface());
    for (int y = 0; y < from_rect.height; ++y)
        std::memcpy(dst + static_cast<size_t>(to_rect.y + y) * ds + 4 * static_cast<size_t>(to_rect.x),
                    src + static_cast<size_t>(from_rect.y + y) * ss + 4 * static_cast<size_t>(from_rect.x),
                    4 * static_cast<size_t>(from_rect.width));
    cairo_surface_mark_dirty(to.surface());
}

void PanelCanvas::draw_gauge(Gauge& g, const Frame& frame, bool draw_face, bool keep_face) {
    cairo_save(cr_);
    cairo_scale(cr_, scale_, scale_);
    if (draw_face) {
        g.face_items = face_items(frame);
        renderer_.draw_items_at(cr_, frame, 0, g.face_items, g.x, g.y, g.width, g.height);
        g.face_kept = keep_face && g.pixels.width > 0 && g.pixels.height > 0;
        if (g.face_kept) {
            if (!g.face) g.face = std::make_unique<Image>(g.pixels.width, g.pixels.height);
            cairo_surface_flush(image_.surface());
            copy(image_, g.pixels, *g.face, {0, 0, g.pixels.width, g.pixels.height});
        }
    }
    renderer_.draw_items_at(cr_, frame, g.face_items, frame.items.size(), g.x, g.y, g.width, g.height);
    cairo_restore(cr_);
    g.last = frame;
    g.drawn = true;
}

void PanelCanvas::draw_fresh(const std::vector<const Frame*>& frames) {
    copy(backdrop_, {0, 0, image_.width(), image_.height()}, image_, {0, 0, image_.width(), image_.height()});
    // The first draw of a canvas keeps no face: a picture drawn once (render
    // --panel) never needs one, and a gauge drawn again keeps its face then.
    for (size_t i = 0; i < gauges_.size(); ++i) {
        gauges_[i].drawn = false;
        if (i < frames.size() && frames[i]) draw_gauge(gauges_[i], *frames[i], true, drawn_before_);
    }
    drawn_before_ = true;
    dirty_.assign(1, {0, 0, image_.width(), image_.height()});
    fresh_ = !overlapping_;
}

void PanelCanvas::draw(const std::vector<const Frame*>& frames) {
    dirty_.clear();
    const bool fresh = fresh_;
    fresh_ = false;  // until this draw is through
    if (!fresh) {
        draw_fresh(frames);
        return;
    }
    for (size_t i = 0; i < gauges_.size(); ++i) {
        Gauge& g = gauges_[i];
        const Frame* f = i < frames.size() ? frames[i] : nullptr;
        if (!f) {
            if (g.drawn) {
                copy(backdrop_, g.pixels, image_, g.pixels);
                g.drawn = false;
                dirty_.push_back(g.pixels);
            }
            continue;
        }
        if (g.pixels.width <= 0 || g.pixels.height <= 0) continue;  // off the picture
        const bool face_same = g.drawn && g.face_kept && f->width == g.last.width && f->height == g.last.height &&
                               face_items(*f) == g.face_items && same_items(*f, g.last, 0, g.face_items);
        if (face_same && f->items.size() == g.last.items.size() && same_items(*f, g.last, g.face_items, f->items.size()))
            continue;  // nothing of it moved
        if (face_same) {
            copy(*g.face, {0, 0, g.pixels.width, g.pixels.height}, image_, g.pixels);
            draw_gauge(g, *f, false, true);
        } else {
            copy(backdrop_, g.pixels, image_, g.pixels);
            draw_gauge(g, *f, true, true);
        }
        if (g.pixels.width > 0 && g.pixels.height > 0) dirty_.push_back(g.pixels);
    }
    fresh_ = true;
}

}  // namespace wex
