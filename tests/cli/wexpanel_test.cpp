// The wexpanel command run as a program: what it writes, its exit codes, and
// for each bad input a one-line reason on stderr and no file written.
#include <gtest/gtest.h>

#include <cairo.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <random>
#include <thread>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/mounts.h"
#include "tests/support/program.h"
#include "module/registry.h"

namespace {

namespace fs = std::filesystem;

using testprogram::Outcome;
using testprogram::slurp;

// Fixture for the command tests. Each test starts the program with its working folder at `dir`, so
// a relative name such as "a.png" in the arguments is the file the test later reads as dir /
// "a.png". Inputs go in with write(). Runs that must be signalled midway use start() with a wait
// of their own, the others use run().
class Wexpanel : public testprogram::ProgramTest {
protected:
    Wexpanel() : ProgramTest("wexpanel-") {}

    // Files in the test folder other than the inputs it wrote.
    std::vector<std::string> outputs(const std::vector<std::string>& inputs) {
        // The walk goes down into subfolders and lists folders as well as files, so an empty
        // folder left behind counts as an output. A caller must therefore name each input folder
        // and each file inside it: "full" and "full/frame_00000.png" are two entries. Names are
        // compared relative to `dir`.
        std::vector<std::string> found;
        for (const auto& e : fs::recursive_directory_iterator(dir)) {
            const std::string name = fs::relative(e.path(), dir).string();
            if (std::find(inputs.begin(), inputs.end(), name) == inputs.end()) found.push_back(name);
        }
        // An empty result means the run wrote nothing new. A changed input isn't noticed here,
        // since the contents aren't read; tests that care about that compare the bytes themselves.
        return found;
    }
};

using testmount::mount_tmpfs;

// rfind with position 0 can match at the start and nowhere else, so this is a prefix test against
// the eight-byte PNG signature. An empty string gives false. It says nothing about the rest of the
// file; png_pixels below decodes one.
bool is_png(const std::string& bytes) { return bytes.rfind("\x89PNG\r\n\x1a\n", 0) == 0; }

// A valid panel shared by many tests. Its window is 700 by 500, which
// RendersPanelsWithAndWithoutAScenario checks as pixels in the PNG header. OutputsFollowOneRule
// also compares the file on disk with this string to prove that a refused run left it untouched.
const char* kGoodPanel =
    "[Window Titles]\nWindow00=Main\n\n[Window00]\nsize_mm=700,500\nvisible=1\n"
    "gauge00=WEX!WEXAirspeed, 0, 0, 233\ngauge01=WEX!WEXAutoThrottle, 300, 10\n";

// Airspeed is set to 40 at 0, starts rising at 0.5 and reaches 140 at 1.5. The last event changes
// nothing but makes the flight two seconds long. The frame counts in the tests rest on that
// length: both ends are drawn, so F frames a second give 2F + 1 files, 3 at 1, 5 at 2, 9 at 4 and
// 21 at 10.
const char* kGoodScenario =
    "[[event]]\ntime = 0\nset = { airspeed = 40 }\n\n"
    "[[event]]\ntime = 0.5\nramp = { airspeed = 140 }\nover = 1\n\n"
    "[[event]]\ntime = 2\n";

TEST_F(Wexpanel, RendersAGaugeToPngTheSameEveryTime) {
    // The expected output is exact: the written file's name on stdout and nothing on stderr, so a
    // stray warning or progress line fails the test.
    const Outcome a = run({"render", "--gauge", "WEXAirspeed", "--set", "airspeed=120", "-o", "a.png"});
    ASSERT_EQ(a.code, 0) << a.err;
    EXPECT_EQ(a.out, "a.png\n");
    EXPECT_EQ(a.err, "");
    // 61 is the number that `list --tokens` prints beside airspeed, so this run must be the same
    // request as the one before it.
    const Outcome b = run({"render", "--gauge", "WEXAirspeed", "--set", "61=120", "-o", "b.png"});
    ASSERT_EQ(b.code, 0) << b.err;
    const std::string png = slurp(dir / "a.png");
    EXPECT_TRUE(is_png(png));
    EXPECT_EQ(png, slurp(dir / "b.png"));  // the token by name or number, the same bytes
    // The control for the comparison above: a render that ignored --set would also give equal
    // bytes for the first two runs, but it would fail here.
    const Outcome c = run({"render", "--gauge", "WEXAirspeed", "--set", "airspeed=200", "-o", "c.png"});
    ASSERT_EQ(c.code, 0) << c.err;
    EXPECT_NE(png, slurp(dir / "c.png"));
}

// The pixels of a PNG file, as Cairo reads it back.
std::vector<uint32_t> png_pixels(const fs::path& p) {
    // Cairo returns a surface object even when it can't read the file, with the failure held in
    // its status. So the status is checked before any pixel is touched, and the surface is
    // destroyed on both paths. A failed read gives an empty vector.
    cairo_surface_t* s = cairo_image_surface_create_from_png(p.c_str());
    std::vector<uint32_t> out;
    if (cairo_surface_status(s) == CAIRO_STATUS_SUCCESS) {
        const int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
        // The stride is the length of a row in bytes, padding included, and may be more than four
        // times the width. Rows are therefore found by byte offset first and cast to 32-bit pixels
        // afterwards.
        const int stride = cairo_image_surface_get_stride(s);
        for (int y = 0; y < h; ++y) {
            const auto* row =
                reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(s) + static_cast<size_t>(y) * stride);
            // In the RGB24 format the top byte of each pixel is unused and may hold anything.
            // Setting it to 0xff makes equal colours compare equal, also when one file was read as
            // RGB24 and the other as ARGB32 with full alpha.
            for (int x = 0; x < w; ++x)
                out.push_back(cairo_image_surface_get_format(s) == CAIRO_FORMAT_RGB24 ? (row[x] | 0xff000000u)
                                                                                      : row[x]);
        }
    }
    cairo_surface_destroy(s);
    return out;
}

// The level may change how hard the file is packed but not what it shows, so the test compares
// decoded pixels for equality and file sizes for order. Comparing bytes would be wrong here, as
// the two files are meant to differ.
TEST_F(Wexpanel, PngLevelTradesTimeForSizeNotPixels) {
    const Outcome fast = run({"demo", "--at", "30", "--scale", "0.5", "-o", "fast.png"});
    ASSERT_EQ(fast.code, 0) << fast.err;
    const Outcome small = run({"demo", "--at", "30", "--scale", "0.5", "--png-level", "9", "-o", "small.png"});
    ASSERT_EQ(small.code, 0) << small.err;
    const std::vector<uint32_t> a = png_pixels(dir / "fast.png");
    // Half scale gives 960 by 530. The size is asserted before the comparison because png_pixels
    // gives an empty vector for an unreadable file, and two empty vectors would compare equal.
    ASSERT_EQ(a.size(), 960u * 530u);
    EXPECT_EQ(a, png_pixels(dir / "small.png"));
    EXPECT_LT(fs::file_size(dir / "small.png"), fs::file_size(dir / "fast.png"));
    // 0 and 10 are refused while 9 was taken above, and "fast" isn't a number at all. Each must
    // end with code 2, name the option and leave no file.
    for (const char* bad : {"0", "10", "fast"}) {
        const Outcome r = run({"demo", "--png-level", bad, "-o", "bad.png"});
        EXPECT_EQ(r.code, 2) << bad;
        EXPECT_NE(r.err.find("--png-level"), std::string::npos) << r.err;
        EXPECT_FALSE(fs::exists(dir / "bad.png")) << bad;
    }
}

// Renders the same panel at rest and in flight. At 1.5 s the ramp has just finished, so the
// airspeed stands at 140 and the two files must differ; equal ones would mean the scenario had no
// effect.
TEST_F(Wexpanel, RendersPanelsWithAndWithoutAScenario) {
    write("panel.cfg", kGoodPanel);
    write("flight.toml", kGoodScenario);
    const Outcome still = run({"render", "--panel", "panel.cfg", "-o", "still.png"});
    ASSERT_EQ(still.code, 0) << still.err;
    const Outcome flown =
        run({"render", "--panel", "panel.cfg", "--scenario", "flight.toml", "--at", "1.5", "-o", "flown.png"});
    ASSERT_EQ(flown.code, 0) << flown.err;
    EXPECT_TRUE(is_png(slurp(dir / "still.png")));
    EXPECT_NE(slurp(dir / "still.png"), slurp(dir / "flown.png"));
    // The PNG is as big as the window: width and height at bytes 16..23.
    const std::string png = slurp(dir / "still.png");
    // Reads a big-endian 32-bit number. The casts matter because char may be signed: 700 is
    // 0x02BC, and the byte 0xBC taken as a signed char is -68, whose sign bits would overwrite the
    // higher bytes in the OR.
    auto be32 = [&](size_t at) {
        return (static_cast<unsigned char>(png[at]) << 24) | (static_cast<unsigned char>(png[at + 1]) << 16) |
               (static_cast<unsigned char>(png[at + 2]) << 8) | static_cast<unsigned char>(png[at + 3]);
    };
    // With the signature in bytes 0 to 7 and the chunk's length and type in 8 to 15, the IHDR data
    // starts at 16: four bytes of width, then four of height.
    EXPECT_EQ(be32(16), 700);
    EXPECT_EQ(be32(20), 500);
}

TEST_F(Wexpanel, PlaysAScenarioIntoFrames) {
    write("panel.cfg", kGoodPanel);
    write("flight.toml", kGoodScenario);
    const Outcome r = run({"play", "--scenario", "flight.toml", "--panel", "panel.cfg", "--frames", "frames", "--fps",
                           "2", "--scale", "0.25"});
    ASSERT_EQ(r.code, 0) << r.err;
    // Two seconds at two frames a second: t = 0, 0.5, 1, 1.5, 2.
    std::vector<std::string> frames;
    for (const auto& e : fs::directory_iterator(dir / "frames")) frames.push_back(e.path().filename().string());
    // A directory is listed in no fixed order, so the names are sorted before the comparison. The
    // exact list also shows that nothing but the five frames stays in the folder.
    std::sort(frames.begin(), frames.end());
    EXPECT_EQ(frames, (std::vector<std::string>{"frame_00000.png", "frame_00001.png", "frame_00002.png",
                                                "frame_00003.png", "frame_00004.png"}));
    EXPECT_NE(slurp(dir / "frames/frame_00000.png"), slurp(dir / "frames/frame_00004.png"));  // the airspeed moved
    EXPECT_NE(r.err.find("5/5 frames"), std::string::npos) << r.err;  // the progress bar ends full
}

