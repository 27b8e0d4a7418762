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
#include "tests/support/built_art.h"
#include "tests/support/scratch.h"
#include "tests/support/mounts.h"

namespace {

using namespace wex;
using namespace wex::view;
using viewtest::Scratch;
namespace fs = std::filesystem;

const BitmapStore& art() { return kit::built_art(); }

// One host serves all the tests that need a catalogue of gauges. art() finishes building its store
// before this host is complete, so at exit the host is destroyed first and never outlives the art
// it refers to.
Host& host() {
    static Host h(&Linkage, &ImportTable, art());
    return h;
}

// Each piece keeps its line ending, so a change from CRLF to LF counts as a change of the line. A
// last line without an ending is kept too: "a\r\nb" gives "a\r\n" and "b", and an empty text gives
// no lines.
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
    // Line numbers in the result start at 1, as the parser's do, so the two can be compared
    // directly. A difference in length is reported but does not stop the test, which is why the
    // loop ends at the shorter text.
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

// Puts a panel text in a scratch folder named after the running test. scratch is declared first
// because the constructor body writes into it, and text keeps the original for comparing with what
// a save leaves on disk.
struct Fixture {
    Scratch scratch{::testing::UnitTest::GetInstance()->current_test_info()->name()};
    fs::path file;
    std::string text;
    explicit Fixture(const std::string& t = kMixed) : text(t) { file = scratch.write("panel.cfg", t); }
    // Opens the file from disk each time, so an editor made after the file has changed starts from
    // the new content.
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
        // save_panel writes to its file, so the test works on a copy and the example in the source
        // folder stays as it is.
        Scratch scratch("writer-" + entry.path().filename().string());
        const fs::path copy = scratch.dir() / "panel.cfg";
        fs::copy_file(file, copy);
        const std::string text = viewtest::slurp(copy);
        const Panel read = parse_panel(text, copy.string());

        // With the same panel as before and after, there is no edit to apply, and the text must
        // come back with all its blanks, comments and line endings.
        EXPECT_EQ(rewrite_panel(text, read, read), text);
        EXPECT_EQ(save_panel(copy, text, text, read, read), text);
        EXPECT_EQ(viewtest::slurp(copy), text);

