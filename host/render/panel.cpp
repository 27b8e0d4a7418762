// host/render/panel.cpp — panel.cfg through inih, then placements against the gauges.
//
// Index
//   [SECTION] Text: its encoding
//   [SECTION] Names that are nearly right
//   [SECTION] Lines into inih
//   [SECTION] Values
//   [SECTION] Keys into the panel
//   [SECTION] Reading
//   [SECTION] Placing
//   [SECTION] Layout
#include "host/render/panel.h"

#include "host/render/bitmaps.h"
#include "host/render/files.h"
#include "host/runtime/host.h"
#include "host/simulator/letter_case.h"
#include "host/simulator/names.h"

#include <ini.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <map>
#include <set>

namespace wex {
namespace {

using panel_line::kCoordinateLimit;
using panel_line::parse_int;
using panel_line::split;
using panel_line::trim;

// "window07" -> 7 after the prefix, when the rest is one to three digits.
std::optional<int> numbered(const std::string& lowered, const std::string& prefix) {
    // The length test lets through one to three characters after the prefix, so the result stays
    // within 0 to 999 and n cannot overflow. "window" alone and "window1234" both give nullopt.
    // The comparison is exact, so the caller lowers the case first.
    if (lowered.size() <= prefix.size() || lowered.size() > prefix.size() + 3 ||
        lowered.compare(0, prefix.size(), prefix) != 0)
        return std::nullopt;
    int n = 0;
    for (size_t i = prefix.size(); i < lowered.size(); ++i) {
        if (!std::isdigit(static_cast<unsigned char>(lowered[i]))) return std::nullopt;
        // Leading zeros vanish here: "window7" and "window007" both give 7. That is why
        // Reading::one_spelling compares the written forms as well.
        n = n * 10 + (lowered[i] - '0');
    }
    return n;
}

std::string two_digits(int n) { return (n < 10 ? "0" : "") + std::to_string(n); }

// [SECTION] Text: its encoding --------------------------------------------------------------

void put_utf8(std::string& out, uint32_t c) {
    // The thresholds are where UTF-8 needs one more byte. U+00E9 takes the second branch: 0xe9 >>
    // 6 is 3, giving 0xc3, and 0xe9 & 0x3f is 0x29, giving 0xa9.
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xc0 | c >> 6);
        out += static_cast<char>(0x80 | (c & 0x3f));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xe0 | c >> 12);
        out += static_cast<char>(0x80 | (c >> 6 & 0x3f));
        out += static_cast<char>(0x80 | (c & 0x3f));
    } else {
        out += static_cast<char>(0xf0 | c >> 18);
        out += static_cast<char>(0x80 | (c >> 12 & 0x3f));
        out += static_cast<char>(0x80 | (c >> 6 & 0x3f));
        out += static_cast<char>(0x80 | (c & 0x3f));
    }
}

// Notepad's "Unicode" is UTF-16, with a byte order mark or, from some
// editors, without one: ASCII text then has every other byte zero.
std::optional<bool> utf16_order(const std::string& raw) {  // true: little-endian
    // The cast matters: plain char may be signed, and then 0xff in the text would not compare
    // equal to 0xff.
    const auto b = [&](size_t i) { return static_cast<unsigned char>(raw[i]); };
    if (raw.size() >= 2 && b(0) == 0xff && b(1) == 0xfe) return true;
    if (raw.size() >= 2 && b(0) == 0xfe && b(1) == 0xff) return false;
    // Without a mark the first two characters decide. "[W" in little-endian order is 5b 00 57 00,
    // so the zeros stand in the odd places; fewer than four bytes are not enough to tell.
    if (raw.size() >= 4 && b(0) != 0 && b(1) == 0 && b(2) != 0 && b(3) == 0) return true;
    if (raw.size() >= 4 && b(0) == 0 && b(1) != 0 && b(2) == 0 && b(3) != 0) return false;
    // No answer means the text is taken as UTF-8 by panel_encoding.
    return std::nullopt;
}

std::string from_utf16(const std::string& raw, bool little) {
    // `i` is a byte offset, not a count of units, so the callers below step by 2.
    const auto unit = [&](size_t i) {
        const auto lo = static_cast<unsigned char>(raw[i + (little ? 0 : 1)]);
        const auto hi = static_cast<unsigned char>(raw[i + (little ? 1 : 0)]);
        return static_cast<uint32_t>(hi << 8 | lo);
    };
    std::string out;
    out.reserve(raw.size() / 2);
    size_t i = 0;
    // Read in the right byte order the mark is 0xfeff for either form, so one test drops it for
    // both.
    if (raw.size() >= 2 && unit(0) == 0xfeff) i = 2;
    // The bound needs both bytes of a unit, so an odd byte at the end of the text is dropped.
    for (; i + 1 < raw.size(); i += 2) {
        uint32_t c = unit(i);
        // The low half must be wholly present (i + 3) and in its own range before the pair is
        // joined. d83d de00 becomes 0x10000 + (0x3d << 10) + 0x200 = 0x1f600, and the extra step
        // of 2 passes over the second half.
        if (c >= 0xd800 && c < 0xdc00 && i + 3 < raw.size() && unit(i + 2) >= 0xdc00 && unit(i + 2) < 0xe000) {
            c = 0x10000 + ((c - 0xd800) << 10) + (unit(i + 2) - 0xdc00);
            i += 2;
        } else if (c >= 0xd800 && c < 0xe000) {
            // Just this one unit is replaced; the unit after it is read afresh, so one broken pair
            // does not take a good character with it.
            c = 0xfffd;  // half a pair
        }
        put_utf8(out, c);
    }
    return out;
}

