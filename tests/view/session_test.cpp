// The workbench's logic without a window: what the pointer hits and shows,
// the click-spot and element-bounds geometry, the transport, hot reload that
// keeps the last good panel, partial repaints and the file watch.
#include <gtest/gtest.h>

#include <cairo.h>

#include <cmath>
#include <cstring>
#include <memory>

#include "host/render/panel_background.h"
#include "host/render/bitmaps.h"
#include "host/render/renderer.h"
#include "host/simulator/simulator.h"
#include "host/view/painter.h"
#include "host/view/session.h"
#include "host/view/watch.h"
#include "tests/support/built_art.h"
#include "tests/support/scratch.h"

namespace {

using namespace wex;
using namespace wex::view;
using viewtest::Scratch;
namespace fs = std::filesystem;

const BitmapStore& art() { return kit::built_art(); }

// The airspeed indicator at its own size, with the altimeter beside it at half size.
const char* kTwoGauges =
    "[Window00]\n"
    "size_mm=700,466\n"
    "background_color=10,20,30\n"
    "gauge00=WEX!WEXAirspeed, 0, 0\n"
    "gauge01=WEX!WEXAltimeter, 466, 0, 200\n";

// The airspeed knob's "bug up" half, in the gauge's own pixels.
constexpr double kBugUpX = 87, kBugUpY = 405;

double bug_default() { return find_token("airspeed_bug")->default_value; }

// [SECTION] Geometry --------------------------------------------------------------------

TEST(ViewGeometry, PanelFitsTheAreaOrKeepsAFixedScale) {
    struct Case {
        int pw, ph, aw, ah;
        std::optional<double> fixed;
        double scale;
        int w, h;
    } cases[] = {
        {1000, 500, 500, 500, std::nullopt, 0.5, 500, 250},   // width decides
        {1000, 500, 4000, 250, std::nullopt, 0.5, 500, 250},  // height decides
        {400, 200, 100, 100, 2.0, 2.0, 800, 400},             // fixed, however small the area
    };
    for (const Case& c : cases) {
        const Layout l = fit_panel(c.pw, c.ph, c.aw, c.ah, c.fixed);
        EXPECT_DOUBLE_EQ(l.scale, c.scale) << c.pw << "x" << c.ph << " in " << c.aw << "x" << c.ah;
        EXPECT_EQ(l.width, c.w);
        EXPECT_EQ(l.height, c.h);
    }
}

TEST(ViewGeometry, ThePointerFindsTheGaugeOnTopInItsOwnPixels) {
    const Panel panel =
        parse_panel("[Window00]\nsize_mm=400,400\ngauge00=WEX!A, 0, 0, 200, 200\ngauge01=WEX!B, 100, 100, 100, 50\n",
                    "p.cfg");
    const GaugeCatalogue cat{[](const std::string&) { return std::make_optional(std::make_pair(400, 400)); },
                             [] {
                                 return std::vector<std::string>{"A", "B"};
                             }};
    const PlacedWindow w = place_window(panel, panel.windows[0], cat, read_window_picture(panel, panel.windows[0]));
    const std::vector<std::pair<int, int>> native = {{400, 400}, {400, 200}};
    struct Case {
        double px, py;
        int gauge;
        double gx, gy;
    } cases[] = {
        {50, 50, 0, 100, 100},   // A alone, at half size
        {150, 120, 1, 200, 80},  // B lies over A there, a quarter of its size
        {199.9, 149.9, 1, 399.6, 199.6},
        {150, 160, 0, 300, 320},  // below B: A again
        {250, 250, -1, 0, 0},     // bare panel
    };
    for (const Case& c : cases) {
        const GaugePoint g = gauge_at(w, native, c.px, c.py);
        EXPECT_EQ(g.gauge, c.gauge) << c.px << "," << c.py;
        if (c.gauge < 0) continue;
        EXPECT_NEAR(g.x, c.gx, 1e-9);
        EXPECT_NEAR(g.y, c.gy, 1e-9);
    }
}

TEST(ViewGeometry, CursorIdsBecomePointerShapes) {
    struct Case {
        int id;
        Pointer p;
    } cases[] = {{kCursorNone, Pointer::Arrow},
                 {kCursorUpArrow, Pointer::UpDown},
                 {kCursorDownArrow, Pointer::UpDown},
                 {3, Pointer::LeftRight},
                 {4, Pointer::LeftRight},
                 {kCursorHand, Pointer::Hand},
                 {0, Pointer::Arrow},
                 {99, Pointer::Arrow}};
    for (const Case& c : cases) EXPECT_EQ(pointer_for(c.id), c.p) << c.id;
}

TEST(ViewGeometry, ClickSpotsAreTheChildRectanglesWithWhatTheyDo) {
    Host host(&Linkage, &ImportTable, art());
    const auto airspeed = click_spots(host.instance(host.add_gauge("WEXAirspeed")).gauge());
    ASSERT_EQ(airspeed.size(), 2u);
    // Counted as `wexpanel click` counts: after the two parent records and the end-parent.
    EXPECT_EQ(airspeed[1].rect, 4);
    EXPECT_DOUBLE_EQ(airspeed[1].box.x, 60);
    EXPECT_DOUBLE_EQ(airspeed[1].box.y, 375);
    EXPECT_TRUE(airspeed[1].handler);
    EXPECT_TRUE(airspeed[1].repeats);
    EXPECT_EQ(airspeed[1].label, "handler");
    // A rectangle that sends its own event is labelled with the event's name.
    const auto altimeter = click_spots(host.instance(host.add_gauge("WEXAltimeter")).gauge());
    ASSERT_FALSE(altimeter.empty());
    for (const ClickSpot& s : altimeter) {
        ASSERT_FALSE(s.handler);
        ASSERT_NE(find_key_event(s.event), nullptr);
        EXPECT_EQ(s.label, find_key_event(s.event)->name);
    }
}

class FixedSizes : public BitmapSizes {
public:
    std::optional<BitmapSize> size(int32_t id) const override {
        if (id == 1) return BitmapSize{100, 20, 24};
        if (id == 2) return BitmapSize{30, 40, 24};
        return std::nullopt;
    }
};

TEST(ViewGeometry, ElementBoundsFollowEachElementsRule) {
    Frame f;
    FrameItem still;  // a 100x20 picture at (5, 6)
    still.bitmap = 1, still.x = 5, still.y = 6;
    FrameItem needle;  // the same picture about its (10, 10), on (200, 200), turned a quarter clockwise
    needle.kind = FrameItem::Kind::Needle, needle.bitmap = 1, needle.x = 200, needle.y = 200;
    needle.pivot_x = 10, needle.pivot_y = 10, needle.angle = 90;
    FrameItem text;
    text.kind = FrameItem::Kind::String, text.x = 1, text.y = 2, text.box_width = 50, text.box_height = 12;
    FrameItem masked;  // its mask, not its picture
    masked.kind = FrameItem::Kind::MovingImage, masked.bitmap = 1, masked.mask = 2, masked.x = 7, masked.y = 8;
    FrameItem unknown;
    unknown.bitmap = 77;
    f.items = {still, needle, text, masked, unknown};
    const auto boxes = element_bounds(f, FixedSizes());
    ASSERT_EQ(boxes.size(), 4u);  // the unknown picture is left out
    struct Expect {
        double x, y, w, h;
    } expect[] = {{5, 6, 100, 20}, {190, 190, 20, 100}, {1, 2, 50, 12}, {7, 8, 30, 40}};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_NEAR(boxes[i].x, expect[i].x, 1e-9) << i;
        EXPECT_NEAR(boxes[i].y, expect[i].y, 1e-9) << i;
        EXPECT_NEAR(boxes[i].width, expect[i].w, 1e-9) << i;
        EXPECT_NEAR(boxes[i].height, expect[i].h, 1e-9) << i;
    }
}

