// Reading inputs within limits and writing outputs by rename: a failed write
// never damages what was there, and what is not a regular file is refused.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "host/render/files.h"

namespace wex {
namespace {

namespace fs = std::filesystem;

// Runs write_output_file and read_input_file on real files in a scratch folder that belongs to one
// test. SetUp names the folder by process id and test name, so tests running at once stay apart,
// and it clears leftovers before creating it. The tests then judge a call by what is on disk:
// slurp gives a file's bytes, and entries shows whether a temporary stayed behind.
class Files : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("wex-files-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    std::string slurp(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // Counts direct children only, which is enough to find a stray temporary, because the writer
    // is handed a path in the target's own folder.
    size_t entries() { return static_cast<size_t>(std::distance(fs::directory_iterator(dir), fs::directory_iterator())); }

    fs::path dir;
};

TEST_F(Files, FailedWriteLeavesTheOldFileAndNoTemporary) {
    const fs::path target = dir / "out.png";
    // The unnamed stream closes at the end of the statement, so the text is on disk before the
    // next call.
    std::ofstream(target) << "the picture from yesterday";
    EXPECT_THROW(write_output_file(target,
                                   [](const fs::path& temp) {
                                       // The callback fails after part of the data is out. Its
                                       // exception must reach the caller, and the half-written
                                       // temporary must be gone, leaving the target as the one
                                       // entry.
                                       std::ofstream(temp) << "half a pic";
                                       throw std::runtime_error("disk full");
                                   }),
                 std::runtime_error);
    EXPECT_EQ(slurp(target), "the picture from yesterday");
    EXPECT_EQ(entries(), 1u);
}

TEST_F(Files, WriteReplacesOnlyWhenComplete) {
    const fs::path target = dir / "out.png";
    std::ofstream(target) << "old";
    write_output_file(target, [&](const fs::path& temp) {
        EXPECT_EQ(temp.parent_path(), dir);  // same folder, so the rename cannot cross file systems
        EXPECT_EQ(slurp(target), "old");     // untouched while the new one is written
        std::ofstream(temp) << "new";
    });
    EXPECT_EQ(slurp(target), "new");
    EXPECT_EQ(entries(), 1u);
}

TEST_F(Files, RefusesToWriteThroughWhatIsNotAFile) {
    fs::create_directory(dir / "folder");
    struct Case {
        fs::path path;
        const char* message;
    } cases[] = {
        {"", "the output file name is empty"},
        {dir / "folder", "is a folder; give a file name"},
        {"/dev/null", "is not a regular file; refusing to write through it"},
        {dir / "missing" / "x.png", "does not exist"},
    };
    for (const auto& c : cases) {
        // Stays false only if the path is refused before the callback runs, so nothing is produced
        // for a bad target.
        bool wrote = false;
        try {
            write_output_file(c.path, [&](const fs::path&) { wrote = true; });
            ADD_FAILURE() << "wrote " << c.path;
        } catch (const FileError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
        EXPECT_FALSE(wrote) << c.path;
    }
    EXPECT_TRUE(fs::exists("/dev/null"));
}

TEST_F(Files, ReadsOnlyRegularFilesWithinTheLimit) {
    std::ofstream(dir / "small.cfg") << "12345";
    // The limit is inclusive: five bytes pass with a limit of 5, and the first case below refuses
    // the same file at 4.
    EXPECT_EQ(read_input_file(dir / "small.cfg", 5), "12345");
    fs::create_directory(dir / "folder");
    // /dev/zero has no end, so it has to be refused for its type; reading on to look for its size
    // would not help.
    struct Case {
        fs::path path;
        std::uintmax_t limit;
        const char* message;
    } cases[] = {
        {dir / "small.cfg", 4, "is larger than the"},
        {dir / "folder", 100, "is a folder, not a file"},
        {"/dev/zero", 100, "is not a regular file"},
        {dir / "absent.cfg", 100, "cannot open"},
    };
    for (const auto& c : cases) {
        try {
            read_input_file(c.path, c.limit);
            ADD_FAILURE() << "read " << c.path;
        } catch (const FileError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}

}  // namespace
}  // namespace wex