// Frames shared out among workers must not depend on which worker drew them or in what order. One
// job gives the reference, and the runs with three and eight jobs must match it byte for byte.
TEST_F(Wexpanel, PlayWritesTheSameFramesWhateverTheWorkers) {
    write("panel.cfg", kGoodPanel);
    write("flight.toml", kGoodScenario);
    for (const char* jobs : {"1", "3", "8"}) {
        const Outcome r = run({"play", "--scenario", "flight.toml", "--panel", "panel.cfg", "--frames",
                               std::string("jobs") + jobs, "--fps", "4", "--scale", "0.3", "--jobs", jobs});
        ASSERT_EQ(r.code, 0) << jobs << ": " << r.err;
    }
    // The count guards the loop: if the first folder held no frames, no comparison would run and
    // the test would pass without proving anything. Nine is 2 seconds times 4, plus the frame at
    // time 0.
    int compared = 0;
    for (const auto& e : fs::directory_iterator(dir / "jobs1")) {
        const std::string name = e.path().filename().string();
        const std::string one = slurp(e.path());
        EXPECT_TRUE(is_png(one)) << name;
        EXPECT_EQ(one, slurp(dir / "jobs3" / name)) << name;
        EXPECT_EQ(one, slurp(dir / "jobs8" / name)) << name;
        ++compared;
    }
    EXPECT_EQ(compared, 9);  // two seconds at four frames a second
    // A job count out of range is refused while the arguments are read, so the folder "x" must not
    // have been made.
    const Outcome bad =
        run({"play", "--scenario", "flight.toml", "--panel", "panel.cfg", "--frames", "x", "--jobs", "-2"});
    EXPECT_EQ(bad.code, 2) << bad.err;
    EXPECT_NE(bad.err.find("--jobs -2: must lie between 1 and 256"), std::string::npos) << bad.err;
    EXPECT_FALSE(fs::exists(dir / "x"));
}

TEST_F(Wexpanel, PlayWithinAMemoryBudgetRunsFewerJobsAndSaysSo) {
    write("panel.cfg", kGoodPanel);
    write("flight.toml", kGoodScenario);
    // The arguments common to every run in this test. At ten frames a second the two-second flight
    // gives 21 frames, which both the progress text and the final count must show.
    const std::vector<std::string> play = {"play",  "--scenario", "flight.toml", "--panel", "panel.cfg",
                                           "--fps", "10",         "--scale",     "0.3"};
    // Copies the common arguments and appends the extra ones, so each call starts from the same
    // base and no option leaks into the next.
    auto with = [&](std::vector<std::string> more) {
        std::vector<std::string> args = play;
        args.insert(args.end(), more.begin(), more.end());
        return run(args);
    };
    // With plenty of room there must be no note at all. This run is also the reference that the
    // tight one is compared with.
    const Outcome roomy = with({"--frames", "roomy", "--jobs", "4", "--memory", "64G"});
    ASSERT_EQ(roomy.code, 0) << roomy.err;
    EXPECT_EQ(roomy.err.find("note:"), std::string::npos) << roomy.err;
    // Less than the process holds already: one worker, faces not kept, the same frames.
    const Outcome tight = with({"--frames", "tight", "--jobs", "4", "--memory", "1M"});
    ASSERT_EQ(tight.code, 0) << tight.err;
    // Both consequences of the small budget must be told: fewer jobs than asked, and faces drawn
    // anew for each frame. The budget may cost time, but it must neither stop the run nor change a
    // pixel.
    EXPECT_NE(tight.err.find("note: the memory budget of 1 MiB allows 1 of 4 jobs"), std::string::npos) << tight.err;
    EXPECT_NE(tight.err.find("faces are drawn every frame"), std::string::npos) << tight.err;
    EXPECT_NE(tight.err.find("21/21 frames"), std::string::npos) << tight.err;
    int compared = 0;
    for (const auto& e : fs::directory_iterator(dir / "roomy")) {
        EXPECT_EQ(slurp(e.path()), slurp(dir / "tight" / e.path().filename())) << e.path().filename();
        ++compared;
    }
    EXPECT_EQ(compared, 21);

    // Each value fails a different check: a number without a unit, a size of zero, an unknown
    // unit, and no number at all. `says` may stand anywhere in stderr, and it begins with the
    // option and value as typed.
    const struct {
        const char* value;
        const char* says;
    } bad[] = {{"12", "--memory 12: give a unit, as in 12M or 12G"},
               {"0M", "--memory 0M: the size must be more than nothing"},
               {"2X", "--memory 2X: the unit must be K, M, G or T"},
               {"lots", "--memory lots: expected a size such as 512M or 2G"}};
    for (const auto& b : bad) {
        const Outcome r = with({"--frames", "bad", "--memory", b.value});
        EXPECT_EQ(r.code, 2) << b.value << ": " << r.err;
        EXPECT_NE(r.err.find(b.says), std::string::npos) << r.err;
    }
    // Checked once after the loop, since all four runs name the same folder and none of them may
    // make it.
    EXPECT_FALSE(fs::exists(dir / "bad"));
}

TEST_F(Wexpanel, ListsGaugesAndCatalogues) {
    const Outcome r = run({"list"});
    ASSERT_EQ(r.code, 0) << r.err;
    // The text is matched with its spaces, so the column widths are part of what is tested: name,
    // size in pixels, then token numbers. 61 is airspeed, the number used with --set in the first
    // test.
    EXPECT_NE(r.out.find("WEXAirspeed       466x466   61 116"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("0x10168 0x10169"), std::string::npos) << r.out;
    // Counting newlines ties the output to the registry: each gauge takes exactly one line. A
    // gauge added to the registry needs no change here, but a row that wraps onto a second line
    // would fail.
    EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), kGaugeCount + 1);  // a heading and every gauge

    const Outcome one = run({"list", "--gauge", "WEXAirspeed"});
    ASSERT_EQ(one.code, 0) << one.err;
    EXPECT_NE(one.out.find("466x466 pixels, help id 0xab02"), std::string::npos) << one.out;
    EXPECT_NE(one.out.find("airspeed"), std::string::npos) << one.out;

    const Outcome tokens = run({"list", "--tokens"});
    ASSERT_EQ(tokens.code, 0);
    EXPECT_NE(tokens.out.find("61     airspeed"), std::string::npos) << tokens.out;
}

// Points on the gauge are given in its own pixels. 80,400 and 20,400 fall on two different mouse
// rectangles, told apart by their key events, 0x10168 and 0x10169. Both events also appear for
// this gauge in the `list` output.
TEST_F(Wexpanel, ClickSendsTheKnobsEventsThenRenders) {
    const Outcome once = run({"click", "--gauge", "WEXAirspeed", "--at", "80,400", "-o", "after.png"});
    ASSERT_EQ(once.code, 0) << once.err;
    EXPECT_NE(once.out.find("acted 1 time"), std::string::npos) << once.out;
    EXPECT_NE(once.out.find("key event 0x10168"), std::string::npos) << once.out;
    EXPECT_NE(once.out.find("parameter 1 x1"), std::string::npos) << once.out;
    EXPECT_TRUE(is_png(slurp(dir / "after.png")));

    // Holding for a second must act more than once. The exact count isn't fixed; the test asks
    // just that the single-action text is absent.
    const Outcome held = run({"click", "--gauge", "WEXAirspeed", "--at", "20,400", "--hold", "1"});
    ASSERT_EQ(held.code, 0) << held.err;
    EXPECT_NE(held.out.find("key event 0x10169"), std::string::npos) << held.out;
    EXPECT_EQ(held.out.find("acted 1 time"), std::string::npos) << held.out;  // repeats while held

    // A click that hits nothing fails, naming the rectangle nearest, and sends nothing.
    const Outcome gap = run({"click", "--gauge", "WEXAirspeed", "--at", "57,400", "-o", "gap.png"});
    EXPECT_EQ(gap.code, 1) << gap.err;
    EXPECT_EQ(gap.err,
              "wexpanel: click at 57,400 hits no mouse rectangle of WEXAirspeed (the nearest is rectangle 3 at 0,375, "
              "55x60); nothing was sent\n");
    EXPECT_EQ(gap.out, "");
    EXPECT_FALSE(fs::exists(dir / "gap.png"));
    // 600 is beyond the gauge's 466 pixels, which has its own message without a nearest rectangle.
    // The code is 1, not 2, because the argument itself is well formed.
    const Outcome outside = run({"click", "--gauge", "WEXAirspeed", "--at", "600,400"});
    EXPECT_EQ(outside.code, 1) << outside.err;
    EXPECT_EQ(outside.err, "wexpanel: click at 600,400 lies outside WEXAirspeed (466x466 pixels); nothing was sent\n");
}

TEST_F(Wexpanel, HelpOnEveryCommand) {
    // The empty string stands for no command: the check on its first character below leaves it
    // out, so the program gets --help alone.
    for (const char* command : {"", "list", "render", "click", "play", "demo"}) {
        std::vector<std::string> args;
        if (*command) args.push_back(command);
        args.push_back("--help");
        const Outcome r = run(args);
        EXPECT_EQ(r.code, 0) << command;
        EXPECT_NE(r.out.find("Usage: wexpanel"), std::string::npos) << command << ": " << r.out;
        EXPECT_EQ(r.err, "") << command;
    }
}

