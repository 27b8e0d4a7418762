// host/view/designer.h — the designer's window without a display: the live
// panel and its host, zoom and pan, the press and hold, the layout editor, the
// recorder, the watch list, outside changes to the files and what is unsaved.
//
// Index
//   [SECTION] What the window shows
//   [SECTION] Designer
//
// The window's shell (host/view/window.cpp) turns SDL events into commands
// (host/view/commands.h), hands them to apply(), and draws what shown() and
// the accessors say; tests do the same without a display.
//
// One owner. The Designer owns the Session, which owns the host. No part keeps
// a host, a gauge index or a placement across commands: the editor holds a
// catalogue copied from the module, the recorder only names and numbers, the
// inspector and the watch list are looked up through the session each time.
// Whatever replaces the host or the gauges (a restart, a reload, a scenario
// saved on disk, another window) goes through one place, new_host(), which
// settles every part at once: the press, the inspector, the click history,
// the watch list, the editor and the painter.
//
// Nothing is lost. Closing with unsaved edits asks (save, discard, stay);
// Esc twice in a row discards. Stopped by a signal, the edits go to a
// recovery file beside the panel (recovery_path()), which the next edit of
// the panel offers to restore. A recording is written on every ending; one
// that cannot be written is kept in a recovery file, said in one line, and
// the run exits 1.
//
// What the window does is also written, one line each, to `out`.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "host/render/bitmaps.h"
#include "host/render/renderer.h"
#include "host/view/commands.h"
#include "host/view/editor.h"
#include "host/view/painter.h"
#include "host/view/recorder.h"
#include "host/view/session.h"
#include "host/view/token_history.h"
#include "host/view/watch.h"

namespace wex::view {

struct DesignerOptions {
    SessionSource source;
    std::optional<double> scale;  // fixed scale; default: fit the window
    std::string shots = ".";      // where pictures and unnamed recordings go
    bool poll_files = false;      // watch by modification times, not inotify
    bool edit = false;            // start in edit mode
    std::string record;           // record the session into this scenario file
    // A panel made from nothing at source.panel, its main window this size
    // (width, height): edited at once, written at its first save.
    std::optional<std::pair<int, int>> new_panel;
    // Where the recent panels are kept ($XDG_CONFIG_HOME/wexpanel); "": not kept.
    std::string config_folder;
};

// [SECTION] What the window shows ------------------------------------------------------

enum class DialogKind { None, Close, Conflict, Restore };

struct Dialog {
    DialogKind kind = DialogKind::None;
    std::string title;
    std::string text;                                     // what the choices mean, exactly: what each writes
    std::vector<std::pair<Choice, std::string>> choices;  // the buttons, with their keys in the label
};

struct Tooltip {
    double x = 0, y = 0;                  // window pixels, beside the pointer
    double pointer_x = 0, pointer_y = 0;  // the pointer it tells about
    std::vector<std::string> lines;
};

struct Shown {
    std::string title;
    Layout layout;       // where the panel is in the window
    int area_width = 1;  // the window left of the side panel
    std::string status;  // the status line at the bottom (empty: none)
    std::optional<Tooltip> tooltip;
    Pointer pointer = Pointer::Arrow;
    bool side_splitter = false;  // the pointer is on the side panel's edge
    Dialog dialog;
    std::string banner;  // a lasting warning over the panel (the panel file gone)
    std::string error;   // why the panel or a frame does not show as it is
    bool editing = false;
    bool help = false;
    bool timings = false;
    bool side_shown = true;
    double side_width = 460;
    std::optional<std::string> palette_drag;  // the gauge being dragged out of the palette
};

// Where a key event came from, as the log says it: "module", "mouse", "scenario".
const char* source_name(EventSource s);

// What a click spot sends: its key event with the parameter it sends (0), or
// for a handler what it sent when last clicked.
std::string spot_sends(const ClickSpot& s, const std::string& last_sent);

// Every key the window answers to, with what it does (F1 shows them).
const std::vector<std::pair<const char*, const char*>>& key_help();

// The first "wexpanel-NNN<ending>" free in `folder` (pictures, recordings).
std::filesystem::path next_free_name(const std::filesystem::path& folder, const std::string& ending);

// The rulers along the panel area's top and left edges, in window pixels (edit mode).
constexpr double kRulerSize = 18;
// The folder the window keeps its settings in: $XDG_CONFIG_HOME/wexpanel, or
// ~/.config/wexpanel; "" when neither can be found.
std::string user_config_folder();
// The panels opened last, most recent first, as kept in `folder` (none when "").
std::vector<std::string> recent_panels(const std::string& folder);

// Where the recovery of a panel's edits goes: beside it.
std::filesystem::path recovery_path(const std::filesystem::path& panel);

// [SECTION] Designer -------------------------------------------------------------------

class Designer {
public:
    // Throws std::runtime_error when the start cannot be waited out (a gauge
    // or scenario given alone that does not load). A panel that does not load
    // is waited for: error() says why until it is mended.
    Designer(const DesignerOptions& options, const BitmapStore& bitmaps, std::ostream& out);
    ~Designer();
    Designer(const Designer&) = delete;
    Designer& operator=(const Designer&) = delete;

