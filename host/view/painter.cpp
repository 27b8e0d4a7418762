// host/view/painter.cpp — partial repaints of the panel picture, and the overlays.
#include "host/view/painter.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <tuple>

#include "resources/fonts.h"

namespace wex::view {

namespace {

auto fields(const FrameItem& i) {
    return std::tie(i.kind, i.element_index, i.image_flags, i.bitmap, i.mask, i.x, i.y, i.pivot_x, i.pivot_y, i.angle,
                    i.picture_x, i.picture_y, i.centre_x, i.centre_y, i.shift_x, i.shift_y, i.rotation_ccw, i.icon_frame,
                    i.text, i.box_width, i.box_height, i.text_colour, i.background_colour, i.highlight_colour,
                    i.font_face, i.font_weight, i.format_flags, i.char_count);
}

// One device pixel in user units, whatever the matrix.
double device_pixel(cairo_t* cr) {
    double dx = 1, dy = 0;
    cairo_device_to_user_distance(cr, &dx, &dy);
    return std::hypot(dx, dy);
}

void tag(cairo_t* cr, double x, double y, const std::string& text, double px, double r, double g, double b) {
    fonts::use(cr, fonts::face(fonts::Face::SansBold, fonts::Missing::Substitute), 12 * px);
    cairo_text_extents_t ext;
    cairo_text_extents(cr, text.c_str(), &ext);
    const double pad = 2 * px;
    cairo_rectangle(cr, x, y, ext.x_advance + 2 * pad, 14 * px + pad);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.75);
    cairo_fill(cr);
    cairo_set_source_rgb(cr, r, g, b);
    cairo_move_to(cr, x + pad, y + 12 * px);
    cairo_show_text(cr, text.c_str());
}

// Events cyan, handlers amber, rectangles that never act grey.
std::array<double, 3> spot_colour(const ClickSpot& s) {
    if (!s.acts) return {0.6, 0.6, 0.6};
    if (s.handler) return {1.0, 0.75, 0.1};
    return {0.2, 0.9, 1.0};
}

}  // namespace

bool same_picture(const Frame& a, const Frame& b) {
    if (a.gauge != b.gauge || a.width != b.width || a.height != b.height || a.items.size() != b.items.size())
        return false;
    for (size_t i = 0; i < a.items.size(); ++i)
        if (fields(a.items[i]) != fields(b.items[i])) return false;
    return true;
}

void draw_click_spots(cairo_t* cr, const std::vector<ClickSpot>& spots, bool labels) {
    cairo_save(cr);
    const double px = device_pixel(cr);
    cairo_set_line_width(cr, 2 * px);
    for (const ClickSpot& s : spots) {
        const auto [r, g, b] = spot_colour(s);
        cairo_rectangle(cr, s.box.x + px, s.box.y + px, std::max(0.0, s.box.width - 2 * px),
                        std::max(0.0, s.box.height - 2 * px));
        cairo_set_source_rgba(cr, r, g, b, 0.18);
        cairo_fill_preserve(cr);
        cairo_set_source_rgb(cr, r, g, b);
        cairo_stroke(cr);
        tag(cr, s.box.x + 2 * px, s.box.y + 2 * px, std::to_string(s.rect), px, r, g, b);
    }
    // What each number does, as a legend in the gauge's corner: spots sit
    // side by side, so labels beside them would cover one another.
    for (size_t i = 0; labels && i < spots.size(); ++i) {
        const ClickSpot& s = spots[i];
        const auto [r, g, b] = spot_colour(s);
        tag(cr, 2 * px, (2 + 17 * static_cast<double>(i)) * px,
            std::to_string(s.rect) + " " + s.label + (s.repeats ? " (repeats)" : ""), px, r, g, b);
    }
    cairo_restore(cr);
}

void draw_element_bounds(cairo_t* cr, const std::vector<Box>& boxes) {
    cairo_save(cr);
    const double px = device_pixel(cr);
    cairo_set_line_width(cr, px);
    const double dash[] = {4 * px, 3 * px};
    cairo_set_dash(cr, dash, 2, 0);
    cairo_set_source_rgb(cr, 1.0, 0.3, 0.9);
    for (const Box& b : boxes) {
        cairo_rectangle(cr, b.x + px / 2, b.y + px / 2, std::max(0.0, b.width - px), std::max(0.0, b.height - px));
        cairo_stroke(cr);
    }
    cairo_restore(cr);
}

