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

namespace {

// The rulers along the top and the left, in panel pixels, whatever the zoom.
void draw_rulers(const Screen& s) {
    // The bands cover the whole window, not just the panel, so lengths and positions here are
    // window pixels; only the tick values are panel pixels.
    const ImVec2 size = ImGui::GetMainViewport()->Size;
    const float r = static_cast<float>(kRulerSize);
    const ImU32 ground = IM_COL32(30, 32, 36, 235), mark = IM_COL32(180, 185, 195, 255);
    s.draw->AddRectFilled(ImVec2(0, 0), ImVec2(size.x, r), ground);
    s.draw->AddRectFilled(ImVec2(0, 0), ImVec2(r, size.y), ground);
    // Labelled every `step` panel pixels, at least 60 window pixels apart.
    double step = 10;
    // Takes the first step that is wide enough. At a scale of 0.5, 50 gives 25 window pixels and
    // 100 gives 50, so 200 is taken with 100, and the minor ticks fall every 40. When zoomed out
    // so far that none fits, the else branch has left the largest, 5000.
    for (const double st : {10.0, 20.0, 50.0, 100.0, 200.0, 500.0, 1000.0, 2000.0, 5000.0})
        if (st * s.layout.scale >= 60) {
            step = st;
            break;
        } else {
            step = st;
        }
    const double minor = step / 5;
    const auto ticks = [&](bool across) {
        const double origin = across ? s.layout.origin_x : s.layout.origin_y, extent = across ? size.x : size.y;
        // Starts at the minor tick at or just before the ruler's inner edge, rounded down to a
        // multiple of `minor`, so ticks stay on round panel positions however the panel is moved.
        // Values are negative to the left of or above the panel.
        const double first = std::floor((r - origin) / s.layout.scale / minor) * minor;
        for (double v = first; origin + v * s.layout.scale < extent; v += minor) {
            const float at = static_cast<float>(origin + v * s.layout.scale);
            // The first tick can fall short of the inner edge, in the corner where the two rulers
            // meet.
            if (at < r) continue;
            // True within half a panel pixel of a multiple of `step`: with a step of 100, 200
            // gives 0.5 and is labelled, 220 gives 20.5 and is not. The std::abs matters because
            // fmod keeps the sign of its first argument, so without it negative ticks would pass
            // the test as well.
            const bool labelled = std::fmod(std::abs(v) + 0.5, step) < 1;
            const float len = labelled ? r : r / 3;
            if (across) s.draw->AddLine(ImVec2(at, r - len), ImVec2(at, r), mark);
            else s.draw->AddLine(ImVec2(r - len, at), ImVec2(r, at), mark);
            if (!labelled) continue;
            char text[16];
            std::snprintf(text, sizeof text, "%.0f", v);
            if (across) s.draw->AddText(ImVec2(at + 2, 1), mark, text);
            else
                for (int i = 0; text[i]; ++i)
                    s.draw->AddText(ImVec2(2, at + 2 + 11.0f * static_cast<float>(i)), mark,
                                    std::string(1, text[i]).c_str());
        }
    };
    ticks(true);
    ticks(false);
}

}  // namespace

