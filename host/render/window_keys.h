// host/render/window_keys.h — a window's own keys written back into panel.cfg,
// and the text of a panel made from nothing.
//
// The gauge lines are the panel writer's (host/render/panel_writer.h); this is
// the rest of a window section, edited in the designer:
//
//   - a key whose value changed keeps its line: the key as written, the blanks
//     around '=' and between the numbers, a trailing comment, the line's
//     ending; only the value changes;
//   - a key the section lacks goes after the section's last key before its
//     gauges (after the header when it has none); a key cleared (no picture,
//     no background colour) loses its line;
//   - the title is its `WindowNN=` line in [Window Titles], made (at the top
//     of the file) when the file has none;
//   - a window added is a section of its own at the end of the file, its keys
//     and its gauge lines; a window removed loses its section's lines from its
//     header to its last key and its title line; blank lines and comments
//     after it stay.
//
// Every other byte stays. The edits are handed to the panel writer as line
// changes, so that one rewrite of the file carries both.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "host/render/panel.h"

namespace wex {

// What a rewrite does to the file's lines (1 on): a line rewritten (its new
// text, ending and all) or removed (nothing), new lines after line n (0:
// before the first), and new lines at the very end.
struct LineEdits {
    std::map<size_t, std::optional<std::string>> changes;
    std::map<size_t, std::vector<std::string>> added;
    std::vector<std::string> at_end;
};

// The window-key edits between `read` (parsed from `lines`) and `edited`,
// added to `edits`; new lines end in `eol`.
void window_key_edits(const std::vector<std::string>& lines, const Panel& read, const Panel& edited,
                      const std::string& eol, LineEdits& edits);

// True when the two windows' own keys (not their gauges) would be written the same.
bool same_window_keys(const PanelWindow& a, const PanelWindow& b);
// True when the panels have the same windows with the same keys.
bool same_windows(const Panel& a, const Panel& b);

// Throws PanelError when `again` (the written text read back) has not the
// windows and keys of `edited`.
void check_window_keys(const Panel& again, const Panel& edited);

// A panel.cfg with one empty main window of `width` x `height` pixels: its
// title, its section and its keys. Lines end in LF.
std::string new_panel_text(int width, int height);

// A window's own key lines as a new section writes them (no header, no gauges).
std::vector<std::string> window_key_lines(const PanelWindow& w);

// The title a window has when [Window Titles] names none ("Window01", "Vcockpit01").
std::string default_window_title(const PanelWindow& w);

}  // namespace wex
