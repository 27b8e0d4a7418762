// host/render/files.cpp — reading inputs within limits, writing outputs by rename,
// frames folders replaced whole, and the clean-up when a signal stops the program.
//
// Index
//   [SECTION] What a signal leaves to remove
//   [SECTION] Reading
//   [SECTION] Writing
//   [SECTION] Frames folders
//   [SECTION] Signals
#include "host/render/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/file.h>
#include <sys/signalfd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <limits>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <map>
#include <mutex>
#include <set>
#include <sstream>
#include <thread>

namespace wex {

namespace fs = std::filesystem;

namespace {

std::string reason(int err) { return std::strerror(err); }

// [SECTION] What a signal leaves to remove ---------------------------------------------
//
// Every temporary file, staging folder and frames folder this run made and has
// not yet put in place or removed. A temporary is made while the list is held,
// so a signal finds it either listed or not yet made; the clean-up holds the
// list to the end, so none is made after it.

struct Leftover {
    // Decides how stop_on() removes the entry: a File is unlinked, a Tree goes with its contents,
    // and an EmptyFolder goes by rmdir, which spares it if something is still inside.
    enum class Kind { File, Tree, EmptyFolder } kind;
    fs::path path;
};

// Guards the list and next_leftover. It is not recursive, so code holding it must not call
// drop_temporary(), put_in_place() or discard(), which take it themselves.
std::mutex& leftovers_mutex() {
    static std::mutex m;
    return m;
}
// Keyed by rising id, so walking it backwards removes the newest first: a staging folder before
// the frames folder that was made to hold it.
std::map<int, Leftover>& leftovers() {
    static std::map<int, Leftover> l;
    return l;
}
// Starts at 1, so id 0 names no entry and forgetting it does nothing.
int next_leftover = 1;

// Both with leftovers_mutex() held.
int remember(Leftover::Kind kind, const fs::path& path) {
    const int id = next_leftover++;
    leftovers().emplace(id, Leftover{kind, path});
    return id;
}
void forget(int id) { leftovers().erase(id); }

}  // namespace

// Escapes control bytes so that a file name cannot break or recolour a message: an escape byte
// comes out as the four characters \x1b. Bytes from 0x80 up pass unchanged, which keeps UTF-8
// names readable. A backslash is not escaped, so the result cannot be turned back into the name.
std::string printable(std::string_view text) {
    static const char digits[] = "0123456789abcdef";
    std::string out;
    out.reserve(text.size());
    for (const char ch : text) {
        // A plain char may be signed, and bytes from 0x80 up would then count as below 0x20.
        const auto c = static_cast<unsigned char>(ch);
        if (c >= 0x20 && c != 0x7f) {
            out += ch;
            continue;
        }
        switch (c) {
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                out += "\\x";
                out += digits[c >> 4];
                out += digits[c & 15];
        }
    }
    return out;
}

// Whole units are written short, others exactly with a rounded unit behind: 2048 is "2 KiB", 1536
// is "1536 bytes (1.5 KiB)", 1000 is "1000 bytes".
std::string size_text(std::uintmax_t bytes) {
    constexpr std::uintmax_t kKiB = 1024, kMiB = 1024 * 1024;
    // MiB is tried before KiB, because a whole number of MiB is a whole number of KiB too.
    if (bytes >= kMiB && bytes % kMiB == 0) return std::to_string(bytes / kMiB) + " MiB";
    if (bytes >= kKiB && bytes % kKiB == 0) return std::to_string(bytes / kKiB) + " KiB";
    std::string text = std::to_string(bytes) + (bytes == 1 ? " byte" : " bytes");
    if (bytes < kKiB) return text;
    std::ostringstream unit;
    unit.setf(std::ios::fixed);
    unit.precision(1);
    if (bytes >= kMiB) unit << static_cast<double>(bytes) / kMiB << " MiB";
    else unit << static_cast<double>(bytes) / kKiB << " KiB";
    return text + " (" + unit.str() + ")";
}

// [SECTION] Reading ----------------------------------------------------------------------

namespace {

// `path` opened for reading, if it is a regular file: opened first and then
// looked at, so the answer cannot change between the look and the read.
// O_NONBLOCK keeps a FIFO from holding the open.
int open_regular(const fs::path& path, struct stat& st) {
    const std::string name = printable(path.string());
    if (name.empty()) throw FileError("an empty file name");
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) throw FileError(name, "cannot open: " + reason(errno));
    if (::fstat(fd, &st) != 0) {
        const int e = errno;
        ::close(fd);
        throw FileError(name, "cannot open: " + reason(e));
    }
    if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        throw FileError(name, S_ISDIR(st.st_mode)    ? "is a folder, not a file"
                              : S_ISFIFO(st.st_mode) ? "is a FIFO (a named pipe), not a regular file"
                                                     : "is not a regular file");
    }
    return fd;
}

}  // namespace