// The next character of UTF-8 text, or U+FFFD for a byte that starts none.
uint32_t next_utf8(const std::string& text, size_t& i) {
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
    // `i` moves on before anything is checked, so each call consumes at least one byte and the
    // loop in encode_panel_text comes to an end on broken text too. The caller must pass `i` below
    // text.size().
    const unsigned char c = byte(i++);
    const int more = c >= 0xf0 && c < 0xf8 ? 3 : c >= 0xe0 ? 2 : c >= 0xc0 ? 1 : 0;
    if (c < 0x80) return c;
    // A continuation byte with no lead (more is 0) and a sequence cut off by the end of the text
    // both give the replacement character; the length is tested here so that the loop below cannot
    // read past the end.
    if (more == 0 || i + static_cast<size_t>(more) > text.size()) return 0xfffd;
    // The shift leaves the lead byte's payload: 0x1f for two bytes, 0x0f for three, 0x07 for four.
    // For c3 a9 that is 3, and 3 << 6 | 0x29 gives 0xe9.
    uint32_t v = c & (0x3f >> more);
    for (int k = 0; k < more; ++k) {
        // The byte that breaks the sequence is not consumed, so the next call starts with it; a
        // newline after a truncated character therefore survives.
        if ((byte(i) & 0xc0) != 0x80) return 0xfffd;
        v = v << 6 | (byte(i++) & 0x3f);
    }
    return v;
}

// The reverse of from_utf16 for one character. Each unit goes out low byte first or high byte
// first as `little` says.
void put_utf16(std::string& out, uint32_t c, bool little) {
    const auto unit = [&](uint32_t u) {
        const char lo = static_cast<char>(u & 0xff), hi = static_cast<char>(u >> 8);
        out += little ? lo : hi;
        out += little ? hi : lo;
    };
    if (c < 0x10000) return unit(c);
    // Above 0xffff the remaining 20 bits are split ten and ten: 0x1f600 leaves 0xf600, whose
    // halves 0x3d and 0x200 give d83d de00.
    c -= 0x10000;
    unit(0xd800 + (c >> 10));
    unit(0xdc00 + (c & 0x3ff));
}

}  // namespace

// [SECTION] The file's own form ------------------------------------------------------------

PanelEncoding panel_encoding(const std::string& raw) {
    PanelEncoding e;
    if (const auto little = utf16_order(raw)) {
        e.form = *little ? PanelEncoding::Form::Utf16Little : PanelEncoding::Form::Utf16Big;
        // UTF-16 may have been recognised by its zeros alone, so the mark is tested for
        // separately. encode_panel_text writes a mark exactly when this is set.
        e.bom = raw.size() >= 2 && (raw.compare(0, 2, "\xff\xfe") == 0 || raw.compare(0, 2, "\xfe\xff") == 0);
    } else {
        // On a text shorter than three bytes compare() simply finds it unequal, so an empty file
        // needs no test of its own.
        e.bom = raw.compare(0, 3, "\xef\xbb\xbf") == 0;
    }
    return e;
}

// Whatever form the file has, the result is UTF-8 without a byte order mark: from_utf16 drops its
// mark itself, and the three bytes of the UTF-8 one are cut off here.
std::string panel_text(const std::string& raw) {
    const PanelEncoding e = panel_encoding(raw);
    if (e.form != PanelEncoding::Form::Utf8) return from_utf16(raw, e.form == PanelEncoding::Form::Utf16Little);
    return e.bom ? raw.substr(3) : raw;
}

std::string encode_panel_text(const std::string& text, PanelEncoding e) {
    // In the UTF-8 form the bytes pass through as they are, broken sequences included; on the
    // UTF-16 path below next_utf8 turns those into U+FFFD.
    if (e.form == PanelEncoding::Form::Utf8) return (e.bom ? "\xef\xbb\xbf" : "") + text;
    const bool little = e.form == PanelEncoding::Form::Utf16Little;
    std::string out;
    // Enough for any text: one UTF-8 byte yields at most two bytes of UTF-16, and the 2 is for the
    // mark.
    out.reserve(text.size() * 2 + 2);
    if (e.bom) put_utf16(out, 0xfeff, little);
    for (size_t i = 0; i < text.size();) put_utf16(out, next_utf8(text, i), little);
    return out;
}

