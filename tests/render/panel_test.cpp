// panel.cfg: the classic windows and gauge lines, sizes settled against the
// gauges' backgrounds, and every malformed input named by file and line.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>

#include "host/render/panel.h"
#include "host/render/panel_background.h"

namespace wex {
namespace {

using namespace std::string_literals;

// Builds the gauge list the placement tests run against: one function from a gauge's name to its
// natural width and height, with nullopt for an unknown name, and one that lists the names. With
// it the tests need no background pictures, and the sizes they expect can be worked out from the
// three entries below.
GaugeCatalogue catalogue() {
    // Static because both lambdas below read the map after catalogue() has returned. A static
    // local needs no capture; an ordinary local would be gone by the time place_panel calls them.
    static const std::map<std::string, std::pair<int, int>> sizes = {{"WEXAirspeed", {466, 466}},
                                                                     {"WEXVSI", {450, 460}},
                                                                     {"WEXAutoThrottle", {140, 140}}};
    return {[](const std::string& name) -> std::optional<std::pair<int, int>> {
                // The lookup is exact, letter case included, so "wexairspeed" is not found here
                // although "WEXAirspeed" is. UnknownModulesAndGaugesNamedWhenPlaced relies on that
                // miss to get its suggestion.
                const auto it = sizes.find(name);
                if (it == sizes.end()) return std::nullopt;
                return it->second;
            },
            [] {
                // The names come out in the map's sorted order. They are what a misspelt gauge can
                // be compared with, since the size lookup gives nothing back for a near miss.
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

// Checks what parsing alone yields, before any catalogue is involved: values as written, gauges
// sorted, and sizes the line leaves out still missing. Other!Thing is accepted here because
// parse_panel is given no list of gauges to check it against.
TEST(Panel, ReadsWindowsAndGaugeLines) {
    const Panel panel = parse_panel(kPanel, "panel.cfg");
    // An assertion that stops the test, since the lines below index windows[0] to windows[2] and
    // would read past the end of a shorter vector.
    ASSERT_EQ(panel.windows.size(), 3u);  // the two windows, then the virtual cockpit's texture
    const PanelWindow& main = panel.windows[0];
    EXPECT_EQ(main.title, "Main Panel");
    EXPECT_EQ(main.size_w, 1024);
    EXPECT_EQ(main.size_h, 768);
    EXPECT_EQ(main.position, 7);
    EXPECT_TRUE(main.visible);
    EXPECT_EQ(main.ident, "MAIN_PANEL");
    // The three decimal parts are packed as red, green, blue from the high byte down: 10 is 0x0a,
    // 20 is 0x14 and 30 is 0x1e. The key is written in capitals in the text, so this also shows
    // that key names are matched without regard to case.
    EXPECT_EQ(main.background, 0x0a141eu);
    ASSERT_EQ(main.gauges.size(), 3u);
    // In gauge number order, which is the drawing order.
    EXPECT_EQ(main.gauges[0].gauge, "WEXAirspeed");
    EXPECT_EQ(main.gauges[1].gauge, "WEXAutoThrottle");
    EXPECT_EQ(main.gauges[1].line, 14);
    EXPECT_EQ(main.gauges[2].key, "gauge02");
    EXPECT_EQ(main.gauges[2].width, 225);
    // Left empty rather than filled with a guess. The height can be worked out only with the
    // gauge's natural size, which comes from the catalogue at placement; see
    // SizesFromTheGaugesBackgrounds for the result.
    EXPECT_FALSE(main.gauges[2].height);

    EXPECT_EQ(panel.windows[1].title, "Radios");
    EXPECT_FALSE(panel.windows[1].visible);

    const PanelWindow& vc = panel.windows[2];
    EXPECT_TRUE(vc.virtual_cockpit);
    EXPECT_EQ(vc.number, 1);
    // [Window Titles] has no entry for this section, so the section's own name serves as its
    // title.
    EXPECT_EQ(vc.title, "Vcockpit01");
    ASSERT_EQ(vc.gauges.size(), 1u);
    EXPECT_EQ(vc.gauges[0].module, "Other");
}

// Takes the same text one step further, through place_panel, where each missing size is settled.
// The three gauges of the first window cover the three cases: no size, both sizes, and width
// alone.
TEST(Panel, SizesFromTheGaugesBackgrounds) {
    const Panel panel = parse_panel(kPanel, "panel.cfg");
    const auto windows = place_panel(panel, catalogue());
    // Gauges are in number order here too, so g[1] is gauge01, the 70 x 35 one, although gauge02
    // is written before it.
    const auto& g = windows[0].gauges;
    EXPECT_EQ(windows[0].width, 1024);
    EXPECT_EQ(windows[0].background, 0x0a141eu);
    EXPECT_DOUBLE_EQ(g[0].width, 466);  // nothing given: the background's size
    EXPECT_DOUBLE_EQ(g[0].height, 466);
    EXPECT_DOUBLE_EQ(g[1].width, 70);  // both given: as given, even out of aspect
    EXPECT_DOUBLE_EQ(g[1].height, 35);
    EXPECT_DOUBLE_EQ(g[2].width, 225);  // width only: 450x460 kept in proportion
    // 225 is half the natural width of 450, so the height is half of 460, which is 230.
    EXPECT_DOUBLE_EQ(g[2].height, 230);
    // No size_mm: the window is as big as its gauges reach, on the default paint.
    EXPECT_EQ(windows[1].width, 140);
    // The one gauge lies at 0,0 and takes its natural 140 x 140, so its far corner gives the
    // window's size.
    EXPECT_EQ(windows[1].height, 140);
    EXPECT_EQ(windows[1].background, kDefaultPanelColour);
}

// One argument can be a number, a section name, a title or an ident, so each form is tried against
// the same two windows. Letter case does not matter: "radios" finds the title Radios and
// "main_panel" the ident MAIN_PANEL.
TEST(Panel, FindsWindowsByNumberTitleOrIdent) {
    const Panel panel = parse_panel(kPanel, "panel.cfg");
    EXPECT_EQ(find_window(panel, "").number, 0);
    // "1" and "01" are compared as numbers, so leading zeros make no difference. This window also
    // has the ident 10050, which does not get in the way.
    EXPECT_EQ(find_window(panel, "1").number, 1);
    EXPECT_EQ(find_window(panel, "01").number, 1);
    EXPECT_EQ(find_window(panel, "Window01").number, 1);
    EXPECT_EQ(find_window(panel, "radios").number, 1);
    EXPECT_EQ(find_window(panel, "main_panel").number, 0);
    // A name that matches nothing is an error, not a fall back to the main window as the empty
    // name is.
    EXPECT_THROW(find_window(panel, "Overhead"), PanelError);
}

// Each malformed input, the start of the message it must give.
TEST(Panel, MalformedInputNamesFileAndLine) {
    // The text is a std::string, not a const char*, because one case holds a NUL byte. A plain
    // pointer would end at that byte, and the case would test a shorter, different input. That
    // case needs its s suffix for the same reason.
    struct Case {
        std::string text;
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
        {"[Window00]\ngauge00=WEX!WEXAirspeed, ten, 2\n",
         "p.cfg:2: Window00: gauge00: x \"ten\" is not a whole number"},
        {"[Window00]\ngauge00=WEX!WEXAirspeed, 1, 2.5\n",
         "p.cfg:2: Window00: gauge00: y \"2.5\" is not a whole number"},
        {"[Window00]\ngauge00=WEX!WEXAirspeed, 1, 99999999999\n", "p.cfg:2: Window00: gauge00: y"},
        {"[Window00]\ngauge00=WEX!WEXAirspeed, 1, 2, 0\n", "p.cfg:2: Window00: gauge00: width must be positive"},
        {"[Window00]\ngauge00=WEX!WEXAirspeed, 1, 2, 30, -1\n", "p.cfg:2: Window00: gauge00: height must be positive"},
        {"[Window00]\ngauge00=WEX!WEXAirspeed, 1, 2\nGAUGE00=WEX!WEXVSI, 1, 2\n",
         "p.cfg:3: gauge00 is given twice in [window00] (first on line 2)"},
        {"[Window00]\nsize_mm=10,10\nthis line has no equals sign\n", "p.cfg:3: not a [section] or key=value line"},
        {"[Window00\nsize_mm=10,10\n", "p.cfg:1: not a [section] or key=value line"},
        {"[Window00]\nident="
         "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx\n",
         "p.cfg:2: line too long"},
        // One window, gauge or title written two ways is one of them twice:
        // the simulator would read only one of the two.
        {"[Window0]\nsize_mm=10,10\n[Window00]\nvisible=1\n",
         "p.cfg:3: [Window00] is window 0 again, first written [Window0] on line 1"},
        {"[Vcockpit1]\nsize_mm=10,10\n[VCOCKPIT01]\n",
         "p.cfg:3: [VCOCKPIT01] is virtual cockpit 1 again, first written [Vcockpit1] on line 1"},
        {"[Window00]\ngauge1=WEX!WEXVSI, 0, 0\ngauge01=WEX!WEXVSI, 9, 9\n",
         "p.cfg:3: gauge01 is Window00 gauge 1 again, first written gauge1 on line 2"},
        {"[Window Titles]\nWindow1=A\nwindow001=B\n[Window01]\nsize_mm=1,1\n",
         "p.cfg:3: window001 is the title of window 1 again, first written Window1 on line 2"},
        {"[Window00]\npixel_size=512\n", "p.cfg:2: Window00: pixel_size: expected two positive whole numbers"},
        // A NUL byte would cut its line short without a word.
        {"[Window00]\nsize_mm=10,10\ngauge00=WEX!WEXVSI, 1\0, 2\n"s, "p.cfg:3: a NUL byte in the line"},
        // Quoted input cannot move the cursor or split the message.
        {"[Window00]\nsize_mm=1\x1b[2J,\r2\n",
         "p.cfg:2: Window00: size_mm: expected two positive whole numbers \"width,height\", got \"1\\x1b[2J,\""},
        // The first fault is the one reported.
        {"[Window00]\nvisible=2\nsize_mm=1\n", "p.cfg:2: "},
        {"[Views]\neyepoint=1\n", "p.cfg: no [WindowNN] section"},
        {"", "p.cfg: no [WindowNN] section"},
    };
    for (const auto& c : cases) {
        try {
            parse_panel(c.text, "p.cfg");
            // Records the failure without leaving the loop, so one input wrongly accepted does not
            // hide the results of the cases after it.
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const PanelError& e) {
            const std::string what = e.what();
            EXPECT_EQ(what.rfind(c.message, 0), 0u) << "got: " << what << "\nwanted: " << c.message;
            // No control character may reach the message, a newline included; the escape byte in
            // the size_mm case must come out as the four characters \x1b. The parameter is
            // unsigned char because a plain char may be signed, and bytes from 0x80 up would then
            // be negative and counted as below 0x20.
            EXPECT_EQ(std::count_if(what.begin(), what.end(), [](unsigned char ch) { return ch < 0x20; }), 0) << what;
        }
    }
}

TEST(Panel, UnknownModulesAndGaugesNamedWhenPlaced) {
    struct Case {
        const char* line;
        const char* message;
    } cases[] = {
        {"gauge00=WEX!WEXAirspeeed, 0, 0",
         "p.cfg:3: gauge00: no gauge \"WEXAirspeeed\" in WEX (did you mean \"WEXAirspeed\"?)"},
        {"gauge00=WEX!Barometer, 0, 0",
         "p.cfg:3: gauge00: no gauge \"Barometer\" in WEX (run 'wexpanel list' for the gauges)"},
        {"gauge00=WEX!wexairspeed, 0, 0",
         "p.cfg:3: gauge00: no gauge \"wexairspeed\" in WEX (did you mean \"WEXAirspeed\"?)"},
    };
    for (const auto& c : cases) {
        const Panel panel = parse_panel(std::string("[Window00]\nsize_mm=100,100\n") + c.line + "\n", "p.cfg");
        try {
            place_panel(panel, catalogue());
            ADD_FAILURE() << "placed: " << c.line;
        } catch (const PanelError& e) {
            // The whole message is compared, not its start as in the malformed input test, because
            // the suggestion stands at the end.
            EXPECT_EQ(std::string(e.what()), c.message);
        }
    }
    const Panel empty = parse_panel("[Window00]\nvisible=1\n", "p.cfg");
    // With neither size_mm nor a gauge there is nothing to take the window's size from, so
    // placement refuses a window that parsed without complaint.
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
    // place_window settles a single window and takes the result of read_window_picture as its last
    // argument, so the picture is read first and for the same window.
    const PlacedWindow w =
        place_window(panel, panel.windows[0], catalogue(), read_window_picture(panel, panel.windows[0]));
    ASSERT_EQ(w.gauges.size(), 4u);
    EXPECT_FALSE(w.gauges[0].foreign);
    struct Expect {
        const char* label;
        double x, y, width, height;
    } foreign[] = {{"Cessna!Clock", 300, 10, 120, 80},
                   {"cessna!ASI", 300, 200, 100, 100},
                   {"Other!Radio", 450, 300, 90, 90}};
    // Entry i is compared with gauge i + 1, because gauge 0 is WEX's own and not a box. The bound
    // must follow the number of entries in the array above.
    for (int i = 0; i < 3; ++i) {
        const PlacedGauge& g = w.gauges[i + 1];
        EXPECT_TRUE(g.foreign) << foreign[i].label;
        // A box's label is the module and gauge as the line spells them, so "cessna!ASI" keeps its
        // small c even though the note below counts it under Cessna.
        EXPECT_EQ(g.gauge, foreign[i].label);
        EXPECT_EQ(g.x, foreign[i].x);
        EXPECT_EQ(g.y, foreign[i].y);
        EXPECT_EQ(g.width, foreign[i].width) << foreign[i].label;
        // The third box gives a width of 90 and no height. It keeps the proportion of the 100 x
        // 100 default, so its height is 90 as well.
        EXPECT_EQ(g.height, foreign[i].height) << foreign[i].label;
    }
    // Modules are grouped without regard to case and named by their first spelling, so Cessna and
    // cessna make one note with both lines, 4 and 5. The singular and plural wordings are each
    // covered once.
    EXPECT_EQ(w.notes,
              (std::vector<std::string>{"p.cfg: 2 gauges of module Cessna shown as labelled boxes (lines 4, 5)",
                                        "p.cfg: 1 gauge of module Other shown as a labelled box (line 6)"}));
}

// What the reader passes over is said, with its line; comments may be any length.
TEST(Panel, PassedOverLinesAreNoted) {
    // Far longer than the ident line that MalformedInputNamesFileAndLine expects to be refused as
    // too long. A line that is all comment must not count against that limit.
    const std::string long_comment(400, 'x');
    const Panel panel = parse_panel(
        "gauge00=WEX!WEXVSI, 0, 0\n"
        "[Window Titles]\nWindow00=Main\nWindow03=Radios\n"
        "; " +
            long_comment +
            "\n"
            "[Window00]\nsize_mm=600,400\n"
            "gauge1000=WEX!WEXVSI, 0, 0\n"
            "[Views]\ngauge02=WEX!WEXVSI, 0, 0\n",
        "p.cfg");
    ASSERT_EQ(panel.windows.size(), 1u);
    EXPECT_TRUE(panel.windows[0].gauges.empty());
    // The order is checked along with the text: first the notes tied to a line, by line, then the
    // title without a section. That last one carries no line number, and it cannot be known until
    // the whole text has been read, since the section could still follow.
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
    // The tails cover blanks before //, a tab before a semicolon, and a semicolon comment that
    // holds a // further on. In the last one the comment must start at the semicolon, or the c's
    // before the // would be left in the width field.
    for (const std::string& tail : {"   // " + comment, "\t; " + comment, " ;" + comment + " // and more"}) {
        const Panel panel =
            parse_panel("[Window00]\nsize_mm=600,400\ngauge00=WEX!WEXVSI, 10, 20, 200" + tail + "\n", "p.cfg");
        // The failure message shows the first eight characters of the tail, enough to tell the
        // three apart without printing 300 letters.
        ASSERT_EQ(panel.windows.size(), 1u) << tail.substr(0, 8);
        ASSERT_EQ(panel.windows[0].gauges.size(), 1u) << tail.substr(0, 8);
        EXPECT_EQ(panel.windows[0].gauges[0].x, 10);
        // The width is the field the comment touches. Had any of the tail stayed with it, it would
        // not be a whole number and the line would have been refused.
        EXPECT_EQ(panel.windows[0].gauges[0].width, std::optional<int>(200));
    }
}

// Fields after the height are the gauge's parameters, commas and all: kept for
// another module's gauge, which reads them; for ours, which read none, passed
// over with a note at the line.
TEST(Panel, ParametersAfterTheHeight) {
    struct Case {
        const char* line;
        const char* parameters;
        const char* note;  // at placement; "" for none
    } cases[] = {
        {"gauge00=Cessna!Clock, 10, 20, 100, 100, PARAM1", "PARAM1", ""},
        {"gauge00=Cessna!Clock, 10, 20, 100, 100, a, b,c ", "a, b,c", ""},
        {"gauge00=Cessna!Clock, 10, 20, 100, 100,", "", ""},
        {"gauge00=Cessna!Clock, 10, 20, 100, 100", "", ""},
        {"gauge00=WEX!WEXVSI, 10, 20, 225, 230, nav2", "nav2",
         "p.cfg:3: gauge00: \"nav2\" passed over: WEX gauges take no parameters"},
    };
    for (const auto& c : cases) {
        const Panel panel = parse_panel(std::string("[Window00]\nsize_mm=600,400\n") + c.line + "\n", "p.cfg");
        ASSERT_EQ(panel.windows[0].gauges.size(), 1u) << c.line;
        const GaugePlacement& g = panel.windows[0].gauges[0];
        // Everything after the fifth comma is one string: "a, b,c " loses its outer blanks and
        // keeps the inner ones and the commas. A trailing comma with nothing after it gives the
        // same empty string as no comma at all.
        EXPECT_EQ(g.parameters, c.parameters) << c.line;
        EXPECT_EQ(g.x, 10);
        EXPECT_EQ(g.height, std::optional<int>(g.module == "WEX" ? 230 : 100)) << c.line;
        const PlacedWindow w =
            place_window(panel, panel.windows[0], catalogue(), read_window_picture(panel, panel.windows[0]));
        // Looks for the exact note among the others, since a Cessna gauge also brings the note
        // about labelled boxes and the list is therefore not empty. With an empty c.note the
        // search finds nothing, which is what the next check wants.
        const bool noted = std::find(w.notes.begin(), w.notes.end(), std::string(c.note)) != w.notes.end();
        EXPECT_EQ(noted, *c.note != 0) << c.line;
        if (*c.note == 0) {
            // The exact search above would miss a note worded a little differently, so where none
            // is wanted no note may hold the words "passed over".
            for (const auto& n : w.notes) EXPECT_EQ(n.find("passed over"), std::string::npos) << n;
        }
    }
}

// A key that is nearly a gauge line, a window section or a title is named at
// its line with the form meant; blanks around a right key are only blanks.
TEST(Panel, NearMissesAreNamedWithTheFormMeant) {
    struct Case {
        const char* text;  // after "[Window00]\nsize_mm=600,400\n"
        const char* note;  // the note wanted, or "" when the gauge is read
    } cases[] = {
        {"guage00=WEX!WEXVSI, 0, 0",
         "p.cfg:3: Window00: guage00 is not a gauge line (did you mean gauge00?): not shown"},
        {"gauge 00=WEX!WEXVSI, 0, 0",
         "p.cfg:3: Window00: gauge 00 is not a gauge line (did you mean gauge00?): not shown"},
        {"Gauge  01=WEX!WEXVSI, 0, 0",
         "p.cfg:3: Window00: Gauge  01 is not a gauge line (did you mean gauge01?): not shown"},
        {"gauge_01=WEX!WEXVSI, 0, 0",
         "p.cfg:3: Window00: gauge_01 is not a gauge line (did you mean gauge01?): not shown"},
        {"gauge-1=WEX!WEXVSI, 0, 0",
         "p.cfg:3: Window00: gauge-1 is not a gauge line (did you mean gauge01?): not shown"},
        {"gage12=WEX!WEXVSI, 0, 0", "p.cfg:3: Window00: gage12 is not a gauge line (did you mean gauge12?): not shown"},
        {"gauges3=WEX!WEXVSI, 0, 0",
         "p.cfg:3: Window00: gauges3 is not a gauge line (did you mean gauge03?): not shown"},
        {"[Window 01]\ngauge00=WEX!WEXVSI, 0, 0",
         "p.cfg:3: [Window 01] is not a window section (did you mean [Window01]?): its lines are not shown"},
        {"[Windows02]\nsize_mm=1,1",
         "p.cfg:3: [Windows02] is not a window section (did you mean [Window02]?): its lines are not shown"},
        {"[Vcokpit01]\nsize_mm=1,1",
         "p.cfg:3: [Vcokpit01] is not a virtual cockpit section (did you mean [Vcockpit01]?): its lines are not shown"},
        {"[Window Titles]\nWindow 00=Main",
         "p.cfg:4: [Window Titles] Window 00 is not a title line (did you mean Window00?): not read"},
        // Right keys with odd spacing or letter case are read as they are.
        {"  Gauge00   =   WEX!WEXVSI ,0,0", ""},
        {"GAUGE00\t=WEX!WEXVSI, 0, 0", ""},
    };
    for (const auto& c : cases) {
        const Panel panel = parse_panel(std::string("[Window00]\nsize_mm=600,400\n") + c.text + "\n", "p.cfg");
        if (*c.note == 0) {
            // front() on an empty vector is undefined, but the streamed part runs only when the
            // check fails, and then there is at least one note.
            EXPECT_TRUE(panel.notes.empty()) << c.text << ": " << panel.notes.front();
            ASSERT_EQ(panel.windows[0].gauges.size(), 1u) << c.text;
            EXPECT_EQ(panel.windows[0].gauges[0].gauge, "WEXVSI");
            continue;
        }
        // Comparing the whole list also shows that one slip gives one note, with no second
        // complaint about the lines under a misspelt section.
        EXPECT_EQ(panel.notes, std::vector<std::string>{c.note}) << c.text;
        // The line is not quietly read as the form it suggests. For [Window 01] this shows too
        // that the gauge below it does not fall into the Window00 section before it.
        EXPECT_TRUE(panel.windows[0].gauges.empty()) << c.text;
    }
    // Other words with a number are not taken for gauge lines.
    const Panel other = parse_panel("[Window00]\nsize_mm=600,400\nrange1=2\nstage2=3\n", "p.cfg");
    EXPECT_TRUE(other.notes.empty()) << other.notes.front();
    // The two keys are not lost: they go to details, the quieter list, while notes stays empty.
    EXPECT_EQ(other.details.size(), 2u);
    // One section written twice the same way is read as one, and said.
    const Panel twice =
        parse_panel("[Window00]\nsize_mm=600,400\n[Views]\nx=1\n[WINDOW00]\ngauge00=WEX!WEXVSI, 0, 0\n", "p.cfg");
    // The names differ in letter case alone, so the two sections are merged with a note. Compare
    // [Window0] and [Window00] in MalformedInputNamesFileAndLine, where the number is written two
    // ways and the input is refused.
    EXPECT_EQ(twice.notes, std::vector<std::string>{
                               "p.cfg:5: [WINDOW00] again (first on line 1): its keys are read as one section"});
    EXPECT_EQ(twice.windows[0].gauges.size(), 1u);
}

// The same panel whatever the line endings and the encoding it was saved in.
TEST(Panel, LineEndingsAndEncodings) {
    const std::string lf =
        "[Window Titles]\nWindow00=Main\n[Window00]\nsize_mm=600,400\n"
        "gauge00=WEX!WEXVSI, 10, 20\ngauge01=Other!Radio, 300, 20, 90\n";
    auto with = [&](const std::string& end) {
        std::string out;
        for (char c : lf) out += c == '\n' ? end : std::string(1, c);
        return out;
    };
    // Widens each character to two bytes by putting a zero byte after it for little endian or
    // before it for big endian; this is right for ASCII text only. The braces in std::string{c,
    // '\0'} make a string of those two characters, where parentheses would mean a count and a fill
    // character.
    auto utf16 = [&](const std::string& text, bool little, bool bom) {
        std::string out = bom ? (little ? "\xff\xfe"s : "\xfe\xff"s) : ""s;
        for (char c : text) out += little ? std::string{c, '\0'} : std::string{'\0', c};
        return out;
    };
    struct Case {
        const char* what;
        std::string text;
    } cases[] = {
        {"LF", lf},
        {"CRLF", with("\r\n")},
        {"CR alone", with("\r")},
        {"no end on the last line", lf.substr(0, lf.size() - 1)},
        {"UTF-8 with a byte order mark", "\xef\xbb\xbf" + lf},
        {"UTF-16 LE", utf16(with("\r\n"), true, true)},
        {"UTF-16 BE", utf16(lf, false, true)},
        {"UTF-16 LE without a mark", utf16(lf, true, false)},
    };
    for (const auto& c : cases) {
        const Panel panel = parse_panel(c.text, "p.cfg");
        ASSERT_EQ(panel.windows.size(), 1u) << c.what;
        const PanelWindow& w = panel.windows[0];
        // A byte order mark stands directly before [Window Titles], so the title is read only if
        // the mark has been taken off that first line.
        EXPECT_EQ(w.title, "Main") << c.what;
        EXPECT_EQ(w.size_h, 400) << c.what;
        ASSERT_EQ(w.gauges.size(), 2u) << c.what;
        EXPECT_EQ(w.gauges[0].gauge, "WEXVSI") << c.what;
        EXPECT_EQ(w.gauges[1].line, 6) << c.what;
        EXPECT_EQ(w.gauges[1].width, std::optional<int>(90)) << c.what;
        EXPECT_TRUE(panel.notes.empty()) << c.what;
    }
}

// The other standard window keys: read where a flat preview has a use for
// them, kept for reference where it has none, a bad value of one it does not
// use a note rather than a refusal; a key it does not know listed once.
TEST(Panel, WindowKeysReadOrPassedOver) {
    const Panel panel = parse_panel(
        "[Window00]\nsize_mm=600,400\n"
        "window_size_ratio=1.5\nwindow_pos=0.25,0.5\nwindow_size=1.0,0.4\n"
        "zorder=3\ntype=special\nnomenu=1\nchild_3d=1\npixel_size=800,533\n"
        "shiny=1\n"
        "[Window01]\nsize_mm=10,10\nwindow_pos=left\nzorder=high\nSHINY=2\nshiny_too=1\n"
        "[Views]\nVIEW_FORWARD_WINDOWS=MAIN_PANEL\n",
        "p.cfg");
    const PanelWindow& w = panel.windows[0];
    EXPECT_EQ(w.size_ratio, 1.5);
    EXPECT_EQ(w.screen_pos, std::make_pair(0.25, 0.5));
    EXPECT_EQ(w.screen_size, std::make_pair(1.0, 0.4));
    EXPECT_EQ(w.zorder, 3);
    EXPECT_EQ(w.type, "special");
    EXPECT_EQ(w.pixel_w, 800);
    // A value that cannot be read leaves the field empty, so later code can tell it from a
    // position of 0,0.
    EXPECT_FALSE(panel.windows[1].screen_pos);
    // Bad values of known keys go to notes. The nomenu and child_3d lines appear in neither list:
    // they are known keys with nothing to report.
    EXPECT_EQ(panel.notes,
              (std::vector<std::string>{
                  "p.cfg:14: Window01: window_pos: expected two numbers \"x,y\", got \"left\": passed over",
                  "p.cfg:15: Window01: zorder: expected a whole number, got \"high\": passed over",
              }));
    EXPECT_EQ(panel.details,
              (std::vector<std::string>{
                  "p.cfg:11: [Window00] shiny: not a key this reader knows: passed over (and on 1 more line)",
                  "p.cfg:17: [Window01] shiny_too: not a key this reader knows: passed over",
                  "p.cfg:18: [Views]: a section a flat preview passes over",
              }));
    // A 2D window's pixel_size does not size it; size_mm does.
    EXPECT_EQ(place_window(panel, w, catalogue(), read_window_picture(panel, w)).width, 600);
}

// [VcockpitNN] sections are textures of the 3D cockpit: listed, and previewed
// flat at their texture's size.
TEST(Panel, VirtualCockpitTexturesPreviewFlat) {
    const Panel panel = parse_panel(
        "[Window00]\nsize_mm=600,400\ngauge00=WEX!WEXVSI, 0, 0\n"
        "[Vcockpit01]\nBackground_color=0,0,0\npixel_size=512,256\ntexture=$VC01\n"
        "gauge00=Other!Radio, 0, 0, 512, 128\ngauge01=WEX!WEXAutoThrottle, 10, 130\n"
        "[VCockpit02]\nsize_mm=256,256\npixel_size=512,512\nident=OVERHEAD_VC\n"
        "gauge00=WEX!WEXAutoThrottle, 0, 0\n",
        "p.cfg");
    ASSERT_EQ(panel.windows.size(), 3u);
    EXPECT_EQ(find_window(panel, "").number, 0);
    EXPECT_FALSE(find_window(panel, "").virtual_cockpit);
    // Vcockpit01 does have the number 1, but there is no Window01, so the bare number must fail
    // and not fall through to the texture.
    EXPECT_THROW(find_window(panel, "1"), PanelError) << "a number alone is a 2D window's";
    for (const char* name : {"VC01", "vc1", "Vcockpit01", "vcockpit01"}) {
        const PanelWindow& vc = find_window(panel, name);
        EXPECT_TRUE(vc.virtual_cockpit) << name;
        EXPECT_EQ(vc.number, 1) << name;
    }
    EXPECT_EQ(find_window(panel, "overhead_vc").number, 2);
    EXPECT_EQ(panel.windows[1].texture, "$VC01");

    const PlacedWindow one =
        place_window(panel, panel.windows[1], catalogue(), read_window_picture(panel, panel.windows[1]));
    EXPECT_EQ(one.width, 512);  // no size_mm: the texture's size
    EXPECT_EQ(one.height, 256);
    // The colour 0,0,0 packs to 0, so a zero background has to pass through as a given colour and
    // not be taken for a missing one.
    EXPECT_EQ(one.background, 0u);
    ASSERT_EQ(one.gauges.size(), 2u);
    const PlacedWindow two =
        place_window(panel, panel.windows[2], catalogue(), read_window_picture(panel, panel.windows[2]));
    EXPECT_EQ(two.width, 256);
    // size_mm wins when both sizes are given, and the note tells of the difference between 512 and
    // 256. It belongs to the placed window, while the notes on the panel below come from parsing.
    EXPECT_EQ(two.notes,
              std::vector<std::string>{
                  "p.cfg:11: VCockpit02: the texture is 512x512 pixels; shown in its size_mm units, 256x256"});
    EXPECT_EQ(panel.notes,
              (std::vector<std::string>{
                  "p.cfg:4: [Vcockpit01] is a virtual cockpit texture of 2 gauges (preview it with --window VC01)",
                  "p.cfg:10: [VCockpit02] is a virtual cockpit texture of 1 gauge (preview it with --window VC02)",
              }));
    // A panel of textures alone previews its first.
    const Panel only = parse_panel("[Vcockpit03]\npixel_size=64,64\n", "p.cfg");
    EXPECT_TRUE(find_window(only, "").virtual_cockpit);
    // Even when the empty name falls back to a texture, "0" still asks for a 2D window, and this
    // panel has none.
    EXPECT_THROW(find_window(only, "0"), PanelError);
}

// Gauges off their window or over each other, and what is left alone: an
// intended stack of one rectangle, shared edges, rounding.
TEST(Panel, LayoutWarnings) {
    struct Case {
        const char* gauges;  // lines from line 3 on, in a 600 x 400 window
        std::vector<std::string> warnings;
    } cases[] = {
        {"gauge00=Other!A, 0, 0, 300, 200\ngauge01=Other!B, 300, 0, 300, 200\ngauge02=Other!C, 0, 200, 600, 200", {}},
        {"gauge00=Other!A, 10, 10, 100, 100\ngauge01=Other!B, 10, 10, 100, 100", {}},
        {"gauge00=WEX!WEXVSI, 0, 0, 225\ngauge01=Other!B, 0, 230, 100, 100", {}},
        {"gauge00=Other!A, 550, 10, 100, 100",
         {"p.cfg:3: gauge00 (Other!A) at 550,10 size 100x100 lies partly outside Window00 (600x400): it is cut off"}},
        {"gauge00=Other!A, -20, 10, 100, 100",
         {"p.cfg:3: gauge00 (Other!A) at -20,10 size 100x100 lies partly outside Window00 (600x400): it is cut off"}},
        {"gauge00=WEX!WEXVSI, 300, 200",
         {"p.cfg:3: gauge00 (WEX!WEXVSI) at 300,200 size 450x460 lies partly outside Window00 (600x400): it is cut off"}},
        {"gauge00=Other!A, 600, 10, 100, 100",
         {"p.cfg:3: gauge00 (Other!A) at 600,10 size 100x100 lies wholly outside Window00 (600x400): it does not show"}},
        {"gauge00=Other!A, 0, -100, 100, 100",
         {"p.cfg:3: gauge00 (Other!A) at 0,-100 size 100x100 lies wholly outside Window00 (600x400): it does not show"}},
        {"gauge00=Other!A, 0, 0, 200, 200\ngauge01=Other!B, 150, 150, 100, 100",
         {"p.cfg:4: gauge01 (Other!B) overlaps gauge00 (Other!A) of line 3: it is drawn over them"}},
        {"gauge00=Other!A, 0, 0, 200, 200\ngauge01=Other!B, 100, 0, 200, 200\ngauge02=Other!C, 150, 150, 100, 100",
         {"p.cfg:4: gauge01 (Other!B) overlaps gauge00 (Other!A) of line 3: it is drawn over them",
          "p.cfg:5: gauge02 (Other!C) overlaps gauge00 (Other!A) of line 3 and 1 more gauge: it is drawn over them"}},
        {"gauge00=Other!A, 0, 0, 200, 200\ngauge01=Other!B, 100, 0, 200, 200\ngauge02=Other!C, 550, 100, 100, 100",
         {"p.cfg:4: gauge01 (Other!B) overlaps gauge00 (Other!A) of line 3: it is drawn over them",
          "p.cfg:5: gauge02 (Other!C) at 550,100 size 100x100 lies partly outside Window00 (600x400): it is cut off"}},
    };
    // The cases without warnings sit on the limits. Gauges that meet at x = 300 share an edge and
    // no area, and WEXVSI at width 225 gets a height of 230, so a gauge starting at y = 230 just
    // touches it. On the other side, 550 + 100 = 650 passes the window's 600 and is cut off, while
    // a gauge starting at 600 shows nothing at all.
    for (const auto& c : cases) {
        const Panel panel = parse_panel(std::string("[Window00]\nsize_mm=600,400\n") + c.gauges + "\n", "p.cfg");
        const PlacedWindow w =
            place_window(panel, panel.windows[0], catalogue(), read_window_picture(panel, panel.windows[0]));
        const auto found = layout_warnings(w);
        std::vector<std::string> texts;
        for (const auto& f : found) texts.push_back(f.text);
        // Text and order are both compared. An overlap is told once, by the gauge drawn later,
        // which names the first gauge it covers and counts the rest: gauge02 at 150,150 covers
        // both others and says "and 1 more gauge".
        EXPECT_EQ(texts, c.warnings) << c.gauges;
    }
    // The structure the window's editor reads: which gauge, what, against which.
    const Panel panel = parse_panel(
        "[Window00]\nsize_mm=600,400\ngauge00=Other!A, 0, 0, 200, 200\n"
        "gauge01=Other!B, 700, 0, 10, 10\ngauge02=Other!C, 199, 199, 10, 10\n",
        "p.cfg");
    // gauge01 starts at 700 in a window 600 wide, so it is outside. gauge02 starts at 199,199, one
    // unit inside gauge00's 200 x 200, and that is already enough for an overlap.
    const auto found = layout_warnings(
        place_window(panel, panel.windows[0], catalogue(), read_window_picture(panel, panel.windows[0])));
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0].kind, LayoutWarning::Kind::Outside);
    EXPECT_EQ(found[0].gauge, 1u);
    EXPECT_EQ(found[0].line, 4);
    EXPECT_EQ(found[1].kind, LayoutWarning::Kind::Overlap);
    EXPECT_EQ(found[1].gauge, 2u);
    // Set for an overlap, where there is a second gauge to point at; here it is gauge00, the one
    // lying underneath.
    EXPECT_EQ(found[1].other, std::optional<size_t>(0));
}

// A window too large to draw is refused at its section, before any pixel is made.
TEST(Panel, OversizedWindowIsRefusedWithItsLine) {
    const Panel panel = parse_panel("\n[Window00]\nsize_mm=32767,32767\n", "p.cfg");
    try {
        place_window(panel, panel.windows[0], catalogue(), read_window_picture(panel, panel.windows[0]));
        FAIL() << "placed a 32767 x 32767 window";
    } catch (const PanelError& e) {
        // The prefix stops before the limit, so the limit can change without touching this test.
        EXPECT_EQ(std::string(e.what()).rfind("p.cfg:3: Window00 is 32767x32767 pixels, more than", 0), 0u) << e.what();
    }
}

// A file that cannot be opened gives the same PanelError as bad content, with the path where a
// parse error has file and line. The check stops after "cannot open", leaving any further wording
// free.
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