    void apply(const Command& c);
    // What to draw now.
    Shown shown() const;
    // Brings the panel's picture up to date: the rectangles repainted.
    std::vector<PixelRect> paint();
    const Image* picture() const { return painter_.image(); }
    void repaint_all() { painter_.invalidate(); }
    // A picture of the whole window asked for (Shift+S): where it goes, once.
    std::optional<std::filesystem::path> take_window_shot();

    bool running() const { return running_; }
    bool began() const { return began_; }  // the window showed the panel
    int exit_code() const { return exit_code_; }
    // Whether the loop must come round soon (playing, a held button).
    bool busy() const;

    // For drawing and tests: read, never changed but through apply().
    bool loaded() const { return session_ != nullptr; }
    Session& session() { return *session_; }
    const Session& session() const { return *session_; }
    const Editor* editor() const { return editing_ && editor_ ? &*editor_ : nullptr; }
    bool recording() const { return recorder_ != nullptr; }
    const std::string& record_file() const { return record_file_; }
    const TokenHistory& history() const { return history_; }
    int inspected() const { return inspected_; }
    const std::map<std::pair<int, int>, std::string>& spots_sent() const { return spot_sent_; }
    const std::vector<LayoutProblem>& problems() const { return problems_; }
    const Overlays& overlays() const { return overlays_; }
    const std::string& status() const { return status_; }
    const std::vector<GaugePlacement>& clipboard() const { return clipboard_; }
    const std::string& start_error() const { return start_error_; }
    const std::string& panel_path() const { return options_.source.panel; }
    bool unsaved() const { return editor_ && editor_->dirty(); }
    bool panel_missing() const { return missing_; }
    bool palette_dragging() const { return !palette_drag_.empty(); }
    // The panels opened last, most recent first (the Open list).
    const std::vector<std::string>& recent() const { return recent_; }
    // The pictures the edited window may take, relative to the panel's folder.
    std::vector<std::string> pictures() const;

private:
    // One handler per command (commands.h).
    void on(const cmd::Tick& c);
    void on(const cmd::Resize& c);
    void on(const cmd::TextureLimit& c) { texture_side_ = c.side; }
    void on(const cmd::Opened& c);
    void on(const cmd::PointerMove& c);
    void on(const cmd::PointerLeave&) { pointer_in_panel_ = false; }
    void on(const cmd::Press& c);
    void on(const cmd::Release& c);
    void on(const cmd::Wheel& c);
    void on(const cmd::KeyDown& c);
    void on(const cmd::KeyUp& c);
    void on(const cmd::Zoom& c);
    void on(const cmd::ZoomTo& c);
    void on(const cmd::ShowOverlays& c) { overlays_ = c.overlays; }
    void on(const cmd::ShowSidePanel& c);
    void on(const cmd::ShowHelp& c) { help_ = c.on; }
    void on(const cmd::ShowTimings& c) { timings_ = c.on; }
    void on(const cmd::Play& c);
    void on(const cmd::StepOnce&);
    void on(const cmd::Seek& c);
    void on(const cmd::Speed& c);
    void on(const cmd::SetToken& c);
    void on(const cmd::SetTokenText& c);
    void on(const cmd::Pin& c);
    void on(const cmd::Select& c);
    void on(const cmd::Restart&);
    void on(const cmd::Reload&);
    void on(const cmd::SwitchWindow& c);
    bool show_window(WindowId id);
    void follow_editor_window();
    void on(const cmd::Record& c);
    void on(const cmd::SavePicture&);
    void on(const cmd::SaveWindowPicture&);
    void on(const cmd::Edit& c);
    void on(const cmd::Grid& c);
    void on(const cmd::Guide& c);
    // A guide being dragged out of a ruler or along the panel.
    bool press_guide(double x, double y);
    void on(const cmd::Undo&);
    void on(const cmd::Redo&);
    void on(const cmd::Nudge& c);
    void on(const cmd::RemoveSelected&);
    void on(const cmd::SelectAll&);
    void on(const cmd::Restack& c);
    void on(const cmd::Hide& c);
    void on(const cmd::Copy&);
    void on(const cmd::Paste&);
    void on(const cmd::Duplicate&);
    void pasted(const std::vector<GaugePlacement>& gauges, const char* how);
    void on(const cmd::SelectGauges& c);
    void on(const cmd::Align& c);
    void on(const cmd::Distribute& c);
    void on(const cmd::SameSize& c);
    void on(const cmd::SetRect& c);
    void on(const cmd::SetName& c);
    void on(const cmd::SetParameters& c);
    // A property changed (or refused) by the box: said, or the reason shown.
    void property_set(bool done);
    void on(const cmd::PaletteDrag& c);
    void on(const cmd::SavePanel&);
    void on(const cmd::SavePanelAs& c);
    void on(const cmd::Close& c);
    void on(const cmd::Answer& c);
    void on(const cmd::Interrupted& c);
    void on(const cmd::OpenPanel& c);
    void on(const cmd::SetWindowKeys& c);
    void on(const cmd::AddWindow& c);
    void on(const cmd::RemoveWindow&);

