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

cairo_status_t append_png(void* closure, const unsigned char* data, unsigned int length) {
    auto* out = static_cast<std::vector<uint8_t>*>(closure);
    out->insert(out->end(), data, data + length);
    return CAIRO_STATUS_SUCCESS;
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

std::vector<uint8_t> Image::png() const {
    std::vector<uint8_t> out;
    const cairo_status_t status = cairo_surface_write_to_png_stream(surface_.get(), append_png, &out);
    if (status != CAIRO_STATUS_SUCCESS) throw RenderError(std::string("cannot encode PNG: ") + cairo_status_to_string(status));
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

// A bitmap as the element draws it: as it is, with pure black see-through, or as
// an alpha mask that is opaque exactly on (1,1,1).
cairo_surface_t* Renderer::surface(int32_t id, Use use, const Frame& frame, const FrameItem& item) const {
    const auto key = std::make_pair(id, use);
    if (auto it = cache_.find(key); it != cache_.end()) return it->second.get();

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
    for (int y = 0; y < b->height; ++y) {
        unsigned char* row = data + static_cast<size_t>(y) * stride;
        for (int x = 0; x < b->width; ++x) {
            const uint32_t rgb = b->at(x, y);
            if (use == Use::Mask) {
                row[x] = rgb == 0x010101 ? 0xff : 0;
            } else {
                const uint32_t p = (use == Use::BlackTransparent && rgb == 0) ? 0 : (0xff000000u | rgb);
                std::memcpy(row + 4 * x, &p, 4);
            }
        }
    }
    cairo_surface_mark_dirty(s.get());
    return cache_.emplace(key, std::move(s)).first->second.get();
}

// [SECTION] Elements ----------------------------------------------------------------------------

void Renderer::draw_bitmap_at(cairo_t* cr, cairo_surface_t* s, double x, double y) const {
    cairo_set_source_surface(cr, s, x, y);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    cairo_rectangle(cr, x, y, cairo_image_surface_get_width(s), cairo_image_surface_get_height(s));
    cairo_fill(cr);
}

void Renderer::draw_needle(cairo_t* cr, const Frame& frame, const FrameItem& item) const {
    cairo_surface_t* s = surface(item.bitmap, (item.image_flags & 0x1) ? Use::BlackTransparent : Use::Opaque, frame, item);
    cairo_save(cr);
    cairo_translate(cr, item.x, item.y);
    // Clockwise on a y-down screen is Cairo's positive rotation.
    cairo_rotate(cr, item.angle * M_PI / 180.0);
    cairo_translate(cr, -item.pivot_x, -item.pivot_y);
    draw_bitmap_at(cr, s, 0, 0);
    cairo_restore(cr);
}

// Moving images and sprites: the picture through its mask's (1,1,1) window.
void Renderer::draw_masked(cairo_t* cr, const Frame& frame, const FrameItem& item) const {
    cairo_surface_t* picture = surface(item.bitmap, (item.image_flags & 0x1) ? Use::BlackTransparent : Use::Opaque, frame, item);
    cairo_surface_t* mask = surface(item.mask, Use::Mask, frame, item);

    cairo_save(cr);
    cairo_matrix_t gauge;
    cairo_get_matrix(cr, &gauge);
    if (item.kind == FrameItem::Kind::Sprite) {
        // Shift along the texture's own axes, then turn about the centre point;
        // counter-clockwise on screen is a negative Cairo rotation.
        cairo_translate(cr, item.centre_x, item.centre_y);
        cairo_rotate(cr, -item.rotation_ccw * M_PI / 180.0);
        cairo_translate(cr, item.shift_x, item.shift_y);
        cairo_set_source_surface(cr, picture, -cairo_image_surface_get_width(picture) / 2.0,
                                 -cairo_image_surface_get_height(picture) / 2.0);
    } else {
        cairo_set_source_surface(cr, picture, item.picture_x, item.picture_y);
    }
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    // Beyond its texture's edge a sprite shows the edge's colour, so a sphere
    // turned or shifted past its end still shows sky or ground, never the panel.
    if (item.kind == FrameItem::Kind::Sprite) cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
    // The source keeps the transform it was set under; the mask lies on the gauge.
    cairo_set_matrix(cr, &gauge);
    cairo_mask_surface(cr, mask, item.x, item.y);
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

void Renderer::draw(cairo_t* cr, const Frame& frame) const {
    cairo_save(cr);
    cairo_rectangle(cr, 0, 0, frame.width, frame.height);
    cairo_clip(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    for (const FrameItem& item : frame.items) {
        const Use picture_use = (item.image_flags & 0x1) ? Use::BlackTransparent : Use::Opaque;
        switch (item.kind) {
            case FrameItem::Kind::StaticImage:
            case FrameItem::Kind::Slider:
            case FrameItem::Kind::Icon:
                draw_bitmap_at(cr, surface(item.bitmap, picture_use, frame, item), item.x, item.y);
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
    if (frame.width <= 0 || frame.height <= 0) throw RenderError(frame.gauge + ": the frame has no size");
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_scale(cr, width / frame.width, height / frame.height);
    draw(cr, frame);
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