// Drawing order is stacking order: outlines and guides first, then the grid, the selection over
// them, the rulers over whatever runs into their bands, and the selection band last. Everything
// goes through `s.at`, so positions are panel pixels while line widths and the handle keep their
// size in window pixels.
void draw_edit_overlay(const Screen& s, const Editor& e) {
    const auto& gauges = e.placed().gauges;
    for (size_t i = 0; i < gauges.size(); ++i) {
        const PlacedGauge& g = gauges[i];
        if (e.hidden(static_cast<int>(i))) continue;
        s.draw->AddRect(s.at(g.x, g.y), s.at(g.x + g.width, g.y + g.height), IM_COL32(150, 170, 200, 110));
    }
    // The designer's own guides, then what the drag snapped to.
    for (const SnapGuide& guide : e.rulers()) {
        // A vertical guide holds an x and runs the full height of the panel; a horizontal one
        // holds a y and runs the full width.
        const ImVec2 a = guide.vertical ? s.at(guide.at, 0) : s.at(0, guide.at);
        const ImVec2 b = guide.vertical ? s.at(guide.at, e.placed().height) : s.at(e.placed().width, guide.at);
        s.draw->AddLine(a, b, IM_COL32(60, 220, 255, 200));
    }
    // The distances to the neighbours while dragging, as numbers on lines.
    for (const Measure& m : e.measures()) {
        // For a measure across, `from` and `to` are x positions and `at` is the y of the line; for
        // one down, the roles swap.
        const ImVec2 a = m.across ? s.at(m.from, m.at) : s.at(m.at, m.from);
        const ImVec2 b = m.across ? s.at(m.to, m.at) : s.at(m.at, m.to);
        s.draw->AddLine(a, b, IM_COL32(255, 200, 60, 230));
        char text[16];
        std::snprintf(text, sizeof text, "%.0f", m.length());
        s.draw->AddText(ImVec2((a.x + b.x) / 2 + 3, (a.y + b.y) / 2 - 14), IM_COL32(255, 200, 60, 255), text);
    }
    for (const SnapGuide& guide : e.guides()) {
        const ImVec2 a = guide.vertical ? s.at(guide.at, 0) : s.at(0, guide.at);
        const ImVec2 b = guide.vertical ? s.at(guide.at, e.placed().height) : s.at(e.placed().width, guide.at);
        s.draw->AddLine(a, b, IM_COL32(255, 80, 200, 220));
    }
    // Lines closer than 4 window pixels would blur into a tint: a grid of 5 at a scale of 0.5 is
    // 2.5 apart and is left out. The test also keeps a grid size of 0 out of the loops below,
    // which advance by that size and would not end.
    if (e.grid && e.grid_size * s.layout.scale >= 4) {
        for (int x = 0; x <= e.placed().width; x += e.grid_size)
            s.draw->AddLine(s.at(x, 0), s.at(x, e.placed().height), IM_COL32(255, 255, 255, 18));
        for (int y = 0; y <= e.placed().height; y += e.grid_size)
            s.draw->AddLine(s.at(0, y), s.at(e.placed().width, y), IM_COL32(255, 255, 255, 18));
    }
    // The first selected is drawn thicker: the others line up with it.
    for (int i : e.selection()) {
        // Selection indices are positions in the placed gauges and are used without a range check,
        // so the editor has to keep the two in step. Hidden gauges are not skipped here: one that
        // is selected still gets its outline.
        const PlacedGauge& g = gauges[static_cast<size_t>(i)];
        s.draw->AddRect(s.at(g.x, g.y), s.at(g.x + g.width, g.y + g.height), IM_COL32(90, 200, 255, 255), 0, 0,
                        i == e.selected() ? 3.0f : 1.5f);
    }
    // The resize handle, a 10 by 10 square centred on the bottom right corner, appears for a
    // single gauge only.
    if (e.selection().size() == 1) {
        const PlacedGauge& g = gauges[static_cast<size_t>(e.selected())];
        const ImVec2 c = s.at(g.x + g.width, g.y + g.height);
        s.draw->AddRectFilled(ImVec2(c.x - 5, c.y - 5), ImVec2(c.x + 5, c.y + 5), IM_COL32(90, 200, 255, 255));
    }
    draw_rulers(s);
    // Empty unless the editor has a band to show, in which case it is filled faintly and then
    // outlined.
    if (const auto band = e.band()) {
        s.draw->AddRectFilled(s.at(band->left(), band->top()), s.at(band->right(), band->bottom()),
                              IM_COL32(90, 200, 255, 40));
        s.draw->AddRect(s.at(band->left(), band->top()), s.at(band->right(), band->bottom()),
                        IM_COL32(90, 200, 255, 200));
    }
}