std::string read_input_front(const fs::path& path, size_t count, std::uintmax_t& size) {
    struct stat st {};
    const int fd = open_regular(path, st);
    size = static_cast<std::uintmax_t>(st.st_size);
    std::string front(count, '\0');
    size_t done = 0;
    while (done < count) {
        const ssize_t n = ::read(fd, front.data() + done, count - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            const int e = errno;
            ::close(fd);
            throw FileError(path.string(), "read error: " + reason(e));
        }
        if (n == 0) break;
        done += static_cast<size_t>(n);
    }
    ::close(fd);
    front.resize(done);
    return front;
}

std::string read_input_file(const fs::path& path, std::uintmax_t limit) {
    const std::string name = path.string();
    struct stat st {};
    const int fd = open_regular(path, st);
    if (static_cast<std::uintmax_t>(st.st_size) > limit) {
        ::close(fd);
        throw FileError(name, size_text(static_cast<std::uintmax_t>(st.st_size)) + " is larger than the " +
                                  size_text(limit) + " such a file may have");
    }
    std::string text;
    text.resize(static_cast<size_t>(st.st_size));
    size_t done = 0;
    while (true) {
        if (done == text.size()) {
            // A file that grew since fstat: read on, within the limit.
            if (text.size() >= limit) {
                char probe;
                const ssize_t more = ::read(fd, &probe, 1);
                ::close(fd);
                if (more > 0)
                    throw FileError(name,
                                    "grew past the " + size_text(limit) + " such a file may have while it was read");
                return text;
            }
            // Most files end where fstat said: a small read finds that end
            // before the text grows (and is copied) to take more.
            char probe[256];
            const ssize_t got = ::read(fd, probe, sizeof probe);
            if (got == 0) break;
            if (got > 0) {
                text.resize(std::min<std::uintmax_t>(limit, text.size() + 65536));
                const size_t fits = std::min(static_cast<size_t>(got), text.size() - done);
                std::memcpy(text.data() + done, probe, fits);
                done += fits;
                if (fits < static_cast<size_t>(got)) {
                    ::close(fd);
                    throw FileError(name + ": grew past the " + size_text(limit) +
                                    " such a file may have while it was read");
                }
                continue;
            }
            if (errno == EINTR) continue;
            const int e = errno;
            ::close(fd);
            throw FileError(name + ": read error: " + reason(e));
        }
        const ssize_t n = ::read(fd, text.data() + done, text.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            const int e = errno;
            ::close(fd);
            throw FileError(name, "read error: " + reason(e));
        }
        if (n == 0) break;
        done += static_cast<size_t>(n);
    }
    ::close(fd);
    text.resize(done);
    return text;
}

// [SECTION] Writing ----------------------------------------------------------------------

namespace {

// A bare name such as "out.png" has an empty parent path, which is no folder to test or write in;
// "." stands for it.
fs::path folder_of(const fs::path& path) { return path.has_parent_path() ? path.parent_path() : fs::path("."); }

// What a file that is not a regular one is, for messages.
std::string kind_of(mode_t mode) {
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISFIFO(mode)) return "a pipe";
    if (S_ISCHR(mode)) return "a device";
    if (S_ISBLK(mode)) return "a disk";
    if (S_ISSOCK(mode)) return "a socket";
    return "a special file";
}