// [SECTION] The session -------------------------------------------------------------------

class ViewSession : public ::testing::Test {
protected:
    Scratch scratch{::testing::UnitTest::GetInstance()->current_test_info()->name()};
    fs::path panel = scratch.write("panel.cfg", kTwoGauges);

    std::unique_ptr<Session> open(const std::string& scenario_text = "") {
        SessionSource s;
        s.panel = panel.string();
        if (!scenario_text.empty()) s.scenario = scratch.write("flight.toml", scenario_text).string();
        return std::make_unique<Session>(art(), s);
    }
};

TEST_F(ViewSession, WallTimeDrivesSimulatedTimeAtTheChosenSpeed) {
    auto s = open("[[event]]\ntime = 0\nramp = { altitude = 1000 }\nover = 10\n");
    Host& host = s->host();
    s->set_speed(2);
    s->advance_wall(0.25);
    EXPECT_NEAR(s->time(), 0.5, 1e-9);
    EXPECT_NEAR(host.sim().value("altitude"), 50, 1e-6);
    s->set_playing(false);
    s->advance_wall(0.25);
    EXPECT_NEAR(s->time(), 0.5, 1e-9);
    s->set_playing(true);
    s->step();  // one update, and paused
    EXPECT_FALSE(s->playing());
    EXPECT_NEAR(s->time(), 0.5 + 1 / 18.0, 1e-9);
    s->set_playing(true);
    s->set_speed(100);
    EXPECT_DOUBLE_EQ(s->speed(), Session::kMaxSpeed);
    s->set_speed(0.01);
    EXPECT_DOUBLE_EQ(s->speed(), Session::kMinSpeed);
    // A stalled window does not turn into a jump of many seconds.
    s->set_speed(1);
    const double before = s->time();
    s->advance_wall(30);
    EXPECT_LE(s->time() - before, 0.5 + 1e-9);
}

