// host/workbench/live_panel.cpp — a panel window on a host, and its canvas.
#include "host/workbench/live_panel.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "host/render/panel_background.h"
#include "resources/fonts.h"

namespace wex {

GaugeCatalogue catalogue_of(const Host& host) {
    // What the host offers, taken now: the catalogue holds no reference to the
    // host, so an editor or a panel keeping it can outlive a restart.
    auto sizes = std::make_shared<std::map<std::string, std::pair<int, int>>>();
    auto names = std::make_shared<const std::vector<std::string>>(host.gauge_names());
    for (const std::string& name : *names) {
        const GaugeInfo info = host.gauge_info(name);
        (*sizes)[name] = {info.width, info.height};
    }
    // Both functions hold the snapshot through shared pointers, so copies of the catalogue share
    // it and the last one frees it. A change in the host after this call does not show in it.
    return {[sizes](const std::string& name) -> std::optional<std::pair<int, int>> {
                const auto it = sizes->find(name);
                if (it == sizes->end()) return std::nullopt;
                return it->second;
            },
            [names] { return *names; }};
}

LivePanel LivePanel::open(Host& host, const std::string& file, const std::string& which) {
    return place(host, std::make_unique<Panel>(read_panel(file)), which);
}

// The name is checked before any panel is made, so the error can list what the module offers. The
// panel is then built from text in memory with a single window, which the empty window name picks.
// The gauge's line gives a position and no size.
LivePanel LivePanel::single(Host& host, const std::string& gauge) {
    if (!host.has_gauge(gauge))
        throw PanelError("--gauge " + gauge + ": " + unknown_gauge_message(gauge, host.gauge_names()));
    return place(host, std::make_unique<Panel>(parse_panel("[Window00]\ngauge00=WEX!" + gauge + ", 0, 0\n", gauge)),
                 "");
}

// Works on a copy, so the caller's panel may change or go afterwards.
LivePanel LivePanel::of(Host& host, const Panel& panel, const std::string& which) {
    return place(host, std::make_unique<Panel>(panel), which);
}

// The new panel gets its own copy of the file's contents and its catalogue from the new host. This
// one and its instances are left as they are.
LivePanel LivePanel::again(Host& host) const { return place(host, std::make_unique<Panel>(*panel_), which_); }

// The new window is worked out in local variables and the members are replaced only at the end, so
// the errors thrown on the way leave the panel as it was.
bool LivePanel::relayout(Host& host, const Panel& edited) {
    auto panel = std::make_unique<Panel>(edited);
    // The same window of the edited panel: a virtual cockpit's, when that is what is shown.
    const std::string which = (window_.window->virtual_cockpit ? "VC" : "") + std::to_string(window_.window->number);
    // Looked up by the number of the window on show, not by the name first asked for, which may be
    // empty or a title the edit has changed. Window 1 of a virtual cockpit is asked for as "VC1".
    const PanelWindow& edited_window = find_window(*panel, which);
    PlacedWindow window = place_window(*panel, edited_window, gauges_, read_window_picture(*panel, edited_window));
    std::vector<int> instances;
    std::vector<std::pair<int, int>> native;
    // Marks the old instances already claimed, so two gauges with the same key and name cannot end
    // up sharing one.
    std::vector<bool> kept(instances_.size(), false);
    for (const PlacedGauge& g : window.gauges) {
        int id = -1;
        std::pair<int, int> size{0, 0};
        if (!g.foreign) {
            const GaugeInfo info = host.gauge_info(g.gauge);
            if (g.width <= 0 || g.height <= 0 || info.width <= 0 || info.height <= 0) {
                // Takes back only the instances added during this call. Those also found in
                // instances_ belong to the panel still on show and must go on running.
                for (size_t i = 0; i < instances.size(); ++i)
                    if (instances[i] >= 0 &&
                        std::find(instances_.begin(), instances_.end(), instances[i]) == instances_.end())
                        host.remove_gauge(instances[i]);
                throw PanelError(panel->file + ":" + std::to_string(g.placement->line) + ": " + g.gauge +
                                 ": no size known (its background bitmap is missing)");
            }
            size = {info.width, info.height};
            // Index i names the same gauge in instances_ and in the old window's gauges, which is
            // what lets the key and name be compared here. The search stops at the first match.
            for (size_t i = 0; i < instances_.size() && id < 0; ++i)
                if (!kept[i] && instances_[i] >= 0 && window_.gauges[i].placement->key == g.placement->key &&
                    window_.gauges[i].gauge == g.gauge) {
                    kept[i] = true;
                    id = instances_[i];
                }
            if (id < 0) id = host.add_gauge(g.gauge);
        }
        instances.push_back(id);
        native.push_back(size);
    }
    // Order counts: going from {3, 5} to {5, 3} keeps both instances yet gives false, since the
    // frames then come in another order.
    bool same = instances == instances_;
    for (size_t i = 0; i < instances_.size(); ++i)
        if (!kept[i] && instances_[i] >= 0) host.remove_gauge(instances_[i]), same = false;
    // Panel and window are replaced together, because the window's placements point into the
    // panel. The old instances have to be removed before this, while their list still exists.
    panel_ = std::move(panel);
    window_ = std::move(window);
    instances_ = std::move(instances);
    native_ = std::move(native);
    return same;
}

// The panel is stored before the window is placed, so the placements point into the copy this
// object owns. It lives on the heap, so returning the LivePanel does not move it.
LivePanel LivePanel::place(Host& host, std::unique_ptr<Panel> panel, const std::string& which) {
    LivePanel live;
    live.panel_ = std::move(panel);
    live.which_ = which;
    live.gauges_ = catalogue_of(host);
    const PanelWindow& window = find_window(*live.panel_, which);
    live.window_ = place_window(*live.panel_, window, live.gauges_, read_window_picture(*live.panel_, window));
    for (const PlacedGauge& g : live.window_.gauges) {
        if (g.foreign) {
            // A foreign gauge still takes an entry in both lists, so that one index serves the
            // window's gauges, the instances and the native sizes.
            live.instances_.push_back(-1);
            live.native_.emplace_back(0, 0);
            continue;
        }
        // A size written on the gauge's line does not make up for a missing
        // background: the gauge's own pixels are what its records place.
        const GaugeInfo info = host.gauge_info(g.gauge);
        if (g.width <= 0 || g.height <= 0 || info.width <= 0 || info.height <= 0) {
            // The gauges added before this one would otherwise stay on the host with no panel to
            // remove them.
            live.remove_from(host);
            throw PanelError(live.panel_->file + ":" + std::to_string(g.placement->line) + ": " + g.gauge +
                             ": no size known (its background bitmap is missing)");
        }
        live.instances_.push_back(host.add_gauge(g.gauge));
        live.native_.emplace_back(info.width, info.height);
    }
    return live;
}

std::vector<int> LivePanel::module_instances() const {
    std::vector<int> ours;
    for (int id : instances_)
        if (id >= 0) ours.push_back(id);
    return ours;
}

std::vector<std::string> LivePanel::notes() const {
    std::vector<std::string> all = panel_->notes;
    all.insert(all.end(), window_.notes.begin(), window_.notes.end());
    return all;
}

// The ids stay in instances_, so after this call they no longer name gauges on the host.
void LivePanel::remove_from(Host& host) const {
    for (int id : instances_)
        if (id >= 0) host.remove_gauge(id);
}

// The sides are checked first, which keeps the product small. A picture of 20000x4000 passes that
// test but has 80,000,000 pixels, over the 67,108,864 allowed, and is refused by the second.
void check_image_size(long long w, long long h, const std::string& what) {
    if (w > kImageSideLimit || h > kImageSideLimit)
        throw RenderError(what + ": the picture would be " + std::to_string(w) + "x" + std::to_string(h) +
                          " pixels, more than the " + std::to_string(kImageSideLimit) +
                          " a side may have (lower --scale, or the window's size)");
    if (w * h > kImagePixelLimit)
        throw RenderError(what + ": the picture would be " + std::to_string(w) + "x" + std::to_string(h) +
                          " pixels, more than the 8192x8192 this workbench writes (lower --scale)");
}

std::unique_ptr<PanelCanvas> LivePanel::canvas(const Renderer& renderer, double scale) const {
    // Rounds to the nearest pixel, halves away from zero: 1001 units at scale 0.5 make 501 pixels.
    const int w = static_cast<int>(std::lround(window_.width * scale));
    const int h = static_cast<int>(std::lround(window_.height * scale));
    check_image_size(w, h, panel_->file + ":" + std::to_string(window_.window->line) + ": " + window_.window->title);
    return canvas(renderer, w, h, scale);
}

std::unique_ptr<PanelCanvas> LivePanel::canvas(const Renderer& renderer, int width, int height, double scale) const {
    // The function reads this panel's window and instances when it is called, so the LivePanel
    // must stay where it is for as long as the canvas may call it.
    auto backdrop = [this, scale](cairo_t* cr) {
        // Packed as 0xRRGGBB: 0x336699 gives 0.2, 0.4 and 0.6.
        const uint32_t bg = window_.background;
        cairo_set_source_rgb(cr, ((bg >> 16) & 0xff) / 255.0, ((bg >> 8) & 0xff) / 255.0, (bg & 0xff) / 255.0);
        cairo_paint(cr);
        // Takes the scale itself, so it must come before cairo_scale. The foreign boxes after it
        // are drawn in panel units and need the matrix scaled.
        draw_window_picture(cr, window_, scale);
        cairo_scale(cr, scale, scale);
        for (size_t i = 0; i < instances_.size(); ++i)
            if (instances_[i] < 0) draw_foreign_gauge(cr, window_.gauges[i]);
    };
    auto canvas = std::make_unique<PanelCanvas>(renderer, width, height, scale, backdrop);
    // Skips the same entries in the same order as frames(), so that the first frame belongs to the
    // first gauge added here, and so on.
    for (size_t i = 0; i < instances_.size(); ++i) {
        if (instances_[i] < 0) continue;
        const PlacedGauge& g = window_.gauges[i];
        canvas->add_gauge(g.x, g.y, g.width, g.height);
    }
    return canvas;
}

std::vector<const Frame*> LivePanel::frames(Host& host) const {
    std::vector<const Frame*> frames;
    for (int id : instances_)
        if (id >= 0) frames.push_back(&host.frame(id));
    return frames;
}

void draw_foreign_gauge(cairo_t* cr, const PlacedGauge& g) {
    cairo_save(cr);
    cairo_rectangle(cr, g.x, g.y, g.width, g.height);
    cairo_clip(cr);
    cairo_set_source_rgb(cr, 0.16, 0.17, 0.19);
    cairo_paint(cr);
    // A hundredth of the shorter side, but at least one unit: a 300x200 box gets a border of 2.
    const double line = std::max(1.0, std::min(g.width, g.height) / 100.0);
    cairo_set_line_width(cr, line);
    cairo_set_source_rgb(cr, 0.55, 0.57, 0.6);
    // Moved in by half the line's width, so the whole stroke lies inside the clip and no side
    // comes out thinner.
    cairo_rectangle(cr, g.x + line / 2, g.y + line / 2, g.width - line, g.height - line);
    cairo_stroke(cr);
    cairo_move_to(cr, g.x, g.y);
    cairo_line_to(cr, g.x + g.width, g.y + g.height);
    cairo_move_to(cr, g.x + g.width, g.y);
    cairo_line_to(cr, g.x, g.y + g.height);
    cairo_set_source_rgba(cr, 0.55, 0.57, 0.6, 0.35);
    cairo_stroke(cr);
    // The name, as large as fits across the box. The one font loader, as for
    // the gauges' lettering: a Cairo toy face is matched through fontconfig,
    // whose allocations outlive the program.
    fonts::use(cr, fonts::face(fonts::Face::SansBold, fonts::Missing::Substitute), 100);
    cairo_text_extents_t ext;
    cairo_text_extents(cr, g.gauge.c_str(), &ext);
    // The text was measured at size 100 and is scaled from there to fill at most 90% of the width
    // and a sixth of the height. A name 400 wide in a 200x120 box could be 45 by width but gets 20
    // by height. A name with no width would divide by zero, so it gets a fixed size.
    const double size = ext.width > 0 ? std::min(100.0 * g.width * 0.9 / ext.width, g.height / 6.0) : 10.0;
    cairo_set_font_size(cr, size);
    cairo_text_extents(cr, g.gauge.c_str(), &ext);
    // Text is placed by its origin, not by the corner of its ink, so the bearings are taken off to
    // centre what is seen. This needs the extents measured again at the final size.
    const double tx = g.x + (g.width - ext.width) / 2 - ext.x_bearing;
    const double ty = g.y + (g.height - ext.height) / 2 - ext.y_bearing;
    // A patch in the box's own colour, a fifth of the text size wider on each side, keeps the
    // diagonals from running through the name.
    cairo_rectangle(cr, tx + ext.x_bearing - size * 0.2, ty + ext.y_bearing - size * 0.2, ext.width + size * 0.4,
                    ext.height + size * 0.4);
    cairo_set_source_rgb(cr, 0.16, 0.17, 0.19);
    cairo_fill(cr);
    cairo_move_to(cr, tx, ty);
    cairo_set_source_rgb(cr, 0.85, 0.86, 0.88);
    cairo_show_text(cr, g.gauge.c_str());
    cairo_restore(cr);
}

}  // namespace wex