// Each bad input: exit code, the start of the one-line reason, and nothing written.
TEST_F(Wexpanel, BadInputGivesOneLineAndWritesNothing) {
    write("bad_number.cfg", "[Window00]\nsize_mm=100,100\n\ngauge00=WEX!WEXAirspeed, 1O, 0\n");
    write("bad_gauge.cfg", "[Window00]\nsize_mm=100,100\ngauge00=WEX!WEXAirspeeed, 0, 0\n");
    write("bad_module.cfg", "[Window00]\nsize_mm=100,100\ngauge00=GPS!Map, 0, 0\n");
    write("panel.cfg", kGoodPanel);
    write("bad.toml", "[[event]]\ntime = 0\nset = { no_such_token = 1 }\n");
    write("broken.gau", "MZ this is not a module");
    // Inputs that ask too much or are not what they claim to be.
    write("long_end.toml", "end = 1e9\n");
    write("long_hold.toml", "[[event]]\ntime = 0\nclick = { gauge = \"WEXAirspeed\", x = 85, y = 400, hold = 1e9 }\n");
    write("long_ramp.toml", "[[event]]\ntime = 0\nramp = { airspeed = 100 }\nover = 1e300\n");
    write("late.toml", "[[event]]\ntime = 86401\n");
    write("unknown_key.toml", "[[event]]\ntime = 0\nkey = 0x99999\n");
    // Neither number is refused by itself; their product is. 1000 updates a second for 86400
    // seconds is 86,400,000, above the limit of 2,000,000 that the message quotes.
    write("busy.toml", "tick_rate = 1000\nend = 86400\n");
    write("wide.cfg", "[Window00]\nsize_mm=100000,600\n");
    // The doubled backslashes put the escapes into the TOML text, so it is the scenario reader
    // that turns them into an ESC and a carriage return. The message must show them escaped again,
    // or the token name would send control codes to the terminal.
    write("esc.toml", "[[event]]\ntime = 0\nset = { \"a\\u001b\\rb\" = 1 }\n");
    // Each side is exactly the largest one allowed, so the side check passes and the area check
    // must catch it: 32767 squared is about 1,074 million pixels, against a limit of 67 million.
    write("huge.cfg", "[Window00]\nsize_mm=32767,32767\n");
    // 16 million pixels are within the limit at scale 1. At --scale 8 the sides become 32000,
    // still under 32767, but the area is 1,024 million, so the limit has to be applied after
    // scaling.
    write("big.cfg", "[Window00]\nsize_mm=4000,4000\n");
    fs::create_directory(dir / "adir");
    fs::create_directory(dir / "full");
    // Used by the case that plays late.toml into this folder. The error reported must be the
    // scenario's, and the folder must gain nothing.
    write("full/frame_00000.png", "an earlier frame");
    write("ro.png", "kept");
    fs::permissions(dir / "ro.png", fs::perms::owner_read | fs::perms::group_read);
    // The target doesn't exist. A run that simply wrote through the link would create nowhere.png,
    // and outputs() would report it.
    fs::create_symlink("nowhere.png", dir / "dangling.png");
    // Everything made above has to be in this list, folders and the files in them included. An
    // input left out would be taken for an output and fail every case.
    const std::vector<std::string> inputs = {"bad_number.cfg",
                                             "bad_gauge.cfg",
                                             "bad_module.cfg",
                                             "panel.cfg",
                                             "bad.toml",
                                             "broken.gau",
                                             "long_end.toml",
                                             "long_hold.toml",
                                             "long_ramp.toml",
                                             "late.toml",
                                             "unknown_key.toml",
                                             "busy.toml",
                                             "wide.cfg",
                                             "esc.toml",
                                             "huge.cfg",
                                             "big.cfg",
                                             "adir",
                                             "full",
                                             "full/frame_00000.png",
                                             "ro.png",
                                             "dangling.png"};

    // In this table code 2 goes with a command line that is wrong in itself, and code 1 with
    // something its file names lead to, such as a bad line, a missing file or a folder in the way.
    // An empty message leaves the wording open but still requires the code, the "wexpanel: "
    // prefix and a single line.
    struct Case {
        std::vector<std::string> args;
        int code;
        std::string message;  // the start of stderr after "wexpanel: "
    } cases[] = {
        {{}, 2, "no command given (the commands: list, render, click, play, demo"},
        {{"fly"}, 2, "unknown command \"fly\" (the commands: list, render, click, play, demo"},
        {{"render", "--gauge", "WEXAirspeed", "--colour", "red"}, 2, ""},
        {{"render", "-o", "x.png"}, 2, "render: give either --gauge NAME or --panel panel.cfg"},
        {{"render", "--gauge", "WEXAirspeed", "--panel", "panel.cfg", "-o", "x.png"}, 2, "render: give either"},
        {{"render", "--gauge", "WEXAirspeeed", "-o", "x.png"},
         2,
         "--gauge WEXAirspeeed: no gauge \"WEXAirspeeed\" in WEX (did you mean \"WEXAirspeed\"?)"},
        {{"render", "--gauge", "wexairspeed", "-o", "x.png"},
         2,
         "--gauge wexairspeed: no gauge \"wexairspeed\" in WEX (did you mean \"WEXAirspeed\"?)"},
        {{"render", "--gauge", "Barometer", "-o", "x.png"},
         2,
         "--gauge Barometer: no gauge \"Barometer\" in WEX (run 'wexpanel list' for the gauges)"},
        {{"render", "--gauge", "WEXAirspeed", "--set", "speed=1", "-o", "x.png"},
         2,
         "--set speed=1: unknown token \"speed\""},
        {{"render", "--gauge", "WEXAirspeed", "--set", "airspeed=fast", "-o", "x.png"},
         2,
         "--set airspeed=fast: \"fast\" is not a number"},
        {{"render", "--gauge", "WEXAirspeed", "--set", "airspeed", "-o", "x.png"},
         2,
         "--set airspeed: expected TOKEN=VALUE"},
        {{"render", "--gauge", "WEXAirspeed", "--set", "airspeed=nan", "-o", "x.png"},
         2,
         "--set airspeed=nan: \"nan\" is not a number"},
        {{"render", "--gauge", "WEXAirspeed", "--set", "airspeed=1e999", "-o", "x.png"},
         2,
         "--set airspeed=1e999: \"1e999\" is beyond the largest number"},
        {{"render", "--gauge", "WEXAirspeed", "--set", "nav1_active_frequency=0x", "-o", "x.png"},
         2,
         "--set nav1_active_frequency=0x: "},
        {{"render", "--gauge", "WEXAirspeed", "--set", "nav1_active_frequency=0x-1", "-o", "x.png"},
         2,
         "--set nav1_active_frequency=0x-1: "},
        {{"render", "--gauge", "WEXAirspeed", "--set", "nav1_active_frequency=1.5", "-o", "x.png"},
         2,
         "--set nav1_active_frequency=1.5: "},
        {{"render", "--gauge", "WEXAirspeed", "--time", "-1", "-o", "x.png"},
         2,
         "--time -1: must lie between 0 and 86400"},
        {{"render", "--gauge", "WEXAirspeed", "--scale", "0", "-o", "x.png"}, 2, "--scale 0: must lie between"},
        {{"render", "--gauge", "WEXAirspeed", "--time", "soon", "-o", "x.png"}, 2, ""},
        {{"render", "--gauge", "WEXAirspeed", "--scenario", "bad.toml", "-o", "x.png"},
         2,
         "render: --scenario goes with --panel"},
        {{"render", "--panel", "panel.cfg", "--at", "3", "-o", "x.png"}, 2, "render: --at goes with --scenario"},
        {{"render", "--panel", "bad_number.cfg", "-o", "x.png"},
         1,
         "bad_number.cfg:4: Window00: gauge00: x \"1O\" is not a whole number"},
        {{"render", "--panel", "bad_gauge.cfg", "-o", "x.png"},
         1,
         "bad_gauge.cfg:3: gauge00: no gauge \"WEXAirspeeed\" in WEX"},
        {{"render", "--panel", "missing.cfg", "-o", "x.png"}, 1, "missing.cfg: cannot open"},
        {{"render", "--panel", "panel.cfg", "--window", "Overhead", "-o", "x.png"},
         1,
         "panel.cfg: no window \"Overhead\""},
        {{"render", "--panel", "panel.cfg", "--scenario", "bad.toml", "-o", "x.png"}, 1, "bad.toml:3: "},
        {{"render", "--gauge", "WEXAirspeed", "-o", "no/such/folder/x.png"},
         1,
         "no/such/folder/x.png: the folder no/such/folder does not exist"},
        {{"render", "--gauge", "WEXAirspeed", "-o", ""}, 2, "-o: the output file name is empty"},
        {{"render", "--gauge", "WEXAirspeed", "-o", "adir"}, 1, "adir: is a folder; give a file name"},
        {{"render", "--gauge", "WEXAirspeed", "-o", "/dev/null"},
         1,
         "/dev/null: is not a regular file (a device); refusing to write through it"},
        {{"render", "--panel", "adir", "-o", "x.png"}, 1, "adir: is a folder, not a file"},
        {{"render", "--gauge", "WEXAirspeed", "-o", "ro.png"},
         1,
         "ro.png: the file is read-only; give --force to replace it"},
        {{"render", "--gauge", "WEXAirspeed", "-o", "dangling.png"},
         1,
         "dangling.png: is a link to nowhere.png, which does not exist"},
        {{"render", "--panel", "/dev/zero", "-o", "x.png"}, 1, "/dev/zero: is not a regular file"},
        {{"render", "--panel", "panel.cfg", "--scenario", "adir", "-o", "x.png"}, 1, "adir: is a folder, not a file"},
        {{"render", "--panel", "panel.cfg", "--scenario", "long_end.toml", "-o", "x.png"},
         1,
         "long_end.toml:1: end 1e+09 s is beyond the 86400 s"},
        {{"render", "--panel", "panel.cfg", "--scenario", "long_hold.toml", "-o", "x.png"},
         1,
         "long_hold.toml:3: hold 1e+09 s is beyond"},
        {{"render", "--panel", "panel.cfg", "--scenario", "long_ramp.toml", "-o", "x.png"},
         1,
         "long_ramp.toml:4: over 1e+300 s is beyond"},
        {{"render", "--panel", "panel.cfg", "--scenario", "late.toml", "-o", "x.png"},
         1,
         "late.toml:2: time 86401 s is beyond"},
        {{"render", "--panel", "panel.cfg", "--scenario", "unknown_key.toml", "-o", "x.png"},
         1,
         "unknown_key.toml:3: unknown key event 0x99999"},
        {{"render", "--panel", "panel.cfg", "--scenario", "busy.toml", "-o", "x.png"},
         1,
         "busy.toml:1: tick_rate 1000 over 86400 s is 86400000 updates, more than the 2000000"},
        {{"play", "--scenario", "busy.toml", "--panel", "panel.cfg", "--frames", "f"},
         1,
         "busy.toml:1: tick_rate 1000 over 86400 s"},
        {{"render", "--panel", "wide.cfg", "-o", "x.png"},
         1,
         "wide.cfg:2: Window00: the picture would be 100000x600 pixels, more than the 32767 a side may have"},
        {{"render", "--gauge", "WEXAirspeed", "--scale", "8.0000001", "-o", "x.png"},
         2,
         "--scale 8.0000001: must lie between 0.05 and 8"},
        {{"render", "--gauge", "WEXAirspeed", "--set", "\x1b[2Jspeed=1", "-o", "x.png"},
         2,
         "--set \\x1b[2Jspeed=1: unknown token \"\\x1b[2Jspeed\""},
        {{"render", "--panel", "panel.cfg", "--scenario", "esc.toml", "-o", "x.png"},
         1,
         "esc.toml:3: unknown token \"a\\x1b\\rb\""},
        {{"render", "--panel", "huge.cfg", "-o", "x.png"},
         1,
         "huge.cfg:2: Window00 is 32767x32767 pixels, more than the 67 million"},
        {{"render", "--panel", "big.cfg", "--scale", "8", "-o", "x.png"},
         1,
         "big.cfg:2: Window00: the picture would be 32000x32000 pixels"},
        {{"render", "--gauge", "WEX_NAV1", "--set", "nav1_active_frequency=118.00", "-o", "x.png"},
         2,
         "--set nav1_active_frequency=118.00: \"118.00\" is not a NAV frequency"},
        {{"--module", "adir", "list"}, 1, "adir: is a folder; --module takes a WEX.gau file"},
        {{"--module", "broken.gau", "--bitmaps", "adir", "list"}, 2, "--module and --bitmaps both choose the pictures"},
        {{"play", "--scenario", "bad.toml", "--panel", "panel.cfg", "--frames", "f", "--scale", "0.1"},
         1,
         "bad.toml:3: "},
        {{"play", "--scenario", "long_end.toml", "--panel", "panel.cfg", "--frames", "f"},
         1,
         "long_end.toml:1: end 1e+09 s is beyond"},
        {{"play", "--scenario", "late.toml", "--panel", "panel.cfg", "--frames", "full", "--scale", "0.1"},
         1,
         "late.toml:2: "},
        {{"--module", "broken.gau", "render", "--gauge", "WEXAirspeed", "-o", "x.png"}, 1, "broken.gau: "},
        {{"--module", "missing.gau", "render", "--gauge", "WEXAirspeed", "-o", "x.png"}, 1, "missing.gau: cannot open"},
        {{"--bitmaps", "nowhere", "render", "--gauge", "WEXAirspeed", "-o", "x.png"},
         1,
         "nowhere: not a folder of bitmaps"},
        {{"click", "--gauge", "WEXAirspeed", "--at", "80", "-o", "x.png"}, 2, "--at 80: expected X,Y in gauge pixels"},
        {{"click", "--gauge", "WEXAirspeed", "--at", "80,400", "--hold", "-2", "-o", "x.png"},
         2,
         "--hold -2: must lie between"},
        {{"click", "--at", "80,400"}, 2, ""},
        {{"play", "--scenario", "bad.toml", "--panel", "panel.cfg", "--frames", "f"}, 1, "bad.toml:3: "},
        {{"play", "--scenario", "bad.toml", "--panel", "panel.cfg", "--frames", "f", "--fps", "0"},
         2,
         "--fps 0: must lie between"},
        {{"play", "--scenario", "bad.toml", "--panel", "panel.cfg"}, 2, ""},
        {{"play", "--scenario", "bad.toml", "--panel", "bad_gauge.cfg", "--frames", "f"}, 1, "bad_gauge.cfg:3: "},
    };
    for (const auto& c : cases) {
        std::string shown;
        for (const auto& a : c.args) shown += a + " ";
        const Outcome r = run(c.args);
        EXPECT_EQ(r.code, c.code) << shown << "\n" << r.err;
        // A match at position 0 means stderr starts with this text, so nothing may be printed
        // before the reason. What follows the expected start is left free.
        EXPECT_EQ(r.err.rfind("wexpanel: " + c.message, 0), 0u) << shown << "\ngot: " << r.err;
        // Exactly one newline: the reason ends with one, and a line break inside a quoted name
        // would make a second.
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << shown << "\ngot: " << r.err;
        // Checked after each case and not once at the end, so the first failure names the command
        // that left the file.
        EXPECT_EQ(outputs(inputs), std::vector<std::string>{}) << shown;
    }
}