TEST_F(ViewSession, RestartAndSeekingBackReplayTheScenarioFromAFreshSimulator) {
    auto s = open(
        "[[event]]\ntime = 0\nset = { heading = 90 }\n[[event]]\ntime = 1\nramp = { altitude = 2000 }\nover = 4\n");
    for (int i = 0; i < 8; ++i) s->advance_wall(0.5);
    EXPECT_NEAR(s->host().sim().value("altitude"), 1500, 1e-6);
    s->host().sim().set("airspeed_bug", 222);  // by hand
    s->seek(2);
    EXPECT_NEAR(s->time(), 2, 1e-9);
    EXPECT_NEAR(s->host().sim().value("altitude"), 500, 1e-6);
    EXPECT_DOUBLE_EQ(s->host().sim().value("airspeed_bug"), bug_default());
    s->restart();
    EXPECT_DOUBLE_EQ(s->time(), 0);
    EXPECT_DOUBLE_EQ(s->host().sim().value("heading"), 90);
    EXPECT_DOUBLE_EQ(s->host().sim().value("altitude"), find_token("altitude")->default_value);
    EXPECT_EQ(s->instances().size(), 2u);
}

TEST_F(ViewSession, AHeldKnobRepeatsAndAReleaseCountsItsActions) {
    auto s = open();
    const size_t logged = s->host().sim().key_log().size();
    const Session::Press p = s->press(kBugUpX, kBugUpY);  // gauge 0 at its own size
    EXPECT_EQ(p.gauge, 0);
    EXPECT_EQ(p.rect, 4);
    EXPECT_EQ(p.actions, 1);
    s->advance_wall(0.5);
    s->advance_wall(0.5);
    EXPECT_EQ(s->release(), 10);  // as `wexpanel click --hold 1` acts
    EXPECT_EQ(s->host().sim().key_log().size() - logged, 10u);
    EXPECT_DOUBLE_EQ(s->host().sim().value("airspeed_bug"), bug_default() + 10);
    EXPECT_EQ(s->release(), 0);  // nothing held any more
    // The altimeter at 200 of its 400 pixels: its spots at half their place.
    const auto spots = click_spots(s->host().instance(s->instances()[1]).gauge());
    ASSERT_FALSE(spots.empty());
    const ClickSpot& baro = spots.front();
    const double px = 466 + (baro.box.x + baro.box.width / 2) / 2, py = (baro.box.y + baro.box.height / 2) / 2;
    EXPECT_EQ(s->pointer_at(px, py), pointer_for(baro.cursor));
    EXPECT_EQ(s->hover(px, py).spot->rect, baro.rect);
    EXPECT_NE(s->hover(px, py).help_id, 0u);
    EXPECT_EQ(s->press(px, py).rect, baro.rect);
    EXPECT_EQ(s->release(), 1);
    EXPECT_EQ(s->pointer_at(5, 5), Pointer::Arrow);
    EXPECT_EQ(s->press(690, 400).gauge, -1);  // the bare panel
}

