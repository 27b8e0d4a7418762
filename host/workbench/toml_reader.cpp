// host/workbench/toml_reader.cpp — TOML text read safely: checked before the
// reader sees it, and the reader's own checks kept in every build.
//
// Index
//   [SECTION] The reader's own checks
//   [SECTION] The text before the reader sees it
//   [SECTION] Reading
#include "host/workbench/toml_reader.h"

#include <cctype>
#include <cstdint>
#include <iomanip>
#include <sstream>
#include <string>

namespace wex {

// [SECTION] The reader's own checks

void toml_check_failed(const char* check) {
    // Thrown as the reader's own refusal, which read_toml reports; where in
    // the text is not known here.
    throw toml::parse_error(
        ("the TOML reader cannot read a value here (its check " + std::string(check) + " fails)").c_str(),
        toml::source_region{});
}

namespace {

// [SECTION] The text before the reader sees it

// A table header's name must start with a bare key's character or a quote:
// the TOML reader asserts on any other ("[[[", "[.a]", "[[="), which its
// builds with assertions on stop at. Headers are the brackets that open a
// line outside any value (an array's brackets may open a line too); the text
// given is the plain text with comments and strings already blanked.
void check_table_headers(std::string_view plain, const std::string& file) {
    int line = 1, depth = 0;
    bool line_start = true;
    // A byte-order mark before the first line is no text of it.
    const size_t from = plain.rfind("\xEF\xBB\xBF", 0) == 0 ? 3 : 0;
    for (size_t i = from; i < plain.size(); ++i) {
        const char c = plain[i];
        if (c == '\n') {
            ++line;
            line_start = true;
            continue;
        }
        if (c == ' ' || c == '\t' || c == '\r') continue;
        const bool header = c == '[' && depth == 0 && line_start;
        line_start = false;
        if (c == '[' && !header) ++depth;
        if (c == ']' && depth > 0) --depth;
        if (!header) continue;
        size_t k = i + 1;
        if (k < plain.size() && plain[k] == '[') ++k;
        while (k < plain.size() && (plain[k] == ' ' || plain[k] == '\t')) ++k;
        if (k == plain.size()) return;  // the reader says the file ends there
        const char first = plain[k];
        const bool bare = std::isalnum(static_cast<unsigned char>(first)) || first == '_' || first == '-';
        if (!bare && first != '"' && first != '\'' && first != ']')
            throw TomlError(file, line,
                            std::string("a table header names its table: [name] or [[name]], not ") +
                                (first == '\n' || first == '\r' ? std::string("the end of the line")
                                                                : "\"" + std::string(1, first) + "\"") +
                                " after the brackets");
        // The rest of the header line is its name.
        while (i + 1 < plain.size() && plain[i + 1] != '\n') ++i;
    }
}

// TOML is UTF-8 throughout, and outside comments and strings it is ASCII (a
// byte-order mark aside): its bare keys, numbers and whitespace are. The TOML
// reader (toml++ 3.3) reaches undefined behaviour (an unreachable branch of
// its whitespace test) on many other characters there, from U+00A1 on, a
// mistyped letter included. So both are refused here with their line, before
// the text reaches it; any character stays welcome in comments and strings.
void check_text(std::string_view text, const std::string& file) {
    enum class In { Plain, Comment, Basic, Literal, MultiBasic, MultiLiteral };
    In in = In::Plain;
    bool escaped = false;
    std::string plain;  // the text with comments and what strings hold blanked, for check_table_headers
    plain.reserve(text.size());
    int line = 1;
    auto quotes_at = [&](size_t i, char q) {
        size_t n = 0;
        while (i + n < text.size() && text[i + n] == q) ++n;
        return n;
    };
    for (size_t i = 0; i < text.size();) {
        const unsigned char lead = static_cast<unsigned char>(text[i]);
        size_t length = 1;
        uint32_t cp = lead;
        if (lead >= 0x80) {
            length = (lead & 0xE0) == 0xC0 ? 2 : (lead & 0xF0) == 0xE0 ? 3 : (lead & 0xF8) == 0xF0 ? 4 : 0;
            bool ok = length != 0 && i + length <= text.size();
            cp = lead & (0x7F >> length);
            for (size_t k = 1; ok && k < length; ++k) {
                const unsigned char b = static_cast<unsigned char>(text[i + k]);
                ok = (b & 0xC0) == 0x80;
                cp = cp << 6 | (b & 0x3F);
            }
            static constexpr uint32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
            if (!ok || cp < kLeast[length] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
                throw TomlError(file, line, "the file is not UTF-8 text (a damaged or foreign character)");
        }
        const bool byte_order_mark = i == 0 && cp == 0xFEFF;
        if (in == In::Plain && cp >= 0x80 && !byte_order_mark) {
            std::ostringstream s;
            s << "unexpected character U+" << std::hex << std::uppercase << std::setw(4) << std::setfill('0') << cp
              << " (outside comments and strings a scenario is plain ASCII)";
            throw TomlError(file, line, s.str());
        }
        size_t step = length;
        const In in_before = in;
        const bool was_escaped = escaped;
        escaped = false;
        switch (in) {
            case In::Plain:
                if (cp == '#') in = In::Comment;
                else if (cp == '"' || cp == '\'') {
                    const size_t n = quotes_at(i, static_cast<char>(cp));
                    if (n >= 3) {
                        in = cp == '"' ? In::MultiBasic : In::MultiLiteral;
                        step = 3;
                    } else if (n == 2) {
                        step = 2;  // an empty string
                    } else {
                        in = cp == '"' ? In::Basic : In::Literal;
                    }
                }
                break;
            case In::Comment:
                if (cp == '\n') in = In::Plain;
                break;
            case In::Basic:
            case In::MultiBasic:
                if (was_escaped) break;
                if (cp == '\\') escaped = true;
                else if (in == In::Basic && (cp == '"' || cp == '\n')) in = In::Plain;
                else if (in == In::MultiBasic && cp == '"' && quotes_at(i, '"') >= 3) {
                    in = In::Plain;
                    step = std::min<size_t>(quotes_at(i, '"'), 5);
                }
                break;
            case In::Literal:
                if (cp == '\'' || cp == '\n') in = In::Plain;
                break;
            case In::MultiLiteral:
                if (cp == '\'' && quotes_at(i, '\'') >= 3) {
                    in = In::Plain;
                    step = std::min<size_t>(quotes_at(i, '\''), 5);
                }
                break;
        }
        if (cp == '\n') ++line;
        // What opens a string or a comment stays, and what closes a string, so
        // a header's quoted name or a comment right after its brackets shows.
        for (size_t k = 0; k < step; ++k)
            plain += cp == '\n' ? '\n' : in_before == In::Plain || in == In::Plain ? text[i + k] : ' ';
        i += step;
    }
    check_table_headers(plain, file);
}

// The characters the TOML reader's whitespace test cannot take (see above).
bool troubles_the_toml_reader(uint32_t cp) {
    return (cp >= 0xA1 && cp <= 0x499) || (cp >= 0x2CFE && cp <= 0x30F7 && cp != 0x3000) ||
           (cp >= 0xFB26 && cp <= 0xFEFE);
}

// The text as the TOML reader gets it: what check_text() let through, with each
// character it cannot take turned into '?'. Outside comments and strings none
// is left; inside, they are text no token, gauge or key name can hold, so only
// a message quoting such a string shows the difference. Lines stay as they were.
std::string for_the_toml_reader(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        const unsigned char lead = static_cast<unsigned char>(text[i]);
        const size_t length = lead < 0x80 ? 1 : (lead & 0xE0) == 0xC0 ? 2 : (lead & 0xF0) == 0xE0 ? 3 : 4;
        uint32_t cp = length == 1 ? lead : lead & (0x7F >> length);
        for (size_t k = 1; k < length; ++k) cp = cp << 6 | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        if (troubles_the_toml_reader(cp)) out += '?';
        else out.append(text.substr(i, length));
        i += length;
    }
    return out;
}

}  // namespace

// [SECTION] Reading

std::string toml_reader_text(std::string_view text, const std::string& file) {
    check_text(text, file);
    return for_the_toml_reader(text);
}

}  // namespace wex