namespace {

// [SECTION] Names that are nearly right -----------------------------------------------------

// A name that is not `prefix` + digits but was surely meant as one: a word
// within two letters of the prefix, then a number, perhaps split off by
// blanks, '_', '-' or '.' ("guage00", "gauge 00", "gauge_01", "Window-1").
// Returns the form meant, spelt `shown` + two or more digits ("gauge01").
std::optional<std::string> nearly_numbered(const std::string& lowered, const std::string& prefix,
                                           const std::string& shown) {
    // Splits the name into a leading word and a number. "guage 5" gives the word "guage", a
    // separator and the digits "5", and comes back as "gauge05" when `shown` is "gauge".
    size_t i = 0;
    while (i < lowered.size() && std::isalpha(static_cast<unsigned char>(lowered[i]))) ++i;
    const std::string word = lowered.substr(0, i);
    std::string digits;
    bool separated = false;
    for (; i < lowered.size(); ++i) {
        const char c = lowered[i];
        // Separators count just before the first digit, so "gauge 1 2" and "gauge1_a" are refused
        // rather than guessed at.
        if (std::isdigit(static_cast<unsigned char>(c))) digits += c;
        else if (digits.empty() && (c == ' ' || c == '\t' || c == '_' || c == '-' || c == '.')) separated = true;
        else return std::nullopt;
    }
    // The prefix followed directly by digits is the right spelling, not a near miss, so it is
    // refused here; with a separator between them, as in "gauge_01", it is one.
    if (digits.empty() || word.size() < 3 || (word == prefix && !separated)) return std::nullopt;
    // A word that starts with another letter than the prefix is allowed a distance of one instead
    // of two, so fewer unrelated words are taken for misspellings.
    const size_t allowed = word[0] == prefix[0] ? 2 : 1;
    if (edit_distance(word, prefix) > allowed) return std::nullopt;
    // Three digits is also the limit of numbered(), so the name suggested to the user is one the
    // reader would accept. It keeps atoi within range as well.
    if (digits.size() > 3) return std::nullopt;
    return shown + two_digits(std::atoi(digits.c_str()));
}

// [SECTION] Lines into inih -------------------------------------------------------------

struct Reading;
// Declared ahead because feed_line calls it while Reading is still an incomplete type; the body
// follows that struct.
void section_started(Reading& reading, const std::string& name);

// Feeds inih one line at a time and counts them, so that a key's handler call
// knows the line it came from. Two adjustments keep inih reading panel.cfg as
// the simulator does: "//" starts a comment, and leading blanks are dropped
// (inih would read an indented line as the continuation of the key above).
// Section headers are seen here too, so that a section without keys is known.
struct LineFeed {
    std::vector<std::string> lines;
    size_t next = 0;
    // The number, counted from 1, of the line handed over last. 0 can therefore stand for "none"
    // in the two fields below and in Reading::error_line.
    int line = 0;
    int too_long = 0;  // the first line longer than inih's buffer
    int nul = 0;       // the first line with a NUL byte in it
    Reading* reading = nullptr;
};

// Stands in for fgets in ini_parse_stream: it fills `buffer` with one line ending in a newline and
// a NUL, and returns null when the lines run out. A line it cannot pass on is handed over empty,
// not skipped, so inih's own line count stays in step with feed->line.
char* feed_line(char* buffer, int size, void* stream) {
    auto* feed = static_cast<LineFeed*>(stream);
    if (feed->next == feed->lines.size()) return nullptr;
    std::string text = feed->lines[feed->next++];
    ++feed->line;
    if (text.find('\0') != std::string::npos) {
        // inih would read the line up to it and drop the rest without a word.
        if (feed->nul == 0) feed->nul = feed->line;
        // The fault is not raised from inside the callback: parse_panel looks at feed.nul when
        // inih has finished.
        text.clear();
    }
    // An inline comment is dropped here, ';' as inih takes it and "//" too,
    // so that a long one does not make its line too long; a comment line is
    // nothing to inih, however long.
    text = panel_line::meaning(text);
    // The 2 is for the newline and the closing NUL. With a buffer of 200 bytes, 198 characters
    // pass and 199 do not; parse_panel's message names the 198, so the two have to change
    // together.
    if (static_cast<int>(text.size()) + 2 > size) {
        if (feed->too_long == 0) feed->too_long = feed->line;
        text.clear();
    }
    // This runs before inih sees the header, so the window is already in Reading::windows when the
    // first of its keys arrives. A line emptied above starts no section.
    if (const auto name = panel_line::section_name(text)) section_started(*feed->reading, *name);
    text += '\n';
    std::memcpy(buffer, text.c_str(), text.size() + 1);
    return buffer;
}

// [SECTION] Values -----------------------------------------------------------------------

std::optional<double> parse_real(const std::string& field) {
    const std::string s = trim(field);
    // Without this test an empty field would pass as 0: strtod consumes nothing, and its end
    // pointer then equals the end of the string.
    if (s.empty()) return std::nullopt;
    errno = 0;
    char* end = nullptr;
    const double v = std::strtod(s.c_str(), &end);
    // The end test demands that the whole field is a number, so "1.5x" fails. Values out of range
    // set errno, and a written "inf" or "nan" is stopped by isfinite.
    if (errno != 0 || end != s.c_str() + s.size() || !std::isfinite(v)) return std::nullopt;
    return v;
}

std::optional<std::pair<double, double>> parse_real_pair(const std::string& value) {
    const auto f = split(value);
    if (f.size() != 2) return std::nullopt;
    const auto a = parse_real(f[0]), b = parse_real(f[1]);
    if (!a || !b) return std::nullopt;
    return std::make_pair(*a, *b);
}

// Gives "panel.cfg:12: message". The whole text, the file name and quoted values with it, goes
// through printable().
std::string located(const std::string& file, int line, const std::string& message) {
    return printable(file + ":" + std::to_string(line) + ": " + message);
}

// [SECTION] Keys into the panel ------------------------------------------------------------

// Keys of a window section the simulator reads and a flat preview has no use for.
const std::set<std::string> kPassedOverKeys = {"nomenu", "sizeable", "child_3d", "render_3d_window"};

// Gathers what the lines say as they go by; parse_panel completes it afterwards. The windows are
// in a map keyed by (virtual cockpit, number), so a section written in two places fills one
// PanelWindow, and ordinary windows come out before virtual cockpits, each group by number.
struct Reading {
    Panel panel;
    LineFeed* feed = nullptr;
    std::map<std::pair<bool, int>, PanelWindow> windows;  // (virtual cockpit, number)
    // Held by number until the end, since [Window Titles] may stand before or after the windows it
    // names.
    std::map<int, std::string> titles;
    std::map<std::string, int> seen;  // "section/key" -> line, for keys given twice
    // "what/number" -> (spelling, line): one number written two ways is one thing twice.
    std::map<std::string, std::pair<std::string, int>> spellings;
    // (window, variant) -> (name as written, file, line); variant 0 is `file=`.
    std::map<std::pair<bool, int>, std::map<int, std::tuple<std::string, std::string, int>>> pictures;
    // The place in details is kept as an index because that vector goes on growing, which could
    // leave a pointer dangling.
    std::map<std::string, std::pair<size_t, int>> unknown;  // key -> (index in details, lines more)
    std::set<std::string> sections_told;
    std::set<std::string> misnamed;               // sections nearly named as windows: noted once, as a whole
    std::set<std::pair<bool, int>> keyed;         // windows with a key read
    std::map<std::pair<bool, int>, int> headers;  // where each window's section starts
    int error_line = 0;
    std::string error;

    // Records a fault without stopping the reading; later ones are ignored and parse_panel throws
    // once inih is done. Callers must still return after it, so that a bad value is not stored.
    void fail(const std::string& message) {
        if (error_line != 0) return;
        error_line = feed->line;
        error = message;
    }

    void note(const std::string& message) { panel.notes.push_back(located(panel.file, feed->line, message)); }
    void detail(const std::string& message) { panel.details.push_back(located(panel.file, feed->line, message)); }