TEST_F(ViewSession, ABrokenPanelKeepsTheLastGoodOneRunning) {
    auto s = open();
    s->host().sim().set("airspeed_bug", 150);
    const int generation = s->generation();

    // Good: the altimeter goes, the VSI comes; the simulator is kept.
    viewtest::save(panel,
                   "[Window00]\nsize_mm=800,466\ngauge00=WEX!WEXVSI, 300, 0\ngauge01=WEX!WEXAirspeed, 0, 0, 233\n");
    ASSERT_TRUE(s->reload_panel()) << s->error();
    EXPECT_EQ(s->window().width, 800);
    ASSERT_EQ(s->window().gauges.size(), 2u);
    EXPECT_EQ(s->window().gauges[0].gauge, "WEXVSI");
    EXPECT_EQ(s->host().instances().size(), 2u);  // the old instances are gone
    EXPECT_DOUBLE_EQ(s->host().sim().value("airspeed_bug"), 150);
    EXPECT_GT(s->generation(), generation);
    EXPECT_TRUE(s->error().empty());

    struct Broken {
        const char* text;
        const char* where;  // what the error starts with, after the file name
    } broken[] = {
        {"[Window00]\nsize_mm=800,466\ngauge00=WEX!WEXAirspeeed, 0, 0\n", ":3:"},
        {"[Window00]\nsize_mm=800,466\ngauge00=WEX!WEXVSI, 300\n", ":3:"},
        {"[Window00]\nsize_mm=eight hundred\n", ":2:"},
    };
    for (const Broken& b : broken) {
        const int before = s->generation();
        viewtest::save(panel, b.text);
        EXPECT_FALSE(s->reload_panel()) << b.text;
        EXPECT_EQ(s->error().rfind(panel.string() + b.where, 0), 0u) << s->error();
        EXPECT_EQ(s->generation(), before);
        EXPECT_EQ(s->window().width, 800);
        ASSERT_EQ(s->window().gauges.size(), 2u);
        EXPECT_EQ(s->window().gauges[0].gauge, "WEXVSI");
        // Still running, and still clickable where it was.
        s->advance_wall(0.1);
        EXPECT_EQ(s->frame(1).gauge, "WEXAirspeed");
        EXPECT_EQ(s->press(kBugUpX / 2, kBugUpY / 2).rect, 4);
        s->release();
    }
    // A missing file is refused the same way.
    fs::remove(panel);
    EXPECT_FALSE(s->reload_panel());
    EXPECT_EQ(s->window().gauges.size(), 2u);
}