// The file a write to `path` replaces: `path` itself, or the file a symbolic
// link there names (the link stays).
fs::path resolve_output(const fs::path& path) {
    const std::string name = path.string();
    struct stat lst {};
    if (::lstat(name.c_str(), &lst) != 0 || !S_ISLNK(lst.st_mode)) return path;
    struct stat st {};
    std::error_code ec;
    const fs::path to = fs::read_symlink(path, ec);
    if (::stat(name.c_str(), &st) != 0)
        throw FileError(name + ": is a link to " + (ec ? std::string("nothing") : to.string()) +
                        ", which does not exist; refusing to write through it");
    // A link to a pipe or a terminal (/dev/stdout) names no file to replace.
    if (!S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode))
        throw FileError(name + ": is not a regular file (" + kind_of(st.st_mode) +
                        "); outputs are written aside and renamed into place, so give a file name");
    const fs::path real = fs::canonical(path, ec);
    if (ec) throw FileError(name + ": cannot follow the link: " + ec.message());
    return real;
}

void check_resolved(const fs::path& shown, const fs::path& real) {
    const std::string name = shown.string();
    struct stat st {};
    if (::stat(real.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode)) throw FileError(name + ": is a folder; give a file name");
        if (!S_ISREG(st.st_mode))
            throw FileError(name + ": is not a regular file (" + kind_of(st.st_mode) +
                            "); refusing to write through it");
    }
    const fs::path folder = folder_of(real);
    std::error_code ec;
    if (!fs::is_directory(folder, ec))
        throw FileError(name + ": the folder " + folder_of(shown).string() + " does not exist");
}

bool read_only_file(const fs::path& real) {
    struct stat st {};
    if (::stat(real.c_str(), &st) != 0) return false;
    return (st.st_mode & S_IWUSR) == 0 || ::access(real.c_str(), W_OK) != 0;
}

void check_rules(const fs::path& shown, const fs::path& real, const OutputRules& rules) {
    check_resolved(shown, real);
    if (!rules.force && read_only_file(real))
        throw ReadOnlyFile(shown.string() + ": the file is read-only; give --force to replace it");
}

// Flushes a folder's entries to the disk, so that a rename in it lasts.
void sync_folder(const fs::path& folder, const fs::path& shown) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) throw FileError(shown.string() + ": cannot flush the folder " + folder.string() + ": " + reason(errno));
    const int r = ::fsync(fd);
    const int e = errno;
    ::close(fd);
    // A folder that cannot be flushed (some file systems refuse) has its rename all the same.
    if (r != 0 && e != EINVAL && e != ENOTSUP)
        throw FileError(shown.string() + ": cannot flush the folder " + folder.string() + ": " + reason(e));
}

// Whether `folder` is a staging folder of a frames folder: its frames are
// flushed all at once, and the folder's names, when they go in
// (FramesFolder::commit): one flush for the lot, not one a frame.
bool is_staging_folder(const fs::path& folder) {
    for (const auto& [id, l] : leftovers())
        if (l.kind == Leftover::Kind::Tree && l.path == folder) return true;
    return false;
}

// A temporary beside `real`, made exclusively (never a file that was there),
// listed as a leftover, with the mode the result should have: the old file's,
// or the usual one for a new file.
struct Temporary {
    fs::path path;
    int fd = -1;
    int leftover = 0;
    bool staged = false;  // in a frames folder's staging folder
};

Temporary make_temporary(const fs::path& shown, const fs::path& real) {
    // Short, so that any name the folder can hold has a temporary it can hold too.
    std::string pattern = (folder_of(real) / ".wexXXXXXX").string();
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    Temporary t;
    {
        std::lock_guard lock(leftovers_mutex());
        t.fd = ::mkostemp(buffer.data(), O_CLOEXEC);
        if (t.fd < 0)
            throw FileError(shown.string() + ": cannot write in " + folder_of(shown).string() + ": " + reason(errno));
        t.path = buffer.data();
        t.leftover = remember(Leftover::Kind::File, t.path);
        t.staged = is_staging_folder(folder_of(real));
    }
    struct stat old {};
    if (::stat(real.c_str(), &old) == 0 && S_ISREG(old.st_mode)) {
        ::fchmod(t.fd, old.st_mode & 07777);
        if (::geteuid() == 0) (void)!::fchown(t.fd, old.st_uid, old.st_gid);
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        ::fchmod(t.fd, 0666 & ~mask);
    }
    return t;
}

