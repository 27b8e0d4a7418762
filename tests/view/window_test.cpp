// `wexpanel view` as a program, without a real display: SDL's dummy driver
// runs the whole window loop; without any display it refuses in one line.
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/support/scratch.h"

namespace {

using viewtest::Scratch;
namespace fs = std::filesystem;

struct Outcome {
    int code;
    std::string out, err;
};

Outcome view(const Scratch& s, std::vector<std::string> args,
             const std::map<std::string, std::optional<std::string>>& env) {
    args.insert(args.begin(), {WEX_WEXPANEL, "view"});
    // The window's libraries keep a few allocations to the end on purpose.
    auto e = env;
    e["ASAN_OPTIONS"] = "detect_leaks=0";
    // The recent panels are kept in the scratch folder, not the user's own.
    e["XDG_CONFIG_HOME"] = (s.dir() / "config").string();
    const int code = viewtest::run(args, e, s.dir() / "out", s.dir() / "err");
    return {code, viewtest::slurp(s.dir() / "out"), viewtest::slurp(s.dir() / "err")};
}

const std::map<std::string, std::optional<std::string>> kNoDisplay = {{"DISPLAY", std::nullopt},
                                                                      {"WAYLAND_DISPLAY", std::nullopt},
                                                                      {"SDL_VIDEODRIVER", std::nullopt}};

TEST(ViewWindow, WithoutADisplayItSaysSoInOneLine) {
    Scratch s("nodisplay");
    const Outcome r = view(s, {"--gauge", "WEXAirspeed"}, kNoDisplay);
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(
        r.err,
        "wexpanel: view needs a display: neither DISPLAY nor WAYLAND_DISPLAY is set (render and play need none)\n");
    EXPECT_TRUE(r.out.empty());
    // An empty variable is no display either.
    auto empty = kNoDisplay;
    empty["DISPLAY"] = "";
    EXPECT_EQ(view(s, {"--gauge", "WEXAirspeed"}, empty).code, 1);
}

// A display named that does not answer is no display: SDL's drivers with no
// screen are taken only when asked for by name, so the window never runs unseen.
TEST(ViewWindow, ADisplayThatDoesNotAnswerIsNoDisplay) {
    Scratch s("deaddisplay");
    auto dead = kNoDisplay;
    dead["DISPLAY"] = ":59999";
    const Outcome r = view(s, {"--gauge", "WEXAirspeed", "--quit-after", "30"}, dead);
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(
        r.err,
        "wexpanel: view needs a display: DISPLAY=:59999 does not answer (no display server there?; render and play "
        "need none)\n");
    EXPECT_TRUE(r.out.empty()) << r.out;
}

TEST(ViewWindow, UsageMistakesComeBeforeTheDisplay) {
    Scratch s("usage");
    const fs::path panel = s.write("panel.cfg", "[Window00]\ngauge00=WEX!WEXAirspeed, 0, 0\n");
    struct Case {
        std::vector<std::string> args;
        const char* says;
    } cases[] = {
        {{}, "give either --gauge NAME or --panel"},
        {{"--gauge", "WEXAirspeed", "--panel", panel.string()}, "give either"},
        {{"--gauge", "WEXAirspeed", "--window", "1"}, "--window goes with --panel"},
        {{"--gauge", "WEXAirspeed", "--scale", "20"}, "--scale 20"},
        {{"--demo", "--gauge", "WEXAirspeed"}, "--demo is the demo panel"},
    };
    for (const Case& c : cases) {
        const Outcome r = view(s, c.args, kNoDisplay);
        EXPECT_EQ(r.code, 2) << c.says;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
    }
}

// --new never replaces a file: one there is refused, with the way to open
// it, before any window; so are a folder that is not there and a size that
// is no size.
TEST(ViewWindow, ANewPanelNeverGoesOverAFileThere) {
    Scratch s("new");
    const std::string kept = "[Window00]\nsize_mm=10,10\n";
    const fs::path there = s.write("panel.cfg", kept);
    const std::string fresh = (s.dir() / "fresh.cfg").string();
    struct Case {
        std::vector<std::string> args;
        const char* says;
    } cases[] = {
        {{"--edit", "--new", there.string()}, ": the file exists already: not replaced (open it with --panel "},
        {{"--new", (s.dir() / "none" / "panel.cfg").string()}, ": no folder "},
        {{"--new", fresh, "--size", "0x768"}, "expected WIDTHxHEIGHT"},
        {{"--new", fresh, "--size", "1024"}, "expected WIDTHxHEIGHT"},
        {{"--new", fresh, "--size", "1024x768x2"}, "expected WIDTHxHEIGHT"},
        {{"--new", fresh, "--size", "9000x10"}, "expected WIDTHxHEIGHT"},
        {{"--new", fresh, "--panel", there.string()}, "leave out --panel"},
        {{"--panel", there.string(), "--size", "100x100"}, "--size goes with --new"},
    };
    for (const Case& c : cases) {
        const Outcome r = view(s, c.args, {{"SDL_VIDEODRIVER", "dummy"}});
        EXPECT_EQ(r.code, 2) << c.says << r.out;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
        EXPECT_TRUE(r.out.empty()) << r.out;
    }
    EXPECT_EQ(viewtest::slurp(there), kept);
    EXPECT_FALSE(fs::exists(fresh));
    // Closed untouched, a new panel leaves nothing behind.
    const Outcome r =
        view(s, {"--edit", "--new", fresh, "--size", "640x480", "--quit-after", "0.5"}, {{"SDL_VIDEODRIVER", "dummy"}});
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_NE(r.out.find("panel 640x480 at"), std::string::npos) << r.out;
    EXPECT_FALSE(fs::exists(fresh));
    EXPECT_FALSE(fs::exists(fresh + ".recovery"));
    EXPECT_EQ(std::distance(fs::directory_iterator(s.dir()), fs::directory_iterator()), 3) << "panel.cfg, out, err";
}

TEST(ViewWindow, TheLoopRunsOnTheDummyDriverAndClosesWhenAsked) {
    Scratch s("dummy");
    const fs::path panel = s.write("panel.cfg", "[Window00]\nsize_mm=700,466\ngauge00=WEX!WEXAirspeed, 0, 0\n");
    const Outcome r = view(s, {"--panel", panel.string(), "--quit-after", "0.5"}, {{"SDL_VIDEODRIVER", "dummy"}});
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_NE(r.out.find("view: " + panel.string() + " (Window00), panel 700x466 at 0,0 scale"), std::string::npos)
        << r.out;
    // A panel that does not load opens the window with the error and waits
    // for it to be mended; closed before then, the failure stands, with file and line.
    const fs::path bad = s.write("bad.cfg", "[Window00]\ngauge00=WEX!WEXAirspeeed, 0, 0\n");
    const Outcome b = view(s, {"--panel", bad.string(), "--quit-after", "0.5"}, {{"SDL_VIDEODRIVER", "dummy"}});
    EXPECT_EQ(b.code, 1);
    EXPECT_EQ(b.err.rfind("wexpanel: " + bad.string() + ":2: ", 0), 0u) << b.err;
    EXPECT_NE(b.out.find("error: " + bad.string() + ":2: "), std::string::npos) << b.out;
    EXPECT_NE(b.out.find("(waiting for the file to be mended)"), std::string::npos) << b.out;
}

// At rest (no scenario, nothing touched) the window presents a frame only
// when what it shows changes: the first frames, then the side panel's clock
// once a second. SDL's dummy driver saves each present as a picture.
TEST(ViewWindow, AtRestOnlyAChangeIsPresented) {
    Scratch s("rest");
    const std::string command =
        "cd '" + s.dir().string() + "' && exec '" + WEX_WEXPANEL + "' view --gauge WEXVSI --quit-after 2.5";
    const int code = viewtest::run({"sh", "-c", command},
                                   {{"SDL_VIDEODRIVER", "dummy"},
                                    {"SDL_VIDEO_DUMMY_SAVE_FRAMES", "1"},
                                    {"ASAN_OPTIONS", "detect_leaks=0"}},
                                   s.dir() / "out", s.dir() / "err");
    ASSERT_EQ(code, 0) << viewtest::slurp(s.dir() / "err");
    std::vector<fs::path> presents;
    for (const auto& e : fs::directory_iterator(s.dir()))
        if (e.path().extension() == ".bmp") presents.push_back(e.path());
    std::sort(presents.begin(), presents.end());
    // 0 s, 1 s and 2 s on the side panel's clock at least; 18 ticks a second
    // would be some 45 presents.
    EXPECT_GE(presents.size(), 3u);
    EXPECT_LE(presents.size(), 8u);
    for (size_t i = 1; i < presents.size(); ++i)
        EXPECT_FALSE(viewtest::slurp(presents[i]) == viewtest::slurp(presents[i - 1]))
            << presents[i] << " shows what the present before it showed";
}

TEST(ViewWindow, APanelBrokenAtTheStartIsShownOnceMended) {
    Scratch s("mended");
    const fs::path panel = s.write("panel.cfg", "[Window00]\ngauge00=WEX!WEXAirspeeed, 0, 0\n");
    viewtest::Child view({WEX_WEXPANEL, "view", "--panel", panel.string(), "--quit-after", "60"},
                         {{"SDL_VIDEODRIVER", "dummy"}, {"ASAN_OPTIONS", "detect_leaks=0"}}, s.dir() / "out",
                         s.dir() / "err");
    ASSERT_TRUE(
        viewtest::wait_for([&] { return view.out().find("(waiting for the file to be mended)") != std::string::npos; },
                           30))
        << view.out() << view.err();
    EXPECT_FALSE(view.poll().has_value()) << "it did not wait";
    viewtest::save(panel, "[Window00]\nsize_mm=700,466\ngauge00=WEX!WEXAirspeed, 0, 0\n");
    EXPECT_TRUE(viewtest::wait_for(
        [&] { return view.out().find("view: " + panel.string() + " (Window00), panel 700x466") != std::string::npos; },
        30))
        << view.out() << view.err();
}

// A frame that cannot be drawn (here a needle's picture is missing) shows as a
// broken file does, said once, and the window carries on until it is closed.
TEST(ViewWindow, ADrawingFailureKeepsTheWindowOpen) {
    Scratch s("drawfail");
    fs::copy(WEX_ART_DIR, s.dir() / "bmp");
    fs::remove(s.dir() / "bmp" / "0x1109.bmp");
    const int code = viewtest::run({WEX_WEXPANEL, "--bitmaps", (s.dir() / "bmp").string(), "view", "--gauge",
                                    "WEXAirspeed", "--quit-after", "0.5"},
                                   {{"SDL_VIDEODRIVER", "dummy"}, {"ASAN_OPTIONS", "detect_leaks=0"}}, s.dir() / "out",
                                   s.dir() / "err");
    const Outcome r{code, viewtest::slurp(s.dir() / "out"), viewtest::slurp(s.dir() / "err")};
    EXPECT_EQ(r.code, 0) << r.err;
    const std::string said = "error: WEXAirspeed: element 2 needs bitmap 0x1109";
    EXPECT_NE(r.out.find(said), std::string::npos) << r.out;
    EXPECT_EQ(viewtest::count_of(r.out, said), 1) << r.out;
    EXPECT_NE(r.out.find("(keeping the last good frame)"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("closing: --quit-after"), std::string::npos) << r.out;
}

// --record is checked at the start, as --frames is: a folder where nothing
// can be written ends the run before the window opens.
TEST(ViewWindow, ARecordingThatCouldNotBeWrittenIsRefusedAtTheStart) {
    Scratch s("recordcheck");
    const Outcome r = view(s, {"--gauge", "WEXAirspeed", "--record", "/proc/wex-recording.toml", "--quit-after", "5"},
                           {{"SDL_VIDEODRIVER", "dummy"}});
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find("--record /proc/wex-recording.toml: cannot write in /proc"), std::string::npos) << r.err;
    EXPECT_TRUE(r.out.empty()) << r.out;
}

// Stopped by a signal (a terminal closed: SIGHUP), the window still writes
// its recording, and says so.
TEST(ViewWindow, ASignalStillWritesTheRecording) {
    for (const int sig : {SIGHUP, SIGTERM, SIGINT}) {
        Scratch s("recordsignal" + std::to_string(sig));
        const fs::path rec = s.dir() / "take.toml";
        viewtest::Child v({WEX_WEXPANEL, "view", "--gauge", "WEXAirspeed", "--record", rec.string(), "--quit-after",
                           "60"},
                          {{"SDL_VIDEODRIVER", "dummy"}, {"ASAN_OPTIONS", "detect_leaks=0"}}, s.dir() / "out",
                          s.dir() / "err");
        ASSERT_TRUE(viewtest::wait_for([&] { return v.out().find("recording to ") != std::string::npos; }, 30))
            << v.out();
        kill(v.pid(), sig);
        EXPECT_EQ(v.wait(30), std::optional<int>(128 + sig)) << v.out() << v.err();
        EXPECT_NE(v.out().find("recorded 0 events to " + rec.string()), std::string::npos) << v.out();
        EXPECT_TRUE(fs::exists(rec)) << sig;
    }
}

}  // namespace
