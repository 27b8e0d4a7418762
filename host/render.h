// host/render.h — a Frame into pixels, with Cairo.
//
// Index
//   [SECTION] Image: a rendered picture and its PNG
//   [SECTION] Renderer: draws frames
//   [SECTION] PanelCanvas: a window of gauges, redrawn only where it moved
//
// The renderer applies what the simulator's own renderer does with the numbers a
// Frame carries: pure black (0,0,0) is not drawn on bitmap elements whose image
// flags have bit 0x1; moving images and sprites show only where their mask is
// (1,1,1), and a sprite's window beyond its texture's edge shows the colour of
// that edge (the texture is drawn padded, so nothing behind it shows through);
// needles turn about their pivot; strings are lettered in their box with
// the record's colours and DrawText alignment. Everything is drawn in gauge
// pixels through the current Cairo matrix, so a gauge scales to whatever size a
// panel gives it.
//
// Rendering is deterministic: the same frame, bitmaps and size give the same
// bytes, on every run. Fonts are loaded from fixed files with fixed options
// (grey anti-aliasing, no hinting), never from the desktop's font settings.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <memory>
#include <stdexcept>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "host/bitmaps.h"
#include "host/frame.h"

namespace wex {

class RenderError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// [SECTION] Image ---------------------------------------------------------------------

// How pictures are compressed. Chosen by measurement on the demo panel (see
// docs/performance.md): no row filter and zlib level 3 encode a panel about
// three times faster than libpng's defaults (adaptive filters, level 6), and
// the file comes out no larger: gauge faces are flat areas and repeats, which
// the filters only blur.
struct PngSettings {
    int level = 3;        // zlib, 0 (store) .. 9
    int filters = 0x08;   // libpng's filter mask; 0x08 no filter, 0xf8 all (adaptive)
};

// An ARGB picture owned by the caller.
class Image {
public:
    Image(int width, int height);  // transparent
    int width() const { return width_; }
    int height() const { return height_; }

    cairo_surface_t* surface() const { return surface_.get(); }

    // A pixel as 0xAARRGGBB, not premultiplied; (x, y) must lie in the image.
    uint32_t argb(int x, int y) const;
    // The raw rows, for comparing two renders byte for byte.
    std::vector<uint8_t> bytes() const;

    // The picture as PNG: RGB when it is opaque throughout, else RGBA, with
    // the colours unpremultiplied as Cairo's own writer does.
    std::vector<uint8_t> png() const;
    std::vector<uint8_t> png(const PngSettings& settings) const;
    // Writes the PNG to `path` (the file is created or replaced; no folder is
    // created). Throws RenderError with the reason when the file cannot be
    // written, and leaves no partial file behind.
    void write_png(const std::string& path) const;

private:
    struct SurfaceDeleter {
        void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
    };
    int width_, height_;
    std::unique_ptr<cairo_surface_t, SurfaceDeleter> surface_;
};

// [SECTION] Renderer ---------------------------------------------------------------------

class Renderer {
public:
    explicit Renderer(const BitmapStore& bitmaps);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Draws the frame with its top-left corner at the user-space origin of `cr`,
    // one unit per gauge pixel, clipped to the gauge's rectangle. Throws
    // RenderError when a bitmap the frame names is missing or cannot be read.
    void draw(cairo_t* cr, const Frame& frame) const;

    // Draws the frame scaled into the rectangle (x, y, width, height) of `cr`.
    void draw_at(cairo_t* cr, const Frame& frame, double x, double y, double width, double height) const;
    // Only the items [first, last) of the frame, clipped and placed as draw_at
    // places the whole frame: drawing a frame's items in two such calls gives
    // the same pixels as drawing them in one.
    void draw_items_at(cairo_t* cr, const Frame& frame, size_t first, size_t last, double x, double y, double width,
                       double height) const;

    // The frame alone on a transparent picture, at its own size or scaled to
    // width x height.
    Image render(const Frame& frame) const;
    Image render(const Frame& frame, int width, int height) const;

private:
    struct SurfaceDeleter {
        void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
    };
    using Surface = std::unique_ptr<cairo_surface_t, SurfaceDeleter>;
    enum class Use { Opaque, BlackTransparent, Mask, Cropped };

    // A bitmap as a surface. A see-through picture is cropped to its visible
    // pixels plus a margin the filter never reaches across, once, when it is
    // made; (x, y) is where the crop starts in the picture.
    struct Cut {
        cairo_surface_t* surface = nullptr;
        int x = 0, y = 0;
        int width = 0, height = 0;  // of the whole picture
    };

    Cut surface(int32_t id, Use use, const Frame& frame, const FrameItem& item) const;
    Cut see_through(cairo_t* cr, int32_t id, const Frame& frame, const FrameItem& item) const;
    Cut picture(cairo_t* cr, const FrameItem& item, const Frame& frame) const;
    void draw_bitmap_at(cairo_t* cr, const Cut& s, double x, double y) const;
    void draw_range(cairo_t* cr, const Frame& frame, size_t first, size_t last) const;
    void draw_needle(cairo_t* cr, const Frame& frame, const FrameItem& item) const;
    void draw_masked(cairo_t* cr, const Frame& frame, const FrameItem& item) const;
    void draw_string(cairo_t* cr, const FrameItem& item) const;