// Works whether or not the descriptor is still open, so it serves a failure at any step before
// put_in_place().
void drop_temporary(Temporary& t) {
    if (t.fd >= 0) ::close(t.fd);
    t.fd = -1;
    std::lock_guard lock(leftovers_mutex());
    ::unlink(t.path.c_str());
    forget(t.leftover);
}

void put_in_place(Temporary& t, const fs::path& shown, const fs::path& real) {
    {
        std::lock_guard lock(leftovers_mutex());
        if (::rename(t.path.c_str(), real.c_str()) != 0) {
            const int e = errno;
            ::unlink(t.path.c_str());
            forget(t.leftover);
            throw FileError(shown.string() + ": cannot put the file in place: " + reason(e));
        }
        forget(t.leftover);
    }
    if (!t.staged) sync_folder(folder_of(real), shown);
}

void flush_and_close(int fd, const fs::path& shown, bool flush) {
    if (flush && ::fsync(fd) != 0) {
        const int e = errno;
        ::close(fd);
        throw FileError(shown.string() + ": cannot write: " + reason(e));
    }
    if (::close(fd) != 0) throw FileError(shown.string() + ": cannot write: " + reason(errno));
}

void write_fd(int fd, const fs::path& shown, const uint8_t* data, size_t size, off_t at) {
    size_t done = 0;
    while (done < size) {
        const ssize_t n = ::pwrite(fd, data + done, size - done, at + static_cast<off_t>(done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) throw FileError(shown.string() + ": cannot write: " + reason(n < 0 ? errno : ENOSPC));
        done += static_cast<size_t>(n);
    }
}

void write_all(Temporary& t, const fs::path& shown, const std::vector<uint8_t>& bytes) {
    write_fd(t.fd, shown, bytes.data(), bytes.size(), 0);
    const int fd = t.fd;
    t.fd = -1;
    flush_and_close(fd, shown, !t.staged);
}

// A file with other hard links, rewritten where it is. The old contents go
// to a flushed copy beside it first; space for the new is taken before a
// byte of it is written (so a full disk fails there); any failure puts the
// old contents back. A signal waits for the rewrite to end.
void rewrite_in_place(const fs::path& shown, const fs::path& real, const std::vector<uint8_t>& bytes) {
    std::string old;
    try {
        old = read_input_file(real, std::numeric_limits<std::uintmax_t>::max());
    } catch (const FileError& e) {
        throw FileError(shown.string() + ": cannot keep a copy of it before writing: " + e.what());
    }
    Temporary copy = make_temporary(shown, real);
    try {
        write_all(copy, shown, std::vector<uint8_t>(old.begin(), old.end()));
    } catch (...) {
        drop_temporary(copy);
        throw;
    }
    std::lock_guard lock(leftovers_mutex());
    const int fd = ::open(real.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0) {
        const int e = errno;
        ::unlink(copy.path.c_str());
        forget(copy.leftover);
        throw FileError(shown.string() + ": cannot write: " + reason(e));
    }
    const auto restore = [&]() noexcept {
        try {
            write_fd(fd, shown, reinterpret_cast<const uint8_t*>(old.data()), old.size(), 0);
            return ::ftruncate(fd, static_cast<off_t>(old.size())) == 0 && ::fsync(fd) == 0;
        } catch (const FileError&) {
            return false;
        }
    };
    try {
        if (bytes.size() > old.size()) {
            const int r = ::fallocate(fd, 0, 0, static_cast<off_t>(bytes.size()));
            if (r != 0 && errno != EOPNOTSUPP && errno != ENOSYS) {
                const int e = errno;
                (void)!::ftruncate(fd, static_cast<off_t>(old.size()));
                throw FileError(shown.string() + ": cannot write: " + reason(e));
            }
        }
        write_fd(fd, shown, bytes.data(), bytes.size(), 0);
        if (::ftruncate(fd, static_cast<off_t>(bytes.size())) != 0 || ::fsync(fd) != 0)
            throw FileError(shown.string() + ": cannot write: " + reason(errno));
    } catch (const FileError& e) {
        const bool restored = restore();
        ::close(fd);
        if (!restored) {
            forget(copy.leftover);  // the only whole copy of the old file now: kept
            throw FileError(std::string(e.what()) + "; the old contents are kept in " + copy.path.string());
        }
        ::unlink(copy.path.c_str());
        forget(copy.leftover);
        throw;
    }
    ::close(fd);
    ::unlink(copy.path.c_str());
    forget(copy.leftover);
}

bool has_other_names(const fs::path& real) {
    struct stat st {};
    return ::stat(real.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_nlink > 1;
}

}  // namespace

// Makes nothing, so it can run before long work to refuse a bad path early; the write functions
// repeat the same checks.
void check_output_path(const fs::path& path) {
    if (path.empty()) throw FileError("the output file name is empty");
    check_resolved(path, resolve_output(path));
}

void check_replacing(const fs::path& path, bool force) {
    if (path.empty()) throw FileError("the output file name is empty");
    check_rules(path, resolve_output(path), {force});
}

bool is_read_only(const fs::path& path) {
    try {
        return read_only_file(resolve_output(path));
    } catch (const FileError&) {
        return false;
    }
}

void check_not_an_input(const fs::path& output, const std::string& option, const std::vector<RunInput>& inputs) {
    struct stat out {};
    if (output.empty() || ::stat(output.c_str(), &out) != 0) return;  // not there yet: no input either
    for (const RunInput& in : inputs) {
        struct stat st {};
        if (in.path.empty() || ::stat(in.path.c_str(), &st) != 0) continue;
        if (st.st_dev == out.st_dev && st.st_ino == out.st_ino)
            throw FileError(option + " " + output.string() + ": is the file this run reads as " + in.option + " (" +
                            in.path.string() + "); refusing to write over it");
    }
}

void check_folder(const fs::path& path, const std::string& option) {
    const std::string name = option.empty() ? path.string() : option + " " + path.string();
    if (path.empty()) throw FileError((option.empty() ? "the folder" : option) + ": the folder's name is empty");
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) throw FileError(name + ": no such folder");
    if (!S_ISDIR(st.st_mode))
        throw FileError(name + ": is " + (S_ISREG(st.st_mode) ? std::string("a file") : kind_of(st.st_mode)) +
                        ", not a folder");
}

