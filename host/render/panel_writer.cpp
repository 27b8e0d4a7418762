// host/render/panel_writer.cpp — the edited gauge lines into the file's own text.
#include "host/render/panel_writer.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <map>
#include <optional>
#include <vector>

#include "host/render/files.h"
#include "host/simulator/names.h"
#include "host/render/window_keys.h"

namespace wex {
namespace {

using panel_line::Field;
using panel_line::parse_int;
using panel_line::trim;

// A field's number replaced, its column's right edge kept where blanks allow.
void renumber(Field& f, int value) {
    if (parse_int(f.core) == value) return;
    const std::string text = std::to_string(value);
    if (!f.lead.empty()) {
        const long width = static_cast<long>(f.lead.size() + f.core.size());
        const long lead = std::max(1L, width - static_cast<long>(text.size()));
        f.lead = std::string(static_cast<size_t>(lead), ' ');
    }
    f.core = text;
}

// The gauge line `line` (its content, no ending) rewritten for `p`.
std::string rewrite_line(const std::string& line, const GaugePlacement& p) {
    const size_t eq = panel_line::delimiter(line);
    if (eq == std::string::npos) return line;  // cannot happen for a line the reader took as a gauge
    const size_t comment = panel_line::comment_start(line, eq);
    std::string head = line.substr(0, eq + 1);
    // A gauge renumbered (its place in the drawing order changed) takes its new key.
    {
        const size_t from = head.find_first_not_of(" \t");
        size_t to = eq;
        while (to > from && panel_line::is_blank(head[to - 1])) --to;
        const std::string key = head.substr(from, to - from);
        if (!p.key.empty() && lower_case(key) != lower_case(p.key))
            head = head.substr(0, from) + p.key + head.substr(to);
    }
    const std::string value = line.substr(eq + 1, comment - eq - 1);
    const std::string tail = line.substr(comment);

    std::vector<Field> fields = panel_line::fields(value);
    const std::string last_trail = fields.back().trail;
    fields.back().trail.clear();

    // The gauge's own name as written, unless it is another one now.
    const std::string name = p.module + "!" + p.gauge;
    if (panel_line::module_and_gauge(fields[0].core) != std::make_pair(p.module, p.gauge)) fields[0].core = name;
    std::vector<int> numbers = {p.x, p.y};
    if (p.width) numbers.push_back(*p.width);
    if (p.width && p.height) numbers.push_back(*p.height);
    // The parameters after the height stay as written, commas and all,
    // unless they were changed; a placement without a height has none
    // (check_reads_back refuses the rest).
    if (numbers.size() < 4) fields.resize(std::min(fields.size(), numbers.size() + 1));
    else if (fields.size() > 5 || !p.parameters.empty()) {
        std::string written;
        for (size_t i = 5; i < fields.size(); ++i)
            written += (i > 5 ? "," : "") + fields[i].lead + fields[i].core + fields[i].trail;
        if (trim(written) != p.parameters) {
            // Spaced as the first parameter was, else as the line's numbers are.
            const std::string lead = fields.size() > 5 ? fields[5].lead : fields[1].lead.empty() ? "" : " ";
            fields.resize(5);
            if (!p.parameters.empty()) fields.push_back({lead, p.parameters, ""});
        }
    }
    // New fields are spaced as the line's other numbers are.
    const std::string spacing = fields.size() > 1 && fields[1].lead.empty() ? "" : " ";
    for (size_t i = 0; i < numbers.size(); ++i) {
        if (i + 1 < fields.size()) renumber(fields[i + 1], numbers[i]);
        else fields.push_back({spacing, std::to_string(numbers[i]), ""});
    }
    fields.back().trail = last_trail;

    std::string out = head;
    for (size_t i = 0; i < fields.size(); ++i)
        out += (i ? "," : "") + fields[i].lead + fields[i].core + fields[i].trail;
    return out + tail;
}

// The key of a gauge line's head ("gauge03" of "gauge03=...").
std::string key_of(const std::string& line) {
    const size_t eq = panel_line::delimiter(line);
    return lower_case(trim(line.substr(0, eq == std::string::npos ? 0 : eq)));
}

// The same section in another reading: [Window01] and [Vcockpit01] share a number.
const PanelWindow* same_window(const Panel& panel, const PanelWindow& like) {
    for (const PanelWindow& w : panel.windows)
        if (w.number == like.number && w.virtual_cockpit == like.virtual_cockpit) return &w;
    return nullptr;
}

// The line a window's new gauges go after: its last gauge line, or else the
// last key line of its section.
size_t insertion_line(const std::vector<std::string>& lines, const PanelWindow& w) {
    size_t after = 0;
    for (const GaugePlacement& g : w.gauges) after = std::max(after, static_cast<size_t>(g.line));
    if (after != 0) return after;
    after = static_cast<size_t>(w.line);
    for (size_t i = static_cast<size_t>(w.line); i <= lines.size(); ++i) {
        const std::string says = panel_line::meaning(line_content(lines[i - 1]));
        if (panel_line::section_name(says)) break;
        if (!says.empty()) after = i;
    }
    return after;
}

// Whether a gauge put back before line `before` lands in window `w`'s
// section: the nearest section header above that place is the window's.
bool in_section(const std::vector<std::string>& lines, const PanelWindow& w, int before) {
    if (before < 2 || static_cast<size_t>(before) > lines.size() + 1) return false;
    for (size_t i = static_cast<size_t>(before) - 1; i-- > 0;)
        if (const auto name = panel_line::section_name(panel_line::meaning(line_content(lines[i]))))
            return same_ignoring_case(*name, w.section);
    return false;
}

// The ending new lines take: the one most of the file's lines have.
std::string usual_ending(const std::vector<std::string>& lines) {
    std::map<std::string, int> count;
    for (const std::string& l : lines)
        if (const std::string content = line_content(l); content.size() < l.size()) ++count[l.substr(content.size())];
    std::string best = "\n";
    int most = 0;
    for (const auto& [ending, n] : count)
        if (n > most) best = ending, most = n;
    return best;
}

void check_reads_back(const std::string& text, const Panel& edited) {
    const Panel again = parse_panel(text, edited.file);
    auto fail = [&](const std::string& why) {
        throw PanelError(edited.file + ": not saved: the written file would not read back as edited (" + why + ")");
    };
    for (const PanelWindow& w : edited.windows) {
        const PanelWindow* got = same_window(again, w);
        if (!got) fail("window " + std::to_string(w.number) + " is missing");
        std::vector<GaugePlacement> want = w.gauges;
        std::stable_sort(want.begin(), want.end(), [](const auto& a, const auto& b) { return a.number < b.number; });
        if (got->gauges.size() != want.size()) fail(w.title + " has " + std::to_string(got->gauges.size()) + " gauges");
        for (size_t i = 0; i < want.size(); ++i)
            if (got->gauges[i].number != want[i].number || !same_placement(got->gauges[i], want[i]) ||
                got->gauges[i].parameters != want[i].parameters)
                fail(got->gauges[i].key + " reads \"" + placement_value(got->gauges[i]) + "\"");
    }
}

}  // namespace

size_t comment_start(const std::string& line) {
    const size_t eq = panel_line::delimiter(line);
    return eq == std::string::npos ? line.size() : panel_line::comment_start(line, eq);
}

std::string placement_value(const GaugePlacement& p) {
    std::string v = p.module + "!" + p.gauge + ", " + std::to_string(p.x) + ", " + std::to_string(p.y);
    if (p.width) v += ", " + std::to_string(*p.width);
    if (p.width && p.height) v += ", " + std::to_string(*p.height);
    if (p.width && p.height && !p.parameters.empty()) v += ", " + p.parameters;
    return v;
}

bool same_placement(const GaugePlacement& a, const GaugePlacement& b) {
    const auto h = [](const GaugePlacement& p) { return p.width ? p.height : std::nullopt; };
    // Parameters are written only after a height.
    const auto params = [&](const GaugePlacement& p) { return h(p) ? p.parameters : std::string(); };
    return a.module == b.module && a.gauge == b.gauge && a.x == b.x && a.y == b.y && a.width == b.width &&
           h(a) == h(b) && params(a) == params(b);
}

std::string rewrite_panel(const std::string& raw, const Panel& read, const Panel& edited,
                          std::vector<int>* lines_after) {
    const PanelEncoding encoding = panel_encoding(raw);
    const std::string text = panel_text(raw);
    const std::vector<std::string> lines = panel_lines(text);
    const std::string eol = usual_ending(lines);

    // What becomes of each line: kept (absent here), rewritten, or removed.
    std::map<size_t, std::optional<std::string>> changes;
    std::map<size_t, std::vector<std::string>> added;     // after line n
    std::map<size_t, std::vector<std::string>> put_back;  // before line n
    for (const PanelWindow& before : read.windows) {
        const PanelWindow* after = same_window(edited, before);
        std::map<int, const GaugePlacement*> now;
        if (after)
            for (const GaugePlacement& g : after->gauges)
                if (g.line > 0) now[g.line] = &g;
        for (const GaugePlacement& g : before.gauges) {
            const size_t line = static_cast<size_t>(g.line);
            if (line == 0 || line > lines.size()) continue;
            const auto it = now.find(g.line);
            if (it == now.end()) changes[line] = std::nullopt;
            else if (!same_placement(g, *it->second) || g.number != it->second->number) {
                const std::string& whole = lines[line - 1];
                const std::string content = line_content(whole);
                changes[line] = rewrite_line(content, *it->second) + whole.substr(content.size());
            }
        }
        if (!after) continue;
        std::vector<const GaugePlacement*> fresh;
        for (const GaugePlacement& g : after->gauges)
            if (g.line == 0) fresh.push_back(&g);
        std::stable_sort(fresh.begin(), fresh.end(), [](auto* a, auto* b) { return a->number < b->number; });
        const size_t at = insertion_line(lines, before);
        for (const GaugePlacement* g : fresh) {
            char key[16];
            std::snprintf(key, sizeof key, "gauge%02d", g->number);
            const std::string name = g->key.empty() ? std::string(key) : g->key;
            // Put back as it was written, where it was, when that is still its window's.
            if (!g->written.empty() && key_of(g->written) == key_of(name + "=") && in_section(lines, before, g->before))
                put_back[static_cast<size_t>(g->before)].push_back(rewrite_line(g->written, *g) + eol);
            else added[at].push_back(name + "=" + placement_value(*g) + eol);
        }
    }

    // The windows' own keys, added and removed windows: their lines too.
    LineEdits keys;
    window_key_edits(lines, read, edited, eol, keys);
    for (auto& [n, change] : keys.changes) changes.emplace(n, change);
    for (auto& [n, more] : keys.added) added[n].insert(added[n].begin(), more.begin(), more.end());
    if (!keys.at_end.empty())
        put_back[lines.size() + 1].insert(put_back[lines.size() + 1].end(), keys.at_end.begin(), keys.at_end.end());

    std::string out;
    out.reserve(text.size() + 256);
    int count = 0;  // lines written so far
    auto insert = [&](const std::map<size_t, std::vector<std::string>>& where, size_t n) {
        const auto it = where.find(n);
        if (it == where.end()) return;
        // A last line without an ending gets one before the new lines.
        if (!out.empty() && out.back() != '\n' && out.back() != '\r') out += eol;
        for (const std::string& l : it->second) out += l;
        count += static_cast<int>(it->second.size());
    };
    if (lines_after) lines_after->assign(lines.size() + 2, 0);
    insert(added, 0);
    for (size_t n = 1; n <= lines.size(); ++n) {
        insert(put_back, n);
        const auto it = changes.find(n);
        const bool kept = it == changes.end() || it->second;
        if (kept) {
            out += it == changes.end() ? lines[n - 1] : *it->second;
            ++count;
        }
        if (lines_after) (*lines_after)[n] = kept ? count : -(count + 1);
        insert(added, n);
    }
    insert(put_back, lines.size() + 1);
    if (lines_after) lines_after->back() = -(count + 1);
    return encode_panel_text(out, encoding);
}

namespace {

// The new text, refused when it would not read back as edited, or when the
// file's own text would not come back as it was in its encoding.
std::string new_text(const std::string& text, const Panel& read, const Panel& edited, std::vector<int>* lines_after) {
    if (encode_panel_text(panel_text(text), panel_encoding(text)) != text)
        throw PanelError(edited.file +
                         ": not saved: the file's UTF-16 text holds characters that are not whole "
                         "(half a pair, or an odd last byte), which a save would change");
    std::string out = rewrite_panel(text, read, edited, lines_after);
    check_reads_back(out, edited);
    check_window_keys(parse_panel(out, edited.file), edited);
    return out;
}

void write_panel(const std::filesystem::path& path, const std::string& shown, const std::string& out) {
    try {
        write_output_bytes(path, std::vector<uint8_t>(out.begin(), out.end()), {.force = false, .keep_links = true});
    } catch (const ReadOnlyFile&) {
        throw ReadOnlyFile(shown + ": the file is read-only: not saved (save it under another name)");
    } catch (const FileError& e) {
        throw FileError(std::string(e.what()) + ": not saved");
    }
}

}  // namespace

std::string save_panel(const std::filesystem::path& path, const std::string& on_disk, const std::string& text,
                       const Panel& read, const Panel& edited, std::vector<int>* lines_after) {
    const std::string shown = path.string();
    if (is_read_only(path))
        throw ReadOnlyFile(shown + ": the file is read-only: not saved (save it under another name)");
    std::string now;
    try {
        now = read_input_file(path, kPanelFileLimit);
    } catch (const FileError& e) {
        throw PanelConflict(std::string(e.what()) + ": not saved");
    }
    if (now != on_disk)
        throw PanelConflict(shown + ": changed on disk since it was read: not saved (reload it, or save elsewhere)");
    const std::string out = new_text(text, read, edited, lines_after);
    write_panel(path, shown, out);
    return out;
}

std::string save_panel_as(const std::filesystem::path& path, bool replace, const std::string& text, const Panel& read,
                          const Panel& edited, std::vector<int>* lines_after) {
    const std::string shown = path.string();
    std::error_code ec;
    if (!replace && std::filesystem::exists(std::filesystem::symlink_status(path, ec)))
        throw FileError(shown + ": already exists: not saved (choose to replace it, or give another name)");
    const std::string out = new_text(text, read, edited, lines_after);
    write_panel(path, shown, out);
    return out;
}

}  // namespace wex
