// The panel canvas against drawing afresh: kept faces and skipped gauges give
// exactly the pixels of a fresh draw, at any scale and with gauges that share
// pixels; the changed rectangles cover every changed pixel and nothing when
// nothing moved. Then the PNG writer (the pixels Cairo's own writer gives,
// whatever the settings) and picture sizes read from headers alone.
#include <gtest/gtest.h>

#include <cairo.h>
#include <zlib.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <latch>
#include <thread>
#include <vector>

#include "host/render/bitmaps.h"
#include "host/render/canvas.h"
#include "resources/dib.h"
#include "tests/support/pictures.h"

namespace {

namespace fs = std::filesystem;

// Draws scripted gauge movements onto panel canvases and compares the bytes with reference draws,
// then sends PNG output through Cairo's reader and takes picture sizes from small BMP files in a
// temporary folder. A layout feeds both sides of the fixture: add() puts its gauges in the host
// and canvas() places them in the same order, so the pointers from frames() match the canvas's
// gauges by position. step() moves at most one simulator value, so a run of frames meets both
// partial changes and none. The PNG tests reduce each file to plain pixel bytes through read_png
// and pixels.
struct Place {
    const char* gauge;
    double x, y, width, height;
};

// Sizes and places are in panel units, before scaling. canvas() multiplies the width and height by
// scale and cuts off the fraction: 700 x 500 at 0.37 makes a picture of 259 x 185.
struct Layout {
    const char* what;
    int width, height;
    double scale;
    std::vector<Place> places;
    // Set by hand, and the tests take from it whether faces are kept and what the changed
    // rectangles must be. Judge it after scaling, with rectangles rounded outwards: at 0.37 the
    // airspeed ends at 90.1, so at pixel 91, and the altimeter starts at 92.6, so at pixel 92,
    // which keeps them apart.
    bool shares_pixels;
};

const Layout kLayouts[] = {
    {"whole pixels",
     700,
     500,
     1.0,
     {{"WEXAirspeed", 0, 0, 233, 233},
      {"WEXAltimeter", 240, 0, 230, 230},
      {"WEXHSI", 470, 0, 230, 230},
      {"WEXFuelFlow", 0, 240, 180, 186},
      {"WEXTCAS", 240, 240, 190, 188}},
     false},
    {"a fractional scale",
     700,
     500,
     0.37,
     {{"WEXAirspeed", 10.5, 3.25, 233, 233},
      {"WEXAltimeter", 250.3, 0, 230, 230},
      {"WEXHSI", 490, 20, 230, 230},
      {"WEXFuelFlow", 0, 260, 180, 186},
      {"WEXTCAS", 260.7, 250, 190, 188}},
     false},
    {"gauges over each other",
     500,
     300,
     1.0,
     {{"WEXAirspeed", 0, 0, 233, 233}, {"WEXAltimeter", 150, 20, 230, 230}, {"WEXHSI", 300, 40, 190, 190}},
     true},
};

// The colour is opaque and cairo_paint fills the whole current clip, so nothing of an earlier
// frame is left wherever this is called.
void paint_grey(cairo_t* cr) {
    cairo_set_source_rgb(cr, 0.2, 0.21, 0.23);
    cairo_paint(cr);
}

// Renderer, host and bitmaps come from the base fixture. ids outlives one turn of a test's loop
// over layouts, so each turn clears it, fills it with add() and takes its gauges out of the host
// at the end; otherwise frames() would hand over gauges the next canvas has no place for.
class PanelCanvasTest : public kit::PictureTest {
protected:
    std::unique_ptr<wex::PanelCanvas> canvas(const Layout& l) { return canvas(l, *renderer); }
    std::unique_ptr<wex::PanelCanvas> canvas(const Layout& l, const wex::Renderer& r) {
        // The places go in unscaled beside the scale, so the scaling is left to the canvas.
        // Callers keep the renderer alive for as long as the canvas made from it.
        auto c = std::make_unique<wex::PanelCanvas>(r, static_cast<int>(l.width * l.scale),
                                                    static_cast<int>(l.height * l.scale), l.scale, paint_grey);
        for (const Place& p : l.places) c->add_gauge(p.x, p.y, p.width, p.height);
        return c;
    }
    void add(const Layout& l) {
        for (const Place& p : l.places) ids.push_back(host->add_gauge(p.gauge));
    }
    // These are addresses of frames the host holds, meant for drawing at once. A test that needs a
    // frame after a later step() must copy it, as the threads test does.
    std::vector<const wex::Frame*> frames() {
        std::vector<const wex::Frame*> out;
        for (int id : ids) out.push_back(&host->frame(id));
        return out;
    }
    // What the next frames show: airspeed, altitude, heading and fuel flow move
    // one at a time, then nothing moves.
    void step(int i) {
        // The values depend on i, so a second round moves them again: airspeed is 60 at i = 0 and
        // 145 at i = 5, heading 74 at i = 2 and 259 at i = 7. Frames 4 and 9 are the still ones.
        switch (i % 5) {
            case 0: host->sim().set("airspeed", 60 + 17 * i); break;
            case 1: host->sim().set("altitude", 1000 + 333 * i); break;
            case 2: host->sim().set("heading", 37 * i % 360); break;
            case 3: host->sim().set("fuel_flow", 100 + 90 * i); break;
            default: return;  // no update: the same frames again
        }
        host->update();
    }

