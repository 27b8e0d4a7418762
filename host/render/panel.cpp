// host/render/panel.cpp — panel.cfg through inih, then placements against the gauges.
//
// Index
//   [SECTION] Lines into inih
//   [SECTION] Values
//   [SECTION] Keys into the panel
//   [SECTION] Reading
//   [SECTION] Placing
#include "host/render/panel.h"

#include "host/render/files.h"
#include "host/runtime/host.h"

#include <ini.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <fstream>
#include <limits>
#include <map>
#include <sstream>

namespace wex {
namespace {

std::string lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}

std::string trim(const std::string& s) {
    const auto first = s.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return {};
    const auto last = s.find_last_not_of(" \t\r\n");
    return s.substr(first, last - first + 1);
}

// "window07" -> 7 after the prefix, when the rest is one to three digits.
std::optional<int> numbered(const std::string& lowered, const std::string& prefix) {
    if (lowered.size() <= prefix.size() || lowered.size() > prefix.size() + 3 || lowered.compare(0, prefix.size(), prefix) != 0)
        return std::nullopt;
    int n = 0;
    for (size_t i = prefix.size(); i < lowered.size(); ++i) {
        if (!std::isdigit(static_cast<unsigned char>(lowered[i]))) return std::nullopt;
        n = n * 10 + (lowered[i] - '0');
    }
    return n;
}

// [SECTION] Lines into inih -------------------------------------------------------------

// Feeds inih one line at a time and counts them, so that a key's handler call
// knows the line it came from. Two adjustments keep inih reading panel.cfg as
// the simulator does: "//" starts a comment, and leading blanks are dropped
// (inih would read an indented line as the continuation of the key above).
struct LineFeed {
    std::istringstream in;
    int line = 0;
    int too_long = 0;  // the first line longer than inih's buffer
};

char* feed_line(char* buffer, int size, void* stream) {
    auto* feed = static_cast<LineFeed*>(stream);
    std::string text;
    if (!std::getline(feed->in, text)) return nullptr;
    ++feed->line;
    if (const auto comment = text.find("//"); comment != std::string::npos) text.erase(comment);
    // An inline ';' comment, after a space or tab as inih takes it, is dropped
    // here too, so that a long one does not make its line too long.
    for (size_t at = text.find(';'); at != std::string::npos; at = text.find(';', at + 1))
        if (at > 0 && (text[at - 1] == ' ' || text[at - 1] == '\t')) {
            text.erase(at);
            break;
        }
    text = trim(text);
    // A comment line is nothing to inih, however long.
    if (!text.empty() && (text[0] == ';' || text[0] == '#')) text.clear();
    if (static_cast<int>(text.size()) + 2 > size) {
        if (feed->too_long == 0) feed->too_long = feed->line;
        text.clear();
    }
    text += '\n';
    std::memcpy(buffer, text.c_str(), text.size() + 1);
    return buffer;
}

// [SECTION] Values -----------------------------------------------------------------------

constexpr int kCoordinateLimit = 100000;

std::optional<int> parse_int(const std::string& field) {
    const std::string s = trim(field);
    if (s.empty()) return std::nullopt;
    size_t i = (s[0] == '-' || s[0] == '+') ? 1 : 0;
    if (i == s.size()) return std::nullopt;
    long long v = 0;
    for (; i < s.size(); ++i) {
        if (!std::isdigit(static_cast<unsigned char>(s[i]))) return std::nullopt;
        v = v * 10 + (s[i] - '0');
        if (v > kCoordinateLimit) return std::nullopt;
    }
    return static_cast<int>(s[0] == '-' ? -v : v);
}

std::vector<std::string> split(const std::string& s, char sep) {
    std::vector<std::string> out;
    std::string field;
    std::istringstream in(s);
    while (std::getline(in, field, sep)) out.push_back(trim(field));
    if (!s.empty() && s.back() == sep) out.push_back({});
    return out;
}

// [SECTION] Keys into the panel ------------------------------------------------------------

struct Reading {
    Panel panel;
    LineFeed* feed = nullptr;
    std::map<int, PanelWindow> windows;
    std::map<int, std::string> titles;
    std::map<std::string, int> seen;  // "section/key" -> line, for keys given twice
    int error_line = 0;
    std::string error;

