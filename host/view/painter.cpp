// host/view/painter.cpp — partial repaints of the panel picture, and the overlays.
#include "host/view/painter.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "resources/fonts.h"

namespace wex::view {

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
