// host/view/designer.cpp — the designer's controller: commands in, what to show out.
//
// Index
//   [SECTION] Making, the host's lifetime
//   [SECTION] Geometry
//   [SECTION] Time and files
//   [SECTION] The pointer
//   [SECTION] Keys
//   [SECTION] The view and the session
//   [SECTION] What to show
// (Saving, reloading, recording and closing: designer_files.cpp.)
#include "host/view/designer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iomanip>
#include <sstream>

#include "host/render/window_keys.h"
#include "host/simulator/names.h"
#include "host/simulator/simulator.h"

namespace wex::view {

namespace fs = std::filesystem;

// An EventSource::Host event reads "scenario" in the log, not "host". A value that matches no case
// falls out of the switch and reads "?".
const char* source_name(EventSource s) {
    switch (s) {
        case EventSource::Module: return "module";
        case EventSource::Mouse: return "mouse";
        case EventSource::Host: return "scenario";
    }
    return "?";
}

// The first of three that applies wins: a key event, then a handler, then the label. last_sent
// matters only for a handler, where an empty one means the spot was not clicked yet. A handler
// whose click sent nothing arrives here as "nothing", as stored by release_gauge(), and reads
// "handler: last sent nothing".
std::string spot_sends(const ClickSpot& s, const std::string& last_sent) {
    std::string what = s.event     ? key_event_line(s.event, 0)
                       : s.handler ? "handler: " + (last_sent.empty() ? "sends what its code picks (click it to see)"
                                                                      : "last sent " + last_sent)
                                   : s.label;
    if (s.repeats) what += " (repeats while held)";
    return what;
}

namespace {

// Time has two fixed decimals, so an event at 1.5 starts its line with "1.50 key".
std::string event_line(const KeyEventRecord& r) {
    std::ostringstream s;
    s << std::fixed << std::setprecision(2) << r.time << " key " << key_event_line(r.event, r.parameter) << " ("
      << source_name(r.source) << ")";
    return s.str();
}

constexpr double kMinSideWidth = 260;

}  // namespace

// [SECTION] Making, the host's lifetime ---------------------------------------------------

Designer::Designer(const DesignerOptions& options, const BitmapStore& bitmaps, std::ostream& out)
    : options_(options),
      out_(out),
      bitmaps_(bitmaps),
      renderer_(bitmaps),
      painter_(renderer_, bitmaps),
      watch_(options.poll_files) {
    // A panel made from nothing: its text in memory until the first save.
    if (options_.new_panel) {
        // The two numbers are the main window's width and height. The text being set is also what
        // keeps the path off the recent list further down, as there is no file behind it yet.
        options_.source.text = new_panel_text(options_.new_panel->first, options_.new_panel->second);
        // announce() acts on this later, once the window has opened.
        options_.edit = true;
    }
    recent_ = recent_panels(options_.config_folder);
    // Both files are watched before the session is tried, so that a panel that fails to load here
    // can still be noticed by Tick when it changes.
    if (!options_.source.panel.empty()) watch_.add(options_.source.panel);
    if (!options_.source.scenario.empty()) watch_.add(options_.source.scenario);
    try {
        session_ = std::make_unique<Session>(bitmaps, options_.source);
    } catch (const std::runtime_error& e) {
        // Without a panel to keep, a file or a gauge given is the one to mend.
        if (options_.source.panel.empty()) throw;
        // session_ stays null from here on until try_start() succeeds, so every handler that needs
        // the session has to test it first.
        start_error_ = e.what();
    }
    if (session_) refresh_problems();
    // Only a panel that loaded from its file is remembered, not one that lives in memory as text.
    if (session_ && !options_.source.panel.empty() && options_.source.text.empty())
        remember_panel(options_.source.panel);
}

Designer::~Designer() = default;

// The command goes to the on() overload for its type. Handlers call one another's on() directly,
// not through apply(), so the Esc row is judged by what came from outside and not by the commands
// a key sets off.
void Designer::apply(const Command& c) {
    // Esc twice in a row: anything else in between breaks the row.
    const auto* key = std::get_if<cmd::KeyDown>(&c);
    const bool esc = key && key->key == Key::Escape;
    // These come between two presses of Esc without the user doing anything else, so they leave
    // the flag alone: Esc down, Esc up, some ticks, Esc down counts as twice in a row. A click in
    // between does not.
    const bool passing = std::holds_alternative<cmd::Tick>(c) || std::holds_alternative<cmd::PointerMove>(c) ||
                         std::holds_alternative<cmd::KeyUp>(c);
    std::visit([this](const auto& command) { on(command); }, c);
    // Set after the handler has run, so that within on(KeyDown) the flag still tells about the
    // command before this one.
    if (!passing) last_was_esc_ = esc;
}

// Every part that looked at the old host or the old gauges follows the new.
void Designer::new_host(Change what) {
    // With this empty, the button's later release finds nothing to let go in release_gauge(), and
    // the new host gets no release for a press it never had.
    pressed_.clear();
    guide_drag_ = -1;
    pressed_spot_ = {-1, -1};
    // The keys are gauge index and rectangle, and after a replacement the same pair may stand for
    // another spot.
    spot_sent_.clear();
    // A fresh host's log is said again from its start; a scenario played
    // again up to the same time has been said already.
    if (what == Change::Restart || what == Change::Seek) logged_ = 0;
    // Setting the count to the log's size marks the whole log as said. For the kinds of change not
    // named here the count stays, and log_events() starts again from 0 if the new log turns out
    // shorter.
    if (what == Change::Scenario) logged_ = session_->host().sim().key_log().size();
    // The watch list's plot keeps what was seen before a seek back (it drops
    // what lies after the new time itself); a restart starts it afresh.
    if (what == Change::Restart) history_ = TokenHistory{};
    // An index still in range is kept, so the inspector stays open across a restart. One past the
    // end would subscript outside the gauges.
    if (inspected_ >= static_cast<int>(session_->window().gauges.size())) inspected_ = -1;
    // An editor without unsaved edits is dropped and made again from the new panel, but only while
    // edit mode is on. A dirty one is kept, since rebuilding it would lose the edits.
    if (what == Change::Panel && editor_ && !editor_->dirty()) {
        editor_.reset();
        if (editing_) open_editor();
    }
    painter_.invalidate();
    refresh_problems();
}

// Without a session the list is emptied, so no problem of an earlier panel lingers.
void Designer::refresh_problems() {
    problems_ =
        session_ ? layout_problems(session_->panel().panel(), session_->window()) : std::vector<LayoutProblem>{};
}

// The first panel that loads, when the one given at the start did not.
bool Designer::try_start() {
    try {
        session_ = std::make_unique<Session>(bitmaps_, options_.source);
    } catch (const std::runtime_error& e) {
        // Said only when the reason differs from the last one, so a file changed several times
        // with the same mistake in it gives one line.
        if (e.what() != start_error_) say(std::string("error: ") + e.what() + " (waiting for the file to be mended)");
        start_error_ = e.what();
        return false;
    }
    start_error_.clear();
    say("reloaded " + options_.source.panel);
    refresh_problems();
    return true;
}

void Designer::on(const cmd::Opened& c) {
    drawn_by_ = c.drawn_by;
    // The panel may load before or after the window opens. If before, it is announced here; if
    // after, Tick sees this flag and announces it once try_start() succeeds.
    opened_ = true;
    if (session_) announce();
    else say("error: " + start_error_ + " (waiting for the file to be mended)");
}

// The geometry line first (scripts read it), then what was asked for at the start.
void Designer::announce() {
    const Layout l = layout();
    std::ostringstream s;
    s << "view: " << session_->title() << ", panel " << session_->window().width << "x" << session_->window().height
      << " at " << l.origin_x << "," << l.origin_y << " scale " << l.scale << ", drawn by " << drawn_by_;
    say(s.str());
    // From here log_events() may write. Events logged earlier are not lost: logged_ has not moved
    // past them, so they follow the geometry line.
    began_ = true;
    if (options_.edit) set_editing(true);
    if (!options_.record.empty()) start_recording();
}

// A held button counts even when paused, because a spot may repeat while it is held.
bool Designer::busy() const { return session_ && (session_->playing() || session_->held()); }

// [SECTION] Geometry -------------------------------------------------------------------

int Designer::area_width() const { return std::max(1, width_ - (side_shown_ ? static_cast<int>(side_width_) : 0)); }

Layout Designer::layout() const {
    if (!session_) return {};
    // A zoom set by the user wins over the scale from the options. With neither, fit_panel() gets
    // no scale and fits the panel to the area left of the side panel.
    Layout l = fit_panel(session_->window().width, session_->window().height, area_width(), height_,
                         zoom_ ? zoom_ : options_.scale);
    l.origin_x += pan_x_;
    l.origin_y += pan_y_;
    return l;
}

// px and py are filled in even when the answer is false, and the editor's drags use them outside
// the panel too. The ranges exclude their upper end: on a panel 640 wide, px 639.9 is inside and
// 640 is not. Needs a session.
bool Designer::in_panel(double x, double y, double& px, double& py) const {
    const Layout l = layout();
    px = (x - l.origin_x) / l.scale;
    py = (y - l.origin_y) / l.scale;
    if (x < 0 || y < 0 || x >= area_width()) return false;
    return px >= 0 && py >= 0 && px < session_->window().width && py < session_->window().height;
}

void Designer::on(const cmd::Resize& c) {
    // At least one pixel each way, so the layout never has to fit a panel into nothing.
    width_ = std::max(1, c.width);
    height_ = std::max(1, c.height);
}

void Designer::on(const cmd::ShowSidePanel& c) {
    side_shown_ = c.shown;
    // The panel leaves 200 pixels of the window free where it can: 800 wide allows up to 600. At
    // 400 wide that would be 200, below the minimum, so the upper bound is raised to 260 too;
    // std::clamp has no defined result when its bounds cross.
    side_width_ = std::clamp(c.width, kMinSideWidth, std::max(kMinSideWidth, static_cast<double>(width_) - 200));
}

// [SECTION] Time and files -------------------------------------------------------------

void Designer::on(const cmd::Tick& c) {
    if (!session_) {
        // Loading is tried again only after a watched file changed, not on each tick.
        if (!watch_.changed().empty() && try_start() && opened_) announce();
        return;
    }
    session_->advance_wall(c.seconds);
    // Files are looked at before sampling and logging, since a reload may replace the host. The
    // two lines after it fetch the host anew through the session and so read the one now in place.
    look_at_files();
    history_.sample(session_->time(), session_->host().sim());
    log_events();
}

void Designer::log_events() {
    if (!began_) return;  // the geometry line comes first
    const auto& log = session_->host().sim().key_log();
    // A log shorter than what was already said belongs to another run, so it is said from its
    // start.
    if (logged_ > log.size()) logged_ = 0;
    for (; logged_ < log.size(); ++logged_) say(event_line(log[logged_]));
}

// [SECTION] The pointer ----------------------------------------------------------------

void Designer::on(const cmd::PointerMove& c) {
    // Kept for ZoomTo, which sends a pointer move of its own and has no modifiers at hand.
    shift_ = c.shift, alt_ = c.alt;
    // The edge follows the pointer: in a window 1000 wide, a pointer at 700 asks for a side panel
    // of 300, and ShowSidePanel applies the limits. It comes before the session check, so the
    // splitter works without a panel as well.
    if (resizing_side_) return on(cmd::ShowSidePanel{true, width_ - c.x});
    if (!session_) return;
    double px = 0, py = 0;
    const bool on_panel = in_panel(c.x, c.y, px, py);
    // Taken before pointer_wx_ and pointer_wy_ are overwritten below; after that the difference
    // would be zero.
    const double dx = c.x - pointer_wx_, dy = c.y - pointer_wy_;
    // A pointer over the controls is not on the panel, except while a gauge is being dragged out
    // of the palette.
    pointer_in_panel_ = on_panel && (!c.over_ui || !palette_drag_.empty());
    pointer_x_ = px, pointer_y_ = py;
    pointer_wx_ = c.x, pointer_wy_ = c.y;
    if (panning_) {
        // Panning fixes the scale at its present value. Otherwise a resize of the window would fit
        // the panel again in the middle of a panned view.
        if (!zoom_) zoom_ = layout().scale;
        pan_x_ += dx;
        pan_y_ += dy;
        return;
    }
    if (editing_ && editor_) {
        // The index outlives single commands while the guides can change, so one past the end
        // finishes the drag before it is used as a subscript.
        if (guide_drag_ >= static_cast<int>(editor_->rulers().size())) guide_drag_ = -1;
        if (guide_drag_ >= 0) {
            const SnapGuide& g = editor_->rulers()[static_cast<size_t>(guide_drag_)];
            // A vertical guide moves only sideways and a horizontal one only up and down, so one
            // coordinate is enough.
            editor_->move_ruler(guide_drag_, g.vertical ? px : py);
            return;
        }
        if (editor_->band()) editor_->drag(px, py, {c.shift, c.alt}, 0);
        if (editor_->dragging()) {
            // Six window pixels turned into panel pixels, which keeps the distance the same on
            // screen at any zoom: 3 at scale 2, 12 at scale 0.5.
            editor_->drag(px, py, {c.shift, c.alt}, 6 / layout().scale);
            // No text while the drag is under way. The selection is named once, when the button is
            // released.
            edited("");
        }
        return;
    }
    if (pointer_in_panel_) {
        const Pointer p = session_->pointer_at(px, py);
        // Said only when the pointer's shape changes, not at every move.
        if (p != pointer_) say(std::string("pointer ") + pointer_name(p));
        pointer_ = p;
    }
}

void Designer::on(const cmd::Press& c) {
    // The side panel's left edge is a splitter: dragged, the panel grows or shrinks.
    if (c.button == Button::Left && side_shown_ && std::abs(c.x - area_width()) <= 4) {
        resizing_side_ = true;
        return;
    }
    if (!session_ || c.over_ui || dialog().kind != DialogKind::None) return;
    if (c.x >= area_width()) return;
    if (c.button == Button::Middle || (c.button == Button::Left && space_down_)) {
        panning_ = true;
        // Tells on(KeyUp) that Space served to pan, so its release does not also play or pause. A
        // drag with the middle button alone leaves it false.
        space_panned_ = space_down_;
        // The first move is measured from the point of the press, not from wherever the pointer
        // was last reported.
        pointer_wx_ = c.x, pointer_wy_ = c.y;
        return;
    }
    if (c.button != Button::Left) return;
    double px = 0, py = 0;
    const bool on_panel = in_panel(c.x, c.y, px, py);
    if (editing_ && editor_) {
        // A guide is tried before the gauges. With the adding modifier held the click belongs to
        // the selection, and guides are passed over.
        if (!c.adding && press_guide(c.x, c.y)) return;
        if (editor_->press(px, py, 8 / layout().scale, c.adding) && editor_->selected() >= 0)
            say("select " + selection_named());
        return;
    }
    if (on_panel) press_gauge(px, py);
}

void Designer::press_gauge(double px, double py) {
    const GaugePoint at = gauge_at(session_->window(), session_->native_sizes(), px, py);
    // Any gauge under the pointer becomes the inspected one, even where it has no click spot. A
    // press beside all gauges leaves the inspector as it was.
    if (at.gauge >= 0) inspected_ = at.gauge;
    // Counted before the press, so that release_gauge() can tell what this press and its hold
    // added to the log.
    const size_t logged_before = session_->host().sim().key_log().size();
    const Session::Press p = session_->press(px, py);
    // No rectangle was hit: pressed_ stays empty, and the release that follows does nothing.
    if (p.rect < 0) return;
    const std::string& name = session_->window().gauges[static_cast<size_t>(p.gauge)].gauge;
    pressed_ = name + " rectangle " + std::to_string(p.rect);
    say("press " + pressed_ + " (acted " + std::to_string(p.actions) + ")");
    // The recorder gets the gauge's name and a point in the gauge's own pixels, not an index or a
    // panel position, in keeping with its holding only names and numbers.
    if (recorder_) recorder_->press(session_->time(), name, at.x, at.y);
    pressed_spot_ = {p.gauge, p.rect};
    pressed_log_ = logged_before;
}

// A release ends one gesture, the first that applies in this order: splitter, pan, palette, guide,
// selection box, move. Only a left release that ends none of them reaches the gauge.
void Designer::on(const cmd::Release& c) {
    if (resizing_side_ && c.button == Button::Left) {
        resizing_side_ = false;
        return;
    }
    if (c.button == Button::Middle || (panning_ && c.button == Button::Left)) {
        panning_ = false;
        return;
    }
    if (c.button != Button::Left || !session_) return;
    if (!palette_drag_.empty()) {
        double px = 0, py = 0;
        if (editor_ && editing_ && in_panel(c.x, c.y, px, py)) {
            // A negative index means the editor refused the gauge, and its error() has the reason.
            const int added = editor_->add(palette_drag_, px, py);
            if (added >= 0) edited("added " + editor_->line_of(added));
            else say("error: " + editor_->error());
        }
        // The drag ends wherever the button is let go, also outside the panel, where nothing is
        // added.
        palette_drag_.clear();
        return;
    }
    if (editor_ && guide_drag_ >= static_cast<int>(editor_->rulers().size())) guide_drag_ = -1;
    if (editor_ && guide_drag_ >= 0) {
        // Dropped back on its ruler, or off the panel's area: gone.
        const bool vertical = editor_->rulers()[static_cast<size_t>(guide_drag_)].vertical;
        // Window pixels, not panel pixels, so zoom plays no part: a vertical guide dropped at x 10
        // lies within the 18 pixels of the ruler and is removed.
        if ((vertical ? c.x : c.y) < kRulerSize || c.x >= area_width()) editor_->remove_ruler(guide_drag_);
        guide_drag_ = -1;
        return;
    }
    if (editor_ && editor_->band()) {
        editor_->release();
        if (editor_->selected() >= 0) say("select " + selection_named());
        return;
    }
    if (editor_ && editor_->dragging()) {
        if (editor_->release()) edited(selection_named());
        return;
    }
    release_gauge();
}

void Designer::release_gauge() {
    // Empty when the press hit no rectangle, and also when new_host() ran while the button was
    // held.
    if (pressed_.empty()) return;
    const int actions = session_->release();
    if (recorder_) recorder_->release(session_->time());
    // What the spot sent, for the inspector: seen here, not probed (a probe
    // would click the gauge again).
    const auto& log = session_->host().sim().key_log();
    std::string sent;
    // Starts at the press. The bound covers a log that is now shorter than it was then. Events
    // from a scenario are left out, as the click did not cause them.
    for (size_t i = std::min(pressed_log_, log.size()); i < log.size(); ++i)
        if (log[i].source == EventSource::Mouse || log[i].source == EventSource::Module) {
            const std::string one = key_event_line(log[i].event, log[i].parameter);
            // An event repeated during a hold is listed once: A, A, B gives "A; B".
            if (sent.find(one) == std::string::npos) sent += (sent.empty() ? "" : "; ") + one;
        }
    // Stored as a word because spot_sends() takes an empty text to mean that the spot was never
    // clicked.
    spot_sent_[pressed_spot_] = sent.empty() ? "nothing" : sent;
    say("release " + pressed_ + " after " + std::to_string(actions) + (actions == 1 ? " action" : " actions"));
    pressed_.clear();
}

void Designer::on(const cmd::Wheel& c) {
    if (!session_ || c.over_ui || c.steps == 0 || c.x >= area_width()) return;
    // Each step multiplies the scale by 1.15, so two steps give about 1.32, and as many steps back
    // undo it as long as no zoom limit is met.
    zoom_at(c.x, c.y, std::pow(1.15, c.steps));
}

// Outside edit mode the name is left empty, which the other handlers read as no drag.
void Designer::on(const cmd::PaletteDrag& c) { palette_drag_ = editing_ && editor_ ? c.gauge : ""; }

// [SECTION] Keys -----------------------------------------------------------------------

const std::vector<std::pair<const char*, const char*>>& key_help() {
    static const std::vector<std::pair<const char*, const char*>> keys = {
        {"Space", "play / pause (held while dragging: pan)"},
        {".", "one update"},
        {"R", "restart"},
        {"F5", "reload the panel and the scenario"},
        {"O / B", "click spots / element bounds"},
        {"I", "inspect the gauge under the pointer"},
        {"S / Shift+S", "save a PNG of the panel at its own size / of the whole window as shown"},
        {"T", "what each frame costs: update, draw, upload, present"},
        {"wheel, middle drag", "zoom around the pointer, pan"},
        {"1", "back to 1:1 (0: fit the window)"},
        {"Tab", "hide / show the side panel"},
        {"F1, ?", "these keys"},
        {"E", "edit mode"},
        {"drag, corner", "move, resize (Shift: freely; Alt: no snap)"},
        {"arrows", "nudge 1 pixel (Shift: 10)"},
        {"G", "the grid (snaps a gauge's top-left corner, or its centre)"},
        {"drag from a ruler", "a guide that moves snap to (back onto the ruler: gone)"},
        {"Ctrl/Shift+click, drag on nothing", "add to the selection, select with a box"},
        {"Ctrl+A", "select every gauge of the window"},
        {"Ctrl+C / Ctrl+V / Ctrl+D", "copy / paste (into any window of the panel) / duplicate the selected gauges"},
        {"Delete", "remove the selected gauges"},
        {"Ctrl+Z / Ctrl+Y", "undo / redo"},
        {"Ctrl+S", "save panel.cfg (written back if it was removed)"},
        {"K / T", "the panel changed on disk: keep my edits / take the file"},
        {"Esc", "quit (with unsaved edits: asks; Esc again discards them)"},
    };
    return keys;
}

void Designer::on(const cmd::KeyDown& k) {
    if (!session_) {
        // With no panel there is nothing for the other keys to act on, but the window can still be
        // closed.
        if (k.key == Key::Escape) close("Esc");
        return;
    }
    switch (dialog().kind) {
        case DialogKind::Close:
            // Esc twice discards on closing; another panel asked for is not opened so.
            if (k.key == Key::Escape && last_was_esc_)
                return answer_close(opening_.empty() ? Choice::Discard : Choice::Stay);
            if (k.ctrl && k.key == Key::S) return answer_close(Choice::Save);
            // A first Esc leaves the question standing. apply() then notes it, and a second one
            // straight after is answered above.
            if (k.key == Key::Escape) return;
            break;
        case DialogKind::Conflict:
            // Answered before the keys below, where T would show the timings instead.
            if (k.key == Key::K || k.key == Key::T) return settle_conflict(k.key == Key::K);
            break;
        default: break;
    }
    if (k.ctrl) {
        if (k.key == Key::S) on(cmd::SavePanel{});
        else if (k.key == Key::A) on(cmd::SelectAll{});
        else if (k.key == Key::C) on(cmd::Copy{});
        else if (k.key == Key::V) on(cmd::Paste{});
        else if (k.key == Key::D) on(cmd::Duplicate{});
        else if (k.key == Key::Z) k.shift ? on(cmd::Redo{}) : on(cmd::Undo{});
        else if (k.key == Key::Y) on(cmd::Redo{});
        // Returns for an unknown combination too, so Ctrl+R does not restart and Ctrl+O does not
        // switch the click spots.
        return;
    }
    if (editing_ && editor_) {
        const int step = k.shift ? 10 : 1;
        switch (k.key) {
            case Key::Left: return on(cmd::Nudge{-step, 0});
            case Key::Right: return on(cmd::Nudge{step, 0});
            case Key::Up: return on(cmd::Nudge{0, -step});
            case Key::Down: return on(cmd::Nudge{0, step});
            case Key::Delete:
            case Key::Backspace: return on(cmd::RemoveSelected{});
            // Only the on/off state flips; the size and the centre setting are passed on as they
            // are.
            case Key::G: return on(cmd::Grid{!editor_->grid, editor_->grid_size, editor_->grid_centre});
            // Keys that mean nothing to the editor go on to the switch below, so Space, zoom and
            // overlays work in edit mode too.
            default: break;
        }
    }
    switch (k.key) {
        case Key::Space:
            // Play or pause on the release of a tap; held while dragging, Space pans.
            space_down_ = true;
            space_panned_ = false;
            break;
        case Key::Period: on(cmd::StepOnce{}); break;
        case Key::R: on(cmd::Restart{}); break;
        case Key::O: overlays_.click_spots = !overlays_.click_spots; break;
        case Key::B: overlays_.element_bounds = !overlays_.element_bounds; break;
        case Key::E: set_editing(!editing_); break;
        case Key::I:
            // Over a bare part of the panel the lookup finds no gauge, and the inspector is
            // cleared.
            if (pointer_in_panel_)
                inspected_ = gauge_at(session_->window(), session_->native_sizes(), pointer_x_, pointer_y_).gauge;
            break;
        case Key::Digit1: on(cmd::ZoomTo{1.0}); break;
        case Key::Digit0: on(cmd::ZoomTo{}); break;
        case Key::Tab: side_shown_ = !side_shown_; break;
        case Key::F1:
        case Key::Question: help_ = !help_; break;
        case Key::Slash:
            // Covers keyboards where ? arrives as Shift with the slash key.
            if (k.shift) help_ = !help_;
            break;
        case Key::S: k.shift ? on(cmd::SaveWindowPicture{}) : on(cmd::SavePicture{}); break;
        case Key::F5: on(cmd::Reload{}); break;
        case Key::T: timings_ = !timings_; break;
        case Key::Escape: on(cmd::Close{"Esc"}); break;
        default: break;
    }
}

void Designer::on(const cmd::KeyUp& k) {
    // A release whose press was not taken as play or pan, for example one swallowed as Ctrl+Space,
    // is ignored.
    if (!session_ || k.key != Key::Space || !space_down_) return;
    space_down_ = false;
    if (!space_panned_) on(cmd::Play{!session_->playing()});
}

// [SECTION] The view and the session ---------------------------------------------------

void Designer::zoom_at(double x, double y, double factor) {
    const Layout l = layout();
    const int pw = session_->window().width, ph = session_->window().height;
    // No larger than a canvas and a texture the window can hold.
    const int side = std::min(texture_side_ > 0 ? texture_side_ : 8192, 8192);
    // The smallest of three limits: scaled width times height within a quarter of
    // kImagePixelLimit, and each scaled side within the texture's. For a panel of 1024x768 and a
    // side of 8192 the sides allow 8 and about 10.7, so at most 8.
    const double largest =
        std::min({std::sqrt(static_cast<double>(kImagePixelLimit) / 4 / (static_cast<double>(pw) * ph)),
                  static_cast<double>(side) / pw, static_cast<double>(side) / ph});
    const double scale = std::clamp(l.scale * factor, 0.05, std::min(16.0, largest));
    // The panel point under the pointer stays under it.
    const double px = (x - l.origin_x) / l.scale, py = (y - l.origin_y) / l.scale;
    zoom_ = scale;
    // The offset that puts panel point px at window x: with x 300, px 100 and scale 2 it is 300 -
    // 200 = 100.
    pan_x_ = x - px * scale;
    pan_y_ = y - py * scale;
    // What the pointer is over moved with the panel.
    pointer_x_ = px, pointer_y_ = py;
}

void Designer::on(const cmd::Zoom& c) {
    if (session_) zoom_at(c.x, c.y, c.factor);
}

void Designer::on(const cmd::ZoomTo& c) {
    // With no scale given, layout() goes back to the scale from the options or, without one, to
    // fitting the window.
    zoom_ = c.scale;
    pan_x_ = pan_y_ = 0;
    // The pointer stays where it is on the window; the panel point under it changes.
    if (session_) on(cmd::PointerMove{pointer_wx_, pointer_wy_, shift_, alt_, !pointer_in_panel_});
}

void Designer::on(const cmd::Play& c) {
    if (!session_ || session_->playing() == c.on) return;
    session_->set_playing(c.on);
    say(c.on ? "playing" : "paused");
}

void Designer::on(const cmd::StepOnce&) {
    if (session_) session_->step();
}

void Designer::on(const cmd::Seek& c) {
    if (!session_) return;
    // Read before the seek, which changes the session's time. After a seek forward new_host() is
    // not called, so the press, the click history and the place in the log stay.
    const bool back = c.time < session_->time();
    session_->seek(c.time);
    if (back) new_host(Change::Seek);
}

void Designer::on(const cmd::Speed& c) {
    if (session_) session_->set_speed(c.speed);
}

void Designer::on(const cmd::SetToken& c) {
    if (!session_) return;
    try {
        session_->host().sim().set(c.token, c.value);
        // Reached only when the simulator took the value, because a refusal throws first. A
        // recording therefore holds no refused value.
        if (recorder_) recorder_->set(session_->time(), c.token, c.value);
    } catch (const std::invalid_argument& e) {
        const TokenInfo* t = find_token(c.token);
        status_ = std::string(t ? t->name : std::to_string(c.token)) + ": " + e.what();
    }
}

void Designer::on(const cmd::SetTokenText& c) {
    const TokenInfo* t = find_token(c.token);
    if (!session_ || !t) return;
    try {
        // The called handler catches what the simulator refuses, so the catch below is left with
        // text that cannot be parsed.
        on(cmd::SetToken{c.token, parse_token_value(*t, c.text)});
    } catch (const std::invalid_argument& e) {
        status_ = std::string(t->name) + ": " + e.what();
    }
}

void Designer::on(const cmd::Pin& c) {
    if (c.on) history_.pin(c.token);
    else history_.unpin(c.token);
}

void Designer::on(const cmd::Select& c) {
    // An index outside the window's gauges clears the inspector, so inspected_ is -1 or a valid
    // index.
    if (session_)
        inspected_ = c.gauge >= 0 && c.gauge < static_cast<int>(session_->window().gauges.size()) ? c.gauge : -1;
}

void Designer::on(const cmd::Restart&) {
    if (!session_) return;
    // Ended before the host is replaced, as its entries carry the times of the run that ends here.
    if (recorder_) stop_recording();
    session_->restart();
    new_host(Change::Restart);
    say("restarted");
}

void Designer::on(const cmd::SwitchWindow& c) {
    if (!session_) return;
    show_window({c.number, c.virtual_cockpit});
}

// Another window of the panel shown. With an editor, it is the edited
// panel's (those not saved yet too), edited from now on with every edit kept.
bool Designer::show_window(WindowId id) {
    if (editor_) {
        if (!editor_->switch_to(id)) {
            say("error: " + editor_->error());
            return false;
        }
        return show_edited_window();
    }
    char name[32];
    // Window 3 is asked for as "03", or "VC03" for the virtual cockpit.
    std::snprintf(name, sizeof name, "%s%02d", id.virtual_cockpit ? "VC" : "", id.number);
    if (!session_->switch_window(name)) {
        say("error: " + session_->error());
        return false;
    }
    new_host(Change::Panel);
    // The branch above handled an existing editor. In edit mode without one, it is opened now that
    // the new window is in place.
    if (editing_ && !editor_) open_editor();
    say("window " + session_->window().window->title);
    return true;
}

// After an undo or a redo that went back to another window's edit: that
// window shown, its selection as the edit left it.
void Designer::follow_editor_window() {
    if (!editor_window_shown()) show_edited_window();
}

fs::path next_free_name(const fs::path& folder, const std::string& ending) {
    // Names count from "wexpanel-001"; the zeros only pad, so 1000 follows 999. If a path cannot
    // be looked at, the error goes into ec instead of being thrown, and the loop ends with that
    // name.
    for (int n = 1;; ++n) {
        std::ostringstream name;
        name << "wexpanel-" << std::setw(3) << std::setfill('0') << n << ending;
        // A link there, even one to nothing, is taken: nothing is written through it.
        std::error_code ec;
        if (!fs::exists(fs::symlink_status(folder / name.str(), ec))) return folder / name.str();
    }
}

void Designer::on(const cmd::SavePicture&) {
    if (!session_) return;
    const fs::path file = next_free_name(options_.shots, ".png");
    try {
        // The panel at its own size, whatever the window's scale: drawn
        // afresh through the same pipeline, without the window's overlays.
        const std::unique_ptr<PanelCanvas> canvas = session_->panel().canvas(renderer_, 1.0);
        canvas->draw(session_->panel().frames(session_->host()));
        canvas->image().write_png(file.string());
        status_ = "saved " + file.string();
        say("saved " + file.string());
    } catch (const RenderError& e) {
        status_ = e.what();
        say(std::string("error: ") + e.what());
    }
}

// Only the name is settled here. The shell collects it through take_window_shot(), which empties
// it so that one request gives one picture.
void Designer::on(const cmd::SaveWindowPicture&) { window_shot_ = next_free_name(options_.shots, "-window.png"); }

std::optional<fs::path> Designer::take_window_shot() { return std::exchange(window_shot_, std::nullopt); }

// [SECTION] What to show ---------------------------------------------------------------

std::vector<PixelRect> Designer::paint() {
    if (!session_) return {};
    // A frame that cannot be drawn shows as a broken file does: the last good
    // frame stays, with the reason over it, and the window carries on.
    try {
        std::vector<PixelRect> dirty = painter_.paint(*session_, layout(), overlays_);
        // Tells of the recovery once, on the first good frame after a failure.
        if (!draw_error_.empty()) {
            draw_error_.clear();
            say("drawn again");
        }
        return dirty;
    } catch (const RenderError& e) {
        // paint() may fail the same way frame after frame; the line is written only when the
        // reason changes.
        if (draw_error_ != e.what()) {
            draw_error_ = e.what();
            say("error: " + draw_error_ + " (keeping the last good frame)");
        }
        return {};
    }
}

Shown Designer::shown() const {
    Shown s;
    // One reason is shown at a time: why nothing loaded, else the session's own error, else the
    // last drawing error.
    const std::string& error = !session_ ? start_error_ : session_->error().empty() ? draw_error_ : session_->error();
    s.error = error;
    if (!error.empty()) s.title = "wexpanel view - error: " + error;
    else
        s.title = "wexpanel view - " + session_->title() +
                  (editor_ && editor_->is_fresh() ? " (new, not written yet)" : "") + (unsaved() ? " *" : "");
    s.area_width = area_width();
    s.help = help_;
    s.timings = timings_;
    s.side_shown = side_shown_;
    s.side_width = side_width_;
    s.editing = editing_ && editor_;
    // All that follows reads the session, so without a panel only the title, the error and the
    // window's own state are filled in.
    if (!session_) return s;
    s.layout = layout();
    s.status = status_line();
    s.tooltip = tooltip();
    s.pointer = pointer_;
    // The same four pixels as in on(Press), so the splitter shows exactly where a press would take
    // hold of it.
    s.side_splitter = resizing_side_ || (side_shown_ && std::abs(pointer_wx_ - area_width()) <= 4);
    s.dialog = dialog();
    if (missing_)
        s.banner = options_.source.panel +
                   " was removed or renamed while you edit it: Ctrl+S writes it back there, or "
                   "give another path under Save As";
    if (!palette_drag_.empty() && pointer_in_panel_) s.palette_drag = palette_drag_;
    return s;
}

// The pointer in panel pixels and in the gauge's own, and the selected
// gauge's line as it will be written.
std::string Designer::status_line() const {
    std::string status;
    char buffer[160];
    if (pointer_in_panel_) {
        std::snprintf(buffer, sizeof buffer, "panel %.0f,%.0f", pointer_x_, pointer_y_);
        status = buffer;
        const GaugePoint at = gauge_at(session_->window(), session_->native_sizes(), pointer_x_, pointer_y_);
        if (at.gauge >= 0) {
            std::snprintf(buffer, sizeof buffer, "   %s %.0f,%.0f",
                          session_->window().gauges[static_cast<size_t>(at.gauge)].gauge.c_str(), at.x, at.y);
            status += buffer;
        }
    }
    // editor() is null outside edit mode even when an editor with edits is still kept, so the
    // selection and "EDIT" show only while editing.
    const Editor* e = editor();
    if (e && e->selected() >= 0) status += (status.empty() ? "" : "   |   ") + selection_named();
    if (e) status = "EDIT  " + status;
    return status;
}

// Beside the pointer: the gauge, its help id and the spot under it.
std::optional<Tooltip> Designer::tooltip() const {
    if (!pointer_in_panel_ || editor()) return std::nullopt;
    const Session::Hover h = session_->hover(pointer_x_, pointer_y_);
    if (h.gauge < 0) return std::nullopt;
    // The box is set 16 right of and 20 below the pointer; the pointer's own position goes along
    // with it.
    Tooltip t{pointer_wx_ + 16, pointer_wy_ + 20, pointer_wx_, pointer_wy_, {}};
    const PlacedGauge& g = session_->window().gauges[static_cast<size_t>(h.gauge)];
    if (session_->instance_of(h.gauge) < 0) {
        // Another module's gauge is a box here: what it is and where.
        char rect[96];
        // snprintf() cuts what does not fit, so large numbers shorten the text and cannot overrun
        // the buffer.
        std::snprintf(rect, sizeof rect, "  at %.0f,%.0f, %.0fx%.0f", g.x, g.y, g.width, g.height);
        t.lines.push_back(g.placement->module + "!" + g.placement->gauge + rect);
        t.lines.push_back("another module's gauge: shown as a box");
        return t;
    }
    t.lines.push_back(g.gauge + "  help id " + hex(h.help_id));
    if (h.spot)
        t.lines.push_back("rectangle " + std::to_string(h.spot->rect) + ": " + h.spot->label +
                          (h.spot->repeats ? " (repeats while held)" : "") + ", " +
                          pointer_name(pointer_for(h.spot->cursor)) + " pointer");
    return t;
}

}  // namespace wex::view
