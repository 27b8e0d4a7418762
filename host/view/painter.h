// host/view/painter.h — the panel as the window shows it, repainted where it changed.
//
// The panel is drawn through the one pipeline every command uses: the live
// panel's canvas (host/workbench/live_panel.h) at the window's size, which
// keeps each gauge's face and redraws only the gauges whose frames changed.
// The painter adds only the window's overlays: click spots (each child
// rectangle outlined and numbered as `wexpanel click` counts them; the legend
// of what each number sends goes beside the panel) and element bounds, drawn over a copy of
// the canvas where it changed. A new layout, a reloaded panel or a changed
// overlay repaints everything. The rectangles repainted are handed back so
// the window uploads only those.
#pragma once

#include <cairo.h>

#include <memory>
#include <vector>

#include "host/render/canvas.h"
#include "host/view/session.h"
#include "host/workbench/overlays.h"

namespace wex::view {

struct Overlays {
    bool click_spots = false;
    bool element_bounds = false;
    bool any() const { return click_spots || element_bounds; }
    bool operator==(const Overlays&) const = default;
};

class Painter {
public:
    explicit Painter(const Renderer& renderer, const BitmapSizes& sizes) : renderer_(renderer), sizes_(sizes) {}

    // Brings the picture up to date; returns the rectangles repainted (none
    // when nothing changed). Throws RenderError as the canvas does; the next
    // paint then starts afresh.
    std::vector<PixelRect> paint(Session& session, const Layout& layout, const Overlays& overlays);
    // The picture shown: the canvas itself, or its copy with the overlays.
    const Image* image() const;
    // Forgets what was drawn, so the next paint repaints everything.
    void invalidate() { canvas_.reset(); }

private:
    void draw_overlays(Session& session, const PixelRect& r);
    // After a layout edit: moves the canvas's gauges that moved; false when
    // the canvas must be made anew (another module's box moved).
    bool follow_layout(const Session& session);

    const Renderer& renderer_;
    const BitmapSizes& sizes_;
    std::unique_ptr<PanelCanvas> canvas_;
    std::unique_ptr<Image> overlaid_;  // with overlays on: the canvas and the overlays over it
    Layout layout_;
    Overlays overlays_;
    int generation_ = -1;
    std::vector<Box> places_;  // each placed gauge where the canvas has it
};

}  // namespace wex::view
