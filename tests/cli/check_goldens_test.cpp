// `wexpanel check` at the edges of its goldens folder, run as a program: links
// beside the goldens never followed; a failed --update taking back what it
// made (a click that misses, a picture too large, a disk that fills); a
// read-only folder still saying what differs; a golden of another size told
// from its header; the same words and files whatever the number of workers.
#include <gtest/gtest.h>

#include <sys/mount.h>
#include <sys/statvfs.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "tests/support/mounts.h"
#include "tests/support/program.h"

namespace {

namespace fs = std::filesystem;

using testprogram::Outcome;
using testprogram::slurp;

class Goldens : public testprogram::ProgramTest {
protected:
    Goldens() : ProgramTest("wexpanel-goldens-") {}

    void SetUp() override {
        ProgramTest::SetUp();
        write(
            "panel.cfg",
            "[Window00]\nsize_mm=700,500\ngauge00=WEX!WEXAirspeed, 0, 0, 233\ngauge01=WEX!WEXAutoThrottle, 300, 10\n");
        fly_to(140);
    }

    void fly_to(int airspeed) {
        write("flight.toml",
              "[[event]]\ntime = 0\nset = { airspeed = 40 }\n\n[[event]]\ntime = 0.5\nramp = { airspeed = " +
                  std::to_string(airspeed) + " }\nover = 1\n\n[[event]]\ntime = 2\n");
    }

    // check of the small panel at `times`, with the goldens in `folder`.
    static std::vector<std::string> check(const std::string& folder, const std::string& times,
                                          std::vector<std::string> more = {}) {
        std::vector<std::string> args = {"check", "--panel",  "panel.cfg", "--scenario", "flight.toml", "--at",
                                         times,   "--golden", folder,      "--scale",    "0.5"};
        args.insert(args.end(), more.begin(), more.end());
        return args;
    }

    // The names and bytes of the files in a folder.
    static std::map<std::string, std::string> contents(const fs::path& folder) {
        std::map<std::string, std::string> files;
        for (const auto& e : fs::directory_iterator(folder)) files[e.path().filename().string()] = slurp(e.path());
        return files;
    }
};

bool is_png(const std::string& bytes) { return bytes.rfind("\x89PNG\r\n\x1a\n", 0) == 0; }

int lines(const std::string& text) { return static_cast<int>(std::count(text.begin(), text.end(), '\n')); }

TEST_F(Goldens, LinksBesideTheGoldensAreReplacedNeverFollowed) {
    ASSERT_EQ(run(check("goldens", "1,2", {"--update"})).code, 0);
    fly_to(150);
    write("precious-new", "precious");
    write("precious-diff", "precious");
    fs::create_symlink("../precious-new", dir / "goldens/Window00-1.new.png");
    fs::create_symlink("../precious-diff", dir / "goldens/Window00-1.diff.png");
    fs::create_symlink("../nowhere.png", dir / "goldens/Window00-2.new.png");  // a link to nothing

    const Outcome r = run(check("goldens", "1,2"));
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(lines(r.out), 2) << r.out;
    EXPECT_EQ(lines(r.err), 1) << r.err;
    EXPECT_EQ(slurp(dir / "precious-new"), "precious");
    EXPECT_EQ(slurp(dir / "precious-diff"), "precious");
    EXPECT_FALSE(fs::exists(dir / "nowhere.png"));
    for (const char* own : {"Window00-1.new.png", "Window00-1.diff.png", "Window00-2.new.png", "Window00-2.diff.png"}) {
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(dir / "goldens" / own))) << own;
        EXPECT_TRUE(is_png(slurp(dir / "goldens" / own))) << own;
    }
}

// Whatever stops the first --update, the folder it was to make is not left
// behind: checked before anything is made, or taken back after.
TEST_F(Goldens, AFailedFirstUpdateLeavesNoFolder) {
    write("miss.toml", "[[event]]\ntime = 1\nclick = { gauge = \"WEXAirspeed\", x = 1, y = 1 }\n");
    write("huge.cfg", "[Window00]\nsize_mm=4000,3000\ngauge00=WEX!WEXAirspeed, 0, 0, 233\n");
    const struct {
        const char* what;
        std::vector<std::string> args;
        const char* reason;
    } cases[] = {
        {"a click that misses",
         {"check", "--panel", "panel.cfg", "--scenario", "miss.toml", "--at", "1", "--golden", "new", "--update"},
         "the click at"},
        {"a picture too large",
         {"check", "--panel", "huge.cfg", "--scenario", "flight.toml", "--at", "1", "--golden", "new", "--scale", "8",
          "--update"},
         "more than"},
    };
    for (const auto& c : cases) {
        const Outcome r = run(c.args);
        EXPECT_EQ(r.code, 1) << c.what;
        EXPECT_NE(r.err.find(c.reason), std::string::npos) << c.what << ": " << r.err;
        EXPECT_FALSE(fs::exists(dir / "new")) << c.what;
    }
}

