// host/view/windows_ui.cpp — another panel, and the edited window's own keys.
#include "host/view/windows_ui.h"

#include <imgui.h>

#include <algorithm>
#include <cstring>

#include "host/render/window_keys.h"

namespace wex::view {

namespace {

// Zeroes the whole buffer before copying at most 127 bytes. std::string::copy writes no end mark
// itself, so the zeroes both close the text and clear what a longer earlier text left behind it. A
// text of 200 bytes shows its first 127.
void fill(std::array<char, 128>& field, const std::string& text) {
    field.fill(0);
    text.copy(field.data(), field.size() - 1);
}

// The keys the fields show, as one text: they are filled again when it changes.
std::string signature(const PanelWindow& w) {
    std::string s = w.section + "|" + w.title;
    for (const std::string& k : window_key_lines(w)) s += "|" + k;
    return s;
}

// Queues the whole set of keys, not one change. Callers alter one key in a copy of the current
// window, so the others go along with the values they already have.
void send(const PanelWindow& keys, Commands& out) { out.push_back(cmd::SetWindowKeys{keys}); }

// The window's own colour (or none: the panel grey), and its picture: one of
// the panel folder's own, or none.
void colour_and_picture(const Designer& d, const PanelWindow& w, Commands& out) {
    PanelWindow keys = w;
    bool own_colour = w.background.has_value();
    // Ticking gives the window the default panel colour as its own; unticking drops the key. The
    // comma keeps the send inside the unbraced if, so nothing is queued unless the box changed.
    if (ImGui::Checkbox("##colour", &own_colour))
        keys.background = own_colour ? std::optional<uint32_t>(kDefaultPanelColour) : std::nullopt, send(keys, out);
    ImGui::SameLine();
    const uint32_t rgb = w.background.value_or(kDefaultPanelColour);
    // Unpacks 0xRRGGBB into the 0 to 1 range the picker wants: 0x804020 gives 128, 64 and 32, each
    // over 255.
    float colour[3] = {(rgb >> 16 & 0xff) / 255.0f, (rgb >> 8 & 0xff) / 255.0f, (rgb & 0xff) / 255.0f};
    ImGui::BeginDisabled(!own_colour);
    ImGui::SetNextItemWidth(200);
    ImGui::ColorEdit3("background_color", colour, ImGuiColorEditFlags_Uint8 | ImGuiColorEditFlags_NoInputs);
    if (ImGui::IsItemDeactivatedAfterEdit()) {
        // Rounds instead of cutting off, so that a channel unpacked above comes back as the same
        // byte; 0.5 becomes 127.5 + 0.5 = 128.
        const auto byte = [](float v) { return static_cast<uint32_t>(std::clamp(v, 0.0f, 1.0f) * 255 + 0.5f); };
        keys.background = byte(colour[0]) << 16 | byte(colour[1]) << 8 | byte(colour[2]);
        send(keys, out);
    }
    ImGui::EndDisabled();
    ImGui::SetNextItemWidth(200);
    if (ImGui::BeginCombo("file (picture)", w.picture.empty() ? "(none)" : w.picture.c_str())) {
        if (ImGui::Selectable("(none)", w.picture.empty())) keys.picture.clear(), send(keys, out);
        // Asked for only while the list is open, since BeginCombo returns false for a closed one.
        const std::vector<std::string> pictures = d.pictures();
        if (pictures.empty()) ImGui::TextDisabled("no .bmp in the panel's folder");
        for (const std::string& p : pictures)
            if (ImGui::Selectable(p.c_str(), p == w.picture)) keys.picture = p, send(keys, out);
        ImGui::EndCombo();
    }
}

}  // namespace

void open_section(const Designer& d, WindowsUiState& st, Commands& out) {
    ImGui::SetNextItemWidth(-70);
    const bool typed = ImGui::InputTextWithHint("##open", "path of another panel.cfg", st.open.data(), st.open.size(),
                                                ImGuiInputTextFlags_EnterReturnsTrue);
    ImGui::SameLine();
    // With EnterReturnsTrue the field reports Enter, not every keystroke. Button and Enter do the
    // same, and an empty field sends nothing.
    if ((ImGui::Button("Open") || typed) && st.open[0]) out.push_back(cmd::OpenPanel{st.open.data()});
    ImGui::SameLine();
    if (ImGui::BeginCombo("##recent", "recent", ImGuiComboFlags_NoPreview)) {
        if (d.recent().empty()) ImGui::TextDisabled("no panel opened yet");
        for (const std::string& r : d.recent())
            if (ImGui::Selectable(r.c_str(), r == d.panel_path())) out.push_back(cmd::OpenPanel{r});
        ImGui::EndCombo();
    }
}

void window_keys_section(const Designer& d, WindowsUiState& st, Commands& out) {
    const Editor* e = d.editor();
    // Without an editor there are no window keys to show, so the section draws nothing.
    if (!e) return;
    const PanelWindow& w = e->window();
    // Refilling waits until no widget is active, or it would overwrite text being typed. The old
    // signature stays until then, so the refill is put off, not lost.
    if (signature(w) != st.filled_from && !ImGui::IsAnyItemActive()) {
        st.filled_from = signature(w);
        fill(st.title, w.title);
        fill(st.ident, w.ident);
        fill(st.texture, w.texture);
        // A window without its own size shows the size it is placed at; missing pixel sizes show
        // as 0.
        st.size[0] = w.size_w.value_or(e->placed().width), st.size[1] = w.size_h.value_or(e->placed().height);
        st.pixels[0] = w.pixel_w.value_or(0), st.pixels[1] = w.pixel_h.value_or(0);
    }
    PanelWindow keys = w;
    ImGui::Text("[%s]", w.section.c_str());
    ImGui::SameLine();
    if (ImGui::SmallButton("+ window")) out.push_back(cmd::AddWindow{false});
    ImGui::SameLine();
    if (ImGui::SmallButton("+ VC section")) out.push_back(cmd::AddWindow{true});
    ImGui::SameLine();
    // The last window cannot be removed: the button needs at least two.
    ImGui::BeginDisabled(e->panel().windows.size() < 2);
    if (ImGui::SmallButton("remove it")) out.push_back(cmd::RemoveWindow{});
    ImGui::EndDisabled();
    // Each field is one edit when it is left (or Enter pressed).
    if (!w.virtual_cockpit) {
        ImGui::SetNextItemWidth(200);
        ImGui::InputText("title", st.title.data(), st.title.size());
        if (ImGui::IsItemDeactivatedAfterEdit()) keys.title = st.title.data(), send(keys, out);
    }
    ImGui::SetNextItemWidth(200);
    ImGui::InputInt2("size_mm", st.size);
    // Both numbers are sent even when one was edited, so a size that was only a fallback on screen
    // becomes an explicit key.
    if (ImGui::IsItemDeactivatedAfterEdit()) keys.size_w = st.size[0], keys.size_h = st.size[1], send(keys, out);
    if (w.virtual_cockpit) {
        ImGui::SetNextItemWidth(200);
        ImGui::InputInt2("pixel_size", st.pixels);
        if (ImGui::IsItemDeactivatedAfterEdit())
            keys.pixel_w = st.pixels[0], keys.pixel_h = st.pixels[1], send(keys, out);
        ImGui::SetNextItemWidth(200);
        ImGui::InputText("texture", st.texture.data(), st.texture.size());
        if (ImGui::IsItemDeactivatedAfterEdit()) keys.texture = st.texture.data(), send(keys, out);
    }
    if (!w.virtual_cockpit) {  // a texture has no place on the screen
        int position = w.position;
        ImGui::SetNextItemWidth(90);
        // Stepping up from 8 gives 9, which is not sent. The local is read from the window again
        // on the next frame, so a refused value is not kept.
        if (ImGui::InputInt("position", &position) && position >= 0 && position <= 8)
            keys.position = position, send(keys, out);
        ImGui::SameLine();
        bool visible = w.visible;
        if (ImGui::Checkbox("visible", &visible)) keys.visible = visible, send(keys, out);
    }
    ImGui::SetNextItemWidth(200);
    ImGui::InputText("ident", st.ident.data(), st.ident.size());
    if (ImGui::IsItemDeactivatedAfterEdit()) keys.ident = st.ident.data(), send(keys, out);
    colour_and_picture(d, w, out);
}

}  // namespace wex::view
