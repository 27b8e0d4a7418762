// host/workbench/live_panel.h — a panel window running on a host, and the canvas
// that draws it: the one pipeline `render`, `play`, `view` and `catalogue` share.
//
//   Host host(&Linkage, &ImportTable, bitmaps);
//   LivePanel live = LivePanel::open(host, "panels/demo/panel.cfg", "");  // or ::single(host, "WEXVSI")
//   auto canvas = live.canvas(renderer, 0.5);                             // the window at half size
//   host.advance(1.0);
//   canvas->draw(live.frames(host));                                      // only what moved is redrawn
//   for (const PixelRect& r : canvas->dirty()) ...
//
// A panel reads its file, places the window asked for and adds an instance
// of each of our gauges to the host, in the window's drawing order. Other
// modules' gauges stay in the window as labelled boxes (instance -1) painted
// into the canvas's backdrop, so they look the same in a PNG and on screen.
// The panel owns what it read: the placements point into it, and moving a
// LivePanel keeps them valid.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "host/render/canvas.h"
#include "host/render/panel.h"
#include "host/runtime/host.h"

namespace wex {

// The gauges a host offers, as the panel reader asks for them: taken from the
// host when made, holding nothing of it, so it stays good when that host goes.
GaugeCatalogue catalogue_of(const Host& host);

class LivePanel {
public:
    // The window `which` (as --window takes it; empty = the first visible) of
    // a panel.cfg. Throws PanelError "file:line: reason" when the file does
    // not read, names a gauge the module lacks, or a gauge has no size.
    static LivePanel open(Host& host, const std::string& file, const std::string& which);
    // One gauge alone, at its own size. Throws PanelError when the module
    // has no such gauge.
    static LivePanel single(Host& host, const std::string& gauge);
    // The window `which` of a panel already read (or made in memory).
    static LivePanel of(Host& host, const Panel& panel, const std::string& which);
    // The same panel placed anew, its gauges added to `host` (a fresh one).
    LivePanel again(Host& host) const;
    // The same window of an edited panel, on the host it is on: each gauge
    // whose key and name stay keeps its instance (needles where they were),
    // new ones are added and gone ones removed. True when the instances are
    // the same as before (only places and sizes changed). Throws PanelError
    // as open() does, the panel unchanged.
    bool relayout(Host& host, const Panel& edited);

    const Panel& panel() const { return *panel_; }
    const PlacedWindow& window() const { return window_; }
    // The gauges the module offers (catalogue_of the host it was placed on).
    const GaugeCatalogue& catalogue() const { return gauges_; }
    // One per placed gauge: its instance on the host, or -1 for another module's.
    const std::vector<int>& instances() const { return instances_; }
    // Our gauges' instances alone, in drawing order.
    std::vector<int> module_instances() const;
    // The gauges' own sizes (their backgrounds), by placed gauge; 0x0 for another module's.
    const std::vector<std::pair<int, int>>& native_sizes() const { return native_; }
    // What the reader passed over, and the other modules placed as boxes.
    std::vector<std::string> notes() const;

    // Removes our gauges from the host they were added to.
    void remove_from(Host& host) const;

    // The window as a canvas at `scale`: the window's colour and other
    // modules' boxes as its backdrop, each of our gauges at its place. Throws
    // RenderError when the picture would be larger than kImagePixelLimit.
    std::unique_ptr<PanelCanvas> canvas(const Renderer& renderer, double scale) const;
    // The same at a size already settled (the window's layout).
    std::unique_ptr<PanelCanvas> canvas(const Renderer& renderer, int width, int height, double scale) const;
    // The latest frame of each of our gauges, in the canvas's order.
    std::vector<const Frame*> frames(Host& host) const;

private:
    LivePanel() = default;
    static LivePanel place(Host& host, std::unique_ptr<Panel> panel, const std::string& which);

    std::unique_ptr<Panel> panel_;
    std::string which_;
    GaugeCatalogue gauges_;
    PlacedWindow window_{};
    std::vector<int> instances_;
    std::vector<std::pair<int, int>> native_;
};

// The largest picture written, after scaling: 8192 x 8192 pixels, 256 MiB.
constexpr long long kImagePixelLimit = 8192LL * 8192LL;
// And no side longer than the drawing library takes, however narrow the other.
constexpr long long kImageSideLimit = 32767;
// Throws RenderError naming `what` when a w x h picture is over either limit.
void check_image_size(long long w, long long h, const std::string& what);

// Another module's gauge: a box at its place and size, lettered with its name,
// drawn in panel units on `cr`.
void draw_foreign_gauge(cairo_t* cr, const PlacedGauge& g);

}  // namespace wex