    std::vector<int> ids;
};

TEST_F(PanelCanvasTest, KeptFacesGiveThePixelsOfAFreshDraw) {
    for (const Layout& l : kLayouts) {
        ids.clear();
        add(l);
        auto kept = canvas(l);
        for (int i = 0; i < 10; ++i) {
            step(i);
            // The kept canvas draws over its own history, while the one made afresh for this frame
            // has none, so a stale pixel shows up as a difference.
            kept->draw(frames());
            auto fresh = canvas(l);
            fresh->draw(frames());
            ASSERT_EQ(kept->image().bytes(), fresh->image().bytes()) << l.what << ", frame " << i;
        }
        for (int id : ids) host->remove_gauge(id);
    }
}

TEST_F(PanelCanvasTest, ChangedRectanglesCoverEveryChangedPixel) {
    for (const Layout& l : kLayouts) {
        ids.clear();
        add(l);
        auto c = canvas(l);
        // This draw uses up the all-new first frame, so the loop below sees just the changes
        // between frames.
        c->draw(frames());
        const wex::PixelRect whole{0, 0, c->image().width(), c->image().height()};
        EXPECT_EQ(c->dirty(), std::vector<wex::PixelRect>{whole}) << l.what << ": the first draw is all new";
        for (int i = 0; i < 10; ++i) {
            // The canvas draws the next frame into its own picture, so the old pixels have to be
            // copied out first.
            const std::vector<uint8_t> before = c->image().bytes();
            step(i);
            c->draw(frames());
            const std::vector<uint8_t> after = c->image().bytes();
            const auto& dirty = c->dirty();
            // With shared pixels the whole picture counts as changed even in frames 4 and 9, where
            // nothing moved, so the finer checks below do not apply.
            if (l.shares_pixels) {
                EXPECT_EQ(dirty, std::vector<wex::PixelRect>{whole}) << l.what << ": drawn afresh every time";
                continue;
            }
            if (i % 5 == 4) {
                EXPECT_TRUE(dirty.empty()) << l.what << ": nothing moved in frame " << i;
            } else {
                EXPECT_FALSE(dirty.empty()) << l.what << ": a value moved in frame " << i;
            }
            // Rectangles are half-open: one over columns 0 to 9 and one starting at 10 do not
            // overlap, since 10 < 10 fails. Two overlap when they cross in both x and y.
            for (size_t a = 0; a < dirty.size(); ++a)
                for (size_t b = a + 1; b < dirty.size(); ++b)
                    EXPECT_FALSE(dirty[a].x < dirty[b].x + dirty[b].width && dirty[b].x < dirty[a].x + dirty[a].width &&
                                 dirty[a].y < dirty[b].y + dirty[b].height && dirty[b].y < dirty[a].y + dirty[a].height)
                        << l.what << ": rectangles " << a << " and " << b << " overlap";
            // The check runs one way: a changed pixel outside the rectangles is a fault, but a
            // rectangle may also cover pixels that stayed the same.
            int changed = 0, outside = 0;
            const int w = c->image().width();
            for (int y = 0; y < c->image().height(); ++y)
                for (int x = 0; x < w; ++x) {
                    // bytes() is indexed as rows of four-byte pixels with no padding between them:
                    // in a picture 259 wide, the pixel at x = 2, y = 1 starts at byte (259 + 2) *
                    // 4 = 1044.
                    const size_t at = (static_cast<size_t>(y) * w + x) * 4;
                    if (std::memcmp(&before[at], &after[at], 4) == 0) continue;
                    ++changed;
                    bool in = false;
                    for (const wex::PixelRect& r : dirty)
                        in = in || (x >= r.x && x < r.x + r.width && y >= r.y && y < r.y + r.height);
                    outside += !in;
                }
            EXPECT_EQ(outside, 0) << l.what << ", frame " << i << ": " << changed << " pixels changed";
        }
        for (int id : ids) host->remove_gauge(id);
    }
}

// A gauge moved or resized on a canvas that keeps its face: grown by its
// corner, brought back in from partly outside the window, shrunk, moved, each
// drawn twice (the second draw uses the kept face). The pixels are always those
// of a canvas made afresh with the gauge where it is now, and the face kept is
// the size of what shows of the gauge there.
TEST_F(PanelCanvasTest, AMovedOrResizedGaugeKeepsAFaceOfItsNewSize) {
    const Layout l = kLayouts[0];
    ids.clear();
    add(l);
    auto c = canvas(l);
    // The airspeed needle moves at every draw, so the gauge is drawn over its kept face.
    double airspeed = 60;
    const auto move_needle = [&] {
        host->sim().set("airspeed", airspeed += 7);
        host->update();
    };
    for (int i = 0; i < 3; ++i) {
        move_needle();
        c->draw(frames());
    }
    ASSERT_GT(c->face_bytes(), 0u);
    struct Move {
        const char* what;
        double x, y, width, height;
    } moves[] = {
        {"grown by its corner", 0, 0, 236, 236},
        {"partly outside", -100, 300, 233, 233},
        {"brought back in", -10, 300, 233, 233},
        {"shrunk", 5, 5, 100, 100},
        {"grown past the window's edge", 600, 400, 300, 300},
        {"back", 0, 0, 233, 233},
    };
    Layout now = l;
    for (const Move& m : moves) {
        c->move_gauge(0, m.x, m.y, m.width, m.height);
        now.places[0] = {l.places[0].gauge, m.x, m.y, m.width, m.height};
        for (int i = 0; i < 2; ++i) {
            move_needle();
            c->draw(frames());
            auto fresh = canvas(now);
            fresh->draw(frames());
            ASSERT_EQ(c->image().bytes(), fresh->image().bytes()) << m.what << ", draw " << i;
        }
        EXPECT_EQ(c->face_bytes(), canvas(now)->face_bytes()) << m.what;
    }
    for (int id : ids) host->remove_gauge(id);
}

// Sibling canvases on their own threads, drawing with sibling renderers that
// start with no pictures made: each picture is made once, by whichever needs
// it first, and every canvas gives the pixels of one canvas alone. Faces are
// kept only where gauges keep apart, at the size of what shows of them.
TEST_F(PanelCanvasTest, SiblingsOnThreadsGiveThePixelsOfOne) {
    for (const Layout& l : kLayouts) {
        ids.clear();
        add(l);
        std::vector<std::vector<const wex::Frame*>> steps;
        std::vector<std::vector<wex::Frame>> held(10);
        std::vector<std::vector<uint8_t>> expected;
        wex::Renderer single(*bitmaps);
        auto alone = canvas(l, single);
        for (int i = 0; i < 10; ++i) {
            step(i);
            for (const wex::Frame* f : frames()) held[static_cast<size_t>(i)].push_back(*f);
            alone->draw(frames());
            expected.push_back(alone->image().bytes());
        }
        EXPECT_EQ(alone->keeps_faces(), !l.shares_pixels) << l.what;
        size_t shown = 0;
        for (const Place& p : l.places) {
            const int x0 = std::max(0, static_cast<int>(std::floor(p.x * l.scale)));
            const int y0 = std::max(0, static_cast<int>(std::floor(p.y * l.scale)));
            const int x1 = std::min(alone->image().width(), static_cast<int>(std::ceil((p.x + p.width) * l.scale)));
            const int y1 = std::min(alone->image().height(), static_cast<int>(std::ceil((p.y + p.height) * l.scale)));
            shown += 4 * static_cast<size_t>(x1 - x0) * static_cast<size_t>(y1 - y0);
        }
        EXPECT_EQ(alone->face_bytes(), l.shares_pixels ? 0 : shown) << l.what;

        wex::Renderer cold(*bitmaps);
        auto pattern = canvas(l, cold);
        constexpr int kThreads = 8;
        std::vector<std::unique_ptr<wex::Renderer>> renderers;
        std::vector<std::unique_ptr<wex::PanelCanvas>> canvases;
        for (int t = 0; t < kThreads; ++t) {
            renderers.push_back(cold.sibling());
            canvases.push_back(pattern->sibling(*renderers.back()));
            canvases.back()->set_keep_faces(t % 2 == 0);
        }
        std::vector<int> mismatches(kThreads, 0);
        std::latch start(kThreads);
        std::vector<std::thread> threads;
        for (int t = 0; t < kThreads; ++t)
            threads.emplace_back([&, t] {
                start.arrive_and_wait();
                for (size_t i = 0; i < held.size(); ++i) {
                    std::vector<const wex::Frame*> f;
                    for (const wex::Frame& one : held[i]) f.push_back(&one);
                    canvases[static_cast<size_t>(t)]->draw(f);
                    mismatches[static_cast<size_t>(t)] +=
                        canvases[static_cast<size_t>(t)]->image().bytes() != expected[i];
                }
            });
        for (std::thread& t : threads) t.join();
        for (int t = 0; t < kThreads; ++t)
            EXPECT_EQ(mismatches[static_cast<size_t>(t)], 0) << l.what << ", thread " << t;
        // Made once: the pictures the siblings share are those one renderer makes.
        EXPECT_EQ(cold.shared_bytes(), single.shared_bytes()) << l.what;
        EXPECT_GT(cold.shared_bytes(), 0u) << l.what;
        for (int id : ids) host->remove_gauge(id);
    }
}

// [SECTION] PNG ------------------------------------------------------------------------

cairo_surface_t* read_png(const std::vector<uint8_t>& png) {
    struct Cursor {
        const std::vector<uint8_t>* data;
        size_t at;
    } cursor{&png, 0};
    // Cairo reads the stream to its end within this call, so a cursor on the stack lives long
    // enough. The caller owns the surface returned, and pixels() destroys it.
    return cairo_image_surface_create_from_png_stream(
        [](void* closure, unsigned char* out, unsigned int length) {
            auto* c = static_cast<Cursor*>(closure);
            // Asking past the end gives a read error, not a short copy; a truncated file then
            // reaches pixels() as a surface with a failed status.
            if (c->at + length > c->data->size()) return CAIRO_STATUS_READ_ERROR;
            std::memcpy(out, c->data->data() + c->at, length);
            c->at += length;
            return CAIRO_STATUS_SUCCESS;
        },
        &cursor);
}

std::vector<uint8_t> cairo_png(const wex::Image& img) {
    std::vector<uint8_t> out;
    cairo_surface_write_to_png_stream(
        img.surface(),
        [](void* closure, const unsigned char* data, unsigned int length) {
            auto* o = static_cast<std::vector<uint8_t>*>(closure);
            o->insert(o->end(), data, data + length);
            return CAIRO_STATUS_SUCCESS;
        },
        &out);
    return out;
}

// Takes over the surface and destroys it. The rows are copied one at a time because a stride may
// be longer than the pixels in a row, which would put padding into the comparison.
std::vector<uint8_t> pixels(cairo_surface_t* s) {
    EXPECT_EQ(cairo_surface_status(s), CAIRO_STATUS_SUCCESS);
    const int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
    const int stride = cairo_image_surface_get_stride(s);
    std::vector<uint8_t> out;
    for (int y = 0; y < h; ++y) {
        const unsigned char* row = cairo_image_surface_get_data(s) + static_cast<size_t>(y) * stride;
        // An RGB file reads back as RGB24, whose unused byte is not defined.
        for (int x = 0; x < w; ++x) {
            uint32_t p;
            std::memcpy(&p, row + 4 * x, 4);
            // Filling the top byte makes 0x00102030 into 0xff102030, so an RGB file compares equal
            // with the same opaque picture stored as RGBA.
            if (cairo_image_surface_get_format(s) == CAIRO_FORMAT_RGB24) p |= 0xff000000u;
            out.insert(out.end(), reinterpret_cast<uint8_t*>(&p), reinterpret_cast<uint8_t*>(&p) + 4);
        }
    }
    cairo_surface_destroy(s);
    return out;
}

TEST(Png, ReadsBackAsCairosOwnWriterDoesWhateverTheSettings) {
    struct Picture {
        const char* what;
        double alpha;     // of the paint over a clear picture
        int colour_type;  // in the file: 2 RGB, 6 RGBA
    } pictures[] = {{"opaque", 1.0, 2}, {"half see-through", 0.45, 6}, {"almost clear", 0.02, 6}};
    for (const Picture& p : pictures) {
        wex::Image img(61, 37);
        cairo_t* cr = cairo_create(img.surface());
        cairo_pattern_t* ramp = cairo_pattern_create_linear(0, 0, 61, 37);
        cairo_pattern_add_color_stop_rgba(ramp, 0, 1, 0.2, 0, p.alpha);
        cairo_pattern_add_color_stop_rgba(ramp, 1, 0, 0.5, 1, p.alpha);
        cairo_set_source(cr, ramp);
        cairo_paint(cr);
        cairo_pattern_destroy(ramp);
        cairo_destroy(cr);

        const std::vector<uint8_t> expected = pixels(read_png(cairo_png(img)));
        std::vector<wex::PngSettings> every{wex::PngSettings{}};
        for (int level = 0; level <= 3; ++level) every.push_back({wex::Deflater::Isal, level});
        for (int level = 0; level <= 12; ++level) every.push_back({wex::Deflater::Libdeflate, level});
        for (int level = 0; level <= 9; ++level) every.push_back({wex::Deflater::Zlib, level});
        for (int level = wex::PngSettings::kFastest; level <= wex::PngSettings::kSmallest; ++level)
            every.push_back(wex::PngSettings::at_level(level));
        for (const wex::PngSettings& s : every) {
            const std::vector<uint8_t> png = img.png(s);
            ASSERT_GT(png.size(), 26u);
            EXPECT_EQ(png[25], p.colour_type) << p.what;
            EXPECT_EQ(pixels(read_png(png)), expected)
                << p.what << " with deflater " << static_cast<int>(s.deflater) << " at level " << s.level;
        }
    }
}

// Pictures past one band of rows, with output that does not compress (noise),
// and the first see-through pixel in the last row: the encoder grows its
// output and starts again as RGBA, and every deflater reads back the same.
TEST(Png, NoiseAndALateSeeThroughPixelReadBackTheSameWithEveryDeflater) {
    for (const bool see_through : {false, true}) {
        wex::Image img(700, 300);
        cairo_surface_flush(img.surface());
        unsigned char* data = cairo_image_surface_get_data(img.surface());
        const int stride = cairo_image_surface_get_stride(img.surface());
        uint32_t seed = 12345;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x) {
                seed = seed * 1664525u + 1013904223u;
                const uint32_t p = 0xff000000u | (seed >> 8);
                std::memcpy(data + static_cast<size_t>(y) * stride + 4 * x, &p, 4);
            }
        if (see_through) {
            const uint32_t half = 0x80402010u;  // premultiplied
            std::memcpy(data + static_cast<size_t>(img.height() - 1) * stride + 4 * 650, &half, 4);
        }
        cairo_surface_mark_dirty(img.surface());
        const std::vector<uint8_t> expected = pixels(read_png(cairo_png(img)));
        for (const wex::PngSettings s :
             {wex::PngSettings{wex::Deflater::Isal, 0}, wex::PngSettings{wex::Deflater::Isal, 1},
              wex::PngSettings{wex::Deflater::Isal, 3}, wex::PngSettings{wex::Deflater::Libdeflate, 1},
              wex::PngSettings{wex::Deflater::Libdeflate, 12}, wex::PngSettings{wex::Deflater::Zlib, 3}}) {
            const std::vector<uint8_t> png = img.png(s);
            ASSERT_GT(png.size(), 26u);
            EXPECT_EQ(png[25], see_through ? 6 : 2);
            EXPECT_EQ(pixels(read_png(png)), expected) << "deflater " << static_cast<int>(s.deflater) << " at level "
                                                       << s.level << (see_through ? ", see-through" : "");
        }
    }
}

