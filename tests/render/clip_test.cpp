// Clips: the frame encoder and the file on their own (hand-made pictures read
// back with libwebp's decoder), then `play --clip` as a program: its target
// and memory budget checked before any frame is drawn, the file written as
// the frames come, a still panel that plays for the scenario's time, a full
// disk, and the same file for any number of workers.
#include <gtest/gtest.h>

#include <cairo.h>
#include <sys/mount.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "host/render/clip.h"
#include "host/render/compare.h"
#include "tests/support/clips.h"
#include "tests/support/mounts.h"
#include "tests/support/program.h"

namespace {

namespace fs = std::filesystem;

using testclips::decode_clip;
using testprogram::Outcome;
using testprogram::slurp;

// [SECTION] The encoder and the file -----------------------------------------------------

// A 40x30 picture: grey, with a box of another colour (premultiplied as
// Cairo holds it) when given.
struct Box {
    int x, y, width, height;
    double r, g, b, a;
};

std::unique_ptr<wex::Image> picture(const std::optional<Box>& box, double grey = 0.5) {
    auto image = std::make_unique<wex::Image>(40, 30);
    cairo_t* cr = cairo_create(image->surface());
    cairo_set_source_rgb(cr, grey, grey, grey);
    cairo_paint(cr);
    if (box) {
        cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
        cairo_set_source_rgba(cr, box->r, box->g, box->b, box->a);
        cairo_rectangle(cr, box->x, box->y, box->width, box->height);
        cairo_fill(cr);
    }
    cairo_destroy(cr);
    return image;
}

TEST(ClipFrames, EachFrameIsWhereItChangedAndDecodesToThePicture) {
    const std::vector<wex::PixelRect> whole = {{0, 0, 40, 30}};
    const Box red{5, 7, 4, 4, 1, 0, 0, 1};
    const struct {
        const char* what;
        std::optional<Box> box;
        wex::PixelRect rect;  // expected; empty for a frame that shows nothing new
        bool blend;
    } steps[] = {
        {"the first, whole", std::nullopt, {0, 0, 40, 30}, false},
        {"a box at odd places, from even ones", red, {4, 6, 5, 5}, true},
        {"the same again", red, {}, false},
        {"half see-through: not blended, unpremultiplied", Box{20, 10, 6, 6, 0, 0, 1, 0.5}, {4, 6, 22, 10}, false},
        {"back to grey", std::nullopt, {20, 10, 6, 6}, true},
    };
    const fs::path file = fs::temp_directory_path() / ("wex-clip-frames-" + std::to_string(::getpid()) + ".webp");
    std::ofstream(file).close();
    const wex::ClipSettings settings{10, std::nullopt};
    wex::ClipFrameEncoder encoder(settings, "t.webp"), other(settings, "t.webp");
    wex::ClipWriter writer(file, "t.webp", 40, 30, settings);
    std::vector<wex::Picture> shown;
    for (size_t i = 0; i < std::size(steps); ++i) {
        const auto image = picture(steps[i].box);
        wex::ClipFrame frame = encoder.encode(image->pixels(), whole, i == 0);
        EXPECT_EQ(frame.rect, steps[i].rect) << steps[i].what;
        EXPECT_EQ(frame.blend, steps[i].blend) << steps[i].what;
        // Another encoder that saw only the picture before gives the same bytes.
        if (i > 0) {
            EXPECT_EQ(other.encode(image->pixels(), whole, false).webp, frame.webp) << steps[i].what;
        }
        other.follow(image->pixels(), whole);
        if (frame.rect.width > 0) shown.push_back(wex::pixels_of(*image));
        writer.add(static_cast<int>(i), std::move(frame));
    }
    const std::uintmax_t size = writer.finish(5);
    EXPECT_EQ(size, fs::file_size(file));

    const testclips::Decoded clip = decode_clip(slurp(file));
    fs::remove(file);
    ASSERT_EQ(clip.frames.size(), shown.size());
    for (size_t i = 0; i < shown.size(); ++i) EXPECT_EQ(clip.frames[i].pixels, shown[i].pixels) << "frame " << i;
    EXPECT_EQ(clip.ends_ms, (std::vector<int>{100, 300, 400, 500}));  // the box shown twice lasts two frames
}

// Lossy, a box moving over a grey face: where the frames join the ones
// before, the colours stay those of the pictures (no dark seams from the
// colours of the transparent pixels beside them).
TEST(ClipFrames, LossyFramesJoinTheFrameBeforeWithoutEdges) {
    const fs::path file = fs::temp_directory_path() / ("wex-clip-lossy-" + std::to_string(::getpid()) + ".webp");
    std::ofstream(file).close();
    const wex::ClipSettings settings{10, 75};
    wex::ClipFrameEncoder encoder(settings, "t.webp");
    wex::ClipWriter writer(file, "t.webp", 40, 30, settings);
    const std::vector<wex::PixelRect> whole = {{0, 0, 40, 30}};
    std::vector<wex::Picture> drawn;
    const std::optional<Box> boxes[] = {std::nullopt, Box{4, 4, 6, 6, 1, 1, 1, 1}, Box{26, 16, 6, 6, 1, 1, 1, 1}};
    for (size_t i = 0; i < std::size(boxes); ++i) {
        const auto image = picture(boxes[i], 0.6);
        writer.add(static_cast<int>(i), encoder.encode(image->pixels(), whole, i == 0));
        drawn.push_back(wex::pixels_of(*image));
    }
    writer.finish(3);
    const testclips::Decoded clip = decode_clip(slurp(file));
    fs::remove(file);
    ASSERT_EQ(clip.frames.size(), drawn.size());
    for (size_t i = 0; i < drawn.size(); ++i) {
        const wex::PictureDifference d = wex::compare_pictures(drawn[i], clip.frames[i]);
        // (13 pixels off by at most 3 where the second box was; 154 with
        // black behind the transparent blocks)
        EXPECT_LE(d.changed, 40) << "frame " << i << ": " << wex::describe(d, drawn[i], clip.frames[i]);
    }
}

// [SECTION] play --clip ------------------------------------------------------------------

class ClipProgram : public testprogram::ProgramTest {
protected:
    ClipProgram() : ProgramTest("wexpanel-clip-") {}

