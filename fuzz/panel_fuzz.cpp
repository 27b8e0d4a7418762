// fuzz/panel_fuzz.cpp — the panel.cfg reader, the placement of its gauges,
// and the writer, which must take every line as the reader does.
//
// Any text is read; a PanelError is the reader's answer to a bad panel, any
// other exception or a sanitizer report is a finding. The gauges are the
// module's own, sized by the bitmap catalogue, as `wexpanel` sizes them. A
// panel read is written back unedited, byte for byte, and with every gauge
// moved and resized, reading back as so edited; else the fuzzer stops.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "host/render/panel.h"
#include "host/render/panel_background.h"
#include "host/render/panel_writer.h"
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

[[noreturn]] void finding(const char* what, int line) {
    std::fprintf(stderr, "panel writer: %s (line %d)\n", what, line);
    std::abort();
}

// Every gauge one unit over and its width one unit other, within the
// reader's limits, and the text the writer makes of it read back.
void check_writer(const std::string& text, const wex::Panel& panel) {
    if (wex::rewrite_panel(text, panel, panel) != text) finding("an unedited panel is not written back as it was", 0);
    if (wex::encode_panel_text(wex::panel_text(text), wex::panel_encoding(text)) != text) return;  // a save refuses it
    wex::Panel edited = panel;
    const auto nudge = [](int v) { return v > 0 ? v - 1 : v + 1; };
    for (auto& w : edited.windows)
        for (auto& g : w.gauges) {
            g.x = nudge(g.x);
            if (g.width) g.width = *g.width > 1 ? *g.width - 1 : 2;
        }
    wex::Panel again;
    try {
        again = wex::parse_panel(wex::rewrite_panel(text, panel, edited), panel.file);
    } catch (const wex::PanelError&) {
        finding("the rewritten panel does not read", 0);
    }
    if (again.windows.size() != edited.windows.size()) finding("a window is lost", 0);
    for (size_t i = 0; i < edited.windows.size(); ++i) {
        const auto& want = edited.windows[i].gauges;
        const auto& got = again.windows[i].gauges;
        if (got.size() != want.size()) finding("a gauge is lost or added", edited.windows[i].line);
        for (size_t j = 0; j < want.size(); ++j)
            if (!wex::same_placement(got[j], want[j]) || got[j].parameters != want[j].parameters)
                finding("a rewritten gauge line reads otherwise", want[j].line);
    }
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
        check_writer(text, panel);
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