// Problem indices are positions in `w.gauges`. One outside that range is skipped, and a gauge
// named by several problems is simply outlined again.
void draw_problem_outlines(const Screen& s, const PlacedWindow& w, const std::vector<LayoutProblem>& problems) {
    for (const LayoutProblem& p : problems)
        for (int i : p.gauges) {
            if (i < 0 || i >= static_cast<int>(w.gauges.size())) continue;
            const PlacedGauge& g = w.gauges[static_cast<size_t>(i)];
            s.draw->AddRect(s.at(g.x, g.y), s.at(g.x + g.width, g.y + g.height), IM_COL32(255, 70, 60, 230), 0, 0, 2);
        }
}

// [SECTION] Side-panel sections ---------------------------------------------------------------

namespace {

// Lining up, spacing and sizing several gauges: by the first selected.
void selection_tools(const Editor& e, Commands& out) {
    // The buttons stay in place and are greyed out when too few gauges are selected, so the layout
    // does not shift. Aligning and sizing need the first gauge and at least one other; spacing
    // needs three, since two have only one gap and nothing to even out.
    const size_t n = e.selection().size();
    ImGui::BeginDisabled(n < 2);
    ImGui::TextDisabled("align to the first:");
    static const std::pair<const char*, Alignment> aligns[] = {
        {"left", Alignment::Left},     {"right", Alignment::Right},          {"top", Alignment::Top},
        {"bottom", Alignment::Bottom}, {"centre", Alignment::CentresAcross}, {"middle", Alignment::CentresDown}};
    for (const auto& [label, a] : aligns) {
        ImGui::SameLine();
        if (ImGui::SmallButton(label)) out.push_back(cmd::Align{a});
        // IsItemHovered asks about the item submitted last, so these tests have to follow the
        // button directly.
        if (a == Alignment::CentresAcross && ImGui::IsItemHovered()) ImGui::SetTooltip("centres on one vertical line");
        if (a == Alignment::CentresDown && ImGui::IsItemHovered()) ImGui::SetTooltip("centres on one horizontal line");
    }
    ImGui::TextDisabled("same as the first:");
    ImGui::SameLine();
    // The two flags are width and height, in that order; "size" sets both.
    if (ImGui::SmallButton("width")) out.push_back(cmd::SameSize{true, false});
    ImGui::SameLine();
    if (ImGui::SmallButton("height")) out.push_back(cmd::SameSize{false, true});
    ImGui::SameLine();
    if (ImGui::SmallButton("size")) out.push_back(cmd::SameSize{true, true});
    ImGui::EndDisabled();
    ImGui::SameLine();
    ImGui::BeginDisabled(n < 3);
    ImGui::TextDisabled(" space:");
    ImGui::SameLine();
    if (ImGui::SmallButton("across")) out.push_back(cmd::Distribute{true});
    ImGui::SameLine();
    if (ImGui::SmallButton("down")) out.push_back(cmd::Distribute{false});
    ImGui::EndDisabled();
}

}  // namespace

