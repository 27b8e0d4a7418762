// host/render/renderer.cpp — Cairo drawing of frames.
//
// Index
//   [SECTION] Fonts
//   [SECTION] Bitmaps as Cairo surfaces
//   [SECTION] Elements
//   [SECTION] Compositing turned pictures
//   [SECTION] Needles, masked pictures, strings
//   [SECTION] Frames
#include "host/render/renderer.h"

#include "host/simulator/letter_case.h"
#include "host/simulator/names.h"
#include "resources/fonts.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <cfloat>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <optional>
#include <sstream>

#include <pixman.h>

namespace wex {
namespace {

// [SECTION] Fonts ----------------------------------------------------------------------

// The faces the module's string records name, mapped to the shared faces:
// "Quartz" (any case) is a seven-segment display face, "Tahoma" a plain sans.
// A missing file falls back to fontconfig's match, so text still shows.
struct FontChoice {
    fonts::Face face;
    bool seven_segment;
};

// Letters seven segments cannot draw (an X would read as an H): a segment
// display that must show them, as the TACAN's mode letters, has fourteen.
bool needs_fourteen_segments(const std::string& text) {
    return text.find_first_of("KMVWXYZkmvwxyz") != std::string::npos;
}

FontChoice choose_font(const std::string& face, int weight, const std::string& text) {
    const std::string lower = lower_case(face);
    const bool bold = weight >= 600;
    if (lower == "quartz" && needs_fourteen_segments(text))
        return {bold ? fonts::Face::FourteenSegmentBold : fonts::Face::FourteenSegment, true};
    if (lower == "quartz") return {bold ? fonts::Face::SevenSegmentBold : fonts::Face::SevenSegment, true};
    return {bold ? fonts::Face::SansBold : fonts::Face::Sans, false};
}

bool is_fourteen_segment(fonts::Face face) {
    return face == fonts::Face::FourteenSegment || face == fonts::Face::FourteenSegmentBold;
}

void set_font(cairo_t* cr, cairo_font_face_t* face, double size) { fonts::use(cr, face, size); }

void set_colour(cairo_t* cr, uint32_t c, double alpha = 1.0) {
    cairo_set_source_rgba(cr, colour_red(c), colour_green(c), colour_blue(c), alpha);
}

}  // namespace

// [SECTION] Bitmaps as Cairo surfaces -------------------------------------------------------

namespace {

// Values made once, by whichever thread first asks for one, while others
// asking for the same key wait for it (different keys are made at the same
// time). A value, once there, is never changed or removed. A make that throws
// leaves no value, and the next ask tries again.
template <class Key, class Value>
class OnceMap {
public:
    template <class Make>
    const Value& get(const Key& key, Make&& make) {
        std::unique_lock lock(mutex_);
        std::unique_ptr<Slot>& slot = slots_[key];
        if (!slot) slot = std::make_unique<Slot>();
        Slot* s = slot.get();
        made_.wait(lock, [s] { return !s->busy; });
        if (s->value) return *s->value;
        s->busy = true;
        lock.unlock();
        try {
            Value v = make();
            lock.lock();
            s->value.emplace(std::move(v));
        } catch (...) {
            if (!lock.owns_lock()) lock.lock();
            s->busy = false;
            made_.notify_all();
            throw;
        }
        s->busy = false;
        made_.notify_all();
        return *s->value;
    }

private:
    struct Slot {
        bool busy = false;
        std::optional<Value> value;
    };
    std::mutex mutex_;
    std::condition_variable made_;
    std::map<Key, std::unique_ptr<Slot>> slots_;
};

size_t bytes_of(cairo_surface_t* s) {
    return s ? static_cast<size_t>(cairo_image_surface_get_stride(s)) *
                   static_cast<size_t>(cairo_image_surface_get_height(s))
             : 0;
}

// A surface of its own over the pixels of `shared`, which only ever reads them.
Renderer::Surface view_of(cairo_surface_t* shared) {
    Renderer::Surface v(cairo_image_surface_create_for_data(cairo_image_surface_get_data(shared),
                                                            cairo_image_surface_get_format(shared),
                                                            cairo_image_surface_get_width(shared),
                                                            cairo_image_surface_get_height(shared),
                                                            cairo_image_surface_get_stride(shared)));
    if (cairo_surface_status(v.get()) != CAIRO_STATUS_SUCCESS) throw RenderError("out of memory for a picture");
    return v;
}

}  // namespace

// The pictures renderers made from one another share. Made once (see
// OnceMap), then read only: their pixels are read by every sibling's own
// views, and no cairo_t ever draws with or onto these surfaces once they are
// in the store.
struct Renderer::Store {
    struct Picture {
        Surface whole, crop;  // crop null: the whole serves as the crop
        int cx = 0, cy = 0, width = 0, height = 0;
    };
    struct Small {
        Surface surface;
        double sx = 1, sy = 1;
    };
    OnceMap<std::pair<int32_t, int>, Picture> pictures;
    OnceMap<std::tuple<int32_t, int, long, long>, Small> shrunk;
    OnceMap<std::tuple<const void*, double, double, int, int>, Surface> placed;
    OnceMap<const void*, Spans> spans;
    std::atomic<size_t> bytes{0};
};

struct Renderer::Spans {
    std::vector<std::pair<int, int>> rows;  // [first, end) of each row's pixels that are not clear
};

Renderer::Renderer(const BitmapStore& bitmaps) : Renderer(bitmaps, std::make_shared<Store>()) {}
Renderer::Renderer(const BitmapStore& bitmaps, std::shared_ptr<Store> store)
    : bitmaps_(bitmaps), store_(std::move(store)) {}
Renderer::~Renderer() = default;

std::unique_ptr<Renderer> Renderer::sibling() const {
    auto r = std::unique_ptr<Renderer>(new Renderer(bitmaps_, store_));
    r->cairo_filtering_ = cairo_filtering_;
    r->own_compositing_ = own_compositing_;
    return r;
}

size_t Renderer::shared_bytes() const { return store_->bytes.load(); }

namespace {
// The crop keeps this many see-through pixels around what shows: the filter
// reads at most that far across an edge while the picture is drawn at a
// quarter of its size or larger. Smaller, the whole picture is drawn.
constexpr int kCropMargin = 8;
constexpr double kCropMinScale = 0.25;

// The smaller of the two axis scales of the current transform.
double device_scale(cairo_t* cr) {
    cairo_matrix_t m;
    cairo_get_matrix(cr, &m);
    return std::min(std::hypot(m.xx, m.yx), std::hypot(m.xy, m.yy));
}
}  // namespace

namespace {
// The pixels of a bitmap as a surface, and its crop (see Converted).
Renderer::Store::Picture make_picture(const BitmapStore& bitmaps, int32_t id, bool mask, bool opaque,
                                      const Frame& frame, const FrameItem& item) {
    using Surface = Renderer::Surface;
    const Bitmap* b = nullptr;
    try {
        b = bitmaps.get(id);
    } catch (const BitmapError& e) {
        throw RenderError(e.what());
    }
    if (!b)
        throw RenderError(frame.gauge + ": element " + std::to_string(item.element_index) + " needs bitmap " +
                          hex(static_cast<uint32_t>(id)) + ", which is not among the bitmaps of " + bitmaps.origin());

    const cairo_format_t format = mask ? CAIRO_FORMAT_A8 : CAIRO_FORMAT_ARGB32;
    // Every pixel is written below, so the surfaces are not cleared first.
    Surface s(unfilled_surface(format, b->width, b->height));
    if (cairo_surface_status(s.get()) != CAIRO_STATUS_SUCCESS)
        throw RenderError("out of memory for bitmap " + hex(static_cast<uint32_t>(id)));
    cairo_surface_flush(s.get());
    unsigned char* data = cairo_image_surface_get_data(s.get());
    const int stride = cairo_image_surface_get_stride(s.get());
    int x0 = b->width, y0 = b->height, x1 = -1, y1 = -1;  // what shows
    for (int y = 0; y < b->height; ++y) {
        unsigned char* row = data + static_cast<size_t>(y) * stride;
        const uint32_t* in = b->pixels.data() + static_cast<size_t>(y) * b->width;
        if (opaque) {
            opaque_row(in, b->width, reinterpret_cast<uint32_t*>(row));
            continue;
        }
        const Shows shows =
            mask ? mask_row(in, b->width, row) : see_through_row(in, b->width, reinterpret_cast<uint32_t*>(row));
        if (shows.first > shows.last) continue;
        x0 = std::min(x0, shows.first);
        x1 = std::max(x1, shows.last);
        y0 = std::min(y0, y);
        y1 = y;
    }
    cairo_surface_mark_dirty(s.get());

    Renderer::Store::Picture made;
    made.width = b->width;
    made.height = b->height;
    made.whole = std::move(s);
    if (opaque) return made;

    // The cropped copy. A mask is cropped to its window
    // exactly: outside it the mask is clear, as it is beyond the surface.
    const int margin = mask ? 0 : kCropMargin;
    const int bytes_per_pixel = mask ? 1 : 4;
    if (x1 < 0) {
        x0 = y0 = 0;
        x1 = y1 = -1;
    }
    const int cx = std::max(0, x0 - margin), cy = std::max(0, y0 - margin);
    const int cw = std::max(1, std::min(b->width, x1 + 1 + margin) - cx);
    const int ch = std::max(1, std::min(b->height, y1 + 1 + margin) - cy);
    if (4LL * cw * ch >= 3LL * b->width * b->height) {
        // Most of it shows (a face): the whole picture serves as its crop.
        return made;
    }
    Surface c(unfilled_surface(format, cw, ch));
    if (cairo_surface_status(c.get()) != CAIRO_STATUS_SUCCESS)
        throw RenderError("out of memory for bitmap " + hex(static_cast<uint32_t>(id)));
    cairo_surface_flush(c.get());
    unsigned char* cdata = cairo_image_surface_get_data(c.get());
    const int cstride = cairo_image_surface_get_stride(c.get());
    for (int y = 0; y < ch; ++y) {
        if (cy + y < b->height && cx < b->width)
            std::memcpy(cdata + static_cast<size_t>(y) * cstride,
                        data + static_cast<size_t>(cy + y) * stride + static_cast<size_t>(bytes_per_pixel) * cx,
                        static_cast<size_t>(bytes_per_pixel) * std::min(cw, b->width - cx));
    }
    cairo_surface_mark_dirty(c.get());
    made.crop = std::move(c);
    made.cx = cx;
    made.cy = cy;
    return made;
}

}  // namespace

// A bitmap as the element draws it: as it is, with pure black see-through, or as
// an alpha mask that is opaque exactly on (1,1,1).
const Renderer::Converted& Renderer::converted(int32_t id, Use use, const Frame& frame, const FrameItem& item) const {
    const auto key = std::make_pair(id, use);
    if (auto it = converted_.find(key); it != converted_.end()) return it->second;
    const Store::Picture& p = store_->pictures.get(std::make_pair(id, static_cast<int>(use)), [&] {
        Store::Picture made = make_picture(bitmaps_, id, use == Use::Mask, use == Use::Opaque, frame, item);
        store_->bytes += bytes_of(made.whole.get()) + bytes_of(made.crop.get());
        return made;
    });
    Converted c;
    c.whole_view = view_of(p.whole.get());
    c.whole = {c.whole_view.get(), p.whole.get(), 0, 0, p.width, p.height};
    if (p.crop) {
        c.crop_view = view_of(p.crop.get());
        c.crop = {c.crop_view.get(), p.crop.get(), p.cx, p.cy, p.width, p.height};
    } else {
        c.crop = c.whole;
    }
    return converted_.emplace(key, std::move(c)).first->second;
}

Renderer::Cut Renderer::surface(int32_t id, Use use, const Frame& frame, const FrameItem& item) const {
    return converted(id, use, frame, item).whole;
}

Renderer::Cut Renderer::see_through(cairo_t* cr, int32_t id, const Frame& frame, const FrameItem& item) const {
    const Cut whole = surface(id, Use::BlackTransparent, frame, item);
    if (device_scale(cr) < kCropMinScale) return whole;
    return converted_.at(std::make_pair(id, Use::BlackTransparent)).crop;
}

Renderer::Cut Renderer::picture(cairo_t* cr, const FrameItem& item, const Frame& frame) const {
    if (item.image_flags & 0x1) return see_through(cr, item.bitmap, frame, item);
    return surface(item.bitmap, Use::Opaque, frame, item);
}

// [SECTION] Elements ----------------------------------------------------------------------------

void Renderer::draw_bitmap_at(cairo_t* cr, const Cut& s, double x, double y, bool still) const {
    // A picture that stays where it is (a face, an icon's frames) is laid on
    // the pixel grid once; a slider's moves, and is filtered as it is drawn.
    if (const Placed p = still ? placed(cr, s, x, y, false) : Placed{}; p.surface) {
        cairo_save(cr);
        cairo_identity_matrix(cr);
        cairo_set_source_surface(cr, p.surface, p.x, p.y);
        cairo_rectangle(cr, p.x, p.y, cairo_image_surface_get_width(p.surface),
                        cairo_image_surface_get_height(p.surface));
        cairo_fill(cr);
        cairo_restore(cr);
        return;
    }
    cairo_set_source_surface(cr, s.surface, x + s.x, y + s.y);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    cairo_rectangle(cr, x + s.x, y + s.y, cairo_image_surface_get_width(s.surface),
                    cairo_image_surface_get_height(s.surface));
    cairo_fill(cr);
}

namespace {
// Needles drawn at less than this scale are shrunk once, not every frame.
constexpr double kShrinkBelow = 0.8;
}  // namespace

const Renderer::Shrunk& Renderer::shrunk(const Cut& cut, int32_t id, bool see_through, double sx, double sy,
                                         bool pad) const {
    const long qx = std::max(1L, std::lround(sx * 1024)), qy = std::max(1L, std::lround(sy * 1024));
    const auto key = std::make_tuple(id, (see_through ? 1 : 0) | (pad ? 2 : 0), qx, qy);
    if (auto it = shrunk_.find(key); it != shrunk_.end()) return it->second;
    const Store::Small& made = store_->shrunk.get(key, [&] {
        Store::Small out;
        out.sx = qx / 1024.0;
        out.sy = qy / 1024.0;
        const int w = std::max(1, static_cast<int>(std::ceil(cairo_image_surface_get_width(cut.surface) * out.sx)));
        const int h = std::max(1, static_cast<int>(std::ceil(cairo_image_surface_get_height(cut.surface) * out.sy)));
        out.surface.reset(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h));
        if (cairo_surface_status(out.surface.get()) != CAIRO_STATUS_SUCCESS)
            throw RenderError("out of memory for bitmap " + hex(static_cast<uint32_t>(id)));
        // Drawn from this renderer's own view of the picture.
        cairo_t* cr = cairo_create(out.surface.get());
        cairo_scale(cr, out.sx, out.sy);
        cairo_set_source_surface(cr, cut.surface, 0, 0);
        cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
        if (pad) cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
        cairo_paint(cr);
        cairo_destroy(cr);
        cairo_surface_flush(out.surface.get());
        store_->bytes += bytes_of(out.surface.get());
        return out;
    });
    Shrunk mine;
    mine.surface = view_of(made.surface.get());
    mine.sx = made.sx;
    mine.sy = made.sy;
    return shrunk_.emplace(key, std::move(mine)).first->second;
}

