// host/render/panel.h — the simulator's classic panel.cfg: windows and the gauges on them.
//
// Index
//   [SECTION] Panel: windows, placements
//   [SECTION] Reading panel.cfg
//   [SECTION] Sizes: placements measured against the gauges' backgrounds
//
// The vocabulary runs panel -> window -> gauge placement, as the simulator's own
// file does:
//
//   [Window Titles]
//   Window00=Main Panel
//
//   [Window00]
//   size_mm=1024,768          // the window's own pixel space
//   position=7                // screen corner code, kept for reference
//   visible=1
//   ident=MAIN_PANEL
//   background_color=40,42,46 // optional, the panel's paint
//   gauge00=WEX!WEXAirspeed, 10, 20, 200       // x, y[, w[, h]]
//
// Keys and section names are case-insensitive. Comments start with ';' or '//'.
// Keys this reader does not know are the simulator's business and are kept out
// of the way, not refused. Anything it does read must be right: a bad number,
// a malformed gauge line or an unknown WEX gauge is a PanelError whose message
// starts with "file:line:". Real panels mix modules: another module's gauge is
// placed as a labelled stand-in box, and what the reader passes over (a gauge
// line outside any window, a title with no window) is kept as a note, so that
// nothing is dropped without a word.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace wex {

class PanelError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// [SECTION] Panel -------------------------------------------------------------------

struct GaugePlacement {
    std::string key;      // "gauge00"
    int number = 0;       // 0 for gauge00
    int line = 0;         // where it is written
    std::string module;   // as written, e.g. "WEX"
    std::string gauge;    // e.g. "WEXAirspeed"
    int x = 0, y = 0;
    std::optional<int> width, height;  // as written
};

struct PanelWindow {
    int number = 0;        // 0 for [Window00]
    int line = 0;          // the first line of the section
    std::string title;     // from [Window Titles], else "Window00"
    std::optional<int> size_w, size_h;  // size_mm
    int position = 0;
    bool visible = true;
    std::string ident;
    std::optional<uint32_t> background;  // 0x00RRGGBB
    std::vector<GaugePlacement> gauges;  // by gauge number
};

struct Panel {
    std::string file;                  // as given, for messages
    std::vector<PanelWindow> windows;  // by window number
    std::vector<std::string> notes;    // "file:line: ..." for what was passed over
};

// The largest panel file read: far above any real panel, far below a runaway input.
constexpr std::uintmax_t kPanelFileLimit = 4 * 1024 * 1024;

// [SECTION] Reading panel.cfg --------------------------------------------------------

Panel read_panel(const std::filesystem::path& file);
// The same from text already in memory; `file` names it in messages.
Panel parse_panel(const std::string& text, const std::string& file);

// [SECTION] Sizes ---------------------------------------------------------------------

// A placement with its size settled: written w and h, or the gauge's background
// size when both are omitted, or h from w with the background's aspect kept.
struct PlacedGauge {
    const GaugePlacement* placement;
    std::string gauge;
    double x, y, width, height;
    bool foreign = false;  // another module's gauge: drawn as a labelled box
};

struct PlacedWindow {
    const PanelWindow* window;
    int width, height;  // size_mm, or the gauges' extent when it is not given
    uint32_t background;
    std::vector<PlacedGauge> gauges;
    std::vector<std::string> notes;  // one per other module placed, "file: ..."
};

// The size a foreign gauge gets when its line gives none: we cannot know its own.
constexpr int kForeignGaugeSize = 100;

// The largest window drawn, in pixels (width x height, before any scale).
constexpr long long kWindowPixelLimit = 8192LL * 8192LL;

// What the panel needs to know about the gauges it names. `size` returns the
// gauge's background size in pixels, or nothing when no such gauge exists.
struct GaugeCatalogue {
    std::function<std::optional<std::pair<int, int>>(const std::string& name)> size;
    std::function<std::vector<std::string>()> names;
};

// Checks gauge names and settles every size. Gauges of module "WEX" (any case,
// as Windows compares file names) must exist: an unknown one is a PanelError
// with file:line, a near miss in letter case named. Other modules' gauges are
// placed as foreign, with a note per module. A window larger than
// kWindowPixelLimit is a PanelError at the window's line.
PlacedWindow place_window(const Panel& panel, const PanelWindow& window, const GaugeCatalogue& gauges);
// Every window, checked, in order.
std::vector<PlacedWindow> place_panel(const Panel& panel, const GaugeCatalogue& gauges);

// The window a user means by `which`: its number ("0", "00", "Window00"), its
// title or its ident (any case); empty = the first visible window. Throws
// PanelError naming the windows there are.
const PanelWindow& find_window(const Panel& panel, const std::string& which);

// The panel colour when a window names none: a dark cockpit grey.
constexpr uint32_t kDefaultPanelColour = 0x2a2c30;

}  // namespace wex
