// host/view/designer_ui.cpp — the designer's side-panel sections and overlays.
#include "host/view/designer_ui.h"

#include "host/view/designer.h"

#include "host/simulator/token_catalogue.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "host/simulator/names.h"
#include "host/simulator/simulator.h"
#include "host/workbench/live_panel.h"
#include "sim/tokens.h"

namespace wex::view {

// [SECTION] Overlays ------------------------------------------------------------------------

void draw_edit_overlay(const Screen& s, const Editor& e) {
    const auto& gauges = e.placed().gauges;
    for (size_t i = 0; i < gauges.size(); ++i) {
        const PlacedGauge& g = gauges[i];
        s.draw->AddRect(s.at(g.x, g.y), s.at(g.x + g.width, g.y + g.height), IM_COL32(150, 170, 200, 110));
    }
    for (const SnapGuide& guide : e.guides()) {
        const ImVec2 a = guide.vertical ? s.at(guide.at, 0) : s.at(0, guide.at);
        const ImVec2 b = guide.vertical ? s.at(guide.at, e.placed().height) : s.at(e.placed().width, guide.at);
        s.draw->AddLine(a, b, IM_COL32(255, 80, 200, 220));
    }
    if (e.grid && e.grid_size * s.layout.scale >= 4) {
        for (int x = 0; x <= e.placed().width; x += e.grid_size)
            s.draw->AddLine(s.at(x, 0), s.at(x, e.placed().height), IM_COL32(255, 255, 255, 18));
        for (int y = 0; y <= e.placed().height; y += e.grid_size)
            s.draw->AddLine(s.at(0, y), s.at(e.placed().width, y), IM_COL32(255, 255, 255, 18));
    }
    if (e.selected() >= 0) {
        const PlacedGauge& g = gauges[static_cast<size_t>(e.selected())];
        s.draw->AddRect(s.at(g.x, g.y), s.at(g.x + g.width, g.y + g.height), IM_COL32(90, 200, 255, 255), 0, 0, 2);
        const ImVec2 c = s.at(g.x + g.width, g.y + g.height);
        s.draw->AddRectFilled(ImVec2(c.x - 5, c.y - 5), ImVec2(c.x + 5, c.y + 5), IM_COL32(90, 200, 255, 255));
    }
}

void draw_problem_outlines(const Screen& s, const PlacedWindow& w, const std::vector<LayoutProblem>& problems) {
    for (const LayoutProblem& p : problems)
        for (int i : p.gauges) {
            if (i < 0 || i >= static_cast<int>(w.gauges.size())) continue;
            const PlacedGauge& g = w.gauges[static_cast<size_t>(i)];
            s.draw->AddRect(s.at(g.x, g.y), s.at(g.x + g.width, g.y + g.height), IM_COL32(255, 70, 60, 230), 0, 0, 2);
        }
}

// [SECTION] Side-panel sections ---------------------------------------------------------------

void edit_section(const Editor& e, Session& session, bool dragging, std::array<char, 512>& save_as, Commands& out) {
    ImGui::TextWrapped("Edit mode (E): drag to move, the corner to resize (Shift: freely), arrows nudge (Shift: 10), "
                       "Alt: no snap, Delete removes, Ctrl+Z/Ctrl+Y, Ctrl+S saves.");
    bool grid = e.grid;
    int size = e.grid_size;
    if (ImGui::Checkbox("grid (G)", &grid)) out.push_back(cmd::Grid{grid, size});
    ImGui::SameLine();
    ImGui::SetNextItemWidth(80);
    if (ImGui::InputInt("##grid", &size, 1, 10)) out.push_back(cmd::Grid{grid, size});
    ImGui::SameLine();
    ImGui::BeginDisabled(!e.can_undo());
    if (ImGui::Button("Undo")) out.push_back(cmd::Undo{});
    ImGui::EndDisabled();
    ImGui::SameLine();
    ImGui::BeginDisabled(!e.can_redo());
    if (ImGui::Button("Redo")) out.push_back(cmd::Redo{});
    ImGui::EndDisabled();
    ImGui::SameLine();
    ImGui::TextDisabled(e.dirty() ? "unsaved" : e.is_fresh() ? "not written yet" : "saved");
    // Always there, so that nothing below it moves as an error comes and goes.
    ImGui::PushStyleColor(ImGuiCol_Text, IM_COL32(255, 110, 100, 255));
    ImGui::TextWrapped("%s", e.error().empty() ? " " : e.error().c_str());
    ImGui::PopStyleColor();
    ImGui::SetNextItemWidth(-90);
    const bool typed = ImGui::InputTextWithHint("##saveas", "another path for the panel", save_as.data(), save_as.size(),
                                                ImGuiInputTextFlags_EnterReturnsTrue);
    ImGui::SameLine();
    if ((ImGui::Button("Save As") || typed) && save_as[0]) out.push_back(cmd::SavePanelAs{save_as.data()});
    if (ImGui::TreeNode("Gauge palette (drag one onto the panel)")) {
        const Host& host = session.host();
        bool held = false;
        for (const std::string& name : host.gauge_names()) {
            const GaugeInfo info = host.gauge_info(name);
            char label[96];
            std::snprintf(label, sizeof label, "%-18s %dx%d", name.c_str(), info.width, info.height);
            ImGui::Selectable(label, false);
            // Held down, it is being dragged: released over the panel, it is added there.
            if (ImGui::IsItemActive()) {
                held = true;
                if (!dragging) out.push_back(cmd::PaletteDrag{name});
            }
        }
        if (!held && dragging && !ImGui::IsMouseDown(ImGuiMouseButton_Left)) out.push_back(cmd::PaletteDrag{});
        ImGui::TreePop();
    }
}

// As many lines as there are problems, and one line when there are none, so
// that the sections below stay where they were as problems come and go.
void problems_section(const std::vector<LayoutProblem>& problems) {
    if (problems.empty()) {
        ImGui::TextDisabled("layout: no problems");
        return;
    }
    ImGui::PushStyleColor(ImGuiCol_Text, IM_COL32(255, 150, 90, 255));
    for (const LayoutProblem& p : problems) ImGui::TextWrapped("layout: %s", p.message.c_str());
    ImGui::PopStyleColor();
}

void spot_legend(const std::vector<ClickSpot>& spots, const std::string& gauge) {
    ImGui::Text("Click spots of %s", gauge.c_str());
    for (const ClickSpot& s : spots)
        ImGui::BulletText("%d  %s%s", s.rect, s.label.c_str(), s.repeats ? " (repeats while held)" : "");
}

void inspector_section(Session& session, int gauge, const SpotsSent& sent) {
    const PlacedWindow& w = session.window();
    if (gauge < 0 || gauge >= static_cast<int>(w.gauges.size())) {
        ImGui::TextDisabled("click a gauge (or I over it) to inspect it");
        return;
    }
    const PlacedGauge& g = w.gauges[static_cast<size_t>(gauge)];
    const GaugePlacement& p = *g.placement;
    ImGui::Text("%s", g.gauge.c_str());
    ImGui::TextDisabled("line %d: %s=%s!%s, %d, %d%s", p.line, p.key.c_str(), p.module.c_str(), p.gauge.c_str(), p.x, p.y,
                        p.width ? (", " + std::to_string(*p.width) + (p.height ? ", " + std::to_string(*p.height) : "")).c_str() : "");
    ImGui::Text("at %.0f,%.0f, %.0fx%.0f on the panel", g.x, g.y, g.width, g.height);
    const int id = session.instance_of(gauge);
    if (id < 0) {
        ImGui::TextDisabled("another module's gauge: shown as a box");
        return;
    }
    Host& host = session.host();
    // What the running gauge has read so far, with its elements' own
    // variables (a probe would click the gauge, sending its events here).
    const GaugeInfo info = host.gauge_info(g.gauge);
    ImGui::Text("%dx%d gauge pixels, help id %s", info.width, info.height, hex(info.help_id).c_str());
    if (ImGui::TreeNodeEx("Tokens read", ImGuiTreeNodeFlags_DefaultOpen)) {
        for (int32_t t : info.tokens_read)
            if (const TokenInfo* ti = find_token(t))
                ImGui::Text("%-26s %s", ti->name, token_display(*ti, host.sim().value(t)).c_str());
        ImGui::TreePop();
    }
    if (ImGui::TreeNodeEx("Click spots", ImGuiTreeNodeFlags_DefaultOpen)) {
        for (const ClickSpot& s : click_spots(host.instance(id).gauge())) {
            ImGui::BulletText("%d  %s%s%s", s.rect, s.label.c_str(), s.event ? (" " + hex(s.event)).c_str() : "",
                              s.repeats ? ", repeats while held" : "");
            if (const auto it = sent.find({gauge, s.rect}); it != sent.end()) ImGui::TextDisabled("     last click sent: %s", it->second.c_str());
        }
        ImGui::TreePop();
    }
    if (ImGui::TreeNode("Elements")) {
        static const char* kinds[] = {"static image", "needle", "string", "slider", "icon", "moving image", "sprite"};
        const Frame& f = session.frame(gauge);
        for (const FrameItem& item : f.items) {
            const char* kind = kinds[static_cast<int>(item.kind)];
            if (item.kind == FrameItem::Kind::String) ImGui::Text("%2d %-13s \"%s\"", item.element_index, kind, item.text.c_str());
            else ImGui::Text("%2d %-13s %.3f", item.element_index, kind, item.value);
        }
        ImGui::TreePop();
    }
}

void watch_section(Session& session, const TokenHistory& history, bool scrubbing, Commands& out) {
    if (history.series().empty()) {
        ImGui::TextDisabled("right-click a token in Variables to pin it here");
        return;
    }
    const double now = session.time();
    int32_t drop = -1;
    for (const auto& [token, points] : history.series()) {
        const TokenInfo* t = find_token(token);
        if (!t) continue;
        ImGui::PushID(token);
        if (ImGui::SmallButton("x")) drop = token;
        ImGui::SameLine();
        ImGui::Text("%-24s %s", t->name, token_display(*t, session.host().sim().value(token)).c_str());
        // The last minute, or everything when scrubbing a scenario.
        const double from = scrubbing ? 0 : now - TokenHistory::kWindow;
        std::vector<float> values;
        for (const auto& [time, v] : points)
            if (time >= from) values.push_back(static_cast<float>(v));
        if (!values.empty()) {
            const auto [lo, hi] = std::minmax_element(values.begin(), values.end());
            char overlay[64];
            std::snprintf(overlay, sizeof overlay, "%.4g .. %.4g", *lo, *hi);
            ImGui::SetNextItemWidth(-1);
            ImGui::PlotLines("##plot", values.data(), static_cast<int>(values.size()), 0, overlay, FLT_MAX, FLT_MAX,
                             ImVec2(0, 50));
        }
        ImGui::PopID();
    }
    if (drop >= 0) out.push_back(cmd::Pin{drop, false});
}

void help_window(bool open, Commands& out) {
    if (!open) return;
    ImGui::SetNextWindowPos(ImVec2(40, 40), ImGuiCond_Appearing);
    bool stays = true;
    ImGui::Begin("Keys (F1 or ? to close)", &stays, ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoSavedSettings);
    if (!stays) out.push_back(cmd::ShowHelp{false});
    if (ImGui::BeginTable("keys", 2)) {
        for (const auto& [key, what] : key_help()) {
            ImGui::TableNextRow();
            ImGui::TableNextColumn();
            ImGui::TextUnformatted(key);
            ImGui::TableNextColumn();
            ImGui::TextUnformatted(what);
        }
        ImGui::EndTable();
    }
    ImGui::End();
}

}  // namespace wex::view