TEST_F(ViewSession, ABrokenScenarioKeepsTheOneThatPlays) {
    auto s = open("[[event]]\ntime = 0\nset = { heading = 45 }\n");
    s->advance_wall(0.5);
    const fs::path flight = scratch.dir() / "flight.toml";
    struct Broken {
        const char* text;
        const char* where;
    } broken[] = {
        {"[[event]]\ntime = 0\nset = { headingg = 45 }\n", ":3:"},
        {"[[event]]\ntime = 0\nclick = { gauge = \"WEXNone\", x = 1, y = 1 }\n", ":"},
        {"[[event]\n", ":1:"},
    };
    for (const Broken& b : broken) {
        viewtest::save(flight, b.text);
        EXPECT_FALSE(s->reload_scenario()) << b.text;
        EXPECT_EQ(s->error().rfind(flight.string() + b.where, 0), 0u) << s->error();
        EXPECT_NEAR(s->time(), 0.5, 1e-9);
        EXPECT_DOUBLE_EQ(s->host().sim().value("heading"), 45);
    }
    viewtest::save(flight, "[[event]]\ntime = 0\nset = { heading = 180 }\n");
    ASSERT_TRUE(s->reload_scenario()) << s->error();
    EXPECT_TRUE(s->error().empty());
    // A new scenario plays from its start up to where the session was.
    EXPECT_NEAR(s->time(), 0.5, 1e-9);
    EXPECT_DOUBLE_EQ(s->host().sim().value("heading"), 180);
    // Re-simulated, not just relabelled: an event before that time has happened.
    viewtest::save(flight, "[[event]]\ntime = 0.25\nset = { heading = 270 }\n");
    ASSERT_TRUE(s->reload_scenario()) << s->error();
    EXPECT_NEAR(s->time(), 0.5, 1e-9);
    EXPECT_DOUBLE_EQ(s->host().sim().value("heading"), 270);
}

TEST_F(ViewSession, TheFirstLoadFailsLoudlyWithFileAndLine) {
    viewtest::save(panel, "[Window00]\ngauge00=WEX!Nope, 0, 0\n");
    try {
        open();
        FAIL() << "a panel naming a gauge the module lacks opened";
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(std::string(e.what()).rfind(panel.string() + ":2:", 0), 0u) << e.what();
    }
}

// A real panel mixes modules: the window runs the WEX gauges and passes over
// the others' (wexpanel render draws those as labelled boxes), on the first
// load and on a restart alike.
TEST_F(ViewSession, OtherModulesGaugesDoNotStopThePanel) {
    viewtest::save(panel,
                   "[Window00]\nsize_mm=600,300\ngauge00=WEX!WEXVSI, 0, 0, 200\n"
                   "gauge01=Cessna!Clock, 220, 0, 100, 100\ngauge02=WEX!WEXAirspeed, 340, 0, 200\n");
    auto session = open();
    ASSERT_EQ(session->instances().size(), 2u);
    EXPECT_STREQ(session->host().instance(session->instances()[0]).gauge()->name, "WEXVSI");
    EXPECT_STREQ(session->host().instance(session->instances()[1]).gauge()->name, "WEXAirspeed");
    session->restart();
    EXPECT_EQ(session->instances().size(), 2u);
}

// A restart starts from the module as loaded, as a fresh start does: the demo
// flight's chronograph, started at 21 s, is not running on after it, nor is
// anything else the gauges keep.
TEST(ViewRestart, FramesAsAFreshStartsAfterTheModuleHasRun) {
    SessionSource source;
    source.panel = WEX_SOURCE_DIR "/panels/demo/panel.cfg";
    source.scenario = WEX_SOURCE_DIR "/panels/demo/flight.toml";
    std::vector<Frame> fresh;
    {
        Session s(art(), source);
        s.seek(5);
        for (size_t g = 0; g < s.window().gauges.size(); ++g)
            if (s.instance_of(static_cast<int>(g)) >= 0) fresh.push_back(s.frame(static_cast<int>(g)));
    }
    Session again(art(), source);
    again.seek(40);
    again.restart();
    again.seek(5);
    std::vector<Frame> restarted;
    for (size_t g = 0; g < again.window().gauges.size(); ++g)
        if (again.instance_of(static_cast<int>(g)) >= 0) restarted.push_back(again.frame(static_cast<int>(g)));
    ASSERT_EQ(fresh.size(), restarted.size());
    for (size_t g = 0; g < fresh.size(); ++g) {
        const Frame& a = fresh[g];
        const Frame& b = restarted[g];
        ASSERT_EQ(a.items.size(), b.items.size()) << a.gauge;
        for (size_t i = 0; i < a.items.size(); ++i) {
            EXPECT_EQ(a.items[i].bitmap, b.items[i].bitmap) << a.gauge << " item " << i;
            EXPECT_EQ(a.items[i].angle, b.items[i].angle) << a.gauge << " item " << i;
            EXPECT_EQ(a.items[i].x, b.items[i].x) << a.gauge << " item " << i;
            EXPECT_EQ(a.items[i].y, b.items[i].y) << a.gauge << " item " << i;
            EXPECT_EQ(a.items[i].picture_x, b.items[i].picture_x) << a.gauge << " item " << i;
            EXPECT_EQ(a.items[i].picture_y, b.items[i].picture_y) << a.gauge << " item " << i;
            EXPECT_EQ(a.items[i].text, b.items[i].text) << a.gauge << " item " << i;
        }
    }
}

