// host/view/editor.cpp — layout edits with undo, snapping, and the save.
#include "host/view/editor.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <climits>
#include <cstdint>
#include <map>
#include <set>
#include <utility>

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
        if (text.rfind(no_line, 0) == 0)
            text = printable(window.file) + ", new and unsaved: " + text.substr(no_line.size());
        for (size_t at; (at = text.find(" of line 0")) != std::string::npos;)
            text.replace(at, 10, " (new and unsaved)");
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
            if (std::abs(t - e) <= reach && (!best || std::abs(t - e) < std::abs(best->first)))
                best = std::make_pair(t - e, t);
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

std::string lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

bool same_gauges(const std::vector<GaugePlacement>& a, const std::vector<GaugePlacement>& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), same_placement);
}

}  // namespace

Editor::Editor(std::string path, std::string text, Panel read, WindowId window, GaugeCatalogue gauges)
    : path_(std::move(path)),
      text_(std::move(text)),
      on_disk_(text_),
      read_(std::move(read)),
      edited_(read_),
      window_(window),
      gauges_(std::move(gauges)) {
    if (!find_window_of(edited_, window_))
        throw PanelError(path_ + ": no " + (window_.virtual_cockpit ? "virtual cockpit " : "window ") +
                         std::to_string(window_.number));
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
    const int count = static_cast<int>(placed_.gauges.size());
    std::erase_if(selection_, [&](int i) { return i < 0 || i >= count; });
}

std::pair<int, int> Editor::native(const GaugePlacement& p) const {
    // The size lookup may be an empty function, and its answer counts for the WEX module alone;
    // other gauges get the fixed square.
    if (const auto s = gauges_.size ? gauges_.size(p.gauge) : std::nullopt; s && p.module == "WEX") return *s;
    return {kForeignGaugeSize, kForeignGaugeSize};
}

bool Editor::dirty() const {
    // A panel made from nothing and left as it was made loses nothing unwritten.
    if ((!fresh_ && on_disk_ != text_) || !same_windows(read_, edited_)) return true;
    for (const PanelWindow& w : edited_.windows) {
        const PanelWindow* before = find_window_of(read_, w);
        if (!before || before->gauges.size() != w.gauges.size()) return true;
        for (size_t i = 0; i < w.gauges.size(); ++i)
            if (w.gauges[i].line != before->gauges[i].line || w.gauges[i].number != before->gauges[i].number ||
                !same_placement(w.gauges[i], before->gauges[i]))
                return true;
    }
    return false;
}

bool Editor::switch_to(WindowId window) {
    if (!find_window_of(edited_, window)) {
        char number[16];
        std::snprintf(number, sizeof number, "%02d", window.number);
        error_ = path_ + ": no " + (window.virtual_cockpit ? "virtual cockpit " : "window ") + number;
        return false;
    }
    release();
    window_ = window;
    selection_.clear();
    picture_.reset();
    replace();
    return true;
}

void Editor::restore(const State& s) {
    edited_.windows = s.windows;
    if (window_.number != s.window.number || window_.virtual_cockpit != s.window.virtual_cockpit) picture_.reset();
    window_ = s.window;
    selection_ = s.selection;
    replace();
}

// [SECTION] Selection ------------------------------------------------------------------

bool Editor::is_selected(int index) const {
    return std::find(selection_.begin(), selection_.end(), index) != selection_.end();
}

void Editor::select(int index) {
    selection_.clear();
    if (index >= 0 && index < static_cast<int>(placed_.gauges.size())) selection_.push_back(index);
}

void Editor::toggle(int index) {
    if (index < 0 || index >= static_cast<int>(placed_.gauges.size())) return;
    if (is_selected(index)) std::erase(selection_, index);
    else selection_.push_back(index);
}

void Editor::select_many(const std::vector<int>& indices, bool adding) {
    if (!adding) selection_.clear();
    for (int i : indices)
        if (i >= 0 && i < static_cast<int>(placed_.gauges.size()) && !is_selected(i)) selection_.push_back(i);
}

void Editor::select_all() {
    selection_.clear();
    for (int i = 0; i < static_cast<int>(placed_.gauges.size()); ++i)
        if (!hidden(i)) selection_.push_back(i);
}

int Editor::gauge_at(double px, double py) const {
    for (size_t i = placed_.gauges.size(); i-- > 0;) {
        const PlacedGauge& g = placed_.gauges[i];
        if (hidden(static_cast<int>(i))) continue;
        if (px >= g.x && py >= g.y && px < g.x + g.width && py < g.y + g.height) return static_cast<int>(i);
    }
    return -1;
}