// Just the last folder of the path may be made. Here "a" doesn't exist either, so "a/b" is refused
// and "a" must not appear. A path missing its last folder alone is accepted, as "new/" shows in
// OneRunAtATimeInAFramesFolder.
TEST_F(Wexpanel, FramesFolderIsMadeOnlyWhereAsked) {
    write("panel.cfg", kGoodPanel);
    write("flight.toml", kGoodScenario);
    const Outcome r =
        run({"play", "--scenario", "flight.toml", "--panel", "panel.cfg", "--frames", "a/b", "--scale", "0.1"});
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.err.rfind("wexpanel: cannot make the frames folder a/b: ", 0), 0u) << r.err;
    EXPECT_FALSE(fs::exists(dir / "a"));
}

}  // namespace

namespace {

// Another module's gauges are drawn as boxes where the panel puts them, with one
// note per module on stderr; the WEX gauges beside them are drawn as usual.
TEST_F(Wexpanel, PanelWithOtherModulesIsDrawn) {
    write("mixed.cfg",
          "[Window00]\nsize_mm=700,500\ngauge00=WEX!WEXAirspeed, 0, 0, 233\n"
          "gauge01=Cessna!Clock, 300, 10, 200, 200\ngauge02=Cessna!ASI, 300, 250\n");
    const Outcome r = run({"render", "--panel", "mixed.cfg", "-o", "mixed.png"});
    ASSERT_EQ(r.code, 0) << r.err;
    // An exact match, so it also shows that the two gauges share one note and that the WEX gauge
    // beside them causes none.
    EXPECT_EQ(r.err, "wexpanel: note: mixed.cfg: 2 gauges of module Cessna shown as labelled boxes (lines 4, 5)\n");
    EXPECT_TRUE(is_png(slurp(dir / "mixed.png")));
}

// A damaged picture is an error that names it, from every command that loads
// the gauges, never a crash.
TEST_F(Wexpanel, DamagedBitmapIsAnErrorNotACrash) {
    // The test damages a copy in its own folder, because the art folder is shared with the other
    // tests.
    fs::copy(WEX_ART_DIR, dir / "bmp");
    const std::string background = slurp(dir / "bmp" / "0x1108.bmp");
    // The background must be longer than 100 bytes, or the "truncated" case below would hold the
    // whole picture and test nothing.
    ASSERT_GT(background.size(), 100u);
    // `bytes` replaces the whole background file. `reason` is the start of the text after the file
    // name; an empty one accepts any reason, as long as the file is named.
    struct Damage {
        const char* what;
        std::string bytes;
        const char* reason;
    } damages[] = {
        {"truncated", background.substr(0, 100), "truncated"},
        {"empty", "", "truncated"},
        {"lying width",
         [&] {
             // The BMP file header takes 14 bytes and the size field of the next header 4, so the
             // width starts at byte 18, low byte first. Two bytes of 0x7f make its lower half
             // 0x7f7f, which is 32639 where the picture really has 466.
             std::string b = background;
             b[18] = '\x7f';  // biWidth's low byte: a row far longer than the file holds
             b[19] = '\x7f';
             return b;
         }(),
         ""},
    };
    for (const auto& d : damages) {
        // The stream is a temporary that is destroyed at the end of this statement, so the bytes
        // are flushed and the file closed before the first run reads it.
        std::ofstream(dir / "bmp" / "0x1108.bmp", std::ios::binary | std::ios::trunc) << d.bytes;
        for (const std::vector<std::string>& args :
             {std::vector<std::string>{"--bitmaps", "bmp", "render", "--gauge", "WEXAirspeed", "-o", "x.png"},
              std::vector<std::string>{"--bitmaps", "bmp", "list"},
              std::vector<std::string>{"--bitmaps", "bmp", "click", "--gauge", "WEXAirspeed", "--at", "85,400"}}) {
            const Outcome r = run(args);
            // args[2] is the command, since each list starts with --bitmaps and its folder.
            EXPECT_EQ(r.code, 1) << d.what << " " << args[2] << ": " << r.err;
            EXPECT_EQ(r.err.rfind("wexpanel: bmp/0x1108.bmp: " + std::string(d.reason), 0), 0u)
                << d.what << ": " << r.err;
            EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
            EXPECT_FALSE(fs::exists(dir / "x.png"));
        }
    }
    // A FIFO by a bitmap's name is named as one by every command, list included, never waited on.
    fs::remove(dir / "bmp" / "0x1108.bmp");
    // Opening a FIFO for reading blocks until someone opens it for writing, and nobody does here.
    // A command that opened the name without first checking what it is would hang instead of
    // failing.
    ASSERT_EQ(::mkfifo((dir / "bmp" / "0x1108.bmp").c_str(), 0600), 0);
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--bitmaps", "bmp", "render", "--gauge", "WEXAirspeed", "-o", "x.png"},
          std::vector<std::string>{"--bitmaps", "bmp", "list"}}) {
        const Outcome r = run(args);
        EXPECT_EQ(r.code, 1) << args[2] << ": " << r.err;
        EXPECT_EQ(r.err, "wexpanel: bmp/0x1108.bmp: is a FIFO (a named pipe), not a regular file\n") << args[2];
    }
}

