// host/view/window.h — `wexpanel view`: the live window.
//
// An SDL2 window with the panel on the left, drawn by the host's renderer at
// the window's own pixel size (sharp at any size), and a Dear ImGui side panel
// on the right: transport, overlays, the designer's sections, the variable
// browser and the key-event log. What the window does is decided by the
// designer controller (host/view/designer.h); this is its shell, which turns
// SDL events into the controller's commands and draws what it says.
//
// The keys are listed by key_help() (F1 in the window). Closing with unsaved
// edits asks (Esc twice in a row discards); SIGINT, SIGTERM and SIGHUP keep
// them in a recovery file beside the panel and end with 128 + the signal.
//
// A panel.cfg that does not load at the start opens the window with its error
// and waits for the file to be mended (closing before then is a failure).
//
// What the window does is also written, one line each, to `out`: the layout
// once it shows ("view: ...", always the first line), every key event, presses
// and releases, pointer shapes, reloads and their errors, saved pictures.
// Scripts and tests read it.
#pragma once

#include <optional>
#include <ostream>
#include <string>

#include "host/render/bitmaps.h"
#include "host/view/session.h"

namespace wex::view {

struct ViewOptions {
    SessionSource source;
    std::optional<double> scale;                   // fixed scale; default: fit the window
    std::string shots = ".";                       // where S writes its pictures
    double quit_after = 0;                         // > 0: close after this many wall-clock seconds
    bool poll_files = false;                       // watch by modification times, not inotify
    bool edit = false;                             // start in edit mode
    std::string record;                            // record the session into this scenario file
    std::optional<std::pair<int, int>> new_panel;  // --new: the main window's size
};

// The reason the window cannot open here, or "" when it can: a display (X11
// or Wayland) is needed unless SDL is told to use a driver that needs none.
std::string display_problem();

// Runs the window until it is closed. Throws std::runtime_error when it cannot
// start (no display, a gauge or scenario that does not load) or closes before
// a broken panel was mended.
int run_view(const ViewOptions& options, const BitmapStore& bitmaps, std::ostream& out);

}  // namespace wex::view