void edit_section(const Editor& e, Session& session, bool dragging, std::array<char, 512>& save_as, Commands& out) {
    ImGui::TextWrapped(
        "Edit mode (E): drag to move, the corner to resize (Shift: freely), arrows nudge (Shift: 10), "
        "Alt: no snap, Delete removes, Ctrl+Z/Ctrl+Y, Ctrl+S saves.");
    // The widgets write into copies because the editor is const here. Each grid command carries
    // all three values, so changing one sends the other two along as they are.
    bool grid = e.grid, centre = e.grid_centre;
    int size = e.grid_size;
    if (ImGui::Checkbox("grid (G)", &grid)) out.push_back(cmd::Grid{grid, size, centre});
    ImGui::SameLine();
    ImGui::SetNextItemWidth(80);
    if (ImGui::InputInt("##grid", &size, 1, 10)) out.push_back(cmd::Grid{grid, size, centre});
    ImGui::SameLine();
    if (ImGui::Checkbox("centres", &centre)) out.push_back(cmd::Grid{grid, size, centre});
    if (ImGui::IsItemHovered()) ImGui::SetTooltip("the grid holds gauges' centres, not their top-left corners");
    ImGui::SameLine();
    ImGui::BeginDisabled(!e.can_undo());
    if (ImGui::Button("Undo")) out.push_back(cmd::Undo{});
    ImGui::EndDisabled();
    ImGui::SameLine();
    ImGui::BeginDisabled(!e.can_redo());
    if (ImGui::Button("Redo")) out.push_back(cmd::Redo{});
    ImGui::EndDisabled();
    ImGui::SameLine();
    // Unsaved changes win over a file that is not written yet; only when neither holds does it say
    // "saved".
    ImGui::TextDisabled(e.dirty() ? "unsaved" : e.is_fresh() ? "not written yet" : "saved");
    // Always there, so that nothing below it moves as an error comes and goes.
    ImGui::PushStyleColor(ImGuiCol_Text, IM_COL32(255, 110, 100, 255));
    // The message goes through "%s" because it is text to show, not a format: a percent sign in it
    // would otherwise be read as a conversion.
    ImGui::TextWrapped("%s", e.error().empty() ? " " : e.error().c_str());
    ImGui::PopStyleColor();
    // A negative width leaves that many pixels free at the right edge, here for the button beside
    // the field.
    ImGui::SetNextItemWidth(-90);
    const bool typed = ImGui::InputTextWithHint("##saveas", "another path for the panel", save_as.data(),
                                                save_as.size(), ImGuiInputTextFlags_EnterReturnsTrue);
    ImGui::SameLine();
    // The button comes first in the condition so that it is drawn in every frame; after `typed ||`
    // it would be skipped in the frame Enter is pressed. An empty path sends nothing.
    if ((ImGui::Button("Save As") || typed) && save_as[0]) out.push_back(cmd::SavePanelAs{save_as.data()});
    selection_tools(e, out);
    if (ImGui::TreeNode("Gauge palette (drag one onto the panel)")) {
        const Host& host = session.host();
        bool held = false;
        for (const std::string& name : host.gauge_names()) {
            const GaugeInfo info = host.gauge_info(name);
            char label[96];
            std::snprintf(label, sizeof label, "%-18s %dx%d", name.c_str(), info.width, info.height);
            // The click result is ignored: what counts is whether the row is being held, which
            // IsItemActive reports for the row just drawn.
            ImGui::Selectable(label, false);
            // Held down, it is being dragged: released over the panel, it is added there.
            if (ImGui::IsItemActive()) {
                held = true;
                // `dragging` is the caller's state, so the drag is announced at the start of the
                // hold and not again in later frames once the caller has taken it up.
                if (!dragging) out.push_back(cmd::PaletteDrag{name});
            }
        }
        // With no row held and the mouse button up, a PaletteDrag without a name tells the
        // receiver that the drag is over.
        if (!held && dragging && !ImGui::IsMouseDown(ImGuiMouseButton_Left)) out.push_back(cmd::PaletteDrag{});
        ImGui::TreePop();
    }
}