// A gauge whose background picture is missing has no size of its own, whatever
// a panel line writes for it: every command that draws it says so, with the
// panel line where there is one, and writes nothing.
TEST_F(Wexpanel, MissingBackgroundIsNamedByEveryCommand) {
    fs::copy(WEX_ART_DIR, dir / "bmp");
    fs::remove(dir / "bmp" / "0x1108.bmp");  // the airspeed indicator's background
    write("sized.cfg", "[Window00]\nsize_mm=300,300\ngauge00=WEX!WEXAirspeed, 0, 0, 233, 233\n");
    write("wide.cfg", "[Window00]\nsize_mm=300,300\ngauge00=WEX!WEXAirspeed, 0, 0, 233\n");
    write("unsized.cfg", "[Window00]\nsize_mm=300,300\ngauge00=WEX!WEXAirspeed, 0, 0\n");
    write("flight.toml", kGoodScenario);
    const std::vector<std::string> inputs = {"bmp", "sized.cfg", "wide.cfg", "unsized.cfg", "flight.toml"};
    const std::string missing = "WEXAirspeed: no size known (its background bitmap is missing)";
    struct Case {
        std::vector<std::string> args;
        std::string message;
    } cases[] = {
        {{"render", "--gauge", "WEXAirspeed", "-o", "x.png"}, missing},
        {{"click", "--gauge", "WEXAirspeed", "--at", "85,400", "-o", "x.png"}, missing},
        {{"render", "--panel", "sized.cfg", "-o", "x.png"}, "sized.cfg:3: " + missing},
        {{"render", "--panel", "wide.cfg", "-o", "x.png"}, "wide.cfg:3: " + missing},
        {{"render", "--panel", "unsized.cfg", "-o", "x.png"}, "unsized.cfg:3: " + missing},
        {{"render", "--panel", "sized.cfg", "--scenario", "flight.toml", "-o", "x.png"}, "sized.cfg:3: " + missing},
        {{"play", "--scenario", "flight.toml", "--panel", "sized.cfg", "--frames", "f"}, "sized.cfg:3: " + missing},
    };
    // Each case is taken by copy because the next line puts --bitmaps in front of its arguments;
    // that option goes before the command.
    for (auto c : cases) {
        c.args.insert(c.args.begin(), {"--bitmaps", "bmp"});
        std::string shown;
        for (const auto& a : c.args) shown += a + " ";
        const Outcome r = run(c.args);
        EXPECT_EQ(r.code, 1) << shown << "\n" << r.err;
        EXPECT_EQ(r.err, "wexpanel: " + c.message + "\n") << shown;
        // Looks at the top level alone, unlike outputs(), which would go into "bmp" and list each
        // picture copied there.
        std::vector<std::string> left;
        for (const auto& e : fs::directory_iterator(dir))
            if (std::find(inputs.begin(), inputs.end(), e.path().filename().string()) == inputs.end())
                left.push_back(e.path().filename().string());
        EXPECT_EQ(left, std::vector<std::string>{}) << shown;
    }
}

// A frames folder that holds files is refused; --force replaces its frames and
// keeps everything else; no staging folder is left behind either way.
TEST_F(Wexpanel, FramesFolderIsNeverMixed) {
    write("panel.cfg", kGoodPanel);
    write("flight.toml", kGoodScenario);
    fs::create_directory(dir / "frames");
    // Frame 99 is beyond the five frames the new run makes. If --force just wrote over files of
    // the same name, it would survive and the folder would mix two runs.
    write("frames/frame_00099.png", "from an earlier, longer run");
    write("frames/notes.txt", "mine");
    const std::vector<std::string> play = {"play",   "--scenario", "flight.toml", "--panel", "panel.cfg", "--frames",
                                           "frames", "--fps",      "2",           "--scale", "0.1"};
    const Outcome refused = run(play);
    EXPECT_EQ(refused.code, 1);
    EXPECT_EQ(refused.err, "wexpanel: frames: the folder is not empty (give --force to replace the frames in it)\n");
    EXPECT_EQ(slurp(dir / "frames" / "frame_00099.png"), "from an earlier, longer run");

    std::vector<std::string> forced = play;
    forced.push_back("--force");
    const Outcome r = run(forced);
    ASSERT_EQ(r.code, 0) << r.err;
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir / "frames")) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    // The old frame 99 is gone, the five new ones are there and the notes are kept, so --force
    // removes what is named like a frame and nothing else.
    EXPECT_EQ(names, (std::vector<std::string>{"frame_00000.png", "frame_00001.png", "frame_00002.png",
                                               "frame_00003.png", "frame_00004.png", "notes.txt"}));
    // Looks for hidden entries beside the frames folder. The exact list above already covers
    // anything left inside it.
    for (const auto& e : fs::directory_iterator(dir)) EXPECT_NE(e.path().filename().string()[0], '.') << e.path();
}

// --set takes a NAV frequency as it reads, the way scenarios do.
TEST_F(Wexpanel, SetTakesNavFrequencyAsWritten) {
    // The counterpart of the "118.00" case in BadInputGivesOneLineAndWritesNothing, which is
    // refused as no NAV frequency. Here the same token takes its value as the decimal number a
    // pilot reads.
    const Outcome r = run({"render", "--gauge", "WEX_NAV1", "--set", "nav1_active_frequency=110.50", "-o", "nav.png"});
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_TRUE(is_png(slurp(dir / "nav.png")));
}

}  // namespace