bool Editor::on_handle(double px, double py, double reach) const {
    if (selection_.size() != 1) return false;
    const PlacedGauge& g = placed_.gauges[static_cast<size_t>(selected())];
    return std::abs(px - (g.x + g.width)) <= reach && std::abs(py - (g.y + g.height)) <= reach;
}

std::optional<Band> Editor::band() const { return grab_ == Grab::Band ? std::optional<Band>(band_) : std::nullopt; }

// [SECTION] Dragging --------------------------------------------------------------------

void Editor::push_undo() {
    undo_.push_back(state());
    redo_.clear();
}

bool Editor::press(double px, double py, double reach, bool adding) {
    guides_.clear();
    const int hit = gauge_at(px, py);
    if (!adding && on_handle(px, py, reach)) {
        grab_ = Grab::Resize;
    } else if (hit < 0) {
        // On nothing: a rubber band, from here.
        if (!adding) selection_.clear();
        grab_ = Grab::Band;
        band_ = {px, py, px, py};
        return false;
    } else if (adding) {
        toggle(hit);
        // Taken out of the selection: nothing to drag.
        grab_ = is_selected(hit) ? Grab::Move : Grab::None;
    } else {
        if (!is_selected(hit)) select(hit);
        grab_ = Grab::Move;
    }
    before_drag_ = state();
    drag_from_ = window().gauges;
    grab_x_ = px, grab_y_ = py;
    if (grab_ == Grab::None) return true;
    const int at = grab_ == Grab::Resize ? selected() : hit;
    const PlacedGauge& g = placed_.gauges[static_cast<size_t>(at)];
    grabbed_ = window().gauges[static_cast<size_t>(at)];
    grab_w_ = g.width, grab_h_ = g.height;
    // The box around everything that moves together.
    double x0 = g.x, y0 = g.y, x1 = g.x + g.width, y1 = g.y + g.height;
    for (int i : selection_) {
        const PlacedGauge& o = placed_.gauges[static_cast<size_t>(i)];
        x0 = std::min(x0, o.x), y0 = std::min(y0, o.y);
        x1 = std::max(x1, o.x + o.width), y1 = std::max(y1, o.y + o.height);
    }
    box_x_ = x0, box_y_ = y0, box_w_ = x1 - x0, box_h_ = y1 - y0;
    return true;
}

std::pair<int, int> Editor::kept_inside(const std::vector<GaugePlacement>& from, int dx, int dy) const {
    // Each gauge allows a range of shifts; the shift asked is brought into
    // the range they all allow. Where none fits them all (the selection is
    // wider than the window), the shift stays as asked and inside_each()
    // then brings each gauge in on its own.
    auto along = [&](bool across, int d) {
        int low = INT32_MIN, high = INT32_MAX;
        for (int i : selection_) {
            const GaugePlacement& p = from[static_cast<size_t>(i)];
            const PlacedGauge& g = placed_.gauges[static_cast<size_t>(i)];
            const int at = across ? p.x : p.y;
            const double size = across ? g.width : g.height;
            const int window = across ? placed_.width : placed_.height;
            const int lo = keep_inside(INT32_MIN / 2, size, window) - at,
                      hi = keep_inside(INT32_MAX / 2, size, window) - at;
            low = std::max(low, lo), high = std::min(high, hi);
        }
        return low > high ? d : std::clamp(d, low, high);
    };
    return {along(true, dx), along(false, dy)};
}

void Editor::inside_each() {
    for (int i : selection_) {
        GaugePlacement& p = edited_window().gauges[static_cast<size_t>(i)];
        const PlacedGauge& g = placed_.gauges[static_cast<size_t>(i)];
        p.x = keep_inside(p.x, g.width, placed_.width);
        p.y = keep_inside(p.y, g.height, placed_.height);
    }
}