    // A key the reader does not know, listed once however often it comes.
    void unknown_key(const std::string& where, const std::string& key) {
        // The key alone is the map's key, not its section: an unknown key in [Window00] and again
        // in [Window01] makes one detail, worded with the first place, and a count of 1.
        const std::string k = lower_case(key);
        if (auto it = unknown.find(k); it != unknown.end()) {
            ++it->second.second;
            return;
        }
        // Taken before detail() appends, so the size is the index of the very entry the next line
        // adds.
        unknown[k] = {panel.details.size(), 0};
        detail(where + key + ": not a key this reader knows: passed over");
    }

    // The first spelling of a numbered thing, or a PanelError-to-be when
    // another spelling came first ([Window0] then [Window00], gauge1 then gauge01).
    bool one_spelling(const std::string& what, int number, const std::string& spelling) {
        // try_emplace leaves the first spelling in place. "[Window0]" and then "[Window00]" meet
        // under "window/0" with different texts and fail, while "[window0]" passes because only
        // its case differs.
        const auto [it, inserted] = spellings.try_emplace(what + "/" + std::to_string(number), spelling, feed->line);
        if (inserted || same_ignoring_case(it->second.first, spelling)) return true;
        fail(spelling + " is " + what + " " + std::to_string(number) + " again, first written " + it->second.first +
             " on line " + std::to_string(it->second.second) + ": the simulator reads only one of them");
        return false;
    }

    // Expects the name in lower case. "window07" gives (false, 7) and "vcockpit01" gives (true,
    // 1), the pair that windows, keyed, headers and pictures are looked up by.
    static std::optional<std::pair<bool, int>> window_of(const std::string& lowered_section) {
        if (auto n = numbered(lowered_section, "window")) return std::make_pair(false, *n);
        if (auto n = numbered(lowered_section, "vcockpit")) return std::make_pair(true, *n);
        return std::nullopt;
    }

    // A "[name]" line.
    void section(const std::string& written) {
        const std::string name = trim(written);
        const std::string s = lower_case(name);
        if (const auto w = window_of(s)) {
            const std::string header = "[" + name + "]";
            if (!one_spelling(w->first ? "virtual cockpit" : "window", w->second, header)) return;
            // A section that comes a second time finds its window here, and its keys are added to
            // that one.
            auto [it, inserted] = windows.try_emplace(*w);
            if (inserted) {
                it->second.number = w->second;
                it->second.virtual_cockpit = w->first;
                it->second.section = name;
                it->second.line = feed->line;
                headers[*w] = feed->line;
            } else {
                // The second header alone is just noted. A key that stands in both parts still
                // fails, because once() goes by the section's name.
                note(header + " again (first on line " + std::to_string(headers[*w]) +
                     "): its keys are read as one section");
            }
            return;
        }
        // insert() reports false for a name met before, so a repeated foreign section is mentioned
        // once.
        if (s == "window titles" || !sections_told.insert(s).second) return;
        // Remembered so that key() does not add a note for each gauge line of a section that is
        // reported here as a whole.
        if (nearly_numbered(s, "window", "Window") || nearly_numbered(s, "vcockpit", "Vcockpit")) misnamed.insert(s);
        if (const auto meant = nearly_numbered(s, "window", "Window"))
            note("[" + name + "] is not a window section (did you mean [" + *meant + "]?): its lines are not shown");
        else if (const auto vc = nearly_numbered(s, "vcockpit", "Vcockpit"))
            note("[" + name + "] is not a virtual cockpit section (did you mean [" + *vc +
                 "]?): its lines are not shown");
        else detail("[" + name + "]: a section a flat preview passes over");
    }

