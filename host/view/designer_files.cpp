// host/view/designer_files.cpp — the controller's files: outside changes and
// reloads, the layout edits and their saves, the recording, closing and the
// recovery of what a stopped session held.
//
// Index
//   [SECTION] Outside changes and reloads
//   [SECTION] Edits and saves
//   [SECTION] The recording
//   [SECTION] Closing and recovery
//   [SECTION] Dialogs
#include "host/view/designer.h"

#include <unistd.h>

#include <csignal>
#include <iomanip>
#include <sstream>

#include "host/render/files.h"

namespace wex::view {

namespace fs = std::filesystem;

namespace {

std::vector<uint8_t> bytes_of(const std::string& text) { return std::vector<uint8_t>(text.begin(), text.end()); }

// The text ends up both in the closing line and as the reason keep_recovery() prints. A signal not
// listed still gives a readable phrase instead of a null pointer.
const char* signal_name(int sig) {
    switch (sig) {
        case SIGINT: return "SIGINT";
        case SIGTERM: return "SIGTERM";
        case SIGHUP: return "SIGHUP";
        default: return "a signal";
    }
}

// `text` written to `wanted`, or, when that cannot be, to a file of the same
// name in the temporary folder: where it went. Throws FileError when neither
// could be written.
fs::path keep_somewhere(const fs::path& wanted, const std::string& text, std::string& why_not_there) {
    try {
        write_output_bytes(wanted, bytes_of(text));
        return wanted;
    } catch (const std::exception& e) {
        // Filled only when the first write fails. keep_recovery() reads an empty string as
        // "written where wanted", so a successful write must leave it alone.
        why_not_there = e.what();
    }
    std::error_code ec;
    fs::path folder = fs::temp_directory_path(ec);
    // The error_code overload does not throw when the temporary folder cannot be found, so there
    // is a fixed folder to fall back on.
    if (ec) folder = "/tmp";
    // Only the file name of `wanted` is kept, and the process id keeps two running programs from
    // writing over each other's copy. With process 4242, /home/me/panel.cfg.recovery becomes
    // /tmp/wexpanel-4242-panel.cfg.recovery.
    const fs::path aside = folder / ("wexpanel-" + std::to_string(::getpid()) + "-" + wanted.filename().string());
    // Outside the try on purpose: a second failure goes to the caller, which has to report that
    // nothing was kept.
    write_output_bytes(aside, bytes_of(text));
    return aside;
}

}  // namespace

// The suffix is appended, not swapped for the extension: panel.cfg gives panel.cfg.recovery.
// keep_recovery() writes under this name and offer_restore() looks for it, so both must go through
// here.
fs::path recovery_path(const fs::path& panel) { return panel.string() + ".recovery"; }

// [SECTION] Outside changes and reloads ------------------------------------------------

void Designer::look_at_files() {
    // Paths are compared as written, not by the file they lead to, so options_ and watch_ must
    // spell a path the same way. The panel takes the careful route because edits may be at stake;
    // a scenario has none and is reloaded at once. After Save As, a change to the former panel
    // path matches neither test and is ignored.
    for (const fs::path& f : watch_.changed()) {
        if (f == fs::path(options_.source.panel)) panel_changed();
        else if (f == fs::path(options_.source.scenario)) reload(false, true);
    }
}

// The two halves are independent: a panel that fails to load does not stop the scenario from being
// tried. A new host is made only for a half that loaded, and an empty path means there is no such
// file to reload.
void Designer::reload(bool panel, bool scenario) {
    auto report = [&](bool ok, const std::string& file) {
        if (ok) say("reloaded " + file);
        else say("error: " + session_->error() + " (keeping the last good one)");
    };
    if (panel && !options_.source.panel.empty()) {
        const bool ok = session_->reload_panel();
        report(ok, options_.source.panel);
        if (ok) new_host(Change::Panel);
    }
    if (scenario && !options_.source.scenario.empty()) {
        const bool ok = session_->reload_scenario();
        report(ok, options_.source.scenario);
        if (ok) new_host(Change::Scenario);
    }
    pressed_.clear();
}

// panel.cfg changed on disk: our own save, someone else's with no edits of
// ours to lose, someone else's under unsaved edits (asked), or the file gone.
void Designer::panel_changed() {
    std::error_code ec;
    // symlink_status looks at the link itself, so a link whose target is missing counts as present
    // here, though reading it below fails.
    const bool gone = !fs::exists(fs::symlink_status(options_.source.panel, ec));
    // A panel made from nothing and not written yet: a file that appears there
    // is someone else's, and the first save will not go over it.
    if (editor_ && editor_->is_fresh()) {
        if (!gone)
            say("note: " + options_.source.panel +
                " was made meanwhile by someone else: Ctrl+S will not write over it (Save As)");
        return;
    }
    // Without edits a file moved away is waited for (an editor saving by renames).
    if (!editor_) return gone ? void() : reload(true, false);
    std::string now;
    try {
        now = read_input_file(options_.source.panel, kPanelFileLimit);
    } catch (const FileError&) {
        if (gone) {
            // Said once only: missing_ stays set until the file can be read again. Meanwhile it
            // also sends save_panel_file() through save_panel_as(), which writes the file back in
            // place.
            if (!missing_)
                say("the panel " + options_.source.panel +
                    " was removed or renamed: Ctrl+S writes the edits back there, Save As to another path");
            missing_ = true;
        } else if (!editor_->dirty()) {
            // The file is there but could not be read. With no edits to lose, the ordinary reload
            // is tried, and it reports the session's error if it fails too.
            reload(true, false);
        }
        return;
    }
    missing_ = false;
    // Our own save also shows up as a change on disk. Comparing the text, not the time, recognises
    // it, and also passes over a file rewritten with the same content.
    if (now == editor_->text()) return;  // what we wrote
    if (!editor_->dirty()) return reload(true, false);
    // A further change while the question stands is not announced again, but the text below is
    // replaced, so K puts the edits over the newest content of the file.
    if (conflict_.empty())
        say("the panel changed on disk during unsaved edits: K keeps the edits (the file's other changes stay), T takes the file");
    conflict_ = now;
}

// F5 or the Reload button: unsaved edits are not thrown away unasked.
void Designer::reload_asked() {
    // Unsaved edits turn the reload into the same K or T question that an outside change raises,
    // by filling conflict_. If the file cannot be read there is nothing to choose between, so only
    // the error is said. The scenario is reloaded without asking in either case.
    if (editor_ && editor_->dirty() && !options_.source.panel.empty()) {
        try {
            conflict_ = read_input_file(options_.source.panel, kPanelFileLimit);
            say("reload asked during unsaved edits: K keeps the edits, T takes the file");
        } catch (const FileError& e) {
            say(std::string("error: ") + e.what());
        }
        if (!options_.source.scenario.empty()) reload(false, true);
        return;
    }
    reload(true, true);
}

void Designer::on(const cmd::Reload&) {
    if (session_) reload_asked();
}

// K hands the file's present text to the editor, which keeps the edits over it; T drops the editor
// and loads the file. Nothing is written to disk by either answer. conflict_ is cleared last
// because keep_over() still reads it, and clearing it is what takes the dialog away.
void Designer::settle_conflict(bool keep_edits) {
    if (conflict_.empty()) return;
    if (keep_edits) {
        editor_->keep_over(conflict_);
        // An empty name applies the change to the window without an "edit:" line in the log.
        edited("");
        say("kept the edits");
    } else {
        editor_.reset();
        say("took the file");
        reload(true, false);
        // Edit mode is still on but the editor was dropped above, so one is opened on the file
        // just taken, unless the reload already brought one.
        if (editing_ && !editor_) open_editor();
    }
    conflict_.clear();
}

// [SECTION] Edits and saves ------------------------------------------------------------

bool Designer::open_editor() {
    // Leaves editor_ set only when the session has accepted the editor's version of the panel. On
    // failure it is empty again and the caller stays in the mode it was in.
    if (options_.source.panel.empty()) {
        status_ = "edit mode needs a panel.cfg (--panel)";
        say("error: " + status_);
        return false;
    }
    try {
        // A non-empty source text means a panel made from nothing, with no file to open yet: the
        // editor starts from that text. Otherwise it reads the file.
        const std::string& fresh = session_->source().text;
        if (!fresh.empty())
            editor_.emplace(
                Editor::fresh(options_.source.panel, fresh, *session_->window().window, session_->panel().catalogue()));
        else
            editor_.emplace(
                Editor::open(options_.source.panel, *session_->window().window, session_->panel().catalogue()));
    } catch (const std::exception& e) {
        status_ = std::string("cannot edit: ") + e.what();
        say("error: " + status_);
        return false;
    }
    if (!session_->apply_panel(editor_->shown())) {
        say("error: " + session_->error());
        editor_.reset();
        return false;
    }
    // Last, because the restore dialog is shown only with an editor open, and restoring writes
    // into that editor.
    offer_restore();
    return true;
}

void Designer::set_editing(bool on) {
    // The mode changes only once an editor exists. Leaving edit mode does not drop the editor, so
    // unsaved edits survive a look at view mode and editor_ alone does not mean that editing is
    // on.
    if (on && !editor_ && !open_editor()) return;
    if (on) release_gauge();
    session_->release();
    editing_ = on;
    pressed_.clear();
    palette_drag_.clear();
    say(on ? "edit mode" : "view mode");
}

void Designer::on(const cmd::Edit& c) {
    if (session_ && c.on != editing_) set_editing(c.on);
}

// The common end of nearly every layout change: the handlers alter the editor, then call this to
// show the result in the session, repaint what is out of date, refresh the problems and log one
// line. A handler that skips it leaves the window showing the old layout.
void Designer::edited(const std::string& what) {
    // Count and backdrop are taken before the panel is applied, since afterwards the session holds
    // only the new ones to compare with.
    const size_t before = session_->window().gauges.size();
    // The window's backdrop (its colour, its picture) is drawn once per canvas.
    const std::pair<uint32_t, std::string> backdrop = {session_->window().background,
                                                       session_->window().window->picture};
    // An undo or a window added or removed may edit another window now.
    if (!editor_window_shown()) show_edited_window();
    else if (!session_->apply_panel(editor_->shown())) say("error: " + session_->error());
    if (backdrop != std::make_pair(session_->window().background, session_->window().window->picture))
        painter_.invalidate();
    // Gauges added or removed: what the inspector and the clicks named by
    // index no longer names the same gauges.
    if (session_->window().gauges.size() != before) {
        spot_sent_.clear();
        inspected_ = -1;
    }
    refresh_problems();
    if (!what.empty()) say("edit: " + what);
}

// Only an editor is needed, not edit mode. The size is held to 2 to 200: 0 becomes 2 and 500
// becomes 200, so a zero or negative step never reaches the editor.
void Designer::on(const cmd::Grid& c) {
    if (!editor_) return;
    editor_->grid = c.on;
    editor_->grid_size = std::clamp(c.size, 2, 200);
    editor_->grid_centre = c.centre;
}

void Designer::on(const cmd::Guide& c) {
    if (!editing_now()) return;
    // Removal is tested first, then a negative index stands for a guide that does not exist yet;
    // any other index moves that guide. The direction matters only when adding.
    if (c.remove) editor_->remove_ruler(c.index);
    else if (c.index < 0) editor_->add_ruler(c.vertical, c.at);
    else editor_->move_ruler(c.index, c.at);
}

// A press on a ruler drags out a new guide (the top ruler a horizontal one,
// the left a vertical one); a press on a guide drags it. True when it did.
bool Designer::press_guide(double x, double y) {
    const Layout l = layout();
    // Screen position to window units: with the origin at 40 and a scale of 2, a press at x = 240
    // lies at 100. The editor is used unchecked here and below, so the caller must have one open.
    const double px = (x - l.origin_x) / l.scale, py = (y - l.origin_y) / l.scale;
    if (y < kRulerSize || x < kRulerSize) {
        if (y < kRulerSize && x < kRulerSize) return true;  // the corner: nothing
        guide_drag_ = editor_->add_ruler(x < kRulerSize, x < kRulerSize ? px : py);
        return true;
    }
    // Dividing by the scale keeps the reach at three screen pixels at every zoom: 1.5 units at
    // scale 2, 6 at scale 0.5. A negative result means no guide was hit and leaves no drag going.
    guide_drag_ = editor_->ruler_at(px, py, 3 / l.scale);
    return guide_drag_ >= 0;
}

void Designer::on(const cmd::Undo&) {
    // With nothing to undo the call ends here, so no empty step is applied or logged.
    if (!editor_ || !editor_->undo()) return;
    follow_editor_window();
    edited("undo");
}

void Designer::on(const cmd::Redo&) {
    if (!editor_ || !editor_->redo()) return;
    follow_editor_window();
    edited("redo");
}

std::string Designer::selection_named() const {
    if (!editor_) return "";
    const auto& sel = editor_->selection();
    // One gauge is named by its line, more by their count, as in "3 gauges"; an empty selection
    // reads "0 gauges", so handlers check for one where that would look odd.
    return sel.size() == 1 ? editor_->line_of(sel.front()) : std::to_string(sel.size()) + " gauges";
}

void Designer::on(const cmd::Nudge& c) {
    if (!editing_now() || editor_->selected() < 0) return;
    editor_->nudge(c.dx, c.dy);
    edited(selection_named());
}

void Designer::on(const cmd::RemoveSelected&) {
    if (!editing_now() || editor_->selected() < 0) return;
    // Named before the removal, while the selected gauges can still be looked up.
    const std::string what = selection_named();
    editor_->remove_selected();
    edited("removed " + what);
}

void Designer::on(const cmd::SelectAll&) {
    if (!editing_now() || editor_->dragging()) return;
    editor_->select_all();
    say("select " + selection_named());
}

void Designer::on(const cmd::Restack& c) {
    if (!editing_now()) return;
    // The selected index follows the drawing order, so an unchanged index after a successful
    // restack means the gauge did not move, and nothing is applied or logged.
    const int was = editor_->selected();
    if (!editor_->restack(c.steps)) return property_set(false);
    if (editor_->selected() != was)
        edited(selection_named() + (c.steps > 0 ? ", drawn later (over)" : ", drawn earlier (under)"));
}

void Designer::on(const cmd::Hide& c) {
    // Refused in the middle of a drag, as are the selection commands, so that what is being
    // dragged does not change under the pointer.
    if (!editing_now() || editor_->dragging()) return;
    editor_->hide(c.gauge, c.hidden);
    edited("");
    status_ = c.hidden ? "hidden while editing; still in the file" : "shown again";
}

void Designer::on(const cmd::Copy&) {
    if (!editing_now()) return;
    if (editor_->selection().empty()) {
        status_ = "nothing selected to copy";
        return;
    }
    // The clipboard belongs to the controller, not to the editor, so it outlives an editor that is
    // dropped or replaced.
    clipboard_ = editor_->copied();
    status_ = "copied " + selection_named();
    say(status_);
}

void Designer::pasted(const std::vector<GaugePlacement>& gauges, const char* how) {
    // The result is the number of gauges pasted; zero is a failure, with the reason in the
    // editor's error.
    if (editor_->paste(gauges) == 0) {
        status_ = editor_->error();
        say("error: " + editor_->error());
        return;
    }
    edited(std::string(how) + " " + selection_named());
}

void Designer::on(const cmd::Paste&) {
    if (!editing_now()) return;
    if (clipboard_.empty()) status_ = "nothing copied to paste (Ctrl+C copies the selected gauges)";
    else pasted(clipboard_, "pasted");
}

void Designer::on(const cmd::Duplicate&) {
    if (!editing_now()) return;
    // Takes the selection directly and leaves clipboard_ alone, so what was copied earlier can
    // still be pasted afterwards.
    if (editor_->selection().empty()) status_ = "nothing selected to duplicate";
    else pasted(editor_->copied(), "duplicated");
}

void Designer::on(const cmd::SelectGauges& c) {
    if (!editing_now() || editor_->dragging()) return;
    editor_->select_many(c.gauges, c.adding);
    if (editor_->selected() >= 0) say("select " + selection_named());
}

void Designer::on(const cmd::Align& c) {
    if (!editing_now()) return;
    // Indexed by the numeric value of the alignment, so the order here must match that
    // enumeration, and a new value there needs a name here.
    static const char* names[] = {"left edges", "right edges", "tops", "bottoms", "centres across", "centres down"};
    if (editor_->align(c.to))
        edited("aligned the " + std::string(names[static_cast<int>(c.to)]) + " of " + selection_named());
    else status_ = "select two gauges or more to align them (the first selected stays)";
}

void Designer::on(const cmd::Distribute& c) {
    if (!editing_now()) return;
    if (editor_->distribute(c.across))
        edited(std::string("spaced ") + selection_named() + (c.across ? " across" : " down"));
    else status_ = "select three gauges or more to space them evenly";
}

void Designer::on(const cmd::SameSize& c) {
    if (!editing_now()) return;
    const char* what = c.width && c.height ? "size" : c.width ? "width" : "height";
    if (editor_->same_size(c.width, c.height)) edited(std::string("the same ") + what + " for " + selection_named());
    else status_ = "select two gauges or more: the others take the first one's size";
}

// The shared end of the property commands. A refused value shows the editor's reason and leaves
// the session as it was; an accepted one goes through edited(). Restack calls it with false just
// for the error report.
void Designer::property_set(bool done) {
    if (!done) {
        status_ = editor_->error();
        say("error: " + editor_->error());
        return;
    }
    edited(selection_named());
}

void Designer::on(const cmd::SetRect& c) {
    if (!editing_now()) return;
    const bool done = editor_->set_rect(c.x, c.y, c.width, c.height, c.keep_proportions);
    // Before the check below, so that the note about a moved gauge is what remains on the status
    // line. If x = 5000 is typed and the editor settles on 790, the two differ and the note
    // appears; a field left unset is not compared.
    property_set(done);
    // A place typed off the window is kept partly inside, and said so.
    if (done && ((c.x && editor_->window().gauges[static_cast<size_t>(editor_->selected())].x != *c.x) ||
                 (c.y && editor_->window().gauges[static_cast<size_t>(editor_->selected())].y != *c.y)))
        status_ = "kept a part of the gauge inside the window";
}

void Designer::on(const cmd::SetName& c) {
    if (editing_now()) property_set(editor_->rename(c.name));
}

void Designer::on(const cmd::SetParameters& c) {
    if (editing_now()) property_set(editor_->set_parameters(c.text));
}

void Designer::on(const cmd::SavePanel&) {
    if (session_) save_panel_file();
}

void Designer::on(const cmd::SavePanelAs& c) {
    if (session_) save_panel_as(c.path);
}

// The result matters to answer_close(): false keeps the closing question open instead of losing
// the edits.
bool Designer::save_panel_file() {
    if (!editor_) {
        status_ = "nothing edited to save (E: edit mode)";
        return false;
    }
    // The file gone: the edits are written back where it was.
    if (missing_) return save_panel_as(editor_->path());
    conflict_.clear();
    // Asked before save(), because writing the file may end the fresh state that the step below
    // depends on.
    const bool first = editor_->is_fresh();
    const bool ok = editor_->save();
    if (ok && first) {
        // Written for the first time: from now on the panel is that file.
        session_->set_panel_file(editor_->path());
        remember_panel(editor_->path());
    }
    if (ok) {
        // The saved gauges have their lines now: the layout notes name them.
        session_->apply_panel(editor_->shown());
        refresh_problems();
        status_ = "saved " + editor_->path();
        say("saved panel " + editor_->path());
    } else {
        status_ = editor_->error();
        say("error: " + editor_->error());
    }
    return ok;
}

// The edits, the whole panel with them, to another file (or back to the
// panel's own path when it was removed); the window then edits that file.
bool Designer::save_panel_as(const std::string& path) {
    if (!editor_) {
        status_ = "nothing edited to save (E: edit mode)";
        return false;
    }
    std::error_code ec;
    // Writing to the panel's own path is allowed even if a file is there; any other path must be
    // free. A link with a missing target also counts as taken.
    const bool own = fs::path(path) == fs::path(editor_->path());
    if (path.empty() || (!own && fs::exists(fs::symlink_status(path, ec)))) {
        status_ = path.empty() ? "Save As: give the path to write"
                               : "Save As: " + path + " exists already; give another path";
        say("error: " + status_);
        return false;
    }
    if (!editor_->save_as(path)) {
        status_ = editor_->error();
        say("error: " + editor_->error());
        return false;
    }
    missing_ = false;
    conflict_.clear();
    if (!own) {
        // The path in options_ is what look_at_files() compares with and what the recovery name is
        // built from, so it must follow the panel to its new file, and that file must be watched.
        options_.source.panel = path;
        watch_.add(path);
    }
    options_.source.text.clear();
    session_->set_panel_file(path);
    remember_panel(path);
    session_->apply_panel(editor_->shown());
    refresh_problems();
    status_ = "saved " + path;
    say("saved panel " + path);
    return true;
}

// Having text in restore_ is what makes dialog() put the question. If the kept file cannot be read
// the error is said, no question follows and the file stays.
void Designer::offer_restore() {
    const fs::path kept = recovery_path(options_.source.panel);
    std::error_code ec;
    if (!fs::exists(kept, ec)) return;
    try {
        restore_ = read_input_file(kept, kPanelFileLimit);
        say("edits kept from a stopped session are in " + kept.string() +
            ": restore them, discard them or decide later");
    } catch (const FileError& e) {
        say(std::string("error: ") + e.what());
    }
}

void Designer::answer_restore(Choice c) {
    const fs::path kept = recovery_path(options_.source.panel);
    // Emptied before anything else, so the question goes away whatever the answer. It must hold a
    // text on entry, which the answer handler ensures by acting only while the restore dialog is
    // up.
    const std::string text = *std::exchange(restore_, std::nullopt);
    std::error_code ec;
    if (c == Choice::Later) {
        say("the kept edits stay in " + kept.string());
        return;
    }
    if (c == Choice::Restore) {
        try {
            // Every window as kept: its keys, its gauges, those added and removed.
            editor_->adopt_windows(parse_panel(text, kept.string()));
            edited("restored the edits kept in " + kept.string());
        } catch (const std::exception& e) {
            say(std::string("error: ") + e.what() + " (the kept edits stay in " + kept.string() + ")");
            // A text that no longer parses leaves here, before the removal below, so the kept file
            // is not lost.
            return;
        }
    } else {
        say("discarded the edits kept in " + kept.string());
    }
    // Reached only after a successful restore or a discard. A failed removal is not reported; the
    // file would then be offered again.
    fs::remove(kept, ec);
}

// [SECTION] The recording --------------------------------------------------------------

void Designer::on(const cmd::Record& c) {
    if (!session_) return;
    if (c.on) start_recording();
    else stop_recording();
}

void Designer::start_recording() {
    if (recorder_) return;
    // Without a name given, the first free .toml name among the shots is used.
    record_file_ = options_.record.empty() ? next_free_name(options_.shots, ".toml").string() : options_.record;
    recorder_ = std::make_unique<Recorder>(session_->host().tick_rate());
    say("recording to " + record_file_);
}

// Written where asked; when it cannot be, kept in a recovery file and said
// in one line, and the run ends in failure. False when not written as asked.
bool Designer::stop_recording() {
    if (!recorder_) return true;
    // Moved out first, so recorder_ is empty whichever way this ends: a second stop does nothing
    // and a new recording can start.
    std::unique_ptr<Recorder> r = std::move(recorder_);
    // Whatever is still held is let go at the closing time, before stop(), so the recording does
    // not end in the middle of a press.
    if (!pressed_.empty()) r->release(session_->time());
    r->stop(session_->time());
    try {
        r->write(record_file_);
        say("recorded " + std::to_string(r->events()) + " events to " + record_file_);
        status_ = "recorded " + record_file_;
        return true;
    } catch (const std::exception& e) {
        exit_code_ = 1;
        std::string why = e.what();
        try {
            // keep_somewhere() overwrites `why` if this place fails too, so the messages use the
            // first exception's own text. It can also throw, hence the inner try.
            const fs::path kept = keep_somewhere(record_file_ + ".recovery", r->toml(), why);
            say("error: " + std::string(e.what()) + "; the recording is kept in " + kept.string());
            status_ = "the recording is kept in " + kept.string();
        } catch (const std::exception& again) {
            say("error: " + std::string(e.what()) + "; the recording could not be kept either: " + again.what());
        }
        return false;
    }
}

// [SECTION] Closing and recovery -------------------------------------------------------

void Designer::on(const cmd::Close& c) {
    // Three ways out: nothing unsaved closes at once; unsaved with no one to ask writes the
    // recovery file and then closes; otherwise only the question is raised and answer_close() does
    // the rest.
    if (!session_ || !unsaved()) return close(c.why);
    if (!c.can_ask) {
        keep_recovery(c.why);
        return close(c.why);
    }
    // A repeated request to close is not logged again. If the standing question was about opening
    // another panel, it now becomes one about closing, which is worth a new line.
    if (!asking_close_ || !opening_.empty())
        say("closing asked (" + c.why + ") with unsaved edits to " + editor_->path() +
            ": save, discard or stay (Esc again discards)");
    opening_.clear();  // closing is what is asked now, not another panel
    asking_close_ = true;
    close_why_ = c.why;
}

void Designer::answer_close(Choice c) {
    asking_close_ = false;
    if (c == Choice::Stay) {
        // Forgets the panel that was to be opened, so that a later closing question is not
        // answered by opening it.
        opening_.clear();
        return say("staying");
    }
    if (c == Choice::Save && !save_panel_file()) {
        asking_close_ = true;  // not saved: still asked, the reason on the status line
        return;
    }
    if (c == Choice::Discard) say("discarded the unsaved edits to " + editor_->path());
    // The question came from opening another panel, so go there instead of closing. The exchange
    // empties opening_ before open_panel() runs, leaving no request behind.
    if (!opening_.empty()) return open_panel(std::exchange(opening_, std::string()));
    close(close_why_);
}

void Designer::on(const cmd::Answer& a) {
    // An answer counts only for the dialog showing now. Discard exists in both the closing and the
    // restore dialog, so the kind decides which edits it drops; a choice the dialog does not offer
    // is ignored.
    switch (dialog().kind) {
        case DialogKind::Close:
            if (a.choice == Choice::Save || a.choice == Choice::Discard || a.choice == Choice::Stay)
                answer_close(a.choice);
            break;
        case DialogKind::Conflict:
            if (a.choice == Choice::Keep || a.choice == Choice::Take) settle_conflict(a.choice == Choice::Keep);
            break;
        case DialogKind::Restore:
            if (a.choice == Choice::Restore || a.choice == Choice::Discard || a.choice == Choice::Later)
                answer_restore(a.choice);
            break;
        case DialogKind::None: break;
    }
}

// No one to ask: the edits go beside the panel, the recording is written.
void Designer::on(const cmd::Interrupted& c) {
    if (!running_) return;
    say(std::string("closing: ") + signal_name(c.signal));
    if (session_ && unsaved()) keep_recovery(signal_name(c.signal));
    // The shell's convention for a run ended by a signal: SIGINT (2) gives 130, SIGTERM (15) gives
    // 143. An earlier failure code is kept, and finish() can still turn this into 1 if the
    // recording cannot be written as asked.
    if (exit_code_ == 0) exit_code_ = 128 + c.signal;
    finish();
}

void Designer::keep_recovery(const std::string& why) {
    const fs::path wanted = recovery_path(editor_->path());
    std::string why_not;
    try {
        const fs::path kept = keep_somewhere(wanted, editor_->edited_text(), why_not);
        // offer_restore() looks only beside the panel, so for a copy in the temporary folder this
        // line is what tells the user where it went.
        say("closed by " + why + " with no one to ask: the unsaved edits are kept in " + kept.string() +
            (why_not.empty() ? "" : " (not beside the panel: " + why_not + ")"));
    } catch (const std::exception& e) {
        exit_code_ = 1;
        say(std::string("error: the unsaved edits could not be kept: ") + e.what());
    }
}

void Designer::close(const std::string& why) {
    if (!running_) return;
    say("closing: " + why);
    finish();
}

void Designer::finish() {
    // Cleared first, so a later close or signal returns at its own check and the ending runs once.
    running_ = false;
    if (!session_) return;
    // Before the session is released, since the recording takes its closing time from the session
    // and its last release from what is still pressed.
    stop_recording();
    if (unsaved()) say("closing with unsaved edits to " + editor_->path());
    session_->release();
}

// [SECTION] Dialogs --------------------------------------------------------------------

std::vector<std::string> Designer::edits_named() const {
    return editor_ ? editor_->edits() : std::vector<std::string>{};
}

// Built anew from the controller's state at each call. The order of the branches is the priority:
// closing hides a conflict, and a conflict hides the restore offer, which shows once the one
// before it is settled. With none of them the kind stays at its default.
Dialog Designer::dialog() const {
    Dialog d;
    if (asking_close_ && editor_) {
        std::string what;
        for (const std::string& e : edits_named()) what += (what.empty() ? "" : ", ") + e;
        // The two texts differ in what Esc does: Stay when another panel was to be opened, Discard
        // when the window is closing. The key handling must agree with these labels.
        if (!opening_.empty())
            d = {DialogKind::Close,
                 "Unsaved edits",
                 "Your edits to " + editor_->path() + " are not saved (" + what +
                     ").\n"
                     "Save writes them into " +
                     editor_->path() + " and opens " + opening_ + ". Discard opens " + opening_ +
                     " and writes nothing: " + editor_->path() +
                     " stays as it is on disk. Stay goes back to editing (Esc).",
                 {{Choice::Save, "Save (Ctrl+S)"}, {Choice::Discard, "Discard"}, {Choice::Stay, "Stay (Esc)"}}};
        else
            d = {DialogKind::Close,
                 "Unsaved edits",
                 "Your edits to " + editor_->path() + " are not saved (" + what +
                     ").\n"
                     "Save writes them into " +
                     editor_->path() +
                     " and closes. Discard closes and writes nothing: the file stays "
                     "as it is on disk. Stay goes back to editing.",
                 {{Choice::Save, "Save (Ctrl+S)"}, {Choice::Discard, "Discard (Esc)"}, {Choice::Stay, "Stay"}}};
    } else if (!conflict_.empty() && editor_) {
        // The edits are listed by name, joined by commas, so the user sees what K would keep and T
        // would drop.
        std::string what;
        for (const std::string& e : edits_named()) what += (what.empty() ? "" : ", ") + e;
        d = {
            DialogKind::Conflict,
            "The panel changed on disk",
            editor_->path() +
                " on disk is not what your unsaved edits started from, or a reload was asked.\n"
                "Keep my edits: the next Ctrl+S writes your edits (" +
                what +
                ") into the file as it is now; every other line "
                "keeps what was changed on disk. Nothing is written until then.\n"
                "Take the file: your unsaved edits are dropped and the window shows the file as it is; nothing is written.",
            {{Choice::Keep, "Keep my edits (K)"}, {Choice::Take, "Take the file (T)"}}};
    } else if (restore_ && editor_) {
        const std::string kept = recovery_path(options_.source.panel).string();
        d = {DialogKind::Restore,
             "Edits kept from a stopped session",
             kept +
                 " holds edits to this panel that were not saved when the window was stopped.\n"
                 "Restore puts them in the window as unsaved edits (nothing is written until Ctrl+S) and removes " +
                 kept +
                 ". "
                 "Discard removes " +
                 kept + ". Later leaves it for the next time.",
             {{Choice::Restore, "Restore"}, {Choice::Discard, "Discard"}, {Choice::Later, "Later"}}};
    }
    return d;
}

}  // namespace wex::view
