// host/view/editor_windows.cpp — the editor's windows: a panel made from
// nothing, the window edited, its own keys, windows added and removed, and
// what undo keeps of them.
#include "host/view/editor.h"

#include <algorithm>
#include <cstdio>
#include <cctype>
#include <filesystem>

#include "host/render/window_keys.h"

namespace wex::view {

namespace {

// Finds the pictures a panel may use and carries out the editor's changes to whole windows: keys
// set, windows added, removed or taken over from a recovered panel. Each of those changes is
// refused during a drag, is made to edited_.windows and ends in replace(), with the state before
// it kept for undo. A window is known by its number together with its virtual_cockpit flag, so
// Window01 and Vcockpit01 are two windows. window_ holds that pair for the window being edited,
// and has to name a window in the list before replace() runs.
std::string two_digits(int n) {
    char b[16];
    std::snprintf(b, sizeof b, "%02d", n);
    return b;
}

// The pointer leads into the vector itself, so it is good only until a window is inserted or
// erased; null means no such window.
PanelWindow* window_in(std::vector<PanelWindow>& windows, WindowId id) {
    for (PanelWindow& w : windows)
        if (w.number == id.number && w.virtual_cockpit == id.virtual_cockpit) return &w;
    return nullptr;
}

// Text a key's value may hold: one line, no comment in it (the reader would
// cut it there), no brackets that could read as a section.
bool plain_value(const std::string& v) {
    for (const char c : v)
        if (c == '\n' || c == '\r' || c == '\0') return false;
    // A semicolon counts as a comment only at the start or after a space or tab: "a;b" passes, "a
    // ;b" and ";a" do not.
    return v.find("//") == std::string::npos && v.find(" ;") == std::string::npos &&
           v.find("\t;") == std::string::npos && (v.empty() || v.front() != ';');
}

namespace fs = std::filesystem;

bool picture_name(const fs::path& p) {
    std::string ending = p.extension().string();
    // The cast to unsigned char is needed because tolower is undefined for negative values, which
    // a plain char can hold for non-ASCII letters.
    for (char& c : ending) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return ending == ".bmp";
}

}  // namespace

// Gives paths relative to the folder, with forward slashes, in the form picture_in_folder_problem
// accepts. A folder that cannot be opened gives an empty list, not an exception.
std::vector<std::string> pictures_in_folder(const std::filesystem::path& folder) {
    std::vector<std::string> out;
    std::error_code ec;
    const fs::path root = folder.empty() ? fs::path(".") : folder;
    constexpr size_t kMost = 500;
    for (fs::recursive_directory_iterator it(root, fs::directory_options::skip_permission_denied, ec), end;
         !ec && it != end; it.increment(ec)) {
        // Depth counts from 0 in the folder itself, so a/b/c.bmp (depth 2) is listed and
        // a/b/c/d.bmp (depth 3) is not. Turning recursion off here keeps the walk from going
        // deeper still.
        if (it.depth() > 2) {
            it.disable_recursion_pending();
            continue;
        }
        if (it->is_regular_file(ec) && picture_name(it->path()))
            out.push_back(it->path().lexically_relative(root).generic_string());
        // The limit cuts the walk before the sort, so in a very large folder the directory's own
        // order decides which 500 are kept.
        if (out.size() >= kMost) break;
    }
    std::sort(out.begin(), out.end());
    return out;
}

// Returns an empty string when the picture may be used, otherwise the message to show. No picture
// at all is acceptable.
std::string picture_in_folder_problem(const std::filesystem::path& folder, const std::string& picture) {
    if (picture.empty()) return "";
    const fs::path p(picture);
    if (p.is_absolute() || p.has_root_name() || picture.find('\\') != std::string::npos)
        return "the picture is named relative to the panel's folder: " + picture + " is not";
    // Any ".." is refused by its spelling alone, even in a/../b.bmp, which would end up inside the
    // folder.
    for (const fs::path& part : p)
        if (part == "..") return "the picture must lie in the panel's folder: " + picture + " leaves it";
    std::error_code ec;
    // Both paths have their links resolved, so the comparison below is between real locations and
    // not between spellings.
    const fs::path root = fs::weakly_canonical(folder.empty() ? fs::path(".") : folder, ec);
    const fs::path file = fs::weakly_canonical(root / p, ec);
    if (ec || !fs::is_regular_file(file, ec)) return picture + ": no such picture in the panel's folder";
    // A link inside the folder that points out of it is not in it.
    const auto rel = file.lexically_relative(root);
    // With the root /p and a link leading to /q/x.bmp, the relative path is ../q/x.bmp and its
    // first part gives it away. It is empty when the two paths share no root.
    if (rel.empty() || *rel.begin() == "..")
        return "the picture must lie in the panel's folder: " + picture + " leads out of it";
    return "";
}

Editor Editor::fresh(const std::string& path, const std::string& text, WindowId window, GaugeCatalogue gauges) {
    Editor e(path, text, parse_panel(text, path), window, std::move(gauges));
    e.fresh_ = true;
    e.on_disk_.clear();  // nothing there
    return e;
}

// Pointers to the kept states, not copies, so a change made through them alters what undo and redo
// bring back. They must be used before either stack changes. The current state is not among them.
std::vector<Editor::State*> Editor::states() {
    std::vector<State*> out{&before_drag_};
    for (auto* stack : {&undo_, &redo_})
        for (State& s : *stack) out.push_back(&s);
    return out;
}

// Takes only the keys copied below; number, section, gauges and file lines stay the window's own.
// True also when nothing differs; false with error_ set when a value is refused, and false without
// a message during a drag.
bool Editor::set_window_keys(const PanelWindow& keys) {
    if (dragging()) return false;
    const auto fail = [&](const std::string& why) {
        error_ = window().section + ": " + why;
        return false;
    };
    // Both numbers or neither. The upper bound also keeps the product below at 10,000,000,000 at
    // most, too much for an int but well within long long.
    const auto size_ok = [](const std::optional<int>& w, const std::optional<int>& h) {
        return w.has_value() == h.has_value() && (!w || (*w > 0 && *h > 0 && *w <= 100000 && *h <= 100000));
    };
    if (!size_ok(keys.size_w, keys.size_h)) return fail("size_mm must be two positive whole numbers");
    if (!size_ok(keys.pixel_w, keys.pixel_h)) return fail("pixel_size must be two positive whole numbers");
    // The size in size_mm counts first, then pixel_size, then 1 by 1 when the window gives
    // neither.
    const long long w = keys.size_w.value_or(keys.pixel_w.value_or(1)),
                    h = keys.size_h.value_or(keys.pixel_h.value_or(1));
    if (w * h > kWindowPixelLimit) return fail("the window would be larger than this workbench draws");
    if (keys.position < 0 || keys.position > 8) return fail("position is a screen corner code, 0 to 8");
    if (keys.background && *keys.background > 0xffffff)
        return fail("background_color is red,green,blue, 0 to 255 each");
    for (const auto* text : {&keys.ident, &keys.title, &keys.picture, &keys.texture})
        if (!plain_value(*text))
            return fail("\"" + *text + "\" cannot be written as a value (one line, no comment in it)");
    if (keys.title.find(']') != std::string::npos || keys.title.find('[') != std::string::npos)
        return fail("a title cannot hold brackets");
    // Checked only when it changes, so a window whose picture has gone missing can still have its
    // other keys edited.
    if (keys.picture != window().picture)
        if (const std::string why = picture_in_folder_problem(edited_.folder, keys.picture); !why.empty())
            return fail(why);
    PanelWindow changed = window();
    changed.size_w = keys.size_w, changed.size_h = keys.size_h;
    changed.pixel_w = keys.pixel_w, changed.pixel_h = keys.pixel_h;
    changed.position = keys.position;
    changed.visible = keys.visible;
    changed.ident = keys.ident;
    changed.background = keys.background;
    changed.picture = keys.picture;
    changed.texture = keys.texture;
    // Comes after the other keys, so a default title is worked out from the window as it will be.
    changed.title = keys.title.empty() ? default_window_title(changed) : keys.title;
    if (same_window_keys(changed, window())) return true;
    // Placed first: a window that cannot be shown is not taken.
    const State before = state();
    edited_window() = changed;
    try {
        replace();
    } catch (const std::exception& e) {
        restore(before);
        return fail(e.what());
    }
    // Recorded only once placing has succeeded: a refused change adds no undo step and leaves redo
    // as it was.
    undo_.push_back(before);
    redo_.clear();
    error_.clear();
    return true;
}

// Returns the new window's number, or -1 when none was added. The lowest free number of its kind
// is taken, so gaps are filled: with Window00 and Window02 present, the next is Window01.
int Editor::add_window(bool virtual_cockpit, int width, int height) {
    if (dragging()) return -1;
    // Virtual cockpit textures are numbered from 01, as the simulator's own are.
    int number = virtual_cockpit ? 1 : 0;
    while (window_in(edited_.windows, WindowId(number, virtual_cockpit))) ++number;
    if (number > 999) {
        error_ = "the panel has windows 00 to 999 already";
        return -1;
    }
    // After the refusals, so a refused call leaves no undo step, and before the first change to
    // the list.
    push_undo();
    PanelWindow w;
    w.number = number;
    w.virtual_cockpit = virtual_cockpit;
    w.section = (virtual_cockpit ? "Vcockpit" : "Window") + two_digits(number);
    w.size_w = std::clamp(width, 1, 8192);
    w.size_h = std::clamp(height, 1, 8192);
    if (virtual_cockpit) {
        w.pixel_w = w.size_w;
        w.pixel_h = w.size_h;
        w.texture = "$VC" + two_digits(number);
    } else {
        // Not shown at the simulator's start, as a panel's other windows.
        w.visible = false;
        w.ident = "WINDOW" + two_digits(number);
    }
    w.title = default_window_title(w);
    edited_.windows.push_back(w);
    // false sorts before true, so Window02 comes before Vcockpit01. The edited window is named by
    // its number and flag, not by its place, so sorting does not lose it.
    std::stable_sort(edited_.windows.begin(), edited_.windows.end(), [](const PanelWindow& a, const PanelWindow& b) {
        return std::make_pair(a.virtual_cockpit, a.number) < std::make_pair(b.virtual_cockpit, b.number);
    });
    window_ = WindowId(number, virtual_cockpit);
    selection_.clear();
    picture_.reset();
    replace();
    error_.clear();
    return number;
}

// Replaces the whole window list as one undo step. An empty recovery is ignored, which also makes
// front() below valid.
void Editor::adopt_windows(const Panel& recovered) {
    if (dragging() || recovered.windows.empty()) return;
    push_undo();
    std::vector<PanelWindow> windows = recovered.windows;
    for (PanelWindow& w : windows) {
        const PanelWindow* was = nullptr;
        for (const PanelWindow& r : read_.windows)
            if (r.number == w.number && r.virtual_cockpit == w.virtual_cockpit) was = &r;
        // The file's own section and lines; the kept keys and gauges.
        if (was) w.section = was->section, w.line = was->line, w.picture_line = was->picture_line;
        for (GaugePlacement& g : w.gauges) {
            g.line = 0;
            if (was)
                for (const GaugePlacement& o : was->gauges)
                    if (o.key == g.key) g.line = o.line;
        }
    }
    edited_.windows = std::move(windows);
    // The window being edited stays so if it is still in the list; otherwise the first one takes
    // its place.
    if (!window_in(edited_.windows, window_)) window_ = edited_.windows.front();
    selection_.clear();
    picture_.reset();
    replace();
}

bool Editor::remove_window() {
    if (dragging()) return false;
    // Refusing the last window keeps the list from becoming empty, which front() after the erase
    // relies on.
    if (edited_.windows.size() < 2) {
        error_ = window().section + " is the panel's only window: it stays";
        return false;
    }
    push_undo();
    // A copy, because window_ is about to name another window.
    const WindowId gone = window_;
    edited_.windows.erase(std::remove_if(edited_.windows.begin(), edited_.windows.end(),
                                         [&](const PanelWindow& w) {
                                             return w.number == gone.number &&
                                                    w.virtual_cockpit == gone.virtual_cockpit;
                                         }),
                          edited_.windows.end());
    window_ = edited_.windows.front();
    selection_.clear();
    picture_.reset();
    replace();
    error_.clear();
    return true;
}

}  // namespace wex::view