// The scanlines a PNG's IDAT stream inflates to, through zlib (which checks
// the stream's Adler-32 and its end); empty when it does not inflate.
std::vector<uint8_t> inflated(const std::vector<uint8_t>& png, size_t expected) {
    std::vector<uint8_t> stream;
    for (size_t at = 8; at + 12 <= png.size();) {
        const size_t n = size_t{png[at]} << 24 | size_t{png[at + 1]} << 16 | size_t{png[at + 2]} << 8 | png[at + 3];
        if (at + 12 + n > png.size()) return {};
        if (std::memcmp(&png[at + 4], "IDAT", 4) == 0) stream.insert(stream.end(), &png[at + 8], &png[at + 8 + n]);
        at += 12 + n;
    }
    std::vector<uint8_t> out(expected + 1);
    uLongf length = out.size();
    if (uncompress(out.data(), &length, stream.data(), stream.size()) != Z_OK || length != expected) return {};
    out.resize(length);
    return out;
}

// Noise, so that no band compresses like another; `seed` picks the noise.
void fill_noise(wex::Image& img, uint32_t seed) {
    cairo_surface_flush(img.surface());
    unsigned char* data = cairo_image_surface_get_data(img.surface());
    const int stride = cairo_image_surface_get_stride(img.surface());
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            seed = seed * 1664525u + 1013904223u;
            const uint32_t p = 0xff000000u | (seed >> 8);
            std::memcpy(data + static_cast<size_t>(y) * stride + 4 * x, &p, 4);
        }
    cairo_surface_mark_dirty(img.surface());
}

