// host/render/renderer.h — a Frame into pixels, with Cairo.
//
// Index
//   [SECTION] Renderer: draws frames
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
#include <optional>
#include <stdexcept>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "host/render/bitmaps.h"
#include "host/render/image.h"
#include "host/runtime/frame.h"

namespace wex {

// [SECTION] Renderer ---------------------------------------------------------------------

class Renderer {
public:
    explicit Renderer(const BitmapStore& bitmaps);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // A renderer for another thread that shares this one's pictures (the
    // bitmaps as surfaces, their crops, needles shrunk once, faces laid on the
    // pixel grid): whichever renderer first needs one makes it, once, and every
    // other reads it. A renderer itself is for one thread at a time; renderers
    // made from one another may draw at the same time, each on its own cairo_t.
    std::unique_ptr<Renderer> sibling() const;
    // Bytes of the pictures this renderer and its siblings share.
    size_t shared_bytes() const;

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

    // Still pictures drawn through Cairo's GOOD filter each time, as the
    // renderer drew them before it laid them on the pixel grid once. Slower; for measuring the
    // difference (tests/render/placed_pictures_test.cpp).
    void set_cairo_filtering(bool on) { cairo_filtering_ = on; }
    // Turned needles and masked pictures composited by the renderer itself
    // (the default), or by Cairo. The bytes are the same either way: the
    // renderer samples and blends exactly as Cairo and its pixman would, and
    // leaves to them whatever it does not repeat exactly. For tests.
    void set_own_compositing(bool on) { own_compositing_ = on; }

    // The frame alone on a transparent picture, at its own size or scaled to
    // width x height.
    Image render(const Frame& frame) const;
    Image render(const Frame& frame, int width, int height) const;

    struct SurfaceDeleter {
        void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
    };
    using Surface = std::unique_ptr<cairo_surface_t, SurfaceDeleter>;
    struct Store;  // the shared pictures
    // A clip's box as Cairo holds it: 24.8 fixed point, device pixels.
    struct ClipBox {
        int32_t left = 0, top = 0, right = 0, bottom = 0;
    };

private:
    enum class Use { Opaque, BlackTransparent, Mask };

    Renderer(const BitmapStore& bitmaps, std::shared_ptr<Store> store);

    // A bitmap as a surface. A see-through picture is cropped to its visible
    // pixels plus a margin the filter never reaches across, once, when it is
    // made; (x, y) is where the crop starts in the picture. `surface` is this
    // renderer's own view of the shared picture `shared` (Cairo sources are
    // not for several threads at once; their pixels are).
    struct Cut {
        cairo_surface_t* surface = nullptr;
        const void* shared = nullptr;
        int x = 0, y = 0;
        int width = 0, height = 0;  // of the whole picture
    };
    // A bitmap as `use` draws it, whole and cropped (the crop is the whole
    // picture when most of it shows).
    struct Converted {
        Surface whole_view, crop_view;
        Cut whole, crop;
    };

    const Converted& converted(int32_t id, Use use, const Frame& frame, const FrameItem& item) const;
    Cut surface(int32_t id, Use use, const Frame& frame, const FrameItem& item) const;
    Cut see_through(cairo_t* cr, int32_t id, const Frame& frame, const FrameItem& item) const;
    Cut picture(cairo_t* cr, const FrameItem& item, const Frame& frame) const;
    void draw_bitmap_at(cairo_t* cr, const Cut& s, double x, double y, bool still) const;
    void draw_range(cairo_t* cr, const Frame& frame, size_t first, size_t last) const;
    void draw_needle(cairo_t* cr, const Frame& frame, const FrameItem& item) const;
    void draw_masked(cairo_t* cr, const Frame& frame, const FrameItem& item) const;
    void draw_string(cairo_t* cr, const FrameItem& item) const;

    const BitmapStore& bitmaps_;
    std::shared_ptr<Store> store_;  // outlives the views below, which show its pixels
    bool cairo_filtering_ = false;
    bool own_compositing_ = true;
    // While a frame's items are drawn: the gauge's clip, when it is one
    // rectangle (what compositing turned pictures here needs).
    mutable std::optional<ClipBox> own_clip_;
    // This renderer's views of the shared pictures it has drawn, by the same
    // keys as the store's.
    mutable std::map<std::pair<int32_t, Use>, Converted> converted_;

    // A needle's (cropped) picture shrunk once to the size it is drawn at, so
    // a frame only turns it: turning a picture is cheap, shrinking it while
    // turning is not. By bitmap, see-through or not, padded at its edges or
    // not (a sprite's texture), and scale (1/1024ths).
    struct Shrunk {
        Surface surface;
        double sx = 1, sy = 1;
    };
    const Shrunk& shrunk(const Cut& cut, int32_t id, bool see_through, double sx, double sy, bool pad = false) const;
    mutable std::map<std::tuple<int32_t, int, long, long>, Shrunk> shrunk_;

    // A picture that does not move on the gauge (a face, a mask), resampled
    // once onto the device's pixel grid at the scale and sub-pixel place it is
    // drawn at, so a frame composites it without a filter. Only for shrinking
    // transforms without a turn; null otherwise. By the picture, the scale and
    // the place's fraction (1/64ths of a pixel).
    struct Placed {
        cairo_surface_t* surface = nullptr;
        int x = 0, y = 0;  // device pixels
        const void* shared = nullptr;
    };
    Placed placed(cairo_t* cr, const Cut& cut, double x, double y, bool pad) const;
    mutable std::map<std::tuple<const void*, double, double, int, int>, std::pair<Surface, const void*>> placed_;

    // A mask's rows as the spans of pixels that are not clear, worked out once
    // (by the shared picture) when a masked picture first needs them.
    struct Spans;
    const Spans& spans(const void* shared, cairo_surface_t* view) const;
    mutable std::map<const void*, const Spans*> spans_;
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