namespace {

// Loads the fields from gauge `i`, which must be a valid index in both the window and the placed
// gauges. The position comes from the placement as written, the size from the placed gauge,
// rounded to whole pixels, because a placement may leave its size out. The index and line are kept
// so that properties_section can tell when the fields are out of date.
void fill(PropertiesState& st, const Editor& e, int i) {
    const GaugePlacement& p = e.window().gauges[static_cast<size_t>(i)];
    const PlacedGauge& g = e.placed().gauges[static_cast<size_t>(i)];
    st.gauge = i;
    st.line = e.line_of(i);
    st.x = p.x, st.y = p.y;
    st.w = static_cast<int>(std::lround(g.width)), st.h = static_cast<int>(std::lround(g.height));
    // Zeroing first and copying at most one character less than the buffer keeps the text
    // terminated, as std::string::copy adds no terminator. A name longer than 127 characters is
    // cut there, parameters at 255.
    st.name.fill(0);
    (p.module + "!" + p.gauge).copy(st.name.data(), st.name.size() - 1);
    st.parameters.fill(0);
    p.parameters.copy(st.parameters.data(), st.parameters.size() - 1);
}

// A number typed: sent when the field is left or Enter pressed, as one edit.
bool number_field(const char* label, int& value) {
    // Steps of 0 leave out the plus and minus buttons, so the input is the last item submitted and
    // the caller can ask IsItemActive about it straight after this returns. `value` changes while
    // typing; the result is true only in the frame the edit ends.
    ImGui::SetNextItemWidth(70);
    ImGui::InputInt(label, &value, 0, 0);
    return ImGui::IsItemDeactivatedAfterEdit();
}

// The module's gauges, filtered as typed: a click swaps the selected one for it.
void gauge_list(Session& session, PropertiesState& st, Commands& out) {
    // A closed node needs no TreePop, so returning here is balanced.
    if (!ImGui::TreeNode("swap for another of the module's gauges")) return;
    st.filter.Draw("search##gauges", 160);
    ImGui::BeginChild("gauge list", ImVec2(0, 90), true);
    const Host& host = session.host();
    for (const std::string& name : host.gauge_names()) {
        if (!st.filter.PassFilter(name.c_str())) continue;
        const GaugeInfo info = host.gauge_info(name);
        char label[96];
        std::snprintf(label, sizeof label, "%-18s %dx%d", name.c_str(), info.width, info.height);
        // Sends the same command as the Module!Name field, with the module put in front, so both
        // ways of renaming go through one path.
        if (ImGui::Selectable(label, false)) out.push_back(cmd::SetName{"WEX!" + name});
    }
    // EndChild has to be called whatever BeginChild returned, unlike TreePop.
    ImGui::EndChild();
    ImGui::TreePop();
}

}  // namespace

// Runs once per frame: refills the fields if the gauge has changed, draws them, sends an edit as
// each field is left, and notes for the next frame whether one is still being typed in.
void properties_section(const Editor& e, Session& session, PropertiesState& st, Commands& out) {
    const int i = e.selected();
    if (e.selection().size() != 1) {
        if (e.selection().empty()) ImGui::TextDisabled("select a gauge to see its properties");
        else
            ImGui::TextDisabled("%d gauges selected (the first outlined thicker)",
                                static_cast<int>(e.selection().size()));
        // No gauge has index -1, so the next single selection counts as changed and refills the
        // fields, even if it is the same gauge as before.
        st.gauge = -1;
        return;
    }
    // `typing` is the answer from the previous frame, as this frame's fields are not drawn yet.
    // Refilling during typing would overwrite the half-typed text. The line is compared as well as
    // the index, so that the fields follow a gauge that stays selected while its line changes, for
    // instance through an undo.
    if (!st.typing && (st.gauge != i || st.line != e.line_of(i))) fill(st, e, i);
    const GaugePlacement& p = e.window().gauges[static_cast<size_t>(i)];
    const std::string where = p.line > 0 ? "line " + std::to_string(p.line) : "new, unsaved";
    const std::string comment = e.comment_of(i);
    ImGui::Text("%s, %s%s%s", p.key.c_str(), where.c_str(), comment.empty() ? "" : ": ", comment.c_str());
    bool typing = false;
    // Only the field that was edited is filled in; the others stay empty, so typing an x does not
    // also send the rounded width and height back as edits.
    const auto rect = [&](std::optional<int> x, std::optional<int> y, std::optional<int> w, std::optional<int> h) {
        out.push_back(cmd::SetRect{x, y, w, h, st.keep});
    };
    if (number_field("x", st.x)) rect(st.x, {}, {}, {});
    // Has to come right after its own field, because IsItemActive looks at the last item only; the
    // same holds after each field below.
    typing |= ImGui::IsItemActive();
    ImGui::SameLine();
    if (number_field("y", st.y)) rect({}, st.y, {}, {});
    typing |= ImGui::IsItemActive();
    ImGui::SameLine();
    if (number_field("w", st.w)) rect({}, {}, st.w, {});
    typing |= ImGui::IsItemActive();
    ImGui::SameLine();
    if (number_field("h", st.h)) rect({}, {}, {}, st.h);
    typing |= ImGui::IsItemActive();
    ImGui::SameLine();
    ImGui::Checkbox("keep proportions", &st.keep);
    ImGui::SetNextItemWidth(-90);
    ImGui::InputText("Module!Name", st.name.data(), st.name.size());
    if (ImGui::IsItemDeactivatedAfterEdit()) out.push_back(cmd::SetName{st.name.data()});
    typing |= ImGui::IsItemActive();
    ImGui::SetNextItemWidth(-90);
    ImGui::InputTextWithHint("parameters", "after the height, as the gauge reads them", st.parameters.data(),
                             st.parameters.size());
    if (ImGui::IsItemDeactivatedAfterEdit()) out.push_back(cmd::SetParameters{st.parameters.data()});
    typing |= ImGui::IsItemActive();
    st.typing = typing;
    // Comes after `typing` is stored, so typing in the search box does not stop the fields above
    // from refilling.
    gauge_list(session, st, out);
}

