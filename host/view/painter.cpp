// host/view/painter.cpp — the window's panel picture: the live panel's canvas,
// and the overlays over it.
#include "host/view/painter.h"

#include <cstring>

namespace wex::view {

namespace {

// Keeps a picture of the panel up to date and reports which rectangles changed. paint() either
// makes a new canvas or lets follow_layout() shift gauges on the existing one, then draws the
// current frames. With overlays on, each changed rectangle is copied from the canvas to a second
// image and the overlays are drawn there, so the canvas itself stays free of them. image() gives
// whichever of the two is to be shown.
std::vector<Box> places_of(const PlacedWindow& w) {
    std::vector<Box> out;
    for (const PlacedGauge& g : w.gauges) out.push_back({g.x, g.y, g.width, g.height});
    return out;
}

// Exact comparison is right here, as places_ holds copies of the gauges' own numbers: a gauge not
// moved compares equal.
bool same_box(const Box& a, const Box& b) {
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

}  // namespace

// Boxes are compared by position in the list, so a different number of gauges needs a new canvas.
// A false result may come after some gauges were moved already; paint() then discards the canvas.
bool Painter::follow_layout(const Session& session) {
    const auto& gauges = session.window().gauges;
    if (gauges.size() != places_.size()) return false;
    // If gauge 1 of three belongs to another module, gauge 2 is number 1 on the canvas. That is
    // why index advances only for ours.
    int index = 0;  // the canvas counts our gauges only
    for (size_t i = 0; i < gauges.size(); ++i) {
        const PlacedGauge& g = gauges[i];
        const bool ours = session.instance_of(static_cast<int>(i)) >= 0;
        if (!same_box(places_[i], {g.x, g.y, g.width, g.height})) {
            if (!ours) return false;  // painted into the backdrop
            canvas_->move_gauge(index, g.x, g.y, g.width, g.height);
            places_[i] = {g.x, g.y, g.width, g.height};
        }
        if (ours) ++index;
    }
    return true;
}

// The missing-canvas test stands first because the size tests after it read the canvas.
std::vector<PixelRect> Painter::paint(Session& session, const Layout& layout, const Overlays& overlays) {
    bool fresh = !canvas_ || canvas_->image().width() != layout.width || canvas_->image().height() != layout.height ||
                 layout.scale != layout_.scale || overlays != overlays_ || session.generation() != generation_;
    if (!fresh) fresh = !follow_layout(session);
    if (fresh) {
        places_ = places_of(session.window());
        // Dropped before the new one is made: if making it throws, canvas_ stays null and the next
        // paint starts afresh.
        canvas_.reset();
        canvas_ = session.panel().canvas(renderer_, layout.width, layout.height, layout.scale);
        layout_ = layout;
        overlays_ = overlays;
        generation_ = session.generation();
        overlaid_.reset();
        if (overlays.any()) overlaid_ = std::make_unique<Image>(layout.width, layout.height);
    }
    // A frame that fails leaves the last good picture; the canvas draws afresh next time.
    canvas_->draw(session.panel().frames(session.host()));
    std::vector<PixelRect> dirty = canvas_->dirty();
    // A new canvas with no gauge drawn still has a backdrop to show, so the whole picture is
    // reported.
    if (fresh && dirty.empty()) dirty.push_back({0, 0, layout.width, layout.height});
    if (overlaid_)
        for (const PixelRect& r : dirty) draw_overlays(session, r);
    return dirty;
}

// Null until a canvas has been made. The pointer belongs to the painter and may not outlast the
// next paint().
const Image* Painter::image() const {
    if (overlaid_) return overlaid_.get();
    return canvas_ ? &canvas_->image() : nullptr;
}

void Painter::draw_overlays(Session& session, const PixelRect& r) {
    // The canvas's pixels of the rectangle, then the overlays over them.
    const Image& from = canvas_->image();
    // Cairo must finish pending drawing before the pixels are read or written directly, and must
    // be told afterwards that they changed.
    cairo_surface_flush(from.surface());
    cairo_surface_flush(overlaid_->surface());
    const unsigned char* src = cairo_image_surface_get_data(from.surface());
    unsigned char* dst = cairo_image_surface_get_data(overlaid_->surface());
    // One stride serves both images, as they have the same width. Pixels are four bytes, so x 10
    // starts 40 bytes into a row.
    const int stride = cairo_image_surface_get_stride(from.surface());
    for (int y = r.y; y < r.y + r.height; ++y)
        std::memcpy(dst + static_cast<size_t>(y) * stride + static_cast<size_t>(r.x) * 4,
                    src + static_cast<size_t>(y) * stride + static_cast<size_t>(r.x) * 4,
                    static_cast<size_t>(r.width) * 4);
    cairo_surface_mark_dirty(overlaid_->surface());

    cairo_t* cr = cairo_create(overlaid_->surface());
    // Overlays are blended over what is there, so drawing outside the freshly copied rectangle
    // would lay them over themselves again.
    cairo_rectangle(cr, r.x, r.y, r.width, r.height);
    cairo_clip(cr);
    cairo_scale(cr, layout_.scale, layout_.scale);
    // The rectangle back in layout units, to compare with the gauges: at scale 2, x 100 and width
    // 50 cover 50 to 75.
    const double ux0 = r.x / layout_.scale, uy0 = r.y / layout_.scale;
    const double ux1 = (r.x + r.width) / layout_.scale, uy1 = (r.y + r.height) / layout_.scale;
    // Overlays go over every gauge, so a label is never hidden by a neighbour.
    const auto& gauges = session.window().gauges;
    for (size_t i = 0; i < gauges.size(); ++i) {
        const PlacedGauge& g = gauges[i];
        const int id = session.instance_of(static_cast<int>(i));
        // Leaves out other modules' gauges and those outside the rectangle; a box that only
        // touches its edge counts as outside.
        if (id < 0 || g.x >= ux1 || g.y >= uy1 || g.x + g.width <= ux0 || g.y + g.height <= uy0) continue;
        const auto& native = session.native_sizes()[i];
        cairo_save(cr);
        cairo_rectangle(cr, g.x, g.y, g.width, g.height);
        cairo_clip(cr);
        cairo_translate(cr, g.x, g.y);
        // From here on one unit is one of the gauge's native units: a gauge 200 wide natively and
        // placed 100 wide is drawn at 0.5.
        cairo_scale(cr, g.width / native.first, g.height / native.second);
        if (overlays_.element_bounds) draw_element_bounds(cr, element_bounds(session.host().frame(id), sizes_));
        if (overlays_.click_spots) draw_click_spots(cr, click_spots(session.host().instance(id).gauge()), false);
        cairo_restore(cr);
    }
    cairo_destroy(cr);
    cairo_surface_flush(overlaid_->surface());
}

}  // namespace wex::view
