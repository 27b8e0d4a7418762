// Laying out a whole panel in the designer's window, tool by tool, driven as
// the window's shell drives the controller and read back from what it answers
// and from the file it saves: many gauges at once, the properties box, copy
// and paste, the window's gauge list, guides and the grid, new panels,
// windows and virtual cockpit sections.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>

#include "host/render/bitmaps.h"
#include "host/render/compare.h"
#include "host/render/files.h"
#include "host/render/panel.h"
#include "host/render/renderer.h"
#include "host/workbench/live_panel.h"
#include "host/view/designer.h"
#include "host/view/editor.h"
#include "tests/support/built_art.h"
#include "tests/support/scratch.h"

namespace {

using namespace wex;
using namespace wex::view;
using viewtest::Scratch;
namespace fs = std::filesystem;

const BitmapStore& art() { return kit::built_art(); }

// Four gauges with their sizes written, one of another module with
// parameters and a comment; at scale 1 a window point is a panel point.
const char* kFour =
    "[Window Titles]\n"
    "Window00=Main\n"
    "\n"
    "[Window00]\n"
    "size_mm=800,600\n"
    "gauge00=WEX!WEXAirspeed, 10, 10, 100, 100\n"
    "gauge01=WEX!WEXAltimeter, 200, 40, 120, 120\n"
    "gauge02=WEX!WEXVSI, 400, 20, 80, 80\n"
    "gauge03=Other!Radio, 600, 300, 100, 50, WARN,CAUTION ; the radio\n";

struct Bench {
    Scratch scratch{::testing::UnitTest::GetInstance()->current_test_info()->name()};
    fs::path panel;
    std::ostringstream out;
    std::unique_ptr<Designer> d;

    explicit Bench(const std::string& text = kFour, double scale = 1.0) {
        panel = scratch.write("panel.cfg", text);
        DesignerOptions o;
        o.source = {panel.string(), "", "", ""};
        o.scale = scale;
        o.shots = scratch.dir().string();
        o.poll_files = true;
        o.edit = true;
        d = std::make_unique<Designer>(o, art(), out);
        d->apply(cmd::Resize{800 + 460, 700});
        d->apply(cmd::Opened{"test"});
        d->apply(cmd::Tick{0.01});
    }
    void run(std::initializer_list<Command> commands) {
        for (const Command& c : commands) d->apply(c);
    }
    const Editor& e() const { return *d->editor(); }
    const GaugePlacement& at(size_t i) const { return e().window().gauges.at(i); }
    std::pair<int, int> xy(size_t i) const { return {at(i).x, at(i).y}; }
    // A click at a panel point, Ctrl or Shift held when `adding`.
    void click(double x, double y, bool adding = false) {
        run({cmd::Press{x, y, Button::Left, false, adding}, cmd::Release{x, y}});
    }
    // A drag with Alt held: no snapping.
    void drag(double x, double y, double dx, double dy, bool adding = false) {
        run({cmd::Press{x, y, Button::Left, false, adding}, cmd::PointerMove{x + dx / 2, y + dy / 2, false, true},
             cmd::PointerMove{x + dx, y + dy, false, true}, cmd::Release{x + dx, y + dy}});
    }
    bool says(const std::string& what) const { return out.str().find(what) != std::string::npos; }
    std::string file() const { return viewtest::slurp(panel); }
};

// The lines of a text, endings kept.
std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);) out.push_back(l);
    return out;
}

// The numbers (1 on) of the lines that differ; both texts of one length.
std::vector<int> changed(const std::string& a, const std::string& b) {
    const auto la = lines_of(a), lb = lines_of(b);
    EXPECT_EQ(la.size(), lb.size());
    std::vector<int> out;
    for (size_t i = 0; i < std::min(la.size(), lb.size()); ++i)
        if (la[i] != lb[i]) out.push_back(static_cast<int>(i) + 1);
    return out;
}

// [SECTION] Many gauges at once --------------------------------------------------------

TEST(LayoutSelection, CtrlOrShiftClickAddsAndTakesOutAPlainClickSelectsOneAlone) {
    Bench b;
    b.click(50, 50);
    EXPECT_EQ(b.e().selection(), (std::vector<int>{0}));
    b.click(250, 90, true);
    b.click(440, 60, true);
    EXPECT_EQ(b.e().selection(), (std::vector<int>{0, 1, 2}));
    EXPECT_TRUE(b.says("select 3 gauges"));
    b.click(250, 90, true);  // out again
    EXPECT_EQ(b.e().selection(), (std::vector<int>{0, 2}));
    b.click(650, 320);
    EXPECT_EQ(b.e().selection(), (std::vector<int>{3}));
    b.click(750, 550);  // on nothing
    EXPECT_TRUE(b.e().selection().empty());
    EXPECT_FALSE(b.e().can_undo());  // selecting is no edit
}