    void key(const std::string& section, const std::string& name, const std::string& raw) {
        const std::string s = lower_case(trim(section));
        const std::string k = lower_case(trim(name));
        const std::string value = trim(raw);

        if (s == "window titles") {
            if (auto n = numbered(k, "window")) {
                // The spelling is checked before the repetition: "Window0" and "Window00" are
                // different keys to once(), though they title the same window.
                if (one_spelling("the title of window", *n, trim(name)) && once(s, k)) titles[*n] = value;
            } else if (auto meant = nearly_numbered(k, "window", "Window")) {
                note("[" + trim(section) + "] " + trim(name) + " is not a title line (did you mean " + *meant +
                     "?): not read");
            } else {
                unknown_key("[" + trim(section) + "] ", trim(name));
            }
            return;
        }
        const auto which = window_of(s);
        // Wider than numbered(k, "gauge"): "gauge1234" and "gauge1x" count too. It serves to
        // notice lines that were meant as gauges even where they cannot be read as one.
        const bool gauge_key =
            k.rfind("gauge", 0) == 0 && k.size() > 5 && std::isdigit(static_cast<unsigned char>(k[5]));
        // Past this test the section is known to have an entry, which windows.at() below depends
        // on.
        if (!which || !windows.count(*which)) {
            // Views, colours, other programs' sections: not ours to show. A
            // gauge line there was meant for a window, though, and is named.
            if (gauge_key && !misnamed.count(s))
                note(trim(name) + " lies " +
                     (s.empty() ? std::string("before any [WindowNN] section") : "in [" + trim(section) + "]") +
                     ", not in a window: not shown");
            else if (s.empty()) unknown_key("", trim(name));
            return;
        }
        PanelWindow& w = windows.at(*which);
        const std::string where = w.section + ": " + trim(name);
        // A window's messages point at its first key, where its size is
        // usually written; at its header when it has none.
        if (keyed.insert(*which).second) w.line = feed->line;

        if (k == "size_mm" || k == "pixel_size") {
            if (!once(s, k)) return;
            const auto f = split(value);
            // The count is tested before the fields are touched; a wrong count gives an empty
            // value and so ends in the same message as a bad number.
            const auto width = f.size() == 2 ? parse_int(f[0]) : std::nullopt;
            const auto height = f.size() == 2 ? parse_int(f[1]) : std::nullopt;
            // Width and height are stored together or not at all. place_window relies on it when
            // it tests pixel_w and then reads pixel_h.
            if (!width || !height || *width <= 0 || *height <= 0)
                return fail(where + ": expected two positive whole numbers \"width,height\", got \"" + value + "\"");
            (k == "size_mm" ? w.size_w : w.pixel_w) = width;
            (k == "size_mm" ? w.size_h : w.pixel_h) = height;
        } else if (k == "position") {
            if (!once(s, k)) return;
            const auto p = parse_int(value);
            if (!p || *p < 0 || *p > 8)
                return fail(where + ": expected a screen position 0 to 8, got \"" + value + "\"");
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
            const auto f = split(value);
            uint32_t rgb = 0;
            bool good = f.size() == 3;
            // The loop stops at the first bad component. "255,128,0" builds 0xff, then 0xff80,
            // then 0xff8000.
            for (size_t i = 0; good && i < 3; ++i) {
                const auto c = parse_int(f[i]);
                good = c && *c >= 0 && *c <= 255;
                if (good) rgb = rgb << 8 | static_cast<uint32_t>(*c);
            }
            if (!good)
                return fail(where + ": expected three numbers 0 to 255 \"red,green,blue\", got \"" + value + "\"");
            w.background = rgb;
        } else if (k == "file" ||
                   (k.rfind("file_", 0) == 0 && k.size() > 5 && k.size() <= 10 &&
                    std::all_of(k.begin() + 5, k.end(), [](unsigned char c) { return std::isdigit(c); }))) {
            if (!once(s, k)) return;
            // No entry is made, so another `file_` line of the window can still supply the
            // picture.
            if (value.empty()) return note(where + ": no file named: no picture");
            // The number is the variant: "file_1024" is stored under 1024. At most five digits get
            // this far, so atoi stays in range.
            pictures[*which][k == "file" ? 0 : std::atoi(k.c_str() + 5)] = {trim(name), value, feed->line};
        } else if (k == "window_size_ratio") {
            if (!once(s, k)) return;
            const auto r = parse_real(value);
            // From here to `zorder` a malformed value costs a note and leaves the field unset,
            // whereas a bad size, position, visibility or colour fails the whole panel.
            if (!r || *r <= 0) return note(where + ": expected a positive number, got \"" + value + "\": passed over");
            w.size_ratio = r;
        } else if (k == "window_pos" || k == "window_size") {
            if (!once(s, k)) return;
            const auto p = parse_real_pair(value);
            if (!p) return note(where + ": expected two numbers \"x,y\", got \"" + value + "\": passed over");
            (k == "window_pos" ? w.screen_pos : w.screen_size) = p;
        } else if (k == "zorder") {
            if (!once(s, k)) return;
            const auto z = parse_int(value);
            if (!z) return note(where + ": expected a whole number, got \"" + value + "\": passed over");
            w.zorder = z;
        } else if (k == "type") {
            if (once(s, k)) w.type = value;
        } else if (k == "texture") {
            if (once(s, k)) w.texture = value;
        } else if (kPassedOverKeys.count(k)) {
            // Called just for its check on duplicates; the value is not used.
            once(s, k);
        } else if (auto g = numbered(k, "gauge")) {
            // Two different repetitions are caught: one_spelling finds gauge1 beside gauge01, and
            // once() finds gauge01 written twice. The section is part of the first name, so two
            // windows may each have a gauge01.
            if (!one_spelling(w.section + " gauge", *g, trim(name)) || !once(s, k)) return;
            gauge(w, *g, trim(name), value, where);
        } else if (gauge_key && std::all_of(k.begin() + 5, k.end(), [](unsigned char c) { return std::isdigit(c); })) {
            // numbered() has already refused the key, so one made up of digits alone has four or
            // more of them here.
            note(where + ": gauge numbers run from 00 to 999: not shown");
        } else if (auto meant = nearly_numbered(k, "gauge", "gauge")) {
            note(where + " is not a gauge line (did you mean " + *meant + "?): not shown");
        } else {
            unknown_key("[" + w.section + "] ", trim(name));
        }
    }

    // A key read twice in one section is a mistake whichever copy was meant.
    bool once(const std::string& section, const std::string& key) {
        // The section is part of the entry, so the same key in two windows does not clash. On a
        // repeat the fault is recorded and false returned, and the callers then leave the first
        // value as it was.
        const auto [it, inserted] = seen.emplace(section + "/" + key, feed->line);
        if (!inserted)
            fail(key + " is given twice in [" + section + "] (first on line " + std::to_string(it->second) + ")");
        return inserted;
    }

    // "Module!Gauge, x, y[, width[, height[, parameters]]]": the parameters are
    // the rest of the line, commas and all, as another module reads them.
    void gauge(PanelWindow& w, int number, const std::string& key, const std::string& value, const std::string& where) {
        static const char* usage = "expected \"Module!Gauge, x, y[, width[, height[, parameters]]]\"";
        std::vector<std::string> f;
        // With six fields at most, the last one holds all that remains: in "Mod!G, 10, 20, 100,
        // 80, a,b" it is "a,b".
        for (panel_line::Field& field : panel_line::fields(value, 6)) f.push_back(std::move(field.core));
        const std::string parameters = f.size() == 6 ? f.back() : std::string();
        // Once the parameters are off, f has at most five entries, the name and up to four
        // numbers. That keeps i - 1 inside numbers[4] in the loop below.
        if (f.size() == 6) f.pop_back();
        if (f.size() < 3) return fail(where + ": " + usage + ", got \"" + value + "\"");
        const auto named = panel_line::module_and_gauge(f[0]);
        if (!named) return fail(where + ": \"" + f[0] + "\" is not Module!Gauge; " + usage);
        GaugePlacement p;
        p.key = key;
        p.number = number;
        p.line = feed->line;
        p.module = named->first;
        p.gauge = named->second;
        p.parameters = parameters;
        const char* names[] = {"x", "y", "width", "height"};
        std::optional<int> numbers[4];
        for (size_t i = 1; i < f.size(); ++i) {
            numbers[i - 1] = parse_int(f[i]);
            if (!numbers[i - 1])
                return fail(where + ": " + names[i - 1] + " \"" + f[i] + "\" is not a whole number (within +-" +
                            std::to_string(kCoordinateLimit) + ")");
            // Indices 3 and 4 are width and height. x and y may be zero or negative, for a gauge
            // that begins left of or above the window.
            if (i >= 3 && *numbers[i - 1] <= 0)
                return fail(where + ": " + names[i - 1] + " must be positive, got " + f[i]);
        }
        p.x = *numbers[0];
        p.y = *numbers[1];
        // Left empty when the line does not give them; place_window then works the size out.
        p.width = numbers[2];
        p.height = numbers[3];
        w.gauges.push_back(std::move(p));
    }
};

void section_started(Reading& reading, const std::string& name) { reading.section(name); }

// Returning 1 tells inih that the line was accepted. Faults found in key() travel through
// Reading::fail instead, so they keep their own message.
int handle_key(void* user, const char* section, const char* name, const char* value) {
    static_cast<Reading*>(user)->key(section, name, value);
    return 1;
}

}  // namespace

