// host/view/side_panel.h — what the window's shell draws with Dear ImGui: the
// side panel (transport, windows, messages, the designer's sections, the
// variable browser, the key-event log) and the dialogs over the panel.
//
// Everything is read from the Designer; what the designer asks for by a
// widget goes into `out` as commands, applied after the frame. The sections
// keep their places: each has a fixed height, so nothing moves under the
// pointer as messages, inspector lines or watched tokens come and go.
#pragma once

#include <imgui.h>

#include <array>
#include <cstdint>

#include "host/view/designer.h"
#include "host/view/designer_ui.h"
#include "host/view/windows_ui.h"

namespace wex::view {

// What only the widgets hold: text being typed.
struct SidePanelState {
    ImGuiTextFilter filter;
    // A value being typed (ctrl+click on a slider): its token, the text so
    // far, and the frame the typing began.
    int32_t typing = -1;
    std::array<char, 64> typed{};
    int typing_from = 0;
    std::array<char, 512> save_as{};  // the Save As field
    PropertiesState properties;
    WindowsUiState windows;  // Open, and the window's own keys
};

void side_panel(Designer& d, SidePanelState& state, float x, float width, float height, Commands& out);
// The dialog the designer asks, in the middle of the panel's area.
void dialog_window(const Dialog& dialog, float area_width, Commands& out);
// A lasting warning over the panel, with the Save As field.
void banner_window(const std::string& banner, SidePanelState& state, Commands& out);

}  // namespace wex::view
