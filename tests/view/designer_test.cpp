// The designer's window without a display: the controller that holds the
// live panel, its host and the tools, driven by commands as the window's
// shell drives it, and what it answers.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <csignal>
#include <memory>
#include <sstream>

#include "host/render/bitmaps.h"
#include "host/render/renderer.h"
#include "host/view/designer.h"
#include "host/view/editor.h"
#include "host/view/merge.h"
#include "host/view/painter.h"
#include "host/workbench/scenario.h"
#include "host/view/session.h"
#include "host/workbench/live_panel.h"
#include "tests/support/built_art.h"
#include "tests/support/scratch.h"

namespace {

using namespace wex;
using namespace wex::view;
using viewtest::Scratch;
namespace fs = std::filesystem;

const BitmapStore& art() { return kit::built_art(); }

const char* kTwoGauges =
    "[Window00]\n"
    "size_mm=700,466\n"
    "gauge00=WEX!WEXAirspeed, 0, 0\n"
    "gauge01=WEX!WEXAltimeter, 466, 0, 200\n";

// [SECTION] Lifetimes --------------------------------------------------------------------

// The gauges' catalogue an editor is opened with outlives the host it was
// taken from: a restart or a reload gives the session a new host and frees
// the old one, and the edits go on (under the sanitizers a stale catalogue
// reads freed memory here).
TEST(DesignerLifetimes, AnEditorOutlivesTheHostItsCatalogueCameFrom) {
    Scratch s("catalogue");
    const fs::path panel = s.write("panel.cfg", kTwoGauges);
    Session session(art(), {panel.string(), "", "", ""});
    Editor e = Editor::open(panel.string(), 0, catalogue_of(session.host()));
    session.restart();
    ASSERT_TRUE(session.reload_panel());
    ASSERT_TRUE(e.press(500, 50, 6));
    e.release();
    e.nudge(3, 0);
    EXPECT_EQ(e.line_of(e.selected()), "gauge01=WEX!WEXAltimeter, 469, 0, 200");
    EXPECT_EQ(e.placed().gauges[1].height, 200);
    EXPECT_GE(e.add("WEXVSI", 300, 300), 0);
    EXPECT_TRUE(session.apply_panel(e.panel()));
    EXPECT_TRUE(e.save());
}

// The designer as the window drives it: the airspeed indicator at 0,0 at its
// own size (466x466), the altimeter beside it at 200 wide, at scale 1 in a
// window whose panel area is the panel's own size.
struct Desk {
    Scratch scratch{::testing::UnitTest::GetInstance()->current_test_info()->name()};
    fs::path panel;
    std::ostringstream out;
    std::unique_ptr<Designer> d;