// [SECTION] Reading ---------------------------------------------------------------------------

Panel parse_panel(const std::string& raw, const std::string& file) {
    Reading reading;
    reading.panel.file = file;
    reading.panel.folder = std::filesystem::path(file).parent_path();
    LineFeed feed;
    feed.reading = &reading;
    // The two objects point at each other: feed_line announces sections through feed.reading, and
    // the messages take their line from reading.feed. Both must stay in place until inih returns.
    reading.feed = &feed;

    const PanelEncoding encoding = panel_encoding(raw);
    if (encoding.form != PanelEncoding::Form::Utf8)
        reading.panel.details.push_back(printable(file) + ": read as UTF-16" +
                                        (encoding.form == PanelEncoding::Form::Utf16Little ? "" : " (big-endian)"));
    for (const std::string& line : panel_lines(panel_text(raw))) feed.lines.push_back(line_content(line));

    // inih returns 0 on success, the number of the first line it could not parse, or a negative
    // value when it could not read at all.
    const int syntax_line = ini_parse_stream(feed_line, &feed, handle_key, &reading);
    if (syntax_line < 0) throw PanelError(printable(file) + ": cannot read");

    // The earliest fault wins, so the message points at the first line to mend.
    int line = reading.error_line;
    std::string message = reading.error;
    if (feed.nul != 0 && (line == 0 || feed.nul < line)) {
        line = feed.nul;
        message = "a NUL byte in the line: the file is damaged or not text";
    }
    if (feed.too_long != 0 && (line == 0 || feed.too_long < line)) {
        line = feed.too_long;
        message = "line too long: lines other than comments are read up to 198 characters";
    }
    if (syntax_line > 0 && (line == 0 || syntax_line < line)) {
        line = syntax_line;
        message = "not a [section] or key=value line";
    }
    if (line != 0) throw PanelError(located(file, line, message));

    Panel& panel = reading.panel;
    // Now that the counts are final they are added to the details: an unknown key on three lines
    // has a count of 2 and gets "(and on 2 more lines)".
    for (auto& [key, extra] : reading.unknown)
        if (extra.second > 0)
            panel.details[extra.first] +=
                " (and on " + std::to_string(extra.second) + (extra.second == 1 ? " more line)" : " more lines)");
    // Possible only after the whole file is read. The lookup uses `false`, since titles belong to
    // ordinary windows and a [Vcockpit03] does not answer for a title of Window03.
    for (const auto& [number, title] : reading.titles)
        if (!reading.windows.count({false, number}))
            panel.notes.push_back(printable(file + ": Window" + two_digits(number) + " \"" + title +
                                            "\" is listed in [Window Titles] but has no [Window" + two_digits(number) +
                                            "] section"));
    for (auto& [which, w] : reading.windows) {
        // A virtual cockpit with the same number as a titled window must not take its title, hence
        // the extra test; without a title the name is made up, as in "Window07".
        if (auto t = reading.titles.find(w.number); !w.virtual_cockpit && t != reading.titles.end())
            w.title = t->second;
        else w.title = (w.virtual_cockpit ? "Vcockpit" : "Window") + two_digits(w.number);
        // The order becomes that of the gauge numbers, not of the lines. It matters because
        // layout_warnings describes a later gauge as drawn over an earlier one.
        std::stable_sort(w.gauges.begin(), w.gauges.end(),
                         [](const auto& a, const auto& b) { return a.number < b.number; });
        // The sharpest of the pictures given for several screen sizes.
        if (auto p = reading.pictures.find(which); p != reading.pictures.end()) {
            // The map is sorted by variant, so its last entry has the highest number: `file_1024`
            // wins over `file`, which is variant 0. The ones passed over are listed as details.
            const auto& [name, picture, at] = p->second.rbegin()->second;
            w.picture = picture;
            w.picture_line = at;
            for (const auto& [variant, other] : p->second)
                if (&other != &p->second.rbegin()->second)
                    panel.details.push_back(located(file, std::get<2>(other),
                                                    w.section + ": " + std::get<0>(other) + ": passed over for " +
                                                        name + " (line " + std::to_string(at) + ")"));
        }
        if (w.virtual_cockpit)
            panel.notes.push_back(located(file, reading.headers[which],
                                          "[" + w.section + "] is a virtual cockpit texture of " +
                                              std::to_string(w.gauges.size()) +
                                              (w.gauges.size() == 1 ? " gauge" : " gauges") +
                                              " (preview it with --window VC" + two_digits(w.number) + ")"));
        // This empties `w`, so it has to come after everything above that reads its gauges and
        // section.
        panel.windows.push_back(std::move(w));
    }
    // A Panel returned from here has at least one window, which find_window counts on when it
    // falls back to front().
    if (panel.windows.empty())
        throw PanelError(printable(file) + ": no [WindowNN] section (nor [VcockpitNN]): nothing to show");
    // The move is spelt out because a member of a local object is not moved implicitly on return;
    // without it the panel would be copied.
    return std::move(reading.panel);
}