    void fail(const std::string& message) {
        if (error_line != 0) return;
        error_line = feed->line;
        error = message;
    }

    PanelWindow& window(int number) {
        auto [it, inserted] = windows.try_emplace(number);
        if (inserted) {
            it->second.number = number;
            it->second.line = feed->line;
        }
        return it->second;
    }

    void key(const std::string& section, const std::string& name, const std::string& raw) {
        const std::string s = lower(trim(section));
        const std::string k = lower(trim(name));
        const std::string value = trim(raw);

        if (s == "window titles") {
            if (auto n = numbered(k, "window")) {
                if (once(s, k)) titles[*n] = value;
            }
            return;
        }
        const auto number = numbered(s, "window");
        if (!number) {
            // Views, colours, virtual cockpits: not ours to show. A gauge line
            // there was meant for a window, though, and is named.
            if (k.rfind("gauge", 0) == 0 && k.size() > 5 && std::isdigit(static_cast<unsigned char>(k[5])))
                note(trim(name) + " lies " + (s.empty() ? std::string("before any [WindowNN] section") : "in [" + trim(section) + "]") +
                     ", not in a window: not shown");
            return;
        }
        PanelWindow& w = window(*number);
        const std::string where = trim(section) + ": " + trim(name);

        if (k == "size_mm") {
            if (!once(s, k)) return;
            const auto f = split(value, ',');
            const auto width = f.size() == 2 ? parse_int(f[0]) : std::nullopt;
            const auto height = f.size() == 2 ? parse_int(f[1]) : std::nullopt;
            if (!width || !height || *width <= 0 || *height <= 0)
                return fail(where + ": expected two positive whole numbers \"width,height\", got \"" + value + "\"");
            w.size_w = width;
            w.size_h = height;
        } else if (k == "position") {
            if (!once(s, k)) return;
            const auto p = parse_int(value);
            if (!p || *p < 0 || *p > 8) return fail(where + ": expected a screen position 0 to 8, got \"" + value + "\"");
            w.position = *p;
        } else if (k == "visible") {
            if (!once(s, k)) return;
            const auto v = parse_int(value);
            if (!v || (*v != 0 && *v != 1)) return fail(where + ": expected 0 or 1, got \"" + value + "\"");
            w.visible = *v == 1;
        } else if (k == "ident") {
            if (once(s, k)) w.ident = value;
        } else if (k == "background_color") {
            if (!once(s, k)) return;
            const auto f = split(value, ',');
            uint32_t rgb = 0;
            bool good = f.size() == 3;
            for (size_t i = 0; good && i < 3; ++i) {
                const auto c = parse_int(f[i]);
                good = c && *c >= 0 && *c <= 255;
                if (good) rgb = rgb << 8 | static_cast<uint32_t>(*c);
            }
            if (!good) return fail(where + ": expected three numbers 0 to 255 \"red,green,blue\", got \"" + value + "\"");
            w.background = rgb;
        } else if (auto g = numbered(k, "gauge")) {
            if (!once(s, k)) return;
            gauge(w, *g, trim(name), value, where);
        } else if (k.rfind("gauge", 0) == 0 && k.size() > 5 &&
                   std::all_of(k.begin() + 5, k.end(), [](unsigned char c) { return std::isdigit(c); })) {
            note(where + ": gauge numbers run from 00 to 999: not shown");
        }
    }

    void note(const std::string& message) { panel.notes.push_back(panel.file + ":" + std::to_string(feed->line) + ": " + message); }

    // A key read twice in one section is a mistake whichever copy was meant.
    bool once(const std::string& section, const std::string& key) {
        const auto [it, inserted] = seen.emplace(section + "/" + key, feed->line);
        if (!inserted) fail(key + " is given twice in [" + section + "] (first on line " + std::to_string(it->second) + ")");
        return inserted;
    }

