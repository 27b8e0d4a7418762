// host/workbench/golden.h — a folder of approved pictures of a panel, and the
// manifest that says how they were made, so that `wexpanel check DIR` alone
// renders them again and compares.
//
// The folder holds one PNG per window and time, `Window00-12.5.png`, and may
// hold `check.toml`:
//
//   panel = "../panel.cfg"          # relative to this folder
//   scenario = "../flight.toml"
//   window = "Main"                 # optional: number, title or ident
//   times = [0, 12.5, 54]           # seconds into the scenario
//   scale = 0.5                     # optional (default 1)
//   tolerance = { channel = 0, pixels = 0 }   # optional (default exact)
//
// The manifest is outside input: its paths are taken relative to its own
// folder, must name regular files, and are only ever read; the pictures are
// written into the folder under names made from the window's number and the
// times alone; a check's own pictures beside a golden (.new.png, .diff.png)
// are always regular files of its own.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "host/render/compare.h"
#include "host/render/files.h"

namespace wex {

class GoldenError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The manifest's name inside a goldens folder.
constexpr const char* kGoldenManifest = "check.toml";
// At most this many times in one check, each within a simulated day.
constexpr size_t kGoldenTimeLimit = 1000;

struct GoldenSet {
    std::filesystem::path folder;  // where the pictures are
    std::filesystem::path panel;   // resolved: relative to the working folder, or absolute
    std::filesystem::path scenario;
    std::string window;  // as --window takes it; empty = the first visible
    std::vector<double> times;
    double scale = 1;
    Tolerance tolerance;
};

// Reads `folder`/check.toml. Throws GoldenError "folder/check.toml:line: reason"
// for a file that does not read, a key it does not know (with the one meant),
// a value of the wrong kind, or a path that is not a regular file.
GoldenSet read_golden_manifest(const std::filesystem::path& folder);

// The manifest of `set`, its paths relative to set.folder where they can be.
std::string golden_manifest_text(const GoldenSet& set);

// Checks times (0 .. one day, at most kGoldenTimeLimit, no two with the same
// picture name), the scale (0.05 .. 8) and the tolerance (channel 0 .. 255,
// pixels 0 or more). Throws GoldenError naming the value; `what` prefixes it.
void check_golden_values(const GoldenSet& set, const std::string& what);

// "12.5" for 12.5 s, "0" for 0, "1.25" for 1.25: the time in a picture's name,
// to the millisecond.
std::string golden_time_text(double seconds);
// "Window00-12.5.png" for window 0 at 12.5 s; `suffix` ".diff" or ".new" goes
// before the extension.
std::string golden_file_name(int window, double seconds, const std::string& suffix = "");

// The width and height a PNG's header gives, from the file's first
// kPngHeaderBytes bytes; nullopt when they are no PNG header.
constexpr size_t kPngHeaderBytes = 24;
std::optional<std::pair<uint32_t, uint32_t>> png_header_size(std::string_view front);

// What `check` makes of the picture of one time.
struct GoldenVerdict {
    enum class Kind { Matches, Missing, Differs, Written, Unchanged };
    Kind kind = Kind::Matches;
    std::string line;            // what check says of it; empty for a match or a golden left as it was
    std::filesystem::path made;  // the golden it wrote where none was (--update), for taking back
    std::string write_error;     // the pictures beside a golden that differs could not be written: why
};

// Compares `picture`, window `window` at `seconds`, with its golden in
// set.folder, or with `update` makes the golden anew where it is not already
// these bytes. A golden the size of the picture whose bytes are the fresh
// PNG's matches without being decoded; one whose header gives another size is
// told from the header alone. Beside a golden that differs go the picture
// drawn now (.new.png) and, at one size, where they differ (.diff.png): each
// a regular file of check's own (a link there is replaced, never followed);
// beside one that matches they go. Throws FileError or RenderError for a
// golden that cannot be read, or with `update` written.
GoldenVerdict judge_golden(const GoldenSet& set, int window, double seconds, const Image& picture, bool update,
                           OutputRules rules = {});

// "CHANNEL[,PIXELS]", as --tolerance takes it: "2" or "2,40". Throws GoldenError.
Tolerance parse_tolerance(const std::string& text);
// "0,12.5,54" as --at takes it. Throws GoldenError.
std::vector<double> parse_times(const std::string& text);

}  // namespace wex