        for (const PanelWindow& w : read.windows) {
            if (w.gauges.empty()) continue;
            // Each window starts again from the panel as read, so the output below holds one edit
            // at a time. The window is matched by its number and its virtual cockpit flag
            // together, because the number alone need not single it out.
            Panel edited = read;
            for (PanelWindow& ew : edited.windows)
                if (ew.number == w.number && ew.virtual_cockpit == w.virtual_cockpit)
                    ew.gauges.back().x += 7, ew.gauges.back().y -= 3;
            const std::string out = rewrite_panel(text, read, edited);
            EXPECT_EQ(changed_lines(text, out), std::vector<size_t>{static_cast<size_t>(w.gauges.back().line)});
            // Reading the result back shows that the new position really is in the file, and that
            // a size the line did not give has not been filled in.
            const Panel again = parse_panel(out, "again");
            const PanelWindow& aw =
                find_window(again, w.virtual_cockpit ? "VC" + std::to_string(w.number) : std::to_string(w.number));
            EXPECT_EQ(aw.gauges.back().x, w.gauges.back().x + 7);
            EXPECT_EQ(aw.gauges.back().y, w.gauges.back().y - 3);
            EXPECT_EQ(aw.gauges.back().width, w.gauges.back().width);
            EXPECT_EQ(aw.gauges.back().height, w.gauges.back().height);
        }
    }
    // Keeps the test from passing with nothing tested, as it would if the folder held no panels.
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
        {"number grows into the blanks",
         0,
         1000,
         20,
         {},
         {},
         "GAUGE00=WEX!WEXAirspeed, 1000,  20          // no size\r\n"},
        {"no size given a width",
         0,
         10,
         20,
         300,
         {},
         "GAUGE00=WEX!WEXAirspeed,   10,  20, 300          // no size\r\n"},
        {"width only moved", 2, 510, 20, 200, {}, "Gauge02=WEX!WEXAltimeter, 510,  20, 200     // width only\r\n"},
        {"width only given a height", 2, 500, 20, 200, 100,
         "Gauge02=WEX!WEXAltimeter, 500,  20, 200, 100     // width only\r\n"},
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

// The reader and the writer take a line apart by one model: white space of
// any kind (tab, vertical tab, form feed) around a field and before a ';'
// comment is a blank, as inih under the reader takes it, and a number keeps
// its own form ("+1", "007") while its value stays. A form feed before a ';'
// comment once lost the comment in a save.
TEST(PanelWriter, WhiteSpaceCommentsAndNumberFormsAreKeptAsTheReaderTakesThem) {
    struct Case {
        const char* what;
        const char* line;  // gauge00, whose y becomes 9
        int x, y;          // as the reader reads them
        const char* saved;
    } cases[] = {
        {"form feed before a ';' comment", "gauge00=Other!Box, 1, 2\f; note", 1, 2, "gauge00=Other!Box, 1, 9\f; note"},
        {"vertical tab before a '//' comment", "gauge00=Other!Box, 1, 2\v// note", 1, 2,
         "gauge00=Other!Box, 1, 9\v// note"},
        // A renumbered field's blanks before it are spaces that keep its column.
        {"vertical tab before a field", "gauge00=Other!Box,\v1,\t2", 1, 2, "gauge00=Other!Box,\v1, 9"},
        {"tab before a ';' comment", "gauge00=Other!Box, 1, 2\t; note", 1, 2, "gauge00=Other!Box, 1, 9\t; note"},
        {"';' without a blank is text", "gauge00=Other!Box, 1, 2, 3, 4, a;b", 1, 2,
         "gauge00=Other!Box, 1, 9, 3, 4, a;b"},
        {"a sign and leading zeros", "gauge00=Other!Box, +1, 0002, 007", 1, 2, "gauge00=Other!Box, +1,    9, 007"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string text = "[Window00]\nsize_mm=100,100\n" + std::string(c.line) + "\n";
        const Panel read = parse_panel(text, "p.cfg");
        ASSERT_EQ(read.windows.at(0).gauges.size(), 1u);
        EXPECT_EQ(read.windows[0].gauges[0].x, c.x);
        EXPECT_EQ(read.windows[0].gauges[0].y, c.y);
        Panel edited = read;
        edited.windows[0].gauges[0].y = 9;
        EXPECT_EQ(rewrite_panel(text, read, edited), "[Window00]\nsize_mm=100,100\n" + std::string(c.saved) + "\n");
    }
}

// Builds the expected text by hand from the original, so a stray change anywhere in the file shows
// up, not just in the lines concerned.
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
    // Without a key the writer has to make one. It comes out as gauge01, in small letters like the
    // gauge00 of that window, while the GAUGE04 given above is written just as it stands.
    added.key = "";
    added.number = 1;
    added.gauge = "WEXIce";
    edited.windows[1].gauges.push_back(added);  // after a last line with no ending
    const std::string out = rewrite_panel(kMixed, read, edited);
    std::string want = kMixed;
    // 41 is the length of the whole line with its CRLF, so no blank line is left where the clock
    // was.
    want.replace(want.find("gauge01=OtherModule!Clock, 300, 20, 150\r\n"), 41, "");
    // Stepping 2 past the match skips the CRLF that ends the last gauge line. The new line thus
    // goes directly after the gauges and before the blank line that closes the section.
    want.insert(want.find("\r\n\r\n// the overhead") + 2, "GAUGE04=WEX!WEXTurn, 40, 400\r\n");
    // The old last line has no ending, so it must get one first, or the new entry would run on
    // from it. The added line uses CRLF like the rest of the file.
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
    // The second argument is the text expected on disk, and the third is the text the panel was
    // read from. Here the disk no longer holds the expected text, so the save must throw before it
    // writes.
    EXPECT_THROW(save_panel(f.file, f.text, f.text, read, edited), PanelConflict);
    EXPECT_EQ(viewtest::slurp(f.file), theirs);
    // Told to write over theirs, it does, keeping the file's permissions.
    ::chmod(f.file.c_str(), 0640);
    // Passing their text as the expected one allows the save. The edit is still applied to our own
    // text, so their extra ending is gone afterwards: keeping it would make two changed lines
    // below instead of one.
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
    // The copy keeps the key as well as the position. With its line set to 0 it counts as a gauge
    // to be added, not as a second edit of the line it came from.
    GaugePlacement twice = edited.windows[0].gauges[0];
    twice.line = 0;  // a second gauge00: the file would hold the key twice
    edited.windows[0].gauges.push_back(twice);
    // The failure must come before the file is touched, so the result is checked in memory first
    // and the file on disk still equals the original.
    EXPECT_THROW(save_panel(f.file, f.text, f.text, read, edited), PanelError);
    EXPECT_EQ(viewtest::slurp(f.file), f.text);
}

// A line with parameters after its height (another module's) keeps them,
// commas, spacing and all, when the gauge moves or is resized.
TEST(PanelWriter, ParametersAfterTheHeightAreKept) {
    const std::string text =
        "[Window00]\n"
        "size_mm=1000,800\n"
        "gauge00=Lamps!Annunciator, 40, 570, 500, 80, WARN,CAUTION ; comment\n"
        "gauge01=Lamps!Annunciator,40,10,100,20,A , B\n";
    const Panel read = parse_panel(text, "p.cfg");
    struct Case {
        const char* what;
        size_t gauge;
        int x, y, w, h;
        const char* line;
    } cases[] = {
        {"moved", 0, 41, 570, 500, 80, "gauge00=Lamps!Annunciator, 41, 570, 500, 80, WARN,CAUTION ; comment\n"},
        {"resized", 0, 40, 570, 600, 96, "gauge00=Lamps!Annunciator, 40, 570, 600, 96, WARN,CAUTION ; comment\n"},
        {"no spaces", 1, 45, 10, 100, 20, "gauge01=Lamps!Annunciator,45,10,100,20,A , B\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Panel edited = read;
        GaugePlacement& p = edited.windows[0].gauges[c.gauge];
        p.x = c.x, p.y = c.y, p.width = c.w, p.height = c.h;
        const std::string out = rewrite_panel(text, read, edited);
        EXPECT_EQ(lines(out)[static_cast<size_t>(p.line) - 1], c.line);
        EXPECT_EQ(parse_panel(out, "again").windows[0].gauges[c.gauge].parameters,
                  read.windows[0].gauges[c.gauge].parameters);
    }
    // Without its height the parameters cannot be written: refused, not dropped.
    Fixture f(text);
    Panel edited = parse_panel(text, f.file.string());
    edited.windows[0].gauges[0].height.reset();
    EXPECT_THROW(save_panel(f.file, text, text, parse_panel(text, f.file.string()), edited), PanelError);
    EXPECT_EQ(viewtest::slurp(f.file), text);
}

// Each file is written back in its own encoding, its byte order mark, and
// each line's own ending; a file whose UTF-16 would not come back as it was
// is not written.
TEST(PanelWriter, EachFileIsSavedInItsOwnEncodingAndLineEnds) {
    const std::string body =
        "[Window00]|size_mm=600,400|gauge00=WEX!WEXVSI, 10, 20   ; caf\xc3\xa9|gauge01=WEX!WEXTurn, 300, 20|";
    const auto with = [](std::string t, const std::string& eol) {
        for (size_t at = t.find('|'); at != std::string::npos; at = t.find('|', at + eol.size())) t.replace(at, 1, eol);
        return t;
    };
    const PanelEncoding utf8{}, utf8_bom{PanelEncoding::Form::Utf8, true}, le{PanelEncoding::Form::Utf16Little, true},
        be{PanelEncoding::Form::Utf16Big, true}, le_bare{PanelEncoding::Form::Utf16Little, false};
    struct Case {
        const char* what;
        PanelEncoding encoding;
        std::string eol;
    } cases[] = {
        {"CR alone", utf8, "\r"}, {"UTF-8 with its mark", utf8_bom, "\r\n"},  {"UTF-16 LE", le, "\r\n"},
        {"UTF-16 BE", be, "\n"},  {"UTF-16 without a mark", le_bare, "\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string raw = encode_panel_text(with(body, c.eol), c.encoding);
        Fixture f(raw);
        Editor e = f.editor();
        ASSERT_TRUE(e.press(320, 40, 6));
        e.drag(325, 50, {}, 0);
        e.release();
        e.remove_selected();  // gauge01 goes; then back, and gauge00 moved
        ASSERT_TRUE(e.undo());
        ASSERT_TRUE(e.press(20, 30, 6));
        e.drag(21, 30, {}, 0);
        e.release();
        ASSERT_TRUE(e.save()) << e.error();
        std::string want = body;
        want.replace(want.find("10, 20"), 6, "11, 20");
        want.replace(want.find("300, 20"), 7, "305, 30");
        EXPECT_EQ(viewtest::slurp(f.file), encode_panel_text(with(want, c.eol), c.encoding));
        EXPECT_EQ(parse_panel(viewtest::slurp(f.file), "again").windows[0].gauges[1].x, 305)
            << printable(viewtest::slurp(f.file));
    }
    // Mixed endings: each line keeps its own.
    Fixture mixed("[Window00]\r\nsize_mm=600,400\ngauge00=WEX!WEXVSI, 10, 20\rgauge01=WEX!WEXTurn, 300, 20\r\n");
    Editor m = mixed.editor();
    m.select(0);
    m.nudge(1, 0);
    m.select(1);
    m.nudge(0, 1);
    ASSERT_TRUE(m.save()) << m.error();
    EXPECT_EQ(viewtest::slurp(mixed.file),
              "[Window00]\r\nsize_mm=600,400\ngauge00=WEX!WEXVSI, 11, 20\rgauge01=WEX!WEXTurn, 300, 21\r\n");

    // Half a surrogate pair in a comment would come back as U+FFFD, an odd
    // last byte not at all: not saved.
    std::string broken =
        encode_panel_text(with(body, "\r\n") + ";", le) + std::string("\x00\xd8\x0d\x00\x0a\x00\x41", 7);
    Fixture b(broken);
    Editor be_ = b.editor();
    be_.select(0);
    be_.nudge(1, 0);
    EXPECT_FALSE(be_.save());
    EXPECT_NE(be_.error().find("not whole"), std::string::npos) << be_.error();
    EXPECT_EQ(viewtest::slurp(b.file), broken);
}

// A save keeps the file itself: a hard link stays one (the same file under
// both names), a symbolic link keeps naming its file.
TEST(PanelWriter, LinksStayLinks) {
    Fixture f;
    fs::create_directory(f.scratch.dir() / "other");
    const fs::path shared = f.scratch.dir() / "other" / "panel.cfg";
    fs::create_hard_link(f.file, shared);
    fs::create_symlink(f.file, f.scratch.dir() / "link.cfg");
    const auto inode = [](const fs::path& p) {
        struct stat st {};
        ::stat(p.c_str(), &st);
        return st.st_ino;
    };
    const auto before = inode(f.file);
    Editor e = f.editor();
    e.select(0);
    e.nudge(5, 0);
    ASSERT_TRUE(e.save()) << e.error();
    EXPECT_EQ(inode(f.file), before);
    EXPECT_EQ(fs::hard_link_count(f.file), 2u);
    EXPECT_EQ(viewtest::slurp(shared), viewtest::slurp(f.file));
    EXPECT_EQ(read_panel(shared).windows[0].gauges[0].x, 15);

    Editor l = Editor::open((f.scratch.dir() / "link.cfg").string(), 0, catalogue_of(host()));
    l.select(0);
    l.nudge(5, 0);
    ASSERT_TRUE(l.save()) << l.error();
    EXPECT_TRUE(fs::is_symlink(f.scratch.dir() / "link.cfg"));
    EXPECT_EQ(read_panel(f.file).windows[0].gauges[0].x, 20);
    EXPECT_EQ(inode(f.file), before);
}

// A read-only panel is never written: the save says so, and Save As writes
// the edits to another file, which is the one edited from then on.
TEST(PanelWriter, AReadOnlyPanelIsNotWrittenAndSaveAsIsTheWay) {
    Fixture f;
    ::chmod(f.file.c_str(), 0444);
    Editor e = f.editor();
    EXPECT_TRUE(e.read_only());
    e.select(0);
    e.nudge(5, 0);
    EXPECT_FALSE(e.save());
    EXPECT_EQ(e.error(), f.file.string() + ": the file is read-only: not saved (save it under another name)");
    EXPECT_EQ(viewtest::slurp(f.file), f.text);
    EXPECT_TRUE(e.dirty());

    const fs::path copy = f.scratch.dir() / "copy.cfg";
    viewtest::save(copy, "someone's");
    EXPECT_FALSE(e.save_as(copy.string()));
    EXPECT_NE(e.error().find("already exists"), std::string::npos) << e.error();
    EXPECT_EQ(viewtest::slurp(copy), "someone's");
    ASSERT_TRUE(e.save_as(copy.string(), true)) << e.error();
    EXPECT_EQ(e.path(), copy.string());
    EXPECT_FALSE(e.dirty());
    EXPECT_EQ(changed_lines(f.text, viewtest::slurp(copy)), std::vector<size_t>{9});
    e.nudge(0, 5);
    ASSERT_TRUE(e.save()) << e.error();
    EXPECT_EQ(read_panel(copy).windows[0].gauges[0].y, 25);
    EXPECT_EQ(viewtest::slurp(f.file), f.text);
}

// A save that fails says why, and leaves the file as it was.
TEST(PanelWriter, AFailedSaveNamesItsReason) {
    Scratch scratch("full-save");
    const fs::path disk = scratch.dir() / "disk";
    if (const std::string why = testmount::mount_tmpfs(disk, "size=12k"); !why.empty()) GTEST_SKIP() << why;
    const fs::path file = disk / "panel.cfg";
    viewtest::save(file, kMixed);
    // Fill what is left, so no new copy fits.
    {
        std::ofstream fill(disk / "fill", std::ios::binary);
        const std::string block(1024, 'x');
        for (int i = 0; i < 64 && fill; ++i) fill << block << std::flush;
    }
    Editor e = Editor::open(file.string(), 0, catalogue_of(host()));
    e.select(0);
    e.nudge(5, 0);
    EXPECT_FALSE(e.save());
    EXPECT_NE(e.error().find("No space left on device"), std::string::npos) << e.error();
    EXPECT_EQ(viewtest::slurp(file), kMixed);
    testmount::unmount(disk);
}

// [SECTION] The editor -------------------------------------------------------------------------

TEST(Editor, PressSelectsTheTopGaugeAndADragMovesOnlyItsLine) {
    Fixture f;
    Editor e = f.editor();
    EXPECT_FALSE(e.press(5, 5, 6));  // the panel between gauges
    EXPECT_EQ(e.selected(), -1);
    ASSERT_TRUE(e.press(520, 60, 6));  // on the altimeter (x 500, width 200)
    EXPECT_EQ(e.window().gauges[static_cast<size_t>(e.selected())].gauge, "WEXAltimeter");
    // The pointer moves by 33 and 37 from where it was pressed, so the gauge goes from 500, 20 to
    // 533, 57. The final 0 leaves no distance within which to snap, and the position is exact.
    e.drag(553, 97, {}, 0);
    e.release();
    EXPECT_TRUE(e.dirty());
    // line_of gives the entry in plain spacing without its comment. The saved line further down
    // keeps the file's own columns and comment, so the two differ although they say the same.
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
    // Pressing and releasing selects the gauge without moving it. The corner can be taken hold of
    // after that, and the next press starts a resize instead of a move.
    e.release();
    ASSERT_TRUE(e.on_handle(475, 485, 6));
    ASSERT_TRUE(e.press(476, 486, 6));
    EXPECT_TRUE(e.resizing());
    // The pointer ends 166 left of and 50 above the corner. The width becomes 466 - 166 = 300, and
    // the height follows the proportions to 300 instead of the 416 under the pointer.
    e.drag(476 - 166, 486 - 50, {}, 0);
    EXPECT_EQ(e.line_of(0), "GAUGE00=WEX!WEXAirspeed, 10, 20, 300");  // width only, proportions kept
    EXPECT_DOUBLE_EQ(e.placed().gauges[0].height, 300);
    // The same pointer position with Shift held takes both sides from the pointer: 466 - 166 = 300
    // and 466 - 50 = 416. The line now has to carry a height, since the proportions no longer give
    // it.
    e.drag(476 - 166, 486 - 50, {true, false}, 0);
    EXPECT_EQ(e.line_of(0), "GAUGE00=WEX!WEXAirspeed, 10, 20, 300, 416");
    e.release();
    // A line with both keeps both, in proportion.
    ASSERT_TRUE(e.press(900, 100, 6));  // the VSI, 300x150
    e.release();
    // The corner lies at 800 + 300 = 1100 and 20 + 150 = 170. With 100 taken off the width, 200
    // remains, and the height becomes 150 * 200 / 300 = 100.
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
    // In the case of the first key left, and wholly inside the 1200x800 window.
    EXPECT_EQ(e.line_of(added), "gauge04=WEX!WEXTurn, 371, 331");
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

TEST(Editor, UndoAfterASaveBringsADeletedLineBackAsItWas) {
    Fixture f;
    Editor e = f.editor();
    const std::vector<std::string> order = {"WEXAirspeed", "Clock", "WEXAltimeter", "WEXVSI"};
    const auto drawn = [&] {
        std::vector<std::string> names;
        for (const PlacedGauge& g : e.placed().gauges) names.push_back(g.placement->gauge);
        return names;
    };
    // The airspeed (its columns and comment) and the other module's clock go,
    // in two saves; then both come back.
    ASSERT_TRUE(e.press(20, 30, 6));
    e.release();
    e.remove_selected();
    ASSERT_TRUE(e.save());
    e.select(0);  // the clock, first now
    e.remove_selected();
    ASSERT_TRUE(e.save());
    EXPECT_EQ(lines(viewtest::slurp(f.file)).size(), lines(f.text).size() - 2);
    ASSERT_TRUE(e.undo());
    ASSERT_TRUE(e.undo());
    EXPECT_EQ(drawn(), order);
    ASSERT_TRUE(e.save()) << e.error();
    // The file as it was, byte for byte: places, columns, comments.
    EXPECT_EQ(viewtest::slurp(f.file), f.text);
    EXPECT_EQ(drawn(), order);
    EXPECT_FALSE(e.dirty());
    // And forward again.
    ASSERT_TRUE(e.redo());
    ASSERT_TRUE(e.redo());
    ASSERT_TRUE(e.save()) << e.error();
    EXPECT_EQ(read_panel(f.file).windows[0].gauges.size(), 2u);
    ASSERT_TRUE(e.undo());  // the clock alone
    ASSERT_TRUE(e.save()) << e.error();
    std::string want = f.text;
    want.erase(want.find("GAUGE00="), want.find("gauge01=") - want.find("GAUGE00="));
    EXPECT_EQ(viewtest::slurp(f.file), want);

    // A save refused leaves the file and says why.
    viewtest::save(f.file, "[Window00]\ngauge00=WEX!WEXVSI, 0, 0\n");
    e.nudge(1, 1);
    EXPECT_FALSE(e.save());
    EXPECT_NE(e.error().find("changed on disk"), std::string::npos) << e.error();
    EXPECT_EQ(viewtest::slurp(f.file), "[Window00]\ngauge00=WEX!WEXVSI, 0, 0\n");
}

// A save in the middle of a drag: the drag goes on from the new lines.
TEST(Editor, ASaveDuringADragKeepsTheDragOnItsLine) {
    Fixture f;
    Editor e = f.editor();
    ASSERT_TRUE(e.press(320, 40, 6));  // the clock, line 10
    e.release();
    e.remove_selected();
    ASSERT_TRUE(e.press(900, 100, 6));  // the VSI, line 12, 11 once saved
    e.drag(910, 100, {}, 0);
    ASSERT_TRUE(e.save()) << e.error();
    e.drag(920, 100, {}, 0);
    e.release();
    ASSERT_TRUE(e.save()) << e.error();
    std::string want = f.text;
    want.erase(want.find("gauge01="), want.find("Gauge02=") - want.find("gauge01="));
    want.replace(want.find("800,  20, 300, 150"), 18, "820,  20, 300, 150");
    EXPECT_EQ(viewtest::slurp(f.file), want);
    ASSERT_TRUE(e.undo());  // the drag
    ASSERT_TRUE(e.undo());  // the clock back
    ASSERT_TRUE(e.save()) << e.error();
    EXPECT_EQ(viewtest::slurp(f.file), f.text);
}

// In a virtual cockpit view the edits are that section's: [Window01] and
// [Vcockpit01] share a number, and the window's line stays as it was.
TEST(Editor, AVirtualCockpitsEditsChangeItsSectionOnly) {
    const std::string text =
        "[Window01]\n"
        "size_mm=600,300\n"
        "gauge00=WEX!WEXVSI, 0, 0, 200\n"
        "\n"
        "[Vcockpit01]\n"
        "size_mm=512,512\n"
        "texture=$VC01\n"
        "gauge00=WEX!WEXTurn, 100, 100, 200\n";
    Fixture f(text);
    Editor e = Editor::open(f.file.string(), WindowId{1, true}, catalogue_of(host()));
    EXPECT_TRUE(e.window().virtual_cockpit);
    ASSERT_TRUE(e.press(150, 150, 6));
    EXPECT_EQ(e.window().gauges[static_cast<size_t>(e.selected())].gauge, "WEXTurn");
    e.drag(160, 150, {}, 0);
    e.release();
    e.add("WEXIce", 400, 400);
    ASSERT_TRUE(e.save()) << e.error();
    std::string want = text;
    want.replace(want.find("100, 100, 200"), 13, "110, 100, 200");
    want += "gauge01=WEX!WEXIce, " + std::to_string(e.window().gauges[1].x) + ", " +
            std::to_string(e.window().gauges[1].y) + "\n";
    EXPECT_EQ(viewtest::slurp(f.file), want);

    // The live panel shown follows the texture's edits, not the window's.
    Host h(&Linkage, &ImportTable, art());
    LivePanel live = LivePanel::open(h, f.file.string(), "VC01");
    live.relayout(h, e.panel());
    EXPECT_TRUE(live.window().window->virtual_cockpit);
    EXPECT_EQ(live.window().gauges.size(), 2u);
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
    // The view has the panel's own size at a scale of 1, so panel coordinates and the pixel
    // rectangles expected below are the same numbers.
    const Layout layout = fit_panel(900, 500, 0, 0, 1.0);
    session.host().sim().set("airspeed", 150);
    // Painting twice before the edit lets the picture settle, so the rectangles returned after it
    // come from the move alone.
    painter.paint(session, layout, {});
    painter.paint(session, layout, {});
    const int instance = session.instance_of(1);
    const int generation = session.generation();

    Editor e = f.editor();
    ASSERT_TRUE(e.press(450, 50, 6));
    e.drag(450 + 37, 50 + 41, {}, 0);  // the altimeter to 437,41
    e.release();
    // The edited panel is handed over in memory; the file has not been saved and still holds the
    // old position.
    ASSERT_TRUE(session.apply_panel(e.panel()));
    EXPECT_EQ(session.instance_of(1), instance) << "the moved gauge keeps running as it was";
    EXPECT_EQ(session.generation(), generation);
    const std::vector<PixelRect> dirty = painter.paint(session, layout, {});
    // The altimeter is 200 by 200. It covered 400 to 600 across and 0 to 200 down, and now covers
    // 437 to 637 and 41 to 241. The rectangle around both is 237 wide and 241 high from 400, 0.
    EXPECT_EQ(dirty, (std::vector<PixelRect>{{400, 0, 237, 241}}));  // where it was and is, merged

    // A new painter has to draw everything, so equal bytes show that the partial repaint left no
    // trace of the old position and cut nothing off a neighbour.
    Painter fresh(renderer, art());
    fresh.paint(session, layout, {});
    EXPECT_EQ(painter.image()->bytes(), fresh.image()->bytes());

    // Adding a gauge makes the canvas anew, with the new one drawn.
    e.add("WEXVSI", 700, 300);
    // Unlike a move, an added gauge changes the generation, and the whole 900 by 500 canvas is
    // reported as repainted. The three instances are the WEX gauges; the box from the other module
    // has none.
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
        "gauge01=WEX!WEXAltimeter, 150, 0, 200\n"  // overlaps gauge00
        "gauge02=WEX!WEXMarker, 900, 400, 200\n"   // partly outside
        "gauge03=WEX!WEXHSISel, 500, 0, 100\n"
        "gauge04=WEX!WEXVORTacan, 500, 0, 100\n"  // a stack of the same rectangle
        "gauge05=WEX!WEXTurn, 250, 255, 240\n";   // 245.2 high: a fifth of a pixel over is rounding
    const Panel panel = parse_panel(text, "p.cfg");
    const PlacedWindow placed =
        place_window(panel, panel.windows[0], catalogue_of(host()), read_window_picture(panel, panel.windows[0]));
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

TEST(Recorder, ClicksHoldsAndValuesBecomeScenarioEventsWithoutFloatNoise) {
    Recorder r(18);
    const double t0 = 1.0 / 3 + 1e-7;  // just after the sixth tick (6/18)
    r.set(0.25, find_token("airspeed")->number, 123.456);
    r.press(t0, "WEXAirspeed", 85.43333333333334, 405.0000001);
    r.release(t0 + 1.2);
    r.set(2.9978705459999997, find_token("nav1_standby_frequency")->number, 0x1090);
    r.press(3, "WEXHSI", 10, 20);  // still held when the recording stops
    r.stop(3.5);
    const std::string text = r.toml();
    EXPECT_NE(text.find("set = { nav1_standby_frequency = 0x1090 }"), std::string::npos) << text;
    EXPECT_NE(text.find("x = 85.4, y = 405"), std::string::npos) << text;
    EXPECT_NE(text.find("time = 2.998\n"), std::string::npos) << text;
    const Scenario s = Scenario::parse(text, "rec.toml");
    ASSERT_EQ(s.events().size(), 4u) << text;
    using Kind = Scenario::Event::Kind;
    const auto& e = s.events();
    EXPECT_EQ(e[0].kind, Kind::Set);
    EXPECT_EQ(e[0].values, (std::vector<std::pair<int32_t, double>>{{find_token("airspeed")->number, 123.456}}));
    EXPECT_EQ(e[1].kind, Kind::Click);
    // 0.333 would come before the sixth tick: the millisecond after it is written.
    EXPECT_EQ(e[1].time, 0.334);
    EXPECT_EQ(e[1].gauge, "WEXAirspeed");
    EXPECT_EQ(e[1].x, 85.4);
    EXPECT_EQ(e[1].hold, 1.2);
    EXPECT_EQ(e[2].values[0].second, 0x1090);
    EXPECT_EQ(e[3].hold, 0.5);
    EXPECT_EQ(s.length(), 3.5);

    Scratch scratch("recorder");
    const fs::path file = scratch.dir() / "rec.toml";
    r.write(file);
    EXPECT_EQ(viewtest::slurp(file), text);
    EXPECT_THROW(r.write(scratch.dir()), FileError);  // a folder is not overwritten
}

// Times go to the millisecond but never across a tick or a repeat of a held
// button: played back, a click lands between the same two updates and a hold
// acts as many times.
TEST(Recorder, TimesAreKeptBetweenTheSameTicksAndRepeats) {
    struct Case {
        double press, hold;
        double time, written_hold;
    } cases[] = {
        {2.0 / 18 - 0.0003, 0.25, 0.111, 0.25},     // just before a tick: not rounded up across it
        {2.0 / 18 + 0.0003, 0.2996, 0.112, 0.299},  // just after one; a hold just short of its third repeat
        {1.23456, 0.30004, 1.234, 0.3},             // a hold just past one; 1.235 would read 1.24 in the log
        {0.04500001, 0.1, 0.046, 0.1},              // 0.045 would read 0.04 in the log, where the press read 0.05
    };
    for (const Case& c : cases) {
        Recorder r(18);
        r.press(c.press, "WEXAirspeed", 87, 405);
        r.release(c.press + c.hold);
        r.stop(5);
        const Scenario s = Scenario::parse(r.toml(), "rec.toml");
        ASSERT_EQ(s.events().size(), 1u);
        EXPECT_EQ(s.events()[0].time, c.time) << c.press;
        EXPECT_EQ(s.events()[0].hold, c.written_hold) << c.press;
        EXPECT_EQ(std::floor(s.events()[0].time * 18 + 1e-6), std::floor(c.press * 18 + 1e-6)) << c.press;
    }
}

}  // namespace