// A disk that fills while the goldens are written: a new folder goes, an
// existing one is left as it was; either way no temporary stays.
TEST_F(Goldens, AFullDiskLeavesTheFolderUsableOrUntouched) {
    // How large the manifest and each golden are.
    ASSERT_EQ(run(check("sizes", "1,2,0.25", {"--update"})).code, 0);
    const auto pages = [](const fs::path& p) { return (fs::file_size(p) + 4095) / 4096; };
    const uintmax_t room =
        pages(dir / "sizes/check.toml") + pages(dir / "sizes/Window00-0.25.png") + pages(dir / "sizes/Window00-1.png");

    const fs::path mount = dir / "mnt";
    if (const std::string why = testmount::mount_tmpfs(mount, "size=1m"); !why.empty()) GTEST_SKIP() << why;
    std::ofstream(mount / "old.txt") << "old";
    fs::create_directory(mount / "there");
    std::ofstream(mount / "there/notes.txt") << "mine";
    // Filled to leave room for the manifest and two goldens of three.
    struct statvfs s {};
    ASSERT_EQ(statvfs(mount.c_str(), &s), 0);
    const uintmax_t free_pages = s.f_bavail * s.f_frsize / 4096;
    ASSERT_GT(free_pages, room + 2);
    std::ofstream(mount / "filler", std::ios::binary) << std::string((free_pages - room) * 4096, 'x');

    for (const char* folder : {"new", "there"}) {
        const std::map<std::string, std::string> before =
            fs::exists(mount / folder) ? contents(mount / folder) : std::map<std::string, std::string>{};
        const Outcome r = run(check((mount / folder).string(), "1,2,0.25", {"--update"}));
        EXPECT_EQ(r.code, 1) << folder << ": " << r.out;
        EXPECT_NE(r.err.find("No space left on device"), std::string::npos) << folder << ": " << r.err;
        EXPECT_EQ(lines(r.err), 1) << r.err;
        if (std::string(folder) == "new") EXPECT_FALSE(fs::exists(mount / folder));
        else EXPECT_EQ(contents(mount / folder), before) << folder;
    }
    std::vector<std::string> left;
    for (const auto& e : fs::directory_iterator(mount)) left.push_back(e.path().filename().string());
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"filler", "old.txt", "there"}));
    testmount::unmount(mount);
}

TEST_F(Goldens, AReadOnlyFolderStillSaysWhatDiffers) {
    const fs::path mount = dir / "mnt";
    if (const std::string why = testmount::mount_tmpfs(mount, "size=1m"); !why.empty()) GTEST_SKIP() << why;
    ASSERT_EQ(run(check((mount / "goldens").string(), "1,2", {"--update"})).code, 0);
    ASSERT_EQ(::mount("tmpfs", mount.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr), 0);
    fly_to(150);

    const Outcome r = run(check((mount / "goldens").string(), "1,2"));
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(lines(r.out), 2) << r.out;
    EXPECT_EQ(r.out.rfind("1 s: ", 0), 0u) << r.out;
    EXPECT_NE(r.out.find("\n2 s: "), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find(".png)"), std::string::npos) << "no picture is named that was not written: " << r.out;
    EXPECT_EQ(r.err.rfind("wexpanel: 2 of 2 pictures differ from the goldens in " + (mount / "goldens").string() +
                              ", and the pictures showing how cannot be written beside them: ",
                          0),
              0u)
        << r.err;
    EXPECT_NE(r.err.find("Read-only file system"), std::string::npos) << r.err;
    EXPECT_EQ(lines(r.err), 1) << r.err;
    testmount::unmount(mount);
}

// A golden whose header says 8192x8192 and whose rest is no picture at all:
// told from the header, never decoded.
TEST_F(Goldens, AGoldenOfAnotherSizeIsToldFromItsHeader) {
    fs::create_directory(dir / "goldens");
    std::string header("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\x20\0\0\0\x20\0\x08\x06\0\0\0", 29);
    write("goldens/Window00-1.png", header + std::string(261 * 1024, '\x55'));
    const Outcome r = run(check("goldens", "1"));
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.out, "1 s: the picture is 350x250, the golden 8192x8192 (goldens/Window00-1.new.png)\n");
    EXPECT_TRUE(is_png(slurp(dir / "goldens/Window00-1.new.png")));
    EXPECT_FALSE(fs::exists(dir / "goldens/Window00-1.diff.png"));
}

// Times given out of order, some matching, some not, one missing: said in the
// order given, with the same files, at one worker or several.
TEST_F(Goldens, TheSameWordsAndFilesWhateverTheWorkers) {
    ASSERT_EQ(run(check("goldens", "0.25,1,2", {"--update"})).code, 0);
    fly_to(150);
    const std::string times = "2,0.25,1.5,1";
    std::vector<Outcome> outcomes;
    std::vector<std::map<std::string, std::string>> files;
    for (const char* jobs : {"1", "3", "8"}) {
        fs::remove_all(dir / "run");
        fs::copy(dir / "goldens", dir / "run");
        outcomes.push_back(run(check("run", times, {"--jobs", jobs})));
        files.push_back(contents(dir / "run"));
    }
    const Outcome& one = outcomes.front();
    EXPECT_EQ(one.code, 1);
    ASSERT_EQ(lines(one.out), 3) << one.out;
    EXPECT_EQ(one.out.rfind("2 s: ", 0), 0u) << one.out;
    EXPECT_NE(one.out.find("\n1.5 s: no golden picture run/Window00-1.5.png\n1 s: "), std::string::npos) << one.out;
    for (size_t i = 1; i < outcomes.size(); ++i) {
        EXPECT_EQ(outcomes[i].code, one.code) << i;
        EXPECT_EQ(outcomes[i].out, one.out) << i;
        EXPECT_EQ(outcomes[i].err, one.err) << i;
        EXPECT_EQ(files[i], files.front()) << i;
    }
}

}  // namespace
