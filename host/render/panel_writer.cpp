// host/render/panel_writer.cpp — the edited gauge lines into the file's own text.
#include "host/render/panel_writer.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <optional>
#include <vector>

#include "host/render/files.h"

namespace wex {
namespace {

bool blank(char c) { return c == ' ' || c == '\t'; }

// The text's lines as the reader counts them, each with its own ending.
std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    size_t at = 0;
    while (at < text.size()) {
        // The newline stays with its line, so joining the pieces gives the text back byte for
        // byte. "a\nb\n" gives two lines, not a third empty one.
        const size_t nl = text.find('\n', at);
        const size_t end = nl == std::string::npos ? text.size() : nl + 1;
        lines.push_back(text.substr(at, end - at));
        at = end;
    }
    return lines;
}

// A line cut into its content and its ending ("\n", "\r\n" or none).
std::pair<std::string, std::string> cut_ending(const std::string& line) {
    size_t end = line.size();
    if (end > 0 && line[end - 1] == '\n') --end;
    if (end > 0 && line[end - 1] == '\r') --end;
    return {line.substr(0, end), line.substr(end)};
}

std::string trimmed(const std::string& s) {
    const auto a = s.find_first_not_of(" \t\r\n");
    if (a == std::string::npos) return {};
    return s.substr(a, s.find_last_not_of(" \t\r\n") - a + 1);
}

// One comma-separated field: its blanks before, its text, its blanks after.
struct Field {
    std::string lead, core, trail;
};

Field field_of(const std::string& raw) {
    Field f;
    size_t a = 0;
    while (a < raw.size() && blank(raw[a])) ++a;
    size_t b = raw.size();
    while (b > a && blank(raw[b - 1])) --b;
    f.lead = raw.substr(0, a);
    f.core = raw.substr(a, b - a);
    f.trail = raw.substr(b);
    return f;
}

// The whole field must be a number: "12px" uses 2 of its 4 characters and gives nothing, as do
// empty text and a value too large for int.
std::optional<int> number_in(const std::string& core) {
    if (core.empty()) return std::nullopt;
    try {
        size_t used = 0;
        const int v = std::stoi(core, &used);
        if (used == core.size()) return v;
    } catch (const std::exception&) {
    }
    return std::nullopt;
}

// A field's number replaced, its column's right edge kept where blanks allow.
void renumber(Field& f, int value) {
    // A field that already has the value keeps its spelling, so "010" is left alone when the value
    // is 10.
    if (number_in(f.core) == value) return;
    const std::string text = std::to_string(value);
    if (!f.lead.empty()) {
        // Blanks and digits together keep their width: two blanks and "10" become one blank and
        // "200". At least one blank remains, so a longer number widens the field. A field written
        // tight against its comma stays tight.
        const long width = static_cast<long>(f.lead.size() + f.core.size());
        const long lead = std::max(1L, width - static_cast<long>(text.size()));
        f.lead = std::string(static_cast<size_t>(lead), ' ');
    }
    f.core = text;
}

// The gauge line `line` (its content, no ending) rewritten for `p`.
std::string rewrite_line(const std::string& line, const GaugePlacement& p) {
    const size_t eq = line.find_first_of("=:");
    if (eq == std::string::npos) return line;  // cannot happen for a line the reader took as a gauge
    // The comment that ends the line, as the reader takes it.
    size_t comment = line.find("//", eq);
    // A ';' opens a comment only after a blank, so one inside a value stays part of it, while "//"
    // needs no blank. Whichever comes first ends the value.
    for (size_t at = line.find(';', eq + 1); at != std::string::npos && at < comment; at = line.find(';', at + 1))
        if (blank(line[at - 1])) {
            comment = at;
            break;
        }
    if (comment == std::string::npos) comment = line.size();
    const std::string head = line.substr(0, eq + 1);
    const std::string value = line.substr(eq + 1, comment - eq - 1);
    const std::string tail = line.substr(comment);

    std::vector<Field> fields;
    for (size_t at = 0;;) {
        const size_t comma = value.find(',', at);
        fields.push_back(field_of(value.substr(at, comma == std::string::npos ? std::string::npos : comma - at)));
        if (comma == std::string::npos) break;
        at = comma + 1;
    }
    // The blanks before a closing comment belong to the line, not to its last number. They are set
    // aside and given to whichever field ends up last, so the comment keeps its distance when
    // fields are added or dropped.
    const std::string last_trail = fields.back().trail;
    fields.back().trail.clear();

    // The gauge's own name as written, unless it is another one now.
    const std::string name = p.module + "!" + p.gauge;
    {
        const std::string& core = fields[0].core;
        const auto bang = core.find('!');
        // Both halves are compared trimmed, so "WEX ! WEXVSI" counts as the same gauge and keeps
        // its spacing.
        const bool same = bang != std::string::npos && trimmed(core.substr(0, bang)) == p.module &&
                          trimmed(core.substr(bang + 1)) == p.gauge;
        if (!same) fields[0].core = name;
    }
    std::vector<int> numbers = {p.x, p.y};
    if (p.width) numbers.push_back(*p.width);
    // Fields are known by position alone, so a height can be written only after a width.
    if (p.width && p.height) numbers.push_back(*p.height);
    fields.resize(std::min(fields.size(), numbers.size() + 1));
    // New fields are spaced as the line's other numbers are.
    const std::string spacing = fields.size() > 1 && fields[1].lead.empty() ? "" : " ";
    for (size_t i = 0; i < numbers.size(); ++i) {
        // The name is field 0, so number i belongs in field i + 1. Adding a width of 200 to a line
        // with only x and y finds three fields at i = 2 and appends a fourth.
        if (i + 1 < fields.size()) renumber(fields[i + 1], numbers[i]);
        else fields.push_back({spacing, std::to_string(numbers[i]), ""});
    }
    fields.back().trail = last_trail;

    std::string out = head;
    for (size_t i = 0; i < fields.size(); ++i) out += (i ? "," : "") + fields[i].lead + fields[i].core + fields[i].trail;
    return out + tail;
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
    // Blank and comment lines do not move the mark, so new gauges land under the last key and not
    // below remarks that lead into the next section. For a section without keys, w.line is its
    // header: the scan stops there at once and the header itself is the mark.
    for (size_t i = static_cast<size_t>(w.line); i <= lines.size(); ++i) {
        const std::string t = trimmed(lines[i - 1]);
        if (!t.empty() && t[0] == '[') break;
        if (!t.empty() && t[0] != ';' && t[0] != '#' && t.rfind("//", 0) != 0) after = i;
    }
    return after;
}

void check_reads_back(const std::string& text, const Panel& edited) {
    // The reader's own errors pass straight through, so text it refuses is never saved either.
    const Panel again = parse_panel(text, edited.file);
    auto fail = [&](const std::string& why) {
        throw PanelError(edited.file + ": not saved: the written file would not read back as edited (" + why + ")");
    };
    for (const PanelWindow& w : edited.windows) {
        const PanelWindow* got = same_window(again, w);
        if (!got) fail("window " + std::to_string(w.number) + " is missing");
        // The reader returns gauges by number while an edited window may hold them in another
        // order, so a sorted copy is compared index by index.
        std::vector<GaugePlacement> want = w.gauges;
        std::stable_sort(want.begin(), want.end(), [](const auto& a, const auto& b) { return a.number < b.number; });
        // This must come before the loop: fail throws on a different count, which keeps the index
        // within both lists.
        if (got->gauges.size() != want.size()) fail(w.title + " has " + std::to_string(got->gauges.size()) + " gauges");
        for (size_t i = 0; i < want.size(); ++i)
            if (got->gauges[i].number != want[i].number || !same_placement(got->gauges[i], want[i]))
                fail(got->gauges[i].key + " reads \"" + placement_value(got->gauges[i]) + "\"");
    }
}

}  // namespace