void Editor::drag(double px, double py, DragKeys keys, double snap) {
    if (grab_ == Grab::Band) {
        band_.x1 = px, band_.y1 = py;
        return;
    }
    if (grab_ == Grab::None || selection_.empty()) return;
    guides_.clear();
    const bool snapping = !keys.no_snap && snap > 0;
    // What the other gauges and the window offer to snap to.
    std::vector<double> xs = {0, placed_.width / 2.0, static_cast<double>(placed_.width)};
    std::vector<double> ys = {0, placed_.height / 2.0, static_cast<double>(placed_.height)};
    for (size_t i = 0; i < placed_.gauges.size(); ++i) {
        if (is_selected(static_cast<int>(i))) continue;
        const PlacedGauge& o = placed_.gauges[i];
        xs.insert(xs.end(), {o.x, o.x + o.width / 2, o.x + o.width});
        ys.insert(ys.end(), {o.y, o.y + o.height / 2, o.y + o.height});
    }
    for (const SnapGuide& r : rulers()) (r.vertical ? xs : ys).push_back(r.at);
    auto on_grid = [&](double v) { return std::round(v / grid_size) * grid_size; };
    // Snaps `edges` (moving together) to the targets, or `gridded` (one of
    // them) to the grid; the shift.
    auto snapped = [&](const std::vector<double>& edges, std::vector<double> targets, bool vertical, double gridded) {
        if (!snapping) return 0.0;
        auto best = nearest(edges, targets, snap);
        if (grid && grid_size > 0) {
            // The grid holds one corner (or the centre), never whichever edge lies nearest a line.
            const double g = on_grid(gridded);
            if (!best || std::abs(g - gridded) < std::abs(best->first)) best = std::make_pair(g - gridded, g);
        }
        if (!best) return 0.0;
        guides_.push_back({vertical, best->second});
        return best->first;
    };

    if (grab_ == Grab::Move) {
        // The box around the selection moves, snapping by its edges and centre.
        double x = box_x_ + (px - grab_x_), y = box_y_ + (py - grab_y_);
        // A gauge alone snaps its own corner or centre to the grid; a group, its box's.
        const double gx = grid_centre ? x + box_w_ / 2 : x, gy = grid_centre ? y + box_h_ / 2 : y;
        x += snapped({x, x + box_w_ / 2, x + box_w_}, xs, true, gx);
        y += snapped({y, y + box_h_ / 2, y + box_h_}, ys, false, gy);
        const auto [dx, dy] = kept_inside(drag_from_, static_cast<int>(std::lround(x - box_x_)),
                                          static_cast<int>(std::lround(y - box_y_)));
        for (int i : selection_) {
            GaugePlacement p = drag_from_[static_cast<size_t>(i)];
            p.x += dx, p.y += dy;
            edited_window().gauges[static_cast<size_t>(i)] = p;
        }
        inside_each();
        replace();
        measure();
        return;
    }
    GaugePlacement p = grabbed_;
    const double aspect = grab_h_ / grab_w_;
    double w = std::max<double>(kSmallest, grab_w_ + (px - grab_x_));
    w += snapped({grabbed_.x + w}, xs, true, grabbed_.x + w);
    w = std::max<double>(kSmallest, w);
    if (keys.free) {
        double h = std::max<double>(kSmallest, grab_h_ + (py - grab_y_));
        h += snapped({grabbed_.y + h}, ys, false, grabbed_.y + h);
        p.width = static_cast<int>(std::lround(w));
        p.height = static_cast<int>(std::lround(std::max<double>(kSmallest, h)));
    } else {
        // The proportions kept: a line with no height keeps none.
        p.width = static_cast<int>(std::lround(w));
        if (grabbed_.width && grabbed_.height) p.height = std::max(1, static_cast<int>(std::lround(w * aspect)));
        else p.height.reset();
    }
    edited_window().gauges[static_cast<size_t>(selected())] = p;
    replace();
    measure();
}

void Editor::measure() {
    measures_.clear();
    if (selection_.empty()) return;
    double x0 = 1e18, y0 = 1e18, x1 = -1e18, y1 = -1e18;
    for (int i : selection_) {
        const PlacedGauge& g = placed_.gauges[static_cast<size_t>(i)];
        x0 = std::min(x0, g.x), y0 = std::min(y0, g.y), x1 = std::max(x1, g.x + g.width),
        y1 = std::max(y1, g.y + g.height);
    }
    // On each side the nearest gauge facing the moved ones, else the window's edge.
    double left = 0, right = placed_.width, top = 0, bottom = placed_.height;
    for (size_t i = 0; i < placed_.gauges.size(); ++i) {
        if (is_selected(static_cast<int>(i)) || hidden(static_cast<int>(i))) continue;
        const PlacedGauge& o = placed_.gauges[i];
        const bool beside = o.y < y1 && o.y + o.height > y0, above_below = o.x < x1 && o.x + o.width > x0;
        if (beside && o.x + o.width <= x0) left = std::max(left, o.x + o.width);
        if (beside && o.x >= x1) right = std::min(right, o.x);
        if (above_below && o.y + o.height <= y0) top = std::max(top, o.y + o.height);
        if (above_below && o.y >= y1) bottom = std::min(bottom, o.y);
    }
    const double mid_y = (y0 + y1) / 2, mid_x = (x0 + x1) / 2;
    if (left < x0) measures_.push_back({true, left, x0, mid_y});
    if (right > x1) measures_.push_back({true, x1, right, mid_y});
    if (top < y0) measures_.push_back({false, top, y0, mid_x});
    if (bottom > y1) measures_.push_back({false, y1, bottom, mid_x});
}

