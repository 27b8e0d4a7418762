// The panel designer's layout editing without a window: select, move, snap,
// resize, undo; and the save, which changes only the lines edited, in their
// own form, over every example panel and a mixed file with CRLF endings.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <memory>

#include "host/render/panel_background.h"
#include "host/render/bitmaps.h"
#include "host/render/files.h"
#include "host/render/panel_writer.h"
#include "host/render/renderer.h"
#include "host/view/painter.h"
#include "host/view/recorder.h"
#include "host/simulator/simulator.h"
#include "host/workbench/scenario.h"
#include "host/view/session.h"
#include "host/runtime/host.h"
#include "host/view/editor.h"
#include "host/workbench/live_panel.h"
#include "module/linkage.h"
#include "support.h"

namespace {

using namespace wex;
using namespace wex::view;
using viewtest::Scratch;
namespace fs = std::filesystem;

const BitmapStore& art() {
    static const std::unique_ptr<BitmapStore> store = BitmapStore::from_folder(WEX_ART_DIR);
    return *store;
}

Host& host() {
    static Host h(&Linkage, &ImportTable, art());
    return h;
}

std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    size_t at = 0;
    while (at < text.size()) {
        const size_t nl = text.find('\n', at);
        const size_t end = nl == std::string::npos ? text.size() : nl + 1;
        out.push_back(text.substr(at, end - at));
        at = end;
    }
    return out;
}

// The lines of `b` that differ from `a`'s (both the same length).
std::vector<size_t> changed_lines(const std::string& a, const std::string& b) {
    const auto la = lines(a), lb = lines(b);
    EXPECT_EQ(la.size(), lb.size());
    std::vector<size_t> out;
    for (size_t i = 0; i < std::min(la.size(), lb.size()); ++i)
        if (la[i] != lb[i]) out.push_back(i + 1);
    return out;
}

// A real panel mixes modules and keeps comments, unknown keys, odd case and
// spacing, and here Windows line endings and no ending on its last line.
const char* kMixed =
    "; a panel from another machine\r\n"
    "[Window Titles]\r\n"
    "Window00=Main\r\n"
    "Window01=Overhead\r\n"
    "\r\n"
    "[Window00]\r\n"
    "SIZE_MM=1200,800\r\n"
    "zoom_factor=0.7   ; not ours\r\n"
    "GAUGE00=WEX!WEXAirspeed,   10,  20          // no size\r\n"
    "gauge01=OtherModule!Clock, 300, 20, 150\r\n"
    "Gauge02=WEX!WEXAltimeter, 500,  20, 200     // width only\r\n"
    "gauge03=WEX!WEXVSI,       800,  20, 300, 150\r\n"
    "\r\n"
    "// the overhead\r\n"
    "[Window01]\r\n"
    "size_mm=600,300\r\n"
    "gauge00=WEX!WEXMarker, 0, 0";

struct Fixture {
    Scratch scratch{::testing::UnitTest::GetInstance()->current_test_info()->name()};
    fs::path file;
    std::string text;
    explicit Fixture(const std::string& t = kMixed) : text(t) { file = scratch.write("panel.cfg", t); }
    Editor editor(int window = 0) const { return Editor::open(file.string(), window, catalogue_of(host())); }
};

// [SECTION] The writer ----------------------------------------------------------------------

TEST(PanelWriter, EveryExamplePanelSavesUnchangedByteForByteAndOneMoveChangesOneLine) {
    int panels = 0;
    for (const auto& entry : fs::directory_iterator(fs::path(WEX_SOURCE_DIR) / "panels")) {
        const fs::path file = entry.path() / "panel.cfg";
        if (!fs::exists(file)) continue;
        ++panels;
        SCOPED_TRACE(file.string());
        Scratch scratch("writer-" + entry.path().filename().string());
        const fs::path copy = scratch.dir() / "panel.cfg";
        fs::copy_file(file, copy);
        const std::string text = viewtest::slurp(copy);
        const Panel read = parse_panel(text, copy.string());

        EXPECT_EQ(rewrite_panel(text, read, read), text);
        EXPECT_EQ(save_panel(copy, text, text, read, read), text);
        EXPECT_EQ(viewtest::slurp(copy), text);

        for (const PanelWindow& w : read.windows) {
            if (w.gauges.empty()) continue;
            Panel edited = read;
            for (PanelWindow& ew : edited.windows)
                if (ew.number == w.number && ew.virtual_cockpit == w.virtual_cockpit)
                    ew.gauges.back().x += 7, ew.gauges.back().y -= 3;
            const std::string out = rewrite_panel(text, read, edited);
            EXPECT_EQ(changed_lines(text, out), std::vector<size_t>{static_cast<size_t>(w.gauges.back().line)});
            const Panel again = parse_panel(out, "again");
            const PanelWindow& aw =
                find_window(again, w.virtual_cockpit ? "VC" + std::to_string(w.number) : std::to_string(w.number));
            EXPECT_EQ(aw.gauges.back().x, w.gauges.back().x + 7);
            EXPECT_EQ(aw.gauges.back().y, w.gauges.back().y - 3);
            EXPECT_EQ(aw.gauges.back().width, w.gauges.back().width);
            EXPECT_EQ(aw.gauges.back().height, w.gauges.back().height);
        }
    }
    EXPECT_GE(panels, 5);
}

