// Reading inputs within limits and writing outputs by rename: a failed write
// never damages what was there, and what is not a regular file is refused.
#include <gtest/gtest.h>

#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include <dlfcn.h>
#include <fcntl.h>
#include <pwd.h>

#include <mutex>

#include "host/render/files.h"
#include "tests/support/mounts.h"

// Every fsync the program makes, with what the descriptor named then, so a
// test can see that an output was flushed before its rename and its folder
// after. The real fsync does the work.
namespace {
std::mutex synced_mutex;
std::vector<std::string> synced;
}  // namespace

extern "C" int fsync(int fd) {
    char link[64], name[4096];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const ssize_t n = ::readlink(link, name, sizeof name - 1);
    {
        std::lock_guard lock(synced_mutex);
        synced.push_back(n > 0 ? std::string(name, static_cast<size_t>(n)) : "?");
    }
    static const auto real = reinterpret_cast<int (*)(int)>(::dlsym(RTLD_NEXT, "fsync"));
    return real(fd);
}

extern "C" int syncfs(int fd) {
    {
        std::lock_guard lock(synced_mutex);
        synced.push_back("the file system");
    }
    static const auto real = reinterpret_cast<int (*)(int)>(::dlsym(RTLD_NEXT, "syncfs"));
    return real(fd);
}

namespace wex {
namespace {

namespace fs = std::filesystem;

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
    size_t entries() {
        return static_cast<size_t>(std::distance(fs::directory_iterator(dir), fs::directory_iterator()));
    }