// [SECTION] Guides -------------------------------------------------------------------------

const std::vector<SnapGuide>& Editor::rulers() const {
    static const std::vector<SnapGuide> none;
    const auto it = rulers_.find(window().section);
    return it == rulers_.end() ? none : it->second;
}

int Editor::add_ruler(bool vertical, double at) {
    auto& list = rulers_[window().section];
    list.push_back({vertical, std::round(at)});
    return static_cast<int>(list.size()) - 1;
}

void Editor::move_ruler(int index, double at) {
    auto& list = rulers_[window().section];
    if (index >= 0 && index < static_cast<int>(list.size())) list[static_cast<size_t>(index)].at = std::round(at);
}

void Editor::remove_ruler(int index) {
    auto& list = rulers_[window().section];
    if (index >= 0 && index < static_cast<int>(list.size())) list.erase(list.begin() + index);
}

int Editor::ruler_at(double px, double py, double reach) const {
    const auto& list = rulers();
    for (size_t i = 0; i < list.size(); ++i)
        if (std::abs((list[i].vertical ? px : py) - list[i].at) <= reach) return static_cast<int>(i);
    return -1;
}

bool Editor::release() {
    const Grab was_grab = std::exchange(grab_, Grab::None);
    guides_.clear();
    measures_.clear();
    if (was_grab == Grab::Band) {
        // The gauges wholly inside the band.
        std::vector<int> inside;
        for (size_t i = 0; i < placed_.gauges.size(); ++i) {
            const PlacedGauge& g = placed_.gauges[i];
            if (hidden(static_cast<int>(i))) continue;
            if (g.x >= band_.left() && g.y >= band_.top() && g.x + g.width <= band_.right() &&
                g.y + g.height <= band_.bottom())
                inside.push_back(static_cast<int>(i));
        }
        select_many(inside, true);
        return false;
    }
    if (was_grab == Grab::None || drag_from_.size() != window().gauges.size()) return false;
    for (size_t i = 0; i < window().gauges.size(); ++i)
        if (!same_placement(window().gauges[i], drag_from_[i])) {
            undo_.push_back(before_drag_);
            redo_.clear();
            return true;
        }
    return false;
}

// [SECTION] Edits of the selection -------------------------------------------------------

void Editor::nudge(int dx, int dy) {
    if (selection_.empty() || dragging()) return;
    const auto [sx, sy] = kept_inside(window().gauges, dx, dy);
    if (sx == 0 && sy == 0) return;
    push_undo();
    for (int i : selection_) {
        GaugePlacement& p = edited_window().gauges[static_cast<size_t>(i)];
        p.x += sx, p.y += sy;
    }
    inside_each();
    replace();
}

void Editor::remove_selected() {
    if (selection_.empty() || dragging()) return;
    push_undo();
    std::vector<int> gone = selection_;
    std::sort(gone.rbegin(), gone.rend());
    auto& gauges = edited_window().gauges;
    for (int i : gone) {
        hidden_[window().section].erase(lower(gauges[static_cast<size_t>(i)].key));  // gone, and its key free again
        gauges.erase(gauges.begin() + i);
    }
    selection_.clear();
    replace();
}

bool Editor::align(Alignment a) {
    if (selection_.size() < 2 || dragging()) return false;
    const PlacedGauge& first = placed_.gauges[static_cast<size_t>(selected())];
    const std::vector<PlacedGauge> placed = placed_.gauges;
    std::vector<GaugePlacement> gauges = window().gauges;
    for (int i : selection_) {
        const PlacedGauge& g = placed[static_cast<size_t>(i)];
        GaugePlacement& p = gauges[static_cast<size_t>(i)];
        switch (a) {
            case Alignment::Left: p.x = static_cast<int>(std::lround(first.x)); break;
            case Alignment::Right: p.x = static_cast<int>(std::lround(first.x + first.width - g.width)); break;
            case Alignment::Top: p.y = static_cast<int>(std::lround(first.y)); break;
            case Alignment::Bottom: p.y = static_cast<int>(std::lround(first.y + first.height - g.height)); break;
            case Alignment::CentresAcross:
                p.x = static_cast<int>(std::lround(first.x + (first.width - g.width) / 2));
                break;
            case Alignment::CentresDown:
                p.y = static_cast<int>(std::lround(first.y + (first.height - g.height) / 2));
                break;
        }
    }
    if (same_gauges(gauges, window().gauges)) return true;  // already so: no edit to undo
    push_undo();
    edited_window().gauges = std::move(gauges);
    replace();
    return true;
}