    Outcome play(const std::vector<std::string>& more) {
        std::vector<std::string> args = {"play",      "--scenario", "flight.toml", "--panel",
                                         "panel.cfg", "--scale",    "0.25"};
        args.insert(args.end(), more.begin(), more.end());
        return run(args);
    }

    std::vector<std::string> names() {
        std::vector<std::string> found;
        for (const auto& e : fs::directory_iterator(dir)) found.push_back(e.path().filename().string());
        std::sort(found.begin(), found.end());
        return found;
    }
};

const char* kClipPanel =
    "[Window00]\nsize_mm=700,500\ngauge00=WEX!WEXAirspeed, 0, 0, 233\ngauge01=WEX!WEXAutoThrottle, 300, 10\n";
// The airspeed climbing all the time: every frame shows something new.
std::string climbing(int seconds) {
    return "[[event]]\ntime = 0\nramp = { airspeed = 250 }\nover = " + std::to_string(seconds) + "\n";
}

// Refused before the first frame: the error is the one line on stderr, with
// no progress bar before it, and nothing is left.
TEST_F(ClipProgram, TargetIsCheckedBeforeAnyFrameIsDrawn) {
    write("panel.cfg", kClipPanel);
    write("flight.toml", climbing(60));
    fs::create_directory(dir / "sub");
    const struct {
        std::vector<std::string> args;
        int code;
        std::string message;
    } cases[] = {
        {{"--clip", "x.webp", "--frames", "x.webp"},
         2,
         "--clip x.webp: the same place as --frames x.webp; give each its own"},
        {{"--clip", "./x.webp", "--frames", "x.webp/"},
         2,
         "--clip ./x.webp: the same place as --frames x.webp/; give each its own"},
        {{"--frames", "x.webp", "--clip", "sub/../x.webp"},
         2,
         "--clip sub/../x.webp: the same place as --frames x.webp; give each its own"},
    };
    const std::vector<std::string> before = names();
    for (const auto& c : cases) {
        const Outcome r = play(c.args);
        EXPECT_EQ(r.code, c.code) << c.message;
        EXPECT_EQ(r.err, "wexpanel: " + c.message + "\n");
        EXPECT_EQ(names(), before) << c.message;
    }

    // A folder that cannot be written, whether the frames go elsewhere or not.
    const fs::path ro = dir / "ro";
    if (const std::string why = testmount::mount_tmpfs(ro, "size=1m"); !why.empty()) GTEST_SKIP() << why;
    ASSERT_EQ(::mount(nullptr, ro.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr), 0) << std::strerror(errno);
    const std::vector<std::string> with_ro = names();
    for (const std::vector<std::string>& more :
         {std::vector<std::string>{}, std::vector<std::string>{"--frames", "f"}}) {
        std::vector<std::string> args = {"--clip", "ro/x.webp"};
        args.insert(args.end(), more.begin(), more.end());
        const Outcome r = play(args);
        EXPECT_EQ(r.code, 1);
        EXPECT_EQ(r.err, "wexpanel: ro/x.webp: cannot write in ro: Read-only file system\n");
        EXPECT_EQ(names(), with_ro);
    }
    testmount::unmount(ro);
}

// A budget one clip worker cannot fit is refused at once, naming one that
// fits; that one runs.
TEST_F(ClipProgram, ABudgetTooSmallIsRefusedAtStartNamingOneThatDoes) {
    write("panel.cfg", kClipPanel);
    write("flight.toml", climbing(2));
    const std::vector<std::string> before = names();
    for (const char* quality : {"", "50"}) {
        std::vector<std::string> args = {"--clip", "x.webp", "--memory", "16M", "--frames", "f", "--jobs", "1"};
        if (*quality) args.insert(args.end(), {"--quality", quality});
        const Outcome r = play(args);
        EXPECT_EQ(r.code, 1) << r.err;
        const std::regex says(
            "wexpanel: --clip x\\.webp: a clip of 175x125 pixels needs about [0-9]+ MiB with one job, more than the memory budget of "
            "16 MiB; give --memory ([0-9]+)M or more, or a smaller --scale\n");
        std::smatch m;
        ASSERT_TRUE(std::regex_match(r.err, m, says)) << r.err;
        EXPECT_EQ(names(), before);
        args[3] = m[1].str() + "M";
        const Outcome enough = play(args);
        EXPECT_EQ(enough.code, 0) << enough.err;
        EXPECT_TRUE(fs::exists(dir / "x.webp"));
        fs::remove(dir / "x.webp");
        fs::remove_all(dir / "f");
    }
}

// The clip's staging file fills while the frames are drawn (nothing waits
// in memory for the end), and a signal removes it.
TEST_F(ClipProgram, TheClipIsWrittenAsTheFramesCome) {
    write("panel.cfg", kClipPanel);
    write("flight.toml", climbing(3600));
    const pid_t pid = start({"play", "--scenario", "flight.toml", "--panel", "panel.cfg", "--scale", "0.2", "--fps",
                             "60", "--clip", "long.webp", "--jobs", "2"});
    std::uintmax_t staged = 0;
    for (int i = 0; i < 4000 && staged < 10000; ++i) {
        std::error_code ec;
        for (const auto& e : fs::directory_iterator(dir, ec))
            if (e.path().filename().string().rfind(".wex", 0) == 0) staged = std::max(staged, e.file_size(ec));
        if (staged < 10000) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_GE(staged, 10000u);  // (216,001 frames are far from done by then)
    ::kill(pid, SIGTERM);
    const Outcome r = wait_for(pid);
    EXPECT_EQ(r.code, 128 + SIGTERM) << r.err;
    EXPECT_EQ(names(), (std::vector<std::string>{"flight.toml", "panel.cfg"}));
}

// Nothing moves: one frame, as long as the scenario; past the longest time a
// WebP frame holds (4 h 39 min), the frame is put again for the rest.
TEST_F(ClipProgram, AStillPanelPlaysForTheScenariosTime) {
    write("panel.cfg", kClipPanel);
    write("flight.toml", "end = 30\n");
    const Outcome r = play({"--clip", "still.webp", "--fps", "10", "--frames", "f"});
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_NE(r.out.find("301 frames in still.webp"), std::string::npos) << r.out;
    const wex::Picture drawn = wex::decode_png(slurp(dir / "f/frame_00000.png"), "frame");
    const testclips::Decoded still = decode_clip(slurp(dir / "still.webp"));
    EXPECT_EQ(still.ends_ms, std::vector<int>{30100});  // 301 frames of a tenth of a second
    ASSERT_EQ(still.frames.size(), 1u);
    EXPECT_EQ(still.frames[0].pixels, drawn.pixels);

    write("flight.toml", "end = 18000\n");
    const Outcome day = play({"--clip", "long.webp", "--fps", "1"});
    ASSERT_EQ(day.code, 0) << day.err;
    const testclips::Decoded long_still = decode_clip(slurp(dir / "long.webp"));
    EXPECT_EQ(long_still.ends_ms, (std::vector<int>{16777215, 18001000}));  // 18,001 frames of a second
    for (const wex::Picture& p : long_still.frames) EXPECT_EQ(p.pixels, drawn.pixels);
}

// A disk that fills while the clip is written keeps the old clip whole.
TEST_F(ClipProgram, AFullDiskKeepsTheOldClip) {
    write("panel.cfg", kClipPanel);
    write("flight.toml", climbing(2));
    const fs::path mount = dir / "mnt";
    if (const std::string why = testmount::mount_tmpfs(mount, "size=16k"); !why.empty()) GTEST_SKIP() << why;
    std::ofstream(mount / "clip.webp") << "old";
    const Outcome r =
        run({"play", "--scenario", "flight.toml", "--panel", "panel.cfg", "--clip", "mnt/clip.webp", "--fps", "10"});
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find("mnt/clip.webp: cannot write: No space left on device"), std::string::npos) << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    std::vector<std::string> left;
    for (const auto& e : fs::directory_iterator(mount)) left.push_back(e.path().filename().string());
    EXPECT_EQ(left, std::vector<std::string>{"clip.webp"});
    EXPECT_EQ(slurp(mount / "clip.webp"), "old");
    testmount::unmount(mount);
}

// Whoever encodes which frame, the file is the same.
TEST_F(ClipProgram, TheSameFileForAnyNumberOfWorkers) {
    write("panel.cfg", kClipPanel);
    write("flight.toml", climbing(3));
    for (const std::vector<std::string>& kind :
         {std::vector<std::string>{}, std::vector<std::string>{"--quality", "60"}}) {
        std::string one;
        for (const char* jobs : {"1", "3", "8"}) {
            std::vector<std::string> args = {"--clip", "c.webp", "--fps", "10", "--jobs", jobs};
            args.insert(args.end(), kind.begin(), kind.end());
            const Outcome r = play(args);
            ASSERT_EQ(r.code, 0) << r.err;
            const std::string bytes = slurp(dir / "c.webp");
            if (one.empty()) one = bytes;
            EXPECT_EQ(bytes, one) << jobs << " jobs" << (kind.empty() ? "" : ", lossy");
        }
        EXPECT_EQ(decode_clip(one).frames.size(), 31u);
    }
}

}  // namespace
