// host/view/editor.h — the panel designer's layout editing, without a window.
//
// Index
//   [SECTION] Layout problems (one rule, kept apart)
//   [SECTION] Editor
//
// The editor holds the panel.cfg as read (its text and the Panel parsed from
// it) and an edited copy of one window's gauge placements. Every edit works on
// the placements in their written form — x, y and the optional width and
// height — so that what is saved keeps each line's form: a move changes only
// x and y, a resize keeping proportions writes the width alone where the line
// had no height, a free resize writes both. Sizes on screen are settled by the
// reader's own rule (place_window).
//
// Coordinates are panel pixels throughout. The window turns screen pixels into
// them and passes the snap distance in panel pixels too.
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "host/render/panel.h"

namespace wex::view {

// [SECTION] Layout problems -----------------------------------------------------------
//
// A gauge lying partly outside its window, and gauges overlapping (other than a
// stack of the same rectangle, which is meant), by the rule of layout_warnings()
// that `render` and `play` note. The window shows these as outlines and
// side-panel lines.
struct LayoutProblem {
    std::vector<int> gauges;  // indices into PlacedWindow::gauges
    std::string message;      // "file:line: ..."
};
std::vector<LayoutProblem> layout_problems(const Panel& panel, const PlacedWindow& window);

// [SECTION] Editor ----------------------------------------------------------------------

// A line the dragged gauge snapped to, for the window to draw.
struct SnapGuide {
    bool vertical = true;  // x = at (else y = at)
    double at = 0;
};

struct DragKeys {
    bool free = false;     // Shift: a resize changes width and height apart
    bool no_snap = false;  // Alt
};

// Which window an editor edits: [WindowNN] or, for a virtual cockpit view,
// [VcockpitNN] (the two share numbers).
struct WindowId {
    int number = 0;
    bool virtual_cockpit = false;
    WindowId(int n = 0, bool vc = false) : number(n), virtual_cockpit(vc) {}
    WindowId(const PanelWindow& w) : number(w.number), virtual_cockpit(w.virtual_cockpit) {}
};

// The pictures (.bmp) a window may name: in the panel's folder and two
// levels below it, relative to it, sorted.
std::vector<std::string> pictures_in_folder(const std::filesystem::path& folder);
// Why `picture` cannot be a window's `file=` of a panel in `folder` ("" when
// it can): it must be relative, lie inside the folder (no "..", no link out
// of it), and be a file there.
std::string picture_in_folder_problem(const std::filesystem::path& folder, const std::string& picture);

class Editor {
public:
    // `text` is the file's contents, `read` parsed from it; edits go to the
    // window `window`. Throws PanelError as place_window does.
    Editor(std::string path, std::string text, Panel read, WindowId window, GaugeCatalogue gauges);
    // Reads `path` and parses it. Throws PanelError / FileError.
    static Editor open(const std::string& path, WindowId window, GaugeCatalogue gauges);
    // A panel made from nothing, `text`, that `path` will hold: not on disk
    // yet. Its first save writes the whole file and never replaces one
    // there; it is dirty once edited. Throws PanelError.
    static Editor fresh(const std::string& path, const std::string& text, WindowId window, GaugeCatalogue gauges);
    // placed() points into the panel: moved, never copied.
    Editor(const Editor&) = delete;
    Editor& operator=(const Editor&) = delete;
    Editor(Editor&&) = default;
    Editor& operator=(Editor&&) = default;

    const std::string& path() const { return path_; }
    // The panel as edited (every window; only the edited one changes).
    const Panel& panel() const { return edited_; }
    const PanelWindow& window() const;
    WindowId window_id() const { return window_; }
    // The panel is not on disk yet (made from nothing, not saved).
    bool is_fresh() const { return fresh_; }
    // The edited window placed: sizes settled, in drawing order.
    const PlacedWindow& placed() const { return placed_; }
    bool dirty() const;

    // Selection: an index into placed().gauges, or -1.
    int selected() const { return selected_; }
    void select(int index);
    // The top-most gauge at a point, or -1.
    int gauge_at(double px, double py) const;
    // Whether the point is on the selected gauge's resize handle (its lower
    // right corner, within `reach` panel pixels).
    bool on_handle(double px, double py, double reach) const;

    // A drag: press (selects and grabs the gauge, or its handle), move, release.
    // `snap` is the snap distance in panel pixels. Returns false when the press
    // hit nothing (the selection is cleared).
    bool press(double px, double py, double reach);
    void drag(double px, double py, DragKeys keys, double snap);
    void release();
    bool dragging() const { return grab_ != Grab::None; }
    bool resizing() const { return grab_ == Grab::Resize; }
    const std::vector<SnapGuide>& guides() const { return guides_; }