// [SECTION] Painting ------------------------------------------------------------------------

// Another module's gauge shows in the window as the box `wexpanel render`
// draws for it, pixel for pixel: both go through the one panel pipeline.
TEST_F(ViewSession, AnotherModulesGaugeShowsInTheWindowAsRenderDrawsIt) {
    viewtest::save(panel,
                   "[Window00]\nsize_mm=600,300\ngauge00=WEX!WEXVSI, 0, 0, 200\n"
                   "gauge01=Cessna!Clock, 220, 20, 160, 120\ngauge02=WEX!WEXAirspeed, 400, 0, 200\n");
    auto s = open();
    const Renderer renderer(art());
    Painter painter(renderer, art());
    painter.paint(*s, fit_panel(600, 300, 0, 0, 1.0), {});
    const fs::path png = scratch.dir() / "render.png";
    ASSERT_EQ(viewtest::run({WEX_WEXPANEL, "render", "--panel", panel.string(), "-o", png.string()}, {},
                            scratch.dir() / "out.txt", scratch.dir() / "err.txt"),
              0)
        << viewtest::slurp(scratch.dir() / "err.txt");
    cairo_surface_t* rendered = cairo_image_surface_create_from_png(png.c_str());
    ASSERT_EQ(cairo_surface_status(rendered), CAIRO_STATUS_SUCCESS);
    ASSERT_EQ(cairo_image_surface_get_width(rendered), 600);
    const Image& shown = *painter.image();
    const unsigned char* data = cairo_image_surface_get_data(rendered);
    const int stride = cairo_image_surface_get_stride(rendered);
    int differing = 0, unlike_panel = 0;
    const uint32_t panel_colour = shown.argb(590, 290);
    for (int y = 20; y < 140; ++y)
        for (int x = 220; x < 380; ++x) {
            uint32_t p;
            std::memcpy(&p, data + y * stride + 4 * x, 4);  // opaque: premultiplied is plain
            differing += (p | 0xff000000u) != shown.argb(x, y);
            unlike_panel += shown.argb(x, y) != panel_colour;
        }
    cairo_surface_destroy(rendered);
    EXPECT_EQ(differing, 0);
    EXPECT_GT(unlike_panel, 160 * 120 / 2) << "the box is drawn, not left as the panel's colour";
    // The box takes a click and does nothing, as in the simulator.
    EXPECT_EQ(s->press(300, 80).gauge, -1);
    s->release();
}

bool same_pixels(const Image& a, const Image& b) {
    return a.width() == b.width() && a.height() == b.height() && a.bytes() == b.bytes();
}

