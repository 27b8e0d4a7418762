// host/render/renderer.cpp — Cairo drawing of frames.
//
// Index
//   [SECTION] Fonts
//   [SECTION] Bitmaps as Cairo surfaces
//   [SECTION] Elements
//   [SECTION] Frames
#include "host/render/renderer.h"

#include "host/simulator/names.h"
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
        throw RenderError(frame.gauge + ": element " + std::to_string(item.element_index) + " needs bitmap " + hex(static_cast<uint32_t>(id)) +
                          ", which is not among the bitmaps of " + bitmaps_.origin());

    const cairo_format_t format = use == Use::Mask ? CAIRO_FORMAT_A8 : CAIRO_FORMAT_ARGB32;
    Surface s(cairo_image_surface_create(format, b->width, b->height));
    if (cairo_surface_status(s.get()) != CAIRO_STATUS_SUCCESS) throw RenderError("out of memory for bitmap " + hex(static_cast<uint32_t>(id)));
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
    if (cairo_surface_status(c.get()) != CAIRO_STATUS_SUCCESS) throw RenderError("out of memory for bitmap " + hex(static_cast<uint32_t>(id)));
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
    if (cairo_surface_status(out.surface.get()) != CAIRO_STATUS_SUCCESS) throw RenderError("out of memory for bitmap " + hex(static_cast<uint32_t>(id)));
    cairo_t* cr = cairo_create(out.surface.get());
    cairo_scale(cr, out.sx, out.sy);
    cairo_set_source_surface(cr, cut.surface, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    cairo_paint(cr);
    cairo_destroy(cr);
    return shrunk_.emplace(key, std::move(out)).first->second;
}

namespace {
// A turn the module hands over, in radians, whatever the value: reduced modulo
// 360 degrees in double first (exactly), so that 1e308 degrees is the angle it
// names rather than a matrix Cairo cannot invert; none at all for NaN or an
// infinity, which name no angle.
double turn_of(double degrees) { return std::isfinite(degrees) ? std::fmod(degrees, 360.0) * M_PI / 180.0 : 0.0; }

// An offset held to [low, high], a span beyond which it shows the same (nothing,
// or a padded edge): the drawing code's fixed-point numbers stay in range. NaN
// goes to `low`.
double held_to(double v, double low, double high) { return std::isnan(v) ? low : std::clamp(v, low, high); }

// Whether a source may be set under the present transform: Cairo keeps the
// pattern it makes for one set under a transform it cannot invert, or on a
// context already failed. Nothing can show through such a transform; a failed
// context is reported once the frame is drawn.
bool takes_a_source(cairo_t* cr) {
    if (cairo_status(cr) != CAIRO_STATUS_SUCCESS) return false;
    cairo_matrix_t m;
    cairo_get_matrix(cr, &m);
    return cairo_matrix_invert(&m) == CAIRO_STATUS_SUCCESS;
}
}  // namespace

void Renderer::draw_needle(cairo_t* cr, const Frame& frame, const FrameItem& item) const {
    if (!std::isfinite(item.x) || !std::isfinite(item.y) || !std::isfinite(item.pivot_x) || !std::isfinite(item.pivot_y)) return;
    cairo_save(cr);
    cairo_translate(cr, item.x, item.y);
    // Clockwise on a y-down screen is Cairo's positive rotation.
    cairo_rotate(cr, turn_of(item.angle));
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
    if (!takes_a_source(cr)) {
        cairo_restore(cr);
        return;
    }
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

    if (!std::isfinite(item.x) || !std::isfinite(item.y) || !std::isfinite(item.centre_x) || !std::isfinite(item.centre_y)) return;
    const double mask_w = cairo_image_surface_get_width(mask.surface), mask_h = cairo_image_surface_get_height(mask.surface);
    cairo_save(cr);
    cairo_matrix_t gauge;
    cairo_get_matrix(cr, &gauge);
    if (sprite) {
        // Shift along the texture's own axes, then turn about the centre point;
        // counter-clockwise on screen is a negative Cairo rotation. A shift
        // that takes the texture wholly past the mask's window shows its
        // padded edge, as any larger one would (a deviation bar pushed far out).
        const double span = std::abs(item.centre_x - item.x) + std::abs(item.centre_y - item.y) + mask_w + mask_h +
                            picture_cut.width + picture_cut.height + 2;
        cairo_translate(cr, item.centre_x, item.centre_y);
        cairo_rotate(cr, -turn_of(item.rotation_ccw));
        cairo_translate(cr, held_to(item.shift_x, -span, span), held_to(item.shift_y, -span, span));
        if (!takes_a_source(cr)) {
            cairo_restore(cr);
            return;
        }
        cairo_set_source_surface(cr, picture_cut.surface, -picture_cut.width / 2.0, -picture_cut.height / 2.0);
    } else {
        // Wholly outside the mask's window, a picture shows nothing, however far out.
        const double px = held_to(item.picture_x, item.x - picture_cut.x - picture_cut.width - 1, item.x + mask_w + 1);
        const double py = held_to(item.picture_y, item.y - picture_cut.y - picture_cut.height - 1, item.y + mask_h + 1);
        if (!takes_a_source(cr)) {
            cairo_restore(cr);
            return;
        }
        cairo_set_source_surface(cr, picture_cut.surface, px + picture_cut.x, py + picture_cut.y);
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
        // Nothing more on a failed context (Cairo would keep the patterns made
        // for it); the failure is reported below.
        if (cairo_status(cr) != CAIRO_STATUS_SUCCESS) break;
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