TEST(LayoutSelection, ARubberBandSelectsTheGaugesWhollyInsideIt) {
    Bench b;
    struct Case {
        const char* what;
        double x0, y0, x1, y1;
        bool adding;
        std::vector<int> before, want;
    } cases[] = {
        {"round the first two, up and left", 330, 170, 0, 0, false, {}, {0, 1}},
        {"down and right", 190, 19, 490, 170, false, {}, {1, 2}},
        {"down and left", 490, 19, 190, 170, false, {}, {1, 2}},
        {"cutting the altimeter", 300, 170, 0, 0, false, {}, {0}},
        {"over nothing", 700, 20, 790, 100, false, {2}, {}},
        {"adding to one selected", 390, 10, 720, 360, true, {0}, {0, 2, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        b.run({cmd::SelectGauges{c.before}});
        b.run({cmd::Press{c.x0, c.y0, Button::Left, false, c.adding},
               cmd::PointerMove{(c.x0 + c.x1) / 2, (c.y0 + c.y1) / 2}});
        ASSERT_TRUE(b.e().band());
        b.run({cmd::PointerMove{c.x1, c.y1}, cmd::Release{c.x1, c.y1}});
        EXPECT_FALSE(b.e().band());
        EXPECT_EQ(b.e().selection(), c.want);
    }
    EXPECT_FALSE(b.e().can_undo());
}

TEST(LayoutSelection, CtrlASelectsEveryGaugeOfTheWindow) {
    Bench b;
    b.run({cmd::KeyDown{Key::A, true}});
    EXPECT_EQ(b.e().selection(), (std::vector<int>{0, 1, 2, 3}));
    b.run({cmd::KeyDown{Key::A}});  // A alone is no shortcut
    EXPECT_EQ(b.e().selection().size(), 4u);
}

// A drag, a nudge and a removal of several gauges are one edit each: one undo
// takes the whole of it back, one redo brings it again.
TEST(LayoutSelection, DragNudgeAndDeleteOfSeveralAreOneEditEach) {
    Bench b;
    const std::string before = b.file();
    b.run({cmd::SelectGauges{{0, 1, 3}}});
    b.drag(250, 90, 15, 7);  // pressed on a selected gauge: all of them move
    EXPECT_EQ(b.xy(0), std::make_pair(25, 17));
    EXPECT_EQ(b.xy(1), std::make_pair(215, 47));
    EXPECT_EQ(b.xy(2), std::make_pair(400, 20));
    EXPECT_EQ(b.xy(3), std::make_pair(615, 307));
    b.run({cmd::KeyDown{Key::Right, false, true}});
    EXPECT_EQ(b.xy(0), std::make_pair(35, 17));
    EXPECT_EQ(b.xy(3), std::make_pair(625, 307));
    b.run({cmd::KeyDown{Key::Delete}});
    ASSERT_EQ(b.e().window().gauges.size(), 1u);
    EXPECT_EQ(b.at(0).gauge, "WEXVSI");

    b.run({cmd::Undo{}});
    ASSERT_EQ(b.e().window().gauges.size(), 4u);
    EXPECT_EQ(b.e().selection(), (std::vector<int>{0, 1, 3}));
    EXPECT_EQ(b.xy(3), std::make_pair(625, 307));
    b.run({cmd::Undo{}});
    EXPECT_EQ(b.xy(0), std::make_pair(25, 17));
    b.run({cmd::Undo{}});
    EXPECT_EQ(b.xy(0), std::make_pair(10, 10));
    EXPECT_EQ(b.xy(3), std::make_pair(600, 300));
    EXPECT_FALSE(b.e().can_undo());
    b.run({cmd::Redo{}});
    EXPECT_EQ(b.xy(1), std::make_pair(215, 47));

    // Saved: the three moved lines change, the radio's parameters and comment stay.
    b.run({cmd::KeyDown{Key::S, true}});
    ASSERT_TRUE(b.says("saved panel")) << b.out.str();
    EXPECT_EQ(changed(before, b.file()), (std::vector<int>{6, 7, 9}));
    EXPECT_NE(b.file().find("gauge03=Other!Radio, 615, 307, 100, 50, WARN,CAUTION ; the radio\n"), std::string::npos)
        << b.file();
}

// A group keeps its shape at the window's edge: a nudge or a drag that would
// take one of them wholly out stops the whole group where that one stops.
TEST(LayoutSelection, AGroupKeepsItsShapeAtTheWindowsEdge) {
    Bench b;
    b.run({cmd::SelectGauges{{0, 1}}});
    for (int i = 0; i < 20; ++i) b.run({cmd::KeyDown{Key::Left, false, true}});
    // The airspeed (100 wide) keeps 16 pixels inside: x -84; the altimeter went as far.
    EXPECT_EQ(b.xy(0).first, -84);
    EXPECT_EQ(b.xy(1).first, 200 - 94);
    b.drag(150, 90, -500, 0);
    EXPECT_EQ(b.xy(0).first, -84);
    EXPECT_EQ(b.xy(1).first, 106);
    EXPECT_TRUE(b.e().can_undo());
}

TEST(LayoutSelection, AlignToTheFirstSelected) {
    struct Case {
        Alignment to;
        std::vector<std::pair<int, int>> want;  // gauges 2, 0, 1 as selected: the VSI first
    } cases[] = {
        {Alignment::Left, {{400, 20}, {400, 10}, {400, 40}}},
        {Alignment::Right, {{400, 20}, {380, 10}, {360, 40}}},
        {Alignment::Top, {{400, 20}, {10, 20}, {200, 20}}},
        {Alignment::Bottom, {{400, 20}, {10, 0}, {200, -20}}},
        {Alignment::CentresAcross, {{400, 20}, {390, 10}, {380, 40}}},
        {Alignment::CentresDown, {{400, 20}, {10, 10}, {200, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.to));
        Bench b;
        b.run({cmd::SelectGauges{{2, 0, 1}}, cmd::Align{c.to}});
        EXPECT_EQ(b.xy(2), c.want[0]);
        EXPECT_EQ(b.xy(0), c.want[1]);
        EXPECT_EQ(b.xy(1), c.want[2]);
        EXPECT_EQ(b.xy(3), std::make_pair(600, 300));  // not selected
        b.run({cmd::Undo{}});
        EXPECT_EQ(b.xy(1), std::make_pair(200, 40));
        EXPECT_FALSE(b.e().can_undo());
    }
}

TEST(LayoutSelection, DistributeSpacesTheGapsEvenlyBetweenTheOutermost) {
    Bench b;
    // Across: 10..110, 200..320, 400..480, 600..700: gaps of (690 - 400) / 3.
    b.run({cmd::SelectGauges{{3, 1, 0, 2}}, cmd::Distribute{true}});
    const double across = (690 - 400) / 3.0;
    EXPECT_EQ(b.xy(0).first, 10);
    EXPECT_EQ(b.xy(1).first, std::lround(110 + across));
    EXPECT_EQ(b.xy(2).first, std::lround(110 + across + 120 + across));
    EXPECT_EQ(b.xy(3).first, 600);
    EXPECT_EQ(b.xy(1).second, 40);  // across moves nothing down
    // Down: 0 (10..110), 1 (40..160), 3 (300..350): gaps of (340 - 270) / 2.
    b.run({cmd::SelectGauges{{3, 0, 1}}, cmd::Distribute{false}});
    EXPECT_EQ(b.xy(0).second, 10);
    EXPECT_EQ(b.xy(1).second, 145);
    EXPECT_EQ(b.xy(3).second, 300);
    EXPECT_EQ(b.xy(2).second, 20);
    b.run({cmd::Undo{}, cmd::Undo{}});
    EXPECT_EQ(b.xy(1), std::make_pair(200, 40));
}

TEST(LayoutSelection, SameWidthHeightOrSizeAsTheFirstSelected) {
    // The airspeed has no size written: sizing it writes both, its other side kept.
    const std::string text = std::string(kFour).replace(std::string(kFour).find("10, 10, 100, 100"), 16, "10, 10");
    struct Case {
        bool width, height;
        std::string airspeed, vsi;
    } cases[] = {
        {true, false, "WEX!WEXAirspeed, 10, 10, 120, 466", "WEX!WEXVSI, 400, 20, 120, 80"},
        {false, true, "WEX!WEXAirspeed, 10, 10, 466, 120", "WEX!WEXVSI, 400, 20, 80, 120"},
        {true, true, "WEX!WEXAirspeed, 10, 10, 120, 120", "WEX!WEXVSI, 400, 20, 120, 120"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.airspeed);
        Bench b(text);
        b.run({cmd::SelectGauges{{1, 0, 2}}, cmd::SameSize{c.width, c.height}});
        EXPECT_EQ(b.e().line_of(0), "gauge00=" + c.airspeed);
        EXPECT_EQ(b.e().line_of(2), "gauge02=" + c.vsi);
        EXPECT_EQ(b.e().line_of(1), "gauge01=WEX!WEXAltimeter, 200, 40, 120, 120");
        b.run({cmd::Undo{}});
        EXPECT_EQ(b.e().line_of(0), "gauge00=WEX!WEXAirspeed, 10, 10");
        EXPECT_FALSE(b.e().can_undo());
    }
}

// Too few selected: the tool says what it needs and changes nothing.
TEST(LayoutSelection, ToolsForSeveralSayWhatTheyNeed) {
    Bench b;
    b.click(50, 50);
    const Command one_is_too_few[] = {cmd::Align{Alignment::Left}, cmd::SameSize{}, cmd::Distribute{true}};
    for (const Command& c : one_is_too_few) {
        b.d->apply(c);
        EXPECT_FALSE(b.d->status().empty());
    }
    b.run({cmd::SelectGauges{{0, 1}}, cmd::Distribute{false}});
    EXPECT_NE(b.d->status().find("three"), std::string::npos) << b.d->status();
    EXPECT_FALSE(b.e().can_undo());
    EXPECT_FALSE(b.d->unsaved());
}

// [SECTION] The properties box ---------------------------------------------------------

// Each typed value is one edit of the gauge selected alone, in the line's form.
TEST(LayoutProperties, PlaceAndSizeTypedInNumbers) {
    // The altimeter (gauge01) has both sides written; gauge02's line is made width-only.
    const std::string text = std::string(kFour).replace(std::string(kFour).find("400, 20, 80, 80"), 15, "400, 20, 90");
    struct Case {
        const char* what;
        int gauge;
        cmd::SetRect typed;
        std::string line;
    } cases[] = {
        {"x", 1, {250, {}, {}, {}}, "gauge01=WEX!WEXAltimeter, 250, 40, 120, 120"},
        {"y", 1, {{}, 77, {}, {}}, "gauge01=WEX!WEXAltimeter, 200, 77, 120, 120"},
        {"w kept in proportion", 1, {{}, {}, 60, {}}, "gauge01=WEX!WEXAltimeter, 200, 40, 60, 60"},
        {"h kept in proportion", 1, {{}, {}, {}, 90}, "gauge01=WEX!WEXAltimeter, 200, 40, 90, 90"},
        {"w alone", 1, {{}, {}, 60, {}, false}, "gauge01=WEX!WEXAltimeter, 200, 40, 60, 120"},
        {"h alone", 1, {{}, {}, {}, 30, false}, "gauge01=WEX!WEXAltimeter, 200, 40, 120, 30"},
        {"w on a width-only line", 2, {{}, {}, 45, {}}, "gauge02=WEX!WEXVSI, 400, 20, 45"},
        {"h on a width-only line", 2, {{}, {}, {}, 46}, "gauge02=WEX!WEXVSI, 400, 20, 45, 46"},
        {"w freely on a width-only line", 2, {{}, {}, 100, {}, false}, "gauge02=WEX!WEXVSI, 400, 20, 100, 92"},
        {"x off the window", 1, {-500, {}, {}, {}}, "gauge01=WEX!WEXAltimeter, -104, 40, 120, 120"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Bench b(text);
        b.run({cmd::SelectGauges{{c.gauge}}});
        b.d->apply(c.typed);
        EXPECT_EQ(b.e().line_of(c.gauge), c.line);
        b.run({cmd::Undo{}});
        EXPECT_FALSE(b.e().can_undo());
        EXPECT_FALSE(b.d->unsaved());
    }
    Bench b(text);
    b.run({cmd::SelectGauges{{1}}, cmd::SetRect{-500, {}, {}, {}}});
    EXPECT_NE(b.d->status().find("inside the window"), std::string::npos) << b.d->status();
    // Refused: too small, or not one gauge alone; nothing changes.
    b.run({cmd::Undo{}, cmd::SetRect{{}, {}, 3, {}}});
    EXPECT_NE(b.d->status().find("at least"), std::string::npos) << b.d->status();
    b.run({cmd::SelectGauges{{0, 1}}, cmd::SetRect{5, 5, {}, {}}});
    EXPECT_NE(b.d->status().find("one gauge alone"), std::string::npos) << b.d->status();
    EXPECT_FALSE(b.e().can_undo());
}

TEST(LayoutProperties, TheNameSwapsTheGaugeForAnother) {
    struct Case {
        const char* typed;
        int gauge;
        std::string line;  // "" when refused
    } cases[] = {
        {"WEXVSI", 1, "gauge01=WEX!WEXVSI, 200, 40, 120, 120"},
        {" WEX ! WEXClock ", 1, "gauge01=WEX!WEXClock, 200, 40, 120, 120"},
        {"Clock", 3, "gauge03=Other!Clock, 600, 300, 100, 50, WARN,CAUTION"},
        {"Radios!Com2", 3, "gauge03=Radios!Com2, 600, 300, 100, 50, WARN,CAUTION"},
        {"WEX!WEXNothing", 1, ""},
        {"Nothing", 1, ""},
        {"a,b", 1, ""},
        {"Other!Clock ;x", 3, ""},
        {"Other//x", 3, ""},
        {"!Clock", 3, ""},
        {"Other!", 3, ""},
        {"A!B!C", 3, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        Bench b;
        const std::string before = b.e().line_of(c.gauge);
        b.run({cmd::SelectGauges{{c.gauge}}, cmd::SetName{c.typed}});
        if (c.line.empty()) {
            EXPECT_EQ(b.e().line_of(c.gauge), before);
            EXPECT_FALSE(b.e().can_undo());
            EXPECT_FALSE(b.d->status().empty());
            continue;
        }
        EXPECT_EQ(b.e().line_of(c.gauge), c.line);
        // Saved: that line alone, its columns and comment kept.
        const std::string file = b.file();
        b.run({cmd::SavePanel{}});
        ASSERT_TRUE(b.says("saved panel")) << b.out.str();
        EXPECT_EQ(changed(file, b.file()), (std::vector<int>{6 + c.gauge}));
        EXPECT_EQ(read_panel(b.panel).windows[0].gauges[static_cast<size_t>(c.gauge)].gauge,
                  c.line.substr(c.line.find('!') + 1, c.line.find(',') - c.line.find('!') - 1));
    }
    // The swapped gauge runs: the session shows the new one.
    Bench b;
    b.run({cmd::SelectGauges{{1}}, cmd::SetName{"WEXVSI"}});
    EXPECT_EQ(b.d->session().window().gauges[1].gauge, "WEXVSI");
}

// Parameters are written as typed, commas and spacing and all, and read back so.
TEST(LayoutProperties, ParametersAreKeptExactlyAsTyped) {
    struct Case {
        const char* what;
        int gauge;
        const char* typed;
        std::string saved_line;      // "" when refused
        const char* read_back = "";  // what another module reads
    } cases[] = {
        {"another module's", 3, "LOW,  HIGH ,x=1",
         "gauge03=Other!Radio, 600, 300, 100, 50, LOW,  HIGH ,x=1 ; the radio", "LOW,  HIGH ,x=1"},
        {"blanks around dropped", 3, "   A   ", "gauge03=Other!Radio, 600, 300, 100, 50, A ; the radio", "A"},
        {"cleared", 3, "", "gauge03=Other!Radio, 600, 300, 100, 50 ; the radio", ""},
        {"a ';' inside a word", 3, "a;b", "gauge03=Other!Radio, 600, 300, 100, 50, a;b ; the radio", "a;b"},
        {"a comment typed", 3, "A ; note", ""},
        {"a comment first", 3, ";A", ""},
        {"a // comment", 3, "A//B", ""},
        {"on a line without a size", 0, "MODE=2", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string text = std::string(kFour).replace(std::string(kFour).find("10, 10, 100, 100"), 16, "10, 10");
        Bench b(text);
        b.run({cmd::SelectGauges{{c.gauge}}, cmd::SetParameters{c.typed}});
        if (c.gauge == 0) {
            // The size the gauge has is written first, then the parameters.
            EXPECT_EQ(b.e().line_of(0), "gauge00=WEX!WEXAirspeed, 10, 10, 466, 466, MODE=2");
            b.run({cmd::SavePanel{}});
            EXPECT_EQ(read_panel(b.panel).windows[0].gauges[0].parameters, "MODE=2");
            continue;
        }
        if (c.saved_line.empty()) {
            EXPECT_FALSE(b.e().can_undo());
            EXPECT_NE(b.d->status().find("comment"), std::string::npos) << b.d->status();
            continue;
        }
        b.run({cmd::SavePanel{}});
        ASSERT_TRUE(b.says("saved panel")) << b.out.str();
        EXPECT_EQ(lines_of(b.file()).at(8), c.saved_line);
        EXPECT_EQ(changed(text, b.file()), (std::vector<int>{9}));
        EXPECT_EQ(read_panel(b.panel).windows[0].gauges[3].parameters, c.read_back);
    }
}

TEST(LayoutProperties, TheLineAndItsComment) {
    Bench b;
    EXPECT_EQ(b.e().comment_of(3), "; the radio");
    EXPECT_EQ(b.e().comment_of(0), "");
    EXPECT_EQ(b.e().window().gauges[3].line, 9);
    // A gauge added has no line and no comment until it is saved.
    b.run({cmd::PaletteDrag{"WEXVSI"}, cmd::Release{500, 400}});
    const int added = b.e().selected();
    ASSERT_GE(added, 0);
    EXPECT_EQ(b.e().window().gauges[static_cast<size_t>(added)].line, 0);
    EXPECT_EQ(b.e().comment_of(added), "");
}

// [SECTION] Copy, paste and duplicate ---------------------------------------------------

// kFour and a second window, smaller, with a gauge of another module.
const std::string kTwoWindows =
    std::string(kFour).replace(std::string(kFour).find("Window00=Main\n"), 14, "Window00=Main\nWindow01=Radios\n") +
    "\n[Window01]\n"
    "size_mm=400,300\n"
    "gauge00=WEX!WEXClock, 0, 0, 100\n"
    "gauge05=Other!Com, 10, 200, 100, 40, A,B ; com\n";

TEST(LayoutClipboard, CopyAndPasteInOneWindowTakeTheNextNumberAndKeepTheParameters) {
    Bench b;
    const std::string before = b.file();
    b.run({cmd::SelectGauges{{3}}, cmd::KeyDown{Key::C, true}, cmd::KeyDown{Key::V, true}});
    ASSERT_EQ(b.e().window().gauges.size(), 5u);
    EXPECT_EQ(b.e().selection(), (std::vector<int>{4}));
    EXPECT_EQ(b.e().line_of(4), "gauge04=Other!Radio, 610, 310, 100, 50, WARN,CAUTION");
    // Again: on past the first copy.
    b.run({cmd::KeyDown{Key::V, true}});
    EXPECT_EQ(b.e().line_of(5), "gauge05=Other!Radio, 620, 320, 100, 50, WARN,CAUTION");
    b.run({cmd::Undo{}});
    EXPECT_EQ(b.e().window().gauges.size(), 5u);
    b.run({cmd::KeyDown{Key::S, true}});
    ASSERT_TRUE(b.says("saved panel")) << b.out.str();
    // The new line after the window's last gauge line; every other byte kept.
    EXPECT_EQ(b.file(), before + "gauge04=Other!Radio, 610, 310, 100, 50, WARN,CAUTION\n");
    EXPECT_EQ(read_panel(b.panel).windows[0].gauges[4].parameters, "WARN,CAUTION");
}

TEST(LayoutClipboard, DuplicateCopiesBesideAndLeavesWhatWasCopied) {
    Bench b;
    b.run({cmd::SelectGauges{{0}}, cmd::Copy{}, cmd::SelectGauges{{1, 2}}, cmd::KeyDown{Key::D, true}});
    ASSERT_EQ(b.e().window().gauges.size(), 6u);
    EXPECT_EQ(b.e().selection(), (std::vector<int>{4, 5}));
    EXPECT_EQ(b.e().line_of(4), "gauge04=WEX!WEXAltimeter, 210, 50, 120, 120");
    EXPECT_EQ(b.e().line_of(5), "gauge05=WEX!WEXVSI, 410, 30, 80, 80");
    EXPECT_TRUE(b.says("edit: duplicated 2 gauges"));
    ASSERT_EQ(b.d->clipboard().size(), 1u);
    EXPECT_EQ(b.d->clipboard()[0].gauge, "WEXAirspeed");
    b.run({cmd::Undo{}});  // one edit
    EXPECT_EQ(b.e().window().gauges.size(), 4u);
    // Nothing selected or copied: said, nothing changed.
    Bench empty;
    empty.run({cmd::Duplicate{}, cmd::Paste{}});
    EXPECT_NE(empty.d->status().find("nothing copied"), std::string::npos) << empty.d->status();
    EXPECT_FALSE(empty.e().can_undo());
}

// Gauges copied in one window are pasted into another: the edits of both are
// kept, saved together, and undone in turn, each in its own window.
TEST(LayoutClipboard, PasteIntoAnotherWindowOfThePanel) {
    Bench b(kTwoWindows);
    const std::string before = b.file();
    b.run({cmd::SelectGauges{{0, 3}}, cmd::KeyDown{Key::C, true}, cmd::KeyDown{Key::Right}});
    b.run({cmd::SwitchWindow{1}});
    ASSERT_EQ(b.e().window().section, "Window01");
    ASSERT_TRUE(b.d->unsaved());
    b.run({cmd::KeyDown{Key::V, true}});
    ASSERT_EQ(b.e().window().gauges.size(), 4u);
    // After gauge05, as copied (before the nudge); the pair moved up together
    // to keep the radio inside, which then comes in on its own, the window
    // being too narrow for the two as they were.
    EXPECT_EQ(b.e().line_of(2), "gauge06=WEX!WEXAirspeed, 10, -6, 100, 100");
    EXPECT_EQ(b.e().line_of(3), "gauge07=Other!Radio, 384, 284, 100, 50, WARN,CAUTION");
    EXPECT_EQ(b.d->session().window().gauges.size(), 4u);

    b.run({cmd::KeyDown{Key::S, true}});
    ASSERT_TRUE(b.says("saved panel")) << b.out.str();
    const Panel saved = read_panel(b.panel);
    EXPECT_EQ(saved.windows[0].gauges[0].x, 11);
    EXPECT_EQ(saved.windows[0].gauges[3].x, 601);
    ASSERT_EQ(saved.windows[1].gauges.size(), 4u);
    EXPECT_EQ(saved.windows[1].gauges[3].parameters, "WARN,CAUTION");
    const std::string pasted =
        "gauge06=WEX!WEXAirspeed, 10, -6, 100, 100\ngauge07=Other!Radio, 384, 284, 100, 50, WARN,CAUTION\n";
    EXPECT_EQ(b.file().substr(b.file().size() - pasted.size()), pasted);
    EXPECT_EQ(changed(before, b.file().substr(0, b.file().size() - pasted.size())), (std::vector<int>{7, 10}));

    // Undo: the paste here, then the nudge back in the first window.
    b.run({cmd::Undo{}});
    EXPECT_EQ(b.e().window().gauges.size(), 2u);
    b.run({cmd::Undo{}});
    EXPECT_EQ(b.e().window().section, "Window00");
    EXPECT_EQ(b.d->session().window().window->section, "Window00");
    EXPECT_EQ(b.xy(0), std::make_pair(10, 10));
    EXPECT_TRUE(b.says("window Main"));
}

// [SECTION] The window's gauge list ------------------------------------------------------

// The drawing order is the gauge numbers: restacking renumbers, and the lines
// stay where they are with their new keys.
TEST(LayoutGaugeList, RestackingRenumbersTheLinesInPlace) {
    struct Case {
        const char* what;
        int gauge, steps;
        std::vector<std::string> order;  // gauges by number after the save
        std::vector<int> lines;          // the lines changed
    } cases[] = {
        {"forward", 1, 1, {"WEXAirspeed", "WEXVSI", "WEXAltimeter", "Radio"}, {7, 8}},
        {"back", 2, -1, {"WEXAirspeed", "WEXVSI", "WEXAltimeter", "Radio"}, {7, 8}},
        {"to front", 0, 1000, {"WEXAltimeter", "WEXVSI", "Radio", "WEXAirspeed"}, {6, 7, 8, 9}},
        {"to back", 3, -1000, {"Radio", "WEXAirspeed", "WEXAltimeter", "WEXVSI"}, {6, 7, 8, 9}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Bench b;
        const std::string before = b.file();
        const std::string moved = b.at(static_cast<size_t>(c.gauge)).gauge;
        b.run({cmd::SelectGauges{{c.gauge}}, cmd::Restack{c.steps}});
        // The gauge moved stays selected at its new place.
        ASSERT_EQ(b.e().selection().size(), 1u);
        EXPECT_NE(b.e().selected(), c.gauge);
        EXPECT_EQ(b.at(static_cast<size_t>(b.e().selected())).gauge, moved);
        b.run({cmd::SavePanel{}});
        ASSERT_TRUE(b.says("saved panel")) << b.out.str();
        EXPECT_EQ(changed(before, b.file()), c.lines);
        const Panel saved = read_panel(b.panel);
        std::vector<std::string> order;
        for (const GaugePlacement& g : saved.windows[0].gauges) order.push_back(g.gauge);
        EXPECT_EQ(order, c.order);
        // Each line keeps its place, columns and comment: only its key changed.
        EXPECT_NE(b.file().find("=Other!Radio, 600, 300, 100, 50, WARN,CAUTION ; the radio\n"), std::string::npos);
        b.run({cmd::Undo{}, cmd::SavePanel{}});
        EXPECT_EQ(b.file(), before);
    }
    // Already first: nothing to undo.
    Bench b;
    b.run({cmd::SelectGauges{{0}}, cmd::Restack{-1}});
    EXPECT_FALSE(b.e().can_undo());
}

TEST(LayoutGaugeList, ShowOrHideWhileEditingLeavesTheFile) {
    Bench b;
    const std::string before = b.file();
    b.run({cmd::Hide{1, true}});
    EXPECT_TRUE(b.e().hidden(1));
    EXPECT_FALSE(b.d->unsaved());
    EXPECT_EQ(b.d->session().window().gauges.size(), 3u);  // not drawn
    EXPECT_EQ(b.e().window().gauges.size(), 4u);           // still there
    // Not picked on the panel: a band round it selects the others, Ctrl+A too.
    b.click(250, 90);
    EXPECT_TRUE(b.e().selection().empty());
    b.run({cmd::KeyDown{Key::A, true}});
    EXPECT_EQ(b.e().selection(), (std::vector<int>{0, 2, 3}));
    // Selected from the list, it is edited as any other.
    b.run({cmd::SelectGauges{{1}}, cmd::KeyDown{Key::Down}});
    EXPECT_EQ(b.xy(1), std::make_pair(200, 41));
    b.run({cmd::SavePanel{}});
    EXPECT_EQ(changed(before, b.file()), (std::vector<int>{7}));
    b.run({cmd::Hide{1, false}});
    EXPECT_EQ(b.d->session().window().gauges.size(), 4u);
    EXPECT_EQ(b.d->session().window().gauges[1].y, 41);
}

// A gauge wholly outside its window cannot be clicked; the list selects it.
TEST(LayoutGaugeList, AGaugeOutsideTheWindowIsSelectedFromTheList) {
    const std::string text =
        std::string(kFour).replace(std::string(kFour).find("400, 20, 80, 80"), 15, "900, 20, 80, 80");
    Bench b(text);
    b.run({cmd::SelectGauges{{2}}, cmd::SetRect{700, {}, {}, {}}});
    EXPECT_EQ(b.e().line_of(2), "gauge02=WEX!WEXVSI, 700, 20, 80, 80");
}

// [SECTION] Guides and the grid ---------------------------------------------------------

// The grid holds the corner (or the centre) of what is dragged, never
// whichever edge lies nearest a line: the altimeter is 123 high, and its
// bottom edge on a line would leave its top off the grid (at 97).
TEST(LayoutGuides, TheGridHoldsTheTopLeftCornerOrTheCentre) {
    struct Case {
        bool centre;
        double dx, dy;
        std::pair<int, int> want;
    } cases[] = {
        {false, 3, 0, {200, 40}},   // 203 -> 200
        {false, 7, 14, {210, 50}},  // 207, 54 -> 210, 50
        {false, 0, 54, {200, 90}},  // top at 94 -> 90, though its bottom (217) lies nearer a line
        {true, 0, 0, {200, 38}},    // centre 260,101.5 -> 260,100
        {true, 6, 3, {210, 38}},    // centre 266,104.5 -> 270,100
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.dx) + "," + std::to_string(c.dy) + (c.centre ? " centre" : ""));
        Bench b("[Window00]\nsize_mm=800,600\ngauge01=WEX!WEXAltimeter, 200, 40, 120, 123\n");
        b.run({cmd::Grid{true, 10, c.centre}, cmd::Press{250, 90}, cmd::PointerMove{250 + c.dx / 2, 90 + c.dy / 2},
               cmd::PointerMove{250 + c.dx, 90 + c.dy}, cmd::Release{250 + c.dx, 90 + c.dy}});
        EXPECT_EQ(b.xy(0), c.want);
    }
}

// Guides come out of the rulers, are moved and snap moves; dropped back on
// their ruler they go. The file never hears of them.
TEST(LayoutGuides, GuidesDraggedFromTheRulersSnapGauges) {
    Bench b;
    const std::string before = b.file();
    // From the left ruler: a vertical guide, dropped at x 150.
    b.run({cmd::Press{5, 300}, cmd::PointerMove{100, 300}, cmd::PointerMove{150, 300}, cmd::Release{150, 300}});
    ASSERT_EQ(b.e().rulers().size(), 1u);
    EXPECT_TRUE(b.e().rulers()[0].vertical);
    EXPECT_EQ(b.e().rulers()[0].at, 150);
    // From the top ruler: a horizontal one at y 250, then moved to 255.
    b.run({cmd::Press{400, 5}, cmd::PointerMove{400, 250}, cmd::Release{400, 250}});
    ASSERT_EQ(b.e().rulers().size(), 2u);
    b.run({cmd::Press{700, 250}, cmd::PointerMove{700, 255}, cmd::Release{700, 255}});
    EXPECT_EQ(b.e().rulers()[1].at, 255);
    EXPECT_FALSE(b.e().rulers()[1].vertical);
    // The airspeed's right edge (110) dragged to 147: it snaps onto the guide at 150.
    b.run({cmd::Press{50, 50}, cmd::PointerMove{70, 50}, cmd::PointerMove{87, 50}, cmd::Release{87, 50}});
    EXPECT_EQ(b.xy(0).first, 50);
    // With Alt held, no snap.
    b.run({cmd::Press{60, 60}, cmd::PointerMove{62, 60, false, true}, cmd::Release{62, 60}});
    EXPECT_EQ(b.xy(0).first, 52);
    // Back onto its ruler: gone.
    b.run({cmd::Press{150, 400}, cmd::PointerMove{80, 400}, cmd::PointerMove{4, 400}, cmd::Release{4, 400}});
    ASSERT_EQ(b.e().rulers().size(), 1u);
    EXPECT_FALSE(b.e().rulers()[0].vertical);
    b.run({cmd::Guide{0, false, 0, true}});
    EXPECT_TRUE(b.e().rulers().empty());
    b.run({cmd::Undo{}, cmd::Undo{}, cmd::SavePanel{}});
    EXPECT_EQ(b.file(), before);
}

// While dragging: the distances from the gauges moved to the nearest gauge
// on each side, else to the window's edge; gone at the release.
TEST(LayoutGuides, DistancesToTheNeighboursWhileDragging) {
    Bench b;
    b.run({cmd::Press{250, 90}, cmd::PointerMove{255, 90, false, true}});
    // The altimeter at 205..325 x 40..160: the airspeed to its left (ends at
    // 110), the VSI to its right (from 400), the window's edges above and below.
    std::map<std::string, double> seen;
    for (const Measure& m : b.e().measures())
        seen[m.across ? (m.from < 205 ? "left" : "right") : (m.from < 40 ? "up" : "down")] = m.length();
    EXPECT_EQ(seen, (std::map<std::string, double>{{"left", 95}, {"right", 75}, {"up", 40}, {"down", 440}}));
    b.run({cmd::Release{255, 90}});
    EXPECT_TRUE(b.e().measures().empty());
}

// [SECTION] Smaller expectations ---------------------------------------------------------

// S: the panel at its own size, whatever the window shows it at, without the
// window's overlays: the pixels `render` draws.
TEST(LayoutPictures, SWritesThePanelAtItsOwnSize) {
    Bench b(kFour, 0.5);
    b.run({cmd::ShowOverlays{{true, true}}, cmd::Tick{0.1}});
    b.d->paint();
    ASSERT_EQ(b.d->picture()->width(), 400);
    b.run({cmd::KeyDown{Key::S}});
    const fs::path shot = b.scratch.dir() / "wexpanel-001.png";
    ASSERT_TRUE(b.says("saved " + shot.string())) << b.out.str();
    const Picture saved = decode_png(viewtest::slurp(shot), shot.string());
    EXPECT_EQ(std::make_pair(saved.width, saved.height), std::make_pair(800, 600));
    const Renderer renderer(art());
    const auto canvas = b.d->session().panel().canvas(renderer, 1.0);
    canvas->draw(b.d->session().panel().frames(b.d->session().host()));
    EXPECT_EQ(saved.pixels, pixels_of(canvas->image()).pixels);
}

TEST(LayoutLegend, EachSpotSaysTheKeyEventItSendsWithItsParameter) {
    ClickSpot event{};
    event.event = 0x10168;
    event.label = "airspeed_bug_up";
    ClickSpot held = event;
    held.repeats = true;
    ClickSpot handler{};
    handler.handler = true;
    handler.label = "handler";
    ClickSpot inactive{};
    inactive.label = "inactive";
    struct Case {
        const ClickSpot& spot;
        std::string last_sent, says;
    } cases[] = {
        {event, "", "0x10168 airspeed_bug_up parameter 0"},
        {held, "", "0x10168 airspeed_bug_up parameter 0 (repeats while held)"},
        {handler, "", "handler: sends what its code picks (click it to see)"},
        {handler, "0x10393 nav2_standby_set parameter 2048",
         "handler: last sent 0x10393 nav2_standby_set parameter 2048"},
        {inactive, "", "inactive"},
    };
    for (const Case& c : cases) EXPECT_EQ(spot_sends(c.spot, c.last_sent), c.says);
}

// Another module's gauge is a box: the tooltip names it and its rectangle.
TEST(LayoutLegend, AnotherModulesBoxIsNamedWithItsRectangle) {
    Bench b;
    b.run({cmd::KeyDown{Key::E}, cmd::PointerMove{650, 320}});
    const auto tip = b.d->shown().tooltip;
    ASSERT_TRUE(tip);
    ASSERT_FALSE(tip->lines.empty());
    EXPECT_EQ(tip->lines[0], "Other!Radio  at 600,300, 100x50");
    for (const std::string& l : tip->lines) EXPECT_EQ(l.find("help id"), std::string::npos) << l;
    b.run({cmd::PointerMove{50, 50}});
    ASSERT_TRUE(b.d->shown().tooltip);
    EXPECT_EQ(b.d->shown().tooltip->lines[0].rfind("WEXAirspeed  help id ", 0), 0u) << b.d->shown().tooltip->lines[0];
}

}  // namespace