void write_output_file(const fs::path& path, const std::function<void(const fs::path&)>& write, OutputRules rules) {
    if (path.empty()) throw FileError("the output file name is empty");
    const fs::path real = resolve_output(path);
    check_rules(path, real, rules);
    Temporary t = make_temporary(path, real);
    ::close(t.fd);
    t.fd = -1;
    try {
        write(t.path);
        const int fd = ::open(t.path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) throw FileError(path.string() + ": cannot write: " + reason(errno));
        flush_and_close(fd, path, !t.staged);
    } catch (...) {
        drop_temporary(t);
        throw;
    }
    put_in_place(t, path, real);
}

void write_output_bytes(const fs::path& path, const std::vector<uint8_t>& bytes, OutputRules rules) {
    write_output_set({{path, &bytes}}, rules);
}

void write_output_set(const std::vector<std::pair<fs::path, const std::vector<uint8_t>*>>& files, OutputRules rules) {
    std::vector<fs::path> reals;
    for (const auto& [path, bytes] : files) {
        if (path.empty()) throw FileError("the output file name is empty");
        reals.push_back(resolve_output(path));
        check_rules(path, reals.back(), rules);
    }
    if (rules.keep_links && files.size() == 1 && has_other_names(reals[0]))
        return rewrite_in_place(files[0].first, reals[0], *files[0].second);
    std::vector<Temporary> temps;
    temps.reserve(files.size());
    try {
        for (size_t i = 0; i < files.size(); ++i) {
            temps.push_back(make_temporary(files[i].first, reals[i]));
            write_all(temps.back(), files[i].first, *files[i].second);
        }
    } catch (...) {
        for (Temporary& t : temps) drop_temporary(t);
        throw;
    }
    for (size_t i = 0; i < files.size(); ++i) {
        try {
            put_in_place(temps[i], files[i].first, reals[i]);
        } catch (...) {
            for (size_t k = i + 1; k < temps.size(); ++k) drop_temporary(temps[k]);
            throw;
        }
    }
}

// [SECTION] Frames folders ------------------------------------------------------------