    fs::path dir;
};

TEST_F(Files, FailedWriteLeavesTheOldFileAndNoTemporary) {
    const fs::path target = dir / "out.png";
    std::ofstream(target) << "the picture from yesterday";
    EXPECT_THROW(write_output_file(target,
                                   [](const fs::path& temp) {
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

// What a run says it wrote lasts a power cut: each file is flushed while it
// is still the temporary, before the rename, and its folder after; a frames
// folder's frames all at once, and its names, when they go in.
TEST_F(Files, EveryOutputIsFlushedBeforeItsRenameAndItsFolderAfter) {
    const auto flushed = [](const std::function<void()>& write) {
        {
            std::lock_guard lock(synced_mutex);
            synced.clear();
        }
        write();
        std::lock_guard lock(synced_mutex);
        return synced;
    };
    const std::string folder = fs::canonical(dir).string();
    const auto temporary = [&](const std::string& name) { return name.rfind(folder + "/.wex", 0) == 0; };
    for (const auto& [what, write] : std::vector<std::pair<std::string, std::function<void()>>>{
             {"bytes", [&] { write_output_bytes(dir / "a.png", {'a'}); }},
             {"file", [&] { write_output_file(dir / "b.png", [](const fs::path& t) { std::ofstream(t) << "b"; }); }},
             {"set", [&] {
                  const std::vector<uint8_t> c = {'c'};
                  write_output_set({{dir / "c.md", &c}, {dir / "d.md", &c}});
              }}}) {
        SCOPED_TRACE(what);
        const auto calls = flushed(write);
        ASSERT_GE(calls.size(), 2u);
        EXPECT_TRUE(temporary(calls.front())) << calls.front();
        EXPECT_EQ(calls.back(), folder);
    }
    const auto frames = flushed([&] {
        FramesFolder f(dir / "frames", false);
        write_output_bytes(f.staging() / FramesFolder::frame_name(0), {'0'});
        write_output_bytes(f.staging() / FramesFolder::frame_name(1), {'1'});
        f.commit();
    });
    EXPECT_EQ(frames, (std::vector<std::string>{"the file system", folder + "/frames"}));
}

// A file with other names keeps them: it is written where it is, and a
// failure (here a full disk) leaves it whole under every name, with the
// reason said. Without being asked, an output is replaced by rename as ever.
TEST_F(Files, AHardLinkStaysOneAndAFullDiskLeavesItWhole) {
    const fs::path disk = dir / "disk";
    if (const std::string why = testmount::mount_tmpfs(disk, "size=64k"); !why.empty()) GTEST_SKIP() << why;
    const fs::path a = disk / "panel.cfg", b = disk / "shared.cfg";
    std::ofstream(a) << "old text";
    fs::create_hard_link(a, b);
    const auto inode = [](const fs::path& p) {
        struct stat st {};
        ::stat(p.c_str(), &st);
        return st.st_ino;
    };
    const auto before = inode(a);
    write_output_bytes(a, {'n', 'e', 'w'}, {.keep_links = true});
    EXPECT_EQ(inode(a), before);
    EXPECT_EQ(slurp(b), "new");
    EXPECT_EQ(fs::hard_link_count(a), 2u);

    try {
        write_output_bytes(a, std::vector<uint8_t>(200 * 1024, 'x'), {.keep_links = true});
        ADD_FAILURE() << "wrote more than the disk holds";
    } catch (const FileError& e) {
        EXPECT_NE(std::string(e.what()).find("No space left on device"), std::string::npos) << e.what();
    }
    EXPECT_EQ(slurp(a), "new");
    EXPECT_EQ(slurp(b), "new");
    EXPECT_EQ(inode(a), before);
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(disk)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"panel.cfg", "shared.cfg"}));

    write_output_bytes(a, {'r'});
    EXPECT_NE(inode(a), before);
    EXPECT_EQ(slurp(b), "new");
    testmount::unmount(disk);
}

// A failed write says why, in the system's words.
TEST_F(Files, AFailedWriteNamesItsReason) {
    const fs::path disk = dir / "disk";
    if (const std::string why = testmount::mount_tmpfs(disk, "size=64k"); !why.empty()) GTEST_SKIP() << why;
    std::ofstream(disk / "old.png") << "old";
    try {
        write_output_bytes(disk / "old.png", std::vector<uint8_t>(200 * 1024, 'x'));
        ADD_FAILURE() << "wrote more than the disk holds";
    } catch (const FileError& e) {
        EXPECT_NE(std::string(e.what()).find("old.png: cannot write: No space left on device"), std::string::npos)
            << e.what();
    }
    EXPECT_EQ(slurp(disk / "old.png"), "old");
    testmount::unmount(disk);

    // Permission is what root does not lack: the refusal is seen as another user.
    fs::create_directory(dir / "theirs");
    fs::permissions(dir / "theirs", fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                        fs::perms::others_read | fs::perms::others_exec);
    fs::permissions(dir, fs::perms::all);
    int pipe_fds[2];
    ASSERT_EQ(::pipe(pipe_fds), 0);
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(pipe_fds[0]);
        const passwd* nobody = ::getpwnam("nobody");
        if (!nobody || ::setgid(nobody->pw_gid) != 0 || ::setuid(nobody->pw_uid) != 0) ::_exit(3);
        std::string said = "wrote";
        try {
            write_output_bytes(dir / "theirs" / "x.png", {'x'});
        } catch (const FileError& e) {
            said = e.what();
        }
        (void)!::write(pipe_fds[1], said.data(), said.size());
        ::_exit(0);
    }
    ::close(pipe_fds[1]);
    std::string said;
    char buffer[512];
    for (ssize_t n; (n = ::read(pipe_fds[0], buffer, sizeof buffer)) > 0;) said.append(buffer, static_cast<size_t>(n));
    ::close(pipe_fds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (WIFEXITED(status) && WEXITSTATUS(status) == 3) GTEST_SKIP() << "cannot become another user";
    EXPECT_NE(said.find("x.png: cannot write in "), std::string::npos) << said;
    EXPECT_NE(said.find("Permission denied"), std::string::npos) << said;
}

// One rule for every output: a read-only file is replaced only when forced;
// an output that is one of the run's inputs, by any name, is refused; a
// pipe and a folder are said to be what they are.
TEST_F(Files, ReadOnlyOutputsInputsAndWhatIsNoFile) {
    const fs::path locked = dir / "locked.png";
    std::ofstream(locked) << "old";
    fs::permissions(locked, fs::perms::owner_read | fs::perms::group_read);
    EXPECT_TRUE(is_read_only(locked));
    EXPECT_THROW(write_output_bytes(locked, {'n'}), ReadOnlyFile);
    const std::vector<uint8_t> one = {'1'};
    EXPECT_THROW(write_output_set({{dir / "other.png", &one}, {locked, &one}}), ReadOnlyFile);
    EXPECT_THROW(write_output_file(locked, [](const fs::path&) {}), ReadOnlyFile);
    EXPECT_EQ(slurp(locked), "old");
    EXPECT_FALSE(fs::exists(dir / "other.png"));
    write_output_bytes(locked, {'n'}, {.force = true});
    EXPECT_EQ(slurp(locked), "n");

    std::ofstream(dir / "panel.cfg") << "[Window00]";
    fs::create_symlink("panel.cfg", dir / "link.cfg");
    fs::create_hard_link(dir / "panel.cfg", dir / "hard.cfg");
    const std::vector<RunInput> inputs = {{dir / "scenario.toml", "--scenario"}, {dir / "panel.cfg", "--panel"}};
    for (const char* same : {"panel.cfg", "link.cfg", "hard.cfg"}) {
        try {
            check_not_an_input(dir / same, "-o", inputs);
            ADD_FAILURE() << same;
        } catch (const FileError& e) {
            EXPECT_NE(std::string(e.what()).find("is the file this run reads as --panel"), std::string::npos)
                << e.what();
        }
    }
    EXPECT_NO_THROW(check_not_an_input(dir / "locked.png", "-o", inputs));
    EXPECT_NO_THROW(check_not_an_input(dir / "new.png", "-o", inputs));

    ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
    fs::create_symlink(dir / "fifo", dir / "stdout");
    struct Case {
        fs::path path;
        const char* message;
    } cases[] = {
        {dir / "stdout", "stdout: is not a regular file (a pipe); outputs are written aside and renamed into place"},
        {dir / "fifo", "fifo: is not a regular file (a pipe); refusing to write through it"},
    };
    for (const Case& c : cases) {
        try {
            check_output_path(c.path);
            ADD_FAILURE() << c.path;
        } catch (const FileError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
    const struct {
        fs::path path;
        std::string message;
    } folders[] = {
        {"/dev/null", "--shots /dev/null: is a device, not a folder"},
        {dir / "panel.cfg", "--shots " + (dir / "panel.cfg").string() + ": is a file, not a folder"},
        {dir / "nowhere", "--shots " + (dir / "nowhere").string() + ": no such folder"},
    };
    for (const auto& f : folders) {
        try {
            check_folder(f.path, "--shots");
            ADD_FAILURE() << f.path;
        } catch (const FileError& e) {
            EXPECT_EQ(e.what(), f.message);
        }
    }
    EXPECT_NO_THROW(check_folder(dir, "--shots"));
}

TEST_F(Files, RefusesToWriteThroughWhatIsNotAFile) {
    fs::create_directory(dir / "folder");
    struct Case {
        fs::path path;
        const char* message;
    } cases[] = {
        {"", "the output file name is empty"},
        {dir / "folder", "is a folder; give a file name"},
        {"/dev/null", "is not a regular file (a device); refusing to write through it"},
        {dir / "missing" / "x.png", "does not exist"},
    };
    for (const auto& c : cases) {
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
    EXPECT_EQ(read_input_file(dir / "small.cfg", 5), "12345");
    fs::create_directory(dir / "folder");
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
            // Its parts: the file as named, and the reason on its own.
            EXPECT_EQ(e.file(), c.path.string());
            EXPECT_NE(e.reason().find(c.message), std::string::npos) << e.reason();
            EXPECT_EQ(std::string(e.what()), e.file() + ": " + e.reason());
        }
    }
}

// A file longer than fstat says (a /proc file says 0 bytes) is read to its
// end, past the first small read that looks for it; within the limit only.
TEST_F(Files, ReadsOnPastTheSizeFstatGave) {
    const std::string status = read_input_file("/proc/self/status", 1 << 20);
    EXPECT_EQ(status.rfind("Name:", 0), 0u);
    EXPECT_GT(status.size(), 256u);
    EXPECT_EQ(status.back(), '\n');
    EXPECT_NE(status.find("VmPeak"), std::string::npos);
    for (const std::uintmax_t limit : {std::uintmax_t{100}, std::uintmax_t{300}}) {
        try {
            read_input_file("/proc/self/status", limit);
            ADD_FAILURE() << "read past " << limit;
        } catch (const FileError& e) {
            EXPECT_NE(std::string(e.what()).find("grew past the"), std::string::npos) << e.what();
        }
    }
}

// A size just past a limit says both sizes, not "4 MiB is larger than the 4 MiB";
// a FIFO is named as one and never waited on.
TEST_F(Files, TooLargeAndFifoSayWhatTheyAre) {
    const std::string text(4 * 1024 * 1024 + 1, 'x');
    std::ofstream(dir / "big.cfg", std::ios::binary) << text;
    ASSERT_EQ(::mkfifo((dir / "pipe.cfg").c_str(), 0600), 0);
    struct Case {
        fs::path path;
        std::uintmax_t limit;
        std::string message;
    } cases[] = {
        {dir / "big.cfg", 4 * 1024 * 1024,
         "big.cfg: 4194305 bytes (4.0 MiB) is larger than the 4 MiB such a file may have"},
        {dir / "big.cfg", 4000, "big.cfg: 4194305 bytes (4.0 MiB) is larger than the 4000 bytes (3.9 KiB)"},
        {dir / "pipe.cfg", 100, "pipe.cfg: is a FIFO (a named pipe), not a regular file"},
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

TEST_F(Files, PrintableEscapesControlCharacters) {
    EXPECT_EQ(printable("gauge\x1b[2J\r\n\tok\x7f"), "gauge\\x1b[2J\\r\\n\\tok\\x7f");
    EXPECT_EQ(printable(std::string("a\0b", 3)), "a\\x00b");
    EXPECT_EQ(printable("caf\xc3\xa9"), "caf\xc3\xa9");  // UTF-8 stays as it is
}

// A link is followed: its target is replaced and the link stays; a link to
// nothing is refused. A replaced file keeps its mode; a read-only one is
// refused unless forced. Names up to the longest a folder holds are written.
TEST_F(Files, LinksModesAndLongNames) {
    fs::create_directory(dir / "real");
    std::ofstream(dir / "real" / "pic.png") << "old";
    fs::create_symlink(dir / "real" / "pic.png", dir / "link.png");
    write_output_bytes(dir / "link.png", {'n', 'e', 'w'});
    EXPECT_TRUE(fs::is_symlink(dir / "link.png"));
    EXPECT_EQ(slurp(dir / "real" / "pic.png"), "new");

    fs::create_symlink(dir / "nowhere.png", dir / "dangling.png");
    try {
        write_output_bytes(dir / "dangling.png", {'x'});
        ADD_FAILURE() << "wrote through a dangling link";
    } catch (const FileError& e) {
        EXPECT_NE(std::string(e.what()).find("dangling.png: is a link to "), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("which does not exist; refusing to write through it"), std::string::npos)
            << e.what();
    }
    EXPECT_FALSE(fs::exists(dir / "nowhere.png"));
    EXPECT_TRUE(fs::is_symlink(dir / "dangling.png"));

    const fs::path kept = dir / "kept.png";
    std::ofstream(kept) << "old";
    fs::permissions(kept, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    write_output_bytes(kept, {'n'});
    EXPECT_EQ(fs::status(kept).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);

    const fs::path locked = dir / "locked.png";
    std::ofstream(locked) << "old";
    fs::permissions(locked, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    try {
        check_replacing(locked, false);
        ADD_FAILURE() << "a read-only file would be replaced";
    } catch (const FileError& e) {
        EXPECT_NE(std::string(e.what()).find("locked.png: the file is read-only; give --force to replace it"),
                  std::string::npos)
            << e.what();
    }
    EXPECT_NO_THROW(check_replacing(locked, true));
    EXPECT_NO_THROW(check_replacing(dir / "new.png", false));

    const std::string longest(255 - 4, 'n');
    write_output_bytes(dir / (longest + ".png"), {'x'});
    EXPECT_EQ(slurp(dir / (longest + ".png")), "x");
    for (const auto& e : fs::directory_iterator(dir))
        EXPECT_NE(e.path().filename().string().rfind(".wex", 0), 0u) << e.path();
}

// Several files go in together or not at all.
TEST_F(Files, ASetIsWrittenWholeOrNotAtAll) {
    std::ofstream(dir / "a.md") << "old a";
    fs::create_directory(dir / "b.md");  // cannot be replaced: the set fails before anything moves
    const std::vector<uint8_t> a = {'n', 'e', 'w'}, b = {'b'};
    EXPECT_THROW(write_output_set({{dir / "a.md", &a}, {dir / "b.md", &b}}), FileError);
    EXPECT_EQ(slurp(dir / "a.md"), "old a");
    EXPECT_EQ(entries(), 2u);
    write_output_set({{dir / "a.md", &a}, {dir / "c.md", &b}});
    EXPECT_EQ(slurp(dir / "a.md"), "new");
    EXPECT_EQ(slurp(dir / "c.md"), "b");
    EXPECT_EQ(entries(), 3u);
}

TEST_F(Files, FrameNamesAsWrittenAndNoOthers) {
    EXPECT_EQ(FramesFolder::frame_name(42), "frame_00042.png");
    EXPECT_EQ(FramesFolder::frame_name(123456), "frame_123456.png");
    for (const char* yes : {"frame_00000.png", "frame_99999.png", "frame_100000.png", "frame_19999999.png"})
        EXPECT_TRUE(FramesFolder::is_frame_name(yes)) << yes;
    for (const char* no : {"frame_0000.png", "frame_000001.png", "frame_00001.png.part", "frame_0000a.png",
                           "Frame_00000.png", "frame_00000.PNG", "notes.txt"})
        EXPECT_FALSE(FramesFolder::is_frame_name(no)) << no;
}

// One run at a time per folder; what is staged goes in only on commit, and a
// folder made for a run that did not finish is gone with it.
TEST_F(Files, FramesFolderIsLockedAndStagedInside) {
    {
        FramesFolder first(dir / "frames", false);
        EXPECT_EQ(first.staging().parent_path(), dir / "frames");
        try {
            FramesFolder second(dir / "frames", true);
            ADD_FAILURE() << "two runs took one folder";
        } catch (const FileError& e) {
            EXPECT_NE(std::string(e.what()).find("another wexpanel run is writing frames into this folder"),
                      std::string::npos)
                << e.what();
        }
        std::ofstream(first.staging() / FramesFolder::frame_name(0)) << "new 0";
    }
    EXPECT_FALSE(fs::exists(dir / "frames"));  // not committed: made here, so gone

    fs::create_directory(dir / "kept");
    std::ofstream(dir / "kept" / "frame_00000.png") << "old 0";
    std::ofstream(dir / "kept" / "frame_00001.png") << "old 1";
    std::ofstream(dir / "kept" / "frame_100000.png") << "old 100000";
    std::ofstream(dir / "kept" / "frame_0001.png") << "not one of ours";
    fs::create_directory(dir / "kept" / ".wexpanel-AbC123");  // left by a run killed outright
    EXPECT_THROW(FramesFolder(dir / "kept", false), FileError);
    {
        FramesFolder f(dir / "kept/", true);
        std::ofstream(f.staging() / FramesFolder::frame_name(0)) << "new 0";
        EXPECT_EQ(slurp(dir / "kept" / "frame_00001.png"), "old 1");
        f.commit();
    }
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir / "kept")) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"frame_00000.png", "frame_0001.png"}));
    EXPECT_EQ(slurp(dir / "kept" / "frame_00000.png"), "new 0");
}

// Stopped by a signal while writing, a command leaves no temporary, the old
// file as it was, and exits 128 + the signal.
TEST_F(Files, SignalRemovesTheTemporariesAndExits128PlusIt) {
    const fs::path target = dir / "out.png";
    std::ofstream(target) << "old";
    for (const int sig : {SIGINT, SIGTERM, SIGHUP}) {
        const pid_t pid = ::fork();
        if (pid == 0) {
            SignalCleanup cleanup;
            FramesFolder frames(dir / "frames", false);
            std::ofstream(frames.staging() / "frame_00000.png") << "half";
            write_output_file(target, [&](const fs::path& temp) {
                std::ofstream(temp) << "half a picture";
                ::kill(::getpid(), sig);
                ::sleep(10);
            });
            ::_exit(0);
        }
        int status = 0;
        ::waitpid(pid, &status, 0);
        ASSERT_TRUE(WIFEXITED(status)) << sig;
        EXPECT_EQ(WEXITSTATUS(status), 128 + sig);
        EXPECT_EQ(slurp(target), "old");
        EXPECT_EQ(entries(), 1u) << sig;
    }
}

}  // namespace
}  // namespace wex
