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

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <set>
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

// A rubber band being dragged out, corner to corner (panel pixels).
struct Band {
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    double left() const { return std::min(x0, x1); }
    double top() const { return std::min(y0, y1); }
    double right() const { return std::max(x0, x1); }
    double bottom() const { return std::max(y0, y1); }
};

// Lining up several gauges: each edge, or centre, put where the first
// selected gauge's is.
enum class Alignment { Left, Right, Top, Bottom, CentresAcross, CentresDown };

// A distance shown while dragging: from the moved gauges to their nearest
// neighbour on one side (or the window's edge), along a line at `at`.
struct Measure {
    bool across = true;  // measured along x (else along y)
    double from = 0, to = 0, at = 0;
    double length() const { return to - from; }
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

    // The window edited now. Another window of the panel is edited from
    // here on, its edits and every other window's kept, in one undo history:
    // undo() may go back to an edit of another window (window() says which).
    // Not an edit (undo does not take it back); the selection goes. False,
    // with error(), when the panel has no such window.
    WindowId editing() const { return window_; }
    bool switch_to(WindowId window);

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

    // Selection: indices into placed().gauges, in the order they were
    // selected. selected() is the first of them (the one the others line up
    // with and take the size of), or -1.
    int selected() const { return selection_.empty() ? -1 : selection_.front(); }
    const std::vector<int>& selection() const { return selection_; }
    bool is_selected(int index) const;
    // This gauge alone (-1: none).
    void select(int index);
    // Ctrl or Shift click: into the selection, or out of it.
    void toggle(int index);
    // These gauges (invalid indices dropped); `adding`: to those selected.
    void select_many(const std::vector<int>& indices, bool adding = false);
    void select_all();
    // The top-most gauge at a point, or -1.
    int gauge_at(double px, double py) const;
    // Whether the point is on the selected gauge's resize handle (its lower
    // right corner, within `reach` panel pixels); only one gauge alone resizes.
    bool on_handle(double px, double py, double reach) const;

    // A drag: press, move, release. A press on a selected gauge grabs the
    // whole selection; on another gauge it selects that one alone and grabs
    // it; on its handle, resizes it; on nothing, clears the selection and
    // drags out a rubber band, which selects the gauges wholly inside it.
    // With `adding` (Ctrl or Shift), a press on a gauge puts it into the
    // selection or takes it out, and a band adds to what is selected.
    // `snap` is the snap distance in panel pixels. Returns false when the
    // press hit no gauge.
    bool press(double px, double py, double reach, bool adding = false);
    void drag(double px, double py, DragKeys keys, double snap);
    // True when the drag made an edit (the gauges moved or resized).
    bool release();
    bool dragging() const { return grab_ != Grab::None && grab_ != Grab::Band; }
    bool resizing() const { return grab_ == Grab::Resize; }
    // The rubber band under way, if one is.
    std::optional<Band> band() const;
    // The lines the drag snapped to, and its distances to the neighbours.
    const std::vector<SnapGuide>& guides() const { return guides_; }
    const std::vector<Measure>& measures() const { return measures_; }

    // Guides the designer drags out of the rulers, in panel pixels, per
    // window: moves and resizes snap to them. Not edits: the file keeps none.
    const std::vector<SnapGuide>& rulers() const;
    int add_ruler(bool vertical, double at);
    void move_ruler(int index, double at);
    void remove_ruler(int index);
    // The guide within `reach` of a point, or -1.
    int ruler_at(double px, double py, double reach) const;

    // Each moves or removes every selected gauge, as one edit.
    void nudge(int dx, int dy);
    void remove_selected();
    // Several gauges at once, each one edit; false (and nothing changed)
    // when too few are selected: two to align or size, three to distribute.
    bool align(Alignment a);
    // The gauges between the outermost two spaced evenly: equal gaps.
    bool distribute(bool across);
    // The first selected gauge's width, height or both, for the others.
    bool same_size(bool width, bool height);
    // The properties of the one gauge selected alone, each one edit; false,
    // with error() saying why, when refused (nothing changed then).
    // A place is kept partly inside the window as a drag keeps it. A size
    // with `keep` keeps the gauge's proportions: a width typed on a line
    // without a height is written alone, as the reader's rule then keeps them.
    bool set_rect(std::optional<int> x, std::optional<int> y, std::optional<int> w, std::optional<int> h, bool keep);
    // "WEXVSI" (another of this module's gauges; a bare name keeps the
    // gauge's module) or "Module!Name".
    bool rename(const std::string& name);
    // Everything after the height, written as typed (blanks around it
    // dropped, as the reader drops them); a line without a size gets its
    // size written first. Refused when the text would read as a comment or
    // run onto another line.
    bool set_parameters(const std::string& text);
    // The comment that ends the gauge's line as read, ";" or "//" and all
    // ("" when it has none, or is new).
    std::string comment_of(int index) const;