namespace {

constexpr const char* kStagingPrefix = ".wexpanel-";
constexpr size_t kStagingLength = 16;  // ".wexpanel-" and mkdtemp's six characters

// The exact length matters as well as the prefix, since a match lets the constructor delete the
// folder.
bool is_staging_name(const std::string& name) {
    return name.size() == kStagingLength && name.rfind(kStagingPrefix, 0) == 0;
}

}  // namespace

// Pads to five digits, so names sort in frame order up to 99999: 7 gives "frame_00007.png", 123456
// gives "frame_123456.png".
std::string FramesFolder::frame_name(long index) {
    std::string digits = std::to_string(index);
    if (digits.size() < 5) digits.insert(0, 5 - digits.size(), '0');
    return "frame_" + digits + ".png";
}

// commit() deletes old files by this test, so it accepts just the names frame_name() can write for
// indexes from 0 up. "frame_000123.png" is refused: six digits with a leading zero.
bool FramesFolder::is_frame_name(const std::string& name) {
    const std::string lead = "frame_", tail = ".png";
    // The shortest name is 6 + 5 + 4 = 15 characters; the length test also keeps the substr below
    // from running backwards.
    if (name.size() < lead.size() + 5 + tail.size() || name.rfind(lead, 0) != 0 ||
        name.compare(name.size() - tail.size(), tail.size(), tail) != 0)
        return false;
    const std::string digits = name.substr(lead.size(), name.size() - lead.size() - tail.size());
    if (digits.find_first_not_of("0123456789") != std::string::npos) return false;
    // Exactly as frame_name() writes them: five digits, or more without a leading zero.
    return digits.size() == 5 || digits[0] != '0';
}

FramesFolder::FramesFolder(const fs::path& given, bool replace) {
    const std::string name = given.string();
    // "frames/" is the folder "frames".
    target_ = given;
    while (!target_.has_filename() && target_.has_parent_path() && target_.parent_path() != target_)
        target_ = target_.parent_path();
    if (target_.empty()) throw FileError("the frames folder's name is empty");
    const auto fail = [&](const std::string& why) {
        discard();
        throw FileError(why);
    };

    struct stat lst {};
    if (::lstat(target_.c_str(), &lst) == 0) {
        struct stat st {};
        if (::stat(target_.c_str(), &st) != 0) fail(name + ": is a link to nothing; give a folder");
        if (!S_ISDIR(st.st_mode)) fail(name + ": exists and is not a folder");
    } else {
        const fs::path parent = folder_of(target_);
        std::error_code ec;
        if (!fs::is_directory(parent, ec))
            fail("cannot make the frames folder " + name + ": the folder " + parent.string() + " does not exist");
        std::lock_guard lock(leftovers_mutex());
        if (::mkdir(target_.c_str(), 0777) == 0) {
            created_ = true;
            cleanup_target_ = remember(Leftover::Kind::EmptyFolder, target_);
        } else if (errno != EEXIST) {
            const int e = errno;
            throw FileError("cannot make the frames folder " + name + ": " + reason(e));
        }
    }

    // One run at a time: the lock goes with the process, however it ends.
    lock_fd_ = ::open(target_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (lock_fd_ < 0) fail(name + ": cannot open the folder: " + reason(errno));
    if (::flock(lock_fd_, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EWOULDBLOCK) fail(name + ": another wexpanel run is writing frames into this folder");
        fail(name + ": cannot lock the folder: " + reason(errno));
    }

    // What a run killed outright left (the lock says no run uses it now).
    bool empty = true;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(target_, ec)) {
        const std::string entry_name = entry.path().filename().string();
        std::error_code ignored;
        if (is_staging_name(entry_name) && entry.is_directory(ignored) && !entry.is_symlink(ignored))
            fs::remove_all(entry.path(), ignored);
        else empty = false;
    }
    if (ec) fail(name + ": cannot read the folder: " + ec.message());
    if (!empty && !replace) fail(name + ": the folder is not empty (give --force to replace the frames in it)");

    std::string pattern = (target_ / (std::string(kStagingPrefix) + "XXXXXX")).string();
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    {
        std::lock_guard lock(leftovers_mutex());
        if (::mkdtemp(buffer.data())) {
            staging_ = buffer.data();
            cleanup_staging_ = remember(Leftover::Kind::Tree, staging_);
        }
    }
    if (staging_.empty()) fail(name + ": cannot make a folder in it: " + reason(errno));
}