    void nudge(int dx, int dy);
    void remove_selected();
    // Adds `gauge` (of this module) centred on a panel point with the next free
    // gauge number; selects it and returns its index.
    int add(const std::string& gauge, double px, double py);

    bool undo();
    bool redo();
    bool can_undo() const { return !undo_.empty(); }
    bool can_redo() const { return !redo_.empty(); }

    // The grid moves snap to, when on.
    bool grid = false;
    int grid_size = 10;

    // The selected gauge's line as it will be written ("" when none selected).
    std::string line_of(int index) const;

    // Writes the file; true when written. On refusal or failure, error() says
    // why and nothing changed on disk. The saved text becomes the new base,
    // and undo carries on from it: a gauge whose line the save removed comes
    // back, on undo, as its line was written and where it was.
    bool save();
    // Writes the edited panel to another file, which becomes the one edited
    // (Save As): a new file, or one there replaced only when `replace`.
    // The same answer and error() as save().
    bool save_as(const std::string& path, bool replace = false);
    const std::string& error() const { return error_; }
    // The file may not be written (read-only): a save is refused, Save As is the way.
    bool read_only() const;
    // The text last read or written: what the file should hold.
    const std::string& text() const { return text_; }
    // Someone changed the file: keep the edits over `on_disk`, what the file
    // now holds. The edits start from it from now on: the gauge lines the
    // edits changed, removed or added are put into it (over their change to
    // the same line), every other line stays as they left it. The next save
    // writes that. A file that no longer reads keeps the old base instead:
    // the next save then writes the edits over their change.
    void keep_over(const std::string& on_disk);
    // What the edits change, one entry per gauge line ("gauge01 moved",
    // "gauge03 removed", "gauge04 added").
    std::vector<std::string> edits() const;
    // The whole file as a save would write it now.
    std::string edited_text() const;
    // [SECTION] Windows (editor_windows.cpp)
    //
    // The window edited now: another of the panel's windows or virtual
    // cockpit sections. Not an edit (undo does not take it back); the
    // selection goes. False when the panel has no such window.
    bool switch_to(WindowId id);
    // The edited window's own keys (size, position, visible, ident, colour,
    // picture, title) as `keys` has them: one edit. False, with error(), when
    // a value cannot be written (the window keeps its keys).
    bool set_window_keys(const PanelWindow& keys);
    // A new window (or virtual cockpit section) with the next free number, of
    // `width` x `height`, which becomes the one edited: one edit. Its number.
    int add_window(bool virtual_cockpit, int width, int height);
    // The whole panel as edits kept elsewhere have it (a stopped session's
    // recovery file): every window's keys and gauges, windows added and
    // removed, as one edit. A gauge takes the line its key has in the file.
    void adopt_windows(const Panel& recovered);
    // Removes the edited window and edits the first one left: one edit.
    // False, with error(), for the panel's last window.
    bool remove_window();


private:
    enum class Grab { None, Move, Resize };
    struct State {
        std::vector<GaugePlacement> gauges;
        int selected;
        std::vector<PanelWindow> windows;  // every window: its keys and gauges
        WindowId window;                   // the one edited then
    };
    State snapshot() const;
    void restore(const State& s);
    std::vector<State*> states();  // the undo and redo stacks' and the drag's
    PanelWindow& edited_window();
    void push_undo();
    void replace();  // settles placed_ after a change
    // The saved text (in `path`) becomes the base; `lines_after` maps the old text's lines.
    void saved(const std::string& path, const std::string& written, const std::vector<int>& lines_after);
    // `text` is the file from now on, the edits `windows` over it; undo follows its lines.
    void based_on(const std::string& text, std::vector<PanelWindow> windows);
    std::map<std::string, int> lines_by_key(WindowId id) const;
    // Runs a save (handed where the lines go) and takes what it wrote to `path` as the base.
    bool write_to(const std::string& path, const std::function<std::string(std::vector<int>*)>& write);
    std::pair<int, int> native(const GaugePlacement& p) const;

    std::string path_;
    std::string text_;     // what the edits start from
    std::string on_disk_;  // what the file must hold for a save
    Panel read_;
    Panel edited_;
    WindowId window_;
    GaugeCatalogue gauges_;
    PlacedWindow placed_{};
    std::optional<WindowPicture> picture_;  // the window's, as last read
    int selected_ = -1;
    std::vector<State> undo_, redo_;
    std::string error_;
    bool fresh_ = false;  // not on disk yet

    Grab grab_ = Grab::None;
    GaugePlacement grabbed_;          // as it was at the press
    double grab_x_ = 0, grab_y_ = 0;  // where the press was
    double grab_w_ = 0, grab_h_ = 0;  // its size on screen at the press
    State before_drag_{};
    std::vector<SnapGuide> guides_;
};

}  // namespace wex::view
