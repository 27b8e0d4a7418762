// host/view/side_panel.cpp — the side panel and the dialogs, in Dear ImGui.
//
// Index
//   [SECTION] The variable browser
//   [SECTION] The side panel
//   [SECTION] Over the panel
#include "host/view/side_panel.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "host/simulator/names.h"
#include "host/simulator/simulator.h"
#include "host/simulator/token_catalogue.h"

namespace wex::view {

namespace {

// [SECTION] The variable browser -----------------------------------------------------------

// The value shown as a slider's whole text (a slider format with no conversion in it).
std::string slider_text(const TokenInfo& t, double value) {
    // The caller hands the result to ImGui as a printf-style format, so a percent sign in the text
    // has to be doubled: "45%" becomes "45%%" and shows as "45%". A single one would be read as
    // the start of a conversion.
    std::string text;
    for (const char c : format_token_value(t, value)) {
        text += c;
        if (c == '%') text += '%';
    }
    return text;
}

// A value being typed in place of its slider; true while it is.
bool typed_value(const TokenInfo& t, SidePanelState& st, Commands& out) {
    // One token at most is typed at a time: st.typing holds its number, or -1 for none, and every
    // other row falls through to its usual widget.
    if (st.typing != t.number) return false;
    // The focus goes to the next widget submitted, so this must come before InputText, and in one
    // frame only: asking again each frame would keep the field from ever losing focus.
    if (ImGui::GetFrameCount() == st.typing_from) ImGui::SetKeyboardFocusHere();
    if (ImGui::InputText("##typed", st.typed.data(), st.typed.size(),
                         ImGuiInputTextFlags_EnterReturnsTrue | ImGuiInputTextFlags_AutoSelectAll)) {
        out.push_back(cmd::SetTokenText{t.number, st.typed.data()});
        st.typing = -1;
    } else if (!ImGui::IsItemActive() && ImGui::GetFrameCount() > st.typing_from + 1) {
        st.typing = -1;  // Escape, or a click elsewhere
    }
    return true;
}

// A token's value: a slider over its range, or a text field for the kinds
// that have none (words); ctrl+click on a slider types a value instead.
void value_widget(const Simulator& sim, const TokenInfo& t, SidePanelState& st, Commands& out) {
    // Read from the simulator every frame. The widgets below edit local copies, and a change
    // leaves only as a command in `out`.
    const double value = sim.value(t.number);
    // Set before typed_value() so that whichever widget comes next, typed field, word field or
    // slider, fills the column.
    ImGui::SetNextItemWidth(-1);
    if (typed_value(t, st, out)) return;
    if (!t.has_range()) {
        // The buffer is refilled from the simulator each frame; ImGui keeps its own copy of the
        // text while the field is being edited, so typing is not overwritten. string::copy writes
        // no terminator: the zeroed array and the limit of size - 1 (63 characters) provide it.
        std::array<char, 64> text{};
        const std::string written = token_value_text(t, value);
        written.copy(text.data(), text.size() - 1);
        if (ImGui::InputText("##v", text.data(), text.size(), ImGuiInputTextFlags_EnterReturnsTrue))
            out.push_back(cmd::SetTokenText{t.number, text.data()});
        if (ImGui::IsItemHovered()) ImGui::SetTooltip("%s", format_token_value(t, value).c_str());
        return;
    }
    const std::string shown = slider_text(t, value);
    bool changed = false;
    double moved = value;
    if (t.kind == ValueKind::Enumeration) {
        // Rounded and clamped before the cast, so the slider starts on a valid entry: with a range
        // of 0 to 4, 2.6 gives 3 and 7 gives 4. This alone does not alter the token; only a drag
        // sends a value.
        int index = static_cast<int>(std::clamp(std::round(value), t.low, t.high));
        // NoInput turns off ImGui's own ctrl+click text entry, which would compete with the typed
        // field opened below.
        changed = ImGui::SliderInt("##v", &index, static_cast<int>(t.low), static_cast<int>(t.high), shown.c_str(),
                                   ImGuiSliderFlags_NoInput);
        moved = index;
    } else {
        changed = ImGui::SliderScalar("##v", ImGuiDataType_Double, &moved, &t.low, &t.high, shown.c_str(),
                                      ImGuiSliderFlags_NoInput);
    }
    // IsItemHovered refers to the slider just submitted, whichever branch drew it, so no other
    // widget may come in between.
    if (ImGui::IsItemHovered() && ImGui::GetIO().KeyCtrl && ImGui::IsMouseClicked(ImGuiMouseButton_Left)) {
        st.typing = t.number;
        // This frame's slider is already drawn; the text field first takes its place in the next
        // frame, which is when the focus must be asked for.
        st.typing_from = ImGui::GetFrameCount() + 1;
        st.typed.fill(0);
        token_value_text(t, value).copy(st.typed.data(), st.typed.size() - 1);
        return;  // the click types; it does not move the slider
    }
    if (changed) out.push_back(cmd::SetToken{t.number, moved});
}

void variable_browser(Designer& d, SidePanelState& st, Commands& out) {
    st.filter.Draw("filter##tokens", 200);
    ImGui::SameLine();
    ImGui::TextDisabled("ctrl+click: type");
    // EndTable may be called only when BeginTable returned true, hence the early return.
    if (!ImGui::BeginTable("tokens", 3, ImGuiTableFlags_ScrollY | ImGuiTableFlags_RowBg | ImGuiTableFlags_BordersInnerV,
                           ImVec2(0, 300)))
        return;
    ImGui::TableSetupScrollFreeze(0, 1);
    ImGui::TableSetupColumn("token", ImGuiTableColumnFlags_WidthFixed, 170);
    ImGui::TableSetupColumn("value", ImGuiTableColumnFlags_WidthStretch);
    ImGui::TableSetupColumn("unit", ImGuiTableColumnFlags_WidthFixed, 100);
    ImGui::TableHeadersRow();
    const Simulator& sim = d.session().host().sim();
    for (const TokenInfo& t : token_catalogue()) {
        // A row stays when either its name or its unit passes, so typing a unit lists the tokens
        // measured in it.
        if (!st.filter.PassFilter(t.name) && !st.filter.PassFilter(t.unit)) continue;
        // Every row uses the same labels ("##v", "##typed", "pin"). The token number on the ID
        // stack keeps them apart; without it, rows would share one widget state.
        ImGui::PushID(t.number);
        ImGui::TableNextRow();
        ImGui::TableNextColumn();
        ImGui::TextUnformatted(t.name);
        if (ImGui::IsItemHovered()) ImGui::SetTooltip("token %d: %s (right-click: watch)", t.number, t.unit);
        if (ImGui::BeginPopupContextItem("pin")) {
            const bool pinned = d.history().pinned(t.number);
            // The command carries the wanted state, the opposite of the one the menu showed.
            if (ImGui::MenuItem(pinned ? "Stop watching" : "Watch and plot"))
                out.push_back(cmd::Pin{t.number, !pinned});
            ImGui::EndPopup();
        }
        ImGui::TableNextColumn();
        value_widget(sim, t, st, out);
        ImGui::TableNextColumn();
        ImGui::TextDisabled("%s", t.unit);
        ImGui::PopID();
    }
    ImGui::EndTable();
}

void key_log(Designer& d) {
    const auto& log = d.session().host().sim().key_log();
    // A size of 0 by 0 takes all the room left in the window, so this has to be the last thing in
    // the side panel. EndChild is called whatever BeginChild returns.
    ImGui::BeginChild("keylog", ImVec2(0, 0), true);
    int shown = 0;
    // Walks from the newest record back. The test comes before the decrement, so three records
    // give 2, 1, 0 and an empty log gives none; the cap of 300 lines bounds the work per frame as
    // the log grows.
    for (size_t i = log.size(); i-- > 0 && shown < 300; ++shown) {
        const KeyEventRecord& r = log[i];
        const KeyEventInfo* k = find_key_event(r.event);
        ImGui::Text("%7.2f  %-24s %s  %u  %s", r.time, k ? k->name : "(unknown)", hex(r.event).c_str(), r.parameter,
                    source_name(r.source));
    }
    if (log.empty()) ImGui::TextDisabled("no key events yet: click a knob");
    ImGui::EndChild();
}

// [SECTION] The side panel ----------------------------------------------------------------

// The title, the windows of the panel.cfg, and the buttons.
void transport(Designer& d, SidePanelState& st, Commands& out) {
    Session& session = d.session();
    ImGui::TextUnformatted(session.title().c_str());
    ImGui::SameLine();
    ImGui::TextDisabled("(F1: keys, Tab: hide, drag its edge: wider)");
    // Editing, the edited panel's windows, those not saved yet too.
    const Panel& panel = d.editor() ? d.editor()->panel() : session.panel().panel();
    // While editing, the list appears even for a single window. A gauge shown alone has no
    // panel.cfg windows to choose from.
    if ((panel.windows.size() > 1 || d.editor()) && session.source().gauge.empty()) {
        const PanelWindow* shown = session.window().window;
        ImGui::SetNextItemWidth(-60);
        if (ImGui::BeginCombo("window", (shown->title + "  [" + shown->section + "]").c_str())) {
            for (const PanelWindow& w : panel.windows) {
                // Compared by number and kind, not by address: when editing, `panel` is the
                // editor's, while `shown` comes from the session.
                const bool is_shown = w.number == shown->number && w.virtual_cockpit == shown->virtual_cockpit;
                if (ImGui::Selectable((w.title + "  [" + w.section + "]##" + w.section).c_str(), is_shown))
                    out.push_back(cmd::SwitchWindow{w.number, w.virtual_cockpit});
            }
            ImGui::EndCombo();
        }
    }
    if (session.source().gauge.empty()) open_section(d, st.windows, out);
    if (ImGui::Button(session.playing() ? "Pause" : "Play", ImVec2(60, 0)))
        out.push_back(cmd::Play{!session.playing()});
    ImGui::SameLine();
    if (ImGui::Button("Step")) out.push_back(cmd::StepOnce{});
    ImGui::SameLine();
    if (ImGui::Button("Restart")) out.push_back(cmd::Restart{});
    ImGui::SameLine();
    if (ImGui::Button("Reload")) out.push_back(cmd::Reload{});
    ImGui::SameLine();
    if (ImGui::Button("Save")) out.push_back(cmd::SavePicture{});
    ImGui::SameLine();
    // The push here and the pop below test the same state and must agree. They do because the
    // button between them only queues a command and does not start or stop the recording itself.
    if (d.recording()) ImGui::PushStyleColor(ImGuiCol_Button, IM_COL32(190, 40, 40, 255));
    if (ImGui::Button(d.recording() ? "Stop rec" : "Record")) out.push_back(cmd::Record{!d.recording()});
    if (d.recording()) ImGui::PopStyleColor();
    ImGui::SameLine();
    if (ImGui::Button("Quit")) out.push_back(cmd::Close{"the side panel"});
}

void time_and_overlays(Designer& d, Commands& out) {
    Session& session = d.session();
    if (session.has_scenario()) {
        double t = session.time();
        // The range always includes the present time and is never empty: a 10 s scenario now at
        // 12.5 s gives 0 to 12.5, and one of length 0 at its start gives 0 to 1.
        const double t_min = 0, t_max = std::max({session.length(), session.time(), 1.0});
        ImGui::SetNextItemWidth(-60);
        if (ImGui::SliderScalar("time", ImGuiDataType_Double, &t, &t_min, &t_max, "%.1f s"))
            out.push_back(cmd::Seek{t});
    } else {
        // Without a scenario there is nothing to seek in: going back would
        // only throw away what was set by hand.
        ImGui::Text("%.0f s, no scenario", std::floor(session.time()));
    }
    float speed = static_cast<float>(session.speed());
    ImGui::SetNextItemWidth(-60);
    // On the logarithmic scale each doubling takes equal room: from 0.25 to 8 is five doublings,
    // so x1 sits two fifths of the way along instead of about a tenth.
    if (ImGui::SliderFloat("speed", &speed, static_cast<float>(Session::kMinSpeed),
                           static_cast<float>(Session::kMaxSpeed), "x%.2f", ImGuiSliderFlags_Logarithmic))
        out.push_back(cmd::Speed{speed});
    Overlays o = d.overlays();
    bool changed = ImGui::Checkbox("click spots (O)", &o.click_spots);
    ImGui::SameLine();
    // The checkbox stands left of the || so that it is drawn every time. The other way round, a
    // click on the first box would skip this one for a frame.
    changed = ImGui::Checkbox("element bounds (B)", &o.element_bounds) || changed;
    if (changed) out.push_back(cmd::ShowOverlays{o});
}

// The session's error, the status and the layout's problems, in a box of
// their own that scrolls.
void messages(Designer& d) {
    // The fixed height keeps the sections below from jumping when an error or a problem comes or
    // goes.
    ImGui::BeginChild("messages", ImVec2(0, 84), true);
    const std::string& error = d.session().error();
    if (!error.empty()) {
        ImGui::PushStyleColor(ImGuiCol_Text, IM_COL32(255, 110, 100, 255));
        ImGui::TextWrapped("%s (the last good one stays on screen)", error.c_str());
        ImGui::PopStyleColor();
    }
    ImGui::TextDisabled("%s", d.status().empty() ? "ready" : d.status().c_str());
    problems_section(d.problems());
    ImGui::EndChild();
}

// The designer's sections, each in a box of its own height.
void sections(Designer& d, SidePanelState& st, Commands& out) {
    Session& session = d.session();
    if (const Editor* e = d.editor(); e && ImGui::CollapsingHeader("Edit", ImGuiTreeNodeFlags_DefaultOpen)) {
        ImGui::BeginChild("edit", ImVec2(0, 200), false);
        // st.save_as is also the buffer behind the banner's path field, so the two places share
        // one text.
        edit_section(*e, session, d.palette_dragging(), st.save_as, out);
        ImGui::EndChild();
    }
    if (d.editor() && ImGui::CollapsingHeader("Window", ImGuiTreeNodeFlags_DefaultOpen)) {
        ImGui::BeginChild("window keys", ImVec2(0, 215), false);
        window_keys_section(d, st.windows, out);
        ImGui::EndChild();
    }
    if (const Editor* e = d.editor(); e && ImGui::CollapsingHeader("Properties", ImGuiTreeNodeFlags_DefaultOpen)) {
        ImGui::BeginChild("properties", ImVec2(0, 150), false);
        properties_section(*e, session, st.properties, out);
        ImGui::EndChild();
    }
    if (const Editor* e = d.editor();
        e && ImGui::CollapsingHeader("Gauges, in drawing order", ImGuiTreeNodeFlags_DefaultOpen)) {
        ImGui::BeginChild("gauge list", ImVec2(0, 160), false);
        gauge_list_section(*e, out);
        ImGui::EndChild();
    }
    if (ImGui::CollapsingHeader("Inspector", ImGuiTreeNodeFlags_DefaultOpen)) {
        ImGui::BeginChild("inspector", ImVec2(0, 190), false);
        const int g = d.inspected();
        // The order of the tests matters: instance_of() throws for a negative index, so g is
        // checked first, and its -1 for another module's gauge must not reach host().instance().
        if (!d.editor() && d.overlays().click_spots && g >= 0 && session.instance_of(g) >= 0)
            spot_legend(click_spots(session.host().instance(session.instance_of(g)).gauge()),
                        session.window().gauges[static_cast<size_t>(g)].gauge, g, d.spots_sent());
        inspector_section(session, g, d.spots_sent());
        ImGui::EndChild();
    }
    if (ImGui::CollapsingHeader("Watch", ImGuiTreeNodeFlags_DefaultOpen)) {
        ImGui::BeginChild("watch", ImVec2(0, 130), false);
        watch_section(session, d.history(), session.has_scenario() && !session.playing(), out);
        ImGui::EndChild();
    }
}

}  // namespace

// Drawn anew each frame, top to bottom. The functions above put what the user does into `out`
// rather than acting on it, so the later sections still see the state the earlier ones showed.
void side_panel(Designer& d, SidePanelState& st, float x, float width, float height, Commands& out) {
    ImGui::SetNextWindowPos(ImVec2(x, 0));
    ImGui::SetNextWindowSize(ImVec2(width, height));
    ImGui::Begin("workbench", nullptr,
                 ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoMove |
                     ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_NoBringToFrontOnFocus);
    transport(d, st, out);
    time_and_overlays(d, out);
    messages(d);
    sections(d, st, out);
    if (ImGui::CollapsingHeader("Variables", ImGuiTreeNodeFlags_DefaultOpen)) variable_browser(d, st, out);
    if (ImGui::CollapsingHeader("Key events, last first", ImGuiTreeNodeFlags_DefaultOpen)) key_log(d);
    ImGui::End();
}

// [SECTION] Over the panel ----------------------------------------------------------------

void dialog_window(const Dialog& dialog, float area_width, Commands& out) {
    if (dialog.kind == DialogKind::None) return;
    // The pivot of 0.5 centres the dialog on that point: in an area 800 wide its middle is at 400,
    // however wide the text makes it.
    ImGui::SetNextWindowPos(ImVec2(area_width / 2, 80), ImGuiCond_Always, ImVec2(0.5f, 0));
    // The maximum width is kept from falling below the minimum: an area 300 wide would give 260,
    // so 360 is used.
    ImGui::SetNextWindowSizeConstraints(ImVec2(360, 0), ImVec2(std::max(360.0f, area_width - 40), 600));
    ImGui::Begin(dialog.title.c_str(), nullptr,
                 ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_NoSavedSettings);
    // The window sizes itself to its content, so the text needs a wrap position of its own, held
    // between 340 and 620: an area 500 wide wraps at 440, one 1000 wide at 620.
    ImGui::PushTextWrapPos(std::max(340.0f, std::min(620.0f, area_width - 60)));
    ImGui::TextUnformatted(dialog.text.c_str());
    ImGui::PopTextWrapPos();
    bool first = true;
    for (const auto& [choice, label] : dialog.choices) {
        if (!first) ImGui::SameLine();
        first = false;
        if (ImGui::Button(label.c_str())) out.push_back(cmd::Answer{choice});
    }
    ImGui::End();
}

void banner_window(const std::string& banner, SidePanelState& st, Commands& out) {
    if (banner.empty()) return;
    ImGui::SetNextWindowPos(ImVec2(8, 40));
    // Pushed before Begin, which paints the background, and popped after End so that no other
    // window takes the colour.
    ImGui::PushStyleColor(ImGuiCol_WindowBg, IM_COL32(120, 70, 10, 235));
    ImGui::Begin("##banner", nullptr,
                 ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoSavedSettings);
    ImGui::TextUnformatted(banner.c_str());
    ImGui::SetNextItemWidth(360);
    const bool typed = ImGui::InputTextWithHint("##bannersaveas", "another path for the panel", st.save_as.data(),
                                                st.save_as.size(), ImGuiInputTextFlags_EnterReturnsTrue);
    ImGui::SameLine();
    // The button comes before `typed` so that it is still drawn in the frame Enter is pressed. An
    // empty path sends nothing either way.
    if ((ImGui::Button("Save As") || typed) && st.save_as[0]) out.push_back(cmd::SavePanelAs{st.save_as.data()});
    ImGui::End();
    ImGui::PopStyleColor();
}

}  // namespace wex::view