void gauge_list_section(const Editor& e, Commands& out) {
    // Restacking works on one gauge; with none or several selected this is -1 and the buttons are
    // disabled.
    const int one = e.selection().size() == 1 ? e.selected() : -1;
    ImGui::BeginDisabled(one < 0);
    // Negative moves go towards the back and positive ones towards the front; the two ends are
    // asked for as a move of 1000.
    if (ImGui::SmallButton("to back")) out.push_back(cmd::Restack{-1000});
    ImGui::SameLine();
    if (ImGui::SmallButton("back")) out.push_back(cmd::Restack{-1});
    ImGui::SameLine();
    if (ImGui::SmallButton("forward")) out.push_back(cmd::Restack{1});
    ImGui::SameLine();
    if (ImGui::SmallButton("to front")) out.push_back(cmd::Restack{1000});
    ImGui::EndDisabled();
    ImGui::SameLine();
    ImGui::TextDisabled("(renumbers: drawn in gaugeNN order)");
    ImGui::BeginChild("gauges", ImVec2(0, 0), true);
    const PlacedWindow& w = e.placed();
    for (size_t i = 0; i < w.gauges.size(); ++i) {
        const int n = static_cast<int>(i);
        const PlacedGauge& g = w.gauges[i];
        const GaugePlacement& p = *g.placement;
        // Each row has a checkbox labelled "##shown", and ImGui tells widgets apart by their IDs,
        // so the row's index is mixed in to keep them distinct.
        ImGui::PushID(n);
        bool shown = !e.hidden(n);
        // The checkbox has already flipped `shown` by the time it returns true, so the command
        // carries the opposite of the new tick.
        if (ImGui::Checkbox("##shown", &shown)) out.push_back(cmd::Hide{n, !shown});
        if (ImGui::IsItemHovered()) ImGui::SetTooltip("shown while editing (the file keeps it either way)");
        ImGui::SameLine();
        // Wholly outside the panel, where touching an edge counts as outside: at x -50 a gauge 50
        // wide ends at 0 and is marked, while one 51 wide still shows a pixel and is not.
        const bool outside = g.x + g.width <= 0 || g.y + g.height <= 0 || g.x >= w.width || g.y >= w.height;
        char label[160];
        std::snprintf(label, sizeof label, "%-8s %s!%s  %.0f,%.0f %.0fx%.0f%s", p.key.c_str(), p.module.c_str(),
                      p.gauge.c_str(), g.x, g.y, g.width, g.height, outside ? "  (outside)" : "");
        // The second value says that Ctrl or Shift was held, which sets this click apart from a
        // plain one that names just this gauge.
        if (ImGui::Selectable(label, e.is_selected(n)))
            out.push_back(cmd::SelectGauges{{n}, ImGui::GetIO().KeyCtrl || ImGui::GetIO().KeyShift});
        ImGui::PopID();
    }
    ImGui::EndChild();
}

