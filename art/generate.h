// art/generate.h — draws every bitmap of the catalogue and writes the
// resource script.
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "resources/catalog.h"
#include "resources/dib.h"

namespace wex::art {

// The finished picture for one catalogue entry, as it is stored: exact size and
// depth, 8-bit pictures palettised. Throws std::runtime_error when the art
// registry is inconsistent or a drawing fails its checks.
Dib render_picture(const BitmapInfo& info);

// Whether a registered art file draws this picture (false: a placeholder).
bool has_art(const char* picture);

// The resource script: every bitmap of the catalogue by id or name from the
// files bitmap_file_name() gives (relative to the script's folder, which the
// resource compiler is given as an include directory) and the version resource.
std::string resource_script();

struct GenerateOptions {
    std::filesystem::path out_dir;                 // .bmp files and WEX.rc
    std::optional<std::filesystem::path> png_dir;  // one PNG per picture, for looking at
    int threads = 0;                               // 0: one per processor
};

struct GenerateReport {
    int files = 0;                          // .bmp files written
    int pictures = 0;                       // distinct pictures drawn
    std::vector<std::string> placeholders;  // picture keys drawn as placeholders
};

// Draws each distinct picture once and writes it once per resource, then the
// script. Same inputs, same bytes. Throws std::runtime_error with the file or
// picture at fault.
GenerateReport generate(const GenerateOptions& options);

}  // namespace wex::art
