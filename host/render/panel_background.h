// host/render/panel_background.h — a window's picture: found beside the panel,
// decoded, and drawn under the gauges.
//
// panel.cfg names it as Windows does, `file=Panel\Main.bmp`: relative to the
// panel's folder, either slash, any letter case. The picture is stretched over
// the whole window (its size_mm), as the simulator stretches it; pure black is
// the simulator's see-through colour, so black pixels leave the window's
// paint showing. The picture is a .bmp the bitmap library reads: 8 or 24 bits
// per pixel, uncompressed.
#pragma once

#include <cairo.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "host/render/panel.h"

namespace wex {

// The file `written` names, looked for under `folder`: backslashes read as
// folder separators, and a part of the path that is not there as written
// matched against the folder's entries ignoring letter case. The path as
// written (under `folder`) when nothing matches.
std::filesystem::path find_panel_file(const std::filesystem::path& folder, const std::string& written);

// The picture in `file`, decoded. Throws FileError or BitmapError with the
// file's name and the reason: missing, not a regular file, not a picture this
// reader takes, or more pixels than a window may have.
std::shared_ptr<const Bitmap> load_window_picture(const std::filesystem::path& file);

// The picture the window names, found beside the panel and read: the bitmap,
// or null and the reader's message; null and no message when it names none.
WindowPicture read_window_picture(const Panel& panel, const PanelWindow& window);

// Every window of the panel placed with its picture, checked, in order.
std::vector<PlacedWindow> place_panel(const Panel& panel, const GaugeCatalogue& gauges);

// Paints the window's picture, if it has one, over the whole of `cr`'s
// window: width x height panel units times `scale`, in the pixels `cr` draws
// in. Call it after the window's colour and before anything standing on it.
void draw_window_picture(cairo_t* cr, const PlacedWindow& window, double scale);

}  // namespace wex