namespace {

// The names directly inside a folder, sorted because the listing order is not fixed. A folder that
// doesn't exist throws, which fails the test instead of passing for an empty folder.
std::vector<std::string> names_in(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// --force on a frames folder on another file system (a mount point of its own,
// or a link to a folder on one) replaces its frames, 100000 and up included,
// and keeps what is not a frame; a disk too full for the new frames keeps the
// old ones, with the reason.
TEST_F(Wexpanel, ForcedPlayOnAnotherFileSystemLosesNoFrame) {
    const fs::path mount = dir / "mnt";
    // mount_tmpfs gives an empty string when it worked and a reason when it didn't. Where mounting
    // isn't possible the test is skipped with that reason.
    if (const std::string why = mount_tmpfs(mount, "size=4m"); !why.empty()) GTEST_SKIP() << why;
    write("panel.cfg", kGoodPanel);
    write("flight.toml", kGoodScenario);
    const auto fill = [&](const fs::path& folder) {
        fs::create_directories(folder);
        // The names go to both sides of five digits: frame_99999 is the last that fits, and
        // frame_100000 and frame_123456 have six. All five are old frames to be removed, while
        // notes.txt isn't a frame and must stay.
        for (const char* n : {"frame_00000.png", "frame_00007.png", "frame_99999.png", "frame_100000.png",
                              "frame_123456.png", "notes.txt"})
            std::ofstream(folder / n) << "old";
    };
    fill(mount / "linked");
    fs::create_symlink(mount / "linked", dir / "link");
    // `frames` is the path given to the program and `seen` is where the result must turn up. For
    // the link they differ: the files have to land in the folder it points to.
    const struct {
        const char* what;
        fs::path frames, seen;
    } cases[] = {{"the mount point itself", mount, mount},
                 {"a link to a folder on it", dir / "link", mount / "linked"}};
    fill(mount);
    for (const auto& c : cases) {
        const Outcome r = run({"play", "--scenario", "flight.toml", "--panel", "panel.cfg", "--frames",
                               c.frames.string(), "--fps", "2", "--scale", "0.1", "--force"});
        EXPECT_EQ(r.code, 0) << c.what << ": " << r.err;
        std::vector<std::string> want = {"frame_00000.png", "frame_00001.png", "frame_00002.png",
                                         "frame_00003.png", "frame_00004.png", "notes.txt"};
        // The mount point also holds the folder "linked", which isn't a frame and must survive the
        // first case. The second case then finds it still filled with old files.
        if (c.seen == mount) want.push_back("linked");
        std::sort(want.begin(), want.end());
        EXPECT_EQ(names_in(c.seen), want) << c.what;
        EXPECT_TRUE(is_png(slurp(c.seen / "frame_00000.png"))) << c.what;
        EXPECT_EQ(slurp(c.seen / "notes.txt"), "old");
    }
    // The link must still be a link: the run may replace frames behind it, but must not put a real
    // folder in its place.
    EXPECT_TRUE(fs::is_symlink(dir / "link"));
    // The large mount has to go before the small one is put at the same place for the disk-full
    // case.
    testmount::unmount(mount);

    // Room for the old frames and hardly more.
    if (const std::string why = mount_tmpfs(mount, "size=8k"); !why.empty()) GTEST_SKIP() << why;
    std::ofstream(mount / "frame_00000.png") << "old";
    // 21 frames at this scale don't fit into 8 KiB, so the run fails while writing. The old frame
    // must still be there with its old content, which means it can't be removed before the new
    // ones are complete.
    const Outcome full = run({"play", "--scenario", "flight.toml", "--panel", "panel.cfg", "--frames", mount.string(),
                              "--fps", "10", "--scale", "0.3", "--force", "--jobs", "1"});
    EXPECT_EQ(full.code, 1);
    EXPECT_NE(full.err.find("No space left on device"), std::string::npos) << full.err;
    EXPECT_EQ(std::count(full.err.begin(), full.err.end(), '\n'), 1) << full.err;
    // An exact list again: neither a part of the new frames nor a staging folder may stay on the
    // full disk.
    EXPECT_EQ(names_in(mount), std::vector<std::string>{"frame_00000.png"});
    EXPECT_EQ(slurp(mount / "frame_00000.png"), "old");
    testmount::unmount(mount);
}

// -o through a link replaces the file it names and keeps the link; a
// read-only file is replaced with --force and stays read-only.
TEST_F(Wexpanel, OutputThroughLinksAndOntoReadOnlyFiles) {
    fs::create_directory(dir / "pictures");
    write("pictures/airspeed.png", "old");
    // The link's target is relative, so it is resolved from the folder the link is in. Renaming a
    // finished file onto "latest.png" would replace the link itself, so the program has to find
    // the target first.
    fs::create_symlink("pictures/airspeed.png", dir / "latest.png");
    const Outcome linked = run({"render", "--gauge", "WEXAirspeed", "-o", "latest.png"});
    EXPECT_EQ(linked.code, 0) << linked.err;
    EXPECT_TRUE(fs::is_symlink(dir / "latest.png"));
    EXPECT_TRUE(is_png(slurp(dir / "pictures" / "airspeed.png")));

    write("ro.png", "old");
    const fs::perms read_only = fs::perms::owner_read | fs::perms::group_read;
    fs::permissions(dir / "ro.png", read_only);
    const Outcome forced = run({"render", "--gauge", "WEXAirspeed", "-o", "ro.png", "--force"});
    EXPECT_EQ(forced.code, 0) << forced.err;
    EXPECT_TRUE(is_png(slurp(dir / "ro.png")));
    // A file written aside and renamed into place has permissions of its own, so the old ones must
    // be carried over. The mask keeps just the read, write and execute bits for the comparison.
    EXPECT_EQ(fs::status(dir / "ro.png").permissions() & fs::perms::all, read_only);
    const Outcome help = run({"render", "--help"});
    EXPECT_NE(help.out.find("a link: the file it names is replaced, the link stays"), std::string::npos) << help.out;
}

// One rule for every output: a read-only one is replaced only with --force,
// and one that is an input of the run (by any name) is refused before
// anything is written, by every command.
TEST_F(Wexpanel, OutputsFollowOneRule) {
    write("panel.cfg", kGoodPanel);
    write("flight.toml", kGoodScenario);
    // A second name for the panel file. Comparing the text of the paths wouldn't catch `-o
    // alias.cfg`; the two names have to be recognised as one file.
    fs::create_symlink("panel.cfg", dir / "alias.cfg");
    // The expected contents as strings, compared after each refused run to show that no input was
    // touched.
    const std::string panel = kGoodPanel, flight = kGoodScenario;
    struct Case {
        std::vector<std::string> args;
        std::string message;
    } inputs[] = {
        {{"render", "--panel", "panel.cfg", "-o", "panel.cfg"},
         "-o panel.cfg: is the file this run reads as --panel (panel.cfg)"},
        {{"render", "--panel", "panel.cfg", "-o", "alias.cfg"}, "-o alias.cfg: is the file this run reads as --panel"},
        {{"render", "--panel", "panel.cfg", "--scenario", "flight.toml", "-o", "flight.toml"},
         "-o flight.toml: is the file this run reads as --scenario"},
        {{"play", "--panel", "panel.cfg", "--scenario", "flight.toml", "--clip", "flight.toml"},
         ""},  // not a .webp: refused anyway
        {{"check", "--panel", "panel.cfg", "--scenario", "./check.toml", "--at", "1", "--golden", ".", "--update"},
         "the goldens' check.toml ./check.toml: is the file this run reads as --scenario"},
        {{"view", "--panel", "panel.cfg", "--record", "panel.cfg"},
         "view: --record panel.cfg: is the file this run reads as --panel"},
        {{"view", "--panel", "panel.cfg", "--scenario", "flight.toml", "--record", "flight.toml"},
         "view: --record flight.toml: is the file this run reads as --scenario"},
    };
    // Needed by the `check` case above: --update with the golden folder "." would write its own
    // check.toml there, which is the very file given as --scenario under the name ./check.toml.
    write("check.toml", kGoodScenario);
    for (const Case& c : inputs) {
        const Outcome r = run(c.args);
        EXPECT_EQ(r.code, 2) << c.args[0] << ": " << r.err;
        EXPECT_EQ(r.err.rfind("wexpanel: " + c.message, 0), 0u) << r.err;
        EXPECT_EQ(slurp(dir / "panel.cfg"), panel);
        EXPECT_EQ(slurp(dir / "flight.toml"), flight);
        EXPECT_EQ(slurp(dir / "check.toml"), flight);
    }

    // Read-only: refused by play --clip (before a frame is drawn) and by
    // check --update, replaced with --force.
    const fs::perms read_only = fs::perms::owner_read | fs::perms::group_read;
    write("clip.webp", "old clip");
    fs::permissions(dir / "clip.webp", read_only);
    const std::vector<std::string> play = {"play",        "--panel", "panel.cfg", "--scenario",
                                           "flight.toml", "--clip",  "clip.webp", "--scale",
                                           "0.2",         "--fps",   "2"};
    // Code 1 here against 2 in the table above: the arguments make sense, but the file on disk
    // can't be replaced without --force.
    const Outcome clip = run(play);
    EXPECT_EQ(clip.code, 1) << clip.err;
    EXPECT_EQ(clip.err, "wexpanel: clip.webp: the file is read-only; give --force to replace it\n");
    EXPECT_EQ(slurp(dir / "clip.webp"), "old clip");
    std::vector<std::string> forced = play;
    forced.push_back("--force");
    // The same command with --force added must succeed and change the file, which shows that the
    // read-only bit was the sole obstacle.
    EXPECT_EQ(run(forced).code, 0);
    EXPECT_NE(slurp(dir / "clip.webp"), "old clip");

    fs::create_directory(dir / "goldens");
    const std::vector<std::string> update = {"check", "--panel",  "panel.cfg", "--scenario", "flight.toml", "--at",
                                             "1",     "--golden", "goldens",   "--update",   "--scale",     "0.2"};
    // The first update makes the golden. The test then finds the picture by its extension, so it
    // doesn't depend on how goldens are named.
    ASSERT_EQ(run(update).code, 0);
    fs::path golden;
    for (const auto& e : fs::directory_iterator(dir / "goldens"))
        if (e.path().extension() == ".png") golden = e.path();
    ASSERT_FALSE(golden.empty());
    // The text is written before the file is made read-only, since the other order would block
    // this write. Text that isn't a PNG makes it plain afterwards whether the golden was replaced.
    write("goldens/" + golden.filename().string(), "not the picture");
    fs::permissions(golden, read_only);
    const Outcome refused = run(update);
    EXPECT_EQ(refused.code, 1) << refused.err;
    EXPECT_NE(refused.err.find("the file is read-only; give --force to replace it"), std::string::npos) << refused.err;
    EXPECT_EQ(slurp(golden), "not the picture");
    std::vector<std::string> update_forced = update;
    update_forced.push_back("--force");
    EXPECT_EQ(run(update_forced).code, 0);
    EXPECT_TRUE(is_png(slurp(golden)));
}

// Messages say what was given and what is wrong with it.
TEST_F(Wexpanel, MessagesEchoWhatWasGiven) {
    write("panel.cfg", kGoodPanel);
    write("flight.toml", kGoodScenario);
    const std::vector<std::string> play = {"play",        "--panel",  "panel.cfg", "--scenario",
                                           "flight.toml", "--frames", "f"};
    // Takes the list by value and returns it longer, so the table can extend `play` several times
    // without changing it.
    const auto with = [](std::vector<std::string> a, const std::vector<std::string>& more) {
        a.insert(a.end(), more.begin(), more.end());
        return a;
    };
    struct Case {
        std::vector<std::string> args;
        int code;
        std::string message;
    } cases[] = {
        {{"render", "--gauge", "WEXVSI", "--scale", "100000"}, 2, "--scale 100000: must lie between 0.05 and 8"},
        {{"render", "--gauge", "WEXVSI", "--scale", "1e5"}, 2, "--scale 1e5: must lie between 0.05 and 8"},
        {with(play, {"--fps", "0.0001"}), 2, "--fps 0.0001: must lie between 1 and 60"},
        {with(play, {"--clip", "c.webp", "--quality", ""}), 2,
         "--quality: the value is empty (leave the option out for its default)"},
        {{"check", "--panel", "panel.cfg", "--scenario", "flight.toml", "--at", "1", "--golden", "g", "--tolerance",
          ""},
         2,
         "--tolerance: the value is empty"},
        {{"check", "panel.cfg"}, 1, "panel.cfg: is a file, not a folder"},
        {{"check", "nowhere"}, 1, "nowhere: no such folder"},
        {{"view", "--panel", "panel.cfg", "--shots", "/dev/null"},
         2,
         "view: --shots /dev/null: is a device, not a folder"},
        {{"view", "--panel", "panel.cfg", "--shots", "panel.cfg"},
         2,
         "view: --shots panel.cfg: is a file, not a folder"},
    };
    for (const Case& c : cases) {
        std::string shown;
        for (const auto& a : c.args) shown += a + " ";
        const Outcome r = run(c.args);
        EXPECT_EQ(r.code, c.code) << shown << "\n" << r.err;
        EXPECT_EQ(r.err.rfind("wexpanel: " + c.message, 0), 0u) << shown << "\ngot: " << r.err;
        // None of the cases may leave anything behind, the frames folder "f" from `play` included.
        EXPECT_EQ(outputs({"panel.cfg", "flight.toml"}), std::vector<std::string>{}) << shown;
    }

    // --record /dev/stdout through a pipe: refused, with the true reason.
    const std::string command =
        "cd '" + dir.string() + "' && " + WEX_WEXPANEL + " view --panel panel.cfg --record /dev/stdout 2>err.txt";
    // popen makes the command's stdout a pipe, which is what /dev/stdout then leads to. The error
    // text can't come the same way, so stderr goes to a file and is read afterwards.
    FILE* pipe = ::popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    char buffer[256];
    // Reads until the other end closes, so that the program can't block on a full pipe and pclose
    // can collect its status. The bytes are dropped; the verdict rests on the status and stderr.
    while (std::fread(buffer, 1, sizeof buffer, pipe) > 0) {
    }
    const int status = ::pclose(pipe);
    EXPECT_EQ(WEXITSTATUS(status), 1);  // as render -o gives for a pipe
    EXPECT_EQ(slurp(dir / "err.txt")
                  .rfind("wexpanel: view: --record /dev/stdout: is not a regular file (a pipe); "
                         "outputs are written aside and renamed into place, so give a file name",
                         0),
              0u)
        << slurp(dir / "err.txt");
}

// SIGHUP ends a run with 129 whenever it comes: while the dynamic loader
// maps the libraries (held here at its open of an LD_PRELOAD that is a FIFO,
// before any of the program's code could run), at the start, in the middle
// and at the very end. One the starter ignored (nohup) stays ignored.
TEST_F(Wexpanel, SighupEndsEveryRunWith129) {
    // Reads a signal mask from /proc/<pid>/status, where it stands in hexadecimal after the
    // field's name. Gives 0 when the process is gone or the field isn't found, which reads as no
    // signal set.
    const auto stop_bits = [](pid_t pid, const char* field) {
        std::ifstream status("/proc/" + std::to_string(pid) + "/status");
        for (std::string line; std::getline(status, line);)
            if (line.rfind(field, 0) == 0) return std::stoull(line.substr(std::strlen(field)), nullptr, 16);
        return 0ull;
    };
    // True once the process blocks or catches SIGHUP. Signal n has bit n - 1, so for SIGHUP, which
    // is 1, it is the lowest bit.
    const auto in_hand = [&](pid_t pid) {
        return ((stop_bits(pid, "SigBlk:") | stop_bits(pid, "SigCgt:")) >> (SIGHUP - 1) & 1) != 0;
    };
    // Waits for the process and keeps two endings apart: the exit code when it exited, and the
    // negated signal number when a signal killed it. Death by a plain SIGHUP gives -1 here, so it
    // can't be mistaken for the required 129.
    const auto ended = [](pid_t pid) {
        int status = 0;
        ::waitpid(pid, &status, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
    };

    // The loader's window, held open.
    const fs::path hold = dir / "hold.so";
    ASSERT_EQ(::mkfifo(hold.c_str(), 0600), 0);
    ::setenv("LD_PRELOAD", hold.c_str(), 1);
    // LD_PRELOAD is set just around the start: the child inherits it, and the processes started
    // later in this test must not. The child then waits in its loader, because opening a FIFO for
    // reading blocks until a writer comes.
    const pid_t loading = start({"render", "--gauge", "WEXVSI", "-o", "x.png"});
    ::unsetenv("LD_PRELOAD");
    const int fifo = ::open(hold.c_str(), O_WRONLY);  // returns once the loader has opened it
    ASSERT_GE(fifo, 0);
    ::kill(loading, SIGHUP);
    (void)!::write(fifo, "not a library", 13);
    ::close(fifo);
    // The signal was sent before the bytes that let the loader go on, so it arrived while none of
    // the program's own code had run. 129 is 128 + 1, the code for a run stopped by SIGHUP.
    EXPECT_EQ(ended(loading), 129) << "a SIGHUP while the libraries load";

    // Anywhere from the program's first instruction to past the run's end (about 10 ms).
    std::mt19937 random(::testing::UnitTest::GetInstance()->random_seed());
    // Counts the runs that the signal really stopped. Runs that finish first are skipped below, so
    // without this count the loop could pass with nothing tested.
    int stopped = 0;
    for (int run_ = 0; run_ < 60; ++run_) {
        const pid_t pid = start({"render", "--gauge", "WEXVSI", "-o", "x.png"});
        // Waits until SIGHUP is blocked or caught, looking every 50 microseconds at most 20000
        // times, so about a second or a little more. The bound keeps a run that ended early from
        // stalling the test.
        for (int i = 0; i < 20000 && !in_hand(pid); ++i) std::this_thread::sleep_for(std::chrono::microseconds(50));
        // A random delay of 0 to 15 ms spreads the signals over a run of about 10 ms and a little
        // beyond. Signalling a child that has already ended does no harm, because its pid stays
        // reserved until ended() collects it.
        std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution<int>(0, 15000)(random)));
        ::kill(pid, SIGHUP);
        const int code = ended(pid);
        if (code == 0) continue;  // done before the signal came
        EXPECT_EQ(code, 129) << "run " << run_;
        ++stopped;
    }
    EXPECT_GT(stopped, 0);

    // Started with SIGHUP ignored: it stays ignored; SIGTERM still ends the run.
    write("panel.cfg", kGoodPanel);
    write("long.toml",
          "end = 36000\n");  // hours of frames: still running when the signals come, however fast the machine
    // An ignored signal stays ignored across exec, so setting it here before the start gives the
    // child what nohup would. The default is put back straight after, for this process and for
    // later children.
    std::signal(SIGHUP, SIG_IGN);
    const pid_t kept =
        start({"play", "--scenario", "long.toml", "--panel", "panel.cfg", "--frames", "f", "--scale", "0.1"});
    std::signal(SIGHUP, SIG_DFL);
    // The loop is bounded, so the test goes on even if an ignored SIGHUP never shows as blocked or
    // caught.
    for (int i = 0; i < 20000 && !in_hand(kept); ++i) std::this_thread::sleep_for(std::chrono::microseconds(50));
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    ::kill(kept, SIGHUP);
    // Leaves time for the SIGHUP to act if it were wrongly obeyed. Sent too close together, the
    // two signals could hide which of them ended the run.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    ::kill(kept, SIGTERM);
    // SIGTERM is 15, so 143 is expected. A 129 would mean the SIGHUP had been taken in spite of
    // being ignored.
    EXPECT_EQ(ended(kept), 128 + SIGTERM);
}

// `wexpanel` without the workbench beside it says so, and exits 1.
TEST_F(Wexpanel, TheStarterSaysWhenTheWorkbenchIsMissing) {
    // Copies the starter alone, so there is no wexpanel-main next to it. The message must name the
    // full path in that folder, which shows that the program is looked for beside the starter.
    fs::copy_file(WEX_WEXPANEL, dir / "wexpanel");
    const std::string command = "'" + (dir / "wexpanel").string() + "' list 2>'" + (dir / "err.txt").string() + "'";
    const int status = std::system(command.c_str());
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
    EXPECT_EQ(slurp(dir / "err.txt"),
              "wexpanel: cannot start " + (dir / "wexpanel-main").string() + ": No such file or directory\n");
}

// The libraries a program loads, as the dynamic loader lists them (ldd:
// every library each one needs, down the whole tree).
std::string loaded_libraries(const fs::path& program) {
    // stderr is joined to the output so that a complaint from ldd ends up in the text the
    // assertions print.
    const std::string command = "ldd '" + program.string() + "' 2>&1";
    FILE* pipe = ::popen(command.c_str(), "r");
    std::string text;
    // An empty string when ldd couldn't be started. The caller first asserts that libcairo is in
    // the list, so this can't pass for a program that loads nothing.
    if (!pipe) return text;
    char buffer[4096];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) text.append(buffer, n);
    ::pclose(pipe);
    return text;
}