Panel read_panel(const std::filesystem::path& file) {
    std::string text;
    try {
        text = read_input_file(file, kPanelFileLimit);
    } catch (const FileError& e) {
        // Callers then have one exception type to handle, whether the file could not be read or
        // its text was at fault.
        throw PanelError(e.what());
    }
    return parse_panel(text, file.string());
}

// [SECTION] Placing --------------------------------------------------------------------------------

PlacedWindow place_window(const Panel& panel, const PanelWindow& window, const GaugeCatalogue& gauges,
                          const WindowPicture& picture) {
    // The result points into `window` and its gauges rather than copying them, so the panel must
    // outlive it and its gauge list must not be changed meanwhile. Width and height start at 0 and
    // are settled after the gauges.
    PlacedWindow placed{&window, 0, 0, window.background.value_or(kDefaultPanelColour), {}, {}, panel.file, nullptr};
    double right = 0, bottom = 0;
    std::map<std::string, std::vector<const GaugePlacement*>> foreign;  // by module, lower case
    for (const GaugePlacement& p : window.gauges) {
        auto here = [&](const std::string& m) { return PanelError(located(panel.file, p.line, p.key + ": " + m)); };
        if (lower_case(p.module) != "wex") {
            foreign[lower_case(p.module)].push_back(&p);
            // A gauge of another module has no size to ask for: a missing height takes the width,
            // and with neither given the box is a square of kForeignGaugeSize.
            const double w = p.width.value_or(kForeignGaugeSize);
            const double h = p.height.value_or(w);
            placed.gauges.push_back(
                {&p, p.module + "!" + p.gauge, static_cast<double>(p.x), static_cast<double>(p.y), w, h, true});
            // right and bottom follow the farthest edges of the gauges, starting from 0; they size
            // the window when nothing else does.
            right = std::max(right, p.x + w);
            bottom = std::max(bottom, p.y + h);
            continue;
        }
        const auto size = gauges.size(p.gauge);
        if (!size)
            throw here(unknown_gauge_message(p.gauge, gauges.names ? gauges.names() : std::vector<std::string>{}));
        if (!p.parameters.empty())
            placed.notes.push_back(
                located(panel.file, p.line,
                        p.key + ": \"" + p.parameters + "\" passed over: WEX gauges take no parameters"));
        double w = size->first, h = size->second;
        if (p.width && p.height) {
            w = *p.width;
            h = *p.height;
        } else if (p.width) {
            // With a width alone the height keeps the gauge's proportions: 50 wide for a gauge of
            // 300x200 gives 33.33. The cast avoids integer division. With neither given the
            // gauge's own size stands.
            h = *p.width * static_cast<double>(size->second) / size->first;
            w = *p.width;
        }
        placed.gauges.push_back({&p, p.gauge, static_cast<double>(p.x), static_cast<double>(p.y), w, h});
        right = std::max(right, p.x + w);
        bottom = std::max(bottom, p.y + h);
    }

    // A picture named (a window edited in the designer has no line for it yet).
    if (!window.picture.empty()) {
        placed.picture = picture.bitmap;
        if (!picture.error.empty())
            placed.notes.push_back(located(panel.file, window.picture_line ? window.picture_line : window.line,
                                           window.section + ": the window's picture is not drawn: " + picture.error));
    }

    // The window's size comes from the first source that has one: size_mm, then pixel_size for a
    // virtual cockpit, then the picture, then the extent of the gauges.
    if (window.size_w && window.size_h) {
        placed.width = *window.size_w;
        placed.height = *window.size_h;
        if (window.virtual_cockpit && window.pixel_w &&
            (*window.pixel_w != placed.width || *window.pixel_h != placed.height))
            placed.notes.push_back(located(panel.file, window.line,
                                           window.section + ": the texture is " + std::to_string(*window.pixel_w) +
                                               "x" + std::to_string(*window.pixel_h) +
                                               " pixels; shown in its size_mm units, " + std::to_string(placed.width) +
                                               "x" + std::to_string(placed.height)));
    } else if (window.virtual_cockpit && window.pixel_w && window.pixel_h) {
        placed.width = *window.pixel_w;
        placed.height = *window.pixel_h;
    } else if (placed.picture) {
        // As the simulator does: without size_mm the picture sets the window's units.
        placed.width = placed.picture->width;
        placed.height = placed.picture->height;
    } else {
        if (window.gauges.empty())
            throw PanelError(
                located(panel.file, window.line, window.title + " has no size_mm and no gauges: nothing to show"));
        // Rounded up so that a gauge ending at 33.33 gets 34 units and is not cut off.
        placed.width = static_cast<int>(std::ceil(right));
        placed.height = static_cast<int>(std::ceil(bottom));
        // The extents start at 0, so this is reached when all the gauges end at or before the left
        // or the top edge.
        if (placed.width <= 0 || placed.height <= 0)
            throw PanelError(
                located(panel.file, window.line, window.title + " has no size_mm and its gauges lie off the window"));
    }
    // The widening comes before the multiplication: 100000x100000 is 10,000,000,000, more than a
    // 32-bit int holds.
    if (static_cast<long long>(placed.width) * placed.height > kWindowPixelLimit)
        throw PanelError(located(panel.file, window.line,
                                 window.title + " is " + std::to_string(placed.width) + "x" +
                                     std::to_string(placed.height) + " pixels, more than the " +
                                     std::to_string(kWindowPixelLimit / 1000000) + " million this workbench draws"));
    for (const auto& [module, lines] : foreign) {
        std::string where;
        for (const GaugePlacement* p : lines) where += (where.empty() ? "" : ", ") + std::to_string(p->line);
        const size_t n = lines.size();
        placed.notes.push_back(printable(panel.file + ": " + std::to_string(n) + (n == 1 ? " gauge" : " gauges") +
                                         " of module " + lines.front()->module + " shown as " +
                                         (n == 1 ? "a labelled box" : "labelled boxes") + " (line" +
                                         (n == 1 ? " " : "s ") + where + ")"));
    }
    return placed;
}