std::string placement_value(const GaugePlacement& p) {
    std::string v = p.module + "!" + p.gauge + ", " + std::to_string(p.x) + ", " + std::to_string(p.y);
    if (p.width) v += ", " + std::to_string(*p.width);
    if (p.width && p.height) v += ", " + std::to_string(*p.height);
    return v;
}

bool same_placement(const GaugePlacement& a, const GaugePlacement& b) {
    // A height without a width counts as absent, just as placement_value leaves it out. Otherwise
    // such a placement could never match what is read back from its own line.
    const auto h = [](const GaugePlacement& p) { return p.width ? p.height : std::nullopt; };
    return a.module == b.module && a.gauge == b.gauge && a.x == b.x && a.y == b.y && a.width == b.width && h(a) == h(b);
}

std::string rewrite_panel(const std::string& text, const Panel& read, const Panel& edited) {
    std::vector<std::string> lines = lines_of(text);
    // Only added lines use this ending; a rewritten line keeps the one it had.
    const std::string eol = text.find("\r\n") != std::string::npos ? "\r\n" : "\n";

    // What becomes of each line: kept (absent here), rewritten, or removed.
    std::map<size_t, std::optional<std::string>> changes;
    std::map<size_t, std::vector<std::string>> added;  // after line n
    for (const PanelWindow& before : read.windows) {
        const PanelWindow* after = same_window(edited, before);
        std::map<int, const GaugePlacement*> now;
        // A window gone from the edited panel leaves the map empty, so its gauge lines are removed
        // while its header and other keys stay.
        if (after)
            for (const GaugePlacement& g : after->gauges)
                if (g.line > 0) now[g.line] = &g;
        for (const GaugePlacement& g : before.gauges) {
            const size_t line = static_cast<size_t>(g.line);
            if (line == 0 || line > lines.size()) continue;
            const auto it = now.find(g.line);
            if (it == now.end()) changes[line] = std::nullopt;
            else if (!same_placement(g, *it->second)) {
                const auto [content, ending] = cut_ending(lines[line - 1]);
                changes[line] = rewrite_line(content, *it->second) + ending;
            }
        }
        if (!after) continue;
        std::vector<const GaugePlacement*> fresh;
        for (const GaugePlacement& g : after->gauges)
            if (g.line == 0) fresh.push_back(&g);
        std::stable_sort(fresh.begin(), fresh.end(), [](auto* a, auto* b) { return a->number < b->number; });
        // The mark is a line of the original text and may be one that is being removed. That does
        // no harm, because the output loop adds the new lines after it either way.
        const size_t at = insertion_line(lines, before);
        for (const GaugePlacement* g : fresh) {
            char key[16];
            // The number is padded to two digits: 3 gives gauge03 and 120 gives gauge120. A key
            // the gauge already carries is used instead.
            std::snprintf(key, sizeof key, "gauge%02d", g->number);
            added[at].push_back((g->key.empty() ? std::string(key) : g->key) + "=" + placement_value(*g) + eol);
        }
    }

    std::string out;
    out.reserve(text.size() + 256);
    auto add_after = [&](size_t n) {
        const auto it = added.find(n);
        if (it == added.end()) return;
        // A last line without an ending gets one before the new lines.
        if (!out.empty() && out.back() != '\n') out += eol;
        for (const std::string& l : it->second) out += l;
    };
    add_after(0);
    for (size_t n = 1; n <= lines.size(); ++n) {
        const auto it = changes.find(n);
        if (it == changes.end()) out += lines[n - 1];
        else if (it->second) out += *it->second;
        // Insertions are looked up by original line number, so earlier removals and additions do
        // not shift them.
        add_after(n);
    }
    return out;
}

