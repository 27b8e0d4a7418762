// host/view/windows_ui.h — the side panel's panel and window parts: open
// another panel (a path field and the recent panels), and, editing, the
// window's own keys, its picture from the panel's folder, windows added and
// removed.
//
// Dear ImGui over the Designer, read only: what is asked for goes into `out`
// as commands.
#pragma once

#include <array>
#include <string>

#include "host/view/designer.h"
#include "host/view/designer_ui.h"

namespace wex::view {

// What only the widgets hold: the text being typed, and the keys it was
// filled from (filled again when the window or its keys change).
struct WindowsUiState {
    std::array<char, 512> open{};
    std::string filled_from;
    std::array<char, 128> title{}, ident{}, texture{};
    int size[2] = {0, 0}, pixels[2] = {0, 0};
};

void open_section(const Designer& d, WindowsUiState& st, Commands& out);
void window_keys_section(const Designer& d, WindowsUiState& st, Commands& out);

}  // namespace wex::view