FramesFolder::~FramesFolder() {
    // Reached without a commit when the run gave up or threw; the frames drawn so far are then
    // removed.
    if (!committed_) discard();
}

// The staging folder goes first because rmdir takes only an empty folder. A target that this run
// did not make is left in place. The lock is released last, so another run cannot enter while the
// removal is going on.
void FramesFolder::discard() noexcept {
    std::lock_guard lock(leftovers_mutex());
    std::error_code ignored;
    if (!staging_.empty()) fs::remove_all(staging_, ignored);
    if (created_) ::rmdir(target_.c_str());
    forget(cleanup_staging_);
    forget(cleanup_target_);
    if (lock_fd_ >= 0) ::close(lock_fd_);
    lock_fd_ = -1;
}

void FramesFolder::commit() {
    // The frames staged, flushed together: one flush of the file system
    // rather than one a frame.
    if (::syncfs(lock_fd_) != 0) throw FileError(target_.string() + ": cannot flush the frames: " + reason(errno));
    // Held throughout, so a signal waits for the frames to be in place.
    std::lock_guard lock(leftovers_mutex());
    std::set<std::string> made;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(staging_, ec)) made.insert(entry.path().filename().string());
    if (ec) throw FileError(target_.string() + ": cannot read the staging folder: " + ec.message());
    for (const std::string& n : made)
        if (::rename((staging_ / n).c_str(), (target_ / n).c_str()) != 0)
            throw FileError(target_.string() + ": cannot move " + n + " into place: " + reason(errno));
    // Every new frame is in; only now do the old ones past the new sequence go.
    for (const auto& entry : fs::directory_iterator(target_, ec)) {
        const std::string n = entry.path().filename().string();
        if (is_frame_name(n) && !made.count(n)) {
            std::error_code ignored;
            fs::remove(entry.path(), ignored);
        }
    }
    ::rmdir(staging_.c_str());
    forget(cleanup_staging_);
    forget(cleanup_target_);
    committed_ = true;
    // The frames were flushed as they were written; now their names.
    sync_folder(target_, target_);
    if (lock_fd_ >= 0) ::close(lock_fd_);
    lock_fd_ = -1;
}

// [SECTION] Signals ------------------------------------------------------------------------

namespace {

// One watch shared by all SignalCleanup objects. The count is a plain int without a lock, so these
// objects must not be made or destroyed on two threads at once.
struct SignalWatch {
    std::thread thread;
    sigset_t blocked{}, previous{};
    int signal_fd = -1, stop_fd = -1;
    int users = 0;
};

SignalWatch& watch() {
    static SignalWatch w;
    return w;
}

[[noreturn]] void stop_on(int sig) {
    // Held to the end: no temporary is made, renamed or forgotten after this.
    leftovers_mutex().lock();
    auto& list = leftovers();
    for (auto it = list.rbegin(); it != list.rend(); ++it) {
        std::error_code ignored;
        switch (it->second.kind) {
            case Leftover::Kind::File: ::unlink(it->second.path.c_str()); break;
            case Leftover::Kind::Tree:
                // A worker's rename may land while the tree goes: try again.
                for (int attempt = 0; attempt < 5 && fs::exists(it->second.path, ignored); ++attempt)
                    fs::remove_all(it->second.path, ignored);
                break;
            case Leftover::Kind::EmptyFolder: ::rmdir(it->second.path.c_str()); break;
        }
    }
    const char* name = sig == SIGINT ? "SIGINT" : sig == SIGTERM ? "SIGTERM" : sig == SIGHUP ? "SIGHUP" : "a signal";
    const std::string line = std::string(::isatty(STDERR_FILENO) == 1 ? "\r\033[K" : "") + "wexpanel: stopped by " +
                             name + (list.empty() ? "" : "; the unfinished files were removed") + "\n";
    (void)!::write(STDERR_FILENO, line.data(), line.size());
    ::_exit(128 + sig);
}

// What SIGINT, SIGTERM and SIGHUP did when the program started.
constexpr int kStopSignals[] = {SIGINT, SIGTERM, SIGHUP};
struct sigaction start_actions[3];
bool early = false;

// Only what a signal handler may call: the line, then the exit.
extern "C" void stop_at_once(int sig) {
    const char* name = sig == SIGINT ? "SIGINT" : sig == SIGTERM ? "SIGTERM" : "SIGHUP";
    char line[64] = "wexpanel: stopped by ";
    size_t n = std::strlen(line);
    for (const char* c = name; *c; ++c) line[n++] = *c;
    line[n++] = '\n';
    (void)!::write(STDERR_FILENO, line, n);
    ::_exit(128 + sig);
}

}  // namespace

