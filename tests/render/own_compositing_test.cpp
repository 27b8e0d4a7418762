// Turned needles and masked pictures (moving images, sprites) composited by
// the renderer itself give the bytes Cairo gives: for the gauges that have
// them, turned and shifted through a table of readings, drawn alone (at their
// size and at 0.9 of it, where they are not shrunk first) and on panels at
// whole, fractional and enlarging scales, between pixels, and over each other;
// and the demo panel through its flight at the scales it is shown at.
#include <gtest/gtest.h>

#include <cairo.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "host/render/canvas.h"
#include "host/render/compare.h"
#include "host/render/renderer.h"
#include "host/workbench/live_panel.h"
#include "host/workbench/scenario.h"
#include "tests/support/pictures.h"

namespace {

// The gauges with needles, moving images and sprites: the HSI's compass card,
// bars and pointers through their masks, the attitude sphere, the
// altimeter's drums, the clock's bezel turned as a needle.
const char* const kGauges[] = {"WEXHSI", "WEXAttitude", "WEXAltimeter", "WEXClock", "WEXTurn", "WEXAirspeed"};

// Every needle and sprite turned a further `degrees`, sprites and moving
// pictures shifted `shift` pixels: readings the gauges' own callbacks may
// never give, at angles where a turned box is widest.
wex::Frame turned(const wex::Frame& f, double degrees, double shift) {
    wex::Frame out = f;
    for (wex::FrameItem& i : out.items) {
        switch (i.kind) {
            case wex::FrameItem::Kind::Needle: i.angle += degrees; break;
            case wex::FrameItem::Kind::Sprite:
                i.rotation_ccw += degrees;
                i.shift_x += shift;
                i.shift_y -= 0.5 * shift;
                break;
            case wex::FrameItem::Kind::MovingImage:
                i.picture_x += shift;
                i.picture_y += 0.75 * shift;
                break;
            default: break;
        }
    }
    return out;
}

struct Turn {
    double degrees, shift;
};
const Turn kTurns[] = {{0, 0}, {1, 0.25}, {17.5, 3}, {45, -7.5}, {90.25, 40}, {133, -120}, {-61.7, 300}};

struct Place {
    double x, y, width, height;
};
struct Layout {
    const char* what;
    int width, height;
    double scale;
    std::vector<Place> places;  // one per gauge of kGauges
};
const Layout kLayouts[] = {
    {"the demo panel's sizes",
     1200,
     500,
     1.0,
     {{20, 20, 360, 360},
      {400, 20, 230, 230},
      {640, 20, 230, 230},
      {880, 20, 250, 234},
      {20, 390, 230, 235},
      {400, 260, 230, 230}}},
    {"near their own sizes (not shrunk)",
     1700,
     1100,
     1.0,
     {{0, 0, 370, 370},
      {380, 0, 450, 450},
      {840, 0, 390, 390},
      {1240, 0, 450, 420},
      {0, 460, 420, 430},
      {440, 460, 430, 430}}},
    {"the live window's scale, between pixels",
     1200,
     700,
     0.51,
     {{20.3, 20.7, 360, 360},
      {400.5, 20, 230, 230},
      {640.25, 20.1, 230, 230},
      {880, 20.9, 250, 234},
      {20.6, 390.4, 230, 235},
      {400, 260.5, 230, 230}}},
    {"a small fractional scale",
     1300,
     700,
     0.37,
     {{11.1, 3.3, 360, 360},
      {400.7, 0, 230, 230},
      {640, 9.6, 230, 230},
      {880.2, 20, 250, 234},
      {20, 390.9, 230, 235},
      {400.4, 260, 230, 230}}},
    {"enlarged",
     1500,
     700,
     1.5,
     {{0, 0, 400, 400},
      {410, 0, 280, 280},
      {700, 0.5, 250, 250},
      {0, 410, 250, 234},
      {260.5, 410, 260, 260},
      {700, 260, 180, 180}}},
    {"over each other",
     700,
     500,
     0.8,
     {{0, 0, 360, 360},
      {200, 40, 230, 230},
      {330, 90.5, 230, 230},
      {500, 10, 250, 234},
      {100, 200, 230, 235},
      {260, 260, 230, 230}}},
};

// Empty when the two pictures are the same bytes; else where and how much they differ.
std::string difference(const wex::Image& a, const wex::Image& b) {
    const wex::Picture pa = wex::pixels_of(a), pb = wex::pixels_of(b);
    const wex::PictureDifference d = wex::compare_pictures(pa, pb);
    return d.matches ? "" : wex::describe(d, pa, pb);
}

void paint_grey(cairo_t* cr) {
    cairo_set_source_rgb(cr, 0.2, 0.21, 0.23);
    cairo_paint(cr);
}

class OwnCompositing : public kit::PictureTest {
protected:
    void SetUp() override {
        kit::PictureTest::SetUp();
        cairo_only = renderer->sibling();
        cairo_only->set_own_compositing(false);
        for (const char* g : kGauges) ids.push_back(host->add_gauge(g));
        host->advance(4.0);
    }

