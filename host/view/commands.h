// host/view/commands.h — everything the designer's window can be asked to do,
// as plain values.
//
// The window's shell turns SDL events and side-panel widgets into these and
// hands them to the Designer (host/view/designer.h); tests hand them over
// directly. Points are window pixels, times wall-clock seconds.
//
// Adding a command: a struct here, its name in `Command`, and one
// `void on(const cmd::Name&)` in the Designer. Nothing else dispatches.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "host/render/panel.h"
#include "host/view/editor.h"
#include "host/view/painter.h"

namespace wex::view {

// The keys the window knows, named for what is printed on them.
enum class Key {
    Other,
    Space,
    Period,
    Slash,
    Question,
    Digit0,
    Digit1,
    A,
    B,
    C,
    D,
    E,
    G,
    I,
    K,
    O,
    R,
    S,
    T,
    V,
    Y,
    Z,
    F1,
    F5,
    Tab,
    Escape,
    Enter,
    Left,
    Right,
    Up,
    Down,
    Delete,
    Backspace,
};

enum class Button { Left, Middle, Right };

// The answers a dialog offers; each dialog takes only its own.
enum class Choice {
    Save,
    Discard,
    Stay,  // closing with unsaved edits
    Keep,
    Take,  // the panel changed on disk under unsaved edits
    Restore,
    Later,  // edits kept from a session that was stopped (Discard drops them)
};

namespace cmd {

// Time and the window.
struct Tick {
    double seconds = 0;
};  // wall-clock time passed; files looked at
struct Resize {
    int width = 0, height = 0;
};  // the window's drawable size
struct TextureLimit {
    int side = 8192;
};  // the largest texture the display takes
struct Opened {
    std::string drawn_by;
};  // the window shows, drawn by this renderer

// The pointer and the keys.
// `over_ui`: the point lies on one of the window's own widgets (the side
// panel, a dialog), which take it.
struct PointerMove {
    double x = 0, y = 0;
    bool shift = false, alt = false, over_ui = false;
};
struct PointerLeave {};
// `adding`: Ctrl or Shift held, which adds to the edit's selection.
struct Press {
    double x = 0, y = 0;
    Button button = Button::Left;
    bool over_ui = false;
    bool adding = false;
};
struct Release {
    double x = 0, y = 0;
    Button button = Button::Left;
};
struct Wheel {
    double x = 0, y = 0, steps = 0;
    bool over_ui = false;
};
struct KeyDown {
    Key key = Key::Other;
    bool ctrl = false, shift = false;
};
struct KeyUp {
    Key key = Key::Other;
};

// The view.
struct Zoom {
    double factor = 1, x = 0, y = 0;
};  // about a window point
struct ZoomTo {
    std::optional<double> scale;
};  // a scale, or none: fit the window
struct ShowOverlays {
    Overlays overlays;
};
struct ShowSidePanel {
    bool shown = true;
    double width = 460;
};
struct ShowHelp {
    bool on = false;
};
struct ShowTimings {
    bool on = false;
};

// The session.
struct Play {
    bool on = true;
};
struct StepOnce {};
struct Seek {
    double time = 0;
};
struct Speed {
    double speed = 1;
};
struct SetToken {
    int32_t token = 0;
    double value = 0;
};
struct SetTokenText {
    int32_t token = 0;
    std::string text;
};  // as --set reads it
struct Pin {
    int32_t token = 0;
    bool on = true;
};  // the watch list
struct Select {
    int gauge = -1;
};  // the inspector
struct Restart {};
struct Reload {};
struct SwitchWindow {
    int number = 0;
    bool virtual_cockpit = false;
};  // [WindowNN] or [VcockpitNN]
struct Record {
    bool on = true;
};
struct SavePicture {};        // the panel as shown, as a PNG in the shots folder
struct SaveWindowPicture {};  // the whole window (the shell reads it back)

// The layout editor.
struct Edit {
    bool on = true;
};
struct Grid {
    bool on = false;
    int size = 10;
    bool centre = false;
};  // centre: snaps gauges' centres, not their corners
// A guide in panel pixels: a new one (index -1), one moved, or one removed.
struct Guide {
    int index = -1;
    bool vertical = true;
    double at = 0;
    bool remove = false;
};
struct Undo {};
struct Redo {};
struct Nudge {
    int dx = 0, dy = 0;
};
struct RemoveSelected {};
struct SelectAll {};
struct Restack {
    int steps = 1;
};  // the drawing order: + up (drawn later, over), - down
struct Hide {
    int gauge = -1;
    bool hidden = true;
};                    // while editing only: the file does not change
struct Copy {};       // the selected gauges, kept across windows of the panel
struct Paste {};      // into the window shown
struct Duplicate {};  // a copy of the selected gauges beside them; what was copied stays
struct SelectGauges {
    std::vector<int> gauges;
    bool adding = false;
};  // indices into the window's gauges
struct Align {
    Alignment to = Alignment::Left;
};  // to the first selected
struct Distribute {
    bool across = true;
};  // across: left to right; else top to bottom
struct SameSize {
    bool width = true, height = true;
};  // as the first selected
// The properties box, for the one gauge selected: each typed value is one edit.
struct SetRect {
    std::optional<int> x, y, width, height;
    bool keep_proportions = true;
};
struct SetName {
    std::string name;
};  // "WEXVSI" or "Module!Name"
struct SetParameters {
    std::string text;
};  // all after the height, as typed
struct PaletteDrag {
    std::string gauge;
};  // "" ends a drag without a drop
struct SavePanel {};
struct SavePanelAs {
    std::string path;
};

// Panels and windows (designer_windows.cpp).
struct OpenPanel {
    std::string path;
};  // another panel.cfg in the window (asks first over unsaved edits)
struct SetWindowKeys {
    PanelWindow keys;
};  // the edited window's own keys, as these are (its gauges aside)
struct AddWindow {
    bool virtual_cockpit = false;
};
struct RemoveWindow {};  // the window edited

// Ending.
// Esc, the close button, the side panel: asks when edits are unsaved. Where
// no one is there to answer (`can_ask` false: --quit-after), the edits go to
// the recovery file as on a signal.
struct Close {
    std::string why;
    bool can_ask = true;
};
struct Answer {
    Choice choice = Choice::Stay;
};
struct Interrupted {
    int signal = 0;
};  // SIGTERM, SIGINT, SIGHUP: no one to ask

}  // namespace cmd

using Command =
    std::variant<cmd::Tick, cmd::Resize, cmd::TextureLimit, cmd::Opened, cmd::PointerMove, cmd::PointerLeave,
                 cmd::Press, cmd::Release, cmd::Wheel, cmd::KeyDown, cmd::KeyUp, cmd::Zoom, cmd::ZoomTo,
                 cmd::ShowOverlays, cmd::ShowSidePanel, cmd::ShowHelp, cmd::ShowTimings, cmd::Play, cmd::StepOnce,
                 cmd::Seek, cmd::Speed, cmd::SetToken, cmd::SetTokenText, cmd::Pin, cmd::Select, cmd::Restart,
                 cmd::Reload, cmd::SwitchWindow, cmd::Record, cmd::SavePicture, cmd::SaveWindowPicture, cmd::Edit,
                 cmd::Grid, cmd::Guide, cmd::Undo, cmd::Redo, cmd::Nudge, cmd::RemoveSelected, cmd::SelectAll,
                 cmd::Restack, cmd::Hide, cmd::Copy, cmd::Paste, cmd::Duplicate, cmd::SelectGauges, cmd::Align,
                 cmd::Distribute, cmd::SameSize, cmd::SetRect, cmd::SetName, cmd::SetParameters, cmd::PaletteDrag,
                 cmd::SavePanel, cmd::SavePanelAs, cmd::Close, cmd::Answer, cmd::Interrupted,
                 // panels and windows
                 cmd::OpenPanel, cmd::SetWindowKeys, cmd::AddWindow, cmd::RemoveWindow>;

}  // namespace wex::view