bool Editor::distribute(bool across) {
    if (selection_.size() < 3 || dragging()) return false;
    std::vector<int> order = selection_;
    const auto at = [&](int i) {
        const PlacedGauge& g = placed_.gauges[static_cast<size_t>(i)];
        return across ? g.x : g.y;
    };
    const auto size = [&](int i) {
        const PlacedGauge& g = placed_.gauges[static_cast<size_t>(i)];
        return across ? g.width : g.height;
    };
    std::stable_sort(order.begin(), order.end(),
                     [&](int a, int b) { return at(a) + size(a) / 2 < at(b) + size(b) / 2; });
    // The outermost two stay; the gaps between all of them come out equal.
    double sizes = 0;
    for (int i : order) sizes += size(i);
    const double start = at(order.front()), end = at(order.back()) + size(order.back());
    const double gap = (end - start - sizes) / static_cast<double>(order.size() - 1);
    std::vector<GaugePlacement> gauges = window().gauges;
    double next = start;
    for (int i : order) {
        GaugePlacement& p = gauges[static_cast<size_t>(i)];
        (across ? p.x : p.y) = static_cast<int>(std::lround(next));
        next += size(i) + gap;
    }
    if (same_gauges(gauges, window().gauges)) return true;
    push_undo();
    edited_window().gauges = std::move(gauges);
    replace();
    return true;
}

void Editor::set_size(GaugePlacement& p, const PlacedGauge& g, std::optional<double> w, std::optional<double> h) const {
    // Both written: whatever the line had, the other side must stay as it is.
    p.width = static_cast<int>(std::lround(std::max<double>(kSmallest, w.value_or(g.width))));
    p.height = static_cast<int>(std::lround(std::max<double>(kSmallest, h.value_or(g.height))));
}

bool Editor::same_size(bool width, bool height) {
    if (selection_.size() < 2 || dragging() || (!width && !height)) return false;
    const PlacedGauge& first = placed_.gauges[static_cast<size_t>(selected())];
    std::vector<GaugePlacement> gauges = window().gauges;
    bool changed = false;
    for (size_t n = 1; n < selection_.size(); ++n) {
        const size_t i = static_cast<size_t>(selection_[n]);
        const PlacedGauge& g = placed_.gauges[i];
        if ((!width || std::abs(g.width - first.width) < 0.5) && (!height || std::abs(g.height - first.height) < 0.5))
            continue;
        set_size(gauges[i], g, width ? std::optional<double>(first.width) : std::nullopt,
                 height ? std::optional<double>(first.height) : std::nullopt);
        changed = true;
    }
    if (!changed) return true;
    push_undo();
    edited_window().gauges = std::move(gauges);
    replace();
    return true;
}

// [SECTION] Drawing order and hiding -------------------------------------------------------

bool Editor::restack(int steps) {
    const int i = alone();
    if (i < 0) return false;
    auto gauges = window().gauges;
    std::vector<char> hide(gauges.size());
    for (size_t n = 0; n < gauges.size(); ++n) hide[n] = hidden(static_cast<int>(n));
    const int to = std::clamp(i + steps, 0, static_cast<int>(gauges.size()) - 1);
    if (to == i) return true;  // first or last already
    // This gauge and each one it passes trade numbers, keys and all: the
    // lines stay where they are, and read in the new order.
    const int step = to > i ? 1 : -1;
    for (int at = i; at != to; at += step) {
        GaugePlacement& a = gauges[static_cast<size_t>(at)];
        GaugePlacement& b = gauges[static_cast<size_t>(at + step)];
        std::swap(a.number, b.number);
        std::swap(a.key, b.key);
        std::swap(a, b);
        std::swap(hide[static_cast<size_t>(at)], hide[static_cast<size_t>(at + step)]);
    }
    push_undo();
    edited_window().gauges = std::move(gauges);
    // What was hidden stays hidden under its new key.
    std::set<std::string>& keys = hidden_[window().section];
    keys.clear();
    for (size_t n = 0; n < hide.size(); ++n)
        if (hide[n]) keys.insert(lower(window().gauges[n].key));
    selection_ = {to};
    replace();
    return true;
}

bool Editor::hidden(int index) const {
    const auto it = hidden_.find(window().section);
    if (it == hidden_.end() || index < 0 || index >= static_cast<int>(window().gauges.size())) return false;
    return it->second.count(lower(window().gauges[static_cast<size_t>(index)].key)) > 0;
}

void Editor::hide(int index, bool hide) {
    if (index < 0 || index >= static_cast<int>(window().gauges.size())) return;
    const std::string key = lower(window().gauges[static_cast<size_t>(index)].key);
    if (hide) hidden_[window().section].insert(key);
    else hidden_[window().section].erase(key);
    if (hide) std::erase(selection_, index);
}