void set_pixel(wex::Image& img, int x, int y, uint32_t premultiplied) {
    cairo_surface_flush(img.surface());
    std::memcpy(cairo_image_surface_get_data(img.surface()) +
                    static_cast<size_t>(y) * cairo_image_surface_get_stride(img.surface()) + 4 * x,
                &premultiplied, 4);
    cairo_surface_mark_dirty(img.surface());
}

// One writer given a run of pictures of one size, as a worker of `play` is:
// ISA-L compresses bands of rows alone and copies the bytes of a band whose
// rows the picture before had too. Every file must be the one a fresh writer
// makes of that picture (so the same whatever pictures a worker wrote before),
// and read back to its pixels: bands the same as before and not, the last
// (shorter) band, a see-through pixel turning the picture RGBA and back,
// another size in between, and a change of level.
TEST(Png, AWritersPicturesAreTheFilesOfAFreshWriter) {
    // 700 pixels wide: bands of 87 rows, so 300 rows are three bands and a short one.
    constexpr int kWidth = 700, kHeight = 300;
    struct Step {
        const char* what;
        std::vector<std::pair<int, int>> pixels;  // (x, y) changed from the base
        bool see_through = false;
        int width = kWidth, height = kHeight;
        int level = 2;
    } steps[] = {
        {"the base", {}},
        {"the base again: every band as before", {}},
        {"a pixel changed in the second band", {{350, 100}}},
        {"the base once more", {}},
        {"the first and the short last band changed", {{0, 0}, {699, 299}}},
        {"a see-through pixel in the third band", {{5, 200}}, true},
        {"see-through, and the first band changed", {{5, 200}, {10, 10}}, true},
        {"opaque again", {{10, 10}}},
        {"another size", {}, false, 333, 41},
        {"the base after it", {}},
        {"the base at ISA-L's level 1", {}, false, kWidth, kHeight, 1},
        {"a pixel changed at level 1", {{20, 290}}, false, kWidth, kHeight, 1},
        {"the base at level 3", {}, false, kWidth, kHeight, 3},
        {"the base at level 0", {}, false, kWidth, kHeight, 0},
    };
    wex::PngWriter writer;
    for (const Step& s : steps) {
        wex::Image img(s.width, s.height);
        fill_noise(img, 12345);
        uint32_t colour = 0xff102030u;
        for (const auto& [x, y] : s.pixels) set_pixel(img, x, y, colour += 0x00010203u);
        if (s.see_through) set_pixel(img, s.pixels.front().first, s.pixels.front().second, 0x80402010u);
        const wex::PngSettings settings{wex::Deflater::Isal, s.level};
        const std::vector<uint8_t> png = writer.encode(img.pixels(), settings);
        wex::PngWriter fresh;
        EXPECT_EQ(png, fresh.encode(img.pixels(), settings)) << s.what;
        ASSERT_GT(png.size(), 26u);
        EXPECT_EQ(png[25], s.see_through ? 6 : 2) << s.what;
        EXPECT_EQ(pixels(read_png(png)), pixels(read_png(cairo_png(img)))) << s.what;
        const size_t line = 1 + static_cast<size_t>(s.width) * (s.see_through ? 4 : 3);
        EXPECT_EQ(inflated(png, line * static_cast<size_t>(s.height)).size(), line * static_cast<size_t>(s.height))
            << s.what;
    }
    // Forgetting changes nothing but the work.
    wex::Image img(kWidth, kHeight);
    fill_noise(img, 12345);
    const std::vector<uint8_t> before = writer.encode(img.pixels(), {});
    writer.forget();
    EXPECT_EQ(writer.encode(img.pixels(), {}), before);
}