    explicit Desk(const std::string& text = kTwoGauges, bool edit = false, std::string record = "",
                  std::string scenario = "") {
        panel = scratch.write("panel.cfg", text);
        open(edit, std::move(record), std::move(scenario));
    }
    void open(bool edit, std::string record = "", std::string scenario = "") {
        DesignerOptions o;
        o.source = {panel.string(), "", "", std::move(scenario)};
        o.scale = 1.0;
        o.shots = scratch.dir().string();
        o.poll_files = true;  // seen at the next tick, whatever the file system
        o.edit = edit;
        o.record = std::move(record);
        d = std::make_unique<Designer>(o, art(), out);
        d->apply(cmd::Resize{700 + 460, 600});
        d->apply(cmd::Opened{"test"});
        d->apply(cmd::Tick{0.01});
    }
    void run(std::initializer_list<Command> commands) {
        for (const Command& c : commands) d->apply(c);
    }
    // Changes seen by the watch (modification times are compared).
    void change(const std::string& text) {
        viewtest::save(panel, text);
        const auto later = fs::last_write_time(panel) + std::chrono::seconds(2);
        fs::last_write_time(panel, later);
        d->apply(cmd::Tick{0.01});
    }
    std::string said() const { return out.str(); }
    bool says(const std::string& what) const { return said().find(what) != std::string::npos; }
    // Drags the altimeter (at 466,0) by dx, dy, Alt held: no snapping.
    void drag_altimeter(double dx, double dy) {
        run({cmd::Press{500, 50}, cmd::PointerMove{500 + dx, 50 + dy, false, true}, cmd::Release{500 + dx, 50 + dy}});
    }
};

TEST(DesignerLifetimes, RestartsReloadsAndScenariosSavedOnDiskDoNotLeaveTheEditsOnAFreedHost) {
    Scratch s("scenario");
    const fs::path scenario = s.write("flight.toml", "end = 5\n[[event]]\ntime = 1\nset = { airspeed = 150 }\n");
    Desk k(kTwoGauges, true, "", scenario.string());
    ASSERT_TRUE(k.says("edit mode")) << k.said();
    k.drag_altimeter(10, 0);
    k.run({cmd::KeyDown{Key::R}, cmd::KeyDown{Key::Right}});
    k.run({cmd::Restart{}, cmd::Nudge{0, 1}});
    k.run({cmd::KeyDown{Key::F5}});  // asked, as the edits are unsaved
    ASSERT_TRUE(k.says("reload asked during unsaved edits")) << k.said();
    k.run({cmd::Answer{Choice::Keep}});
    viewtest::save(scenario, "end = 6\n[[event]]\ntime = 2\nset = { airspeed = 120 }\n");
    fs::last_write_time(scenario, fs::last_write_time(scenario) + std::chrono::seconds(2));
    k.run({cmd::Tick{0.01}});
    ASSERT_TRUE(k.says("reloaded " + scenario.string())) << k.said();
    k.drag_altimeter(0, 5);
    k.run({cmd::PaletteDrag{"WEXVSI"}, cmd::PointerMove{300, 300, false, false, true}, cmd::Release{300, 300}});
    k.run({cmd::KeyDown{Key::S, true}});
    ASSERT_TRUE(k.says("saved panel " + k.panel.string())) << k.said();
    const Panel saved = read_panel(k.panel.string());
    ASSERT_EQ(saved.windows[0].gauges.size(), 3u);
    EXPECT_EQ(saved.windows[0].gauges[1].x, 466 + 10 + 1);
    EXPECT_EQ(saved.windows[0].gauges[1].y, 1 + 5);
    k.d->paint();
}

// Grown by its corner, nudged back in from partly outside, added, moved and
// resized: the window's picture is the one a fresh painter makes (under the
// sanitizers a kept face of the old size was written past here).
TEST(DesignerLifetimes, GaugesGrownMovedAndAddedPaintAsAFreshPicture) {
    Desk k(kTwoGauges, true);
    k.run({cmd::Tick{0.1}});
    k.d->paint();
    k.run({cmd::Tick{0.5}});
    k.d->paint();
    // The altimeter selected, then its corner (666,200) dragged out by 30.
    k.run({cmd::Press{600, 100}, cmd::Release{600, 100}});
    k.run({cmd::Press{665, 199}, cmd::PointerMove{695, 229, false, true}, cmd::Release{695, 229}});
    EXPECT_TRUE(k.says("edit: gauge01=WEX!WEXAltimeter, 466, 0, 230")) << k.said();
    k.d->paint();
    k.run({cmd::KeyDown{Key::Right, false, true}, cmd::KeyDown{Key::Left, false, true}, cmd::Tick{0.3}});
    k.d->paint();
    k.run({cmd::PaletteDrag{"WEXVSI"}, cmd::Release{600, 400}, cmd::Tick{0.3}});
    k.d->paint();
    k.run({cmd::Tick{0.3}});
    k.d->paint();
    const Renderer renderer(art());
    Painter fresh(renderer, art());
    fresh.paint(k.d->session(), k.d->shown().layout, {});
    EXPECT_EQ(k.d->picture()->bytes(), fresh.image()->bytes());
}

// The inspector names a gauge by its place in the window: removing gauges in
// edit mode leaves it naming none, never one past the end.
TEST(DesignerLifetimes, TheInspectorFollowsGaugesRemovedInEditMode) {
    Desk k;
    k.run({cmd::Press{600, 100}, cmd::Release{600, 100}, cmd::ShowOverlays{{true, false}}});
    ASSERT_EQ(k.d->inspected(), 1);
    ASSERT_EQ(k.d->spots_sent().size(), 0u);
    k.run({cmd::KeyDown{Key::E}, cmd::Press{600, 100}, cmd::Release{600, 100}, cmd::KeyDown{Key::Delete},
           cmd::KeyDown{Key::E}});
    EXPECT_EQ(k.d->session().window().gauges.size(), 1u);
    EXPECT_EQ(k.d->inspected(), -1);
    k.run({cmd::Select{5}});
    EXPECT_EQ(k.d->inspected(), -1);
}

// [SECTION] No work lost ------------------------------------------------------------------

TEST(DesignerClosing, UnsavedEditsAreAskedForOnEveryWayOfClosing) {
    Desk k(kTwoGauges, true);
    // Nothing unsaved: Esc closes at once.
    k.run({cmd::KeyDown{Key::Escape}});
    EXPECT_FALSE(k.d->running());
    struct Case {
        const char* what;
        Command close;
    } cases[] = {
        {"Esc", cmd::KeyDown{Key::Escape}},
        {"the close button", cmd::Close{"window closed"}},
        {"the side panel", cmd::Close{"the side panel"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        k.open(true);
        k.run({cmd::Nudge{}, cmd::Press{500, 50}, cmd::Release{500, 50}, cmd::KeyDown{Key::Right}});
        k.d->apply(c.close);
        EXPECT_TRUE(k.d->running());
        const Dialog asked = k.d->shown().dialog;
        ASSERT_EQ(asked.kind, DialogKind::Close);
        EXPECT_NE(asked.text.find("gauge01 moved"), std::string::npos) << asked.text;
        EXPECT_NE(asked.text.find("Discard closes and writes nothing"), std::string::npos) << asked.text;
        // Stay: nothing lost, nothing written.
        k.run({cmd::Answer{Choice::Stay}});
        EXPECT_TRUE(k.d->running());
        EXPECT_EQ(k.d->shown().dialog.kind, DialogKind::None);
        EXPECT_TRUE(k.d->unsaved());
        // Asked again, and saved: written, then closed.
        k.d->apply(c.close);
        k.run({cmd::Answer{Choice::Save}});
        EXPECT_FALSE(k.d->running());
        EXPECT_EQ(read_panel(k.panel.string()).windows[0].gauges[1].x, 467);
        k.change(kTwoGauges);
    }
}

TEST(DesignerClosing, OnlyEscTwiceInARowDiscards) {
    Desk k(kTwoGauges, true);
    k.run({cmd::Press{500, 50}, cmd::Release{500, 50}, cmd::KeyDown{Key::Right}});
    // Esc, something else, Esc: still asked.
    k.run({cmd::KeyDown{Key::Escape}, cmd::KeyDown{Key::G}, cmd::KeyDown{Key::Escape}});
    EXPECT_TRUE(k.d->running());
    EXPECT_EQ(k.d->shown().dialog.kind, DialogKind::Close);
    // The close button twice is no discard either.
    k.run({cmd::Answer{Choice::Stay}, cmd::Close{"window closed"}, cmd::Close{"window closed"}});
    EXPECT_TRUE(k.d->running());
    // As the keys come: down, up, down.
    k.run({cmd::Answer{Choice::Stay}, cmd::KeyDown{Key::Escape}, cmd::KeyUp{Key::Escape}, cmd::Tick{0.1},
           cmd::KeyDown{Key::Escape}});
    EXPECT_FALSE(k.d->running());
    EXPECT_TRUE(k.says("discarded the unsaved edits")) << k.said();
    EXPECT_EQ(viewtest::slurp(k.panel), kTwoGauges);
    EXPECT_EQ(k.d->exit_code(), 0);
}

// Stopped by a signal with no one to ask: the edits go beside the panel, and
// the next edit of it offers them back.
TEST(DesignerClosing, ASignalKeepsTheEditsForTheNextSessionToRestore) {
    Desk k(kTwoGauges, true);
    k.run({cmd::Press{500, 50}, cmd::Release{500, 50}, cmd::KeyDown{Key::Right}, cmd::KeyDown{Key::Delete}});
    k.run({cmd::Interrupted{SIGHUP}});
    EXPECT_FALSE(k.d->running());
    EXPECT_EQ(k.d->exit_code(), 128 + SIGHUP);
    const fs::path kept = recovery_path(k.panel);
    ASSERT_TRUE(fs::exists(kept)) << k.said();
    EXPECT_TRUE(k.says("the unsaved edits are kept in " + kept.string())) << k.said();
    EXPECT_TRUE(k.says("closed by SIGHUP")) << k.said();
    EXPECT_EQ(viewtest::slurp(k.panel), kTwoGauges);  // the panel itself untouched
    EXPECT_EQ(read_panel(kept.string()).windows[0].gauges.size(), 1u);

    // Later keeps it; Restore brings the edits back unsaved and removes it.
    k.open(true);
    ASSERT_EQ(k.d->shown().dialog.kind, DialogKind::Restore);
    k.run({cmd::Answer{Choice::Later}});
    EXPECT_TRUE(fs::exists(kept));
    EXPECT_FALSE(k.d->unsaved());
    k.open(true);
    k.run({cmd::Answer{Choice::Restore}});
    EXPECT_FALSE(fs::exists(kept));
    EXPECT_TRUE(k.d->unsaved());
    ASSERT_EQ(k.d->editor()->window().gauges.size(), 1u);
    k.run({cmd::Undo{}});
    EXPECT_FALSE(k.d->unsaved());
    k.run({cmd::Redo{}, cmd::SavePanel{}});
    EXPECT_EQ(read_panel(k.panel.string()).windows[0].gauges.size(), 1u);
    // Discard removes it.
    viewtest::save(kept, kTwoGauges);
    k.open(true);
    k.run({cmd::Answer{Choice::Discard}});
    EXPECT_FALSE(fs::exists(kept));
    // A timed close (--quit-after) has no one to ask either.
    k.run({cmd::Press{100, 100}, cmd::Release{100, 100}, cmd::KeyDown{Key::Right}, cmd::Close{"--quit-after", false}});
    EXPECT_FALSE(k.d->running());
    EXPECT_TRUE(fs::exists(kept));
}

TEST(DesignerClosing, ARecordingIsWrittenOnEveryEndingOrKeptAndTheRunFails) {
    for (const bool by_signal : {false, true}) {
        Desk k;
        const fs::path rec = k.scratch.dir() / "takes" / "clicks.toml";
        fs::create_directories(rec.parent_path());
        k.open(false, rec.string());
        k.run({cmd::Press{87, 405}, cmd::Tick{0.3}, cmd::Release{87, 405}});
        k.d->apply(by_signal ? Command{cmd::Interrupted{SIGTERM}} : Command{cmd::KeyDown{Key::Escape}});
        EXPECT_TRUE(fs::exists(rec)) << k.said();
        EXPECT_EQ(k.d->exit_code(), by_signal ? 128 + SIGTERM : 0);
    }
    // The folder gone by the end: kept elsewhere, said in one line, a failure.
    Desk k;
    const fs::path rec = k.scratch.dir() / "takes" / "clicks.toml";
    fs::create_directories(rec.parent_path());
    k.open(false, rec.string());
    k.run({cmd::Press{87, 405}, cmd::Tick{0.2}, cmd::Release{87, 405}});
    fs::remove_all(rec.parent_path());
    k.run({cmd::KeyDown{Key::Escape}});
    EXPECT_EQ(k.d->exit_code(), 1);
    const std::string said = k.said();
    const auto at = said.find("; the recording is kept in ");
    ASSERT_NE(at, std::string::npos) << said;
    const std::string kept = said.substr(at + 27, said.find('\n', at) - at - 27);
    EXPECT_NE(viewtest::slurp(kept).find("gauge = \"WEXAirspeed\""), std::string::npos) << kept;
    EXPECT_EQ(Scenario::load(kept).events().size(), 1u);
    fs::remove(kept);
}

TEST(DesignerFiles, APanelRemovedDuringEditsIsNamedAndWrittenBackOrSavedAs) {
    Desk k(kTwoGauges, true);
    k.run({cmd::Press{500, 50}, cmd::Release{500, 50}, cmd::KeyDown{Key::Right}});
    fs::remove(k.panel);
    k.run({cmd::Tick{0.01}});
    EXPECT_NE(k.d->shown().banner.find(k.panel.string() + " was removed or renamed"), std::string::npos);
    k.run({cmd::KeyDown{Key::S, true}});
    ASSERT_TRUE(fs::exists(k.panel)) << k.said();
    EXPECT_EQ(read_panel(k.panel.string()).windows[0].gauges[1].x, 467);
    EXPECT_TRUE(k.d->shown().banner.empty());
    EXPECT_FALSE(k.d->unsaved());
    k.run({cmd::Tick{0.01}});  // our own write seen, and taken for ours
    EXPECT_FALSE(k.says("reloaded")) << k.said();

    // Renamed away: Save As another path, which the window then edits.
    fs::rename(k.panel, k.scratch.dir() / "moved.cfg");
    k.run({cmd::Tick{0.01}, cmd::KeyDown{Key::Right}});
    ASSERT_TRUE(k.d->panel_missing());
    const fs::path other = k.scratch.dir() / "mine.cfg";
    k.run({cmd::SavePanelAs{(k.scratch.dir() / "moved.cfg").string()}});  // taken: refused
    EXPECT_TRUE(k.says("exists already")) << k.said();
    k.run({cmd::SavePanelAs{other.string()}});
    ASSERT_TRUE(fs::exists(other)) << k.said();
    EXPECT_EQ(read_panel(other.string()).windows[0].gauges[1].x, 468);
    EXPECT_FALSE(fs::exists(k.panel));
    EXPECT_EQ(k.d->panel_path(), other.string());
    k.run({cmd::KeyDown{Key::Right}, cmd::KeyDown{Key::S, true}});
    EXPECT_EQ(read_panel(other.string()).windows[0].gauges[1].x, 469);
}

// K keeps the edits and the outside change to every line the window did not
// touch; the dialog says what each choice writes.
TEST(DesignerFiles, KeepMyEditsKeepsTheOutsideChangeToOtherLines) {
    const std::string three = std::string(kTwoGauges) + "gauge02=WEX!WEXVSI, 0, 0, 100\n";
    Desk k(three, true);
    k.run({cmd::Press{500, 50}, cmd::Release{500, 50}, cmd::KeyDown{Key::Right}});
    // Outside: the airspeed moved, the VSI removed, a clock added.
    const std::string theirs =
        "[Window00]\nsize_mm=700,466\n// moved by hand\ngauge00=WEX!WEXAirspeed, 5, 0\n"
        "gauge01=WEX!WEXAltimeter, 466, 0, 200\ngauge03=WEX!WEXClock, 200, 200, 100\n";
    k.change(theirs);
    const Dialog asked = k.d->shown().dialog;
    ASSERT_EQ(asked.kind, DialogKind::Conflict) << k.said();
    EXPECT_NE(asked.text.find("writes your edits (gauge01 moved) into the file as it is now"), std::string::npos)
        << asked.text;
    EXPECT_NE(asked.text.find("Take the file: your unsaved edits are dropped"), std::string::npos) << asked.text;
    k.run({cmd::KeyDown{Key::K}, cmd::KeyDown{Key::S, true}});
    EXPECT_EQ(viewtest::slurp(k.panel),
              "[Window00]\nsize_mm=700,466\n// moved by hand\ngauge00=WEX!WEXAirspeed, 5, 0\n"
              "gauge01=WEX!WEXAltimeter, 467, 0, 200\ngauge03=WEX!WEXClock, 200, 200, 100\n");
}

TEST(DesignerMerge, EditsGoOverTheOtherChangeGaugeByGauge) {
    auto g = [](const std::string& key, int x) {
        GaugePlacement p;
        p.key = key;
        p.number = std::stoi(key.substr(5));
        p.line = 10 + p.number;
        p.module = "WEX";
        p.gauge = "WEXVSI";
        p.x = x;
        return p;
    };
    const std::vector<GaugePlacement> base = {g("gauge00", 0), g("gauge01", 10), g("gauge02", 20), g("gauge03", 30)};
    // Ours: 00 moved, 01 removed, 04 added. Theirs: 00 and 02 moved, 03 removed, 04 added (their own).
    const std::vector<GaugePlacement> ours = {g("gauge00", 1), g("gauge02", 20), g("gauge03", 30), g("gauge04", 40)};
    std::vector<GaugePlacement> theirs = {g("gauge00", 5), g("gauge01", 10), g("gauge02", 25), g("gauge04", 99)};
    theirs[1].line = 7;
    const auto merged = merge_edits(base, ours, theirs);
    std::vector<std::pair<std::string, int>> got;
    for (const GaugePlacement& p : merged) got.emplace_back(p.key, p.x);
    EXPECT_EQ(got, (std::vector<std::pair<std::string, int>>{
                       {"gauge00", 1}, {"gauge02", 25}, {"gauge04", 99}, {"gauge05", 40}}));
    EXPECT_EQ(merged[0].line, 10);  // their line for it
    EXPECT_EQ(merged[3].line, 0);   // ours, new
    EXPECT_EQ(edits_between(base, ours),
              (std::vector<std::string>{"gauge00 moved", "gauge01 removed", "gauge04 added"}));
}

// K pressed while a gauge is being dragged, over a file that lost a gauge
// before it: the drag ends as an edit of its own, the release finds nothing
// out of place.
TEST(DesignerFiles, KeepingEditsDuringADragEndsTheDrag) {
    const std::string three = std::string(kTwoGauges) + "gauge02=WEX!WEXVSI, 0, 300, 100\n";
    Desk k(three, true);
    k.run({cmd::Press{50, 350}, cmd::Release{50, 350}, cmd::KeyDown{Key::Right}});  // the VSI, edited
    k.run({cmd::Press{51, 350}, cmd::PointerMove{80, 360, false, true}});           // and dragged
    k.change("[Window00]\nsize_mm=700,466\ngauge02=WEX!WEXVSI, 0, 300, 100\n");
    ASSERT_EQ(k.d->shown().dialog.kind, DialogKind::Conflict) << k.said();
    k.run({cmd::KeyDown{Key::K}, cmd::PointerMove{90, 360, false, true}, cmd::Release{90, 360}});
    ASSERT_EQ(k.d->editor()->window().gauges.size(), 1u);
    EXPECT_EQ(k.d->editor()->window().gauges[0].x, 30);
    k.run({cmd::Undo{}});
    EXPECT_EQ(k.d->editor()->window().gauges[0].x, 1);
}

// K over an outside change whose gauge lines read but cannot be laid out
// (a gauge the module lacks): the edits stay whole, over the old base, and
// the window stays up; a later save writes them.
TEST(DesignerFiles, KeepingEditsOverAFileThatDoesNotLayOutKeepsThem) {
    Desk k(kTwoGauges, true);
    k.drag_altimeter(10, 0);
    k.change(std::string(kTwoGauges) + "gauge99=WEX!WEXNoSuchGauge, 0, 0\n");
    ASSERT_EQ(k.d->shown().dialog.kind, DialogKind::Conflict) << k.said();
    ASSERT_NO_THROW(k.run({cmd::KeyDown{Key::K}})) << k.said();
    ASSERT_TRUE(k.d->editor());
    EXPECT_TRUE(k.d->editor()->dirty());
    EXPECT_EQ(k.d->editor()->window().gauges[1].x, 476);
    k.run({cmd::KeyDown{Key::S, true}});
    EXPECT_NE(viewtest::slurp(k.panel).find("gauge01=WEX!WEXAltimeter, 476, 0, 200"), std::string::npos)
        << viewtest::slurp(k.panel) << k.said();
}

// [SECTION] Smaller faults ------------------------------------------------------------------

TEST(DesignerFaults, AGaugeIsNeverDroppedOrNudgedWhollyOutsideTheWindow) {
    Desk k(kTwoGauges, true);
    // Dragged to x 1280, into the side panel: a part stays in the window.
    k.run({cmd::Press{500, 50}, cmd::PointerMove{1280, 50, false, true}, cmd::Release{1280, 50}});
    const auto& g = k.d->session().window().gauges[1];
    EXPECT_LT(g.x, 700);
    EXPECT_GT(g.x + g.width, 700 - 17);
    for (int i = 0; i < 30; ++i) k.run({cmd::KeyDown{Key::Down, false, true}});
    EXPECT_LT(k.d->session().window().gauges[1].y, 466);
}

TEST(DesignerFaults, APaletteDropFitsTheWindowInItsOwnProportions) {
    Desk k("[Window00]\nsize_mm=300,200\ngauge00=WEX!WEXVSI, 0, 0, 50\n", true);
    k.run({cmd::PaletteDrag{"WEXHSI"}, cmd::PointerMove{150, 100, false, false, true}, cmd::Release{150, 100}});
    const auto& w = k.d->session().window();
    ASSERT_EQ(w.gauges.size(), 2u);
    const PlacedGauge& hsi = w.gauges[1];
    const GaugeInfo info = k.d->session().host().gauge_info("WEXHSI");
    EXPECT_LE(hsi.width, 300);
    EXPECT_LE(hsi.height, 200);
    EXPECT_GE(hsi.x, 0);
    EXPECT_GE(hsi.y, 0);
    EXPECT_LE(hsi.y + hsi.height, 200);
    EXPECT_NEAR(hsi.width / hsi.height, static_cast<double>(info.width) / info.height, 0.02);
}

TEST(DesignerFaults, ALayoutWarningForANewGaugeNamesItAsNew) {
    Desk k("[Window00]\nsize_mm=700,466\ngauge00=WEX!WEXAirspeed, 0, 0\n", true);
    k.run({cmd::PaletteDrag{"WEXVSI"}, cmd::Release{200, 200}});  // over the airspeed indicator
    ASSERT_FALSE(k.d->problems().empty());
    for (const LayoutProblem& p : k.d->problems()) {
        EXPECT_EQ(p.message.find(":0:"), std::string::npos) << p.message;
        EXPECT_NE(p.message.find("new and unsaved"), std::string::npos) << p.message;
    }
}

TEST(DesignerFaults, TheStatusLineAndTooltipFollowTheZoomKeys) {
    Desk k;
    k.run({cmd::ZoomTo{0.5}, cmd::PointerMove{100, 100}});
    EXPECT_NE(k.d->shown().status.find("panel 200,200"), std::string::npos) << k.d->shown().status;
    k.run({cmd::KeyDown{Key::Digit1}});
    EXPECT_NE(k.d->shown().status.find("panel 100,100"), std::string::npos) << k.d->shown().status;
    // Zoomed to 0.5 the pointer at 300,50 is on the altimeter; at 1:1 on the airspeed indicator.
    k.run({cmd::ZoomTo{0.5}, cmd::PointerMove{300, 50}});
    ASSERT_TRUE(k.d->shown().tooltip);
    EXPECT_EQ(k.d->shown().tooltip->lines[0].rfind("WEXAltimeter", 0), 0u);
    k.run({cmd::KeyDown{Key::Digit1}});
    ASSERT_TRUE(k.d->shown().tooltip);
    EXPECT_EQ(k.d->shown().tooltip->lines[0].rfind("WEXAirspeed", 0), 0u);
}

TEST(DesignerFaults, TheKeysListNamesEveryKeyTheWindowAnswersTo) {
    std::string listed;
    for (const auto& [key, what] : key_help()) listed += std::string(key) + "\n";
    for (const char* key : {"Space", ".", "R", "F5", "O / B", "I", "S / Shift+S", "T", "1", "Tab", "F1, ?", "E", "G",
                            "Delete", "Ctrl+Z / Ctrl+Y", "Ctrl+S", "K / T", "Esc"})
        EXPECT_NE(listed.find(std::string(key) + "\n"), std::string::npos) << key;
}

// The NAV1 head sends key events as it starts; the geometry line still comes first.
TEST(DesignerFaults, TheGeometryLineIsTheFirstLine) {
    Desk k("[Window00]\nsize_mm=700,466\ngauge00=WEX!WEX_NAV1, 0, 0\n");
    k.run({cmd::Tick{0.5}});
    EXPECT_EQ(k.said().rfind("view: ", 0), 0u) << k.said();
    EXPECT_NE(k.said().find(" key "), std::string::npos) << "the head's events are still said";
}

TEST(DesignerFaults, APressOnTheSidePanelIsTheSidePanelsAndTheNextOnAKnobActs) {
    Desk k;
    k.run({cmd::PointerMove{900, 100, false, false, true}, cmd::Press{900, 100, Button::Left, true},
           cmd::Release{900, 100}, cmd::PointerMove{87, 405}, cmd::Press{87, 405}, cmd::Release{87, 405}});
    EXPECT_EQ(viewtest::count_of(k.said(), "press WEXAirspeed rectangle 4"), 1) << k.said();
}

}  // namespace