    // The drawing order is the gauges' numbers, as the simulator reads them:
    // the gauge selected alone goes `steps` places up (later, drawn over) or
    // down, trading numbers with each gauge it passes. The lines stay where
    // they are in the file; each one changed takes its new key. One edit.
    bool restack(int steps);
    // Hidden while editing: not drawn nor picked on the panel, still saved.
    // Not an edit: the file does not change.
    bool hidden(int index) const;
    void hide(int index, bool hide);
    // The panel as the window shows it: the edited panel less the hidden gauges.
    Panel shown() const;

    // The selected gauges as they are written, for a paste.
    std::vector<GaugePlacement> copied() const;
    // Puts copies of `gauges` into this window as one edit and selects them:
    // each with the next free gauge number (after the highest, so they draw
    // on top), its module, name, size form and parameters as copied, moved
    // on by 10 pixels while one would lie just where a gauge of the window
    // already is, and kept partly inside. Returns how many, 0 when refused
    // (error() says why).
    int paste(const std::vector<GaugePlacement>& gauges);

    // Adds `gauge` (of this module) centred on a panel point with the next free
    // gauge number; selects it and returns its index.
    int add(const std::string& gauge, double px, double py);

    bool undo();
    bool redo();
    bool can_undo() const { return !undo_.empty(); }
    bool can_redo() const { return !redo_.empty(); }

    // The grid moves snap to, when on: a gauge's top-left corner, or with
    // `grid_centre` its centre; a resize snaps the corner dragged.
    bool grid = false;
    int grid_size = 10;
    bool grid_centre = false;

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
    enum class Grab { None, Move, Resize, Band };
    // What undo brings back: every window (an edit may reach several: a
    // paste into another, a window added), the one edited and its selection.
    struct State {
        std::vector<PanelWindow> windows;
        WindowId window;
        std::vector<int> selection;
    };
    State state() const { return {edited_.windows, window_, selection_}; }
    void restore(const State& s);
    std::vector<State*> states();  // the undo and redo stacks' and the drag's
    PanelWindow& edited_window();
    void push_undo();
    // The shift of (dx, dy) that keeps a part of every selected gauge inside the window.
    std::pair<int, int> kept_inside(const std::vector<GaugePlacement>& from, int dx, int dy) const;
    void inside_each();
    // Sets one selected gauge's written size to w x h on screen, its form kept where it can be.
    void set_size(GaugePlacement& p, const PlacedGauge& g, std::optional<double> w, std::optional<double> h) const;
    void replace();  // settles placed_ after a change
    // The saved text (in `path`) becomes the base; `lines_after` maps the old text's lines.
    void saved(const std::string& path, const std::string& written, const std::vector<int>& lines_after);
    // `text` is the file from now on, the edits `windows` over it; undo follows its lines.
    void based_on(const std::string& text, std::vector<PanelWindow> windows);
    std::map<std::string, int> lines_by_key(WindowId id) const;
    // Runs a save (handed where the lines go) and takes what it wrote to `path` as the base.
    bool write_to(const std::string& path, const std::function<std::string(std::vector<int>*)>& write);
    std::pair<int, int> native(const GaugePlacement& p) const;
    // The next free gauge number after the highest (the first gap when 999
    // is taken), or -1; and a key for it in the case the window writes them.
    int next_number() const;
    std::string key_for(int number) const;
    // The one gauge selected alone, for the properties; else error() says so and -1.
    int alone();
    // Puts `p` in place of gauge `i` as one edit (none when it is the same).
    void change_one(int i, const GaugePlacement& p);

    std::string path_;
    std::string text_;     // what the edits start from
    std::string on_disk_;  // what the file must hold for a save
    Panel read_;
    Panel edited_;
    WindowId window_;
    GaugeCatalogue gauges_;
    PlacedWindow placed_{};
    std::optional<WindowPicture> picture_;  // the window's, as last read
    std::vector<int> selection_;
    std::map<std::string, std::set<std::string>> hidden_;  // by section: the keys hidden, in lower case
    std::vector<State> undo_, redo_;
    std::string error_;
    bool fresh_ = false;  // not on disk yet

    Grab grab_ = Grab::None;
    GaugePlacement grabbed_;                 // the gauge pressed, as it was at the press
    std::vector<GaugePlacement> drag_from_;  // the window's gauges at the press
    double grab_x_ = 0, grab_y_ = 0;         // where the press was
    double grab_w_ = 0, grab_h_ = 0;         // its size on screen at the press
    // A move of the selection: the box around it at the press.
    double box_x_ = 0, box_y_ = 0, box_w_ = 0, box_h_ = 0;
    Band band_{};
    State before_drag_{};
    std::vector<SnapGuide> guides_;
    std::vector<Measure> measures_;
    std::map<std::string, std::vector<SnapGuide>> rulers_;  // by section
    void measure();
};

}  // namespace wex::view
