// host/view/editor.cpp — layout edits with undo, snapping, and the save.
#include "host/view/editor.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <map>

#include "host/render/files.h"
#include "host/render/panel_background.h"
#include "host/render/panel_writer.h"
#include "host/render/window_keys.h"
#include "host/view/merge.h"

namespace wex::view {

// [SECTION] Layout problems -----------------------------------------------------------

std::vector<LayoutProblem> layout_problems(const Panel&, const PlacedWindow& window) {
    // The one rule `render` and `play` note (host/render/panel.h), here as outlines.
    std::vector<LayoutProblem> out;
    for (const LayoutWarning& w : layout_warnings(window)) {
        // A gauge added in the window has no line yet: it is named as new.
        std::string text = w.text;
        const std::string no_line = printable(window.file) + ":0: ";
        if (text.rfind(no_line, 0) == 0) text = printable(window.file) + ", new and unsaved: " + text.substr(no_line.size());
        for (size_t at; (at = text.find(" of line 0")) != std::string::npos;) text.replace(at, 10, " (new and unsaved)");
        LayoutProblem p{{static_cast<int>(w.gauge)}, text};
        if (w.other) p.gauges.insert(p.gauges.begin(), static_cast<int>(*w.other));
        out.push_back(std::move(p));
    }
    return out;
}

// [SECTION] Editor ----------------------------------------------------------------------

namespace {

constexpr int kSmallest = 8;  // panel pixels: a gauge resized no smaller

template <typename P>
auto find_window_of(P& panel, WindowId id) -> decltype(&panel.windows.front()) {
    for (auto& w : panel.windows)
        if (w.number == id.number && w.virtual_cockpit == id.virtual_cockpit) return &w;
    return nullptr;
}

// The nearest target to any of `edges` within `reach`: the shift that puts it there.
std::optional<std::pair<double, double>> nearest(const std::vector<double>& edges, const std::vector<double>& targets,
                                                 double reach) {
    std::optional<std::pair<double, double>> best;  // shift, target
    for (double e : edges)
        for (double t : targets)
            if (std::abs(t - e) <= reach && (!best || std::abs(t - e) < std::abs(best->first))) best = std::make_pair(t - e, t);
    return best;
}

// A gauge's corner along one side of its window, moved so that at least a
// part of the gauge stays inside it: one dropped or nudged wholly outside
// would not show, and would be saved there.
int keep_inside(int at, double size, int window) {
    const double part = std::min(size, 16.0);
    const int low = static_cast<int>(std::ceil(part - size)), high = static_cast<int>(std::floor(window - part));
    return low > high ? at : std::clamp(at, low, high);
}

}  // namespace

Editor::Editor(std::string path, std::string text, Panel read, WindowId window, GaugeCatalogue gauges)
    : path_(std::move(path)), text_(std::move(text)), on_disk_(text_), read_(std::move(read)), edited_(read_),
      window_(window), gauges_(std::move(gauges)) {
    if (!find_window_of(edited_, window_))
        throw PanelError(path_ + ": no " + (window_.virtual_cockpit ? "virtual cockpit " : "window ") + std::to_string(window_.number));
    replace();
}

Editor Editor::open(const std::string& path, WindowId window, GaugeCatalogue gauges) {
    std::string text = read_input_file(path, kPanelFileLimit);
    Panel read = parse_panel(text, path);
    return Editor(path, std::move(text), std::move(read), window, std::move(gauges));
}

PanelWindow& Editor::edited_window() { return *find_window_of(edited_, window_); }
const PanelWindow& Editor::window() const { return *find_window_of(edited_, window_); }

void Editor::replace() {
    // The picture is read once, and again only when the window names another.
    if (!picture_ || picture_->written != window().picture) picture_ = read_window_picture(edited_, window());
    placed_ = place_window(edited_, window(), gauges_, *picture_);
    if (selected_ >= static_cast<int>(placed_.gauges.size())) selected_ = -1;
}

std::pair<int, int> Editor::native(const GaugePlacement& p) const {
    if (const auto s = gauges_.size ? gauges_.size(p.gauge) : std::nullopt; s && p.module == "WEX") return *s;
    return {kForeignGaugeSize, kForeignGaugeSize};
}

bool Editor::dirty() const {
    // A panel made from nothing and left as it was made loses nothing unwritten.
    if ((!fresh_ && on_disk_ != text_) || !same_windows(read_, edited_)) return true;
    for (const PanelWindow& w : edited_.windows) {
        const PanelWindow* before = find_window_of(read_, w);
        const auto& now = w.gauges;
        if (!before || before->gauges.size() != now.size()) return true;
        for (size_t i = 0; i < now.size(); ++i)
            if (now[i].line != before->gauges[i].line || !same_placement(now[i], before->gauges[i])) return true;
    }
    return false;
}

void Editor::select(int index) { selected_ = index >= 0 && index < static_cast<int>(placed_.gauges.size()) ? index : -1; }

int Editor::gauge_at(double px, double py) const {
    for (size_t i = placed_.gauges.size(); i-- > 0;) {
        const PlacedGauge& g = placed_.gauges[i];
        if (px >= g.x && py >= g.y && px < g.x + g.width && py < g.y + g.height) return static_cast<int>(i);
    }
    return -1;
}

bool Editor::on_handle(double px, double py, double reach) const {
    if (selected_ < 0) return false;
    const PlacedGauge& g = placed_.gauges[static_cast<size_t>(selected_)];
    return std::abs(px - (g.x + g.width)) <= reach && std::abs(py - (g.y + g.height)) <= reach;
}

void Editor::push_undo() {
    undo_.push_back(snapshot());
    redo_.clear();
}

bool Editor::press(double px, double py, double reach) {
    guides_.clear();
    if (on_handle(px, py, reach)) {
        grab_ = Grab::Resize;
    } else {
        selected_ = gauge_at(px, py);
        if (selected_ < 0) {
            grab_ = Grab::None;
            return false;
        }
        grab_ = Grab::Move;
    }
    const PlacedGauge& g = placed_.gauges[static_cast<size_t>(selected_)];
    grabbed_ = window().gauges[static_cast<size_t>(selected_)];
    grab_x_ = px, grab_y_ = py;
    grab_w_ = g.width, grab_h_ = g.height;
    before_drag_ = snapshot();
    return true;
}

void Editor::drag(double px, double py, DragKeys keys, double snap) {
    if (grab_ == Grab::None || selected_ < 0) return;
    guides_.clear();
    const bool snapping = !keys.no_snap && snap > 0;
    // What the other gauges and the window offer to snap to.
    std::vector<double> xs = {0, placed_.width / 2.0, static_cast<double>(placed_.width)};
    std::vector<double> ys = {0, placed_.height / 2.0, static_cast<double>(placed_.height)};
    for (size_t i = 0; i < placed_.gauges.size(); ++i) {
        if (static_cast<int>(i) == selected_) continue;
        const PlacedGauge& o = placed_.gauges[i];
        xs.insert(xs.end(), {o.x, o.x + o.width / 2, o.x + o.width});
        ys.insert(ys.end(), {o.y, o.y + o.height / 2, o.y + o.height});
    }
    auto on_grid = [&](double v) { return std::round(v / grid_size) * grid_size; };
    // Snaps `edges` (moving together) to the targets or the grid; the shift.
    auto snapped = [&](const std::vector<double>& edges, std::vector<double> targets, bool vertical) {
        if (!snapping) return 0.0;
        if (grid && grid_size > 0)
            for (double e : edges) targets.push_back(on_grid(e));
        const auto best = nearest(edges, targets, snap);
        if (!best) return 0.0;
        guides_.push_back({vertical, best->second});
        return best->first;
    };

    GaugePlacement p = grabbed_;
    if (grab_ == Grab::Move) {
        double x = grabbed_.x + (px - grab_x_), y = grabbed_.y + (py - grab_y_);
        x += snapped({x, x + grab_w_ / 2, x + grab_w_}, xs, true);
        y += snapped({y, y + grab_h_ / 2, y + grab_h_}, ys, false);
        p.x = keep_inside(static_cast<int>(std::lround(x)), grab_w_, placed_.width);
        p.y = keep_inside(static_cast<int>(std::lround(y)), grab_h_, placed_.height);
    } else {
        const double aspect = grab_h_ / grab_w_;
        double w = std::max<double>(kSmallest, grab_w_ + (px - grab_x_));
        w += snapped({grabbed_.x + w}, xs, true);
        w = std::max<double>(kSmallest, w);
        if (keys.free) {
            double h = std::max<double>(kSmallest, grab_h_ + (py - grab_y_));
            h += snapped({grabbed_.y + h}, ys, false);
            p.width = static_cast<int>(std::lround(w));
            p.height = static_cast<int>(std::lround(std::max<double>(kSmallest, h)));
        } else {
            // The proportions kept: a line with no height keeps none.
            p.width = static_cast<int>(std::lround(w));
            if (grabbed_.width && grabbed_.height) p.height = std::max(1, static_cast<int>(std::lround(w * aspect)));
            else p.height.reset();
        }
    }
    edited_window().gauges[static_cast<size_t>(selected_)] = p;
    replace();
}

void Editor::release() {
    if (grab_ == Grab::None) return;
    grab_ = Grab::None;
    guides_.clear();
    if (selected_ < 0 || static_cast<size_t>(selected_) >= std::min(window().gauges.size(), before_drag_.gauges.size())) return;
    const auto& now = window().gauges[static_cast<size_t>(selected_)];
    const auto& was = before_drag_.gauges[static_cast<size_t>(selected_)];
    if (!same_placement(now, was)) {
        undo_.push_back(before_drag_);
        redo_.clear();
    }
}

void Editor::nudge(int dx, int dy) {
    if (selected_ < 0 || dragging()) return;
    push_undo();
    const PlacedGauge& g = placed_.gauges[static_cast<size_t>(selected_)];
    GaugePlacement& p = edited_window().gauges[static_cast<size_t>(selected_)];
    p.x = keep_inside(p.x + dx, g.width, placed_.width);
    p.y = keep_inside(p.y + dy, g.height, placed_.height);
    replace();
}

void Editor::remove_selected() {
    if (selected_ < 0 || dragging()) return;
    push_undo();
    auto& gauges = edited_window().gauges;
    gauges.erase(gauges.begin() + selected_);
    selected_ = -1;
    replace();
}

int Editor::add(const std::string& gauge, double px, double py) {
    if (dragging()) return -1;
    auto& gauges = edited_window().gauges;
    int highest = -1;
    std::vector<bool> used(1000, false);
    for (const GaugePlacement& g : gauges) {
        highest = std::max(highest, g.number);
        if (g.number >= 0 && g.number < 1000) used[static_cast<size_t>(g.number)] = true;
    }
    // After the highest, so the new gauge draws on top; the first gap when full.
    int number = highest + 1;
    if (number > 999) number = static_cast<int>(std::find(used.begin(), used.end(), false) - used.begin());
    if (number > 999) {
        error_ = window().title + " has gauges 00 to 999 already";
        return -1;
    }
    push_undo();
    GaugePlacement p;
    // The key in the case this window's gauge keys are written in.
    std::string prefix = "gauge";
    for (const GaugePlacement& g : gauges)
        if (g.key.size() > 5) {
            prefix = g.key.substr(0, 5);
            break;
        }
    char digits[16];
    std::snprintf(digits, sizeof digits, "%02d", number);
    p.key = prefix + digits;
    p.number = number;
    p.module = "WEX";
    p.gauge = gauge;
    // At its own size when that fits the window, else at the largest that
    // does, in its own proportions (the width alone says so); wholly inside.
    const auto [nw, nh] = native(p);
    double w = nw, h = nh;
    const double fit = std::min({1.0, placed_.width / std::max(1.0, w), placed_.height / std::max(1.0, h)});
    if (fit < 1) {
        p.width = std::max(kSmallest, static_cast<int>(std::floor(w * fit)));
        w = *p.width;
        h = nh * w / std::max(1, nw);
    }
    p.x = std::clamp(static_cast<int>(std::lround(px - w / 2.0)), 0, std::max(0, placed_.width - static_cast<int>(std::ceil(w))));
    p.y = std::clamp(static_cast<int>(std::lround(py - h / 2.0)), 0, std::max(0, placed_.height - static_cast<int>(std::ceil(h))));
    const auto at = std::upper_bound(gauges.begin(), gauges.end(), number, [](int n, const auto& g) { return n < g.number; });
    selected_ = static_cast<int>(at - gauges.begin());
    gauges.insert(at, p);
    replace();
    return selected_;
}

bool Editor::undo() {
    if (undo_.empty() || dragging()) return false;
    redo_.push_back(snapshot());
    restore(undo_.back());
    undo_.pop_back();
    replace();
    return true;
}

bool Editor::redo() {
    if (redo_.empty() || dragging()) return false;
    undo_.push_back(snapshot());
    restore(redo_.back());
    redo_.pop_back();
    replace();
    return true;
}

std::string Editor::line_of(int index) const {
    if (index < 0 || index >= static_cast<int>(window().gauges.size())) return "";
    const GaugePlacement& p = window().gauges[static_cast<size_t>(index)];
    return p.key + "=" + placement_value(p);
}

void Editor::saved(const std::string& path, const std::string& written, const std::vector<int>& lines_after) {
    const std::vector<std::string> old_lines = panel_lines(panel_text(text_));
    path_ = path;
    text_ = on_disk_ = written;
    read_ = parse_panel(written, path_);
    edited_ = read_;
    // Undo and redo carry on from the file as it is now: each placement takes
    // the line its own line became; one whose line went keeps the line as it
    // was written and the place it had, so that an undo puts it back so.
    const auto moved = [&](int line) { return line > 0 && static_cast<size_t>(line) < lines_after.size() ? lines_after[line] : 0; };
    const auto follow = [&](GaugePlacement& g) {
        if (g.line > 0) {
            const int now = moved(g.line);
            if (now > 0) {
                g.line = now;
            } else if (static_cast<size_t>(g.line) <= old_lines.size()) {
                g.written = line_content(old_lines[static_cast<size_t>(g.line) - 1]);
                g.before = -now;
                g.line = 0;
            }
        } else if (g.before > 0) {
            const int now = moved(g.before);
            g.before = now > 0 ? now : -now;
        }
    };
    // A drag under way (a save in its middle) carries on from the new lines too.
    follow(grabbed_);
    for (GaugePlacement& g : before_drag_.gauges) follow(g);
    for (State* s : states())
        for (GaugePlacement& g : s->gauges) follow(g);
    for (State* s : states())
        for (PanelWindow& w : s->windows)
            for (GaugePlacement& g : w.gauges) follow(g);
    fresh_ = false;
    replace();
    error_.clear();
}

bool Editor::save() {
    // A panel made from nothing is written for the first time: never over a file there.
    if (fresh_) return save_as(path_, false);
    return write_to(path_, [&](std::vector<int>* lines) { return save_panel(path_, on_disk_, text_, read_, edited_, lines); });
}

bool Editor::save_as(const std::string& path, bool replace) {
    return write_to(path, [&](std::vector<int>* lines) { return save_panel_as(path, replace, text_, read_, edited_, lines); });
}

bool Editor::write_to(const std::string& path, const std::function<std::string(std::vector<int>*)>& write) {
    try {
        std::vector<int> lines_after;
        const std::string written = write(&lines_after);
        saved(path, written, lines_after);
        return true;
    } catch (const std::exception& e) {
        error_ = e.what();
        return false;
    }
}

bool Editor::read_only() const { return is_read_only(path_); }

}  // namespace wex::view

