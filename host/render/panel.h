// host/render/panel.h — the simulator's classic panel.cfg: windows and the gauges on them.
//
// Index
//   [SECTION] Panel: windows, placements
//   [SECTION] Reading panel.cfg
//   [SECTION] The file's own form: its encoding and its lines
//   [SECTION] Sizes: placements measured against the gauges' backgrounds
//   [SECTION] Layout: gauges off their window or over each other
//
// The vocabulary runs panel -> window -> gauge placement, as the simulator's own
// file does:
//
//   [Window Titles]
//   Window00=Main Panel
//
//   [Window00]
//   file=panel.bmp            // the window's picture, under the gauges
//   size_mm=1024,768          // the window's own pixel space
//   position=7                // screen corner code, kept for reference
//   visible=1
//   ident=MAIN_PANEL
//   background_color=40,42,46 // optional, the panel's paint
//   gauge00=WEX!WEXAirspeed, 10, 20, 200       // x, y[, w[, h[, parameters]]]
//
//   [Vcockpit01]              // a virtual cockpit texture, previewed flat
//   size_mm=512,512
//   pixel_size=512,512
//   texture=$VC01
//   gauge00=Other!Radio, 0, 0, 512, 128
//
// Keys and section names are case-insensitive. Comments start with ';' or '//'.
// Lines end in LF, CRLF or CR alone; a file saved as UTF-16 is read as such.
// Keys that mean nothing to a flat preview (window_pos, zorder, [Views]...) are
// the simulator's business: they are read or passed over, never refused, and
// a key the reader does not know at all is listed in `details`. Anything it
// does use must be right: a bad number, a malformed gauge line, an unknown WEX
// gauge or a window written twice under two spellings is a PanelError whose
// message starts with "file:line:". Real panels mix modules: another module's
// gauge is placed as a labelled stand-in box, its parameters kept; what the
// reader passes over (a gauge line outside any window, a title with no window,
// a key that only looks like a gauge line) is kept as a note with its line, so
// that nothing is dropped without a word. Messages quote input with its
// control characters escaped.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "host/render/panel_lines.h"

