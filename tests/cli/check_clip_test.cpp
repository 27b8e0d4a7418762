// `wexpanel check` and `play --clip` run as a program: goldens made, matched,
// missed by a moved gauge or a changed value (with a difference picture), the
// tolerance at its edge; a clip read back with libwebp's own decoder.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "host/render/compare.h"
#include "tests/support/clips.h"
#include "tests/support/program.h"

namespace {

namespace fs = std::filesystem;

using testprogram::Outcome;
using testprogram::slurp;

class Program : public testprogram::ProgramTest {
protected:
    Program() : ProgramTest("wexpanel-check-") {}

    // Takes a name relative to the test's own folder, where the program under test writes its
    // files.
    wex::Picture picture(const std::string& name) { return wex::decode_png(slurp(dir / name), name); }
};

// Only the first gauge moves. It is 233 wide, so at 0 or 3 it ends well short of the second one at
// 300, and a move changes pixels in its own area alone.
std::string panel_at(int airspeed_x) {
    return "[Window00]\nsize_mm=700,500\ngauge00=WEX!WEXAirspeed, " + std::to_string(airspeed_x) +
           ", 0, 233\ngauge01=WEX!WEXAutoThrottle, 300, 10\n";
}

// The airspeed leaves 40 at 0.5 s and reaches its target at 1.5 s, so time 1 falls within the ramp
// and time 2 after it. The last event sets nothing; it puts the scenario's end at 2 s.
std::string flight_to(int airspeed) {
    return "[[event]]\ntime = 0\nset = { airspeed = 40 }\n\n[[event]]\ntime = 0.5\nramp = { airspeed = " +
           std::to_string(airspeed) + " }\nover = 1\n\n[[event]]\ntime = 2\n";
}

// The long form of the command, naming everything to render. Its two times give two goldens, one
// during the ramp of flight_to() and one after it.
const std::vector<std::string> kCheck = {"check", "--panel",  "panel.cfg", "--scenario", "flight.toml", "--at",
                                         "1,2",   "--golden", "goldens",   "--scale",    "0.5"};

// Takes `args` by value, so the shared kCheck is never changed by a test that adds options.
std::vector<std::string> with(std::vector<std::string> args, const std::vector<std::string>& more) {
    args.insert(args.end(), more.begin(), more.end());
    return args;
}

// The steps build on one another: goldens are made, matched, missed after a move, matched again
// and finally one is removed. Moving a step changes what the later ones find in the folder.
TEST_F(Program, CheckMatchesItsGoldensAndFailsWithAPictureWhenAGaugeMoves) {
    write("panel.cfg", panel_at(0));
    write("flight.toml", flight_to(140));

    // Run before any golden exists: the check must fail and point to --update, not quietly create
    // the folder.
    const Outcome none = run(kCheck);
    EXPECT_EQ(none.code, 1);
    EXPECT_EQ(none.err, "wexpanel: goldens: no goldens folder (run the same command with --update to make it)\n");

    const Outcome made = run(with(kCheck, {"--update"}));
    ASSERT_EQ(made.code, 0) << made.err;
    EXPECT_EQ(
        made.out,
        "goldens/check.toml\ngoldens/Window00-1.png\ngoldens/Window00-2.png\n2 of 2 golden pictures written to goldens\n");
    // A golden is what `render` draws at that time.
    ASSERT_EQ(run({"render", "--panel", "panel.cfg", "--scenario", "flight.toml", "--at", "2", "--scale", "0.5", "-o",
                   "r.png"})
                  .code,
              0);
    EXPECT_EQ(slurp(dir / "goldens/Window00-2.png"), slurp(dir / "r.png"));
    // The two times must give different pictures, or a program that ignored --at would pass.
    EXPECT_NE(slurp(dir / "goldens/Window00-1.png"), slurp(dir / "r.png"));

    // The short form gets panel, scenario, times and scale from the check.toml written by --update
    // above.
    const Outcome again = run({"check", "goldens"});
    EXPECT_EQ(again.code, 0) << again.err;
    EXPECT_EQ(again.out, "2 pictures match the goldens in goldens\n");
    EXPECT_EQ(again.err, "");
    // Nothing has changed, so --update counts 0 of 2 written: the number tells of goldens that
    // differed, not of pictures drawn.
    const Outcome refresh = run({"check", "goldens", "--update"});
    EXPECT_EQ(refresh.code, 0) << refresh.err;
    EXPECT_EQ(refresh.out, "0 of 2 golden pictures written to goldens\n");

    // The airspeed indicator 3 px to the right.
    write("panel.cfg", panel_at(3));
    const Outcome moved = run({"check", "goldens"});
    EXPECT_EQ(moved.code, 1);
    // Groups are the time, changed pixels, largest difference, then width, height, x and y of the
    // changed area. The \1 demands that the .diff.png named is the one for the time at the start
    // of the line.
    const std::regex line(
        R"((\d+) s: (\d+) pixels changed, largest difference (\d+), in (\d+)x(\d+) at (\d+),(\d+) \(goldens/Window00-\1\.diff\.png\))");
    std::istringstream lines(moved.out);
    int mismatches = 0;
    // The count goes up once per line read, so it also catches extra or missing lines when
    // compared with 2 below.
    for (std::string l; std::getline(lines, l); ++mismatches) {
        std::smatch m;
        ASSERT_TRUE(std::regex_match(l, m, line)) << l;
        // The bound below works out as (3 + 233) / 2 + 2 = 120, the last 2 allowing for rounding
        // and smoothing at the edge. The second gauge starts at 150 at this scale, so a change
        // there would break it.
        EXPECT_GT(std::stoi(m[2]), 100) << l;
        // The change lies within the gauge's half-size place, 3 px wider.
        EXPECT_LE(std::stoi(m[6]) + std::stoi(m[4]), (3 + 233) / 2 + 2) << l;
    }
    EXPECT_EQ(mismatches, 2);
    EXPECT_EQ(moved.err,
              "wexpanel: 2 of 2 pictures differ from the goldens in goldens (beside each, .diff.png shows where and "
              ".new.png what is drawn now; --update accepts them)\n");
    // Draws the moved panel independently, to show that .new.png holds exactly what `render` would
    // give now.
    ASSERT_EQ(run({"render", "--panel", "panel.cfg", "--scenario", "flight.toml", "--at", "2", "--scale", "0.5", "-o",
                   "m.png"})
                  .code,
              0);
    EXPECT_EQ(slurp(dir / "goldens/Window00-2.new.png"), slurp(dir / "m.png"));
    const wex::Picture diff = picture("goldens/Window00-2.diff.png"), golden = picture("goldens/Window00-2.png");
    // The difference picture has the golden's size, so a place in one is the same place in the
    // other.
    EXPECT_EQ(std::make_pair(diff.width, diff.height), std::make_pair(golden.width, golden.height));
    EXPECT_EQ(slurp(dir / "goldens/Window00-2.png"), slurp(dir / "r.png"));  // the golden itself is left alone

    // Put back, it matches again and the old difference pictures go.
    write("panel.cfg", panel_at(0));
    // A matching run also clears up: the .diff.png and .new.png of the earlier failure must be
    // gone, or they would suggest a mismatch that no longer exists.
    EXPECT_EQ(run({"check", "goldens"}).code, 0);
    EXPECT_FALSE(fs::exists(dir / "goldens/Window00-2.diff.png"));
    EXPECT_FALSE(fs::exists(dir / "goldens/Window00-2.new.png"));

    // A missing golden names --update.
    fs::remove(dir / "goldens/Window00-2.png");
    // The golden at 1 s is still there and matches, so only the 2 s picture is reported, and the
    // summary says 1 of 2.
    const Outcome missing = run({"check", "goldens"});
    EXPECT_EQ(missing.code, 1);
    EXPECT_EQ(missing.out, "2 s: no golden picture goldens/Window00-2.png\n");
    EXPECT_EQ(
        missing.err,
        "wexpanel: 1 of 2 golden pictures are missing in goldens: run the same command with --update to make them\n");
}

// Measures a real difference first and then sets the tolerance to exactly that size and to one
// less, so the limits are tested without fixed numbers that a change in the drawing would upset.
TEST_F(Program, CheckFailsWhenAValueChangesAndHoldsItsToleranceToTheEdge) {
    write("panel.cfg", panel_at(0));
    write("flight.toml", flight_to(140));
    // One time only, after the ramp has ended, so that the output is a single line and its two
    // numbers describe the whole difference.
    const std::vector<std::string> at2 = {"check", "--panel",  "panel.cfg", "--scenario", "flight.toml", "--at",
                                          "2",     "--golden", "goldens",   "--scale",    "0.5"};
    ASSERT_EQ(run(with(at2, {"--update"})).code, 0);
    // The goldens were made at 140; only the scenario changes, which shows that a value alone,
    // with no gauge moved, is enough to fail.
    write("flight.toml", flight_to(150));
    const Outcome changed = run(at2);
    ASSERT_EQ(changed.code, 1);
    std::smatch m;
    const std::regex line(R"(2 s: (\d+) pixels changed, largest difference (\d+), in \d+x\d+ at \d+,\d+ .*\n)");
    // regex_match must cover the whole output, so a second line of any kind would fail here.
    ASSERT_TRUE(std::regex_match(changed.out, m, line)) << changed.out;
    const long long pixels = std::stoll(m[1]);
    const int largest = std::stoi(m[2]);
    // Keeps the case of one less meaningful: with a largest difference of 1 it would become a
    // tolerance of 0.
    ASSERT_GT(largest, 1);
    EXPECT_TRUE(fs::exists(dir / "goldens/Window00-2.diff.png"));

    // A single number limits the difference per channel; the number after a comma is how many
    // pixels may go beyond it. If 500 pixels differed by up to 90, then "90" and "0,500" would
    // pass while "89" and "0,499" fail.
    struct Case {
        std::string tolerance;
        int code;
    } cases[] = {
        {std::to_string(largest), 0},
        {std::to_string(largest - 1), 1},
        {"0," + std::to_string(pixels), 0},
        {"0," + std::to_string(pixels - 1), 1},
    };
    for (const auto& c : cases) {
        const Outcome r = run(with(at2, {"--tolerance", c.tolerance}));
        EXPECT_EQ(r.code, c.code) << c.tolerance << ": " << r.out << r.err;
        // The folder form takes it too, over its check.toml's, which stays as it was.
        const std::string manifest = slurp(dir / "goldens/check.toml");
        const Outcome folder = run({"check", "goldens", "--tolerance", c.tolerance});
        EXPECT_EQ(folder.code, c.code) << "check goldens --tolerance " << c.tolerance << ": " << folder.out
                                       << folder.err;
        // The option counts for that run alone. Were it saved, the later cases and the plain check
        // after the loop would run with the wrong tolerance.
        EXPECT_EQ(slurp(dir / "goldens/check.toml"), manifest);
    }
    EXPECT_EQ(run({"check", "goldens"}).code, 1);  // the folder's own: exact
    const Outcome bad = run({"check", "goldens", "--tolerance", "300"});
    // Exit code 2 marks a command line that can't be used, as against 1 for pictures that differ.
    EXPECT_EQ(bad.code, 2);
    EXPECT_NE(bad.err.find("--tolerance 300: expected CHANNEL[,PIXELS]"), std::string::npos) << bad.err;
}

// The table keeps two kinds of refusal apart: code 2 when the arguments themselves are wrong, code
// 1 when they are well formed but a file or folder they name won't do.
TEST_F(Program, CheckRefusesWhatItCannotUse) {
    write("panel.cfg", panel_at(0));
    write("flight.toml", flight_to(140));
    // Made empty beforehand, so that the check after the loop can show that no refused command
    // wrote into it.
    fs::create_directory(dir / "goldens");
    fs::create_directory(dir / "empty");
    struct Case {
        std::vector<std::string> args;
        int code;
        std::string message;
    } cases[] = {
        {{"check"},
         2,
         "check: give --panel FILE --scenario FILE --at T[,T...] --golden DIR, or a goldens folder with a check.toml"},
        {{"check", "goldens", "--panel", "panel.cfg"}, 2, "check goldens takes what to render from its check.toml"},
        {{"check", "empty"},
         1,
         "empty: no check.toml here (give --panel, --scenario and --at, or make one with --update)"},
        {{"check", "nowhere"}, 1, "nowhere: no such folder"},
        {{"check", "panel.cfg"}, 1, "panel.cfg: is a file, not a folder"},
        {with(kCheck, {"--tolerance", "300"}), 2, "--tolerance 300: expected CHANNEL[,PIXELS]"},
        {{"check", "--panel", "panel.cfg", "--scenario", "flight.toml", "--at", "1,x", "--golden", "goldens"},
         2,
         "--at 1,x: \"x\" is not a time in seconds"},
        {{"check", "--panel", "panel.cfg", "--scenario", "flight.toml", "--at", "90000", "--golden", "goldens"},
         2,
         "time 90000 must lie between 0 and 86400 seconds"},
        {{"check", "--panel", "panel.cfg", "--scenario", "flight.toml", "--at", "1", "--golden", "panel.cfg",
          "--update"},
         1,
         "panel.cfg: is not a folder"},
    };
    for (const auto& c : cases) {
        std::string shown;
        // Puts the command line together for the failure messages, as the cases have no names.
        for (const auto& a : c.args) shown += a + " ";
        const Outcome r = run(c.args);
        EXPECT_EQ(r.code, c.code) << shown << r.err;
        // rfind with position 0 can match only at the start, so this tests for a prefix; the
        // program may add more after the expected words.
        EXPECT_EQ(r.err.rfind("wexpanel: " + c.message, 0), 0u) << shown << "\ngot: " << r.err;
        // One newline means one line of error: no usage text or second message follows.
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << shown << r.err;
    }
    EXPECT_TRUE(fs::is_empty(dir / "goldens"));
    EXPECT_TRUE(fs::is_empty(dir / "empty"));
}

// A time past the scenario's end is drawn, with a note that nothing happens there.
TEST_F(Program, TimePastTheEndIsANote) {
    write("panel.cfg", panel_at(0));
    write("flight.toml", flight_to(140));
    const Outcome r = run(
        {"render", "--panel", "panel.cfg", "--scenario", "flight.toml", "--at", "30", "--scale", "0.2", "-o", "x.png"});
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(
        r.err,
        "wexpanel: note: --at 30 s lies past the end of flight.toml (2 s): nothing happens after it, time only runs on\n");
    // Time 2 is exactly the scenario's end and still counts as within it, so no note appears.
    const Outcome within = run(
        {"render", "--panel", "panel.cfg", "--scenario", "flight.toml", "--at", "2", "--scale", "0.2", "-o", "x.png"});
    EXPECT_EQ(within.err, "");
}

using testclips::decode_clip;

TEST_F(Program, ClipHoldsTheFramesAsDrawn) {
    write("panel.cfg", panel_at(0));
    // The airspeed climbing the whole time: every frame shows something new.
    write("flight.toml", "[[event]]\ntime = 0\nramp = { airspeed = 250 }\nover = 2\n");
    // At 4 frames a second, 2 seconds give frames at 0, 0.25 and so on up to 2: nine, with both
    // ends included.
    const Outcome r = run({"play", "--scenario", "flight.toml", "--panel", "panel.cfg", "--frames", "f", "--clip",
                           "clip.webp", "--fps", "4", "--scale", "0.25", "--jobs", "3"});
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_NE(r.out.find("9 frames in f\n9 frames in clip.webp ("), std::string::npos) << r.out;
    EXPECT_NE(r.err.find("9/9 frames"), std::string::npos) << r.err;

    const testclips::Decoded clip = decode_clip(slurp(dir / "clip.webp"));
    const wex::Picture first = picture("f/frame_00000.png"), last = picture("f/frame_00008.png");
    EXPECT_EQ(std::make_pair(clip.width, clip.height), std::make_pair(first.width, first.height));
    // Frames that show nothing new lengthen the one before; these all differ.
    int distinct = 1;
    for (int i = 1; i < 9; ++i) {
        char a[32], b[32];
        std::snprintf(a, sizeof a, "f/frame_%05d.png", i - 1);
        std::snprintf(b, sizeof b, "f/frame_%05d.png", i);
        // Adds one for each frame that differs from the one before it, starting from 1 for the
        // first frame.
        distinct += picture(a).pixels != picture(b).pixels;
    }
    // Leaves room for one pair of equal neighbours, since a small step in airspeed may not move a
    // pixel at this scale.
    EXPECT_GE(distinct, 8);
    // The clip must hold one frame per change found in the PNGs, which is why the count is taken
    // from them and not fixed at nine.
    ASSERT_EQ(static_cast<int>(clip.frames.size()), distinct);
    EXPECT_EQ(clip.frames.front().pixels, first.pixels);  // lossless: every pixel as in the PNG
    EXPECT_EQ(clip.frames.back().pixels, last.pixels);
    // The last frame must end at 2250 ms even if equal frames were joined, so joining may not
    // shorten the clip.
    EXPECT_EQ(clip.ends_ms.back(), 9 * 250);  // nine frames of a quarter second

    // Lossy, alone: the same frames, close to the drawn ones, and no folder.
    const Outcome lossy = run({"play", "--scenario", "flight.toml", "--panel", "panel.cfg", "--clip", "lossy.webp",
                               "--fps", "4", "--scale", "0.25", "--quality", "60"});
    ASSERT_EQ(lossy.code, 0) << lossy.err;
    EXPECT_EQ(lossy.out.rfind("9 frames in lossy.webp (", 0), 0u) << lossy.out;
    const testclips::Decoded small = decode_clip(slurp(dir / "lossy.webp"));
    ASSERT_EQ(small.frames.size(), clip.frames.size());
    // Checks that the loss is real: an exact match would mean --quality had no effect.
    EXPECT_FALSE(wex::compare_pictures(first, small.frames.front()).matches);
    // Allows 64 per channel, and beyond that one pixel in twenty, enough for compression but not
    // for a wrong frame.
    EXPECT_TRUE(wex::compare_pictures(first, small.frames.front(), {64, first.width * first.height / 20}).matches);
    EXPECT_LT(slurp(dir / "lossy.webp").size(), slurp(dir / "clip.webp").size());

    // The folder "f" in the last case exists from the first run; it is refused by its name's
    // ending, as a clip.
    struct Case {
        std::vector<std::string> extra;
        int code;
        std::string message;
    } cases[] = {
        {{}, 2, "play: give --frames DIR, --clip FILE.webp, or both"},
        {{"--clip", "x.gif"}, 2, "--clip x.gif: a clip is an animated WebP; give a name ending in .webp"},
        {{"--frames", "g", "--quality", "50"}, 2, "--quality goes with --clip"},
        {{"--clip", "x.webp", "--quality", "101"}, 2, "--quality 101: must lie between 0 and 100"},
        {{"--clip", "no/such/x.webp"}, 1, "no/such/x.webp: the folder no/such does not exist"},
        {{"--clip", "f"}, 2, "--clip f: a clip is an animated WebP; give a name ending in .webp"},
    };
    for (const auto& c : cases) {
        const Outcome bad =
            run(with({"play", "--scenario", "flight.toml", "--panel", "panel.cfg", "--scale", "0.1"}, c.extra));
        EXPECT_EQ(bad.code, c.code) << c.message << ": " << bad.err;
        // The whole error text is compared, so no progress line may come before the refusal.
        EXPECT_EQ(bad.err, "wexpanel: " + c.message + "\n");
        // Nothing may be left behind: x.webp belongs to the case with quality 101, g to the one
        // with --quality but no clip, and both must be refused before any output is made.
        EXPECT_FALSE(fs::exists(dir / "x.webp"));
        EXPECT_FALSE(fs::exists(dir / "g"));
    }
}

}  // namespace
