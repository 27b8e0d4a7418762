// `wexpanel view` on a virtual X display, driven as a user drives it: xdotool
// moves the pointer, clicks and holds the airspeed knob and presses keys; the
// window's own screenshot key (S) shows what it drew; panel.cfg is rewritten
// under it. The test starts Xvfb on a display of its own and stops it again.
//
// Every wait polls with a deadline; the only fixed pause is the one-second
// hold itself, which is what is being tested.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <regex>
#include <thread>

#include "host/render/bitmaps.h"
#include "host/render/renderer.h"
#include "host/simulator/names.h"
#include "host/simulator/simulator.h"
#include "host/view/painter.h"
#include "host/view/session.h"
#include "host/workbench/scenario.h"
#include "tests/support/built_art.h"
#include "tests/support/scratch.h"

#include <sys/wait.h>
#include <unistd.h>

namespace viewtest {
int ask_about_a_gone_window(const std::string& display_name, bool passed_over);
}

namespace {

using namespace wex;
using viewtest::Child;
using viewtest::Scratch;
using viewtest::wait_for;
namespace fs = std::filesystem;

constexpr double kStartSeconds = 30;  // Xvfb or the window appearing, on a loaded machine
constexpr double kSeenSeconds = 15;   // the window reacting to one input

const BitmapStore& art() { return kit::built_art(); }

// The airspeed indicator alone at its own size: window pixels are gauge pixels.
const char* kAirspeedPanel =
    "[Window00]\n"
    "size_mm=466,466\n"
    "background_color=20,40,60\n"
    "gauge00=WEX!WEXAirspeed, 0, 0\n";
constexpr int kBugUpX = 87, kBugUpY = 405;  // the knob's "bug up" half

// Xvfb on a display of its own. The number is chosen here, not by -displayfd's
// own search: Xvfbs started at the same moment by that search can end up
// sharing a number (one takes the other's socket file). A number in use makes
// Xvfb stop at once on its lock file, and the next one is tried.
class Xvfb {
public:
    Xvfb() {
        for (int attempt = 0; attempt < 20 && display_.empty(); ++attempt) {
            const int number = 300 + (static_cast<int>(getpid()) * 7 + attempt * 131) % 600;
            start(number);
        }
    }
    ~Xvfb() { stop(); }
    const std::string& display() const { return display_; }

private:
    void start(int number) {
        int fds[2];
        if (pipe(fds) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            close(fds[0]);
            const int null = open("/dev/null", O_WRONLY);
            dup2(null, 1);
            dup2(null, 2);
            const std::string display = ":" + std::to_string(number), fd = std::to_string(fds[1]);
            execlp("Xvfb", "Xvfb", display.c_str(), "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24",
                   "-nolisten", "tcp", "-noreset", static_cast<char*>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        // Xvfb writes the display number once it is ready; it closes the pipe
        // unwritten when it stops.
        std::string written;
        fcntl(fds[0], F_SETFL, O_NONBLOCK);
        bool ended = false;
        wait_for(
            [&] {
                char c;
                for (ssize_t n; (n = read(fds[0], &c, 1)) != 0;) {
                    if (n < 0) return false;
                    if (c == '\n') return true;
                    written += c;
                }
                ended = true;
                return true;
            },
            kStartSeconds);
        close(fds[0]);
        if (!ended && written == std::to_string(number)) {
            display_ = ":" + written;
            return;
        }
        stop();
    }
    void stop() {
        if (pid_ <= 0) return;
        kill(pid_, SIGTERM);
        if (!wait_for([&] { return waitpid(pid_, nullptr, WNOHANG) == pid_; }, 10)) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        pid_ = -1;
    }

    pid_t pid_ = -1;
    std::string display_;
};

Xvfb* xvfb = nullptr;

class ViewOnX : public ::testing::Test {
protected:
    static void SetUpTestSuite() { xvfb = new Xvfb; }
    static void TearDownTestSuite() {
        delete xvfb;
        xvfb = nullptr;
    }

    void SetUp() override {
        ASSERT_FALSE(xvfb->display().empty()) << "Xvfb did not start (is the xvfb package installed?)";
        panel = scratch.write("panel.cfg", kAirspeedPanel);
        fs::create_directories(scratch.dir() / "shots");
        // A link to nothing where the first shot would go: S never writes through it.
        fs::create_symlink("gone.png", scratch.dir() / "shots" / "wexpanel-001.png");
    }

    void TearDown() override {
        EXPECT_FALSE(fs::exists(scratch.dir() / "shots" / "gone.png"));
        EXPECT_TRUE(fs::is_symlink(scratch.dir() / "shots" / "wexpanel-001.png"));
        if (!view) return;
        // Still there after everything the test did, and it closes on Esc.
        EXPECT_FALSE(view->poll().has_value())
            << "the window ended early (exit " << *view->poll() << "): " << view->err();
        // Esc closes it on the press. The release then goes through the
        // server's own keyboard: to a window that has just gone, xdotool would
        // give up and leave the key down, repeating into the next test.
        if (!window.empty() && !view->poll()) {
            xdo({"keydown", "--window", window, "Escape"}, false);
            xdo({"keyup", "Escape"}, false);
            EXPECT_TRUE(said("closing: Esc", kSeenSeconds)) << view->out();
        }
        EXPECT_EQ(view->wait(kSeenSeconds), std::optional<int>(0)) << view->out() << view->err();
    }

    // xdotool, to its end; its output. A search that finds nothing yet fails
    // without that being a failure of the test.
    std::string xdo(const std::vector<std::string>& args, bool must_succeed = true) {
        std::vector<std::string> argv = {"xdotool"};
        argv.insert(argv.end(), args.begin(), args.end());
        const int code = viewtest::run(argv, {{"DISPLAY", xvfb->display()}}, scratch.dir() / "xdo.out",
                                       scratch.dir() / "xdo.err", kSeenSeconds);
        if (must_succeed) {
            EXPECT_EQ(code, 0) << "xdotool " << args[0] << ": " << viewtest::slurp(scratch.dir() / "xdo.err");
        }
        std::string out = viewtest::slurp(scratch.dir() / "xdo.out");
        while (!out.empty() && (out.back() == '\n' || out.back() == ' ')) out.pop_back();
        return out;
    }

    // `view` on the test's panel, or with `more` alone naming what it opens (`on_panel` false).
    void start(const std::vector<std::string>& more = {}, std::optional<std::string> render_driver = std::nullopt,
               bool on_panel = true) {
        std::vector<std::string> argv = {WEX_WEXPANEL, "view",    "--scale",
                                         "1",          "--shots", (scratch.dir() / "shots").string()};
        if (on_panel) argv.insert(argv.begin() + 2, {"--panel", panel.string()});
        argv.insert(argv.end(), more.begin(), more.end());
        view = std::make_unique<Child>(
            argv,
            std::map<std::string, std::optional<std::string>>{{"DISPLAY", xvfb->display()},
                                                              {"WAYLAND_DISPLAY", std::nullopt},
                                                              {"SDL_VIDEODRIVER", std::nullopt},
                                                              {"SDL_RENDER_DRIVER", render_driver},
                                                              {"SDL_FRAMEBUFFER_ACCELERATION", std::nullopt},
                                                              {"ASAN_OPTIONS", "detect_leaks=0"},
                                                              {"XDG_CONFIG_HOME", (scratch.dir() / "config").string()}},
            scratch.dir() / "view.out", scratch.dir() / "view.err");
        ASSERT_TRUE(said("view: ", kStartSeconds)) << view->err();
        // The window by its process: no other test's window can answer.
        ASSERT_TRUE(wait_for(
            [&] {
                window = xdo({"search", "--all", "--onlyvisible", "--pid", std::to_string(view->pid()), "--name",
                              "^wexpanel view"},
                             false);
                if (auto nl = window.find('\n'); nl != std::string::npos) window.erase(nl);
                return !window.empty();
            },
            kStartSeconds));
    }

    // Waits until the window's log holds `text` (from `from` on).
    bool said(const std::string& text, double seconds, size_t from = 0) {
        return wait_for(
            [&] {
                const std::string out = view->out();
                return out.size() > from && out.find(text, from) != std::string::npos;
            },
            seconds);
    }

    // Presses S and returns the picture it saved.
    std::vector<uint8_t> shot(Image* image_out = nullptr) {
        const size_t from = view->out().size();
        xdo({"key", "--window", window, "s"});
        std::string path;
        const bool saved = wait_for(
            [&] {
                const std::string out = view->out().substr(std::min(from, view->out().size()));
                const auto at = out.find("saved ");
                if (at == std::string::npos || out.find('\n', at) == std::string::npos) return false;
                path = out.substr(at + 6, out.find('\n', at) - at - 6);
                return true;
            },
            kSeenSeconds);
        EXPECT_TRUE(saved) << view->out();
        if (!saved) return {};
        cairo_surface_t* s = cairo_image_surface_create_from_png(path.c_str());
        EXPECT_EQ(cairo_surface_status(s), CAIRO_STATUS_SUCCESS) << path;
        Image image(cairo_image_surface_get_width(s), cairo_image_surface_get_height(s));
        cairo_t* cr = cairo_create(image.surface());
        cairo_set_source_surface(cr, s, 0, 0);
        cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
        cairo_paint(cr);
        cairo_destroy(cr);
        cairo_surface_destroy(s);
        std::vector<uint8_t> bytes = image.bytes();
        if (image_out) *image_out = std::move(image);
        return bytes;
    }

    // The panel as a fresh session paints it with the bug at `bug` knots.
    std::vector<uint8_t> expected(double bug) {
        view::Session s(art(), {panel.string(), "", "", ""});
        s.host().sim().set("airspeed_bug", bug);
        for (int i = 0; i < 10; ++i) s.advance_wall(0.5);
        const Renderer renderer(art());
        view::Painter painter(renderer, art());
        painter.paint(s, view::fit_panel(s.window().width, s.window().height, 0, 0, 1.0), {});
        return painter.image()->bytes();
    }

    int count_in(const std::string& what, size_t from) {
        return viewtest::count_of(view->out().substr(std::min(from, view->out().size())), what);
    }

    Scratch scratch{::testing::UnitTest::GetInstance()->current_test_info()->name()};
    fs::path panel;
    std::unique_ptr<Child> view;
    std::string window;
};

// A request about a window that is gone ends an Xlib program unless its
// error is passed over: the window passes it over, and closes as asked.
TEST_F(ViewOnX, ARequestAboutAGoneWindowDoesNotEndTheProgram) {
    const auto in_child = [](bool passed_over) {
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::freopen("/dev/null", "w", stderr);
            ::_exit(viewtest::ask_about_a_gone_window(xvfb->display(), passed_over));
        }
        int status = 0;
        ::waitpid(pid, &status, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    };
    EXPECT_EQ(in_child(false), 1) << "Xlib's own handler ends the program";
    EXPECT_EQ(in_child(true), 0);
}

TEST_F(ViewOnX, ClickingTheKnobSendsItsEventAndRepaintsTheBug) {
    start();
    const double bug = find_token("airspeed_bug")->default_value;
    const std::vector<uint8_t> before = shot();
    EXPECT_EQ(before, expected(bug)) << "the first picture is not the panel at rest";

    const size_t from = view->out().size();
    xdo({"mousemove", "--window", window, std::to_string(kBugUpX), std::to_string(kBugUpY)});
    EXPECT_TRUE(said("pointer up/down", kSeenSeconds, from)) << view->out();
    xdo({"click", "1"});
    ASSERT_TRUE(said("release WEXAirspeed rectangle 4 after ", kSeenSeconds, from)) << view->out();
    // A click is short, but on a loaded machine the release may come after a repeat.
    const int sent = count_in("key 0x10168 airspeed_bug_up parameter 1", from);
    EXPECT_GE(sent, 1) << view->out();
    EXPECT_TRUE(said("after " + std::to_string(sent) + " action", 0, from)) << view->out();

    // The repainted panel is exactly the panel with the bug moved, once the bug has arrived.
    const std::vector<uint8_t> want = expected(bug + sent);
    EXPECT_NE(want, before);
    std::vector<uint8_t> got;
    EXPECT_TRUE(wait_for([&] { return (got = shot()) == want; }, kSeenSeconds));
}

// A click in the side panel, then at once on the knob: the knob's click is
// the knob's (the window once judged it by where the pointer was before).
TEST_F(ViewOnX, TheFirstKnobClickAfterTheSidePanelActs) {
    start();
    for (int i = 1; i <= 3; ++i) {
        xdo({"mousemove", "--window", window, "700", "8"});
        xdo({"click", "1"});
        xdo({"mousemove", "--window", window, std::to_string(kBugUpX), std::to_string(kBugUpY), "click", "1"});
        ASSERT_TRUE(wait_for([&] { return count_in("press WEXAirspeed rectangle 4", 0) == i; }, kSeenSeconds))
            << view->out();
    }
}

// Xvfb's OpenGL is Mesa's, rasterised by the processor: the window draws with
// SDL's software renderer instead, unless a renderer is asked for by name.
// Either way the panel is the same picture.
TEST_F(ViewOnX, OnASoftwareOpenGLTheWindowDrawsInSoftwareUnlessARendererIsNamed) {
    const double bug = find_token("airspeed_bug")->default_value;
    for (const auto& [driver, drawn_by] :
         std::vector<std::pair<std::optional<std::string>, std::string>>{{std::nullopt, "drawn by software\n"},
                                                                         {"opengl", "drawn by opengl\n"}}) {
        SCOPED_TRACE(driver.value_or("(none named)"));
        start({}, driver);
        EXPECT_TRUE(said(drawn_by, kSeenSeconds)) << view->out();
        EXPECT_EQ(shot(), expected(bug));
        xdo({"keydown", "--window", window, "Escape"}, false);
        xdo({"keyup", "Escape"}, false);
        EXPECT_EQ(view->wait(kSeenSeconds), std::optional<int>(0)) << view->out() << view->err();
    }
    view.reset();
}

TEST_F(ViewOnX, HoldingTheKnobForASecondRepeatsTenTimesASecond) {
    start();
    xdo({"mousemove", "--window", window, std::to_string(kBugUpX), std::to_string(kBugUpY)});
    const size_t from = view->out().size();
    const auto pressed = std::chrono::steady_clock::now();
    xdo({"mousedown", "1"});
    ASSERT_TRUE(said("press WEXAirspeed rectangle 4 (acted 1)", kSeenSeconds, from)) << view->out();
    std::this_thread::sleep_until(pressed + std::chrono::seconds(1));
    xdo({"mouseup", "1"});
    const double held = std::chrono::duration<double>(std::chrono::steady_clock::now() - pressed).count();
    ASSERT_TRUE(said(" actions\n", kSeenSeconds, from)) << view->out();
    const std::string out = view->out().substr(from);
    std::smatch m;
    ASSERT_TRUE(std::regex_search(out, m, std::regex("release WEXAirspeed rectangle 4 after (\\d+) actions")));
    const int actions = std::stoi(m[1]);
    // Every action is one key event in the log, and they come at the host's
    // rate: one at the press and one per tenth of a second held. The window
    // sees the press and release later than xdotool sends them, never earlier.
    EXPECT_EQ(count_in("key 0x10168 airspeed_bug_up parameter 1", from), actions) << out;
    EXPECT_GE(actions, 7) << "held " << held << " s";
    EXPECT_LE(actions, 1 + static_cast<int>(held * 10) + 2) << "held " << held << " s";
}

TEST_F(ViewOnX, RewritingThePanelShowsTheGoodOneAndKeepsItWhenTheNextIsBroken) {
    start();
    // Good: wider, another colour, the gauge moved right.
    size_t from = view->out().size();
    viewtest::save(panel, "[Window00]\nsize_mm=566,466\nbackground_color=200,10,10\ngauge00=WEX!WEXAirspeed, 100, 0\n");
    ASSERT_TRUE(said("reloaded " + panel.string(), kSeenSeconds, from)) << view->out();
    Image good(1, 1);
    const std::vector<uint8_t> good_bytes = shot(&good);
    ASSERT_EQ(good.width(), 566);
    EXPECT_EQ(good.argb(50, 233), 0xffc80a0au);  // the new panel colour, left of the gauge
    EXPECT_NE(good.argb(100 + 233, 233), 0xffc80a0au);

    // Broken: a misspelt gauge on line 3.
    from = view->out().size();
    viewtest::save(panel, "[Window00]\nsize_mm=466,466\ngauge00=WEX!WEXAirspeeed, 0, 0\n");
    ASSERT_TRUE(said("error: " + panel.string() + ":3: ", kSeenSeconds, from)) << view->out();
    EXPECT_TRUE(said("(keeping the last good one)", 0, from));
    std::string title;
    EXPECT_TRUE(wait_for(
        [&] {
            return (title = xdo({"getwindowname", window})).find("error: " + panel.string() + ":3:") !=
                   std::string::npos;
        },
        kSeenSeconds))
        << title;
    EXPECT_EQ(shot(), good_bytes) << "the last good panel is not what the window shows";

    // Mended: the error goes.
    from = view->out().size();
    viewtest::save(panel, kAirspeedPanel);
    ASSERT_TRUE(said("reloaded " + panel.string(), kSeenSeconds, from)) << view->out();
    EXPECT_TRUE(wait_for(
        [&] {
            return xdo({"getwindowname", window}).find("error") == std::string::npos;
        },
        kSeenSeconds));
    Image mended(1, 1);
    shot(&mended);
    EXPECT_EQ(mended.width(), 466);
}

// [SECTION] The designer's tools ------------------------------------------------------

// The airspeed indicator in a file written elsewhere: a comment, CRLF endings,
// another module's gauge, a key the workbench does not know.
const char* kDesignerPanel =
    "// made on another machine\r\n"
    "[Window00]\r\n"
    "size_mm=700,500\r\n"
    "zoom=1     ; not ours\r\n"
    "gauge00=WEX!WEXAirspeed,   0,  0   // the speed\r\n"
    "gauge01=Other!Clock,     550, 10, 120\r\n";

// The file with line `n` (from 1) replaced.
std::string with_line(const std::string& text, size_t n, const std::string& line) {
    size_t at = 0;
    for (size_t i = 1; i < n; ++i) at = text.find('\n', at) + 1;
    return text.substr(0, at) + line + text.substr(text.find('\n', at) + 1);
}

TEST_F(ViewOnX, DraggingAGaugeInEditModeAndSavingChangesOnlyItsLine) {
    viewtest::save(panel, kDesignerPanel);
    start({"--edit"});
    ASSERT_TRUE(said("edit mode", kSeenSeconds)) << view->out();
    size_t from = view->out().size();
    xdo({"mousemove", "--window", window, "200", "200"});
    xdo({"mousedown", "1"});
    ASSERT_TRUE(said("select gauge00=WEX!WEXAirspeed, 0, 0", kSeenSeconds, from)) << view->out();
    for (int step = 1; step <= 4; ++step)
        xdo({"mousemove", "--window", window, std::to_string(200 + 10 * step), std::to_string(200 + 15 * step)});
    xdo({"mouseup", "1"});
    ASSERT_TRUE(said("edit: gauge00=WEX!WEXAirspeed, 40, 60\n", kSeenSeconds, from)) << view->out();
    // The clicks went to the layout, not to the gauge.
    EXPECT_EQ(count_in(" key ", from), 0) << view->out();
    EXPECT_EQ(viewtest::slurp(panel), kDesignerPanel) << "written before Ctrl+S";

    from = view->out().size();
    xdo({"key", "--window", window, "ctrl+s"});
    ASSERT_TRUE(said("saved panel " + panel.string(), kSeenSeconds, from)) << view->out();
    EXPECT_EQ(viewtest::slurp(panel),
              with_line(kDesignerPanel, 5, "gauge00=WEX!WEXAirspeed,  40, 60   // the speed\r\n"));
    // Our own save is not taken for someone else's: two nudges later, no reload.
    xdo({"key", "--window", window, "Right"});
    ASSERT_TRUE(said("edit: gauge00=WEX!WEXAirspeed, 41, 60\n", kSeenSeconds, from)) << view->out();
    xdo({"key", "--window", window, "shift+Down"});
    ASSERT_TRUE(said("edit: gauge00=WEX!WEXAirspeed, 41, 70\n", kSeenSeconds, from)) << view->out();
    EXPECT_EQ(count_in("reloaded", from) + count_in("changed on disk", from), 0) << view->out();
    // Undone twice, the file's line again: nothing left unsaved.
    xdo({"key", "--window", window, "ctrl+z"});
    xdo({"key", "--window", window, "ctrl+z"});
    ASSERT_TRUE(wait_for([&] { return count_in("edit: undo", from) == 2; }, kSeenSeconds)) << view->out();
    EXPECT_TRUE(wait_for([&] { return xdo({"getwindowname", window}).find(" *") == std::string::npos; }, kSeenSeconds));
}

// A panel made from nothing: the window shows its empty main window at the
// size asked for, says in its title that nothing is written yet, and the
// first Ctrl+S writes the whole panel.cfg.
TEST_F(ViewOnX, ANewPanelIsWrittenWholeByTheFirstSave) {
    const fs::path fresh = scratch.dir() / "new" / "panel.cfg";
    fs::create_directories(fresh.parent_path());
    start({"--edit", "--new", fresh.string(), "--size", "500x300"}, std::nullopt, false);
    ASSERT_TRUE(said("view: " + fresh.string() + " (Main Panel), panel 500x300 at 0,0 scale 1", kSeenSeconds))
        << view->out();
    ASSERT_TRUE(said("edit mode", kSeenSeconds)) << view->out();
    EXPECT_NE(xdo({"getwindowname", window}).find("(new, not written yet)"), std::string::npos);
    EXPECT_FALSE(fs::exists(fresh));
    xdo({"mousemove", "--window", window, "100", "100"});
    xdo({"key", "--window", window, "ctrl+s"});
    ASSERT_TRUE(said("saved panel " + fresh.string(), kSeenSeconds)) << view->out();
    EXPECT_EQ(viewtest::slurp(fresh),
              "[Window Titles]\nWindow00=Main Panel\n\n[Window00]\nsize_mm=500,300\nposition=0\n"
              "visible=1\nident=MAIN_PANEL\n");
    EXPECT_TRUE(wait_for(
        [&] {
            return xdo({"getwindowname", window}).find("(new") == std::string::npos;
        },
        kSeenSeconds));
    // Kept in the recent panels of the test's own config folder.
    EXPECT_NE(viewtest::slurp(scratch.dir() / "config" / "wexpanel" / "recent-panels").find(fresh.string()),
              std::string::npos);
}

// Esc with unsaved edits asks in the window; Esc again (after its release,
// as a keyboard sends it) discards, and the file stays as it was.
TEST_F(ViewOnX, EscWithUnsavedEditsAsksAndEscAgainDiscards) {
    viewtest::save(panel, kDesignerPanel);
    start({"--edit"});
    ASSERT_TRUE(said("edit mode", kSeenSeconds)) << view->out();
    xdo({"mousemove", "--window", window, "200", "200", "click", "1"});
    ASSERT_TRUE(said("select gauge00", kSeenSeconds)) << view->out();
    xdo({"key", "--window", window, "Right"});
    ASSERT_TRUE(said("edit: gauge00=WEX!WEXAirspeed, 1, 0\n", kSeenSeconds)) << view->out();
    xdo({"key", "--window", window, "Escape"});
    ASSERT_TRUE(said("closing asked (Esc) with unsaved edits", kSeenSeconds)) << view->out();
    EXPECT_FALSE(view->poll().has_value()) << "closed without asking";
    xdo({"keydown", "--window", window, "Escape"});
    xdo({"keyup", "Escape"}, false);
    EXPECT_TRUE(said("discarded the unsaved edits", kSeenSeconds)) << view->out();
    EXPECT_EQ(view->wait(kSeenSeconds), std::optional<int>(0)) << view->err();
    EXPECT_EQ(viewtest::slurp(panel), kDesignerPanel);
    view.reset();
}

TEST_F(ViewOnX, AnOutsideChangeDuringUnsavedEditsAsksWhichToKeep) {
    viewtest::save(panel, kDesignerPanel);
    start({"--edit"});
    ASSERT_TRUE(said("edit mode", kSeenSeconds)) << view->out();
    auto nudge = [&](size_t from) {
        xdo({"mousemove", "--window", window, "200", "200"});
        xdo({"click", "1"});
        ASSERT_TRUE(said("select gauge00", kSeenSeconds, from)) << view->out();
        xdo({"key", "--window", window, "Right"});
        ASSERT_TRUE(said("edit: gauge00=WEX!WEXAirspeed, 1, 0\n", kSeenSeconds, from)) << view->out();
    };
    size_t from = view->out().size();
    nudge(from);
    // Someone else moves the clock: asked, and T takes their file.
    const std::string theirs = with_line(kDesignerPanel, 6, "gauge01=Other!Clock,     500, 10, 120\r\n");
    viewtest::save(panel, theirs);
    ASSERT_TRUE(said("the panel changed on disk during unsaved edits", kSeenSeconds, from)) << view->out();
    xdo({"key", "--window", window, "t"});
    ASSERT_TRUE(said("took the file", kSeenSeconds, from)) << view->out();
    ASSERT_TRUE(said("reloaded " + panel.string(), kSeenSeconds, from)) << view->out();
    EXPECT_EQ(viewtest::slurp(panel), theirs);

    // Again, and K keeps ours: the save then writes our line into the file
    // as they left it, their change to the clock's line kept.
    from = view->out().size();
    nudge(from);
    viewtest::save(panel, kDesignerPanel);
    ASSERT_TRUE(said("the panel changed on disk during unsaved edits", kSeenSeconds, from)) << view->out();
    xdo({"key", "--window", window, "k"});
    ASSERT_TRUE(said("kept the edits", kSeenSeconds, from)) << view->out();
    xdo({"key", "--window", window, "ctrl+s"});
    ASSERT_TRUE(said("saved panel " + panel.string(), kSeenSeconds, from)) << view->out();
    EXPECT_EQ(viewtest::slurp(panel),
              with_line(kDesignerPanel, 5, "gauge00=WEX!WEXAirspeed,   1,  0   // the speed\r\n"));
}

TEST_F(ViewOnX, ThreeRecordedKnobClicksPlayBackAsTheSameKeyEventsAtTheSameTimes) {
    const fs::path recording = scratch.dir() / "clicks.toml";
    start({"--record", recording.string()});
    ASSERT_TRUE(said("recording to " + recording.string(), kSeenSeconds)) << view->out();
    xdo({"mousemove", "--window", window, std::to_string(kBugUpX), std::to_string(kBugUpY)});
    for (int i = 1; i <= 3; ++i) {
        xdo({"click", "1"});
        ASSERT_TRUE(wait_for([&] { return count_in("release WEXAirspeed rectangle 4", 0) == i; }, kSeenSeconds))
            << view->out();
    }
    xdo({"keydown", "--window", window, "Escape"});
    xdo({"keyup", "Escape"}, false);
    ASSERT_TRUE(said("recorded 3 events to " + recording.string(), kSeenSeconds)) << view->out();
    ASSERT_EQ(view->wait(kSeenSeconds), std::optional<int>(0)) << view->err();
    const std::string out = view->out();
    view.reset();

    // The live session's key events, as it logged them.
    std::vector<std::string> live;
    const std::regex line("([0-9.]+ key [^\n]*) \\(\\w+\\)\n");
    for (auto it = std::sregex_iterator(out.begin(), out.end(), line); it != std::sregex_iterator(); ++it)
        live.push_back((*it)[1]);
    ASSERT_GE(live.size(), 3u) << out;

    // Played back: the same events at the same times, in the same words.
    const Scenario scenario = Scenario::load(recording);
    EXPECT_EQ(scenario.events().size(), 3u);
    view::Session played(art(), {panel.string(), "", "", recording.string()});
    played.seek(scenario.length());
    std::vector<std::string> again;
    for (const KeyEventRecord& r : played.host().sim().key_log()) {
        char time[32];
        std::snprintf(time, sizeof time, "%.2f", r.time);
        again.push_back(std::string(time) + " key " + key_event_line(r.event, r.parameter));
    }
    EXPECT_EQ(again, live) << viewtest::slurp(recording);
}

}  // namespace