Panel Editor::shown() const {
    Panel p = edited_;
    for (PanelWindow& w : p.windows) {
        const auto it = hidden_.find(w.section);
        if (it == hidden_.end()) continue;
        std::erase_if(w.gauges, [&](const GaugePlacement& g) { return it->second.count(lower(g.key)) > 0; });
    }
    return p;
}

// [SECTION] The properties of one gauge ------------------------------------------------

int Editor::alone() {
    if (selection_.size() == 1 && !dragging()) return selected();
    error_ = selection_.empty() ? "select a gauge first" : "select one gauge alone to change its properties";
    return -1;
}

void Editor::change_one(int i, const GaugePlacement& p) {
    error_.clear();
    GaugePlacement& now = edited_window().gauges[static_cast<size_t>(i)];
    if (same_placement(now, p)) return;
    push_undo();
    edited_window().gauges[static_cast<size_t>(i)] = p;
    replace();
}

bool Editor::set_rect(std::optional<int> x, std::optional<int> y, std::optional<int> w, std::optional<int> h,
                      bool keep) {
    const int i = alone();
    if (i < 0) return false;
    const PlacedGauge& g = placed_.gauges[static_cast<size_t>(i)];
    GaugePlacement p = window().gauges[static_cast<size_t>(i)];
    if ((w && *w < kSmallest) || (h && *h < kSmallest)) {
        error_ = "a gauge is at least " + std::to_string(kSmallest) + " pixels wide and high";
        return false;
    }
    double width = g.width, height = g.height;
    if (w || h) {
        const double aspect = g.height / std::max(1.0, g.width);
        if (keep && w && !h && !p.height) {
            // The width alone, as the line has it: its height follows by the reader's rule.
            p.width = *w;
            width = *w, height = *w * aspect;
        } else {
            width = w ? *w : keep ? std::lround(*h / aspect) : g.width;
            height = h ? *h : keep ? std::lround(*w * aspect) : g.height;
            p.width = static_cast<int>(std::lround(std::max<double>(kSmallest, width)));
            p.height = static_cast<int>(std::lround(std::max<double>(kSmallest, height)));
        }
    }
    if (x) p.x = keep_inside(*x, width, placed_.width);
    if (y) p.y = keep_inside(*y, height, placed_.height);
    change_one(i, p);
    return true;
}

namespace {

std::string trim_blanks(const std::string& s) {
    const auto a = s.find_first_not_of(" \t");
    return a == std::string::npos ? "" : s.substr(a, s.find_last_not_of(" \t") - a + 1);
}

bool lower_equal(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// What a gauge line cannot hold in a name or its parameters: another line,
// or what the reader takes as the start of a comment.
const char* unwritable(const std::string& text) {
    for (size_t i = 0; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c < 0x20 && c != '\t') return "a control character";
        if (text.compare(i, 2, "//") == 0) return "\"//\", which starts a comment";
        if (c == ';' && (i == 0 || text[i - 1] == ' ' || text[i - 1] == '\t'))
            return "a ';' after a blank, which starts a comment";
    }
    return nullptr;
}

}  // namespace

bool Editor::rename(const std::string& name) {
    const int i = alone();
    if (i < 0) return false;
    GaugePlacement p = window().gauges[static_cast<size_t>(i)];
    const std::string text = trim_blanks(name);
    const size_t bang = text.find('!');
    const std::string module = bang == std::string::npos ? p.module : trim_blanks(text.substr(0, bang));
    const std::string gauge = bang == std::string::npos ? text : trim_blanks(text.substr(bang + 1));
    const char* bad = unwritable(text);
    if (module.empty() || gauge.empty() || gauge.find('!') != std::string::npos ||
        text.find(',') != std::string::npos || bad) {
        error_ = "\"" + printable(name) + "\" is not a gauge name: Module!Name" +
                 (bad ? std::string(", without ") + bad : "");
        return false;
    }
    if (lower_equal(module, "WEX") && !(gauges_.size && gauges_.size(gauge))) {
        error_ = "no gauge " + gauge + " in WEX";
        return false;
    }
    p.module = module;
    p.gauge = gauge;
    change_one(i, p);
    return true;
}

bool Editor::set_parameters(const std::string& text) {
    const int i = alone();
    if (i < 0) return false;
    const std::string typed = trim_blanks(text);
    if (const char* bad = unwritable(typed)) {
        error_ = std::string("parameters cannot hold ") + bad;
        return false;
    }
    GaugePlacement p = window().gauges[static_cast<size_t>(i)];
    if (!typed.empty() && !(p.width && p.height)) {
        // Parameters come after the height: the size is written first, as it is.
        const PlacedGauge& g = placed_.gauges[static_cast<size_t>(i)];
        p.width = static_cast<int>(std::lround(g.width));
        p.height = static_cast<int>(std::lround(g.height));
    }
    p.parameters = typed;
    change_one(i, p);
    return true;
}