TEST_F(ViewSession, OnlyTheGaugeThatChangedIsRepaintedAndTheResultIsExact) {
    auto s = open();
    const Renderer renderer(art());
    Painter painter(renderer, art());
    const Layout layout = fit_panel(700, 466, 350, 233, std::nullopt);  // half size
    auto all = painter.paint(*s, layout, {});
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0].width, 350);
    EXPECT_TRUE(painter.paint(*s, layout, {}).empty()) << "nothing changed, nothing painted";

    s->press(kBugUpX, kBugUpY);
    s->release();
    s->advance_wall(0.5);
    const auto dirty = painter.paint(*s, layout, {});
    ASSERT_EQ(dirty.size(), 1u);  // the airspeed indicator alone
    EXPECT_LE(dirty[0].x + dirty[0].width, 234 + 1);

    // The patched picture is what painting everything afresh gives.
    Painter fresh(renderer, art());
    fresh.paint(*s, layout, {});
    EXPECT_TRUE(same_pixels(*painter.image(), *fresh.image()));

    // An overlay repaints everything, and draws something.
    const std::vector<uint8_t> before = painter.image()->bytes();
    ASSERT_EQ(painter.paint(*s, layout, {true, false}).size(), 1u);
    EXPECT_NE(before, painter.image()->bytes());
    ASSERT_EQ(painter.paint(*s, layout, {true, true}).size(), 1u);
}

TEST(ViewPainting, FramesDifferWhenAnyDrawnFieldDiffers) {
    Frame a;
    a.gauge = "G";
    a.items.resize(2);
    a.items[1].kind = FrameItem::Kind::Needle;
    EXPECT_TRUE(same_picture(a, a));
    const std::function<void(Frame&)> changes[] = {
        [](Frame& f) { f.items[1].angle += 0.5; },
        [](Frame& f) { f.items[0].text = "1013"; },
        [](Frame& f) { f.items[0].icon_frame = 2; },
        [](Frame& f) { f.items[0].x = 3; },
        [](Frame& f) { f.items[0].bitmap = 9; },
        [](Frame& f) { f.items.pop_back(); },
        [](Frame& f) { f.width = 4; },
        [](Frame& f) { f.items[1].text_colour = 0xff; },
    };
    for (const auto& change : changes) {
        Frame b = a;
        change(b);
        EXPECT_FALSE(same_picture(a, b));
    }
}

// [SECTION] Watching files -------------------------------------------------------------------

TEST(ViewWatch, ChangesAreSeenOnceEitherWayTheyAreSaved) {
    for (const bool polling : {false, true}) {
        Scratch scratch(polling ? "watch-poll" : "watch-inotify");
        const fs::path watched = scratch.write("panel.cfg", "one");
        const fs::path other = scratch.write("other.cfg", "x");
        FileWatch watch(polling);
        watch.add(watched);
        EXPECT_EQ(watch.polling(), polling);
        EXPECT_TRUE(watch.changed().empty());

        const auto bump = [&](const fs::path& p) {  // a time the polling can tell apart
            fs::last_write_time(p, fs::last_write_time(p) + std::chrono::seconds(2));
        };
        std::ofstream(other) << "changed";
        bump(other);
        EXPECT_TRUE(watch.changed().empty()) << "another file in the folder";

        std::ofstream(watched, std::ios::trunc) << "two, written in place";
        bump(watched);
        auto seen = watch.changed();
        ASSERT_EQ(seen.size(), 1u) << (polling ? "polling" : "inotify");
        EXPECT_EQ(seen[0], watched);
        EXPECT_TRUE(watch.changed().empty()) << "seen once";

        viewtest::save(watched, "three, renamed over");
        bump(watched);
        EXPECT_EQ(watch.changed().size(), 1u) << (polling ? "polling" : "inotify");

        // Removed, and renamed away: the edits on screen lost their file.
        fs::remove(watched);
        EXPECT_EQ(watch.changed().size(), 1u) << "removed, " << (polling ? "polling" : "inotify");
        viewtest::save(watched, "four");
        EXPECT_EQ(watch.changed().size(), 1u) << "back, " << (polling ? "polling" : "inotify");
        fs::rename(watched, scratch.dir() / "elsewhere.cfg");
        EXPECT_EQ(watch.changed().size(), 1u) << "renamed away, " << (polling ? "polling" : "inotify");
    }
}

}  // namespace
