// host/view/painter.h — the panel as the window shows it, repainted where it changed.
//
// The painter keeps one picture of the panel at its on-screen size. Each paint
// compares every gauge's frame with the one it last drew and repaints only the
// rectangles of the gauges whose frames differ (with whatever overlaps them),
// so an idle panel costs nothing and a turning knob costs one gauge. A new
// layout, a reloaded panel or a changed overlay repaints everything. The
// rectangles repainted are handed back so the window uploads only those.
//
// The overlays are drawn into the same picture, over the gauges: click spots
// (each child rectangle outlined and numbered as `wexpanel click` counts them,
// with a legend of what each number sends) and element bounds.
#pragma once

#include <cairo.h>

#include <vector>

#include "host/render/renderer.h"
#include "host/workbench/overlays.h"
#include "host/view/session.h"

namespace wex::view {

struct Overlays {
    bool click_spots = false;
    bool element_bounds = false;
    bool operator==(const Overlays&) const = default;
};

struct PixelRect {
    int x = 0, y = 0, width = 0, height = 0;
};

class Painter {
public:
    explicit Painter(const Renderer& renderer, const BitmapSizes& sizes) : renderer_(renderer), sizes_(sizes) {}

    // Brings the picture up to date; returns the rectangles repainted (none
    // when nothing changed).
    std::vector<PixelRect> paint(Session& session, const Layout& layout, const Overlays& overlays);
    const Image* image() const { return image_.get(); }
    // Forgets what was drawn, so the next paint repaints everything.
    void invalidate() { drawn_.clear(); }

private:
    void repaint(Session& session, const PixelRect& r);

    const Renderer& renderer_;
    const BitmapSizes& sizes_;
    std::unique_ptr<Image> image_;
    Layout layout_;
    Overlays overlays_;
    int generation_ = -1;
    std::vector<Frame> drawn_;
};

}  // namespace wex::view
