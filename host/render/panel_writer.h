// host/render/panel_writer.h — writing an edited panel.cfg back, byte for byte
// what it was except the gauge lines that changed.
//
// The reader (host/render/panel.h) remembers the line of every gauge. An
// editor changes a copy of the Panel it read — moves, sizes, gauges added or
// removed — and the writer compares the two by those lines:
//
//   - a gauge whose place or size changed has its line rewritten in its own
//     form: the key as written, the Module!Gauge text, the spacing of its
//     columns (a number that grows or shrinks keeps its column's right edge),
//     a trailing comment, the line's ending; a size is written only where the
//     edited placement has one;
//   - a removed gauge's line goes, ending and all;
//   - a new gauge (line 0) is written after the last gauge line of its window
//     ("gaugeNN=WEX!Name, x, y[, w[, h]]", the key in the case the window's
//     other gauges use, the line ending most of the file's lines have); one
//     put back after a save removed it (its `written` line and its `before`
//     place) returns as it was written, where it was;
//   - the parameters after a height (another module's "WARN,CAUTION") stay
//     unless they were changed, and a renumbered gauge takes its new key;
//   - every other byte — comments, blank lines, other sections, other
//     modules' lines, unknown keys, each line's own ending (CRLF, LF or CR
//     alone), the file's encoding (UTF-8 or UTF-16, its byte order mark) —
//     stays as it was.
//
// A save re-reads the file first and refuses when it is no longer the text the
// editor started from (someone else changed it); the new text must read back
// as the edited panel, or nothing is written. A read-only file is never
// written: the save says so, and the designer saves under another name. The
// file is then replaced atomically and durably (host/render/files.h), keeping
// its permissions; a file with other hard links is rewritten in place, so
// every name keeps it, still whole or not at all; a symbolic link keeps
// naming its file.
#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "host/render/panel.h"

namespace wex {

// The file changed on disk since it was read: the save would lose that change.
class PanelConflict : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// `text` with the gauge lines of `read` (parsed from `text`) changed to what
// `edited` has. Windows are matched by number and kind; gauges by their line.
// With `lines_after`, where each line n of `text` (1 on) went: its line in
// the result, or, for a line removed, minus the line that took its place (so
// a gauge put back before it goes there); entry size()-1 is the end.
std::string rewrite_panel(const std::string& text, const Panel& read, const Panel& edited,
                          std::vector<int>* lines_after = nullptr);

// Writes `edited` (changed from `read`, parsed from `text`) over `path`,
// which must still hold `on_disk` (else PanelConflict): `text` itself, or
// the file as it became when the designer chose to keep their edits over it.
// Returns the text written. Throws PanelError when the result would not read
// back as `edited`, ReadOnlyFile when the file may not be written, FileError
// with the reason ("No space left on device") when it cannot be.
std::string save_panel(const std::filesystem::path& path, const std::string& on_disk, const std::string& text,
                       const Panel& read, const Panel& edited, std::vector<int>* lines_after = nullptr);

// The same to another file (Save As): a new one, or one there replaced only
// when `replace` (never a read-only one).
std::string save_panel_as(const std::filesystem::path& path, bool replace, const std::string& text, const Panel& read,
                          const Panel& edited, std::vector<int>* lines_after = nullptr);

// The value written for a placement: "WEX!Name, x, y[, w[, h]]".
std::string placement_value(const GaugePlacement& p);

// Where the comment that ends a key line (its content, no ending) starts, as
// the reader takes it ("//", or ';' after a blank); its size when it has none.
size_t comment_start(const std::string& line);

// True when the two placements would be written the same.
bool same_placement(const GaugePlacement& a, const GaugePlacement& b);

}  // namespace wex
