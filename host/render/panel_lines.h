// host/render/panel_lines.h — panel.cfg's lines, as the reader and the writer both take them.
//
// The reader (panel.h) reads a line by this model and the writer
// (panel_writer.h) keeps every byte of it that an edit does not change, so
// both take a line apart the same way:
//
//   gauge03 = WEX!WEXVSI,  800,  20, 300, 150   // the climb     \r\n
//   '-key-' | '----------- value -----------''---- comment ----''end'
//           the delimiter: the first '=' or ':'
//
//   - A text's lines end after each LF, CRLF or CR alone; the last line may
//     have no ending. A line's content is the line without its ending.
//   - Blanks are C's white space: space, tab, vertical tab and form feed
//     (and CR and LF, which no content holds). inih, under the reader, drops
//     all of them at a line's start, around a key and a value, and before a
//     ';' comment, so the fields and the comments here do too.
//   - A comment starts at "//", or at a ';' that follows a blank, and runs
//     to the end of the line; a line whose first character, past blanks, is
//     ';' or '#' is a comment as a whole.
//   - A value's fields are separated by commas; each keeps the blanks around
//     it, so that a field written back unchanged is the same bytes.
//   - A whole number is an optional sign, '+' or '-', and decimal digits,
//     blanks around it allowed, within +-kCoordinateLimit: "+5", "007" and
//     "-0" are numbers; "5.0", "0x10", "1e3" and "" are not.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace wex {

// The lines as the reader counts them, each with its own ending (none on a
// last line that has none).
std::vector<std::string> panel_lines(const std::string& text);
// A line without its ending.
std::string line_content(const std::string& line);

namespace panel_line {

bool is_blank(char c);
std::string trim(const std::string& s);

// Where the comment that ends `content` starts, looking from `from` on;
// content.size() when there is none.
size_t comment_start(const std::string& content, size_t from = 0);
// What a line says: its content without its comment, trimmed; empty for a
// blank line or a comment line.
std::string meaning(const std::string& content);
// The name of a section header's meaning ("[ Window00 ]" -> "Window00"),
// trimmed; nothing for any other line.
std::optional<std::string> section_name(const std::string& meaning);
// Where a key line's delimiter stands ('=' or ':', the first); npos when none.
size_t delimiter(const std::string& content);

// One comma-separated field: its blanks before, its text, its blanks after.
struct Field {
    std::string lead, core, trail;
};
// The fields of `value`, at most `most` (the last then holds the rest, commas
// and all); one empty field for an empty value. Joined with commas, their
// lead, core and trail are `value` again.
std::vector<Field> fields(const std::string& value, size_t most = std::string::npos);
// The fields' text alone; none for an empty value.
std::vector<std::string> split(const std::string& value);

// A gauge line's first field, "Module!Gauge", as its two names, trimmed;
// nothing unless there is one '!' with a name on each side of it.
std::optional<std::pair<std::string, std::string>> module_and_gauge(const std::string& field);

// The largest coordinate or size a whole number may be, either way.
constexpr int kCoordinateLimit = 100000;
std::optional<int> parse_int(const std::string& text);

}  // namespace panel_line
}  // namespace wex