// Widths about the row conversion's SIMD strides (16 and 32 pixels, and the
// three pixels the wider one leaves), and a band of one row: RGB rows read
// back to the picture's pixels with every deflater.
TEST(Png, EveryWidthReadsBack) {
    for (const int width : {1, 2, 3, 15, 16, 17, 31, 32, 33, 34, 35, 36, 37, 47, 48, 66, 67, 68, 99, 130}) {
        wex::Image img(width, 9);
        fill_noise(img, static_cast<uint32_t>(width));
        const std::vector<uint8_t> expected = pixels(read_png(cairo_png(img)));
        for (const wex::PngSettings s : {wex::PngSettings{}, wex::PngSettings{wex::Deflater::Libdeflate, 1},
                                         wex::PngSettings{wex::Deflater::Zlib, 1}}) {
            const std::vector<uint8_t> png = img.png(s);
            ASSERT_GT(png.size(), 26u);
            EXPECT_EQ(png[25], 2) << width;
            EXPECT_EQ(pixels(read_png(png)), expected)
                << "width " << width << ", deflater " << static_cast<int>(s.deflater);
        }
    }
    // A picture so wide that a band is one row.
    wex::Image wide(32000, 3);
    fill_noise(wide, 7);
    EXPECT_EQ(pixels(read_png(wide.png())), pixels(read_png(cairo_png(wide))));
}

