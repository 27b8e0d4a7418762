// The designer's panels and windows without a display: a panel made from
// nothing, another opened in the window, a window's own keys, windows added
// and removed, and virtual cockpit sections edited in their own lines.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <csignal>
#include <memory>
#include <sstream>

#include "host/render/bitmaps.h"
#include "host/render/panel_writer.h"
#include "host/render/renderer.h"
#include "host/render/window_keys.h"
#include "host/view/designer.h"
#include "host/view/painter.h"
#include "tests/support/built_art.h"
#include "tests/support/scratch.h"

namespace {

using namespace wex;
using namespace wex::view;
using viewtest::Scratch;
using viewtest::slurp;
namespace fs = std::filesystem;

const BitmapStore& art() { return kit::built_art(); }

// [SECTION] The writer ----------------------------------------------------------------------

// `text` with window 00's keys changed by `change` (and the panel's windows by `panel`).
std::string rewritten(const std::string& text, const std::function<void(Panel&)>& change) {
    const Panel read = parse_panel(text, "/tmp/panel.cfg");
    Panel edited = read;
    change(edited);
    const std::string out = rewrite_panel(text, read, edited);
    // What is written reads back as edited.
    check_window_keys(parse_panel(out, "/tmp/panel.cfg"), edited);
    return out;
}

const char* kKeyed =
    "; my panel\r\n"
    "[Window Titles]\r\n"
    "Window00 = Main   ; the first\r\n"
    "\r\n"
    "[Window00]\r\n"
    "size_mm = 1024, 768   ; wide\r\n"
    "background_color=40,42,46\r\n"
    "ident=MAIN_PANEL\r\n"
    "gauge00=WEX!WEXVSI, 10, 20\r\n"
    "\r\n"
    "[Vcockpit01]\r\n"
    "size_mm=512,512\r\n"
    "pixel_size=512,512\r\n"
    "texture=$VC01\r\n"
    "gauge00=Other!Radio, 0, 0, 512, 128\r\n";

TEST(WindowKeysWriter, EachKeyChangesItsOwnLineOnlyInItsOwnForm) {
    struct Case {
        const char* what;
        std::function<void(PanelWindow&)> change;
        std::string from, to;  // the lines of kKeyed that change ("" from: a line added after `to`'s place)
    } cases[] = {
        {"size, spaced and commented", [](PanelWindow& w) { w.size_w = 800, w.size_h = 600; },
         "size_mm = 1024, 768   ; wide\r\n", "size_mm = 800, 600   ; wide\r\n"},
        {"the colour", [](PanelWindow& w) { w.background = 0x0a0b0c; }, "background_color=40,42,46\r\n",
         "background_color=10,11,12\r\n"},
        {"no colour: its line goes", [](PanelWindow& w) { w.background.reset(); }, "background_color=40,42,46\r\n", ""},
        {"the ident", [](PanelWindow& w) { w.ident = "OVERHEAD"; }, "ident=MAIN_PANEL\r\n", "ident=OVERHEAD\r\n"},
        {"the title, its comment kept", [](PanelWindow& w) { w.title = "Main Panel"; },
         "Window00 = Main   ; the first\r\n", "Window00 = Main Panel   ; the first\r\n"},
        {"a key not written yet goes before the gauges", [](PanelWindow& w) { w.position = 7; }, "ident=MAIN_PANEL\r\n",
         "ident=MAIN_PANEL\r\nposition=7\r\n"},
        {"a picture named", [](PanelWindow& w) { w.picture = "panel.bmp"; }, "ident=MAIN_PANEL\r\n",
         "ident=MAIN_PANEL\r\nfile=panel.bmp\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string out = rewritten(kKeyed, [&](Panel& p) { c.change(p.windows[0]); });
        std::string want = kKeyed;
        want.replace(want.find(c.from), c.from.size(), c.to);
        EXPECT_EQ(out, want);
    }
}

TEST(WindowKeysWriter, AWindowAddedIsASectionAtTheEndAndOneRemovedTakesItsLinesAndTitle) {
    const std::string added = rewritten(kKeyed, [](Panel& p) {
        PanelWindow w;
        w.number = 1;
        w.section = "Window01";
        w.size_w = 300, w.size_h = 200;
        w.visible = false;
        w.title = "Radios";
        GaugePlacement g;
        g.key = "gauge00", g.module = "WEX", g.gauge = "WEXVSI", g.x = 5, g.y = 6, g.width = 100;
        w.gauges.push_back(g);
        p.windows.insert(p.windows.begin() + 1, w);
    });
    std::string want = kKeyed;
    want.replace(want.find("\r\n\r\n[Window00]"), 2, "\r\nWindow01=Radios\r\n");
    want += "\r\n[Window01]\r\nsize_mm=300,200\r\nposition=0\r\nvisible=0\r\ngauge00=WEX!WEXVSI, 5, 6, 100\r\n";
    EXPECT_EQ(added, want);

    // Removing it again gives the file back as it was.
    const Panel read = parse_panel(added, "/tmp/panel.cfg");
    Panel edited = read;
    edited.windows.erase(edited.windows.begin() + 1);
    const std::string removed = rewrite_panel(added, read, edited);
    EXPECT_EQ(removed, std::string(kKeyed) + "\r\n");

    // Added once more over that blank line: one blank line before it, not two.
    const Panel bare = parse_panel(removed, "/tmp/panel.cfg");
    Panel again = bare;
    again.windows.insert(again.windows.begin() + 1, read.windows[1]);
    for (GaugePlacement& g : again.windows[1].gauges) g.line = 0;
    EXPECT_EQ(rewrite_panel(removed, bare, again), added);

    // The virtual cockpit section removed: its header to its last line, nothing else.
    const std::string no_vc = rewritten(kKeyed, [](Panel& p) { p.windows.pop_back(); });
    EXPECT_EQ(no_vc, std::string(kKeyed).substr(0, std::string(kKeyed).find("[Vcockpit01]")));
}

TEST(WindowKeysWriter, ATitleInAFileWithoutTitlesMakesTheSectionAtTheTop) {
    const std::string out = rewritten("[Window00]\nsize_mm=10,10\n", [](Panel& p) { p.windows[0].title = "Main"; });
    EXPECT_EQ(out, "[Window Titles]\nWindow00=Main\n\n[Window00]\nsize_mm=10,10\n");
    // Back to no title: the line goes, the section stays.
    const std::string back = rewritten(out, [](Panel& p) { p.windows[0].title = "Window00"; });
    EXPECT_EQ(back, "[Window Titles]\n\n[Window00]\nsize_mm=10,10\n");
}

// [SECTION] The designer --------------------------------------------------------------------

struct Desk {
    Scratch scratch{::testing::UnitTest::GetInstance()->current_test_info()->name()};
    fs::path panel;
    std::ostringstream out;
    std::unique_ptr<Designer> d;

    // A designer on the panel `text` (written there), or on a new panel at
    // `panel` when `fresh` gives its size.
    explicit Desk(const std::string& text, std::optional<std::pair<int, int>> fresh = std::nullopt) {
        panel = scratch.dir() / "panel.cfg";
        if (!fresh) viewtest::save(panel, text);
        DesignerOptions o;
        o.source = {panel.string(), "", "", ""};
        o.scale = 1.0;
        o.shots = scratch.dir().string();
        o.poll_files = true;
        o.edit = true;
        o.new_panel = fresh;
        o.config_folder = (scratch.dir() / "config").string();
        d = std::make_unique<Designer>(o, art(), out);
        d->apply(cmd::Resize{1024 + 460, 800});
        d->apply(cmd::Opened{"test"});
        d->apply(cmd::Tick{0.01});
    }
    void run(std::initializer_list<Command> commands) {
        for (const Command& c : commands) d->apply(c);
    }
    bool says(const std::string& what) const { return out.str().find(what) != std::string::npos; }
    const PanelWindow& window() const { return d->editor()->window(); }
    // The edited window's keys with one change.
    PanelWindow keys(const std::function<void(PanelWindow&)>& change) const {
        PanelWindow k = window();
        change(k);
        return k;
    }
};

TEST(DesignerNewPanel, AnEmptyMainWindowIsWrittenWholeAtTheFirstSave) {
    Desk k("", std::make_pair(800, 500));
    ASSERT_TRUE(k.d->loaded()) << k.out.str();
    EXPECT_EQ(k.d->session().window().width, 800);
    EXPECT_EQ(k.d->session().window().height, 500);
    ASSERT_NE(k.d->editor(), nullptr);
    // Nothing on disk until the save; the title says so. Left as it was
    // made, nothing is lost by closing; once edited, closing asks.
    EXPECT_FALSE(fs::exists(k.panel));
    EXPECT_NE(k.d->shown().title.find("(new, not written yet)"), std::string::npos);
    EXPECT_FALSE(k.d->unsaved());
    k.run({cmd::SetWindowKeys{k.keys([](PanelWindow& w) { w.size_w = 900; })}});
    EXPECT_TRUE(k.d->unsaved());
    k.run({cmd::Close{"Esc"}});
    EXPECT_EQ(k.d->shown().dialog.kind, DialogKind::Close);
    k.run({cmd::Answer{Choice::Stay}});
    EXPECT_FALSE(fs::exists(k.panel));
    // A gauge dropped, saved.
    k.run({cmd::PaletteDrag{"WEXVSI"}, cmd::PointerMove{200, 200, false, false, true}, cmd::Release{200, 200}});
    const std::string gauge = k.d->editor()->line_of(0);
    ASSERT_EQ(gauge.rfind("gauge00=WEX!WEXVSI, ", 0), 0u) << k.out.str();
    k.run({cmd::KeyDown{Key::S, true}});
    ASSERT_TRUE(k.says("saved panel " + k.panel.string())) << k.out.str();
    EXPECT_EQ(slurp(k.panel),
              "[Window Titles]\nWindow00=Main Panel\n\n[Window00]\nsize_mm=900,500\nposition=0\nvisible=1\n"
              "ident=MAIN_PANEL\n" +
                  gauge + "\n");
    EXPECT_FALSE(k.d->unsaved());
    // From now on it is an ordinary panel: a nudge rewrites its one line.
    const std::string first = slurp(k.panel);
    const int x = read_panel(k.panel).windows[0].gauges[0].x;
    k.run({cmd::Nudge{1, 0}, cmd::KeyDown{Key::S, true}});
    EXPECT_EQ(read_panel(k.panel).windows[0].gauges[0].x, x + 1);
    EXPECT_EQ(slurp(k.panel).substr(0, first.find("gauge00")), first.substr(0, first.find("gauge00")));
    // And it heads the recent panels.
    ASSERT_FALSE(k.d->recent().empty());
    EXPECT_EQ(k.d->recent().front(), fs::absolute(k.panel).lexically_normal().string());
    EXPECT_EQ(recent_panels((k.scratch.dir() / "config").string()), k.d->recent());
}

// Gauges laid over each other on a new panel are noted as new until the
// first save, and by their lines from then on.
TEST(DesignerNewPanel, TheLayoutNotesNameTheLinesOnceSaved) {
    Desk k("", std::make_pair(800, 500));
    ASSERT_TRUE(k.d->loaded()) << k.out.str();
    k.run({cmd::PaletteDrag{"WEXVSI"}, cmd::PointerMove{200, 200, false, false, true}, cmd::Release{200, 200}});
    k.run({cmd::SelectAll{}, cmd::Duplicate{}});
    ASSERT_FALSE(k.d->problems().empty()) << k.out.str();
    EXPECT_NE(k.d->problems().front().message.find("new and unsaved"), std::string::npos)
        << k.d->problems().front().message;
    k.run({cmd::KeyDown{Key::S, true}});
    ASSERT_TRUE(k.says("saved panel " + k.panel.string())) << k.out.str();
    ASSERT_FALSE(k.d->problems().empty());
    const std::string& note = k.d->problems().front().message;
    EXPECT_EQ(note.find("new and unsaved"), std::string::npos) << note;
    EXPECT_NE(note.find(k.panel.string() + ":"), std::string::npos) << note;
}

// The first save never goes over a file that appeared meanwhile, and one
// that fails leaves nothing behind; the edits stay, unsaved.
TEST(DesignerNewPanel, AFailedFirstSaveWritesNothingAndKeepsTheEdits) {
    Desk k("", std::make_pair(400, 300));
    k.run({cmd::PaletteDrag{"WEXVSI"}, cmd::Release{200, 150}});
    viewtest::save(k.panel, "[Window00]\nsize_mm=10,10\n");  // someone else's
    k.run({cmd::Tick{0.01}, cmd::KeyDown{Key::S, true}});
    EXPECT_EQ(slurp(k.panel), "[Window00]\nsize_mm=10,10\n");
    EXPECT_TRUE(k.d->unsaved());
    EXPECT_TRUE(k.says("already exists: not saved")) << k.out.str();
    // Save As elsewhere works, and the window then edits that file.
    const fs::path other = k.scratch.dir() / "mine.cfg";
    k.run({cmd::SavePanelAs{other.string()}});
    ASSERT_TRUE(fs::exists(other)) << k.out.str();
    EXPECT_EQ(read_panel(other).windows[0].gauges.size(), 1u);
    EXPECT_FALSE(k.d->unsaved());
    EXPECT_EQ(k.d->panel_path(), other.string());

    // The folder gone under a new panel: the save says why and writes nothing.
    Scratch gone("new-folder-gone");
    fs::create_directories(gone.dir() / "my");
    DesignerOptions o;
    o.source = {(gone.dir() / "my" / "panel.cfg").string(), "", "", ""};
    o.new_panel = std::make_pair(300, 200);
    std::ostringstream said;
    Designer d(o, art(), said);
    d.apply(cmd::Opened{"test"});
    PanelWindow keys = d.editor()->window();
    keys.size_w = 310;
    d.apply(cmd::SetWindowKeys{keys});
    ASSERT_TRUE(d.unsaved()) << said.str();
    fs::remove_all(gone.dir() / "my");
    d.apply(cmd::SavePanel{});
    EXPECT_TRUE(d.unsaved());
    EXPECT_FALSE(fs::exists(gone.dir() / "my"));
    EXPECT_NE(said.str().find("error: "), std::string::npos) << said.str();
    fs::create_directories(gone.dir() / "my");
    d.apply(cmd::SavePanel{});
    EXPECT_FALSE(d.unsaved()) << said.str();
    EXPECT_EQ(std::distance(fs::directory_iterator(gone.dir() / "my"), fs::directory_iterator()), 1);
}

// Stopped by a signal, a new panel's windows and gauges go to the recovery
// file; the next --new of the same path offers them back whole.
TEST(DesignerNewPanel, AStoppedNewPanelComesBackWithAllItsWindows) {
    fs::path recovery;
    {
        Desk k("", std::make_pair(400, 300));
        k.run({cmd::PaletteDrag{"WEXVSI"}, cmd::Release{100, 100}, cmd::AddWindow{true}, cmd::PaletteDrag{"WEXTurn"},
               cmd::Release{200, 150}, cmd::Interrupted{SIGTERM}});
        recovery = recovery_path(k.panel);
        ASSERT_TRUE(fs::exists(recovery)) << k.out.str();
        EXPECT_FALSE(fs::exists(k.panel));
        // The same desk's folder, opened again as --new.
        DesignerOptions o;
        o.source = {k.panel.string(), "", "", ""};
        o.new_panel = std::make_pair(400, 300);
        std::ostringstream said;
        Designer again(o, art(), said);
        again.apply(cmd::Opened{"test"});
        ASSERT_EQ(again.shown().dialog.kind, DialogKind::Restore) << said.str();
        again.apply(cmd::Answer{Choice::Restore});
        EXPECT_FALSE(fs::exists(recovery));
        ASSERT_TRUE(again.unsaved());
        again.apply(cmd::SavePanel{});
        const Panel saved = read_panel(k.panel);
        ASSERT_EQ(saved.windows.size(), 2u) << slurp(k.panel);
        EXPECT_EQ(saved.windows[0].gauges.at(0).gauge, "WEXVSI");
        EXPECT_TRUE(saved.windows[1].virtual_cockpit);
        EXPECT_EQ(saved.windows[1].gauges.at(0).gauge, "WEXTurn");
        // A texture of the usual size, numbered as the simulator's from 01, with no place on the screen.
        EXPECT_EQ(saved.windows[1].section, "Vcockpit01");
        EXPECT_EQ(saved.windows[1].pixel_w, 1024);
        const std::string text = slurp(k.panel);
        EXPECT_EQ(text.substr(text.find("[Vcockpit01]")),
                  "[Vcockpit01]\nsize_mm=1024,1024\npixel_size=1024,1024\ntexture=$VC01\ngauge00=" +
                      placement_value(saved.windows[1].gauges[0]) + "\n");
    }
}

const char* kTwoWindows =
    "[Window Titles]\n"
    "Window00=Main\n"
    "\n"
    "[Window00]\n"
    "size_mm=600,400\n"
    "gauge00=WEX!WEXVSI, 10, 20\n"
    "\n"
    "[Window01]\n"
    "size_mm=300,300\n"
    "visible=0\n"
    "gauge00=WEX!WEXTurn, 0, 0, 200\n"
    "\n"
    "[Vcockpit01]\n"
    "size_mm=512,512\n"
    "pixel_size=512,512\n"
    "texture=$VC01\n"
    "gauge00=WEX!WEXVSI, 100, 100, 200\n"
    "gauge01=Other!Radio, 0, 400, 512, 100\n";

TEST(DesignerWindowKeys, EachKeyIsOneEditThatUndoTakesBackAndTheSaveWritesOnlyIt) {
    Desk k(kTwoWindows);
    k.run({cmd::SetWindowKeys{k.keys([](PanelWindow& w) { w.size_w = 640; })}});
    EXPECT_EQ(k.d->session().window().width, 640);
    k.run({cmd::SetWindowKeys{k.keys([](PanelWindow& w) {
        w.title = "Main panel";
        w.background = 0x102030;
    })}});
    EXPECT_EQ(k.d->session().window().background, 0x102030u);
    k.run({cmd::Undo{}});
    EXPECT_EQ(k.window().title, "Main");
    EXPECT_FALSE(k.window().background.has_value());
    EXPECT_EQ(k.window().size_w, 640);
    k.run({cmd::Redo{}, cmd::SavePanel{}});
    std::string want = kTwoWindows;
    want.replace(want.find("Window00=Main\n"), 14, "Window00=Main panel\n");
    want.replace(want.find("size_mm=600,400\n"), 16, "size_mm=640,400\nbackground_color=16,32,48\n");
    EXPECT_EQ(slurp(k.panel), want);
    // Undo after the save: the file's lines come back at the next save.
    k.run({cmd::Undo{}, cmd::Undo{}, cmd::SavePanel{}});
    EXPECT_EQ(slurp(k.panel), kTwoWindows);
}

// A new colour or picture shows at once, as a fresh painter draws the window.
TEST(DesignerWindowKeys, TheWindowsNewBackdropIsPaintedAtOnce) {
    Desk k(kTwoWindows);
    k.d->paint();
    const std::vector<uint8_t> grey = k.d->picture()->bytes();
    const Renderer renderer(art());
    for (const uint32_t colour : {0x803020u, 0x204080u}) {
        k.run({cmd::SetWindowKeys{k.keys([&](PanelWindow& w) { w.background = colour; })}});
        k.d->paint();
        Painter fresh(renderer, art());
        fresh.paint(k.d->session(), k.d->shown().layout, {});
        EXPECT_EQ(k.d->picture()->bytes(), fresh.image()->bytes()) << std::hex << colour;
        EXPECT_NE(k.d->picture()->bytes(), grey);
    }
    k.run({cmd::Undo{}, cmd::Undo{}});
    k.d->paint();
    EXPECT_EQ(k.d->picture()->bytes(), grey);
    // A picture from the panel's folder, drawn under the gauges.
    fs::copy_file(fs::path(WEX_ART_DIR) / "0x1100.bmp", k.scratch.dir() / "face.bmp");
    k.run({cmd::SetWindowKeys{k.keys([&](PanelWindow& w) { w.picture = "face.bmp"; })}});
    ASSERT_NE(k.d->session().window().picture, nullptr) << k.out.str();
    k.d->paint();
    Painter fresh(renderer, art());
    fresh.paint(k.d->session(), k.d->shown().layout, {});
    EXPECT_EQ(k.d->picture()->bytes(), fresh.image()->bytes());
    EXPECT_NE(k.d->picture()->bytes(), grey);
}

TEST(DesignerWindowKeys, WhatCannotBeWrittenIsRefusedAndChangesNothing) {
    Desk k(kTwoWindows);
    fs::create_directories(k.scratch.dir() / "pictures");
    viewtest::save(k.scratch.dir() / "pictures" / "main.bmp", "not really a picture");
    Scratch outside("outside-folder");
    viewtest::save(outside.dir() / "elsewhere.bmp", "x");
    fs::create_symlink(outside.dir() / "elsewhere.bmp", k.scratch.dir() / "link.bmp");
    struct Case {
        const char* what;
        std::function<void(PanelWindow&)> change;
    } refused[] = {
        {"no size", [](PanelWindow& w) { w.size_w = 0; }},
        {"a position off the codes", [](PanelWindow& w) { w.position = 9; }},
        {"an ident over two lines", [](PanelWindow& w) { w.ident = "A\nB"; }},
        {"a title with a comment in it", [](PanelWindow& w) { w.title = "Main // old"; }},
        {"a picture above the folder", [](PanelWindow& w) { w.picture = "../elsewhere.bmp"; }},
        {"a picture by a full path", [&](PanelWindow& w) { w.picture = (outside.dir() / "elsewhere.bmp").string(); }},
        {"a link out of the folder", [](PanelWindow& w) { w.picture = "link.bmp"; }},
        {"a picture not there", [](PanelWindow& w) { w.picture = "pictures/none.bmp"; }},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.what);
        k.run({cmd::SetWindowKeys{k.keys(c.change)}});
        EXPECT_FALSE(k.d->editor()->can_undo());
        EXPECT_FALSE(k.d->unsaved());
    }
    // One from the folder's list is taken, relative to it.
    const std::vector<std::string> pictures = k.d->pictures();
    ASSERT_EQ(pictures, (std::vector<std::string>{"link.bmp", "pictures/main.bmp"}));
    k.run({cmd::SetWindowKeys{k.keys([](PanelWindow& w) { w.picture = "pictures/main.bmp"; })}, cmd::SavePanel{}});
    EXPECT_EQ(read_panel(k.panel).windows[0].picture, "pictures/main.bmp");
}

TEST(DesignerWindows, AddedAndRemovedWindowsAreEditsUndoTakesBack) {
    Desk k(kTwoWindows);
    k.run({cmd::AddWindow{}});
    EXPECT_EQ(k.window().section, "Window02");
    EXPECT_EQ(k.d->session().window().window->section, "Window02");
    k.run({cmd::PaletteDrag{"WEXVSI"}, cmd::Release{150, 150}});
    ASSERT_EQ(k.d->session().window().gauges.size(), 1u);
    // Undo takes the gauge back, then the window; the main window shows again.
    k.run({cmd::Undo{}});
    EXPECT_TRUE(k.window().gauges.empty());
    k.run({cmd::Undo{}});
    EXPECT_EQ(k.d->session().window().window->section, "Window00");
    EXPECT_FALSE(k.d->unsaved());
    k.run({cmd::Redo{}, cmd::Redo{}, cmd::SavePanel{}});
    const Panel saved = read_panel(k.panel);
    ASSERT_EQ(saved.windows.size(), 4u);
    EXPECT_EQ(saved.windows[2].section, "Window02");
    EXPECT_EQ(saved.windows[2].gauges.size(), 1u);
    EXPECT_TRUE(slurp(k.panel).rfind(kTwoWindows, 0) == 0) << slurp(k.panel);

    // Window01 removed, saved, and brought back by undo as it was written.
    k.run({cmd::SwitchWindow{1}, cmd::RemoveWindow{}});
    EXPECT_EQ(k.d->session().window().window->section, "Window00");
    const std::string before = slurp(k.panel);
    k.run({cmd::SavePanel{}});
    EXPECT_EQ(slurp(k.panel).find("[Window01]"), std::string::npos);
    k.run({cmd::Undo{}, cmd::SavePanel{}});
    const Panel back = read_panel(k.panel);
    ASSERT_EQ(back.windows.size(), 4u);
    EXPECT_EQ(back.windows[1].gauges.size(), 1u);
    EXPECT_EQ(placement_value(back.windows[1].gauges[0]), "WEX!WEXTurn, 0, 0, 200");
    EXPECT_FALSE(back.windows[1].visible);
    // The other sections' lines are as they were.
    EXPECT_EQ(slurp(k.panel).substr(0, before.find("[Window01]")), before.substr(0, before.find("[Window01]")));
}

TEST(DesignerWindows, ThePanelsLastWindowStays) {
    Desk k("[Window00]\nsize_mm=300,200\n");
    k.run({cmd::RemoveWindow{}});
    EXPECT_TRUE(k.says("is the panel's only window")) << k.out.str();
    EXPECT_FALSE(k.d->unsaved());
}

// Switching between a window and the virtual cockpit section of the same
// number shows and edits each one's own lines.
TEST(DesignerWindows, AVirtualCockpitSectionIsEditedInItsOwnLines) {
    Desk k(kTwoWindows);
    k.run({cmd::SwitchWindow{1, true}});
    EXPECT_TRUE(k.d->session().window().window->virtual_cockpit);
    EXPECT_EQ(k.d->session().window().width, 512);
    k.run({cmd::Press{150, 150}, cmd::Release{150, 150}, cmd::Nudge{0, 5}});
    k.run({cmd::SwitchWindow{1, false}});
    EXPECT_EQ(k.d->session().window().window->section, "Window01");
    k.run({cmd::Press{50, 50}, cmd::Release{50, 50}, cmd::Nudge{3, 0}, cmd::SavePanel{}});
    std::string want = kTwoWindows;
    want.replace(want.find("gauge00=WEX!WEXTurn, 0, 0, 200"), 30, "gauge00=WEX!WEXTurn, 3, 0, 200");
    want.replace(want.find("gauge00=WEX!WEXVSI, 100, 100, 200"), 33, "gauge00=WEX!WEXVSI, 100, 105, 200");
    EXPECT_EQ(slurp(k.panel), want);
    // The texture's own size is a key of its section.
    k.run({cmd::SwitchWindow{1, true}});
    k.run({cmd::SetWindowKeys{k.keys([](PanelWindow& w) { w.pixel_w = 1024, w.pixel_h = 1024; })}, cmd::SavePanel{}});
    want.replace(want.find("pixel_size=512,512"), 18, "pixel_size=1024,1024");
    EXPECT_EQ(slurp(k.panel), want);
}

// The file changed on disk under unsaved window edits: Keep my edits keeps
// the keys changed, the window added and the one removed over the other change.
TEST(DesignerWindowKeys, KeepMyEditsCarriesWindowEditsOverTheFileAsItIsNow) {
    Desk k(kTwoWindows);
    k.run({cmd::SetWindowKeys{k.keys([](PanelWindow& w) { w.size_h = 410; })}});
    k.run({cmd::SwitchWindow{1}, cmd::RemoveWindow{}, cmd::AddWindow{}});
    ASSERT_EQ(k.window().section, "Window01");  // the next free number again
    std::string theirs = kTwoWindows;
    theirs.replace(theirs.find("gauge00=WEX!WEXVSI, 10, 20"), 26, "gauge00=WEX!WEXVSI, 15, 25");
    viewtest::save(k.panel, theirs);
    fs::last_write_time(k.panel, fs::last_write_time(k.panel) + std::chrono::seconds(2));
    k.run({cmd::Tick{0.01}});
    ASSERT_EQ(k.d->shown().dialog.kind, DialogKind::Conflict) << k.out.str();
    k.run({cmd::Answer{Choice::Keep}, cmd::SavePanel{}});
    const Panel saved = read_panel(k.panel);
    ASSERT_EQ(saved.windows.size(), 3u) << slurp(k.panel);
    EXPECT_EQ(saved.windows[0].size_h, 410);
    EXPECT_EQ(saved.windows[0].gauges[0].x, 15);   // their change stays
    EXPECT_TRUE(saved.windows[1].gauges.empty());  // the new Window01, not the old one
    EXPECT_EQ(saved.windows[1].size_w, 600);
    EXPECT_TRUE(saved.windows[2].virtual_cockpit);
}

// [SECTION] Another panel ---------------------------------------------------------------------

TEST(DesignerOpen, AnotherPanelOpensInTheWindowAskingFirstOverUnsavedEdits) {
    Desk k(kTwoWindows);
    const fs::path other = k.scratch.write("other.cfg", "[Window00]\nsize_mm=200,100\ngauge00=WEX!WEXVSI, 0, 0, 100\n");
    k.run({cmd::Press{20, 30}, cmd::Release{20, 30}, cmd::Nudge{1, 0}});
    ASSERT_TRUE(k.d->unsaved());
    k.run({cmd::OpenPanel{other.string()}});
    ASSERT_EQ(k.d->shown().dialog.kind, DialogKind::Close);
    EXPECT_NE(k.d->shown().dialog.text.find("opens " + other.string()), std::string::npos);
    // Esc twice stays: only closing is discarded so.
    k.run({cmd::KeyDown{Key::Escape}, cmd::KeyDown{Key::Escape}});
    EXPECT_EQ(k.d->panel_path(), k.panel.string());
    EXPECT_TRUE(k.d->unsaved());
    EXPECT_TRUE(k.d->running());
    k.run({cmd::OpenPanel{other.string()}, cmd::Answer{Choice::Discard}});
    EXPECT_EQ(k.d->panel_path(), other.string());
    EXPECT_EQ(k.d->session().window().width, 200);
    ASSERT_NE(k.d->editor(), nullptr);
    EXPECT_EQ(k.d->editor()->path(), other.string());
    EXPECT_EQ(slurp(k.panel), kTwoWindows);  // discarded: nothing written
    EXPECT_EQ(k.d->recent().front(), fs::absolute(other).lexically_normal().string());
    EXPECT_EQ(k.d->recent().at(1), fs::absolute(k.panel).lexically_normal().string());

    // Closing asked while the question is on: the question is about closing now.
    k.run({cmd::Press{20, 20}, cmd::Release{20, 20}, cmd::Nudge{0, 1}, cmd::OpenPanel{k.panel.string()},
           cmd::Close{"window closed"}});
    EXPECT_NE(k.d->shown().dialog.text.find("and closes"), std::string::npos) << k.d->shown().dialog.text;
    k.run({cmd::Answer{Choice::Stay}, cmd::Undo{}});
    ASSERT_FALSE(k.d->unsaved());
    // Save: written, then opened.
    k.run({cmd::Press{20, 20}, cmd::Release{20, 20}, cmd::Nudge{0, 2}, cmd::OpenPanel{k.panel.string()},
           cmd::Answer{Choice::Save}});
    EXPECT_EQ(read_panel(other).windows[0].gauges[0].y, 2);
    EXPECT_EQ(k.d->panel_path(), k.panel.string());
}

// Save chosen, and the save fails (the file changed on disk meanwhile):
// nothing is opened, nothing lost; the question stays, the reason said.
TEST(DesignerOpen, ASaveThatFailsOpensNothing) {
    Desk k(kTwoWindows);
    const fs::path other = k.scratch.write("other.cfg", "[Window00]\nsize_mm=200,100\n");
    k.run({cmd::Press{20, 30}, cmd::Release{20, 30}, cmd::Nudge{1, 0}});
    const std::string theirs = std::string(kTwoWindows) + "; theirs\n";
    viewtest::save(k.panel, theirs);  // not looked at yet: no tick
    k.run({cmd::OpenPanel{other.string()}, cmd::Answer{Choice::Save}});
    EXPECT_EQ(k.d->panel_path(), k.panel.string());
    EXPECT_TRUE(k.d->unsaved());
    EXPECT_EQ(k.d->shown().dialog.kind, DialogKind::Close);
    EXPECT_NE(k.d->status().find("changed on disk"), std::string::npos) << k.d->status();
    EXPECT_EQ(slurp(k.panel), theirs);
    k.run({cmd::Answer{Choice::Stay}});
    EXPECT_EQ(k.d->panel_path(), k.panel.string());
}

TEST(DesignerOpen, APathThatIsNoPanelIsRefusedAndThePanelShownStays) {
    Desk k(kTwoWindows);
    fs::create_directories(k.scratch.dir() / "folder");
    ::mkfifo((k.scratch.dir() / "pipe").c_str(), 0600);
    const fs::path broken = k.scratch.write("broken.cfg", "[Window00]\ngauge00=WEX!NoSuchGauge, 0, 0\n");
    for (const fs::path& p :
         {k.scratch.dir() / "none.cfg", k.scratch.dir() / "folder", k.scratch.dir() / "pipe", broken}) {
        SCOPED_TRACE(p.string());
        k.run({cmd::OpenPanel{p.string()}});
        EXPECT_EQ(k.d->panel_path(), k.panel.string());
        EXPECT_NE(k.d->status().find("not opened: "), std::string::npos) << k.d->status();
    }
    EXPECT_EQ(k.d->recent().size(), 1u);
}

}  // namespace
