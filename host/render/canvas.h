// host/render/canvas.h — a window of gauges, redrawn only where it moved.
#pragma once

#include <cairo.h>

#include <functional>
#include <memory>
#include <vector>

#include "host/render/renderer.h"

namespace wex {

// The one rule for "this gauge's frame changed": two items, or two frames,
// that carry the same drawn fields draw the same pixels. Every field the
// runtime fills is compared, the element's place in its chain included, so a
// change the renderer may come to draw is never missed.
bool same_drawing(const FrameItem& a, const FrameItem& b);
bool same_picture(const Frame& a, const Frame& b);

// A panel window drawn frame after frame. Each gauge's leading static images
// (its face) are drawn once at the gauge's place and scale and kept as pixels;
// a frame copies them back and draws only the items above them, and a gauge
// whose moving items are as they were is not touched at all. The pixels are
// exactly those of drawing every frame afresh: the same calls with the same
// transform draw everything, the kept pixels are only copied back.
//
// Gauges whose rectangles share a pixel cannot keep their faces apart, so a
// canvas with such gauges draws every frame afresh (still correct, only slower)
// and keeps no faces. A face is kept at the size of what shows of its gauge
// on the window.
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

    // A canvas of the same window and gauges drawing with `renderer` (another
    // thread's, say), sharing this one's backdrop, which neither changes.
    std::unique_ptr<PanelCanvas> sibling(const Renderer& renderer) const;

    // Faces kept (the default) or not: without, every frame of a gauge that
    // moved draws its face again; the pixels are the same.
    void set_keep_faces(bool keep);
    bool keeps_faces() const { return keep_faces_ && !overlapping_; }
    // Bytes of the picture this canvas draws on, and of the faces it keeps
    // (or would keep, once drawn twice), apart from the shared backdrop.
    size_t picture_bytes() const;
    size_t face_bytes() const;

    // A gauge at (x, y, width, height) in panel units; returns its number.
    int add_gauge(double x, double y, double width, double height);
    // Gauge `index` put at a new place or size (a layout edit): the next draw
    // restores the backdrop where it was and draws it where it is, and
    // touches no other gauge unless gauges overlap.
    void move_gauge(int index, double x, double y, double width, double height);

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
        size_t face_items = 0;        // its leading static images
        std::unique_ptr<Image> face;  // the pixels of its rectangle with the face drawn: always `pixels`' size
        bool face_kept = false;       // `face` holds the face of `last`
    };

    PanelCanvas(const PanelCanvas& from, const Renderer& renderer);
    void draw_fresh(const std::vector<const Frame*>& frames);
    void place(Gauge& g, double x, double y, double width, double height) const;
    void draw_gauge(Gauge& g, const Frame& frame, bool draw_face, bool keep_face);
    void copy(const Image& from, const PixelRect& from_rect, Image& to, const PixelRect& to_rect) const;
    void restore_backdrop(const PixelRect& r);
    void add_dirty(PixelRect r);

    const Renderer& renderer_;
    double scale_;
    Image image_;
    std::shared_ptr<const Image> backdrop_;  // flushed once, then only read
    std::vector<Gauge> gauges_;
    std::vector<PixelRect> dirty_;
    std::vector<PixelRect> left_;  // where moved gauges were, for the next draw's dirty list
    bool fresh_ = false;
    bool overlapping_ = false;
    bool drawn_before_ = false;
    bool keep_faces_ = true;
    cairo_t* cr_ = nullptr;
};

}  // namespace wex
