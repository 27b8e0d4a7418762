// host/view/designer_windows.cpp — the controller's panels and windows:
// another panel opened in the window, the recent panels, the windows of the
// panel edited (their own keys, added, removed) and the one shown.
#include "host/view/designer.h"

#include <algorithm>
#include <cstdlib>
#include <sstream>

#include "host/render/files.h"
#include "host/render/window_keys.h"

namespace wex::view {

namespace fs = std::filesystem;

namespace {

constexpr size_t kRecentPanels = 10;
constexpr int kNewTextureSide = 1024;

fs::path recent_file(const std::string& folder) { return fs::path(folder) / "recent-panels"; }

std::string which_of(WindowId id) { return (id.virtual_cockpit ? "VC" : "") + std::to_string(id.number); }

}  // namespace

std::string user_config_folder() {
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg && fs::path(xdg).is_absolute())
        return (fs::path(xdg) / "wexpanel").string();
    if (const char* home = std::getenv("HOME"); home && *home)
        return (fs::path(home) / ".config" / "wexpanel").string();
    return "";
}

std::vector<std::string> recent_panels(const std::string& folder) {
    std::vector<std::string> out;
    if (folder.empty()) return out;
    std::string text;
    try {
        text = read_input_file(recent_file(folder), 64 * 1024);
    } catch (const FileError&) {
        return out;  // none kept yet, or not readable: no list
    }
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line) && out.size() < kRecentPanels;)
        if (!line.empty() && fs::path(line).is_absolute() && std::find(out.begin(), out.end(), line) == out.end())
            out.push_back(line);
    return out;
}

// First in the list; the list written back. A list that cannot be written is
// said and kept for this session only.
void Designer::remember_panel(const std::string& path) {
    std::error_code ec;
    const std::string full = fs::absolute(path, ec).lexically_normal().string();
    if (ec || full.find('\n') != std::string::npos) return;
    recent_.erase(std::remove(recent_.begin(), recent_.end(), full), recent_.end());
    recent_.insert(recent_.begin(), full);
    if (recent_.size() > kRecentPanels) recent_.resize(kRecentPanels);
    if (options_.config_folder.empty()) return;
    std::string text;
    for (const std::string& r : recent_) text += r + "\n";
    try {
        fs::create_directories(options_.config_folder, ec);
        write_output_bytes(recent_file(options_.config_folder), std::vector<uint8_t>(text.begin(), text.end()));
    } catch (const std::exception& e) {
        say(std::string("note: the recent panels are not kept: ") + e.what());
    }
}

// [SECTION] Another panel ----------------------------------------------------------------

void Designer::on(const cmd::OpenPanel& c) {
    if (!session_) return;
    if (c.path.empty()) {
        status_ = "Open: give the path of a panel.cfg";
        return;
    }
    if (unsaved()) {
        opening_ = c.path;
        asking_close_ = true;
        close_why_ = "open " + c.path;
        say("opening " + c.path + " asked with unsaved edits to " + editor_->path() + ": save, discard or stay");
        return;
    }
    open_panel(c.path);
}

// The panel at `path` replaces the one shown, with the same scenario; the one
// shown stays when it does not load.
void Designer::open_panel(const std::string& path) {
    SessionSource source = options_.source;
    source.panel = path;
    source.window.clear();
    source.text.clear();
    source.gauge.clear();
    std::unique_ptr<Session> next;
    try {
        next = std::make_unique<Session>(bitmaps_, source);
    } catch (const std::exception& e) {
        status_ = std::string("not opened: ") + e.what();
        say("error: " + status_);
        return;
    }
    if (recorder_) stop_recording();
    editor_.reset();
    conflict_.clear();
    missing_ = false;
    restore_.reset();
    asking_close_ = false;
    palette_drag_.clear();
    options_.source = source;
    session_ = std::move(next);
    watch_.add(path);
    zoom_.reset();
    pan_x_ = pan_y_ = 0;
    inspected_ = -1;
    new_host(Change::Restart);
    status_ = "opened " + path;
    say(status_);
    remember_panel(path);
    if (editing_ && !open_editor()) editing_ = false;
}

// [SECTION] The windows of the panel edited ------------------------------------------------

bool Designer::editor_window_shown() const {
    const PanelWindow* shown = session_->window().window;
    const WindowId id = editor_->window_id();
    return shown && shown->number == id.number && shown->virtual_cockpit == id.virtual_cockpit;
}

// The session shows the window the editor edits, from the edited panel.
bool Designer::show_edited_window() {
    if (!session_->show_window(editor_->shown(), which_of(editor_->window_id()))) {
        say("error: " + session_->error());
        return false;
    }
    new_host(Change::Window);
    say("window " + session_->window().window->title);
    return true;
}

void Designer::on(const cmd::SetWindowKeys& c) {
    if (!session_ || !editing_ || !editor_) return;
    if (!editor_->set_window_keys(c.keys)) {
        status_ = editor_->error();
        say("error: " + status_);
        return;
    }
    edited(editor_->window().section + " keys: " + [&] {
        std::string keys;
        for (const std::string& k : window_key_lines(editor_->window())) keys += (keys.empty() ? "" : ", ") + k;
        return keys + ", title " + editor_->window().title;
    }());
}

void Designer::on(const cmd::AddWindow& c) {
    if (!session_ || !editing_ || !editor_) return;
    // A new window as large as the one edited now; a texture of the usual 1024x1024.
    const PlacedWindow& now = editor_->placed();
    const int width = c.virtual_cockpit ? kNewTextureSide : now.width,
              height = c.virtual_cockpit ? kNewTextureSide : now.height;
    if (editor_->add_window(c.virtual_cockpit, width, height) < 0) {
        status_ = editor_->error();
        say("error: " + status_);
        return;
    }
    edited("added " + editor_->window().section);
}

void Designer::on(const cmd::RemoveWindow&) {
    if (!session_ || !editing_ || !editor_) return;
    const std::string gone = editor_->window().section;
    if (!editor_->remove_window()) {
        status_ = editor_->error();
        say("error: " + status_);
        return;
    }
    edited("removed " + gone);
}

std::vector<std::string> Designer::pictures() const {
    return editor_ ? pictures_in_folder(editor_->panel().folder) : std::vector<std::string>{};
}

}  // namespace wex::view
