// host/render/panel_background.cpp — finding, reading and painting a window's picture.
#include "host/render/panel_background.h"

#include "host/render/bitmaps.h"
#include "host/render/files.h"
#include "host/render/image.h"
#include "host/render/panel.h"
#include "host/simulator/letter_case.h"
#include "resources/dib.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <span>

namespace wex {

namespace fs = std::filesystem;

namespace {

// Far above any panel picture (a 24-bit 4096 x 4096 one is 48 MiB).
constexpr std::uintmax_t kPictureFileLimit = 64 * 1024 * 1024;

}  // namespace

// Resolves the path one part at a time, so a wrong letter case in a folder name is mended before
// the next part is looked up in it. With `Art\Main.BMP` written and `art/main.bmp` on disk, the
// first pass settles `art` and the second `main.bmp`.
fs::path find_panel_file(const fs::path& folder, const std::string& written) {
    std::string name = written;
    std::replace(name.begin(), name.end(), '\\', '/');
    const fs::path relative(name);
    fs::path at = relative.is_absolute() ? relative.root_path() : folder;
    std::error_code ec;
    for (const fs::path& part : relative.relative_path()) {
        const std::string p = part.string();
        // An exact match wins, and the directory is listed only when there is none.
        if (p.empty() || p == "." || p == ".." || fs::exists(at / part, ec)) {
            at /= part;
            continue;
        }
        // The first entry whose name matches ignoring case, in name order, so
        // that two candidates always give the same answer.
        std::string found;
        // An empty folder means the current directory, which the iterator must be given as ".".
        // The error_code forms keep a missing or unreadable directory from throwing; the loop just
        // ends.
        for (fs::directory_iterator it(at.empty() ? fs::path(".") : at, ec), end; !ec && it != end; it.increment(ec)) {
            const std::string entry = it->path().filename().string();
            if (same_ignoring_case(entry, p) && (found.empty() || entry < found)) found = entry;
        }
        // With no match the part stays as written, so the returned path may not exist and the
        // failure comes when it is opened.
        at /= found.empty() ? p : found;
    }
    return at;
}

std::shared_ptr<const Bitmap> load_window_picture(const fs::path& file) {
    const std::string text = read_input_file(file, kPictureFileLimit);
    const std::span<const uint8_t> bytes(reinterpret_cast<const uint8_t*>(text.data()), text.size());
    const std::string what = printable(file.string());
    try {
        // The header first: a picture larger than any window is refused before
        // its pixels take memory.
        const Dib shape = bmp_file_shape(bytes.first(std::min<size_t>(bytes.size(), 14 + 124)), bytes.size(), what);
        // Widened before multiplying: 65536 x 65536 is 4294967296, more than 32 bits hold.
        if (static_cast<long long>(shape.width) * shape.height > kWindowPixelLimit)
            throw BitmapError(what + ": " + std::to_string(shape.width) + "x" + std::to_string(shape.height) +
                              " pixels, more than the " + std::to_string(kWindowPixelLimit / 1000000) +
                              " million a window may have");
        return std::make_shared<const Bitmap>(bitmap_from(decode_bmp_file(bytes, what)));
    } catch (const DibError& e) {
        throw BitmapError(e.what());
    }
}

// A picture that cannot be read becomes text in `error` with `bitmap` left null, so one bad file
// does not stop the window from being placed.
WindowPicture read_window_picture(const Panel& panel, const PanelWindow& window) {
    WindowPicture picture;
    if (window.picture.empty()) return picture;  // none named
    picture.written = window.picture;
    try {
        picture.bitmap = load_window_picture(find_panel_file(panel.folder, window.picture));
    } catch (const std::exception& e) {  // FileError, BitmapError: the reason, with the file's name
        picture.error = e.what();
    }
    return picture;
}

// The results hold plain pointers to windows and placements, so `panel` must outlive them
// unchanged. A PanelError from any one window ends the whole call.
std::vector<PlacedWindow> place_panel(const Panel& panel, const GaugeCatalogue& gauges) {
    std::vector<PlacedWindow> out;
    for (const auto& w : panel.windows) out.push_back(place_window(panel, w, gauges, read_window_picture(panel, w)));
    return out;
}

void draw_window_picture(cairo_t* cr, const PlacedWindow& window, double scale) {
    if (!window.picture || window.picture->width <= 0 || window.picture->height <= 0) return;
    const Bitmap& picture = *window.picture;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, picture.width, picture.height);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        throw RenderError("cannot make a surface for the window's picture");
    }
    // Cairo needs a flush before its pixels are written directly and mark_dirty after.
    cairo_surface_flush(surface);
    unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < picture.height; ++y) {
        // The stride counts bytes, and may exceed width x 4, so the offset is added before the
        // cast.
        auto* row = reinterpret_cast<uint32_t*>(data + static_cast<size_t>(y) * stride);
        for (int x = 0; x < picture.width; ++x) {
            const uint32_t rgb = picture.at(x, y) & 0xffffff;
            // ARGB32 is premultiplied: full alpha leaves the colour as it is, and see-through must
            // be all zero. Only exact black qualifies; 0x010101 is painted.
            row[x] = rgb == 0 ? 0u : 0xff000000u | rgb;  // black: see-through
        }
    }
    cairo_surface_mark_dirty(surface);

    cairo_save(cr);
    // Stretches the picture over the whole window, each axis by itself: 512x512 in a 1024x768
    // window at scale 1 gives 2 and 1.5.
    const double sx = window.width * scale / picture.width, sy = window.height * scale / picture.height;
    cairo_scale(cr, sx, sy);
    cairo_set_source_surface(cr, surface, 0, 0);
    cairo_pattern_t* pattern = cairo_get_source(cr);
    // Without padding, a smoothing filter would blend the border pixels with the transparency
    // outside the picture.
    cairo_pattern_set_extend(pattern, CAIRO_EXTEND_PAD);
    cairo_pattern_set_filter(pattern, sx == 1 && sy == 1 ? CAIRO_FILTER_NEAREST : CAIRO_FILTER_GOOD);
    cairo_rectangle(cr, 0, 0, picture.width, picture.height);
    cairo_fill(cr);
    cairo_restore(cr);
    cairo_surface_destroy(surface);
}

}  // namespace wex