namespace {
// Below this scale a picture is averaged over each device pixel's area (a box
// filter, as Cairo's GOOD filter shrinks); from it up to 1 it is sampled
// bilinearly at the pixel centres, as GOOD then does.
constexpr double kBoxBelow = 1 / 1.35;
// The place's fraction of a pixel is kept to this many steps.
constexpr int kPlaceSteps = 64;

// A picture being shrunk is a BasicPicture of premultiplied ARGB32 words
// (uint32_t) or of A8 bytes (uint8_t); either way a pixel's channels are its
// bytes, sizeof(Pixel) of them.
template <class Pixel>
const uint8_t* bytes_of_row(const BasicPicture<Pixel>& p, int y) {
    return reinterpret_cast<const uint8_t*>(p.row(y));
}

// Each 2x2 block (or 2x1, 1x2) averaged into one pixel; beyond the picture is
// clear, or (pad) the edge repeated. Kept out of line, as resample() is:
// inlined into placed() the two compile to more instructions (render_one_shot
// of scripts/bench.sh --counts).
template <class Pixel>
[[gnu::noinline]] BasicPicture<Pixel> halve(const BasicPicture<Pixel>& in, bool across, bool down, bool pad) {
    auto out =
        BasicPicture<Pixel>::sized(across ? (in.width + 1) / 2 : in.width, down ? (in.height + 1) / 2 : in.height);
    constexpr int c = sizeof(Pixel);
    const int n = (across ? 2 : 1) * (down ? 2 : 1);
    for (int y = 0; y < out.height; ++y) {
        const int y0 = down ? 2 * y : y;
        const int y1 = down ? (2 * y + 1 < in.height ? 2 * y + 1 : (pad ? in.height - 1 : -1)) : -1;
        const uint8_t* r0 = bytes_of_row(in, y0);
        const uint8_t* r1 = y1 >= 0 ? bytes_of_row(in, y1) : nullptr;
        auto* o = reinterpret_cast<uint8_t*>(out.row(y));
        int x = 0;
        if (c == 4 && across && down && r1) {
            // Whole 2x2 blocks, a pixel's channels as two lanes of a word.
            constexpr uint32_t kLanes = 0x00ff00ffu;
            for (; 2 * x + 1 < in.width; ++x) {
                uint32_t p[4];
                std::memcpy(p, r0 + 8 * x, 8);
                std::memcpy(p + 2, r1 + 8 * x, 8);
                const uint32_t rb = (p[0] & kLanes) + (p[1] & kLanes) + (p[2] & kLanes) + (p[3] & kLanes) + 0x00020002u;
                const uint32_t ag = ((p[0] >> 8) & kLanes) + ((p[1] >> 8) & kLanes) + ((p[2] >> 8) & kLanes) +
                                    ((p[3] >> 8) & kLanes) + 0x00020002u;
                const uint32_t v = ((rb >> 2) & kLanes) | (((ag >> 2) & kLanes) << 8);
                std::memcpy(o + 4 * x, &v, 4);
            }
        }
        for (; x < out.width; ++x) {
            const int x0 = across ? 2 * x : x;
            const int x1 = across ? (2 * x + 1 < in.width ? 2 * x + 1 : (pad ? in.width - 1 : -1)) : -1;
            for (int k = 0; k < c; ++k) {
                unsigned sum = r0[x0 * c + k];
                if (x1 >= 0) sum += r0[x1 * c + k];
                if (r1) {
                    sum += r1[x0 * c + k];
                    if (x1 >= 0) sum += r1[x1 * c + k];
                }
                o[x * c + k] = static_cast<uint8_t>((sum + n / 2) / n);
            }
        }
    }
    return out;
}

// One axis of a resampling: output pixel i takes `count[i]` source pixels from
// `first[i]`, weighted in 256ths (summing to 256 inside the picture).
struct Taps {
    int per = 0;
    std::vector<int> first, count;
    std::vector<int> weight;
};

// Output pixel i covers [i, i + 1) of the device; source pixel k covers
// [offset + k * scale, offset + (k + 1) * scale). Below kBoxBelow each output
// pixel averages the source over its area; from it up to 1 it samples
// bilinearly at its centre. Beyond the source it is clear, or (pad) the edge
// pixel repeated.
Taps axis_taps(int src, int dst, double scale, double offset, bool pad) {
    Taps t;
    const bool box = scale < kBoxBelow;
    t.per = box ? static_cast<int>(std::ceil(1 / scale)) + 1 : 2;
    t.first.assign(static_cast<size_t>(dst), 0);
    t.count.assign(static_cast<size_t>(dst), 0);
    t.weight.assign(static_cast<size_t>(dst) * t.per, 0);
    std::vector<double> raw(static_cast<size_t>(t.per) + 1), folded(static_cast<size_t>(t.per) + 1);
    for (int i = 0; i < dst; ++i) {
        int k0, k1;
        if (box) {
            const double u0 = (i - offset) / scale, u1 = (i + 1 - offset) / scale;
            k0 = static_cast<int>(std::floor(u0));
            k1 = std::min(static_cast<int>(std::ceil(u1)), k0 + t.per);  // exclusive
            for (int k = k0; k < k1; ++k)
                raw[static_cast<size_t>(k - k0)] = (std::min<double>(k + 1, u1) - std::max<double>(k, u0)) * scale;
        } else {
            const double c = (i + 0.5 - offset) / scale - 0.5;
            k0 = static_cast<int>(std::floor(c));
            k1 = k0 + 2;
            raw[0] = 1 - (c - k0);
            raw[1] = c - k0;
        }
        // Fold what lies beyond the source onto its edge, or drop it.
        int lo = std::max(0, k0), hi = std::min(src, k1);
        if (pad) {
            lo = std::clamp(k0, 0, src - 1);
            hi = std::max(lo + 1, std::clamp(k1, 1, src));
        }
        if (hi <= lo) continue;
        std::fill(folded.begin(), folded.end(), 0.0);
        double total = 0;
        for (int k = k0; k < k1; ++k) {
            const int at = pad ? std::clamp(k, lo, hi - 1) : k;
            if (at < lo || at >= hi) continue;
            folded[static_cast<size_t>(at - lo)] += raw[static_cast<size_t>(k - k0)];
            total += raw[static_cast<size_t>(k - k0)];
        }
        const int n = std::min(t.per, hi - lo);
        t.first[static_cast<size_t>(i)] = lo;
        t.count[static_cast<size_t>(i)] = n;
        // In 256ths, the rounding left on the largest, so a flat area stays flat.
        int* w = &t.weight[static_cast<size_t>(i) * t.per];
        int sum = 0, largest = 0;
        for (int k = 0; k < n; ++k) {
            w[k] = static_cast<int>(std::lround(folded[static_cast<size_t>(k)] * 256));
            sum += w[k];
            if (w[k] > w[largest]) largest = k;
        }
        w[largest] += static_cast<int>(std::lround(std::min(total, 1.0) * 256)) - sum;
    }
    return t;
}

// `in` resampled onto tx x ty output pixels: across each row, then down each
// column. A pixel's four channels go as two 16-bit lanes of a word each.
template <class Pixel>
[[gnu::noinline]] void resample(const BasicPicture<Pixel>& in, unsigned char* dst, int dst_stride, const Taps& tx,
                                const Taps& ty) {
    const int dw = static_cast<int>(tx.first.size()), dh = static_cast<int>(ty.first.size());
    constexpr int c = sizeof(Pixel);
    std::vector<uint32_t> across(static_cast<size_t>(in.height) * dw * (c == 4 ? 2 : 1));
    for (int y = 0; y < in.height; ++y) {
        const uint8_t* row = bytes_of_row(in, y);
        if (c == 4) {
            uint32_t* out = &across[static_cast<size_t>(y) * dw * 2];
            for (int i = 0; i < dw; ++i) {
                const int* wt = &tx.weight[static_cast<size_t>(i) * tx.per];
                const auto* p = reinterpret_cast<const uint32_t*>(row) + tx.first[static_cast<size_t>(i)];
                uint32_t ag = 0, rb = 0;
                for (int n = 0; n < tx.count[static_cast<size_t>(i)]; ++n) {
                    uint32_t v;
                    std::memcpy(&v, p + n, 4);
                    rb += (v & 0x00ff00ffu) * static_cast<uint32_t>(wt[n]);
                    ag += ((v >> 8) & 0x00ff00ffu) * static_cast<uint32_t>(wt[n]);
                }
                // Back to 8 bits a lane, rounded: the vertical pass weighs again.
                out[2 * i] = ((rb + 0x00800080u) >> 8) & 0x00ff00ffu;
                out[2 * i + 1] = ((ag + 0x00800080u) >> 8) & 0x00ff00ffu;
            }
        } else {
            uint32_t* out = &across[static_cast<size_t>(y) * dw];
            for (int i = 0; i < dw; ++i) {
                const int* wt = &tx.weight[static_cast<size_t>(i) * tx.per];
                const uint8_t* p = row + tx.first[static_cast<size_t>(i)];
                uint32_t a = 0;
                for (int n = 0; n < tx.count[static_cast<size_t>(i)]; ++n) a += p[n] * static_cast<uint32_t>(wt[n]);
                out[i] = (a + 128) >> 8;
            }
        }
    }
    const int lanes = c == 4 ? 2 : 1;
    std::vector<uint32_t> sum(static_cast<size_t>(dw) * lanes);
    for (int j = 0; j < dh; ++j) {
        std::fill(sum.begin(), sum.end(), 0u);
        const int* wt = &ty.weight[static_cast<size_t>(j) * ty.per];
        for (int n = 0; n < ty.count[static_cast<size_t>(j)]; ++n) {
            const uint32_t* in_row = &across[static_cast<size_t>(ty.first[static_cast<size_t>(j)] + n) * dw * lanes];
            const auto w = static_cast<uint32_t>(wt[n]);
            for (size_t i = 0; i < sum.size(); ++i) sum[i] += in_row[i] * w;
        }
        unsigned char* out = dst + static_cast<size_t>(j) * dst_stride;
        if (c == 4) {
            auto* px = reinterpret_cast<uint32_t*>(out);
            for (int i = 0; i < dw; ++i) {
                const uint32_t rb = ((sum[2 * static_cast<size_t>(i)] + 0x00800080u) >> 8) & 0x00ff00ffu;
                const uint32_t ag = ((sum[2 * static_cast<size_t>(i) + 1] + 0x00800080u) >> 8) & 0x00ff00ffu;
                const uint32_t a = ag >> 16;
                // Premultiplied: no colour above its alpha (rounding may leave one).
                const uint32_t r = std::min(rb >> 16, a), g = std::min(ag & 0xff, a), b = std::min(rb & 0xff, a);
                px[i] = a << 24 | r << 16 | g << 8 | b;
            }
        } else {
            for (int i = 0; i < dw; ++i)
                out[i] = static_cast<unsigned char>(std::min(255u, (sum[static_cast<size_t>(i)] + 128) >> 8));
        }
    }
}
}  // namespace

