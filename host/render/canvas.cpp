// host/render/canvas.cpp — PanelCanvas: each gauge's face kept as pixels, only
// what moved redrawn.
#include "host/render/canvas.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <tuple>

namespace wex {
namespace {

// The leading static images of a frame: its face.
size_t face_items(const Frame& f) {
    // Counting stops at the first item of another kind, so a static image drawn above a moving one
    // is not part of the face: static, static, moving, static gives 2. Keeping that later image in
    // the face would put it under the moving item.
    size_t n = 0;
    while (n < f.items.size() && f.items[n].kind == FrameItem::Kind::StaticImage) ++n;
    return n;
}

// Compares the half-open range [first, last). A frame with fewer than `last` items counts as
// different, which also keeps the indexing below in bounds.
bool same_items(const Frame& a, const Frame& b, size_t first, size_t last) {
    if (a.items.size() < last || b.items.size() < last) return false;
    for (size_t i = first; i < last; ++i)
        if (!same_drawing(a.items[i], b.items[i])) return false;
    return true;
}

// Rectangles that only touch do not overlap: with x 0 and width 10 against x 10, the test 10 < 10
// fails. An empty rectangle overlaps nothing, so a gauge wholly off the window cannot switch off
// face keeping.
bool overlap(const PixelRect& a, const PixelRect& b) {
    return a.width > 0 && b.width > 0 && a.height > 0 && b.height > 0 && a.x < b.x + b.width && b.x < a.x + a.width &&
           a.y < b.y + b.height && b.y < a.y + a.height;
}

// The tuple holds references into `i`, so comparing copies no strings, but it must not outlive the
// item. A drawn field missing from this list would let a changed item pass as unchanged and leave
// old pixels standing.
auto drawn_fields(const FrameItem& i) {
    return std::tie(i.kind, i.element_index, i.image_flags, i.bitmap, i.mask, i.x, i.y, i.pivot_x, i.pivot_y, i.angle,
                    i.picture_x, i.picture_y, i.centre_x, i.centre_y, i.shift_x, i.shift_y, i.rotation_ccw,
                    i.icon_frame, i.text, i.box_width, i.box_height, i.text_colour, i.background_colour,
                    i.highlight_colour, i.font_face, i.font_weight, i.format_flags, i.char_count);
}

}  // namespace

bool same_drawing(const FrameItem& a, const FrameItem& b) { return drawn_fields(a) == drawn_fields(b); }

bool same_picture(const Frame& a, const Frame& b) {
    // The item counts are compared first, so the loop can index both lists by the same i.
    if (a.gauge != b.gauge || a.width != b.width || a.height != b.height || a.items.size() != b.items.size())
        return false;
    for (size_t i = 0; i < a.items.size(); ++i)
        if (!same_drawing(a.items[i], b.items[i])) return false;
    return true;
}

PanelCanvas::PanelCanvas(const Renderer& renderer, int width, int height, double scale,
                         const std::function<void(cairo_t*)>& backdrop)
    : renderer_(renderer), scale_(scale), image_(width, height) {
    auto picture = std::make_shared<Image>(width, height);
    cairo_t* cr = cairo_create(picture->surface());
    if (backdrop) backdrop(cr);
    cairo_destroy(cr);
    // restore_backdrop reads these bytes without going through Cairo, so pending drawing has to
    // reach them before the picture is shared as const.
    cairo_surface_flush(picture->surface());
    backdrop_ = std::move(picture);
    cr_ = cairo_create(image_.surface());
}

PanelCanvas::PanelCanvas(const PanelCanvas& from, const Renderer& renderer)
    : renderer_(renderer),
      scale_(from.scale_),
      image_(from.image_.width(), from.image_.height()),
      backdrop_(from.backdrop_),
      overlapping_(from.overlapping_),
      keep_faces_(from.keep_faces_) {
    // The pixel rectangles carry over because window size and scale are the same. Last frames and
    // faces do not: they describe the other canvas's image, while this one is still blank and
    // starts with fresh_ false, so its first draw paints everything.
    for (const Gauge& g : from.gauges_)
        gauges_.push_back(Gauge{g.x, g.y, g.width, g.height, g.pixels, {}, false, 0, nullptr, false});
    cr_ = cairo_create(image_.surface());
}

std::unique_ptr<PanelCanvas> PanelCanvas::sibling(const Renderer& renderer) const {
    return std::unique_ptr<PanelCanvas>(new PanelCanvas(*this, renderer));
}

void PanelCanvas::set_keep_faces(bool keep) {
    keep_faces_ = keep;
    if (keep) return;
    // The window's pixels stay valid without the faces. After keeping is turned on again, a face
    // is made the next time its gauge's face is drawn.
    for (Gauge& g : gauges_) {
        g.face.reset();
        g.face_kept = false;
    }
}

size_t PanelCanvas::picture_bytes() const {
    return static_cast<size_t>(cairo_image_surface_get_stride(image_.surface())) * static_cast<size_t>(image_.height());
}

size_t PanelCanvas::face_bytes() const {
    if (overlapping_) return 0;
    size_t bytes = 0;
    // Four bytes per pixel: a gauge covering 230 x 230 pixels counts 211600.
    for (const Gauge& g : gauges_)
        bytes += 4 * static_cast<size_t>(g.pixels.width) * static_cast<size_t>(g.pixels.height);
    return bytes;
}

// The backdrop is shared between sibling canvases on other threads: its
// pixels are read straight, never through Cairo, which would flush it.
void PanelCanvas::restore_backdrop(const PixelRect& r) {
    // `r` must lie inside the window, since the row copies check no bounds; place() clamps gauge
    // rectangles to ensure it.
    const unsigned char* src = cairo_image_surface_get_data(backdrop_->surface());
    const int ss = cairo_image_surface_get_stride(backdrop_->surface());
    cairo_surface_flush(image_.surface());
    unsigned char* dst = cairo_image_surface_get_data(image_.surface());
    const int ds = cairo_image_surface_get_stride(image_.surface());
    for (int y = 0; y < r.height; ++y)
        std::memcpy(dst + static_cast<size_t>(r.y + y) * ds + 4 * static_cast<size_t>(r.x),
                    src + static_cast<size_t>(r.y + y) * ss + 4 * static_cast<size_t>(r.x),
                    4 * static_cast<size_t>(r.width));
    // Tells Cairo that the pixels changed behind its back, so later drawing through cr_ starts
    // from them.
    cairo_surface_mark_dirty(image_.surface());
}

PanelCanvas::~PanelCanvas() { cairo_destroy(cr_); }

int PanelCanvas::add_gauge(double x, double y, double width, double height) {
    Gauge g{x, y, width, height, {}, {}, false, 0, nullptr, false};
    // The pixel rectangle has to exist before the overlap test. Only pairs with the new gauge need
    // testing, as overlapping_ already covers the earlier ones.
    place(g, x, y, width, height);
    for (const Gauge& other : gauges_)
        if (overlap(other.pixels, g.pixels)) overlapping_ = true;
    gauges_.push_back(std::move(g));
    fresh_ = false;
    return static_cast<int>(gauges_.size()) - 1;
}

// A gauge's place and the pixels its clip can touch, which its kept face
// always matches: a face of another size is dropped here, and made again at
// the new size the next time the gauge's face is drawn.
void PanelCanvas::place(Gauge& g, double x, double y, double width, double height) const {
    g.x = x, g.y = y, g.width = width, g.height = height;
    // Rounded outwards so that partly covered edge pixels belong to the gauge: x 20.5 and width 10
    // at scale 1.5 span 30.75 to 45.75, giving pixels 30 up to 46, a width of 16. Clamping leaves
    // a gauge outside the window with an empty rectangle.
    const int x0 = std::clamp(static_cast<int>(std::floor(x * scale_)), 0, image_.width());
    const int y0 = std::clamp(static_cast<int>(std::floor(y * scale_)), 0, image_.height());
    const int x1 = std::clamp(static_cast<int>(std::ceil((x + width) * scale_)), 0, image_.width());
    const int y1 = std::clamp(static_cast<int>(std::ceil((y + height) * scale_)), 0, image_.height());
    g.pixels = {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
    if (g.face && (g.face->width() != g.pixels.width || g.face->height() != g.pixels.height)) {
        g.face.reset();
        g.face_kept = false;
    }
}

void PanelCanvas::copy(const Image& from, const PixelRect& from_rect, Image& to, const PixelRect& to_rect) const {
    cairo_surface_flush(from.surface());
    cairo_surface_flush(to.surface());
    const unsigned char* src = cairo_image_surface_get_data(from.surface());
    unsigned char* dst = cairo_image_surface_get_data(to.surface());
    const int ss = cairo_image_surface_get_stride(from.surface()), ds = cairo_image_surface_get_stride(to.surface());
    // The size comes from `from_rect` alone; `to_rect` gives only the origin, so callers pass
    // rectangles of equal size.
    for (int y = 0; y < from_rect.height; ++y)
        std::memcpy(dst + static_cast<size_t>(to_rect.y + y) * ds + 4 * static_cast<size_t>(to_rect.x),
                    src + static_cast<size_t>(from_rect.y + y) * ss + 4 * static_cast<size_t>(from_rect.x),
                    4 * static_cast<size_t>(from_rect.width));
    cairo_surface_mark_dirty(to.surface());
}

// Without `draw_face`, the face must already be on the image and g.face_items must fit `frame`,
// which draw() checks before calling. The caller also puts the backdrop or the kept face in place
// first.
void PanelCanvas::draw_gauge(Gauge& g, const Frame& frame, bool draw_face, bool keep_face) {
    cairo_save(cr_);
    cairo_scale(cr_, scale_, scale_);
    if (draw_face) {
        g.face_items = face_items(frame);
        renderer_.draw_items_at(cr_, frame, 0, g.face_items, g.x, g.y, g.width, g.height);
        g.face_kept = keep_face && keeps_faces() && g.pixels.width > 0 && g.pixels.height > 0;
        // The face is taken here, before the moving items are drawn over it. It includes the
        // backdrop beneath, so copying it back later replaces the whole rectangle.
        if (g.face_kept) {
            if (!g.face || g.face->width() != g.pixels.width || g.face->height() != g.pixels.height)
                g.face = std::make_unique<Image>(g.pixels.width, g.pixels.height);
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
    restore_backdrop({0, 0, image_.width(), image_.height()});
    // The first draw of a canvas keeps no face: a picture drawn once (render
    // --panel) never needs one, and a gauge drawn again keeps its face then.
    for (size_t i = 0; i < gauges_.size(); ++i) {
        // A gauge given no frame this time must not count as drawn from an earlier one.
        gauges_[i].drawn = false;
        if (i < frames.size() && frames[i]) draw_gauge(gauges_[i], *frames[i], true, drawn_before_);
    }
    drawn_before_ = true;
    dirty_.assign(1, {0, 0, image_.width(), image_.height()});
    // With overlapping gauges this stays false, so every later draw comes through here as well.
    fresh_ = !overlapping_;
}

void PanelCanvas::draw(const std::vector<const Frame*>& frames) {
    dirty_.clear();
    std::vector<PixelRect> left = std::move(left_);
    left_.clear();
    const bool fresh = fresh_;
    // If drawing throws, the flag stays false and the next draw repaints the whole window instead
    // of trusting half-drawn gauges.
    fresh_ = false;  // until this draw is through
    if (!fresh) {
        draw_fresh(frames);
        return;
    }
    // Places vacated by move_gauge were already restored on the image, but are reported only now.
    // A fresh draw can drop them because it reports the whole window.
    for (const PixelRect& r : left) add_dirty(r);
    for (size_t i = 0; i < gauges_.size(); ++i) {
        Gauge& g = gauges_[i];
        const Frame* f = i < frames.size() ? frames[i] : nullptr;
        if (!f) {
            if (g.drawn) {
                restore_backdrop(g.pixels);
                g.drawn = false;
                dirty_.push_back(g.pixels);
            }
            continue;
        }
        if (g.pixels.width <= 0 || g.pixels.height <= 0) continue;  // off the picture
        // g.last and g.face_items mean something only once the gauge is drawn, hence that test
        // first. Equal face counts matter too: a frame that gains a leading static image has a new
        // face even if the earlier ones match.
        const bool same_face = g.drawn && f->width == g.last.width && f->height == g.last.height &&
                               face_items(*f) == g.face_items && same_items(*f, g.last, 0, g.face_items);
        if (same_face && f->items.size() == g.last.items.size() &&
            same_items(*f, g.last, g.face_items, f->items.size()))
            continue;  // nothing of it moved: its pixels stand, kept face or not
        // A gauge whose moving items change in each frame has its face drawn in draws one and two,
        // is kept in the second, and is copied back from the third on.
        const bool face_same = same_face && g.face_kept;
        if (face_same) {
            copy(*g.face, {0, 0, g.pixels.width, g.pixels.height}, image_, g.pixels);
            draw_gauge(g, *f, false, true);
        } else {
            // The old moving items must be wiped first, or the new drawing would land on top of
            // them.
            restore_backdrop(g.pixels);
            draw_gauge(g, *f, true, true);
        }
        if (g.pixels.width > 0 && g.pixels.height > 0) add_dirty(g.pixels);
    }
    fresh_ = true;
}

// A rectangle into the dirty list, merged with those it overlaps (a moved
// gauge's old and new places), so that the list stays free of overlaps.
void PanelCanvas::add_dirty(PixelRect r) {
    // The search restarts after each merge, because the grown rectangle may reach one it had
    // missed. With x spans 0-10 and 18-28 listed, adding 8-19 first grows to 0-19, then to 0-28.
    // Each merge removes an entry, so the loop ends.
    for (bool merged = true; merged;) {
        merged = false;
        for (size_t i = 0; i < dirty_.size(); ++i)
            if (overlap(dirty_[i], r)) {
                const PixelRect& d = dirty_[i];
                const int x0 = std::min(d.x, r.x), y0 = std::min(d.y, r.y);
                const int x1 = std::max(d.x + d.width, r.x + r.width), y1 = std::max(d.y + d.height, r.y + r.height);
                r = {x0, y0, x1 - x0, y1 - y0};
                dirty_.erase(dirty_.begin() + static_cast<long>(i));
                merged = true;
                break;
            }
    }
    dirty_.push_back(r);
}

void PanelCanvas::move_gauge(int index, double x, double y, double width, double height) {
    // An index that add_gauge did not return throws std::out_of_range before anything changes.
    Gauge& g = gauges_.at(static_cast<size_t>(index));
    // Must come before place(), which overwrites the old rectangle. A gauge not drawn has nothing
    // to wipe.
    if (g.drawn && g.pixels.width > 0 && g.pixels.height > 0) {
        restore_backdrop(g.pixels);
        left_.push_back(g.pixels);
    }
    place(g, x, y, width, height);
    // Its face was drawn at the old place: drawn again at the new one.
    g.drawn = false;
    g.face_kept = false;
    // Worked out again over all pairs, since a move can end an overlap as well as start one.
    overlapping_ = false;
    for (size_t i = 0; i < gauges_.size(); ++i)
        for (size_t j = i + 1; j < gauges_.size(); ++j)
            if (overlap(gauges_[i].pixels, gauges_[j].pixels)) overlapping_ = true;
    if (overlapping_) fresh_ = false;
}

}  // namespace wex
