// panel.cfg: the classic windows and gauge lines, sizes settled against the
// gauges' backgrounds, and every malformed input named by file and line.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "host/render/panel.h"

namespace wex {
namespace {

GaugeCatalogue catalogue() {
    static const std::map<std::string, std::pair<int, int>> sizes = {
        {"WEXAirspeed", {466, 466}}, {"WEXVSI", {450, 460}}, {"WEXAutoThrottle", {140, 140}}};
    return {[](const std::string& name) -> std::optional<std::pair<int, int>> {
                const auto it = sizes.find(name);
                if (it == sizes.end()) return std::nullopt;
                return it->second;
            },
            [] {
                std::vector<std::string> names;
                for (const auto& [n, s] : sizes) names.push_back(n);
                return names;
            }};
}

const char* kPanel = R"(// A classic panel, with the simulator's own comment style
[Window Titles]
Window00=Main Panel
window01=Radios

[Window00]
size_mm=1024,768
position=7
visible=1
ident=MAIN_PANEL
BACKGROUND_COLOR=10,20,30
gauge00=WEX!WEXAirspeed, 10, 20          // natural size
gauge02=WEX!WEXVSI, 500, 20, 225         ; aspect kept
gauge01=wex!WEXAutoThrottle, 300, 400, 70, 35

[WINDOW01]
visible=0
ident=10050
gauge00=WEX!WEXAutoThrottle,0,0

[Vcockpit01]
gauge00=Other!Thing, 0, 0
[Views]
eyepoint=1,2,3
)";

TEST(Panel, ReadsWindowsAndGaugeLines) {
    const Panel panel = parse_panel(kPanel, "panel.cfg");
    ASSERT_EQ(panel.windows.size(), 3u);  // the two windows, then the virtual cockpit's texture
    const PanelWindow& main = panel.windows[0];
    EXPECT_EQ(main.title, "Main Panel");
    EXPECT_EQ(main.size_w, 1024);
    EXPECT_EQ(main.size_h, 768);
    EXPECT_EQ(main.position, 7);
    EXPECT_TRUE(main.visible);
    EXPECT_EQ(main.ident, "MAIN_PANEL");
    EXPECT_EQ(main.background, 0x0a141eu);
    ASSERT_EQ(main.gauges.size(), 3u);
    // In gauge number order, which is the drawing order.
    EXPECT_EQ(main.gauges[0].gauge, "WEXAirspeed");
    EXPECT_EQ(main.gauges[1].gauge, "WEXAutoThrottle");
    EXPECT_EQ(main.gauges[1].line, 14);
    EXPECT_EQ(main.gauges[2].key, "gauge02");
    EXPECT_EQ(main.gauges[2].width, 225);
    EXPECT_FALSE(main.gauges[2].height);

    EXPECT_EQ(panel.windows[1].title, "Radios");
    EXPECT_FALSE(panel.windows[1].visible);

    const PanelWindow& vc = panel.windows[2];
    EXPECT_TRUE(vc.virtual_cockpit);
    EXPECT_EQ(vc.number, 1);
    EXPECT_EQ(vc.title, "Vcockpit01");
    ASSERT_EQ(vc.gauges.size(), 1u);
    EXPECT_EQ(vc.gauges[0].module, "Other");
}

TEST(Panel, SizesFromTheGaugesBackgrounds) {
    const Panel panel = parse_panel(kPanel, "panel.cfg");
    const auto windows = place_panel(panel, catalogue());
    const auto& g = windows[0].gauges;
    EXPECT_EQ(windows[0].width, 1024);
    EXPECT_EQ(windows[0].background, 0x0a141eu);
    EXPECT_DOUBLE_EQ(g[0].width, 466);   // nothing given: the background's size
    EXPECT_DOUBLE_EQ(g[0].height, 466);
    EXPECT_DOUBLE_EQ(g[1].width, 70);    // both given: as given, even out of aspect
    EXPECT_DOUBLE_EQ(g[1].height, 35);
    EXPECT_DOUBLE_EQ(g[2].width, 225);   // width only: 450x460 kept in proportion
    EXPECT_DOUBLE_EQ(g[2].height, 230);
    // No size_mm: the window is as big as its gauges reach, on the default paint.
    EXPECT_EQ(windows[1].width, 140);
    EXPECT_EQ(windows[1].height, 140);
    EXPECT_EQ(windows[1].background, kDefaultPanelColour);
}

TEST(Panel, FindsWindowsByNumberTitleOrIdent) {
    const Panel panel = parse_panel(kPanel, "panel.cfg");
    EXPECT_EQ(find_window(panel, "").number, 0);
    EXPECT_EQ(find_window(panel, "1").number, 1);
    EXPECT_EQ(find_window(panel, "01").number, 1);
    EXPECT_EQ(find_window(panel, "Window01").number, 1);
    EXPECT_EQ(find_window(panel, "radios").number, 1);
    EXPECT_EQ(find_window(panel, "main_panel").number, 0);
    EXPECT_THROW(find_window(panel, "Overhead"), PanelError);
}

// Each malformed input, the start of the message it must give.
TEST(Panel, MalformedInputNamesFileAndLine) {
    struct Case {
        const char* text;
        const char* message;
    } cases[] = {
        {"[Window00]\nsize_mm=800\n", "p.cfg:2: Window00: size_mm: expected two positive whole numbers"},
        {"[Window00]\nsize_mm=800,-5\n", "p.cfg:2: Window00: size_mm: expected two positive"},
        {"[Window00]\nsize_mm=800,6OO\n", "p.cfg:2: Window00: size_mm"},
        {"[Window00]\nposition=9\n", "p.cfg:2: Window00: position: expected a screen position 0 to 8"},
        {"[Window00]\nvisible=yes\n", "p.cfg:2: Window00: visible: expected 0 or 1"},
        {"[Window00]\nbackground_color=0,0,256\n", "p.cfg:2: Window00: background_color"},
        {"[Window00]\n\ngauge00=WEX!WEXAirspeed\n", "p.cfg:3: Window00: gauge00: expected \"Module!Gauge, x, y"},
        {"[Window00]\ngauge00=WEXAirspeed, 1, 2\n", "p.cfg:2: Window00: gauge00: \"WEXAirspeed\" is not Module!Gauge"},
        {"[Window00]\ngauge00=WEX!, 1, 2\n", "p.cfg:2: Window00: gauge00: \"WEX!\" is not Module!Gauge"},
        {"[Window00]\ngauge00=WEX!WEXAirspeed, ten, 2\n", "p.cfg:2: Window00: gauge00: x \"ten\" is not a whole number"},
        {"[Window00]\ngauge00=WEX!WEXAirspeed, 1, 2.5\n", "p.cfg:2: Window00: gauge00: y \"2.5\" is not a whole number"},
        {"[Window00]\ngauge00=WEX!WEXAirspeed, 1, 99999999999\n", "p.cfg:2: Window00: gauge00: y"},
        {"[Window00]\ngauge00=WEX!WEXAirspeed, 1, 2, 0\n", "p.cfg:2: Window00: gauge00: width must be positive"},
        {"[Window00]\ngauge00=WEX!WEXAirspeed, 1, 2, 30, -1\n", "p.cfg:2: Window00: gauge00: height must be positive"},
        {"[Window00]\ngauge00=WEX!WEXAirspeed, 1, 2\nGAUGE00=WEX!WEXVSI, 1, 2\n", "p.cfg:3: gauge00 is given twice in [window00] (first on line 2)"},
        {"[Window00]\nsize_mm=10,10\nthis line has no equals sign\n", "p.cfg:3: not a [section] or key=value line"},
        {"[Window00\nsize_mm=10,10\n", "p.cfg:1: not a [section] or key=value line"},
        {"[Window00]\nident=" "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx\n", "p.cfg:2: line too long"},
        // The first fault is the one reported.
        {"[Window00]\nvisible=2\nsize_mm=1\n", "p.cfg:2: "},
        {"[Views]\neyepoint=1\n", "p.cfg: no [WindowNN] section"},
        {"", "p.cfg: no [WindowNN] section"},
    };
    for (const auto& c : cases) {
        try {
            parse_panel(c.text, "p.cfg");
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const PanelError& e) {
            EXPECT_EQ(std::string(e.what()).rfind(c.message, 0), 0u) << "got: " << e.what() << "\nwanted: " << c.message;
        }
    }
}

TEST(Panel, UnknownModulesAndGaugesNamedWhenPlaced) {
    struct Case {
        const char* line;
        const char* message;
    } cases[] = {
        {"gauge00=WEX!WEXAirspeeed, 0, 0", "p.cfg:3: gauge00: no gauge \"WEXAirspeeed\" in WEX (run 'wexpanel list' for the gauges)"},
        {"gauge00=WEX!wexairspeed, 0, 0", "p.cfg:3: gauge00: no gauge \"wexairspeed\" in WEX (did you mean \"WEXAirspeed\"?)"},
    };
    for (const auto& c : cases) {
        const Panel panel = parse_panel(std::string("[Window00]\nsize_mm=100,100\n") + c.line + "\n", "p.cfg");
        try {
            place_panel(panel, catalogue());
            ADD_FAILURE() << "placed: " << c.line;
        } catch (const PanelError& e) {
            EXPECT_EQ(std::string(e.what()), c.message);
        }
    }
    const Panel empty = parse_panel("[Window00]\nvisible=1\n", "p.cfg");
    EXPECT_THROW(place_panel(empty, catalogue()), PanelError);
}

// A real panel mixes modules: another module's gauge keeps its place and size
// (100 x 100 when the line gives none) and each module gets one note.
TEST(Panel, OtherModulesGaugesStandInAsBoxes) {
    const Panel panel = parse_panel(
        "[Window00]\nsize_mm=600,400\n"
        "gauge00=WEX!WEXAirspeed, 0, 0, 233\n"
        "gauge01=Cessna!Clock, 300, 10, 120, 80\n"
        "gauge02=cessna!ASI, 300, 200\n"
        "gauge03=Other!Radio, 450, 300, 90\n",
        "p.cfg");
    const PlacedWindow w = place_window(panel, panel.windows[0], catalogue());
    ASSERT_EQ(w.gauges.size(), 4u);
    EXPECT_FALSE(w.gauges[0].foreign);
    struct Expect {
        const char* label;
        double x, y, width, height;
    } foreign[] = {{"Cessna!Clock", 300, 10, 120, 80}, {"cessna!ASI", 300, 200, 100, 100}, {"Other!Radio", 450, 300, 90, 90}};
    for (int i = 0; i < 3; ++i) {
        const PlacedGauge& g = w.gauges[i + 1];
        EXPECT_TRUE(g.foreign) << foreign[i].label;
        EXPECT_EQ(g.gauge, foreign[i].label);
        EXPECT_EQ(g.x, foreign[i].x);
        EXPECT_EQ(g.y, foreign[i].y);
        EXPECT_EQ(g.width, foreign[i].width) << foreign[i].label;
        EXPECT_EQ(g.height, foreign[i].height) << foreign[i].label;
    }
    EXPECT_EQ(w.notes, (std::vector<std::string>{"p.cfg: 2 gauges of module Cessna shown as labelled boxes (lines 4, 5)",
                                                 "p.cfg: 1 gauge of module Other shown as a labelled box (line 6)"}));
}

// What the reader passes over is said, with its line; comments may be any length.
TEST(Panel, PassedOverLinesAreNoted) {
    const std::string long_comment(400, 'x');
    const Panel panel = parse_panel("gauge00=WEX!WEXVSI, 0, 0\n"
                                    "[Window Titles]\nWindow00=Main\nWindow03=Radios\n"
                                    "; " + long_comment + "\n"
                                    "[Window00]\nsize_mm=600,400\n"
                                    "gauge1000=WEX!WEXVSI, 0, 0\n"
                                    "[Views]\ngauge02=WEX!WEXVSI, 0, 0\n",
                                    "p.cfg");
    ASSERT_EQ(panel.windows.size(), 1u);
    EXPECT_TRUE(panel.windows[0].gauges.empty());
    EXPECT_EQ(panel.notes, (std::vector<std::string>{
                               "p.cfg:1: gauge00 lies before any [WindowNN] section, not in a window: not shown",
                               "p.cfg:8: Window00: gauge1000: gauge numbers run from 00 to 999: not shown",
                               "p.cfg:10: gauge02 lies in [Views], not in a window: not shown",
                               "p.cfg: Window03 \"Radios\" is listed in [Window Titles] but has no [Window03] section",
                           }));
}

// A gauge line is read whatever the length of the comment after it, in either
// comment style; only what is left of it must fit.
TEST(Panel, TrailingCommentsOfAnyLength) {
    const std::string comment(300, 'c');
    for (const std::string& tail : {"   // " + comment, "\t; " + comment, " ;" + comment + " // and more"}) {
        const Panel panel = parse_panel("[Window00]\nsize_mm=600,400\ngauge00=WEX!WEXVSI, 10, 20, 200" + tail + "\n", "p.cfg");
        ASSERT_EQ(panel.windows.size(), 1u) << tail.substr(0, 8);
        ASSERT_EQ(panel.windows[0].gauges.size(), 1u) << tail.substr(0, 8);
        EXPECT_EQ(panel.windows[0].gauges[0].x, 10);
        EXPECT_EQ(panel.windows[0].gauges[0].width, std::optional<int>(200));
    }
}

// A window too large to draw is refused at its section, before any pixel is made.
TEST(Panel, OversizedWindowIsRefusedWithItsLine) {
    const Panel panel = parse_panel("\n[Window00]\nsize_mm=32767,32767\n", "p.cfg");
    try {
        place_window(panel, panel.windows[0], catalogue());
        FAIL() << "placed a 32767 x 32767 window";
    } catch (const PanelError& e) {
        EXPECT_EQ(std::string(e.what()).rfind("p.cfg:3: Window00 is 32767x32767 pixels, more than", 0), 0u) << e.what();
    }
}

TEST(Panel, MissingFileIsAnError) {
    try {
        read_panel("/nonexistent/panel.cfg");
        FAIL();
    } catch (const PanelError& e) {
        EXPECT_EQ(std::string(e.what()).rfind("/nonexistent/panel.cfg: cannot open", 0), 0u) << e.what();
    }
}

}  // namespace
}  // namespace wex
