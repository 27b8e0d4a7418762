// A window's picture: found beside the panel as Windows would find it, sizing
// a window that gives no size_mm, a missing or broken one a note with the
// gauges still placed; drawn under the gauges, stretched over the window, its
// black the see-through colour.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "host/render/bitmaps.h"
#include "host/render/canvas.h"
#include "host/render/panel.h"
#include "host/render/panel_background.h"
#include "resources/dib.h"
#include "tests/support/pictures.h"

namespace {

namespace fs = std::filesystem;
using namespace wex;

constexpr uint32_t kRed = 0xc81e1e, kBlue = 0x1e32c8, kPaint = 0x0ac80a;

// 120 x 80: red on the left half, blue on the right, a black square at
// (10..29, 50..69) where the window's paint shows through.
Dib backdrop() {
    Dib d;
    d.width = 120;
    d.height = 80;
    d.bits_per_pixel = 24;
    for (int y = 0; y < d.height; ++y)
        for (int x = 0; x < d.width; ++x) {
            const bool hole = x >= 10 && x < 30 && y >= 50 && y < 70;
            const uint32_t c = hole ? 0 : x < 60 ? kRed : kBlue;
            d.rgb.push_back({static_cast<uint8_t>(c >> 16), static_cast<uint8_t>(c >> 8), static_cast<uint8_t>(c)});
        }
    return d;
}

class PanelPicture : public kit::PictureTest {
protected:
    void SetUp() override {
        kit::PictureTest::SetUp();
        dir = fs::temp_directory_path() / ("panel-picture-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir / "Pics");
        put("Pics/Back.bmp", encode_bmp_file(backdrop()));
    }
    void TearDown() override { fs::remove_all(dir); }

    void put(const std::string& name, const std::vector<uint8_t>& bytes) {
        std::ofstream(dir / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    Panel panel(const std::string& text) {
        std::ofstream(dir / "panel.cfg", std::ios::binary) << text;
        return read_panel(dir / "panel.cfg");
    }
    GaugeCatalogue gauges() {
        return {[this](const std::string& name) -> std::optional<std::pair<int, int>> {
                    if (!host->has_gauge(name)) return std::nullopt;
                    const GaugeInfo info = host->gauge_info(name);
                    return std::make_pair(info.width, info.height);
                },
                [this] { return host->gauge_names(); }};
    }
    // The window drawn as the workbench draws it: its paint, its picture, the gauges.
    std::unique_ptr<PanelCanvas> draw(const PlacedWindow& w, double scale, bool with_picture) {
        auto backdrop = [&](cairo_t* cr) {
            cairo_set_source_rgb(cr, (w.background >> 16 & 0xff) / 255.0, (w.background >> 8 & 0xff) / 255.0,
                                 (w.background & 0xff) / 255.0);
            cairo_paint(cr);
            if (with_picture) draw_window_picture(cr, w, scale);
        };
        auto canvas = std::make_unique<PanelCanvas>(*renderer, static_cast<int>(w.width * scale),
                                                    static_cast<int>(w.height * scale), scale, backdrop);
        std::vector<const Frame*> frames;
        for (const PlacedGauge& g : w.gauges) {
            canvas->add_gauge(g.x, g.y, g.width, g.height);
            frames.push_back(&host->frame(host->add_gauge(g.gauge)));
        }
        host->advance(1);
        canvas->draw(frames);
        return canvas;
    }

    fs::path dir;
};

// The picture is found as Windows finds files, and gives a window without
// size_mm its size; the sharpest of the screen-size variants is the one drawn.
TEST_F(PanelPicture, FoundBesideThePanel) {
    struct Case {
        const char* keys;
        int width, height;
    } cases[] = {
        {"file=Pics/Back.bmp", 120, 80},
        {"file=pics\\back.BMP", 120, 80},
        {"FILE_1024=.\\PICS\\BACK.bmp\nfile=missing.bmp\nfile_640=missing.bmp", 120, 80},
        {"file=Pics/Back.bmp\nsize_mm=240,160", 240, 160},
    };
    for (const auto& c : cases) {
        const Panel p = panel(std::string("[Window00]\n") + c.keys + "\ngauge00=WEX!WEXAutoThrottle, 0, 0, 50\n");
        const PlacedWindow w = place_window(p, p.windows[0], gauges(), read_window_picture(p, p.windows[0]));
        ASSERT_TRUE(w.picture) << c.keys << (w.notes.empty() ? "" : ": " + w.notes.front());
        EXPECT_EQ(w.picture->width, 120);
        EXPECT_EQ(w.picture->at(70, 5), kBlue);
        EXPECT_EQ(w.width, c.width) << c.keys;
        EXPECT_EQ(w.height, c.height) << c.keys;
        EXPECT_TRUE(w.notes.empty()) << c.keys << ": " << w.notes.front();
    }
    const Panel variants = panel("[Window00]\nfile_1024=Pics/Back.bmp\nfile=other.bmp\nsize_mm=10,10\n");
    EXPECT_EQ(variants.details, std::vector<std::string>{(dir / "panel.cfg").string() +
                                                         ":3: Window00: file: passed over for file_1024 (line 2)"});
}

// Placing reads no file: the picture it is handed decides the window's units
// (no size_mm) whatever lies on disk, the picture read once serves a second
// placing after the file is gone, and a reader's error handed in is the note.
TEST_F(PanelPicture, PlacingTakesThePictureItIsGiven) {
    const Panel p = panel("[Window00]\nfile=Pics/Back.bmp\ngauge00=WEX!WEXAutoThrottle, 0, 0, 50\n");
    const WindowPicture read = read_window_picture(p, p.windows[0]);
    ASSERT_TRUE(read.bitmap);
    EXPECT_EQ(read.written, "Pics/Back.bmp");
    EXPECT_TRUE(read.error.empty()) << read.error;
    fs::remove_all(dir / "Pics");
    const PlacedWindow again = place_window(p, p.windows[0], gauges(), read);
    EXPECT_EQ(again.picture, read.bitmap);
    EXPECT_EQ(again.width, 120);
    EXPECT_EQ(again.height, 80);
    EXPECT_TRUE(again.notes.empty());

    const PlacedWindow broken = place_window(p, p.windows[0], gauges(), {"Pics/Back.bmp", nullptr, "it fell over"});
    EXPECT_FALSE(broken.picture);
    EXPECT_EQ(broken.width, 50) << "without a picture the gauges' extent sets the window";
    EXPECT_EQ(broken.notes, std::vector<std::string>{(dir / "panel.cfg").string() +
                                                     ":2: Window00: the window's picture is not drawn: it fell over"});
}

// A picture that cannot be drawn is said, with its line and the reason; the
// window and its gauges are placed all the same.
TEST_F(PanelPicture, MissingOrBrokenIsANote) {
    Dib deep = backdrop();
    std::vector<uint8_t> bytes = encode_bmp_file(deep);
    bytes[28] = 32;  // 32 bits per pixel: not a depth the reader takes
    put("deep.bmp", bytes);
    put("junk.bmp", {'h', 'e', 'l', 'l', 'o'});
    fs::create_directories(dir / "folder.bmp");
    struct Case {
        const char* file;
        const char* reason;
    } cases[] = {
        {"nowhere.bmp", "cannot open"},
        {"junk.bmp", "junk.bmp"},
        {"deep.bmp", "deep.bmp"},
        {"folder.bmp", "is a folder"},
    };
    for (const auto& c : cases) {
        const Panel p = panel(std::string("[Window00]\nsize_mm=300,200\nfile=") + c.file +
                              "\ngauge00=WEX!WEXAutoThrottle, 10, 10\n");
        const PlacedWindow w = place_window(p, p.windows[0], gauges(), read_window_picture(p, p.windows[0]));
        EXPECT_FALSE(w.picture) << c.file;
        EXPECT_EQ(w.width, 300);
        ASSERT_EQ(w.gauges.size(), 1u) << c.file;
        ASSERT_EQ(w.notes.size(), 1u) << c.file;
        const std::string& note = w.notes[0];
        EXPECT_EQ(note.rfind((dir / "panel.cfg").string() + ":3: Window00: the window's picture is not drawn: ", 0), 0u)
            << note;
        EXPECT_NE(note.find(c.reason), std::string::npos) << note;
    }
}

// Drawn: the gauges over the picture, the picture's own pixels wherever no
// gauge is, stretched over the whole window at any scale, and the window's
// paint where the picture is black.
TEST_F(PanelPicture, GaugesAreDrawnOverIt) {
    const Panel p = panel(
        "[Window00]\nsize_mm=240,160\nbackground_color=10,200,10\nfile=Pics/Back.bmp\n"
        "gauge00=WEX!WEXAutoThrottle, 150, 20, 70\n");
    const PlacedWindow w = place_window(p, p.windows[0], gauges(), read_window_picture(p, p.windows[0]));
    ASSERT_TRUE(w.picture);
    for (double scale : {1.0, 0.5, 2.0}) {
        const auto with = draw(w, scale, true);
        const auto without = draw(w, scale, false);
        const Image& img = with->image();
        auto at = [&](double x, double y) {
            return img.argb(static_cast<int>(x * scale), static_cast<int>(y * scale)) & 0xffffff;
        };
        // Where no gauge is: the picture, twice its size in the window.
        EXPECT_EQ(at(30, 30), kRed) << scale;
        EXPECT_EQ(at(130, 150), kBlue) << scale;
        EXPECT_EQ(at(235, 5), kBlue) << scale;
        // Its black hole at (20..59, 100..139) in window units: the paint.
        EXPECT_EQ(at(40, 120), kPaint) << scale;
        // Over the gauge's inner part the pixels are the gauge's, as drawn on the paint alone.
        int same = 0, total = 0;
        for (int y = static_cast<int>(35 * scale); y < static_cast<int>(75 * scale); ++y)
            for (int x = static_cast<int>(165 * scale); x < static_cast<int>(205 * scale); ++x, ++total)
                same += img.argb(x, y) == without->image().argb(x, y);
        EXPECT_GT(same, total * 95 / 100) << scale << ": " << same << " of " << total;
        // And where the picture shows, the two differ.
        EXPECT_NE(img.argb(static_cast<int>(30 * scale), static_cast<int>(30 * scale)),
                  without->image().argb(static_cast<int>(30 * scale), static_cast<int>(30 * scale)));
    }
}

}  // namespace
