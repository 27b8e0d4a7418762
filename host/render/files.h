// host/render/files.h — the workbench's own file handling: reading what a user hands
// it, and writing results without ever damaging what was there.
//
// Reading: only regular files, and only up to a size that fits the kind of
// input (a panel, a scenario, a picture, a module), so that a device, a folder
// or a runaway file is a clear error instead of an endless read.
//
// Writing: into a temporary file beside the target (".wexXXXXXX", made
// exclusively, so never a link or a FIFO someone left there), flushed to the
// disk, renamed over it once complete, and the folder flushed after, so that
// what a run reports written survives a power cut. A write that fails leaves
// the old file as it was and names its reason ("No space left on device"); the
// program never truncates or deletes a file it did not create, and never writes
// through a device, a pipe, a folder or any other file that is not a regular
// one. A symbolic link is followed: the file it names is replaced and the link
// stays; a link to nothing is refused. A replaced file keeps its mode (and,
// where the program may, its owner). A read-only file is replaced only when
// the caller says so (--force): one rule for every output. An output that is
// one of the run's own inputs is refused before anything is written.
//
// Stopping: while a SignalCleanup lives, SIGINT, SIGTERM and SIGHUP remove the
// temporaries and staging folders being written before the program exits.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace wex {

// A file that cannot be read or written. Built from its parts, the file and
// the reason, it reads "file: reason" and keeps both, so a caller that names
// the file itself takes the reason alone rather than cutting the message.
class FileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;  // a message that names no one file
    FileError(std::string file, std::string reason)
        : std::runtime_error(file + ": " + reason), file_(std::move(file)), reason_(std::move(reason)) {}

    // The file as the message shows it; "" when the error names none.
    const std::string& file() const { return file_; }
    // What went wrong, without the file's name (the whole message when it names none).
    std::string reason() const { return file_.empty() ? std::string(what()) : reason_; }

private:
    std::string file_, reason_;
};

// An existing file without write permission, not to be replaced unasked.
// "path: the file is read-only; give --force to replace it"
class ReadOnlyFile : public FileError {
public:
    using FileError::FileError;
};

// How an output replaces what is there.
struct OutputRules {
    bool force = false;  // a read-only file is replaced too
    // A file with other names (hard links) is rewritten where it is, so that
    // every name keeps showing it; the old contents are restored on any
    // failure, so the file is still either wholly old or wholly new.
    bool keep_links = false;
};

// "4194305 bytes (4.0 MiB)", "512 bytes", "4 MiB" for a whole number of them.
std::string size_text(std::uintmax_t bytes);

// The whole of `path`, which must be a regular file of at most `limit` bytes.
// Throws FileError "path: reason".
std::string read_input_file(const std::filesystem::path& path, std::uintmax_t limit);

// The first `count` bytes of `path` (fewer when it is shorter), which must be a
// regular file, and in `size` its whole size. Throws FileError.
std::string read_input_front(const std::filesystem::path& path, size_t count, std::uintmax_t& size);

// Checks that `path` names a file the program may write: not empty, not an
// existing non-regular file, not a link to nothing, in a folder that exists.
// Throws FileError.
void check_output_path(const std::filesystem::path& path);

// Checks, for a command writing `path` on the user's behalf, that an existing
// file there may be replaced: one without write permission only when `force`.
// Throws FileError (ReadOnlyFile for that one).
void check_replacing(const std::filesystem::path& path, bool force);

// Whether `path` (or the file a link there names) exists and may not be
// written: no write permission for its owner, or none for this process.
bool is_read_only(const std::filesystem::path& path);

// An input of a run, for check_not_an_input: its file and how the command
// line named it ("--panel").
struct RunInput {
    std::filesystem::path path;
    std::string option;
};

// Refuses an output (named by `option`, "-o") that is one of the run's own
// inputs: the same file under any name, link or hard link. Throws FileError
// "-o panel.cfg: is the panel.cfg this run reads (--panel); refusing to write over it".
void check_not_an_input(const std::filesystem::path& output, const std::string& option,
                        const std::vector<RunInput>& inputs);

