// Still pictures laid on the pixel grid once (faces, masks) against drawing
// them through Cairo's GOOD filter every time, as the renderer did before:
// every gauge at the scales a panel draws them at, the difference measured
// and held to a bound.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>
#include <string>

#include "host/render/canvas.h"
#include "host/render/renderer.h"
#include "tests/support/pictures.h"

namespace {

struct Difference {
    double mean = 0;     // levels, over every channel of every pixel
    double over_32 = 0;  // the share of channels more than 32 levels apart
    int largest = 0;
    long pixels = 0;
};

class PlacedPictures : public kit::PictureTest {};

TEST_F(PlacedPictures, StayWithinABoundOfCairosFilterAtEveryScale) {
    wex::Renderer cairo_filtered(*bitmaps);
    cairo_filtered.set_cairo_filtering(true);
    struct Bound {
        double scale, mean, over_32;
    } bounds[] = {{0.5, 0.1, 0.0002}, {0.75, 0.4, 0.0002}, {1.5, 0, 0}};
    for (const Bound& b : bounds) {
        Difference d;
        double sum = 0;
        long over = 0;
        for (const std::string& name : host->gauge_names()) {
            const int id = host->add_gauge(name);
            host->sim().set("airspeed", 180);
            host->sim().set("heading", 33);
            for (int i = 0; i < 30; ++i) host->update();
            const wex::Frame& f = host->frame(id);
            const int w = std::max(1, static_cast<int>(std::lround(f.width * b.scale)));
            const int h = std::max(1, static_cast<int>(std::lround(f.height * b.scale)));
            const wex::Image ours = renderer->render(f, w, h);
            const wex::Image before = cairo_filtered.render(f, w, h);
            const std::vector<uint8_t> a = ours.bytes(), c = before.bytes();
            ASSERT_EQ(a.size(), c.size());
            for (size_t i = 0; i < a.size(); ++i) {
                const int diff = std::abs(a[i] - c[i]);
                sum += diff;
                over += diff > 32;
                d.largest = std::max(d.largest, diff);
            }
            d.pixels += static_cast<long>(a.size() / 4);
            host->remove_gauge(id);
        }
        d.mean = sum / (4.0 * d.pixels);
        d.over_32 = static_cast<double>(over) / (4.0 * d.pixels);
        std::printf("scale %.2f: mean %.3f levels, %.4f %% of channels over 32 levels, largest %d (%ld pixels)\n",
                    b.scale, d.mean, 100 * d.over_32, d.largest, d.pixels);
        EXPECT_LE(d.mean, b.mean) << "at scale " << b.scale;
        EXPECT_LE(d.over_32, b.over_32) << "at scale " << b.scale;
    }
}

// On a panel at the live window's scale, gauges at places that fall between
// pixels: each still picture is laid at its own fraction of a pixel.
TEST_F(PlacedPictures, StayWithinABoundOnAPanelBetweenPixels) {
    wex::Renderer cairo_filtered(*bitmaps);
    cairo_filtered.set_cairo_filtering(true);
    const double scale = 0.51;
    struct Place {
        const char* gauge;
        double x, y, size;
    } places[] = {{"WEXAirspeed", 10.5, 3.25, 233},
                  {"WEXAltimeter", 250.3, 0.7, 230},
                  {"WEXHSI", 490.9, 20.1, 230},
                  {"WEXFuelFlow", 0.2, 260.6, 200},
                  {"WEXTCAS", 260.7, 250.45, 190}};
    std::vector<int> ids;
    for (const Place& p : places) ids.push_back(host->add_gauge(p.gauge));
    for (int i = 0; i < 30; ++i) host->update();
    auto canvas = [&](const wex::Renderer& r) {
        auto c = std::make_unique<wex::PanelCanvas>(r, 360, 260, scale, nullptr);
        for (const Place& p : places) c->add_gauge(p.x, p.y, p.size, p.size);
        std::vector<const wex::Frame*> frames;
        for (int id : ids) frames.push_back(&host->frame(id));
        c->draw(frames);
        return c;
    };
    const std::vector<uint8_t> a = canvas(*renderer)->image().bytes(), c = canvas(cairo_filtered)->image().bytes();
    ASSERT_EQ(a.size(), c.size());
    double sum = 0;
    long over = 0;
    int largest = 0;
    for (size_t i = 0; i < a.size(); ++i) {
        const int diff = std::abs(a[i] - c[i]);
        sum += diff;
        over += diff > 32;
        largest = std::max(largest, diff);
    }
    const double mean = sum / a.size(), share = static_cast<double>(over) / a.size();
    std::printf("panel at %.2f: mean %.3f levels, %.4f %% of channels over 32 levels, largest %d\n", scale, mean,
                100 * share, largest);
    EXPECT_LE(mean, 0.8);
    EXPECT_LE(share, 0.002);
}

}  // namespace