std::string Editor::comment_of(int index) const {
    if (index < 0 || index >= static_cast<int>(window().gauges.size())) return "";
    const GaugePlacement& p = window().gauges[static_cast<size_t>(index)];
    const std::vector<std::string> lines = panel_lines(panel_text(text_));
    if (p.line <= 0 || static_cast<size_t>(p.line) > lines.size()) return "";
    const std::string content = line_content(lines[static_cast<size_t>(p.line) - 1]);
    return trim_blanks(content.substr(comment_start(content)));
}

int Editor::next_number() const {
    int highest = -1;
    std::vector<bool> used(1000, false);
    for (const GaugePlacement& g : window().gauges) {
        highest = std::max(highest, g.number);
        if (g.number >= 0 && g.number < 1000) used[static_cast<size_t>(g.number)] = true;
    }
    // After the highest, so the new gauge draws on top; the first gap when full.
    int number = highest + 1;
    if (number > 999) number = static_cast<int>(std::find(used.begin(), used.end(), false) - used.begin());
    return number > 999 ? -1 : number;
}

std::string Editor::key_for(int number) const {
    // The key in the case this window's gauge keys are written in.
    std::string prefix = "gauge";
    for (const GaugePlacement& g : window().gauges)
        if (g.key.size() > 5) {
            prefix = g.key.substr(0, 5);
            break;
        }
    char digits[16];
    std::snprintf(digits, sizeof digits, "%02d", number);
    return prefix + digits;
}

std::vector<GaugePlacement> Editor::copied() const {
    std::vector<int> order = selection_;
    std::sort(order.begin(), order.end());  // in drawing order, which the paste keeps
    std::vector<GaugePlacement> out;
    for (int i : order) out.push_back(window().gauges[static_cast<size_t>(i)]);
    return out;
}

int Editor::paste(const std::vector<GaugePlacement>& gauges) {
    if (dragging() || gauges.empty()) return 0;
    const State before = state();
    std::vector<GaugePlacement> copies = gauges;
    // Off the gauges already there, so that a copy is seen as one.
    const auto on_one = [&] {
        for (const GaugePlacement& c : copies)
            for (const GaugePlacement& g : window().gauges)
                if (g.x == c.x && g.y == c.y) return true;
        return false;
    };
    for (int n = 0; n < 100 && on_one(); ++n)
        for (GaugePlacement& c : copies) c.x += 10, c.y += 10;
    std::vector<int> added;
    for (GaugePlacement c : copies) {
        const int number = next_number();
        if (number < 0) {
            restore(before);
            error_ = window().title + " has gauges 00 to 999 already";
            return 0;
        }
        c.number = number;
        c.key = key_for(number);
        c.line = 0;
        c.written.clear();
        c.before = 0;
        auto& into = edited_window().gauges;
        const auto at =
            std::upper_bound(into.begin(), into.end(), number, [](int k, const auto& g) { return k < g.number; });
        const int index = static_cast<int>(at - into.begin());
        into.insert(at, c);
        for (int& i : added) i += i >= index ? 1 : 0;
        added.push_back(index);
        replace();
    }
    selection_ = added;
    // Kept partly inside, the copies together.
    const auto [dx, dy] = kept_inside(window().gauges, 0, 0);
    for (int i : selection_)
        edited_window().gauges[static_cast<size_t>(i)].x += dx, edited_window().gauges[static_cast<size_t>(i)].y += dy;
    inside_each();
    replace();
    undo_.push_back(before);
    redo_.clear();
    error_.clear();
    return static_cast<int>(added.size());
}

int Editor::add(const std::string& gauge, double px, double py) {
    if (dragging()) return -1;
    auto& gauges = edited_window().gauges;
    const int number = next_number();
    if (number < 0) {
        error_ = window().title + " has gauges 00 to 999 already";
        return -1;
    }
    push_undo();
    GaugePlacement p;
    p.key = key_for(number);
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
    p.x = std::clamp(static_cast<int>(std::lround(px - w / 2.0)), 0,
                     std::max(0, placed_.width - static_cast<int>(std::ceil(w))));
    p.y = std::clamp(static_cast<int>(std::lround(py - h / 2.0)), 0,
                     std::max(0, placed_.height - static_cast<int>(std::ceil(h))));
    const auto at =
        std::upper_bound(gauges.begin(), gauges.end(), number, [](int n, const auto& g) { return n < g.number; });
    const int index = static_cast<int>(at - gauges.begin());
    gauges.insert(at, p);
    selection_ = {index};
    replace();
    return index;
}