std::vector<PixelRect> Painter::paint(Session& session, const Layout& layout, const Overlays& overlays) {
    const size_t count = session.window().gauges.size();
    const bool fresh = !image_ || image_->width() != layout.width || image_->height() != layout.height ||
                       layout.scale != layout_.scale || overlays != overlays_ || session.generation() != generation_ ||
                       drawn_.size() != count;
    std::vector<PixelRect> dirty;
    if (fresh) {
        if (!image_ || image_->width() != layout.width || image_->height() != layout.height)
            image_ = std::make_unique<Image>(layout.width, layout.height);
        layout_ = layout;
        overlays_ = overlays;
        generation_ = session.generation();
        drawn_.assign(count, Frame{});
        for (size_t i = 0; i < count; ++i) drawn_[i] = session.frame(static_cast<int>(i));
        dirty.push_back({0, 0, layout.width, layout.height});
        repaint(session, dirty.back());
        return dirty;
    }
    for (size_t i = 0; i < count; ++i) {
        const Frame& now = session.frame(static_cast<int>(i));
        if (same_picture(now, drawn_[i])) continue;
        drawn_[i] = now;
        const PlacedGauge& g = session.window().gauges[i];
        const int x0 = std::max(0, static_cast<int>(std::floor(g.x * layout.scale)) - 1);
        const int y0 = std::max(0, static_cast<int>(std::floor(g.y * layout.scale)) - 1);
        const int x1 = std::min(layout.width, static_cast<int>(std::ceil((g.x + g.width) * layout.scale)) + 1);
        const int y1 = std::min(layout.height, static_cast<int>(std::ceil((g.y + g.height) * layout.scale)) + 1);
        if (x1 <= x0 || y1 <= y0) continue;
        dirty.push_back({x0, y0, x1 - x0, y1 - y0});
    }
    for (const PixelRect& r : dirty) repaint(session, r);
    return dirty;
}

void Painter::repaint(Session& session, const PixelRect& r) {
    cairo_surface_flush(image_->surface());
    cairo_t* cr = cairo_create(image_->surface());
    cairo_rectangle(cr, r.x, r.y, r.width, r.height);
    cairo_clip(cr);
    const uint32_t bg = session.window().background;
    cairo_set_source_rgb(cr, ((bg >> 16) & 0xff) / 255.0, ((bg >> 8) & 0xff) / 255.0, (bg & 0xff) / 255.0);
    cairo_paint(cr);
    cairo_scale(cr, layout_.scale, layout_.scale);
    const auto& gauges = session.window().gauges;
    const double ux0 = r.x / layout_.scale, uy0 = r.y / layout_.scale;
    const double ux1 = (r.x + r.width) / layout_.scale, uy1 = (r.y + r.height) / layout_.scale;
    std::vector<size_t> touched;
    for (size_t i = 0; i < gauges.size(); ++i) {
        const PlacedGauge& g = gauges[i];
        if (g.x >= ux1 || g.y >= uy1 || g.x + g.width <= ux0 || g.y + g.height <= uy0) continue;
        touched.push_back(i);
    }
    try {
        for (size_t i : touched) {
            const PlacedGauge& g = gauges[i];
            renderer_.draw_at(cr, drawn_[i], g.x, g.y, g.width, g.height);
        }
        // Overlays go over every gauge, so a label is never hidden by a neighbour.
        for (size_t i : touched) {
            if (!overlays_.click_spots && !overlays_.element_bounds) break;
            const PlacedGauge& g = gauges[i];
            const auto& native = session.native_sizes()[i];
            cairo_save(cr);
            cairo_rectangle(cr, g.x, g.y, g.width, g.height);
            cairo_clip(cr);
            cairo_translate(cr, g.x, g.y);
            cairo_scale(cr, g.width / native.first, g.height / native.second);
            if (overlays_.element_bounds) draw_element_bounds(cr, element_bounds(drawn_[i], sizes_));
            if (overlays_.click_spots) {
                const GaugeHeader* header = session.host().instance(session.instances()[i]).gauge();
                draw_click_spots(cr, click_spots(header), true);
            }
            cairo_restore(cr);
        }
    } catch (...) {
        cairo_destroy(cr);
        throw;
    }
    cairo_destroy(cr);
    cairo_surface_flush(image_->surface());
}

}  // namespace wex::view