Renderer::Placed Renderer::placed(cairo_t* cr, const Cut& cut, double x, double y, bool pad) const {
    if (cairo_filtering_) return {};
    cairo_matrix_t m;
    cairo_get_matrix(cr, &m);
    // Only a shrink along the axes: a turn, a mirror or an enlargement keeps
    // Cairo's own filter (which at scale 1 and above is what this would be).
    if (m.xy != 0 || m.yx != 0 || !(m.xx > 0) || !(m.yy > 0) || m.xx > 1 || m.yy > 1 || std::max(m.xx, m.yy) > 0.999)
        return {};
    const double left = m.x0 + m.xx * (x + cut.x), top = m.y0 + m.yy * (y + cut.y);
    if (!std::isfinite(left) || !std::isfinite(top) || std::fabs(left) > 1e7 || std::fabs(top) > 1e7) return {};
    int ix = static_cast<int>(std::floor(left)), iy = static_cast<int>(std::floor(top));
    int fx = static_cast<int>(std::lround((left - ix) * kPlaceSteps)),
        fy = static_cast<int>(std::lround((top - iy) * kPlaceSteps));
    if (fx == kPlaceSteps) ++ix, fx = 0;
    if (fy == kPlaceSteps) ++iy, fy = 0;
    const auto key = std::make_tuple(cut.shared, m.xx, m.yy, fx, fy);
    auto it = placed_.find(key);
    if (it == placed_.end()) {
        const Surface& made = store_->placed.get(key, [&] {
            const int w = cairo_image_surface_get_width(cut.surface), h = cairo_image_surface_get_height(cut.surface);
            const double ox = static_cast<double>(fx) / kPlaceSteps, oy = static_cast<double>(fy) / kPlaceSteps;
            const int dw = static_cast<int>(std::ceil(ox + w * m.xx)) + 1,
                      dh = static_cast<int>(std::ceil(oy + h * m.yy)) + 1;
            const cairo_format_t format = cairo_image_surface_get_format(cut.surface);
            Surface out(cairo_image_surface_create(format, dw, dh));
            if (cairo_surface_status(out.get()) != CAIRO_STATUS_SUCCESS)
                throw RenderError("out of memory for a placed picture");
            // Halved while the scale left is half or less (a 2x2 averaging
            // pyramid), then resampled at what is left.
            const auto shrink = [&](auto pixels) {
                double sx = m.xx, sy = m.yy;
                while (sx <= 0.5 || sy <= 0.5) {
                    const bool across = sx <= 0.5, down = sy <= 0.5;
                    pixels = halve(pixels, across, down, pad);
                    if (across) sx *= 2;
                    if (down) sy *= 2;
                }
                cairo_surface_flush(out.get());
                resample(pixels, cairo_image_surface_get_data(out.get()), cairo_image_surface_get_stride(out.get()),
                         axis_taps(pixels.width, dw, sx, ox, pad), axis_taps(pixels.height, dh, sy, oy, pad));
            };
            cairo_surface_flush(cut.surface);
            if (format == CAIRO_FORMAT_A8) shrink(BasicPicture<uint8_t>::copy_of(surface_pixels<uint8_t>(cut.surface)));
            else shrink(Picture::copy_of(surface_pixels(cut.surface)));
            cairo_surface_mark_dirty(out.get());
            cairo_surface_flush(out.get());
            store_->bytes += bytes_of(out.get());
            return out;
        });
        it = placed_.emplace(key, std::make_pair(view_of(made.get()), static_cast<const void*>(made.get()))).first;
    }
    return {it->second.first.get(), ix, iy, it->second.second};
}

namespace {
// A turn the module hands over, in radians, whatever the value: a huge one
// reduced modulo 360 degrees in double first (exactly), so that 1e308 degrees
// is the angle it names rather than a matrix Cairo cannot invert; none at all
// for NaN or an infinity, which name no angle. Angles a dial really turns
// through are taken as they are, so their pixels stay what they were.
double turn_of(double degrees) {
    if (!std::isfinite(degrees)) return 0.0;
    if (std::abs(degrees) > 1e9) degrees = std::fmod(degrees, 360.0);
    return degrees * M_PI / 180.0;
}

// An offset held to [low, high], a span beyond which it shows the same (nothing,
// or a padded edge): the drawing code's fixed-point numbers stay in range. NaN
// goes to `low`.
double held_to(double v, double low, double high) { return std::isnan(v) ? low : std::clamp(v, low, high); }

// Whether a source may be set under the present transform: Cairo keeps the
// pattern it makes for one set under a transform it cannot invert, or on a
// context already failed. Nothing can show through such a transform; a failed
// context is reported once the frame is drawn.
bool takes_a_source(cairo_t* cr) {
    if (cairo_status(cr) != CAIRO_STATUS_SUCCESS) return false;
    cairo_matrix_t m;
    cairo_get_matrix(cr, &m);
    return cairo_matrix_invert(&m) == CAIRO_STATUS_SUCCESS;
}
}  // namespace