TEST(PanelWriter, AChangedLineKeepsItsFormColumnsCommentAndEnding) {
    const Panel read = parse_panel(kMixed, "mixed");
    struct Case {
        const char* what;
        size_t gauge;
        int x, y;
        std::optional<int> w, h;
        const char* line;  // as written
    } cases[] = {
        {"no size moved", 0, 5, 120, {}, {}, "GAUGE00=WEX!WEXAirspeed,    5, 120          // no size\r\n"},
        {"number grows into the blanks", 0, 1000, 20, {}, {}, "GAUGE00=WEX!WEXAirspeed, 1000,  20          // no size\r\n"},
        {"no size given a width", 0, 10, 20, 300, {}, "GAUGE00=WEX!WEXAirspeed,   10,  20, 300          // no size\r\n"},
        {"width only moved", 2, 510, 20, 200, {}, "Gauge02=WEX!WEXAltimeter, 510,  20, 200     // width only\r\n"},
        {"width only given a height", 2, 500, 20, 200, 100, "Gauge02=WEX!WEXAltimeter, 500,  20, 200, 100     // width only\r\n"},
        {"both down to a width", 3, 800, 20, 300, {}, "gauge03=WEX!WEXVSI,       800,  20, 300\r\n"},
        {"other module moved", 1, 310, 20, 150, {}, "gauge01=OtherModule!Clock, 310, 20, 150\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Panel edited = read;
        GaugePlacement& p = edited.windows[0].gauges[c.gauge];
        p.x = c.x, p.y = c.y, p.width = c.w, p.height = c.h;
        const std::string out = rewrite_panel(kMixed, read, edited);
        const auto changed = changed_lines(kMixed, out);
        ASSERT_EQ(changed, std::vector<size_t>{static_cast<size_t>(p.line)});
        EXPECT_EQ(lines(out)[static_cast<size_t>(p.line) - 1], c.line);
    }
}

TEST(PanelWriter, RemovedAndAddedGaugesTouchOnlyTheirLines) {
    const Panel read = parse_panel(kMixed, "mixed");
    Panel edited = read;
    edited.windows[0].gauges.erase(edited.windows[0].gauges.begin() + 1);  // the other module's clock
    GaugePlacement added;
    added.key = "GAUGE04";
    added.number = 4;
    added.module = "WEX";
    added.gauge = "WEXTurn";
    added.x = 40, added.y = 400;
    edited.windows[0].gauges.push_back(added);
    added.key = "";
    added.number = 1;
    added.gauge = "WEXIce";
    edited.windows[1].gauges.push_back(added);  // after a last line with no ending
    const std::string out = rewrite_panel(kMixed, read, edited);
    std::string want = kMixed;
    want.replace(want.find("gauge01=OtherModule!Clock, 300, 20, 150\r\n"), 41, "");
    want.insert(want.find("\r\n\r\n// the overhead") + 2, "GAUGE04=WEX!WEXTurn, 40, 400\r\n");
    want += "\r\ngauge01=WEX!WEXIce, 40, 400\r\n";
    EXPECT_EQ(out, want);
    const Panel again = parse_panel(out, "again");
    EXPECT_EQ(again.windows[0].gauges.size(), 4u);
    EXPECT_EQ(again.windows[1].gauges.size(), 2u);
}

TEST(PanelWriter, ASaveIsRefusedWhenTheFileChangedOnDiskAndKeepsItsMode) {
    Fixture f;
    const Panel read = parse_panel(f.text, f.file.string());
    Panel edited = read;
    edited.windows[0].gauges[0].x = 99;
    // Someone else saved in between: nothing of ours is written.
    const std::string theirs = std::string(kMixed) + "\r\n";
    viewtest::save(f.file, theirs);
    EXPECT_THROW(save_panel(f.file, f.text, f.text, read, edited), PanelConflict);
    EXPECT_EQ(viewtest::slurp(f.file), theirs);
    // Told to write over theirs, it does, keeping the file's permissions.
    ::chmod(f.file.c_str(), 0640);
    const std::string out = save_panel(f.file, theirs, f.text, read, edited);
    EXPECT_EQ(viewtest::slurp(f.file), out);
    EXPECT_EQ(changed_lines(f.text, out).size(), 1u);
    struct stat st {};
    ASSERT_EQ(::stat(f.file.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    // No temporary file is left beside it.
    EXPECT_EQ(std::distance(fs::directory_iterator(f.scratch.dir()), fs::directory_iterator()), 1);
}

TEST(PanelWriter, AnEditThatWouldNotReadBackIsNotWritten) {
    Fixture f;
    const Panel read = parse_panel(f.text, f.file.string());
    Panel edited = read;
    GaugePlacement twice = edited.windows[0].gauges[0];
    twice.line = 0;  // a second gauge00: the file would hold the key twice
    edited.windows[0].gauges.push_back(twice);
    EXPECT_THROW(save_panel(f.file, f.text, f.text, read, edited), PanelError);
    EXPECT_EQ(viewtest::slurp(f.file), f.text);
}

// [SECTION] The editor -------------------------------------------------------------------------

TEST(Editor, PressSelectsTheTopGaugeAndADragMovesOnlyItsLine) {
    Fixture f;
    Editor e = f.editor();
    EXPECT_FALSE(e.press(5, 5, 6));  // the panel between gauges
    EXPECT_EQ(e.selected(), -1);
    ASSERT_TRUE(e.press(520, 60, 6));  // on the altimeter (x 500, width 200)
    EXPECT_EQ(e.window().gauges[static_cast<size_t>(e.selected())].gauge, "WEXAltimeter");
    e.drag(553, 97, {}, 0);
    e.release();
    EXPECT_TRUE(e.dirty());
    EXPECT_EQ(e.line_of(e.selected()), "Gauge02=WEX!WEXAltimeter, 533, 57, 200");
    ASSERT_TRUE(e.save());
    const std::string saved = viewtest::slurp(f.file);
    EXPECT_EQ(changed_lines(f.text, saved), std::vector<size_t>{11});
    EXPECT_EQ(lines(saved)[10], "Gauge02=WEX!WEXAltimeter, 533,  57, 200     // width only\r\n");
    EXPECT_FALSE(e.dirty());
}

TEST(Editor, MovesSnapToNeighboursAndTheGridUnlessAltIsHeld) {
    Fixture f;
    Editor e = f.editor();
    ASSERT_TRUE(e.press(20, 30, 6));  // the airspeed at 10,20, 466 wide
    // Its top edge 3 px from the altimeter's (20): snaps there, a guide shown.
    e.drag(20 + 40, 30 + 3, {}, 5);
    EXPECT_EQ(e.window().gauges[0].y, 20);
    ASSERT_FALSE(e.guides().empty());
    // With Alt, where the pointer says.
    e.drag(20 + 40, 30 + 3, {false, true}, 5);
    EXPECT_EQ(e.window().gauges[0].y, 23);
    EXPECT_TRUE(e.guides().empty());
    // The grid: 10 + 41 = 51 is 1 from 50.
    e.grid = true;
    e.drag(20 + 41, 30 + 200, {}, 5);
    EXPECT_EQ(e.window().gauges[0].x, 50);
    e.release();
}

TEST(Editor, ACornerResizeKeepsProportionsAndTheLinesFormShiftResizesFreely) {
    Fixture f;
    Editor e = f.editor();
    // The airspeed (no size, 466x466 from 10,20): its corner at 476,486.
    ASSERT_TRUE(e.press(100, 100, 6));
    e.release();
    ASSERT_TRUE(e.on_handle(475, 485, 6));
    ASSERT_TRUE(e.press(476, 486, 6));
    EXPECT_TRUE(e.resizing());
    e.drag(476 - 166, 486 - 50, {}, 0);
    EXPECT_EQ(e.line_of(0), "GAUGE00=WEX!WEXAirspeed, 10, 20, 300");  // width only, proportions kept
    EXPECT_DOUBLE_EQ(e.placed().gauges[0].height, 300);
    e.drag(476 - 166, 486 - 50, {true, false}, 0);
    EXPECT_EQ(e.line_of(0), "GAUGE00=WEX!WEXAirspeed, 10, 20, 300, 416");
    e.release();
    // A line with both keeps both, in proportion.
    ASSERT_TRUE(e.press(900, 100, 6));  // the VSI, 300x150
    e.release();
    ASSERT_TRUE(e.press(1100, 170, 6));
    e.drag(1100 - 100, 170, {}, 0);
    e.release();
    EXPECT_EQ(e.line_of(3), "gauge03=WEX!WEXVSI, 800, 20, 200, 100");
}

TEST(Editor, UndoAndRedoEveryEditAndAnUndoneFileIsNotDirty) {
    Fixture f;
    Editor e = f.editor();
    const auto original = e.window().gauges;
    ASSERT_TRUE(e.press(20, 30, 6));
    e.drag(30, 30, {}, 0);
    e.release();
    e.nudge(10, 0);
    e.nudge(0, -1);
    e.remove_selected();
    const int added = e.add("WEXTurn", 600, 600);
    ASSERT_GE(added, 0);
    EXPECT_EQ(e.line_of(added), "gauge04=WEX!WEXTurn, 371, 366");  // in the case of the first key left
    EXPECT_EQ(e.window().gauges.size(), original.size());  // one gone, one added
    for (int i = 0; i < 5; ++i) EXPECT_TRUE(e.undo()) << i;
    EXPECT_FALSE(e.undo());
    EXPECT_FALSE(e.dirty());
    for (size_t i = 0; i < original.size(); ++i) EXPECT_TRUE(same_placement(e.window().gauges[i], original[i]));
    for (int i = 0; i < 5; ++i) EXPECT_TRUE(e.redo()) << i;
    EXPECT_FALSE(e.redo());
    EXPECT_EQ(e.window().gauges.back().gauge, "WEXTurn");
    EXPECT_EQ(e.window().gauges[0].gauge, "Clock");
}

TEST(Editor, UndoAfterASaveAddsBackTheLineItRemoved) {
    Fixture f;
    Editor e = f.editor();
    ASSERT_TRUE(e.press(20, 30, 6));
    e.release();
    e.remove_selected();
    ASSERT_TRUE(e.save());
    EXPECT_EQ(lines(viewtest::slurp(f.file)).size(), lines(f.text).size() - 1);
    // Back again: a new line now, not a rewrite of what took its place.
    ASSERT_TRUE(e.undo());
    ASSERT_TRUE(e.save());
    const Panel again = read_panel(f.file);
    ASSERT_EQ(again.windows[0].gauges.size(), 4u);
    EXPECT_EQ(again.windows[0].gauges[0].gauge, "WEXAirspeed");
    EXPECT_EQ(again.windows[0].gauges[1].gauge, "Clock");
    // A save refused leaves the file and says why.
    viewtest::save(f.file, "[Window00]\ngauge00=WEX!WEXVSI, 0, 0\n");
    e.nudge(1, 1);
    EXPECT_FALSE(e.save());
    EXPECT_NE(e.error().find("changed on disk"), std::string::npos) << e.error();
    EXPECT_EQ(viewtest::slurp(f.file), "[Window00]\ngauge00=WEX!WEXVSI, 0, 0\n");
}

// [SECTION] The edited layout on screen ---------------------------------------------------------

TEST(EditedLayout, AMoveRepaintsOnlyWhereTheGaugeWasAndIsAndMatchesAFreshPicture) {
    Fixture f(
        "[Window00]\n"
        "size_mm=900,500\n"
        "gauge00=WEX!WEXAirspeed, 0, 0, 200\n"
        "gauge01=WEX!WEXAltimeter, 400, 0, 200\n"
        "gauge02=Other!Box, 0, 300, 100\n");
    Session session(art(), {f.file.string(), "", "", ""});
    const Renderer renderer(art());
    Painter painter(renderer, art());
    const Layout layout = fit_panel(900, 500, 0, 0, 1.0);
    session.host().sim().set("airspeed", 150);
    painter.paint(session, layout, {});
    painter.paint(session, layout, {});
    const int instance = session.instance_of(1);
    const int generation = session.generation();

    Editor e = f.editor();
    ASSERT_TRUE(e.press(450, 50, 6));
    e.drag(450 + 37, 50 + 41, {}, 0);  // the altimeter to 437,41
    e.release();
    ASSERT_TRUE(session.apply_panel(e.panel()));
    EXPECT_EQ(session.instance_of(1), instance) << "the moved gauge keeps running as it was";
    EXPECT_EQ(session.generation(), generation);
    const std::vector<PixelRect> dirty = painter.paint(session, layout, {});
    EXPECT_EQ(dirty, (std::vector<PixelRect>{{400, 0, 237, 241}}));  // where it was and is, merged

    Painter fresh(renderer, art());
    fresh.paint(session, layout, {});
    EXPECT_EQ(painter.image()->bytes(), fresh.image()->bytes());

    // Adding a gauge makes the canvas anew, with the new one drawn.
    e.add("WEXVSI", 700, 300);
    ASSERT_TRUE(session.apply_panel(e.panel()));
    EXPECT_NE(session.generation(), generation);
    EXPECT_EQ(session.instances().size(), 3u);
    EXPECT_EQ(painter.paint(session, layout, {}), (std::vector<PixelRect>{{0, 0, 900, 500}}));
}

TEST(LayoutProblems, AGaugeOutsideItsWindowAndOverlapsAreFlaggedButAStackIsNot) {
    const char* text =
        "[Window00]\n"
        "size_mm=1000,500\n"
        "gauge00=WEX!WEXAirspeed, 0, 0, 200\n"
        "gauge01=WEX!WEXAltimeter, 150, 0, 200\n"    // overlaps gauge00
        "gauge02=WEX!WEXMarker, 900, 400, 200\n"     // partly outside
        "gauge03=WEX!WEXHSISel, 500, 0, 100\n"
        "gauge04=WEX!WEXVORTacan, 500, 0, 100\n"    // a stack of the same rectangle
        "gauge05=WEX!WEXTurn, 250, 255, 240\n";     // 245.2 high: a fifth of a pixel over is rounding
    const Panel panel = parse_panel(text, "p.cfg");
    const PlacedWindow placed = place_window(panel, panel.windows[0], catalogue_of(host()), read_window_picture(panel, panel.windows[0]));
    const auto problems = layout_problems(panel, placed);
    ASSERT_EQ(problems.size(), 2u);
    EXPECT_EQ(problems[0].gauges, (std::vector<int>{0, 1}));
    EXPECT_EQ(problems[0].message.rfind("p.cfg:4: gauge01", 0), 0u) << problems[0].message;
    EXPECT_EQ(problems[1].gauges, std::vector<int>{2});
    EXPECT_EQ(problems[1].message.rfind("p.cfg:5: gauge02", 0), 0u) << problems[1].message;
    // The same words `render` and `play` note.
    const auto warnings = layout_warnings(placed);
    ASSERT_EQ(warnings.size(), 2u);
    EXPECT_EQ(problems[0].message, warnings[0].text);
}

// [SECTION] Recording -------------------------------------------------------------------------

TEST(Recorder, ClicksHoldsAndValuesBecomeScenarioEventsAtTheirExactTimes) {
    Recorder r;
    const double t0 = 1.0 / 3;  // a time no short decimal writes exactly
    r.set(0.25, find_token("airspeed")->number, 123.456);
    r.press(t0, "WEXAirspeed", 87.5, 405);
    r.release(t0 + 1.2);
    r.set(2, find_token("nav1_standby_frequency")->number, 0x1090);
    r.press(3, "WEXHSI", 10, 20);  // still held when the recording stops
    r.stop(3.5);
    const std::string text = r.toml();
    EXPECT_NE(text.find("set = { nav1_standby_frequency = 0x1090 }"), std::string::npos) << text;
    const Scenario s = Scenario::parse(text, "rec.toml");
    ASSERT_EQ(s.events().size(), 4u) << text;
    using Kind = Scenario::Event::Kind;
    const auto& e = s.events();
    EXPECT_EQ(e[0].kind, Kind::Set);
    EXPECT_EQ(e[0].values, (std::vector<std::pair<int32_t, double>>{{find_token("airspeed")->number, 123.456}}));
    EXPECT_EQ(e[1].kind, Kind::Click);
    EXPECT_EQ(e[1].time, t0);  // to the last bit
    EXPECT_EQ(e[1].gauge, "WEXAirspeed");
    EXPECT_EQ(e[1].x, 87.5);
    EXPECT_EQ(e[1].hold, (t0 + 1.2) - t0);
    EXPECT_EQ(e[2].values[0].second, 0x1090);
    EXPECT_EQ(e[3].hold, 0.5);
    EXPECT_EQ(s.length(), 3.5);

    Scratch scratch("recorder");
    const fs::path file = scratch.dir() / "rec.toml";
    r.write(file);
    EXPECT_EQ(viewtest::slurp(file), text);
    EXPECT_THROW(r.write(scratch.dir()), FileError);  // a folder is not overwritten
}

}  // namespace