// As many lines as there are problems, and one line when there are none, so
// that the sections below stay where they were as problems come and go.
void problems_section(const std::vector<LayoutProblem>& problems) {
    if (problems.empty()) {
        ImGui::TextDisabled("layout: no problems");
        return;
    }
    // The push and the pop below both lie after the early return, which keeps ImGui's style stack
    // balanced.
    ImGui::PushStyleColor(ImGuiCol_Text, IM_COL32(255, 150, 90, 255));
    for (const LayoutProblem& p : problems) ImGui::TextWrapped("layout: %s", p.message.c_str());
    ImGui::PopStyleColor();
}

// Looks up what was sent by placed gauge and rectangle together, since rectangle numbers alone can
// repeat between gauges. A spot with no entry passes an empty text to spot_sends.
void spot_legend(const std::vector<ClickSpot>& spots, const std::string& gauge, int index, const SpotsSent& sent) {
    ImGui::Text("Click spots of %s", gauge.c_str());
    for (const ClickSpot& s : spots) {
        const auto it = sent.find({index, s.rect});
        ImGui::BulletText("%d  %s", s.rect, spot_sends(s, it == sent.end() ? "" : it->second).c_str());
    }
}

void inspector_section(Session& session, int gauge, const SpotsSent& sent) {
    const PlacedWindow& w = session.window();
    // Nothing chosen and an index outside the current window end up here alike, before anything is
    // indexed.
    if (gauge < 0 || gauge >= static_cast<int>(w.gauges.size())) {
        ImGui::TextDisabled("click a gauge (or I over it) to inspect it");
        return;
    }
    const PlacedGauge& g = w.gauges[static_cast<size_t>(gauge)];
    const GaugePlacement& p = *g.placement;
    ImGui::Text("%s", g.gauge.c_str());
    // Width and height are optional and are shown only as far as they are given: a width of 120
    // without a height adds ", 120". A height is shown only along with a width. The joined string
    // is a temporary that lives until the end of the whole call, so its c_str() stays valid for
    // the formatting.
    ImGui::TextDisabled(
        "line %d: %s=%s!%s, %d, %d%s", p.line, p.key.c_str(), p.module.c_str(), p.gauge.c_str(), p.x, p.y,
        p.width ? (", " + std::to_string(*p.width) + (p.height ? ", " + std::to_string(*p.height) : "")).c_str() : "");
    ImGui::Text("at %.0f,%.0f, %.0fx%.0f on the panel", g.x, g.y, g.width, g.height);
    // The instance number is separate from the placed index: `id` reaches the running gauge
    // through the host, while `gauge` is the key for `sent` and the frame. Below zero there is no
    // instance to ask, so only the placement above is shown.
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
        // The list says which tokens were read; the values are the simulator's current ones, not
        // those at the time of reading. Tokens the catalogue does not know are left out.
        for (int32_t t : info.tokens_read)
            if (const TokenInfo* ti = find_token(t))
                ImGui::Text("%-26s %s", ti->name, format_token_value(*ti, host.sim().value(t)).c_str());
        ImGui::TreePop();
    }
    if (ImGui::TreeNodeEx("Click spots", ImGuiTreeNodeFlags_DefaultOpen)) {
        for (const ClickSpot& s : click_spots(host.instance(id).gauge())) {
            // The empty text leaves the last click out of this line, because it gets a line of its
            // own below.
            ImGui::BulletText("%d  %s", s.rect, spot_sends(s, "").c_str());
            if (const auto it = sent.find({gauge, s.rect}); it != sent.end())
                ImGui::TextDisabled("     last click sent: %s", it->second.c_str());
        }
        ImGui::TreePop();
    }
    if (ImGui::TreeNode("Elements")) {
        // Indexed by the numeric value of FrameItem::Kind, so the names must stay in the order of
        // that enum, and a new kind needs an entry here.
        static const char* kinds[] = {"static image", "needle", "string", "slider", "icon", "moving image", "sprite"};
        const Frame& f = session.frame(gauge);
        for (const FrameItem& item : f.items) {
            const char* kind = kinds[static_cast<int>(item.kind)];
            if (item.kind == FrameItem::Kind::String)
                ImGui::Text("%2d %-13s \"%s\"", item.element_index, kind, item.text.c_str());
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
    // Remembers a clicked "x" until the loop is done; -1 stands for none, so token numbers are
    // taken to be zero or more.
    int32_t drop = -1;
    for (const auto& [token, points] : history.series()) {
        const TokenInfo* t = find_token(token);
        if (!t) continue;
        // Every row uses the same labels "x" and "##plot"; the token number keeps their ImGui IDs
        // apart.
        ImGui::PushID(token);
        if (ImGui::SmallButton("x")) drop = token;
        ImGui::SameLine();
        ImGui::Text("%-24s %s", t->name, format_token_value(*t, session.host().sim().value(token)).c_str());
        // The last minute, or everything when scrubbing a scenario.
        const double from = scrubbing ? 0 : now - TokenHistory::kWindow;
        std::vector<float> values;
        for (const auto& [time, v] : points)
            if (time >= from) values.push_back(static_cast<float>(v));
        // A series may have no point in the range. minmax_element would then return end iterators,
        // which must not be dereferenced.
        if (!values.empty()) {
            const auto [lo, hi] = std::minmax_element(values.begin(), values.end());
            char overlay[64];
            std::snprintf(overlay, sizeof overlay, "%.4g .. %.4g", *lo, *hi);
            ImGui::SetNextItemWidth(-1);
            // FLT_MAX for both limits lets ImGui scale the plot to the lowest and highest value,
            // matching the overlay. Only values are passed, so points are spaced evenly by their
            // order, not by their time.
            ImGui::PlotLines("##plot", values.data(), static_cast<int>(values.size()), 0, overlay, FLT_MAX, FLT_MAX,
                             ImVec2(0, 50));
        }
        ImGui::PopID();
    }
    if (drop >= 0) out.push_back(cmd::Pin{drop, false});
}

void help_window(bool open, Commands& out) {
    if (!open) return;
    // Placed only when it appears, so it can be moved while open; its position is not saved.
    ImGui::SetNextWindowPos(ImVec2(40, 40), ImGuiCond_Appearing);
    bool stays = true;
    ImGui::Begin("Keys (F1 or ? to close)", &stays,
                 ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoSavedSettings);
    // The close button clears `stays`, but whether the window is open belongs to the caller, so
    // closing is requested by command. The window is still drawn to its end in this frame, because
    // Begin must be matched by End.
    if (!stays) out.push_back(cmd::ShowHelp{false});
    if (ImGui::BeginTable("keys", 2)) {
        for (const auto& [key, what] : key_help()) {
            ImGui::TableNextRow();
            ImGui::TableNextColumn();
            // Shows the text as it is, so a percent sign among the keys needs no escaping.
            ImGui::TextUnformatted(key);
            ImGui::TableNextColumn();
            ImGui::TextUnformatted(what);
        }
        ImGui::EndTable();
    }
    ImGui::End();
}

}  // namespace wex::view
