// host/render/panel_lines.cpp — one line model for the panel reader and writer.
#include "host/render/panel_lines.h"

#include <algorithm>
#include <cctype>

namespace wex {

// Each line keeps its own ending, so the lines joined give `text` back byte for byte. "a\r\nb"
// gives "a\r\n" and "b"; an empty text gives no lines.
std::vector<std::string> panel_lines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\n' && text[i] != '\r') continue;
        // CR and LF together count as one ending; taken apart they would add an empty line and
        // shift the number of every line after it.
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        lines.push_back(text.substr(start, i + 1 - start));
        start = i + 1;
    }
    if (start < text.size()) lines.push_back(text.substr(start));
    return lines;
}

std::string line_content(const std::string& line) {
    size_t end = line.size();
    // LF goes before CR because a CRLF ends in LF; at most one ending is removed.
    if (end > 0 && line[end - 1] == '\n') --end;
    if (end > 0 && line[end - 1] == '\r') --end;
    return line.substr(0, end);
}

namespace panel_line {

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\v' || c == '\f' || c == '\r' || c == '\n'; }

std::string trim(const std::string& s) {
    size_t a = 0, b = s.size();
    while (a < b && is_blank(s[a])) ++a;
    while (b > a && is_blank(s[b - 1])) --b;
    return s.substr(a, b - a);
}

size_t comment_start(const std::string& content, size_t from) {
    // With no "//", find gives npos, and min turns that into the content's size, which also ends
    // the loop below.
    size_t comment = std::min(content.find("//", from), content.size());
    // A ';' inside a word is text: in "a;b ;c" the comment starts at 4, not 1.
    for (size_t at = content.find(';', from); at < comment; at = content.find(';', at + 1))
        if (at > 0 && is_blank(content[at - 1])) return at;
    return comment;
}

std::string meaning(const std::string& content) {
    const std::string text = trim(content.substr(0, comment_start(content)));
    // comment_start passes over a ';' at index 0, which has no blank before it, and never looks
    // for '#'.
    if (!text.empty() && (text[0] == ';' || text[0] == '#')) return {};
    return text;
}

std::optional<std::string> section_name(const std::string& meaning) {
    if (meaning.empty() || meaning[0] != '[') return std::nullopt;
    const size_t close = meaning.find(']');
    if (close == std::string::npos) return std::nullopt;
    return trim(meaning.substr(1, close - 1));
}

size_t delimiter(const std::string& content) { return content.find_first_of("=:"); }

std::vector<Field> fields(const std::string& value, size_t most) {
    std::vector<Field> out;
    for (size_t at = 0;;) {
        // Once `most` - 1 fields are out, commas are no longer looked for: "a,b,c" with `most` 2
        // gives "a" and "b,c".
        const size_t comma = out.size() + 1 < most ? value.find(',', at) : std::string::npos;
        const std::string raw = value.substr(at, comma == std::string::npos ? std::string::npos : comma - at);
        size_t a = 0, b = raw.size();
        while (a < b && is_blank(raw[a])) ++a;
        while (b > a && is_blank(raw[b - 1])) --b;
        // A field of blanks alone has them all in its lead, so none is counted twice.
        out.push_back({raw.substr(0, a), raw.substr(a, b - a), raw.substr(b)});
        if (comma == std::string::npos) return out;
        at = comma + 1;
    }
}

std::vector<std::string> split(const std::string& value) {
    std::vector<std::string> out;
    if (value.empty()) return out;
    for (Field& f : fields(value)) out.push_back(std::move(f.core));
    return out;
}

std::optional<std::pair<std::string, std::string>> module_and_gauge(const std::string& field) {
    const std::string f = trim(field);
    const size_t bang = f.find('!');
    // The trimming above means a '!' at either end has no name beside it, even in "WEX! ".
    if (bang == std::string::npos || bang == 0 || bang + 1 == f.size() || f.find('!', bang + 1) != std::string::npos)
        return std::nullopt;
    return std::make_pair(trim(f.substr(0, bang)), trim(f.substr(bang + 1)));
}

std::optional<int> parse_int(const std::string& text) {
    const std::string s = trim(text);
    if (s.empty()) return std::nullopt;
    size_t i = (s[0] == '-' || s[0] == '+') ? 1 : 0;
    if (i == s.size()) return std::nullopt;
    long long v = 0;
    for (; i < s.size(); ++i) {
        // isdigit is undefined for a negative char, hence the cast.
        if (!std::isdigit(static_cast<unsigned char>(s[i]))) return std::nullopt;
        v = v * 10 + (s[i] - '0');
        // Checked after each digit, so v stays small enough never to overflow, however long the
        // text.
        if (v > kCoordinateLimit) return std::nullopt;
    }
    return static_cast<int>(s[0] == '-' ? -v : v);
}

}  // namespace panel_line
}  // namespace wex