// The window's libraries (SDL2, GL, Dear ImGui) are wexpanel-view's alone:
// the workbench that runs every other command loads none of them. (Debian's
// Dear ImGui is a static library; what it loads is stb.)
TEST_F(Wexpanel, OnlyTheWindowProgramLoadsTheWindowsLibraries) {
    const fs::path host = fs::path(WEX_WEXPANEL).parent_path();
    // Searched for as parts of names, so "libGL" also catches libraries such as libGLX and
    // libGLdispatch, and version numbers don't matter.
    const char* window_libraries[] = {"libSDL2", "libGL", "libEGL", "libOpenGL", "libimgui", "libstb"};
    const std::string workbench = loaded_libraries(host / "wexpanel-main");
    ASSERT_NE(workbench.find("libcairo"), std::string::npos) << workbench;  // ldd did list it
    for (const char* name : window_libraries)
        EXPECT_EQ(workbench.find(name), std::string::npos) << name << " in\n" << workbench;
    // The control for the loop above: the same search has to find the libraries where they are
    // expected, or their absence from the workbench would prove little.
    const std::string window = loaded_libraries(host / "wexpanel-view");
    EXPECT_NE(window.find("libSDL2"), std::string::npos) << window;
    EXPECT_NE(window.find("libstb"), std::string::npos) << window;
}

// Without wexpanel-view beside it (a machine without the window's
// libraries would do without it), every command but `view` runs as before,
// `view --help` among them; `view` itself says what it could not start.
TEST_F(Wexpanel, EveryCommandButViewRunsWithoutTheWindowProgram) {
    const fs::path host = fs::path(WEX_WEXPANEL).parent_path(), alone = dir / "alone";
    fs::create_directory(alone);
    // The two programs are copied without wexpanel-view, so the folder stands for an installation
    // that lacks the window.
    for (const char* name : {"wexpanel", "wexpanel-main"}) fs::copy_file(host / name, alone / name);
    const std::string program = (alone / "wexpanel").string();
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"list"}, {"list", "--gauge", "WEXVSI"}, {"--help"}, {"view", "--help"}}) {
        // Runs the same arguments with the copy and with the built program. Both outputs must be
        // equal, so a warning about the absent window program would fail the test.
        const Outcome mine = run(args, program), built = run(args);
        EXPECT_EQ(mine.code, 0) << args[0] << ": " << mine.err;
        EXPECT_EQ(mine.out, built.out) << args[0];
        EXPECT_EQ(mine.err, built.err) << args[0];
    }
    const Outcome rendered = run({"render", "--gauge", "WEXVSI", "-o", "vsi.png"}, program);
    EXPECT_EQ(rendered.code, 0) << rendered.err;
    EXPECT_TRUE(is_png(slurp(dir / "vsi.png")));

    // The one command that needs the window. The path in the message is in the copy's folder, so
    // the program beside the original isn't picked up by mistake.
    const Outcome view = run({"view", "--gauge", "WEXVSI"}, program);
    EXPECT_EQ(view.code, 1);
    EXPECT_EQ(view.err,
              "wexpanel: cannot start " + (alone / "wexpanel-view").string() + ": No such file or directory\n");
}