// [SECTION] Sizes from headers -------------------------------------------------------

TEST(HeaderSizes, ComeFromTheHeaderAndCheckThatTheRowsAreThere) {
    const fs::path dir = fs::path(::testing::TempDir()) / "wex_header_sizes";
    fs::remove_all(dir);
    fs::create_directories(dir);
    wex::Dib dib;
    dib.width = 5;
    dib.height = 3;
    dib.bits_per_pixel = 8;
    dib.palette = {{0, 0, 0}, {255, 255, 255}};
    dib.indices.assign(15, 1);
    std::vector<uint8_t> good = wex::encode_bmp_file(dib);
    // A pixel naming a colour past the palette: only a full decode sees it.
    std::vector<uint8_t> bad_pixel = good;
    const uint32_t pixels_at = bad_pixel[10] | bad_pixel[11] << 8 | bad_pixel[12] << 16 | bad_pixel[13] << 24;
    bad_pixel[pixels_at] = 200;
    std::vector<uint8_t> short_rows(good.begin(), good.end() - 3);
    auto put = [&](const char* name, const std::vector<uint8_t>& bytes) {
        std::ofstream(dir / name, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    };
    put("0x0001.bmp", good);
    put("0x0002.bmp", bad_pixel);
    put("0x0003.bmp", short_rows);
    const auto store = wex::BitmapStore::from_folder(dir);

    for (int32_t id : {1, 2}) {
        const auto size = store->size(id);
        ASSERT_TRUE(size) << id;
        EXPECT_EQ(size->width, 5);
        EXPECT_EQ(size->height, 3);
        EXPECT_EQ(size->bits_per_pixel, 8);
    }
    EXPECT_NE(store->get(1), nullptr);
    EXPECT_THROW(store->get(2), wex::BitmapError);   // the size did not decode it
    EXPECT_THROW(store->size(3), wex::BitmapError);  // the header promises rows the file lacks
    EXPECT_FALSE(store->size(4));

    // The same from a DIB in memory, as a module's resources hold them.
    const std::vector<uint8_t> packed = wex::encode_dib(dib);
    EXPECT_EQ(wex::dib_shape(packed, "packed").width, 5);
    EXPECT_THROW(wex::dib_shape(std::span<const uint8_t>(packed).first(packed.size() - 1), "packed"), wex::DibError);
    fs::remove_all(dir);
}

}  // namespace