void SignalCleanup::install_early() {
    if (early) return;
    early = true;
    struct sigaction stop {};
    stop.sa_handler = stop_at_once;
    sigemptyset(&stop.sa_mask);
    for (const int sig : kStopSignals) sigaddset(&stop.sa_mask, sig);
    for (size_t i = 0; i < 3; ++i) {
        ::sigaction(kStopSignals[i], nullptr, &start_actions[i]);
        if (start_actions[i].sa_handler != SIG_IGN) ::sigaction(kStopSignals[i], &stop, nullptr);
    }
}

void SignalCleanup::unblock_listed(const char* numbers) {
    sigset_t set;
    sigemptyset(&set);
    for (const char* c = numbers; *c;) {
        int n = 0;
        while (*c >= '0' && *c <= '9') n = n * 10 + (*c++ - '0');
        for (const int sig : kStopSignals)
            if (sig == n) sigaddset(&set, sig);
        if (*c) ++c;
    }
    ::sigprocmask(SIG_UNBLOCK, &set, nullptr);
}

void SignalCleanup::release_interrupts() {
    if (!early) return;
    for (size_t i = 0; i < 2; ++i) ::sigaction(kStopSignals[i], &start_actions[i], nullptr);
}

SignalCleanup::SignalCleanup() {
    SignalWatch& w = watch();
    if (w.users++ > 0) return;
    sigemptyset(&w.blocked);
    // A signal the program was started with ignored (nohup) stays so: a
    // blocked one would be queued for the signalfd instead of dropped.
    for (const int sig : kStopSignals) {
        struct sigaction now {};
        ::sigaction(sig, nullptr, &now);
        if (now.sa_handler != SIG_IGN) sigaddset(&w.blocked, sig);
    }
    pthread_sigmask(SIG_BLOCK, &w.blocked, &w.previous);
    w.signal_fd = ::signalfd(-1, &w.blocked, SFD_CLOEXEC);
    w.stop_fd = ::eventfd(0, EFD_CLOEXEC);
    if (w.signal_fd < 0 || w.stop_fd < 0) return;  // signals then act as they always do, once unblocked
    w.thread = std::thread([fd = w.signal_fd, stop = w.stop_fd] {
        for (;;) {
            pollfd fds[2] = {{fd, POLLIN, 0}, {stop, POLLIN, 0}};
            if (::poll(fds, 2, -1) < 0) {
                if (errno == EINTR) continue;
                return;
            }
            if (fds[1].revents) return;
            signalfd_siginfo info{};
            if (::read(fd, &info, sizeof info) == static_cast<ssize_t>(sizeof info))
                stop_on(static_cast<int>(info.ssi_signo));
        }
    });
}

// The last object undoes the set-up. It should go on the thread that made the first, since
// pthread_sigmask changes the calling thread's mask alone.
SignalCleanup::~SignalCleanup() {
    SignalWatch& w = watch();
    if (--w.users > 0) return;
    if (w.thread.joinable()) {
        // An eventfd takes its value as eight bytes, and a value above zero makes it readable,
        // which wakes the poll.
        const uint64_t one = 1;
        (void)!::write(w.stop_fd, &one, sizeof one);
        // Joined before the descriptors are closed, as the thread is still polling them until
        // then.
        w.thread.join();
    }
    if (w.signal_fd >= 0) ::close(w.signal_fd);
    if (w.stop_fd >= 0) ::close(w.stop_fd);
    w.signal_fd = w.stop_fd = -1;
    // Comes last: a signal still pending is delivered as soon as it is unblocked.
    pthread_sigmask(SIG_SETMASK, &w.previous, nullptr);
}

}  // namespace wex