bool Editor::undo() {
    if (undo_.empty() || dragging()) return false;
    redo_.push_back(state());
    restore(undo_.back());
    undo_.pop_back();
    return true;
}

bool Editor::redo() {
    if (redo_.empty() || dragging()) return false;
    undo_.push_back(state());
    restore(redo_.back());
    redo_.pop_back();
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
    const auto moved = [&](int line) {
        return line > 0 && static_cast<size_t>(line) < lines_after.size() ? lines_after[line] : 0;
    };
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
    for (GaugePlacement& g : drag_from_) follow(g);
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
    return write_to(path_,
                    [&](std::vector<int>* lines) { return save_panel(path_, on_disk_, text_, read_, edited_, lines); });
}

bool Editor::save_as(const std::string& path, bool replace) {
    return write_to(path, [&](std::vector<int>* lines) {
        return save_panel_as(path, replace, text_, read_, edited_, lines);
    });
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
std::map<std::string, int> Editor::lines_by_key(WindowId window) const {
    std::map<std::string, int> lines;
    if (const PanelWindow* w = find_window_of(read_, window))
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
    for (State* s : states())
        for (PanelWindow& w : s->windows) {
            const std::map<std::string, int> lines = lines_by_key(w);
            for (GaugePlacement& g : w.gauges) {
                const auto it = lines.find(g.key);
                g.line = it == lines.end() ? 0 : it->second;
            }
        }
    if (!find_window_of(edited_, window_)) {
        window_ = edited_.windows.front();
        selection_.clear();
        picture_.reset();
    }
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
    // The edited window removed from the file: the old base stays, and the
    // next save writes the edits over their change.
    if (find_window_of(read_, window_) && !find_window_of(theirs, window_)) {
        on_disk_ = on_disk;
        return;
    }
    // Every window's edits over the file as it is now (their keys and
    // gauges, windows added and removed), and undo and redo step through the
    // same edits over it.
    const Panel base = read_;
    std::vector<PanelWindow> merged = merge_windows(base, edited_.windows, theirs);
    // Their file read but does not lay out (a gauge the module lacks, a
    // picture that is not there): as for one that does not read, the edits
    // stay whole over the old base, and nothing here is half changed.
    try {
        Panel trial = parse_panel(on_disk, path_);
        trial.windows = merged;
        const PanelWindow* shown = find_window_of(trial, window_);
        if (!shown && !trial.windows.empty()) shown = &trial.windows.front();
        if (shown) (void)place_window(trial, *shown, gauges_, read_window_picture(trial, *shown));
    } catch (const std::exception&) {
        on_disk_ = on_disk;
        return;
    }
    for (State* st : states()) {
        if (st->windows.empty()) continue;  // no drag yet
        st->windows = merge_windows(base, st->windows, theirs);
        const PanelWindow* w = nullptr;
        for (const PanelWindow& one : st->windows)
            if (one.number == st->window.number && one.virtual_cockpit == st->window.virtual_cockpit) w = &one;
        if (!w) st->window = st->windows.front(), w = &st->windows.front(), st->selection.clear();
        std::erase_if(st->selection, [&](int i) { return i < 0 || i >= static_cast<int>(w->gauges.size()); });
    }
    based_on(on_disk, std::move(merged));
}

std::vector<std::string> Editor::edits() const {
    // A window's gauge edits are named by its section when the edits reach
    // more than one window, or another than the one edited now.
    struct Of {
        const PanelWindow* window;
        std::vector<std::string> gauges;
    };
    std::vector<std::string> out;
    std::vector<Of> by_window;
    for (const PanelWindow& w : edited_.windows) {
        const PanelWindow* base = find_window_of(read_, w);
        if (!base) {
            out.push_back(w.section + " added");
            continue;
        }
        if (!same_window_keys(*base, w)) out.push_back(w.section + "'s own keys changed");
        if (std::vector<std::string> some = edits_between(base->gauges, w.gauges); !some.empty())
            by_window.push_back({&w, std::move(some)});
    }
    for (const PanelWindow& w : read_.windows)
        if (!find_window_of(edited_, w)) out.push_back(w.section + " removed");
    for (Of& of : by_window) {
        const bool here = of.window->number == window_.number && of.window->virtual_cockpit == window_.virtual_cockpit;
        for (std::string& e : of.gauges)
            out.push_back(by_window.size() > 1 || !here ? of.window->section + " " + e : std::move(e));
    }
    if (fresh_ && out.empty()) out.push_back("a new panel, not written yet");
    return out;
}

std::string Editor::edited_text() const { return rewrite_panel(text_, read_, edited_); }

}  // namespace wex::view
