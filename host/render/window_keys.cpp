// host/render/window_keys.cpp — window sections' own keys into the file's text.
#include "host/render/window_keys.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "host/render/panel_lines.h"

namespace wex {
namespace {

using panel_line::is_blank;
using panel_line::trim;

// The cast matters: std::tolower on a negative char is undefined, and bytes above 0x7f are
// negative where char is signed.
std::string lowered(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Pads to at least two digits and never cuts: 7 gives "07", 123 gives "123".
std::string two_digits(int n) {
    char b[16];
    std::snprintf(b, sizeof b, "%02d", n);
    return b;
}

// "window07" -> 7, as the reader numbers sections.
std::optional<int> numbered(const std::string& low, const std::string& prefix) {
    // One to three characters must follow the prefix, so n stays at or below 999 and cannot
    // overflow. "window" alone, "window1234" and "window titles" all fail here; "window1x" fails
    // at the digit test below.
    if (low.size() <= prefix.size() || low.size() > prefix.size() + 3 || low.compare(0, prefix.size(), prefix) != 0)
        return std::nullopt;
    int n = 0;
    for (size_t i = prefix.size(); i < low.size(); ++i) {
        if (!std::isdigit(static_cast<unsigned char>(low[i]))) return std::nullopt;
        n = n * 10 + (low[i] - '0');
    }
    return n;
}

// One key line of the file: its key (lower case) and where its value lies.
struct KeyLine {
    size_t line = 0;  // 1 on
    std::string key;
};

// Where each window's section and keys are, and [Window Titles]'s lines.
struct Sections {
    struct Window {
        size_t header = 0;
        size_t last_key = 0;   // its last key line before any gauge line (the header when none)
        size_t last_line = 0;  // its last key or gauge line
        // Lower-case key to the line that first gave it; a repeat of the key does not replace it.
        std::map<std::string, size_t> keys;
    };
    // Keyed by (virtual cockpit, number), so [Window00] and [Vcockpit00] are two entries.
    std::map<std::pair<bool, int>, Window> windows;
    size_t titles_header = 0, titles_last = 0;
    std::map<int, size_t> titles;  // WindowNN= lines
};

// One pass over the untouched file text. It records line numbers counted from 1, which is why 0
// can stand for "not there" in the titles fields and in changed_keys.
Sections scan(const std::vector<std::string>& lines) {
    Sections s;
    // Stays valid while more windows are added, since inserting into a std::map does not move its
    // elements. Null means the current section is not a window's.
    Sections::Window* in = nullptr;
    bool in_titles = false;
    bool gauges_begun = false;
    for (size_t n = 1; n <= lines.size(); ++n) {
        // What the line says, its comment aside, as the reader takes it.
        const std::string t = panel_line::meaning(line_content(lines[n - 1]));
        // Blank and comment-only lines move none of the last-line marks, so a comment standing
        // between two sections is not counted as part of the first.
        if (t.empty()) continue;
        if (t[0] == '[') {
            // For "[Window07]" close is 9 and the name is the 8 characters after the bracket.
            // Without a ']' the rest of the line is the name.
            const size_t close = t.find(']');
            const std::string name =
                lowered(trim(t.substr(1, close == std::string::npos ? std::string::npos : close - 1)));
            in = nullptr;
            in_titles = name == "window titles";
            if (in_titles && s.titles_header == 0) s.titles_header = s.titles_last = n;
            std::optional<std::pair<bool, int>> which;
            if (auto w = numbered(name, "window")) which = std::make_pair(false, *w);
            else if (auto v = numbered(name, "vcockpit")) which = std::make_pair(true, *v);
            if (which) {
                auto [it, fresh] = s.windows.try_emplace(*which);
                if (fresh) it->second.header = it->second.last_key = it->second.last_line = n;
                in = &it->second;
                gauges_begun = false;
            }
            continue;
        }
        // With no delimiter the substr below takes the whole line, which then counts as a key
        // without a value.
        const size_t eq = panel_line::delimiter(t);
        const std::string key = lowered(trim(t.substr(0, eq)));
        if (in_titles) {
            s.titles_last = n;
            if (auto w = numbered(key, "window")) s.titles.try_emplace(*w, n);
            continue;
        }
        if (!in) continue;
        in->last_line = n;
        // The size test guards key[5]. "gauge00" is a gauge line, while a key such as "gauges" is
        // kept as an ordinary key.
        if (key.rfind("gauge", 0) == 0 && key.size() > 5 && std::isdigit(static_cast<unsigned char>(key[5]))) {
            gauges_begun = true;
            continue;
        }
        in->keys.try_emplace(key, n);
        // A key found below the gauges can still be changed in place through `keys`, but does not
        // move the point where new keys go in, so those stay above the gauge lines.
        if (!gauges_begun) in->last_key = n;
    }
    return s;
}

// `line` (without its ending) with its value replaced by `value`: the key and
// the blanks after '=' kept, and a comment after the value; numbers keep the
// blanks between them.
std::string with_value(const std::string& line, const std::string& value) {
    // A line without a delimiter has no value to replace and comes back as it was.
    const size_t eq = panel_line::delimiter(line);
    if (eq == std::string::npos) return line;
    size_t start = eq + 1;
    while (start < line.size() && is_blank(line[start])) ++start;
    // `end` then steps back over the blanks before the comment, so they belong to the tail and are
    // put back with it. It stops at `start`, which leaves an empty value as an empty range.
    size_t end = panel_line::comment_start(line, start);
    while (end > start && is_blank(line[end - 1])) --end;
    const std::string old = line.substr(start, end - start);
    // "1024, 768" stays spaced as it was.
    std::string spaced = value;
    // Old "1024, 768" and new "800,600" give "800, 600". A value that already has ", " is left
    // alone, or its blanks would double.
    if (old.find(", ") != std::string::npos && value.find(", ") == std::string::npos) {
        spaced.clear();
        for (char c : value) spaced += c == ',' ? std::string(", ") : std::string(1, c);
    }
    return line.substr(0, start) + spaced + line.substr(end);
}

std::string pair_text(int a, int b) { return std::to_string(a) + "," + std::to_string(b); }

// Red comes from bits 16 to 23, so 0x102030 gives "16,32,48". This is the reverse of colour_red
// and colour_blue in renderer.h, which take red from the low byte; a colour cannot pass between
// the two unconverted.
std::string colour_text(uint32_t rgb) {
    return std::to_string(rgb >> 16 & 0xff) + "," + std::to_string(rgb >> 8 & 0xff) + "," + std::to_string(rgb & 0xff);
}

// Each key a window section may be written with, and its value (none: no line).
std::vector<std::pair<std::string, std::optional<std::string>>> key_values(const PanelWindow& w) {
    // The order and number of entries depend only on virtual_cockpit. changed_keys pairs two of
    // these lists by index, so an entry added under any other condition would make it compare
    // different keys.
    std::vector<std::pair<std::string, std::optional<std::string>>> keys;
    // Both halves or nothing: a size with only its width set counts as no size.
    const auto opt_pair = [](const std::optional<int>& a, const std::optional<int>& b) {
        return a && b ? std::optional<std::string>(pair_text(*a, *b)) : std::nullopt;
    };
    keys.emplace_back("size_mm", opt_pair(w.size_w, w.size_h));
    if (w.virtual_cockpit) keys.emplace_back("pixel_size", opt_pair(w.pixel_w, w.pixel_h));
    // A texture is not a window on the screen: its place and visibility are written only when set.
    const bool screen = !w.virtual_cockpit;
    // A screen window yields a position even when it is 0. If the file has no such line, old and
    // new values still match, so an unedited default adds nothing to the file.
    keys.emplace_back("position",
                      screen || w.position ? std::optional<std::string>(std::to_string(w.position)) : std::nullopt);
    keys.emplace_back("visible",
                      screen || !w.visible ? std::optional<std::string>(w.visible ? "1" : "0") : std::nullopt);
    keys.emplace_back("ident", w.ident.empty() ? std::nullopt : std::optional<std::string>(w.ident));
    keys.emplace_back("background_color",
                      w.background ? std::optional<std::string>(colour_text(*w.background)) : std::nullopt);
    if (w.virtual_cockpit)
        keys.emplace_back("texture", w.texture.empty() ? std::nullopt : std::optional<std::string>(w.texture));
    keys.emplace_back("file", w.picture.empty() ? std::nullopt : std::optional<std::string>(w.picture));
    return keys;
}

// A window's identity is its number and its kind; title, section name and place in the list do not
// count. The pointer is into `panel`, and null when it has no such window.
const PanelWindow* same_window(const Panel& panel, const PanelWindow& like) {
    for (const PanelWindow& w : panel.windows)
        if (w.number == like.number && w.virtual_cockpit == like.virtual_cockpit) return &w;
    return nullptr;
}

// The section's own name when it has one, otherwise one made from kind and number, such as
// "Vcockpit01".
std::string section_name(const PanelWindow& w) {
    return w.section.empty() ? (w.virtual_cockpit ? "Vcockpit" : "Window") + two_digits(w.number) : w.section;
}

// The key lines of one window whose keys changed.
void changed_keys(const std::vector<std::string>& lines, const Sections::Window& at, const PanelWindow& before,
                  const PanelWindow& after, const std::string& eol, LineEdits& edits) {
    // Compares the panel as read with the panel as edited, not with the file's text, so a line
    // whose value did not change keeps its exact spelling. Both windows must be of the same kind,
    // which same_window ensures.
    const auto was = key_values(before), now = key_values(after);
    std::vector<std::string> fresh;
    for (size_t i = 0; i < now.size(); ++i) {
        if (was[i].second == now[i].second) continue;
        const std::string& key = now[i].first;
        // The picture's own line: `file=` or the variant the reader took.
        size_t line = 0;
        if (key == "file" && before.picture_line > 0) line = static_cast<size_t>(before.picture_line);
        else if (const auto k = at.keys.find(key); k != at.keys.end()) line = k->second;
        if (line > 0 && line <= lines.size()) {
            const std::string& whole = lines[line - 1];
            const std::string content = line_content(whole);
            // with_value works on the line without its ending; the substr puts back the ending
            // this line had, which need not be `eol`.
            if (now[i].second) edits.changes[line] = with_value(content, *now[i].second) + whole.substr(content.size());
            else edits.changes[line] = std::nullopt;
        } else if (now[i].second) {
            fresh.push_back(key + "=" + *now[i].second + eol);
        }
    }
    if (!fresh.empty()) {
        // Goes in front of whatever is already filed under that line, in key_values order, so the
        // section's keys come before other additions there.
        auto& after_line = edits.added[at.last_key];
        after_line.insert(after_line.begin(), fresh.begin(), fresh.end());
    }
}

// Either `before` (a new window) or `after` (a removed one) may be null, but not both. The missing
// side counts as having the default title.
void changed_title(const std::vector<std::string>& lines, const Sections& s, const PanelWindow* before,
                   const PanelWindow* after, const std::string& eol, LineEdits& edits) {
    const PanelWindow& any = after ? *after : *before;
    if (any.virtual_cockpit) return;
    const std::string was = before ? before->title : default_window_title(any);
    const std::string now = after ? after->title : default_window_title(any);
    const auto line = s.titles.find(any.number);
    // A removed window with the default title goes on when the file has a line for it, so that its
    // line is deleted too.
    if (was == now && (after || line == s.titles.end())) return;
    if (line != s.titles.end()) {
        const std::string& whole = lines[line->second - 1];
        const std::string content = line_content(whole);
        // A title set back to the default loses its line instead of having the default spelled
        // out.
        const bool keep = after && now != default_window_title(any);
        if (keep) edits.changes[line->second] = with_value(content, now) + whole.substr(content.size());
        else edits.changes[line->second] = std::nullopt;
        return;
    }
    if (!after || now == default_window_title(any)) return;
    const std::string entry = "Window" + two_digits(any.number) + "=" + now + eol;
    if (s.titles_header > 0) edits.added[s.titles_last].push_back(entry);
    else edits.added[0].insert(edits.added[0].begin(), {"[Window Titles]" + eol, entry, eol});
}

}  // namespace

std::string default_window_title(const PanelWindow& w) {
    return (w.virtual_cockpit ? "Vcockpit" : "Window") + two_digits(w.number);
}

// Compares the text that would be written, so differences that never reach a key line, such as a
// half-set size, do not count. Titles are left out for virtual cockpits because changed_title
// writes none for them. Gauges are not compared.
bool same_window_keys(const PanelWindow& a, const PanelWindow& b) {
    return key_values(a) == key_values(b) && (a.virtual_cockpit || a.title == b.title);
}

// The order of the windows does not matter, only that each finds its match.
bool same_windows(const Panel& a, const Panel& b) {
    if (a.windows.size() != b.windows.size()) return false;
    for (const PanelWindow& w : a.windows) {
        const PanelWindow* o = same_window(b, w);
        if (!o || !same_window_keys(w, *o)) return false;
    }
    return true;
}

std::vector<std::string> window_key_lines(const PanelWindow& w) {
    std::vector<std::string> out;
    for (const auto& [key, value] : key_values(w))
        if (value) out.push_back(key + "=" + *value);
    return out;
}

// Every edit is filed under a line number of the original text, and `lines` is not changed here,
// so removing one section does not shift the numbers used for the next.
void window_key_edits(const std::vector<std::string>& lines, const Panel& read, const Panel& edited,
                      const std::string& eol, LineEdits& edits) {
    const Sections s = scan(lines);
    for (const PanelWindow& before : read.windows) {
        const PanelWindow* after = same_window(edited, before);
        const auto at = s.windows.find({before.virtual_cockpit, before.number});
        // A window whose section the scan did not find has no lines to edit, and its title is left
        // alone as well.
        if (at == s.windows.end()) continue;
        if (after) {
            changed_keys(lines, at->second, before, *after, eol, edits);
        } else {
            // The section goes, from its header to its last key or gauge line.
            for (size_t n = at->second.header; n <= at->second.last_line; ++n) edits.changes[n] = std::nullopt;
        }
        changed_title(lines, s, &before, after, eol, edits);
    }
    // New windows: a section each at the end, in the panel's order.
    for (const PanelWindow& w : edited.windows) {
        if (same_window(read, w)) continue;
        auto& end = edits.at_end;
        // One blank line before it: the file's own when it ends with one
        // (as a removed section leaves it).
        const bool ends_blank = !lines.empty() && panel_line::trim(line_content(lines.back())).empty() &&
                                !edits.changes.count(lines.size());
        // The first new section in an empty file gets no blank line before it; each later one
        // does, because `end` is no longer empty.
        if ((!lines.empty() && !ends_blank) || !end.empty()) end.push_back(eol);
        end.push_back("[" + section_name(w) + "]" + eol);
        for (const std::string& l : window_key_lines(w)) end.push_back(l + eol);
        // Sorted as a copy, since `edited` must keep its own order. The stable sort leaves gauges
        // with equal numbers in the order they had.
        std::vector<GaugePlacement> gauges = w.gauges;
        std::stable_sort(gauges.begin(), gauges.end(),
                         [](const auto& a, const auto& b) { return a.number < b.number; });
        for (const GaugePlacement& g : gauges) {
            const std::string key = g.key.empty() ? "gauge" + two_digits(g.number) : g.key;
            std::string value = g.module + "!" + g.gauge + ", " + std::to_string(g.x) + ", " + std::to_string(g.y);
            // The fields are told apart by position, so a later one is written only when those
            // before it are: at 10, 20 with width 100 and no height the value ends in ", 10, 20,
            // 100".
            if (g.width) value += ", " + std::to_string(*g.width);
            if (g.width && g.height) value += ", " + std::to_string(*g.height);
            if (g.width && g.height && !g.parameters.empty()) value += ", " + g.parameters;
            end.push_back(key + "=" + value + eol);
        }
        changed_title(lines, s, nullptr, &w, eol, edits);
    }
}

// `again` is the written text read back, and the first difference from `edited` throws PanelError.
// Gauges are not compared here.
void check_window_keys(const Panel& again, const Panel& edited) {
    // Always throws, which is what lets the loop below use `got` after its null test.
    auto fail = [&](const std::string& why) {
        throw PanelError(edited.file + ": not saved: the written file would not read back as edited (" + why + ")");
    };
    // Catches windows that `edited` does not have; the loop below walks only the edited ones and
    // would miss them.
    if (again.windows.size() != edited.windows.size())
        fail(std::to_string(again.windows.size()) + " windows instead of " + std::to_string(edited.windows.size()));
    for (const PanelWindow& w : edited.windows) {
        const PanelWindow* got = same_window(again, w);
        if (!got) fail(section_name(w) + " is missing");
        if (!same_window_keys(*got, w)) fail(section_name(w) + "'s own keys differ");
    }
}

// A starting panel with one screen window and no gauges, its lines ending in "\n". Width 1024 and
// height 768 give "size_mm=1024,768".
std::string new_panel_text(int width, int height) {
    return "[Window Titles]\n"
           "Window00=Main Panel\n"
           "\n"
           "[Window00]\n"
           "size_mm=" +
           pair_text(width, height) +
           "\n"
           "position=0\n"
           "visible=1\n"
           "ident=MAIN_PANEL\n";
}

}  // namespace wex
