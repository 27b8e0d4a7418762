// host/view/designer_ui.h — the designer's parts of the side panel and what the
// window draws over the panel: the edit overlay, the gauge palette, layout
// problems, the inspector, the watch list with its plots, and the keys.
//
// All of it is Dear ImGui over models that know nothing of it: the Editor
// (host/view/editor.h), the Session and the TokenHistory. Nothing here changes
// them: what a widget asks for goes into `out` as a command for the Designer.
#pragma once

#include <imgui.h>

#include <array>
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "host/view/commands.h"
#include "host/view/editor.h"
#include "host/view/session.h"
#include "host/view/token_history.h"

namespace wex::view {

// [SECTION] Parts ------------------------------------------------------------------------

// What each spot (placed gauge, rectangle) sent when it was last clicked.
using SpotsSent = std::map<std::pair<int, int>, std::string>;

// Where the panel is on screen, for drawing over it.
struct Screen {
    Layout layout;
    ImDrawList* draw = nullptr;
    ImVec2 at(double px, double py) const {
        return ImVec2(static_cast<float>(layout.origin_x + px * layout.scale),
                      static_cast<float>(layout.origin_y + py * layout.scale));
    }
};

// Outlines of every gauge, the selection with its resize handle, snap guides.
void draw_edit_overlay(const Screen& s, const Editor& e);
// Red outlines of the gauges a layout problem names.
void draw_problem_outlines(const Screen& s, const PlacedWindow& w, const std::vector<LayoutProblem>& problems);

using Commands = std::vector<Command>;

// The edit section: mode, grid, undo/redo, the selected line, the palette
// (a gauge held down there is being dragged: PaletteDrag), Save As.
// `save_as` is the path typed so far.
void edit_section(const Editor& e, Session& session, bool dragging, std::array<char, 512>& save_as, Commands& out);
// What the properties box holds while a field is typed in: the values being
// typed, taken from the gauge again whenever no field is being typed in.
struct PropertiesState {
    int gauge = -1;
    std::string line;  // the gauge's line the fields were filled from
    bool typing = false;
    int x = 0, y = 0, w = 0, h = 0;
    bool keep = true;
    std::array<char, 128> name{};
    std::array<char, 256> parameters{};
    ImGuiTextFilter filter;  // the list of the module's gauges
};
// The one gauge selected: place and size, name (with the module's gauges to
// swap it for), parameters as typed, its line and comment.
void properties_section(const Editor& e, Session& session, PropertiesState& st, Commands& out);
// The window's gauges in drawing order, first drawn first: select (hidden
// or outside ones too), show or hide while editing, restack.
void gauge_list_section(const Editor& e, Commands& out);
void problems_section(const std::vector<LayoutProblem>& problems);
// The inspector of one placed gauge.
void inspector_section(Session& session, int gauge, const SpotsSent& sent);
// The legend of the click spots of one gauge (placed gauge `index`), beside the panel.
void spot_legend(const std::vector<ClickSpot>& spots, const std::string& gauge, int index, const SpotsSent& sent);
void watch_section(Session& session, const TokenHistory& history, bool scrubbing, Commands& out);
// F1 / ?: the keys.
void help_window(bool open, Commands& out);

}  // namespace wex::view