    void gauge(PanelWindow& w, int number, const std::string& key, const std::string& value, const std::string& where) {
        static const char* usage = "expected \"Module!Gauge, x, y[, width[, height]]\"";
        const auto f = split(value, ',');
        if (f.size() < 3 || f.size() > 5) return fail(where + ": " + usage + ", got \"" + value + "\"");
        const auto bang = f[0].find('!');
        if (bang == std::string::npos || bang == 0 || bang + 1 == f[0].size() || f[0].find('!', bang + 1) != std::string::npos)
            return fail(where + ": \"" + f[0] + "\" is not Module!Gauge; " + usage);
        GaugePlacement p;
        p.key = key;
        p.number = number;
        p.line = feed->line;
        p.module = trim(f[0].substr(0, bang));
        p.gauge = trim(f[0].substr(bang + 1));
        const char* names[] = {"x", "y", "width", "height"};
        std::optional<int> numbers[4];
        for (size_t i = 1; i < f.size(); ++i) {
            numbers[i - 1] = parse_int(f[i]);
            if (!numbers[i - 1])
                return fail(where + ": " + names[i - 1] + " \"" + f[i] + "\" is not a whole number (within +-" +
                            std::to_string(kCoordinateLimit) + ")");
            if (i >= 3 && *numbers[i - 1] <= 0)
                return fail(where + ": " + names[i - 1] + " must be positive, got " + f[i]);
        }
        p.x = *numbers[0];
        p.y = *numbers[1];
        p.width = numbers[2];
        p.height = numbers[3];
        w.gauges.push_back(std::move(p));
    }
};

int handle_key(void* user, const char* section, const char* name, const char* value) {
    static_cast<Reading*>(user)->key(section, name, value);
    return 1;
}

std::string located(const std::string& file, int line, const std::string& message) {
    return file + ":" + std::to_string(line) + ": " + message;
}

}  // namespace

// [SECTION] Reading ---------------------------------------------------------------------------

Panel parse_panel(const std::string& text, const std::string& file) {
    LineFeed feed;
    feed.in.str(text);
    Reading reading;
    reading.panel.file = file;
    reading.feed = &feed;
    const int syntax_line = ini_parse_stream(feed_line, &feed, handle_key, &reading);
    if (syntax_line < 0) throw PanelError(file + ": cannot read");

    // The earliest fault wins, so the message points at the first line to mend.
    int line = reading.error_line;
    std::string message = reading.error;
    if (feed.too_long != 0 && (line == 0 || feed.too_long < line)) {
        line = feed.too_long;
        message = "line too long: lines other than comments are read up to 198 characters";
    }
    if (syntax_line > 0 && (line == 0 || syntax_line < line)) {
        line = syntax_line;
        message = "not a [section] or key=value line";
    }
    if (line != 0) throw PanelError(located(file, line, message));

    for (const auto& [number, title] : reading.titles)
        if (!reading.windows.count(number))
            reading.panel.notes.push_back(file + ": Window" + std::string(number < 10 ? "0" : "") + std::to_string(number) +
                                          " \"" + title + "\" is listed in [Window Titles] but has no [Window" +
                                          std::string(number < 10 ? "0" : "") + std::to_string(number) + "] section");
    for (auto& [number, w] : reading.windows) {
        if (auto t = reading.titles.find(number); t != reading.titles.end()) w.title = t->second;
        else w.title = "Window" + std::string(number < 10 ? "0" : "") + std::to_string(number);
        std::stable_sort(w.gauges.begin(), w.gauges.end(), [](const auto& a, const auto& b) { return a.number < b.number; });
        reading.panel.windows.push_back(std::move(w));
    }
    if (reading.panel.windows.empty()) throw PanelError(file + ": no [WindowNN] section: nothing to show");
    return reading.panel;
}

Panel read_panel(const std::filesystem::path& file) {
    std::string text;
    try {
        text = read_input_file(file, kPanelFileLimit);
    } catch (const FileError& e) {
        throw PanelError(e.what());
    }
    return parse_panel(text, file.string());
}

// [SECTION] Placing --------------------------------------------------------------------------------