// A folder a run reads or writes in, as `option` names it ("" for a command's
// own argument): it must exist and be one. Throws FileError
// "--shots /dev/null: is a device, not a folder", "goldens: is a file, not a folder".
void check_folder(const std::filesystem::path& path, const std::string& option);

// Writes `path` through `write`, which is handed a temporary path in the same
// folder to fill; then flushes it and renames it into place. On any failure
// the temporary file is removed and `path` is untouched. Throws FileError (or
// what `write` throws).
void write_output_file(const std::filesystem::path& path,
                       const std::function<void(const std::filesystem::path&)>& write, OutputRules rules = {});

// The same for bytes already made: the one way every output file is written.
void write_output_bytes(const std::filesystem::path& path, const std::vector<uint8_t>& bytes, OutputRules rules = {});

// Text from a file or the command line fit to quote in a one-line message:
// control characters written as escapes ("\r", "\n", "\t", "\x1b", DEL "\x7f"),
// so that what a file holds cannot move the cursor, colour the terminal or
// split the line. Other bytes are kept.
std::string printable(std::string_view text);

// Several files replaced together: every one is written to its temporary
// first, and only when all are whole are they renamed into place, so a full
// disk or any other failure leaves each old file as it was.
void write_output_set(const std::vector<std::pair<std::filesystem::path, const std::vector<uint8_t>*>>& files,
                      OutputRules rules = {});

// A folder of numbered frames ("frame_00000.png", ...) written as a whole.
//
// The folder is made when missing (its parent must exist) and locked against
// another run for as long as this lives; one that already holds files is
// refused unless `replace`. The frames are made in a staging folder inside it
// (so on its own file system, whatever links or mounts lead there) and moved
// in by commit(), over the old frames of the same numbers; only then do the
// old frames beyond the new sequence go. Files that are not frames stay.
// Without a commit the staging folder goes, and the folder too if made here.
class FramesFolder {
public:
    FramesFolder(const std::filesystem::path& target, bool replace);
    ~FramesFolder();
    FramesFolder(const FramesFolder&) = delete;
    FramesFolder& operator=(const FramesFolder&) = delete;

    const std::filesystem::path& staging() const { return staging_; }
    void commit();

    // "frame_00042.png"; and whether a name is one (frame_100000.png on).
    static std::string frame_name(long index);
    static bool is_frame_name(const std::string& name);

private:
    void discard() noexcept;

    std::filesystem::path target_, staging_;
    int lock_fd_ = -1;
    bool created_ = false, committed_ = false;
    int cleanup_target_ = 0, cleanup_staging_ = 0;
};

// While one lives, SIGINT, SIGTERM and SIGHUP no longer end the program on
// the spot: the temporary files and staging folders being written (and a
// frames folder made by this run) are removed first, a line goes to stderr,
// and the program exits 128 + the signal's number. Make it before any other
// thread, in the thread that runs the command: it blocks the three signals
// there, and the threads made later inherit that.
class SignalCleanup {
public:
    // Called first thing in main, before anything else runs: from then on,
    // outside a SignalCleanup's life too, SIGINT, SIGTERM and SIGHUP end the
    // program with its "stopped by" line and 128 + the signal's number,
    // however early or late they come. A signal the program was started
    // with ignored (as nohup does) stays ignored.
    static void install_early();
    // Unblocks the signals listed by number ("1,2,15"), once the handlers are
    // in: those a starter blocked while the program loaded.
    static void unblock_listed(const char* numbers);
    // SIGINT and SIGTERM back as they were at the start, for a part that
    // handles them itself (the live window closes on them). SIGHUP stays.
    static void release_interrupts();

    SignalCleanup();
    ~SignalCleanup();
    SignalCleanup(const SignalCleanup&) = delete;
    SignalCleanup& operator=(const SignalCleanup&) = delete;
};

}  // namespace wex