// Returns a reference into `panel`, which must outlive its use.
const PanelWindow& find_window(const Panel& panel, const std::string& which) {
    if (which.empty()) {
        // With no name given the first visible ordinary window is taken, then an ordinary one that
        // is hidden, and a virtual cockpit when there is nothing else.
        for (const auto& w : panel.windows)
            if (w.visible && !w.virtual_cockpit) return w;
        for (const auto& w : panel.windows)
            if (!w.virtual_cockpit) return w;
        return panel.windows.front();
    }
    const std::string want = lower_case(trim(which));
    // Prepending the prefix lets a bare number through the same parser: "3", "03" and "Window03"
    // all give 3.
    const auto number =
        numbered("window" + want, "window") ? numbered("window" + want, "window") : numbered(want, "window");
    const auto texture = numbered(want, "vc") ? numbered(want, "vc") : numbered(want, "vcockpit");
    // Each window is tried by number, title and ident before the next one is looked at, so an
    // earlier window titled "3" is chosen ahead of Window03.
    for (const auto& w : panel.windows)
        if ((number && !w.virtual_cockpit && *number == w.number) ||
            (texture && w.virtual_cockpit && *texture == w.number) || lower_case(w.title) == want ||
            (!w.ident.empty() && lower_case(w.ident) == want))
            return w;
    std::string there;
    for (const auto& w : panel.windows)
        there += (there.empty() ? "" : ", ") +
                 (w.virtual_cockpit ? "VC" + two_digits(w.number) : std::to_string(w.number)) + " \"" + w.title + "\"";
    throw PanelError(printable(panel.file + ": no window \"" + which + "\" (there are: " + there + ")"));
}

// [SECTION] Layout ------------------------------------------------------------------------------------

std::vector<LayoutWarning> layout_warnings(const PlacedWindow& window) {
    std::vector<LayoutWarning> out;
    const auto& gauges = window.gauges;
    // PlacedWindow::window may be null here, unlike a gauge's placement, which is followed without
    // a test.
    const std::string where = window.window ? window.window->section : std::string("the window");
    auto name = [&](size_t i) {
        const GaugePlacement& p = *gauges[i].placement;
        return p.key + " (" + p.module + "!" + p.gauge + ")";
    };
    auto number = [](double v) {
        // Rounds to one decimal and strips the tail: 33.333 gives "33.3". For 100 the point stops
        // the stripping, leaving "100.", so the zeros of the whole number are kept.
        std::string s = std::to_string(std::round(v * 10) / 10);
        s.erase(s.find_last_not_of('0') + 1);
        if (s.back() == '.') s.pop_back();
        return s;
    };
    for (size_t i = 0; i < gauges.size(); ++i) {
        const PlacedGauge& g = gauges[i];
        // Written as a negation so that a NaN size is skipped too.
        if (!(g.width > 0 && g.height > 0)) continue;  // no size known: an error of its own
        const int line = g.placement->line;
        const double left = g.x, top = g.y, right = g.x + g.width, bottom = g.y + g.height;
        const std::string rect =
            " at " + number(left) + "," + number(top) + " size " + number(g.width) + "x" + number(g.height);
        const std::string bounds =
            where + " (" + std::to_string(window.width) + "x" + std::to_string(window.height) + ")";
        // The second test is an else, so a gauge gets at most one of the two warnings. In a window
        // 400 wide a gauge starting at 400 is wholly outside.
        if (right <= kLayoutSlack || bottom <= kLayoutSlack || left >= window.width - kLayoutSlack ||
            top >= window.height - kLayoutSlack)
            out.push_back(
                {LayoutWarning::Kind::Outside, i, std::nullopt, line,
                 located(window.file, line, name(i) + rect + " lies wholly outside " + bounds + ": it does not show")});
        else if (left < -kLayoutSlack || top < -kLayoutSlack || right > window.width + kLayoutSlack ||
                 bottom > window.height + kLayoutSlack)
            out.push_back(
                {LayoutWarning::Kind::PartlyOutside, i, std::nullopt, line,
                 located(window.file, line, name(i) + rect + " lies partly outside " + bounds + ": it is cut off")});

        std::optional<size_t> first;
        size_t more = 0;
        // Looking back at earlier gauges alone reports each pair once, at the gauge that lies on
        // top.
        for (size_t j = 0; j < i; ++j) {
            const PlacedGauge& o = gauges[j];
            if (!(o.width > 0 && o.height > 0)) continue;
            // Gauges with exactly the same rectangle are taken as stacked on purpose and raise no
            // warning.
            const bool stacked = o.x == g.x && o.y == g.y && o.width == g.width && o.height == g.height;
            // The shared width, negative when there is a gap: 0 to 100 against 90 to 190 gives 100
            // - 90 = 10. An overlap has to exceed kLayoutSlack in both directions, so edges that
            // merely touch do not count.
            const double across = std::min(right, o.x + o.width) - std::max(left, o.x);
            const double down = std::min(bottom, o.y + o.height) - std::max(top, o.y);
            if (stacked || across <= kLayoutSlack || down <= kLayoutSlack) continue;
            // The earliest gauge overlapped is named in the message and the others are counted, so
            // one gauge over many yields a single warning.
            if (first) ++more;
            else first = j;
        }
        if (first)
            out.push_back(
                {LayoutWarning::Kind::Overlap, i, first, line,
                 located(window.file, line,
                         name(i) + " overlaps " + name(*first) + " of line " +
                             std::to_string(gauges[*first].placement->line) +
                             (more ? " and " + std::to_string(more) + (more == 1 ? " more gauge" : " more gauges")
                                   : std::string()) +
                             ": it is drawn over them")});
    }
    return out;
}

}  // namespace wex
