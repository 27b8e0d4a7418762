// fuzz/panel_fuzz.cpp — the panel.cfg reader and the placement of its gauges.
//
// Any text is read; a PanelError is the reader's answer to a bad panel, any
// other exception or a sanitizer report is a finding. The gauges are the
// module's own, sized by the bitmap catalogue, as `wexpanel` sizes them.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "host/render/panel.h"
#include "host/render/panel_background.h"
#include "module/linkage.h"
#include "resources/catalog.h"

namespace {

std::optional<std::pair<int, int>> gauge_size(const std::string& name) {
    static const wex::CatalogSizes sizes;
    for (int i = 0; i < kGaugeCount && Linkage.gauges[i]; ++i) {
        const GaugeHeader* g = Linkage.gauges[i];
        if (!g->name || name != g->name) continue;
        if (!g->element_list || !g->element_list[0]) return std::make_pair(0, 0);
        const auto s = sizes.size(g->element_list[0]->bitmap_id);
        return s ? std::make_pair(s->width, s->height) : std::make_pair(0, 0);
    }
    return std::nullopt;
}

std::vector<std::string> gauge_names() {
    std::vector<std::string> names;
    for (int i = 0; i < kGaugeCount && Linkage.gauges[i]; ++i) names.emplace_back(Linkage.gauges[i]->name);
    return names;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const wex::GaugeCatalogue catalogue{gauge_size, gauge_names};
    try {
        const wex::Panel panel = wex::parse_panel(text, "fuzz/panel.cfg");
        for (const auto& w : panel.windows) {
            try {
                wex::place_window(panel, w, catalogue, wex::read_window_picture(panel, w));
            } catch (const wex::PanelError&) {
            }
        }
        // The window a user names: by number, by title, or the first visible one.
        for (const std::string which : {"", "0", "Window01"}) {
            try {
                wex::find_window(panel, which);
            } catch (const wex::PanelError&) {
            }
        }
    } catch (const wex::PanelError&) {
    }
    return 0;
}