PlacedWindow place_window(const Panel& panel, const PanelWindow& window, const GaugeCatalogue& gauges) {
    PlacedWindow placed{&window, 0, 0, window.background.value_or(kDefaultPanelColour), {}};
    double right = 0, bottom = 0;
    std::map<std::string, std::vector<const GaugePlacement*>> foreign;  // by module, lower case
    for (const GaugePlacement& p : window.gauges) {
        auto here = [&](const std::string& m) { return PanelError(located(panel.file, p.line, p.key + ": " + m)); };
        if (lower(p.module) != "wex") {
            foreign[lower(p.module)].push_back(&p);
            const double w = p.width.value_or(kForeignGaugeSize);
            const double h = p.height.value_or(w);
            placed.gauges.push_back({&p, p.module + "!" + p.gauge, static_cast<double>(p.x), static_cast<double>(p.y), w, h, true});
            right = std::max(right, p.x + w);
            bottom = std::max(bottom, p.y + h);
            continue;
        }
        const auto size = gauges.size(p.gauge);
        if (!size) throw here(unknown_gauge_message(p.gauge, gauges.names ? gauges.names() : std::vector<std::string>{}));
        double w = size->first, h = size->second;
        if (p.width && p.height) {
            w = *p.width;
            h = *p.height;
        } else if (p.width) {
            h = *p.width * static_cast<double>(size->second) / size->first;
            w = *p.width;
        }
        placed.gauges.push_back({&p, p.gauge, static_cast<double>(p.x), static_cast<double>(p.y), w, h});
        right = std::max(right, p.x + w);
        bottom = std::max(bottom, p.y + h);
    }
    if (window.size_w && window.size_h) {
        placed.width = *window.size_w;
        placed.height = *window.size_h;
    } else {
        if (window.gauges.empty())
            throw PanelError(located(panel.file, window.line, window.title + " has no size_mm and no gauges: nothing to show"));
        placed.width = static_cast<int>(std::ceil(right));
        placed.height = static_cast<int>(std::ceil(bottom));
        if (placed.width <= 0 || placed.height <= 0)
            throw PanelError(located(panel.file, window.line, window.title + " has no size_mm and its gauges lie off the window"));
    }
    if (static_cast<long long>(placed.width) * placed.height > kWindowPixelLimit)
        throw PanelError(located(panel.file, window.line,
                                 window.title + " is " + std::to_string(placed.width) + "x" + std::to_string(placed.height) +
                                     " pixels, more than the " + std::to_string(kWindowPixelLimit / 1000000) +
                                     " million this workbench draws"));
    for (const auto& [module, lines] : foreign) {
        std::string where;
        for (const GaugePlacement* p : lines) where += (where.empty() ? "" : ", ") + std::to_string(p->line);
        const size_t n = lines.size();
        placed.notes.push_back(panel.file + ": " + std::to_string(n) + (n == 1 ? " gauge" : " gauges") + " of module " +
                               lines.front()->module + " shown as " + (n == 1 ? "a labelled box" : "labelled boxes") + " (line" + (n == 1 ? " " : "s ") + where + ")");
    }
    return placed;
}

std::vector<PlacedWindow> place_panel(const Panel& panel, const GaugeCatalogue& gauges) {
    std::vector<PlacedWindow> out;
    for (const auto& w : panel.windows) out.push_back(place_window(panel, w, gauges));
    return out;
}

const PanelWindow& find_window(const Panel& panel, const std::string& which) {
    if (which.empty()) {
        for (const auto& w : panel.windows)
            if (w.visible) return w;
        return panel.windows.front();
    }
    const std::string want = lower(trim(which));
    const auto number = numbered("window" + want, "window") ? numbered("window" + want, "window") : numbered(want, "window");
    for (const auto& w : panel.windows)
        if ((number && *number == w.number) || lower(w.title) == want || (!w.ident.empty() && lower(w.ident) == want)) return w;
    std::string there;
    for (const auto& w : panel.windows) there += (there.empty() ? "" : ", ") + std::to_string(w.number) + " \"" + w.title + "\"";
    throw PanelError(panel.file + ": no window \"" + which + "\" (there are: " + there + ")");
}

}  // namespace wex