    std::string difference_on(const Layout& l, const std::vector<const wex::Frame*>& frames) {
        auto canvas = [&](const wex::Renderer& r) {
            auto c = std::make_unique<wex::PanelCanvas>(r, static_cast<int>(l.width * l.scale),
                                                        static_cast<int>(l.height * l.scale), l.scale, paint_grey);
            for (const Place& p : l.places) c->add_gauge(p.x, p.y, p.width, p.height);
            c->draw(frames);
            return c;
        };
        return difference(canvas(*renderer)->image(), canvas(*cairo_only)->image());
    }

    std::unique_ptr<wex::Renderer> cairo_only;
    std::vector<int> ids;
};

TEST_F(OwnCompositing, GivesCairosBytes) {
    for (const Turn& t : kTurns) {
        std::vector<wex::Frame> frames;
        for (int id : ids) frames.push_back(turned(host->frame(id), t.degrees, t.shift));
        std::vector<const wex::Frame*> on_panel;
        for (const wex::Frame& f : frames) on_panel.push_back(&f);
        const std::string turn = " turned " + std::to_string(t.degrees) + ", shifted " + std::to_string(t.shift);

        for (const wex::Frame& f : frames) {
            EXPECT_EQ(difference(renderer->render(f), cairo_only->render(f)), "") << f.gauge << " alone," << turn;
            const int w = f.width * 9 / 10, h = f.height * 9 / 10;
            EXPECT_EQ(difference(renderer->render(f, w, h), cairo_only->render(f, w, h)), "")
                << f.gauge << " at 0.9 of its size," << turn;
        }
        for (const Layout& l : kLayouts) EXPECT_EQ(difference_on(l, on_panel), "") << l.what << "," << turn;
    }
}

// The demo panel as `render`, `play` and the window draw it, frame after
// frame through one canvas (kept faces, only what moved redrawn).
TEST_F(OwnCompositing, GivesCairosBytesOnTheDemoFlight) {
    for (int id : ids) host->remove_gauge(id);
    const std::filesystem::path demo =
        std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() / "panels" / "demo";
    const wex::LivePanel live = wex::LivePanel::open(*host, (demo / "panel.cfg").string(), "");
    const wex::Scenario flight = wex::Scenario::load(demo / "flight.toml");
    wex::ScenarioPlayer player(*host, flight);
    struct Pair {
        double scale;
        std::unique_ptr<wex::PanelCanvas> own, cairo;
    };
    std::vector<Pair> pairs;
    for (const double scale : {1.0, 0.51, 0.8})
        pairs.push_back({scale, live.canvas(*renderer, scale), live.canvas(*cairo_only, scale)});
    for (const double t : {2.0, 61.5, 61.6, 131.0, 168.5}) {
        player.advance_to(t);
        for (Pair& p : pairs) {
            p.own->draw(live.frames(*host));
            p.cairo->draw(live.frames(*host));
            EXPECT_EQ(difference(p.own->image(), p.cairo->image()), "") << "at " << p.scale << ", " << t << " s";
        }
    }
}

}  // namespace
