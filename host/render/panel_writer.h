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
//     other gauges use, the file's line ending);
//   - every other byte — comments, blank lines, other sections, other
//     modules' lines, unknown keys, CRLF or LF — stays as it was.
//
// A save re-reads the file first and refuses when it is no longer the text the
// editor started from (someone else changed it); the new text must read back
// as the edited panel, or nothing is written; the file is then replaced
// atomically (host/render/files.h), keeping its permissions.
#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>

#include "host/render/panel.h"

namespace wex {

// The file changed on disk since it was read: the save would lose that change.
class PanelConflict : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// `text` with the gauge lines of `read` (parsed from `text`) changed to what
// `edited` has. Windows are matched by number; gauges by their line.
std::string rewrite_panel(const std::string& text, const Panel& read, const Panel& edited);

// Writes `edited` (changed from `read`, parsed from `text`) over `path`,
// which must still hold `on_disk` (else PanelConflict): `text` itself, or
// the file as it became when the designer chose to keep their edits over it.
// Returns the text written. Throws PanelError when the result would not read
// back as `edited`, FileError when it cannot be written.
std::string save_panel(const std::filesystem::path& path, const std::string& on_disk, const std::string& text,
                       const Panel& read, const Panel& edited);

// The value written for a placement: "WEX!Name, x, y[, w[, h]]".
std::string placement_value(const GaugePlacement& p);

// True when the two placements would be written the same.
bool same_placement(const GaugePlacement& a, const GaugePlacement& b);

}  // namespace wex