namespace wex::view {

// Each gauge key of a window in the file as read, with its line.
std::map<std::string, int> Editor::lines_by_key(WindowId id) const {
    std::map<std::string, int> lines;
    if (const PanelWindow* w = find_window_of(read_, id))
        for (const GaugePlacement& g : w->gauges) lines[g.key] = g.line;
    return lines;
}

void Editor::based_on(const std::string& text, std::vector<PanelWindow> windows) {
    text_ = on_disk_ = text;
    read_ = parse_panel(text, path_);
    edited_ = read_;
    edited_.windows = std::move(windows);
    // Undo and redo carry on from the file as it is now: each placement
    // takes the line its key has there (none for a gauge no longer in it).
    const auto relined = [&](std::vector<GaugePlacement>& gauges, WindowId id) {
        const std::map<std::string, int> lines = lines_by_key(id);
        for (GaugePlacement& g : gauges) {
            const auto it = lines.find(g.key);
            g.line = it == lines.end() ? 0 : it->second;
        }
    };
    for (State* s : states()) {
        relined(s->gauges, s->window);
        for (PanelWindow& w : s->windows) relined(w.gauges, w);
    }
    if (!find_window_of(edited_, window_)) window_ = edited_.windows.front();
    replace();
    error_.clear();
}

void Editor::keep_over(const std::string& on_disk) {
    release();  // a drag under way ends where it is, as its own edit
    Panel theirs;
    try {
        theirs = parse_panel(on_disk, path_);
    } catch (const PanelError&) {
        on_disk_ = on_disk;
        return;
    }
    // Every window's edits over the file as it is now, and undo and redo
    // step through the same edits over it.
    const Panel base = read_;
    std::vector<PanelWindow> merged = merge_windows(base, edited_.windows, theirs);
    for (State* st : states()) {
        if (st->windows.empty()) continue;  // no drag yet
        st->windows = merge_windows(base, st->windows, theirs);
        const PanelWindow* w = nullptr;
        for (const PanelWindow& one : st->windows)
            if (one.number == st->window.number && one.virtual_cockpit == st->window.virtual_cockpit) w = &one;
        if (!w) st->window = st->windows.front(), w = &st->windows.front();
        st->gauges = w->gauges;
        if (st->selected >= static_cast<int>(st->gauges.size())) st->selected = -1;
    }
    based_on(on_disk, std::move(merged));
}

std::vector<std::string> Editor::edits() const {
    std::vector<std::string> out;
    for (const PanelWindow& w : edited_.windows) {
        const PanelWindow* base = find_window_of(read_, w);
        const bool here = w.number == window_.number && w.virtual_cockpit == window_.virtual_cockpit;
        if (!base) {
            out.push_back(w.section + " added");
            continue;
        }
        if (!same_window_keys(*base, w)) out.push_back(w.section + "'s own keys changed");
        for (const std::string& e : edits_between(base->gauges, w.gauges)) out.push_back(here ? e : w.section + " " + e);
    }
    for (const PanelWindow& w : read_.windows)
        if (!find_window_of(edited_, w)) out.push_back(w.section + " removed");
    if (fresh_ && out.empty()) out.push_back("a new panel, not written yet");
    return out;
}

std::string Editor::edited_text() const { return rewrite_panel(text_, read_, edited_); }

}  // namespace wex::view