// [SECTION] Compositing turned pictures ---------------------------------------------------------
//
// A turned needle, and a moving image or sprite through its mask, is most of
// what a frame costs. Cairo composites each over the whole box it covers, and
// pixman's general path clears a scanline buffer for every composite and
// samples every pixel of the box. The renderer composites them itself, onto
// the surface's pixels, only where a sample can show, with Cairo's bytes: it
// works out the fixed-point transform Cairo hands pixman (fitted to the middle
// of the rectangle Cairo bounds the composite to), samples as pixman samples
// bilinearly (7-bit weights; clear beyond the picture, or its edge repeated)
// and blends as pixman blends over, through the mask or through the coverage
// Cairo gives the pixels a clip edge crosses. What it does not repeat exactly
// (a clip that is not one box, a masked picture whose window such an edge
// crosses, a transform under which Cairo would filter otherwise or copy pixel
// for pixel, a picture too far out) it leaves to Cairo. The rules are those of
// Cairo 1.16 and pixman 0.42, so with any other Cairo or pixman everything
// is left to Cairo; tests/render/own_compositing_test.cpp holds the
// two ways to the same bytes over a table of gauges, turns, scales and places.

namespace {

// The Cairo and pixman whose rules are repeated here (pixman's sampling and
// blending from 0.42 on; its minor releases keep them).
bool cairo_as_repeated() {
    static const bool same = cairo_version() == CAIRO_VERSION_ENCODE(1, 16, 0) &&
                             pixman_version() / 100 == PIXMAN_VERSION_ENCODE(0, 42, 0) / 100;
    return same;
}

// Cairo's conversions of a double to 16.16 and to its 24.8 fixed point:
// round to nearest, ties to even, by adding a magic number.
int32_t fixed_16_16(double d) {
    const double v = d + 103079215104.0;  // 1.5 * 2^36
    uint64_t bits;
    std::memcpy(&bits, &v, 8);
    return static_cast<int32_t>(static_cast<uint32_t>(bits));
}
int32_t fixed_24_8(double d) {
    const double v = d + 26388279066624.0;  // 1.5 * 2^44
    uint64_t bits;
    std::memcpy(&bits, &v, 8);
    return static_cast<int32_t>(static_cast<uint32_t>(bits));
}

// pixman's transform, 16.16 fixed point.
struct Transform {
    int32_t m[3][3];
};

// pixman_transform_point_3d: false when a coordinate leaves 16.16.
bool transform_point(const Transform& t, int64_t v[3]) {
    int64_t r[3];
    for (int i = 0; i < 3; ++i) {
        int64_t whole = 0, part = 0;
        for (int k = 0; k < 3; ++k) {
            whole += static_cast<int64_t>(t.m[i][k]) * (v[k] >> 16);
            part += static_cast<int64_t>(t.m[i][k]) * (v[k] & 0xFFFF);
        }
        r[i] = whole + ((part + 0x8000) >> 16);
    }
    bool fits = true;
    for (int i = 0; i < 3; ++i) {
        fits = fits && r[i] == static_cast<int32_t>(r[i]);
        v[i] = static_cast<int32_t>(r[i]);
    }
    return fits;
}

constexpr double kScalingEpsilon = 1.0 / 256;  // one 24.8 step

bool is_translation(const cairo_matrix_t& m) { return m.xx == 1.0 && m.yx == 0.0 && m.xy == 0.0 && m.yy == 1.0; }

bool has_unity_scale(const cairo_matrix_t& m) {
    const double det = m.xx * m.yy - m.yx * m.xy;
    if (std::fabs(det * det - 1.0) < kScalingEpsilon) {
        if (std::fabs(m.xy) < kScalingEpsilon && std::fabs(m.yx) < kScalingEpsilon) return true;
        if (std::fabs(m.xx) < kScalingEpsilon && std::fabs(m.yy) < kScalingEpsilon) return true;
    }
    return false;
}

bool is_pixel_exact(const cairo_matrix_t& m) {
    return has_unity_scale(m) && (fixed_24_8(m.x0) & 0xff) == 0 && (fixed_24_8(m.y0) & 0xff) == 0;
}

// Whether Cairo samples a GOOD-filtered picture under the pattern matrix `p`
// (device to picture) bilinearly: above three quarters of its size, and not
// copied pixel for pixel. (Cairo also samples some exact halvings so; those
// are left to it.)
bool sampled_bilinearly(const cairo_matrix_t& p) {
    if (is_pixel_exact(p) || is_translation(p)) return false;
    auto above = [](double x, double y) { return x * x + y * y < 1.0 / (0.75 * 0.75); };
    return above(p.xx, p.xy) && above(p.yx, p.yy);
}

void transform_bounding_box(const cairo_matrix_t& m, double& x1, double& y1, double& x2, double& y2) {
    if (m.xy == 0. && m.yx == 0.) {
        if (m.xx != 1.) {
            const double a = x1 * m.xx, b = x2 * m.xx;
            x1 = a < b ? a : b;
            x2 = a < b ? b : a;
        }
        if (m.x0 != 0.) x1 += m.x0, x2 += m.x0;
        if (m.yy != 1.) {
            const double a = y1 * m.yy, b = y2 * m.yy;
            y1 = a < b ? a : b;
            y2 = a < b ? b : a;
        }
        if (m.y0 != 0.) y1 += m.y0, y2 += m.y0;
        return;
    }
    double qx[4] = {x1, x2, x1, x2}, qy[4] = {y1, y1, y2, y2};
    for (int i = 0; i < 4; ++i) cairo_matrix_transform_point(&m, &qx[i], &qy[i]);
    double lx = qx[0], hx = qx[0], ly = qy[0], hy = qy[0];
    for (int i = 1; i < 4; ++i) {
        if (qx[i] < lx) lx = qx[i];
        if (qx[i] > hx) hx = qx[i];
        if (qy[i] < ly) ly = qy[i];
        if (qy[i] > hy) hy = qy[i];
    }
    x1 = lx, y1 = ly, x2 = hx, y2 = hy;
}

// A rectangle of whole device pixels.
struct Box {
    int x = 0, y = 0, w = 0, h = 0;
    bool empty() const { return w <= 0 || h <= 0; }
};

Box intersect(const Box& a, const Box& b) {
    const int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const int x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

// Coordinates this far out are left to Cairo.
constexpr double kFar = 1 << 20;

// The device pixels Cairo bounds a w x h picture to under the pattern matrix
// `p`, sampled bilinearly or (nearest) copied (_cairo_pattern_get_extents).
std::optional<Box> pattern_extents(const cairo_matrix_t& p, int w, int h, bool nearest) {
    double x1 = 0, y1 = 0, x2 = w, y2 = h;
    bool round_x = false, round_y = false;
    if (nearest) {
        round_x = round_y = true;
        x1 -= 0.004, y1 -= 0.004, x2 += 0.004, y2 += 0.004;
    } else {
        if (std::hypot(p.xx, p.yx) < 1.0) x1 -= 0.5, x2 += 0.5, round_x = true;
        if (std::hypot(p.xy, p.yy) < 1.0) y1 -= 0.5, y2 += 0.5, round_y = true;
    }
    if (is_translation(p)) {
        x1 -= p.x0, x2 -= p.x0, y1 -= p.y0, y2 -= p.y0;
    } else {
        cairo_matrix_t inverse = p;
        if (cairo_matrix_invert(&inverse) != CAIRO_STATUS_SUCCESS) return std::nullopt;
        transform_bounding_box(inverse, x1, y1, x2, y2);
    }
    if (!round_x) x1 -= 0.5, x2 += 0.5;
    if (!round_y) y1 -= 0.5, y2 += 0.5;
    for (const double v : {x1, y1, x2, y2})
        if (!(std::fabs(v) < kFar)) return std::nullopt;
    const int ix1 = static_cast<int>(std::floor(x1 + .5)), ix2 = static_cast<int>(std::floor(x2 + .5));
    const int iy1 = static_cast<int>(std::floor(y1 + .5)), iy2 = static_cast<int>(std::floor(y2 + .5));
    return Box{ix1, iy1, ix2 - ix1, iy2 - iy1};
}

// The picture's pixels Cairo takes a bilinear composite over `b` to sample
// (_cairo_pattern_sampled_area).
Box sampled_area(const cairo_matrix_t& p, const Box& b) {
    double x1 = b.x + 0.5, y1 = b.y + 0.5;
    double x2 = x1 + (b.w - 1), y2 = y1 + (b.h - 1);
    transform_bounding_box(p, x1, y1, x2, y2);
    constexpr double pad = 0.495;
    const double sx = std::floor(x1 - pad), sy = std::floor(y1 - pad);
    return {static_cast<int>(sx), static_cast<int>(sy), static_cast<int>(std::floor(x2 + pad) + 1.0 - sx),
            static_cast<int>(std::floor(y2 + pad) + 1.0 - sy)};
}

// The transform and offset Cairo hands pixman for the pattern matrix `p`,
// fitted at (xc, yc) (_cairo_matrix_to_pixman_matrix_offset). False where
// Cairo would fail the composite.
bool pixman_transform(const cairo_matrix_t& p, double xc, double yc, Transform& t, int& ox, int& oy) {
    cairo_matrix_t m = p;
    cairo_matrix_translate(&m, 0, 0);
    ox = oy = 0;
    if (m.x0 != 0.0 || m.y0 != 0.0) {
        double tx = m.x0, ty = m.y0;
        double norm = std::fabs(tx) > std::fabs(ty) ? std::fabs(tx) : std::fabs(ty);
        for (int i = -1; i < 2; i += 2)
            for (int j = -1; j < 2; j += 2) {
                double den = (m.xx + i) * (m.yy + j) - m.xy * m.yx;
                if (std::fabs(den) < DBL_EPSILON) continue;
                double x = m.y0 * m.xy - m.x0 * (m.yy + j);
                double y = m.x0 * m.yx - m.y0 * (m.xx + i);
                den = 1 / den;
                x *= den;
                y *= den;
                const double new_norm = std::fabs(x) > std::fabs(y) ? std::fabs(x) : std::fabs(y);
                if (norm > new_norm) {
                    norm = new_norm;
                    tx = x;
                    ty = y;
                }
            }
        tx = std::floor(tx);
        ty = std::floor(ty);
        if (!(std::fabs(tx) < kFar && std::fabs(ty) < kFar)) return false;
        ox = static_cast<int>(-tx);
        oy = static_cast<int>(-ty);
        cairo_matrix_translate(&m, tx, ty);
    }
    // _cairo_matrix_to_pixman_matrix
    t.m[0][0] = fixed_16_16(m.xx), t.m[0][1] = fixed_16_16(m.xy), t.m[0][2] = fixed_16_16(m.x0);
    t.m[1][0] = fixed_16_16(m.yx), t.m[1][1] = fixed_16_16(m.yy), t.m[1][2] = fixed_16_16(m.y0);
    t.m[2][0] = 0, t.m[2][1] = 0, t.m[2][2] = 1 << 16;
    if (has_unity_scale(m)) return true;
    constexpr double kMaxInt = 32767;  // pixman's largest whole number, less one step
    for (const double v : {m.xx, m.xy, m.x0, m.yx, m.yy, m.y0})
        if (std::fabs(v) > kMaxInt) return false;
    cairo_matrix_t inverse = m;
    if (cairo_matrix_invert(&inverse) != CAIRO_STATUS_SUCCESS) return true;
    for (int round = 0; round < 5; ++round) {
        int64_t v[3] = {fixed_16_16(xc), fixed_16_16(yc), 1 << 16};
        if (!transform_point(t, v)) return true;
        double x = static_cast<double>(static_cast<int32_t>(v[0])) / 65536.0;
        double y = static_cast<double>(static_cast<int32_t>(v[1])) / 65536.0;
        cairo_matrix_transform_point(&inverse, &x, &y);
        x -= xc;
        y -= yc;
        cairo_matrix_transform_distance(&m, &x, &y);
        const int32_t dx = fixed_16_16(x), dy = fixed_16_16(y);
        t.m[0][2] -= dx;
        t.m[1][2] -= dy;
        if (dx == 0 && dy == 0) break;
    }
    return true;
}

// pixman's bilinear interpolation of four premultiplied pixels, 7-bit weights.
inline uint32_t bilinear(uint32_t tl, uint32_t tr, uint32_t bl, uint32_t br, int distx, int disty) {
    distx <<= 1;
    disty <<= 1;
    const uint64_t dxy = static_cast<uint64_t>(distx * disty), dxiy = static_cast<uint64_t>(distx * (256 - disty));
    const uint64_t dixy = static_cast<uint64_t>((256 - distx) * disty);
    const uint64_t dixiy = static_cast<uint64_t>((256 - distx) * (256 - disty));
    uint64_t f = (tl & 0xff0000ffull) * dixiy + (tr & 0xff0000ffull) * dxiy + (bl & 0xff0000ffull) * dixy +
                 (br & 0xff0000ffull) * dxy;
    uint64_t r = f & 0x0000ff0000ff0000ull;
    auto spread = [](uint64_t p) { return ((p << 16) & 0x000000ff00000000ull) | (p & 0x0000ff00ull); };
    f = spread(tl) * dixiy + spread(tr) * dxiy + spread(bl) * dixy + spread(br) * dxy;
    r |= ((f >> 16) & 0x000000ff00000000ull) | (f & 0xff000000ull);
    return static_cast<uint32_t>(r >> 16);
}

// pixman's 8-bit arithmetic on two channels of a word at a time.
inline uint32_t rb_mul(uint32_t x, uint32_t a) {
    const uint32_t t = (x & 0xff00ff) * a + 0x800080;
    return ((t + ((t >> 8) & 0xff00ff)) >> 8) & 0xff00ff;
}
inline uint32_t rb_add(uint32_t x, uint32_t y) {
    uint32_t t = x + y;
    t |= 0x1000100 - ((t >> 8) & 0xff00ff);
    return t & 0xff00ff;
}
inline uint32_t mul(uint32_t x, uint32_t a) { return rb_mul(x, a) | (rb_mul(x >> 8, a) << 8); }
inline uint32_t mul_add(uint32_t x, uint32_t a, uint32_t y) {
    return rb_add(rb_mul(x, a), y & 0xff00ff) | (rb_add(rb_mul(x >> 8, a), (y >> 8) & 0xff00ff) << 8);
}
// pixman's OVER of a premultiplied pixel, through a mask value.
inline uint32_t over(uint32_t d, uint32_t s) {
    const uint32_t a = s >> 24;
    if (a == 0xff) return s;
    if (s == 0) return d;
    return mul_add(d, a ^ 0xff, s);
}
inline uint32_t over(uint32_t d, uint32_t s, uint32_t m) {
    if (m == 0xff) return over(d, s);
    if (m == 0 || s == 0) return d;
    s = mul(s, m);
    return mul_add(d, (~s) >> 24, s);
}

// floor(a / b), b > 0.
inline int64_t floor_div(int64_t a, int64_t b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

// Narrows [first, end) to the i at which lo <= a + i * d < hi.
void within(int64_t a, int64_t d, int64_t lo, int64_t hi, int& first, int& end) {
    if (d == 0) {
        if (a < lo || a >= hi) end = first;
        return;
    }
    int64_t f, e;
    if (d > 0) {
        f = floor_div(lo - a + d - 1, d);
        e = floor_div(hi - 1 - a, d) + 1;
    } else {
        f = floor_div(a - hi, -d) + 1;
        e = floor_div(a - lo, -d) + 1;
    }
    first = static_cast<int>(std::max<int64_t>(first, f));
    end = static_cast<int>(std::min<int64_t>(end, e));
}

// A picture as pixman samples it.
struct Source {
    const unsigned char* data;
    int w, h, stride;
    bool pad;         // its edge repeated beyond it, else clear
    bool clear_edge;  // padded, with every edge pixel clear: clear beyond it too
    uint32_t at(int x, int y) const {
        uint32_t v;
        std::memcpy(&v, data + static_cast<size_t>(y) * stride + 4 * static_cast<size_t>(x), 4);
        return v;
    }
};

// A mask on the device's pixels, with each row's pixels that are not clear.
struct Mask {
    const unsigned char* data;
    int x, y, w, h, stride;
    const std::vector<std::pair<int, int>>* rows;
};

// The clip's coverage of a device pixel, as Cairo's rectangular scan
// converter gives it for one box in 24.8 fixed point: each row's share of
// the box, then each column's share of that.
struct Coverage {
    int32_t l, t, r, b;
    // Row y's coverage in 256ths (0 outside).
    int row(int y) const {
        int y1 = t >> 8;
        const int y2 = b >> 8;
        if (y2 <= y1) return y == y1 ? b - t : 0;
        if (t & 0xff) {
            if (y == y1) return 256 - (t & 0xff);
            ++y1;
        }
        if (y >= y1 && y < y2) return 256;
        return y == y2 && (b & 0xff) ? (b & 0xff) : 0;
    }
    // The columns of a row of coverage c: up to three runs of one value.
    struct Run {
        int from, to;
        uint32_t value;
    };
    int columns(int c, Run out[3]) const {
        int n = 0, x1 = l >> 8, x2 = r >> 8;
        if (x2 <= x1) {
            out[n++] = {x2, x2 + 1, static_cast<uint32_t>(c * (r - l) >> 8)};
            return n;
        }
        if (l & 0xff) {
            out[n++] = {x1, x1 + 1, static_cast<uint32_t>(c * (256 - (l & 0xff)) >> 8)};
            ++x1;
        }
        if (x2 > x1) out[n++] = {x1, x2, static_cast<uint32_t>(c - (c >> 8))};
        if (r & 0xff) out[n++] = {x2, x2 + 1, static_cast<uint32_t>(c * (r & 0xff) >> 8)};
        return n;
    }
};

// Composites `s` over the pixels of `b` (premultiplied ARGB32 at `dst`),
// through `mask` or the clip's `coverage` when there is one, as pixman does:
// device pixel (x, y) samples the picture at t * (x + ox + 1/2, y + oy + 1/2).
void composite(unsigned char* dst, int dst_stride, const Box& b, const Source& s, const Transform& t, int ox, int oy,
               const Mask* mask, const Coverage* coverage) {
    const int32_t ux = t.m[0][0], uy = t.m[1][0];
    const bool bounded = !s.pad || s.clear_edge;
    // Samples that can show lie within a pixel of the picture: x1 in [-1, w - 1].
    const int64_t lo = -32768, hi_x = static_cast<int64_t>(s.w) * 65536 + 32768,
                  hi_y = static_cast<int64_t>(s.h) * 65536 + 32768;
    const size_t row_words = static_cast<size_t>(s.stride) / 4;
    const auto* pixels = reinterpret_cast<const uint32_t*>(s.data);
    for (int y = b.y; y < b.y + b.h; ++y) {
        Coverage::Run runs[3];
        int n = 1;
        runs[0] = {b.x, b.x + b.w, 0xff};
        const uint8_t* mask_row = nullptr;
        if (mask) {
            const int row = y - mask->y;
            if (row < 0 || row >= mask->h) continue;
            const auto [from, to] = (*mask->rows)[static_cast<size_t>(row)];
            runs[0] = {std::max(b.x, mask->x + from), std::min(b.x + b.w, mask->x + to), 0xff};
            mask_row = mask->data + static_cast<size_t>(row) * mask->stride;
        } else if (coverage) {
            const int c = coverage->row(y);
            if (c == 0) continue;
            n = coverage->columns(c, runs);
        }
        int64_t v[3] = {(static_cast<int64_t>(b.x) + ox) * 65536 + 0x8000,
                        (static_cast<int64_t>(y) + oy) * 65536 + 0x8000, 1 << 16};
        transform_point(t, v);  // checked for the whole box beforehand
        auto* out = reinterpret_cast<uint32_t*>(dst + static_cast<size_t>(y) * dst_stride);
        const auto offset = [&](int x) { return static_cast<int64_t>(x - b.x); };
        for (int k = 0; k < n; ++k) {
            int first = std::max(runs[k].from, b.x), end = std::min(runs[k].to, b.x + b.w);
            const uint32_t value = runs[k].value;
            if (value == 0 || first >= end) continue;
            if (bounded) {
                int f = first - b.x, e = end - b.x;  // as indices from the box's left edge
                within(v[0], ux, lo, hi_x, f, e);
                within(v[1], uy, lo, hi_y, f, e);
                first = b.x + f;
                end = b.x + e;
                if (first >= end) continue;
            }
            // Where all four pixels a sample reads lie inside the picture, [inner, inner_end).
            int inner = first - b.x, inner_end = end - b.x;
            within(v[0], ux, 32768, static_cast<int64_t>(s.w - 1) * 65536 + 32768, inner, inner_end);
            within(v[1], uy, 32768, static_cast<int64_t>(s.h - 1) * 65536 + 32768, inner, inner_end);
            inner += b.x;
            inner_end += b.x;
            if (inner >= inner_end) inner = inner_end = end;
            // Near the picture's edges: pixels beyond it are clear, or its edge.
            const auto edge = [&](int from, int to) {
                int32_t fx = static_cast<int32_t>(v[0] + offset(from) * ux),
                        fy = static_cast<int32_t>(v[1] + offset(from) * uy);
                for (int x = from; x < to; ++x, fx += ux, fy += uy) {
                    uint32_t m = value;
                    if (mask_row) {
                        m = mask_row[x - mask->x];
                        if (m == 0) continue;
                    }
                    const int32_t sx = fx - 0x8000, sy = fy - 0x8000;
                    const int x1 = sx >> 16, y1 = sy >> 16;
                    uint32_t tl, tr, bl, br;
                    if (s.pad) {
                        const int cx1 = std::clamp(x1, 0, s.w - 1), cx2 = std::clamp(x1 + 1, 0, s.w - 1);
                        const int cy1 = std::clamp(y1, 0, s.h - 1), cy2 = std::clamp(y1 + 1, 0, s.h - 1);
                        tl = s.at(cx1, cy1), tr = s.at(cx2, cy1), bl = s.at(cx1, cy2), br = s.at(cx2, cy2);
                    } else {
                        if (x1 >= s.w || x1 < -1 || y1 >= s.h || y1 < -1) continue;
                        const bool top = y1 >= 0, bottom = y1 + 1 < s.h, left = x1 >= 0, right = x1 + 1 < s.w;
                        tl = top && left ? s.at(x1, y1) : 0;
                        tr = top && right ? s.at(x1 + 1, y1) : 0;
                        bl = bottom && left ? s.at(x1, y1 + 1) : 0;
                        br = bottom && right ? s.at(x1 + 1, y1 + 1) : 0;
                    }
                    if ((tl | tr | bl | br) == 0) continue;
                    out[x] = over(out[x], bilinear(tl, tr, bl, br, (sx >> 9) & 0x7f, (sy >> 9) & 0x7f), m);
                }
            };
            edge(first, inner);
            int32_t fx = static_cast<int32_t>(v[0] + offset(inner) * ux),
                    fy = static_cast<int32_t>(v[1] + offset(inner) * uy);
            for (int x = inner; x < inner_end; ++x, fx += ux, fy += uy) {
                uint32_t m = value;
                if (mask_row) {
                    m = mask_row[x - mask->x];
                    if (m == 0) continue;
                }
                const int32_t sx = fx - 0x8000, sy = fy - 0x8000;
                const uint32_t* p = pixels + static_cast<size_t>(sy >> 16) * row_words + static_cast<size_t>(sx >> 16);
                const uint32_t tl = p[0], tr = p[1], bl = p[row_words], br = p[row_words + 1];
                if ((tl | tr | bl | br) == 0) continue;
                out[x] = over(out[x], bilinear(tl, tr, bl, br, (sx >> 9) & 0x7f, (sy >> 9) & 0x7f), m);
            }
            edge(inner_end, end);
        }
    }
}

// The pattern matrix Cairo gives a picture set as the source at (0, 0)
// under the present transform: the inverse it keeps of it, read back exactly.
cairo_matrix_t pattern_matrix(cairo_t* cr) {
    cairo_matrix_t inverse;
    double x0 = 0, y0 = 0, xx = 1, yx = 0, xy = 0, yy = 1;
    cairo_device_to_user(cr, &x0, &y0);
    cairo_device_to_user_distance(cr, &xx, &yx);
    cairo_device_to_user_distance(cr, &xy, &yy);
    cairo_matrix_init(&inverse, xx, yx, xy, yy, x0, y0);
    cairo_matrix_t identity, out;
    cairo_matrix_init_identity(&identity);
    cairo_matrix_multiply(&out, &inverse, &identity);
    return out;
}

using ClipBox = Renderer::ClipBox;

// The rectangle of whole device pixels Cairo bounds a clip box to.
Box round_out(const ClipBox& c) {
    const int x = c.left >> 8, y = c.top >> 8;
    return {x, y, std::max(0, ((c.right + 255) >> 8) - x), std::max(0, ((c.bottom + 255) >> 8) - y)};
}

ClipBox fixed_of(const Box& b) { return {b.x * 256, b.y * 256, (b.x + b.w) * 256, (b.y + b.h) * 256}; }

ClipBox intersect(const ClipBox& a, const ClipBox& b) {
    return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
}

bool on_whole_pixels(const ClipBox& c) { return ((c.left | c.top | c.right | c.bottom) & 0xff) == 0; }

// The surface `cr` draws on, when the renderer can composite onto its pixels
// itself: an ARGB32 image with no device offset or scale, drawn OVER.
cairo_surface_t* own_target(cairo_t* cr) {
    if (cairo_status(cr) != CAIRO_STATUS_SUCCESS || cairo_get_operator(cr) != CAIRO_OPERATOR_OVER) return nullptr;
    cairo_surface_t* t = cairo_get_group_target(cr);
    if (cairo_surface_get_type(t) != CAIRO_SURFACE_TYPE_IMAGE ||
        cairo_image_surface_get_format(t) != CAIRO_FORMAT_ARGB32)
        return nullptr;
    double dx, dy, sx, sy;
    cairo_surface_get_device_offset(t, &dx, &dy);
    cairo_surface_get_device_scale(t, &sx, &sy);
    if (dx != 0 || dy != 0 || sx != 1 || sy != 1) return nullptr;
    return t;
}

// The clip a gauge's rectangle (0, 0, w, h) under the present transform
// gives `cr`, as Cairo holds it, when it is one box: the transform only
// scales and moves, and the clip before it is one rectangle of whole pixels
// (or none). The box is Cairo's path of the rectangle, a corner and two
// sides each rounded to 24.8 fixed point, within that clip and the surface.
std::optional<ClipBox> gauge_clip(cairo_t* cr, double w, double h) {
    cairo_surface_t* target = own_target(cr);
    if (!target || cairo_has_current_point(cr)) return std::nullopt;
    cairo_matrix_t m;
    cairo_get_matrix(cr, &m);
    if (m.xy != 0 || m.yx != 0 || !(m.xx > 0) || !(m.yy > 0)) return std::nullopt;
    double x = 0, y = 0, width = w, zero_y = 0, zero_x = 0, height = h;
    cairo_matrix_transform_point(&m, &x, &y);
    cairo_matrix_transform_distance(&m, &width, &zero_y);
    cairo_matrix_transform_distance(&m, &zero_x, &height);
    for (const double v : {x, y, width, height})
        if (!(std::fabs(v) < kFar)) return std::nullopt;
    const int32_t left = fixed_24_8(x), top = fixed_24_8(y);
    const ClipBox gauge{left, top, left + fixed_24_8(width), top + fixed_24_8(height)};
    // The clip before, within the surface: Cairo tells it as rectangles once
    // it is bounded.
    const int sw = cairo_image_surface_get_width(target), sh = cairo_image_surface_get_height(target);
    cairo_save(cr);
    cairo_identity_matrix(cr);
    cairo_rectangle(cr, 0, 0, sw, sh);
    cairo_clip(cr);
    cairo_rectangle_list_t* list = cairo_copy_clip_rectangle_list(cr);
    cairo_restore(cr);
    std::optional<ClipBox> clip;
    if (list->status == CAIRO_STATUS_SUCCESS && list->num_rectangles <= 1) {
        Box before{};
        if (list->num_rectangles == 1) {
            const cairo_rectangle_t& r = list->rectangles[0];
            if (r.x == std::floor(r.x) && r.y == std::floor(r.y) && r.width == std::floor(r.width) &&
                r.height == std::floor(r.height))
                before = {static_cast<int>(r.x), static_cast<int>(r.y), static_cast<int>(r.width),
                          static_cast<int>(r.height)};
        }
        clip = intersect(gauge, fixed_of(before));
    }
    cairo_rectangle_list_destroy(list);
    return clip;
}

// Whether every sample pixman takes over `b` under `t` from (ox, oy) stays in 16.16.
bool transforms_within(const Transform& t, const Box& b, int ox, int oy) {
    for (const int x : {b.x, b.x + b.w})
        for (const int y : {b.y, b.y + b.h}) {
            int64_t v[3] = {(static_cast<int64_t>(x) + ox) * 65536 + 0x8000,
                            (static_cast<int64_t>(y) + oy) * 65536 + 0x8000, 1 << 16};
            if (!transform_point(t, v) || std::abs(v[0]) > (1LL << 30) || std::abs(v[1]) > (1LL << 30)) return false;
        }
    return true;
}

Source source_of(cairo_surface_t* s, bool pad) {
    cairo_surface_flush(s);
    return {cairo_image_surface_get_data(s),
            cairo_image_surface_get_width(s),
            cairo_image_surface_get_height(s),
            cairo_image_surface_get_stride(s),
            pad,
            false};
}

// Every pixel on the picture's edge clear.
bool edge_clear(const Source& s) {
    for (int x = 0; x < s.w; ++x)
        if (s.at(x, 0) || s.at(x, s.h - 1)) return false;
    for (int y = 0; y < s.h; ++y)
        if (s.at(0, y) || s.at(s.w - 1, y)) return false;
    return true;
}

// A needle's paint through its box (bx, by, bw, bh), the picture set at (0, 0)
// under the pattern matrix `p`, with `cr` clipped to `clip`, done here. False,
// with nothing drawn, where Cairo is to do it; `cr` is under the identity matrix.
bool composite_turned(cairo_t* cr, const ClipBox& clip, cairo_surface_t* picture, const cairo_matrix_t& p, double bx,
                      double by, double bw, double bh) {
    if (!sampled_bilinearly(p)) return false;
    for (const double v : {bx, by, bw, bh})
        if (!(std::fabs(v) < kFar)) return false;
    cairo_surface_t* target = own_target(cr);
    if (!target) return false;
    const Source s = source_of(picture, false);
    const std::optional<Box> shows = pattern_extents(p, s.w, s.h, false);
    if (!shows) return false;
    // Cairo's bounds: its clip, the needle's box within the gauge's, and what the picture can reach.
    const Box needle{static_cast<int>(bx), static_cast<int>(by), static_cast<int>(bw), static_cast<int>(bh)};
    const Box surface{0, 0, cairo_image_surface_get_width(target), cairo_image_surface_get_height(target)};
    const Box b = intersect(intersect(intersect(round_out(clip), surface), needle), *shows);
    if (b.empty()) return true;
    const Box sample = sampled_area(p, b);
    if (sample.w == 1 && sample.h == 1) return false;  // Cairo paints that one pixel's colour
    Transform t;
    int ox, oy;
    if (!pixman_transform(p, b.x + b.w / 2., b.y + b.h / 2., t, ox, oy) || !transforms_within(t, b, ox, oy))
        return false;
    // Within its bounds Cairo clips the composite to the clip's box, pixels
    // its edges cross covered in part.
    const ClipBox k = intersect(clip, fixed_of(b));
    const Coverage coverage{k.left, k.top, k.right, k.bottom};
    cairo_surface_flush(target);
    composite(cairo_image_surface_get_data(target), cairo_image_surface_get_stride(target), b, s, t, ox, oy, nullptr,
              on_whole_pixels(k) ? nullptr : &coverage);
    cairo_surface_mark_dirty_rectangle(target, b.x, b.y, b.w, b.h);
    return true;
}

// A picture (set at (0, 0) under the pattern matrix `p`, padded or not)
// through an A8 mask at (mx, my) on the device, with `cr` clipped to `clip`,
// done here. False, with nothing drawn, where Cairo is to do it; `cr` is
// under the identity matrix.
bool composite_masked(cairo_t* cr, const ClipBox& clip, cairo_surface_t* picture, const cairo_matrix_t& p, bool pad,
                      cairo_surface_t* mask_surface, int mx, int my, const std::vector<std::pair<int, int>>& rows) {
    if (!sampled_bilinearly(p)) return false;
    cairo_surface_t* target = own_target(cr);
    if (!target) return false;
    Source s = source_of(picture, pad);
    cairo_surface_flush(mask_surface);
    const Mask mask{cairo_image_surface_get_data(mask_surface),
                    mx,
                    my,
                    cairo_image_surface_get_width(mask_surface),
                    cairo_image_surface_get_height(mask_surface),
                    cairo_image_surface_get_stride(mask_surface),
                    &rows};
    cairo_matrix_t mask_pattern;
    cairo_matrix_init_translate(&mask_pattern, -mx, -my);
    const std::optional<Box> window = pattern_extents(mask_pattern, mask.w, mask.h, true);
    if (!window) return false;
    const Box surface{0, 0, cairo_image_surface_get_width(target), cairo_image_surface_get_height(target)};
    Box b = intersect(intersect(round_out(clip), surface), *window);
    if (!pad) {  // a padded picture reaches everywhere
        const std::optional<Box> shows = pattern_extents(p, s.w, s.h, false);
        if (!shows) return false;
        b = intersect(b, *shows);
    }
    if (b.empty()) return true;
    // A clip edge across the window: Cairo composites through the two masks, left to it.
    if (!on_whole_pixels(intersect(clip, fixed_of(b)))) return false;
    const Box sample = sampled_area(p, b);
    if (sample.w == 1 && sample.h == 1) return false;
    // Cairo samples a padded picture as unpadded where the samples stay inside it.
    if (pad && sample.x >= 0 && sample.y >= 0 && sample.x + sample.w <= s.w && sample.y + sample.h <= s.h)
        s.pad = false;
    if (s.pad) s.clear_edge = edge_clear(s);
    Transform t;
    int ox, oy;
    if (!pixman_transform(p, b.x + b.w / 2., b.y + b.h / 2., t, ox, oy) || !transforms_within(t, b, ox, oy))
        return false;
    cairo_surface_flush(target);
    composite(cairo_image_surface_get_data(target), cairo_image_surface_get_stride(target), b, s, t, ox, oy, &mask,
              nullptr);
    cairo_surface_mark_dirty_rectangle(target, b.x, b.y, b.w, b.h);
    return true;
}

}  // namespace

const Renderer::Spans& Renderer::spans(const void* shared, cairo_surface_t* view) const {
    if (auto it = spans_.find(shared); it != spans_.end()) return *it->second;
    const Spans& made = store_->spans.get(shared, [&] {
        Spans s;
        cairo_surface_flush(view);
        const int w = cairo_image_surface_get_width(view), h = cairo_image_surface_get_height(view);
        const int stride = cairo_image_surface_get_stride(view);
        const unsigned char* data = cairo_image_surface_get_data(view);
        s.rows.assign(static_cast<size_t>(h), {0, 0});
        for (int y = 0; y < h; ++y) {
            const unsigned char* row = data + static_cast<size_t>(y) * stride;
            int first = 0, last = w - 1;
            while (first < w && row[first] == 0) ++first;
            while (last >= first && row[last] == 0) --last;
            if (first <= last) s.rows[static_cast<size_t>(y)] = {first, last + 1};
        }
        store_->bytes += s.rows.size() * sizeof(s.rows[0]);
        return s;
    });
    spans_.emplace(shared, &made);
    return made;
}

// [SECTION] Needles, masked pictures, strings ------------------------------------------------------

void Renderer::draw_needle(cairo_t* cr, const Frame& frame, const FrameItem& item) const {
    if (!std::isfinite(item.x) || !std::isfinite(item.y) || !std::isfinite(item.pivot_x) ||
        !std::isfinite(item.pivot_y))
        return;
    cairo_save(cr);
    cairo_translate(cr, item.x, item.y);
    // Clockwise on a y-down screen is Cairo's positive rotation.
    cairo_rotate(cr, turn_of(item.angle));
    cairo_translate(cr, -item.pivot_x, -item.pivot_y);
    const Cut cut = picture(cr, item, frame);

    cairo_matrix_t m;
    cairo_get_matrix(cr, &m);
    // The scale along the picture's own axes, whatever the turn.
    const double sx = std::hypot(m.xx, m.yx), sy = std::hypot(m.xy, m.yy);
    cairo_surface_t* picture = cut.surface;
    double px = cut.x, py = cut.y, psx = 1, psy = 1;
    if (sx < kShrinkBelow && sy < kShrinkBelow && sx > 0 && sy > 0) {
        const Shrunk& small = shrunk(cut, item.bitmap, (item.image_flags & 0x1) != 0, sx, sy);
        picture = small.surface.get();
        psx = 1 / small.sx;
        psy = 1 / small.sy;
    }
    const double pw = cairo_image_surface_get_width(picture), ph = cairo_image_surface_get_height(picture);
    // The turned picture is painted through a clip of the whole pixels it
    // covers: one pass of the sampler over a box, where filling the turned
    // outline would composite it span by span. Outside the picture the source
    // is clear, and a cropped picture's edge is clear, so the two agree.
    cairo_translate(cr, px, py);
    cairo_scale(cr, psx, psy);
    cairo_rectangle(cr, 0, 0, pw, ph);
    double x0, y0, x1, y1;
    cairo_save(cr);
    cairo_identity_matrix(cr);
    cairo_fill_extents(cr, &x0, &y0, &x1, &y1);  // in pixels
    cairo_restore(cr);
    cairo_new_path(cr);
    const double bx = std::floor(x0), by = std::floor(y0), bw = std::ceil(x1) - bx, bh = std::ceil(y1) - by;
    if (!takes_a_source(cr)) {
        cairo_restore(cr);
        return;
    }
    cairo_set_source_surface(cr, picture, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    std::optional<cairo_matrix_t> pattern;
    if (own_clip_) pattern = pattern_matrix(cr);
    cairo_identity_matrix(cr);
    if (pattern && composite_turned(cr, *own_clip_, picture, *pattern, bx, by, bw, bh)) {
        cairo_restore(cr);
        return;
    }
    cairo_rectangle(cr, bx, by, bw, bh);
    cairo_clip(cr);
    cairo_paint(cr);
    cairo_restore(cr);
}

// Moving images and sprites: the picture through its mask's (1,1,1) window.
// The mask is cropped to its window and, under a shrinking transform, laid on
// the pixel grid once; the picture, which moves, is shrunk once to its scale
// as a needle is, and each frame only places it.
void Renderer::draw_masked(cairo_t* cr, const Frame& frame, const FrameItem& item) const {
    // A sprite's picture is padded at its edges, so it is never cropped.
    const bool sprite = item.kind == FrameItem::Kind::Sprite;
    const bool see_through = (item.image_flags & 0x1) != 0;
    const Cut picture_cut = sprite
                                ? surface(item.bitmap, see_through ? Use::BlackTransparent : Use::Opaque, frame, item)
                                : picture(cr, item, frame);
    const Cut mask = converted(item.mask, Use::Mask, frame, item).crop;

    if (!std::isfinite(item.x) || !std::isfinite(item.y) || !std::isfinite(item.centre_x) ||
        !std::isfinite(item.centre_y))
        return;
    const double mask_w = mask.width, mask_h = mask.height;
    cairo_save(cr);
    cairo_matrix_t gauge;
    cairo_get_matrix(cr, &gauge);
    if (sprite) {
        // Shift along the texture's own axes, then turn about the centre point;
        // counter-clockwise on screen is a negative Cairo rotation. A shift
        // that takes the texture wholly past the mask's window shows its
        // padded edge, as any larger one would (a deviation bar pushed far out).
        const double span = std::abs(item.centre_x - item.x) + std::abs(item.centre_y - item.y) + mask_w + mask_h +
                            picture_cut.width + picture_cut.height + 2;
        cairo_translate(cr, item.centre_x, item.centre_y);
        cairo_rotate(cr, -turn_of(item.rotation_ccw));
        cairo_translate(cr, held_to(item.shift_x, -span, span), held_to(item.shift_y, -span, span));
        cairo_translate(cr, -picture_cut.width / 2.0, -picture_cut.height / 2.0);
    } else {
        // Wholly outside the mask's window, a picture shows nothing, however far out.
        const double px = held_to(item.picture_x, item.x - picture_cut.x - picture_cut.width - 1, item.x + mask_w + 1);
        const double py = held_to(item.picture_y, item.y - picture_cut.y - picture_cut.height - 1, item.y + mask_h + 1);
        cairo_translate(cr, px + picture_cut.x, py + picture_cut.y);
    }
    if (!takes_a_source(cr)) {
        cairo_restore(cr);
        return;
    }
    cairo_matrix_t m;
    cairo_get_matrix(cr, &m);
    const double sx = std::hypot(m.xx, m.yx), sy = std::hypot(m.xy, m.yy);
    cairo_surface_t* source = picture_cut.surface;
    if (sx < kShrinkBelow && sy < kShrinkBelow && sx > 0 && sy > 0) {
        const Shrunk& small = shrunk(picture_cut, item.bitmap, see_through, sx, sy, sprite);
        cairo_scale(cr, 1 / small.sx, 1 / small.sy);
        source = small.surface.get();
    }
    cairo_set_source_surface(cr, source, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    // Beyond its texture's edge a sprite shows the edge's colour, so a sphere
    // turned or shifted past its end still shows sky or ground, never the panel.
    if (sprite) cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
    std::optional<cairo_matrix_t> pattern;
    if (own_clip_) pattern = pattern_matrix(cr);
    // The source keeps the transform it was set under; the mask lies on the gauge.
    cairo_set_matrix(cr, &gauge);
    if (const Placed p = placed(cr, mask, item.x, item.y, false); p.surface) {
        cairo_identity_matrix(cr);
        if (pattern && composite_masked(cr, *own_clip_, source, *pattern, sprite, p.surface, p.x, p.y,
                                        spans(p.shared, p.surface).rows)) {
            cairo_restore(cr);
            return;
        }
        cairo_mask_surface(cr, p.surface, p.x, p.y);
    } else {
        cairo_mask_surface(cr, mask.surface, item.x + mask.x, item.y + mask.y);
    }
    cairo_restore(cr);
}

void Renderer::draw_string(cairo_t* cr, const FrameItem& item) const {
    if (item.box_width <= 0 || item.box_height <= 0) return;
    const double bx = item.x, by = item.y, bw = item.box_width, bh = item.box_height;

    cairo_save(cr);
    cairo_rectangle(cr, bx, by, bw, bh);
    cairo_clip(cr);
    // Bit 0x1 makes pure black see-through here too: a black box background is
    // then the instrument's own face.
    if (!((item.image_flags & 0x1) && item.background_colour == 0)) {
        set_colour(cr, item.background_colour);
        cairo_paint(cr);
    }

    // Single line: control characters would only draw boxes.
    std::string text;
    for (char c : item.text)
        if (static_cast<unsigned char>(c) >= 0x20) text += c;

    const FontChoice choice = choose_font(item.font_face, item.font_weight, text);
    cairo_font_face_t* face = fonts::face(choice.face, fonts::Missing::Substitute);

    // The size follows the box: digits 70 % of its height, and narrower when the
    // element's character count of digits would not fit across it. Measured on
    // "8", so every reading of one element is lettered at the same size.
    set_font(cr, face, 100.0);
    cairo_text_extents_t eight;
    cairo_text_extents(cr, "8", &eight);
    double size = eight.height > 0 ? 100.0 * 0.7 * bh / eight.height : 0.7 * bh;
    const int cells = std::max<int>(1, item.char_count > 0 ? item.char_count : static_cast<int>(text.size()));
    if (eight.x_advance > 0) size = std::min(size, 100.0 * 0.94 * bw / (cells * eight.x_advance));
    set_font(cr, face, size);
    cairo_text_extents(cr, "8", &eight);
    // A segment counter has one cell per character it can show: a shorter
    // reading stands right-aligned in them, its unlit cells blank, so each
    // digit keeps its cell whatever the reading's length. (Up to a panel
    // counter's count of cells: a record's count is not trusted to be small.)
    constexpr int kMostCells = 16;
    if (choice.seven_segment && !text.empty() && static_cast<int>(text.size()) < item.char_count &&
        item.char_count <= kMostCells)
        text.insert(0, static_cast<size_t>(item.char_count) - text.size(), ' ');
    // A segment display's blank is a dark cell as wide as a digit. The face's
    // space is narrower, so a leading space would shift the lit cells off their
    // ghosts; its "!" is the digit-wide blank (checked, for a substituted face).
    if (choice.seven_segment) {
        cairo_text_extents_t blank;
        cairo_text_extents(cr, "!", &blank);
        if (blank.width == 0 && blank.x_advance == eight.x_advance) std::replace(text.begin(), text.end(), ' ', '!');
    }
    cairo_text_extents_t extents;
    cairo_text_extents(cr, text.c_str(), &extents);

    double x = bx;
    if (item.format_flags & drawtext::kCenter) x = bx + (bw - extents.x_advance) / 2.0;
    else if (item.format_flags & drawtext::kRight) x = bx + bw - extents.x_advance;
    // The digits' ink is what a reader sees centred, whatever the text holds.
    double baseline = by - eight.y_bearing;
    if (item.format_flags & drawtext::kVCenter) baseline = by + (bh - eight.height) / 2.0 - eight.y_bearing;
    else if (item.format_flags & drawtext::kBottom) baseline = by + bh - (eight.height + eight.y_bearing);

    // A segment readout whose text ends in a point goes on in the next box (a
    // frequency split over several strings): there each digit stands in one of
    // the element's cells across the box, so the digits keep about the pitch of
    // the boxes beside it, and the point takes a narrow cell at the box's end,
    // next to the digit that goes on in the next box.
    const bool in_cells = choice.seven_segment && cells > 1 && !text.empty() && text.back() == '.' &&
                          static_cast<int>(text.size()) == cells;
    const double point_cell = 0.35 * eight.x_advance;
    auto show = [&](const std::string& s) {
        if (!in_cells) {
            cairo_move_to(cr, x, baseline);
            cairo_show_text(cr, s.c_str());
            return;
        }
        const double pitch = (bw - point_cell) / (cells - 1);
        for (size_t i = 0; i < s.size(); ++i) {
            const char one[2] = {s[i], '\0'};
            cairo_text_extents_t cell;
            cairo_text_extents(cr, one, &cell);
            const bool last = i + 1 == s.size();
            const double left = bx + pitch * static_cast<double>(i), width = last ? point_cell : pitch;
            // The point's ink in the middle of its cell, whatever its advance.
            const double ink = last ? cell.x_bearing + cell.width / 2.0 : cell.x_advance / 2.0;
            cairo_move_to(cr, left + width / 2.0 - ink, baseline);
            cairo_show_text(cr, one);
        }
    };

    if (choice.seven_segment) {
        // A real segment display shows its unlit segments faintly: every
        // digit-wide cell all lit ("8", or "~" with the fourteen-segment
        // diagonals), every other mark (a point, a colon) as itself, so each
        // ghost cell lies under its lit one.
        cairo_text_extents_t tilde;
        cairo_text_extents(cr, "~", &tilde);
        const bool fourteen = is_fourteen_segment(choice.face) && tilde.x_advance == eight.x_advance;
        const char all_lit = fourteen ? '~' : '8';
        std::string ghost;
        for (char c : text) {
            const char one[2] = {c, '\0'};
            cairo_text_extents_t cell;
            cairo_text_extents(cr, one, &cell);
            ghost += cell.x_advance == eight.x_advance ? all_lit : c;
        }
        set_colour(cr, item.text_colour, 0.12);
        show(ghost);
    }
    set_colour(cr, item.text_colour);
    show(text);
    cairo_restore(cr);
}

// [SECTION] Frames --------------------------------------------------------------------------------

void Renderer::draw(cairo_t* cr, const Frame& frame) const { draw_range(cr, frame, 0, frame.items.size()); }

void Renderer::draw_range(cairo_t* cr, const Frame& frame, size_t first, size_t last) const {
    last = std::min(last, frame.items.size());
    own_clip_.reset();
    const bool turned = std::any_of(frame.items.begin() + static_cast<long>(std::min(first, last)),
                                    frame.items.begin() + static_cast<long>(last), [](const FrameItem& i) {
                                        return i.kind == FrameItem::Kind::Needle ||
                                               i.kind == FrameItem::Kind::MovingImage ||
                                               i.kind == FrameItem::Kind::Sprite;
                                    });
    if (own_compositing_ && turned && cairo_as_repeated()) own_clip_ = gauge_clip(cr, frame.width, frame.height);
    cairo_save(cr);
    cairo_rectangle(cr, 0, 0, frame.width, frame.height);
    cairo_clip(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    for (size_t i = first; i < last; ++i) {
        // Nothing more on a failed context (Cairo would keep the patterns made
        // for it); the failure is reported below.
        if (cairo_status(cr) != CAIRO_STATUS_SUCCESS) break;
        const FrameItem& item = frame.items[i];
        switch (item.kind) {
            case FrameItem::Kind::StaticImage:
            case FrameItem::Kind::Slider:
            case FrameItem::Kind::Icon:
                draw_bitmap_at(cr, picture(cr, item, frame), item.x, item.y, item.kind != FrameItem::Kind::Slider);
                break;
            case FrameItem::Kind::Needle: draw_needle(cr, frame, item); break;
            case FrameItem::Kind::MovingImage:
            case FrameItem::Kind::Sprite: draw_masked(cr, frame, item); break;
            case FrameItem::Kind::String: draw_string(cr, item); break;
        }
    }
    own_clip_.reset();
    cairo_restore(cr);
    if (cairo_status(cr) != CAIRO_STATUS_SUCCESS)
        throw RenderError(frame.gauge + ": drawing failed: " + cairo_status_to_string(cairo_status(cr)));
}

void Renderer::draw_at(cairo_t* cr, const Frame& frame, double x, double y, double width, double height) const {
    draw_items_at(cr, frame, 0, frame.items.size(), x, y, width, height);
}

void Renderer::draw_items_at(cairo_t* cr, const Frame& frame, size_t first, size_t last, double x, double y,
                             double width, double height) const {
    if (frame.width <= 0 || frame.height <= 0) throw RenderError(frame.gauge + ": the frame has no size");
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_scale(cr, width / frame.width, height / frame.height);
    draw_range(cr, frame, first, last);
    cairo_restore(cr);
}

Image Renderer::render(const Frame& frame) const { return render(frame, frame.width, frame.height); }

Image Renderer::render(const Frame& frame, int width, int height) const {
    Image image(width, height);
    cairo_t* cr = cairo_create(image.surface());
    try {
        draw_at(cr, frame, 0, 0, width, height);
    } catch (...) {
        cairo_destroy(cr);
        throw;
    }
    cairo_destroy(cr);
    return image;
}

}  // namespace wex