namespace wex {

struct Bitmap;

class PanelError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// [SECTION] Panel -------------------------------------------------------------------

struct GaugePlacement {
    std::string key;     // "gauge00"
    int number = 0;      // 0 for gauge00
    int line = 0;        // where it is written
    std::string module;  // as written, e.g. "WEX"
    std::string gauge;   // e.g. "WEXAirspeed"
    int x = 0, y = 0;
    std::optional<int> width, height;  // as written
    std::string parameters;            // all after the height, as written (trimmed); other modules' gauges read it
    // A gauge put back after a save removed its line (an undo): its line as
    // it was written, without the ending, and the line of the file it goes
    // before, so that it returns with its columns and comment to its place.
    // Empty and 0 for every gauge the reader makes.
    std::string written;
    int before = 0;
};

struct PanelWindow {
    int number = 0;                       // 0 for [Window00] and for [Vcockpit00]
    bool virtual_cockpit = false;         // a [VcockpitNN] section: a texture of the 3D cockpit
    std::string section;                  // the section's name as written, "Window00"
    int line = 0;                         // the section's first key (its header when it has none)
    std::string title;                    // from [Window Titles], else "Window00" / "Vcockpit01"
    std::optional<int> size_w, size_h;    // size_mm
    std::optional<int> pixel_w, pixel_h;  // pixel_size: a virtual cockpit's texture size
    int position = 0;
    bool visible = true;
    std::string ident;
    std::optional<uint32_t> background;  // 0x00RRGGBB
    // The window's picture: `file=`, or the largest of the `file_1024=`-style
    // variants; as written and its line (0: none). Found relative to the panel's folder.
    std::string picture;
    int picture_line = 0;
    // Read for reference, meaning nothing to a flat preview.
    std::optional<double> size_ratio;                      // window_size_ratio
    std::optional<std::pair<double, double>> screen_pos;   // window_pos, fractions of the screen
    std::optional<std::pair<double, double>> screen_size;  // window_size, fractions of the screen
    std::optional<int> zorder;
    std::string type, texture;
    std::vector<GaugePlacement> gauges;  // by gauge number
};

struct Panel {
    std::string file;                  // as given, for messages
    std::filesystem::path folder;      // where the windows' pictures are looked for
    std::vector<PanelWindow> windows;  // [WindowNN] by number, then [VcockpitNN] by number
    std::vector<std::string> notes;    // "file:line: ..." for what was passed over
    // "file:line: ..." for what a user may want to know when asking (--verbose):
    // keys the reader does not know, once each, and sections a flat preview passes over.
    std::vector<std::string> details;
};

// The largest panel file read: far above any real panel, far below a runaway input.
constexpr std::uintmax_t kPanelFileLimit = 4 * 1024 * 1024;

// [SECTION] Reading panel.cfg --------------------------------------------------------

Panel read_panel(const std::filesystem::path& file);
// The same from text already in memory; `file` names it in messages, and its
// folder is where pictures are looked for.
Panel parse_panel(const std::string& text, const std::string& file);

// [SECTION] The file's own form -----------------------------------------------------
//
// A save writes a panel back as it came: UTF-8 (with or without its byte
// order mark) or UTF-16 of either order (with or without one), and every
// line with its own ending, LF, CRLF or CR alone.

struct PanelEncoding {
    enum class Form { Utf8, Utf16Little, Utf16Big } form = Form::Utf8;
    bool bom = false;  // the file starts with a byte order mark
};
PanelEncoding panel_encoding(const std::string& raw);
// The file's text as UTF-8, without a byte order mark: what the reader reads.
std::string panel_text(const std::string& raw);
// UTF-8 text in the encoding given, its mark and all.
std::string encode_panel_text(const std::string& text, PanelEncoding encoding);
// The text's lines and what each says: host/render/panel_lines.h.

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
    int width, height;  // size_mm, else a texture's pixel_size, the picture's size, or the gauges' extent
    uint32_t background;
    std::vector<PlacedGauge> gauges;
    std::vector<std::string> notes;         // other modules placed, parameters passed over, a picture not drawn
    std::string file;                       // the panel's, for messages
    std::shared_ptr<const Bitmap> picture;  // the window's picture, decoded; null when none or unreadable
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

// A window's picture as placing takes it: decoded, or null with the reason it
// is not drawn. Placing reads no file: the caller reads the picture first
// (read_window_picture() in panel_background.h) and may keep it across
// placings of the same window.
struct WindowPicture {
    std::string written;                   // the file as the window names it; "" for none
    std::shared_ptr<const Bitmap> bitmap;  // null when there is none or it could not be read
    std::string error;                     // why it could not be read (FileError, BitmapError), or ""
};

// Checks gauge names and settles every size: arithmetic on the panel, the
// gauges' sizes and the picture's. Gauges of module "WEX" (any case, as Windows
// compares file names) must exist: an unknown one is a PanelError with
// file:line, a near miss in letter case named. Other modules' gauges are placed
// as foreign, with a note per module. A window larger than kWindowPixelLimit is
// a PanelError at the window's line. A picture that could not be read is a
// note, and the window is drawn without it.
PlacedWindow place_window(const Panel& panel, const PanelWindow& window, const GaugeCatalogue& gauges,
                          const WindowPicture& picture);

// The window a user means by `which`: its number ("0", "00", "Window00"), a
// virtual cockpit's ("VC01", "Vcockpit01"), its title or its ident (any case);
// empty = the first visible [WindowNN] (a panel of textures alone: the first
// texture). Throws PanelError naming the windows there are.
const PanelWindow& find_window(const Panel& panel, const std::string& which);

// The panel colour when a window names none: a dark cockpit grey.
constexpr uint32_t kDefaultPanelColour = 0x2a2c30;

// [SECTION] Layout --------------------------------------------------------------------

// A placed gauge that lies partly or wholly off its window, or over another
// gauge. Gauges stacked on one same rectangle are meant (a face and its
// overlay, a switch drawn in two halves) and are not a warning; nor is an
// edge shared or an overlap of less than kLayoutSlack, which rounding makes.
struct LayoutWarning {
    enum class Kind { PartlyOutside, Outside, Overlap };
    Kind kind;
    size_t gauge;                 // index into PlacedWindow::gauges
    std::optional<size_t> other;  // Overlap: the first earlier gauge it lies over
    int line;                     // the gauge's line
    std::string text;             // "file:line: gauge03 (WEX!WEXVSI) ..."
};

constexpr double kLayoutSlack = 0.5;  // panel units

// At most one warning per gauge and kind, in gauge order. Overlaps name the
// first earlier gauge and how many more there are.
std::vector<LayoutWarning> layout_warnings(const PlacedWindow& window);

}  // namespace wex