    // The host and the gauges were replaced: every part follows at once.
    enum class Change { Restart, Seek, Scenario, Panel, Window };
    void new_host(Change what);

    void say(const std::string& line) { out_ << line << std::endl; }
    void announce();
    void close(const std::string& why);
    void finish();
    bool try_start();
    Layout layout() const;
    int area_width() const;
    bool in_panel(double x, double y, double& px, double& py) const;
    void log_events();
    void look_at_files();
    void reload(bool panel, bool scenario);
    void panel_changed();
    void reload_asked();
    void settle_conflict(bool keep_edits);
    void zoom_at(double x, double y, double factor);
    void press_gauge(double px, double py);
    void release_gauge();
    // The designer's tools.
    void set_editing(bool on);
    bool open_editor();
    void edited(const std::string& what);
    // What the selection is, as the log says it: a gauge's line, or "3 gauges".
    std::string selection_named() const;
    bool editing_now() const { return editing_ && editor_; }
    bool save_panel_file();
    bool save_panel_as(const std::string& path);
    void start_recording();
    bool stop_recording();
    void answer_close(Choice c);
    void answer_restore(Choice c);
    void offer_restore();
    void keep_recovery(const std::string& why);
    void refresh_problems();
    std::string status_line() const;
    std::vector<std::string> edits_named() const;
    std::optional<Tooltip> tooltip() const;
    Dialog dialog() const;
    // Panels and windows (designer_windows.cpp).
    void open_panel(const std::string& path);
    void remember_panel(const std::string& path);
    bool show_edited_window();
    bool editor_window_shown() const;

    DesignerOptions options_;
    std::ostream& out_;
    const BitmapStore& bitmaps_;
    Renderer renderer_;
    Painter painter_;
    FileWatch watch_;
    std::unique_ptr<Session> session_;  // the one owner of the host
    std::string start_error_;           // no panel yet: waiting for it to be mended
    bool running_ = true;
    int exit_code_ = 0;
    bool opened_ = false, began_ = false;
    std::string drawn_by_;

    // The window and the view.
    int width_ = 800, height_ = 600;
    int texture_side_ = 8192;
    bool side_shown_ = true;
    double side_width_ = 460;
    bool help_ = false, timings_ = false;
    Overlays overlays_;
    std::optional<double> zoom_;
    double pan_x_ = 0, pan_y_ = 0;
    bool panning_ = false, space_down_ = false, space_panned_ = false;
    bool resizing_side_ = false;
    std::optional<std::filesystem::path> window_shot_;

    // The pointer and the press.
    bool pointer_in_panel_ = false;
    double pointer_x_ = 0, pointer_y_ = 0;    // panel pixels
    double pointer_wx_ = 0, pointer_wy_ = 0;  // window pixels
    bool shift_ = false, alt_ = false;
    Pointer pointer_ = Pointer::Arrow;
    std::string pressed_;                       // "WEXAirspeed rectangle 4" while held
    std::pair<int, int> pressed_spot_{-1, -1};  // placed gauge, rectangle
    size_t pressed_log_ = 0;
    size_t logged_ = 0;
    std::string draw_error_;
    std::string status_;

    // The inspector and the watch list.
    int inspected_ = -1;
    std::map<std::pair<int, int>, std::string> spot_sent_;
    TokenHistory history_;
    std::vector<LayoutProblem> problems_;

    // Edits, outside changes, closing.
    std::optional<Editor> editor_;
    bool editing_ = false;
    std::string palette_drag_;
    int guide_drag_ = -1;                    // the guide being dragged (edit mode)
    std::vector<GaugePlacement> clipboard_;  // Ctrl+C: as the gauges were written
    std::string conflict_;                   // the file as changed on disk under unsaved edits
    bool missing_ = false;                   // the panel file was removed or renamed under the edits
    bool asking_close_ = false;
    std::string close_why_;
    bool last_was_esc_ = false;
    std::optional<std::string> restore_;  // the recovered panel text on offer
    std::unique_ptr<Recorder> recorder_;
    std::string record_file_;

    // Panels and windows.
    std::string opening_;  // a panel asked for while edits are unsaved: opened once they are settled
    std::vector<std::string> recent_;
};

}  // namespace wex::view
