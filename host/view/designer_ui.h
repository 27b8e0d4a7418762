// host/view/designer_ui.h — the designer's parts of the side panel and what the
// window draws over the panel: the edit overlay, the gauge palette, layout
// problems, the inspector, the watch list with its plots, and the keys.
//
// All of it is Dear ImGui over models that know nothing of it: the Editor
// (host/view/editor.h), the Session, and the TokenHistory below.
#pragma once

#include <imgui.h>

#include <deque>
#include <map>
#include <string>
#include <vector>

#include "host/view/editor.h"
#include "host/view/session.h"

namespace wex::view {

// [SECTION] Watch ------------------------------------------------------------------------

// Pinned tokens and their values over simulated time: the last minute while
// playing; everything kept since the start (thinned) for a scenario scrubbed.
class TokenHistory {
public:
    static constexpr double kWindow = 60;  // seconds shown while playing
    void pin(int32_t token);
    void unpin(int32_t token);
    bool pinned(int32_t token) const { return series_.count(token) != 0; }
    const std::map<int32_t, std::deque<std::pair<double, double>>>& series() const { return series_; }
    // Takes the pinned tokens' values at time `t`; a time before the last one
    // (a restart, a seek back) drops what lies after it.
    void sample(double t, Simulator& sim);

private:
    std::map<int32_t, std::deque<std::pair<double, double>>> series_;
};

// [SECTION] Parts ------------------------------------------------------------------------

// Where the panel is on screen, for drawing over it.
struct Screen {
    Layout layout;
    ImDrawList* draw = nullptr;
    ImVec2 at(double px, double py) const {
        return ImVec2(static_cast<float>(layout.origin_x + px * layout.scale), static_cast<float>(layout.origin_y + py * layout.scale));
    }
};

// Outlines of every gauge, the selection with its resize handle, snap guides.
void draw_edit_overlay(const Screen& s, const Editor& e);
// Red outlines of the gauges a layout problem names.
void draw_problem_outlines(const Screen& s, const PlacedWindow& w, const std::vector<LayoutProblem>& problems);

// The edit section: mode, grid, undo/redo, the selected line, the palette.
// `palette_drag` is set to a gauge name while one is dragged out of the palette.
void edit_section(Editor& e, Session& session, std::string& palette_drag);
void problems_section(const std::vector<LayoutProblem>& problems);
// What each spot (placed gauge, rectangle) sent when it was last clicked.
using SpotsSent = std::map<std::pair<int, int>, std::string>;
// The inspector of one placed gauge.
void inspector_section(Session& session, int gauge, const SpotsSent& sent);
// The legend of the click spots of one gauge, beside the panel.
void spot_legend(const std::vector<ClickSpot>& spots, const std::string& gauge);
void watch_section(Session& session, TokenHistory& history, bool scrubbing);
// F1 / ?: the keys.
void help_window(bool& open);

}  // namespace wex::view