    const BitmapStore& bitmaps_;
    struct Cached {
        Surface surface;
        Cut cut;
    };
    mutable std::map<std::pair<int32_t, Use>, Cached> cache_;

    // A needle's (cropped) picture shrunk once to the size it is drawn at, so
    // a frame only turns it: turning a picture is cheap, shrinking it while
    // turning is not. By bitmap, see-through or not, and scale (1/1024ths).
    struct Shrunk {
        Surface surface;
        double sx = 1, sy = 1;
    };
    const Shrunk& shrunk(const Cut& cut, int32_t id, bool see_through, double sx, double sy) const;
    mutable std::map<std::tuple<int32_t, bool, long, long>, Shrunk> shrunk_;

};

// [SECTION] PanelCanvas ----------------------------------------------------------------

// A rectangle of a picture, in its pixels.
struct PixelRect {
    int x = 0, y = 0, width = 0, height = 0;
    friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

// A panel window drawn frame after frame. Each gauge's leading static images
// (its face) are drawn once at the gauge's place and scale and kept as pixels;
// a frame copies them back and draws only the items above them, and a gauge
// whose moving items are as they were is not touched at all. The pixels are
// exactly those of drawing every frame afresh: the same calls with the same
// transform draw everything, the kept pixels are only copied back.
//
// Gauges whose rectangles share a pixel cannot keep their faces apart, so a
// canvas with such gauges draws every frame afresh (still correct, only slower).
//
//   PanelCanvas canvas(renderer, 1920, 1060, 1.0, [](cairo_t* cr) { ... window colour ... });
//   int asi = canvas.add_gauge(20, 20, 230, 230);   // panel units; times the scale on the picture
//   canvas.draw({&frame_of_asi});                    // one frame per gauge, in add order
//   for (const PixelRect& r : canvas.dirty()) ...    // repaint only these
class PanelCanvas {
public:
    // A window of width x height pixels. `backdrop` paints what lies under the
    // gauges (the window's colour, other modules' boxes), in pixels, once.
    PanelCanvas(const Renderer& renderer, int width, int height, double scale,
                const std::function<void(cairo_t*)>& backdrop);
    ~PanelCanvas();
    PanelCanvas(const PanelCanvas&) = delete;
    PanelCanvas& operator=(const PanelCanvas&) = delete;

    // A gauge at (x, y, width, height) in panel units; returns its number.
    int add_gauge(double x, double y, double width, double height);

    // Draws one frame per gauge, in the order they were added (a null frame
    // leaves its gauge's rectangle as the backdrop). Throws RenderError as
    // Renderer::draw does; the canvas is then drawn afresh next time.
    void draw(const std::vector<const Frame*>& frames);

    const Image& image() const { return image_; }
    // The rectangles the latest draw() changed (the whole window when it drew
    // afresh), none overlapping; empty when nothing moved.
    const std::vector<PixelRect>& dirty() const { return dirty_; }
    // The next draw() draws everything afresh.
    void invalidate() { fresh_ = false; }

private:
    struct Gauge {
        double x, y, width, height;  // panel units
        PixelRect pixels;            // the pixels it touches
        Frame last;                  // what it showed
        bool drawn = false;
        size_t face_items = 0;       // its leading static images
        std::unique_ptr<Image> face; // the pixels of its rectangle with the face drawn
        bool face_kept = false;      // `face` holds the face of `last`
    };

    void draw_fresh(const std::vector<const Frame*>& frames);
    void draw_gauge(Gauge& g, const Frame& frame, bool draw_face, bool keep_face);
    void copy(const Image& from, const PixelRect& from_rect, Image& to, const PixelRect& to_rect) const;

    const Renderer& renderer_;
    double scale_;
    Image image_;
    Image backdrop_;
    std::vector<Gauge> gauges_;
    std::vector<PixelRect> dirty_;
    bool fresh_ = false;
    bool overlapping_ = false;
    bool drawn_before_ = false;
    cairo_t* cr_ = nullptr;
};

// The Windows DrawText flags the string elements use.
namespace drawtext {
constexpr uint32_t kCenter = 0x1;
constexpr uint32_t kRight = 0x2;
constexpr uint32_t kVCenter = 0x4;
constexpr uint32_t kBottom = 0x8;
constexpr uint32_t kSingleLine = 0x20;
}  // namespace drawtext

// Colours in records are 0x00BBGGRR.
inline double colour_red(uint32_t c) { return (c & 0xff) / 255.0; }
inline double colour_green(uint32_t c) { return ((c >> 8) & 0xff) / 255.0; }
inline double colour_blue(uint32_t c) { return ((c >> 16) & 0xff) / 255.0; }

}  // namespace wex