std::string save_panel(const std::filesystem::path& given, const std::string& on_disk, const std::string& text,
                       const Panel& read, const Panel& edited) {
    // Through a link to the file it names, so the link stays a link.
    std::error_code ec;
    const std::filesystem::path path = std::filesystem::is_symlink(given, ec) ? std::filesystem::canonical(given) : given;
    std::string now;
    try {
        now = read_input_file(path, kPanelFileLimit);
    } catch (const FileError& e) {
        // A file that can no longer be read is treated like one that changed: the caller gets a
        // conflict and nothing is written.
        throw PanelConflict(std::string(e.what()) + ": not saved");
    }
    if (now != on_disk)
        throw PanelConflict(given.string() + ": changed on disk since it was read: not saved (reload it, or save elsewhere)");
    const std::string out = rewrite_panel(text, read, edited);
    // Throws before any output is opened, so a failed check leaves the file as it was.
    check_reads_back(out, edited);
    struct stat st {};
    // The mode is read from the existing file before writing and put on the temporary one; the
    // mask drops the file-type bits. When stat fails, the temporary file keeps its default mode.
    const bool have_mode = ::stat(path.c_str(), &st) == 0;
    write_output_file(path, [&](const std::filesystem::path& temp) {
        std::FILE* f = std::fopen(temp.c_str(), "wb");
        if (!f) throw FileError(given.string() + ": cannot write");
        const bool written = std::fwrite(out.data(), 1, out.size(), f) == out.size();
        // Closing comes first in the condition so that it happens even after a short write. Its
        // result counts too, since buffered data may only fail to reach the disk then.
        if (std::fclose(f) != 0 || !written) throw FileError(given.string() + ": cannot write");
        if (have_mode) ::chmod(temp.c_str(), st.st_mode & 07777);
    });
    // These are exactly the bytes written, so a caller can pass them as on_disk for the next save.
    return out;
}

}  // namespace wex