// `view` becomes wexpanel-view in the same process: a SIGHUP while that
// program's libraries load (its loader held at its open of an LD_PRELOAD that
// is a FIFO, after wexpanel-main's loader was let past it) ends the run with
// 129, as one while wexpanel-main loads does.
TEST_F(Wexpanel, SighupWhileTheWindowProgramLoadsEndsTheRunWith129) {
    write("panel.cfg", kGoodPanel);
    const fs::path hold = dir / "hold.so";
    ASSERT_EQ(::mkfifo(hold.c_str(), 0600), 0);
    ::setenv("LD_PRELOAD", hold.c_str(), 1);
    // Both programs inherit LD_PRELOAD, so each loader in turn stops at the same FIFO: first that
    // of wexpanel-main, then that of wexpanel-view.
    const pid_t pid = start({"view", "--panel", "panel.cfg", "--quit-after", "1"});
    ::unsetenv("LD_PRELOAD");
    // Lets one waiting loader go on: the open meets its reader, the text is no library, and
    // closing gives it the end of the file, so it carries on without the preload.
    const auto let_past = [&] {
        const int fifo = ::open(hold.c_str(), O_WRONLY);  // returns once a loader has opened it
        (void)!::write(fifo, "not a library", 13);
        ::close(fifo);
    };
    let_past();  // wexpanel-main's loader (the starter is static: it loads nothing)
    // This link names the program the process is running and changes at exec, while the pid stays
    // the same. It tells when `view` has become wexpanel-view.
    const fs::path exe = "/proc/" + std::to_string(pid) + "/exe";
    std::error_code ec;
    // Waits for the change before the FIFO is opened again, so that the reader met there is the
    // second loader and not the first one still finishing. The error_code form gives an empty path
    // instead of throwing if the link can't be read.
    for (int i = 0; i < 20000 && fs::read_symlink(exe, ec).filename() != "wexpanel-view"; ++i)
        std::this_thread::sleep_for(std::chrono::microseconds(100));
    // Stops the test here if the window program never started; otherwise the next open would wait
    // for a reader that never comes.
    ASSERT_EQ(fs::read_symlink(exe, ec).filename(), "wexpanel-view");
    const int fifo = ::open(hold.c_str(), O_WRONLY);  // wexpanel-view's loader, held
    ::kill(pid, SIGHUP);
    (void)!::write(fifo, "not a library", 13);
    ::close(fifo);
    int status = 0;
    ::waitpid(pid, &status, 0);
    // Exiting with 129 and being killed by SIGHUP look the same in a shell, so the test first asks
    // for a real exit and then for the code.
    EXPECT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, 129);
}

// A folder another run is writing into is refused, and left as it is.
TEST_F(Wexpanel, OneRunAtATimeInAFramesFolder) {
    write("panel.cfg", kGoodPanel);
    write("flight.toml", kGoodScenario);
    fs::create_directory(dir / "frames");
    // A folder can be opened for reading and locked through that descriptor. The lock belongs to
    // this open of the folder, so it stands against the child's own open, and no second real run
    // has to be timed to overlap.
    const int fd = ::open((dir / "frames").c_str(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::flock(fd, LOCK_EX), 0);  // as a run writing there holds it
    const Outcome r =
        run({"play", "--scenario", "flight.toml", "--panel", "panel.cfg", "--frames", "frames", "--scale", "0.1"});
    ::close(fd);
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.err, "wexpanel: frames: another wexpanel run is writing frames into this folder\n");
    // The refused run must not leave a staging folder or a frame in the folder it couldn't have.
    EXPECT_EQ(names_in(dir / "frames"), std::vector<std::string>{});
    // Once it is free, the folder is taken; "frames/" is the same folder.
    const Outcome ok = run({"play", "--scenario", "flight.toml", "--panel", "panel.cfg", "--frames", "frames/", "--fps",
                            "1", "--scale", "0.1"});
    EXPECT_EQ(ok.code, 0) << ok.err;
    EXPECT_EQ(names_in(dir / "frames"),
              (std::vector<std::string>{"frame_00000.png", "frame_00001.png", "frame_00002.png"}));
    // A trailing slash must also work for a folder that doesn't exist yet. At one frame a second
    // the last of the three frames is number 2.
    const Outcome missing = run({"play", "--scenario", "flight.toml", "--panel", "panel.cfg", "--frames", "new/",
                                 "--scale", "0.1", "--fps", "1"});
    EXPECT_EQ(missing.code, 0) << missing.err;
    EXPECT_TRUE(fs::exists(dir / "new" / "frame_00002.png"));
}

// SIGINT, SIGTERM or SIGHUP halfway through a play: the staging folder goes,
// a frames folder made by the run goes, the old frames of one that was there
// stay, and the exit status is 128 + the signal.
TEST_F(Wexpanel, SignalsLeaveNoStagingFolder) {
    write("panel.cfg", kGoodPanel);
    // 600 seconds at 20 frames a second are 12001 frames, so the run is still busy when the signal
    // comes.
    write("long.toml", "end = 600\n[[event]]\ntime = 0\nramp = { airspeed = 140 }\nover = 600\n");
    fs::create_directory(dir / "old");
    write("old/frame_00000.png", "old");
    // Each signal is tried on a folder the run makes and on one that was there. "new" has to be
    // gone after each round, so the next signal starts from the same state, and "old" is used
    // again unchanged.
    for (const int sig : {SIGINT, SIGTERM, SIGHUP}) {
        for (const char* folder : {"new", "old"}) {
            // --force is needed because "old" already holds a frame, and without it the run would
            // be refused before it drew anything.
            const pid_t pid = start({"play", "--scenario", "long.toml", "--panel", "panel.cfg", "--frames", folder,
                                     "--scale", "0.2", "--fps", "20", "--jobs", "2", "--force"});
            // Until frames are being written in the staging folder.
            bool writing = false;
            // Looks every 5 ms, up to 3000 times or about 15 seconds. The signal must come when
            // frames are half done, or there would be nothing to clean up.
            for (int i = 0; i < 3000 && !writing; ++i) {
                std::error_code ec;
                // With the error_code a folder that isn't there yet gives an empty walk. A frame
                // counts as staged when its parent isn't the frames folder itself, so the old
                // frame in "old" doesn't end the wait too early.
                for (const auto& e : fs::recursive_directory_iterator(dir / folder, ec))
                    writing = writing || (e.path().filename().string().rfind("frame_", 0) == 0 &&
                                          e.path().parent_path() != dir / folder);
                if (!writing) std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
            EXPECT_TRUE(writing) << folder;
            ::kill(pid, sig);
            const Outcome r = wait_for(pid);
            EXPECT_EQ(r.code, 128 + sig) << folder << " " << sig << ": " << r.err;
            EXPECT_NE(r.err.find("wexpanel: stopped by SIG"), std::string::npos) << r.err;
            // The two folders end differently: one made by the run goes with it, while one that
            // was there stays with its old frame and nothing else.
            if (std::string(folder) == "new") EXPECT_FALSE(fs::exists(dir / "new")) << sig;
            else EXPECT_EQ(names_in(dir / "old"), std::vector<std::string>{"frame_00000.png"}) << sig;
        }
    }
    // The names were checked each round; this checks that after three interrupted runs the old
    // frame still has its old content.
    EXPECT_EQ(slurp(dir / "old" / "frame_00000.png"), "old");
}

// Every legal value is drawn: angles of any size turn as their remainder of
// 360 degrees does, and a bar pushed far past its window shows as one pushed
// just past it.
TEST_F(Wexpanel, LegalExtremesAreDrawn) {
    // All these values are finite, so they have to be drawn and not refused. "nan" and "1e999" are
    // refused in BadInputGivesOneLineAndWritesNothing.
    const struct {
        const char* gauge;
        const char* setting;
    } cases[] = {
        {"WEXAttitude", "bank=1e308"},
        {"WEXAttitude", "bank=-1e308"},
        {"WEXHSI", "heading=1e308"},
        {"WEXHSI", "heading=-1e308"},
        {"WEXHSI", "heading_bug=1e308"},
        {"WEXHSI", "nav1_course=-1e308"},
        {"WEXHSI", "nav1_course_deviation=117379"},
        {"WEXHSI", "nav1_course_deviation=-1e308"},
        {"WEXAirspeed", "airspeed=1e-310"},  // a denormal is a number too
    };
    for (const auto& c : cases) {
        const Outcome r = run({"render", "--gauge", c.gauge, "--set", c.setting, "-o", "x.png"});
        EXPECT_EQ(r.code, 0) << c.gauge << " " << c.setting << ": " << r.err;
        EXPECT_TRUE(is_png(slurp(dir / "x.png"))) << c.setting;
        // Each case writes the same file, so it is removed here; otherwise a run that wrote
        // nothing could pass on the picture from the case before.
        fs::remove(dir / "x.png");
    }
    // Two deviations far past the end of the window but nearly 300 powers of ten apart. The equal
    // bytes below show that the bar's drawn position stops growing once it is out of sight.
    ASSERT_EQ(run({"render", "--gauge", "WEXHSI", "--set", "nav1_course_deviation=117379", "-o", "far.png"}).code, 0);
    ASSERT_EQ(run({"render", "--gauge", "WEXHSI", "--set", "nav1_course_deviation=1e300", "-o", "farther.png"}).code,
              0);
    EXPECT_EQ(slurp(dir / "far.png"), slurp(dir / "farther.png"));
}

}  // namespace
