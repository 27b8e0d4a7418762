// host/render/files.h — the workbench's own file handling: reading what a user hands
// it, and writing results without ever damaging what was there.
//
// Reading: only regular files, and only up to a size that fits the kind of
// input (a panel, a scenario, a picture, a module), so that a device, a folder
// or a runaway file is a clear error instead of an endless read.
//
// Writing: into a temporary file beside the target, renamed over it once
// complete. A write that fails leaves the old file as it was; the program never
// truncates or deletes a file it did not create, and never writes through a
// device, a folder or any other file that is not a regular one.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace wex {

class FileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The whole of `path`, which must be a regular file of at most `limit` bytes.
// Throws FileError "path: reason".
std::string read_input_file(const std::filesystem::path& path, std::uintmax_t limit);

// Checks that `path` names a file the program may write: not empty, not an
// existing non-regular file, in a folder that exists. Throws FileError.
void check_output_path(const std::filesystem::path& path);

// Writes `path` through `write`, which is handed a temporary path in the same
// folder to fill; then renames it into place. On any failure the temporary file
// is removed and `path` is untouched. Throws FileError (or what `write` throws).
void write_output_file(const std::filesystem::path& path, const std::function<void(const std::filesystem::path&)>& write);

// The same for bytes already made: the one way every output file is written.
void write_output_bytes(const std::filesystem::path& path, const std::vector<uint8_t>& bytes);

// `text` fit to quote in a one-line message: control characters written as
// escapes ("\r", "\t", "\x1b"), so that what a file holds cannot move the
// cursor, colour the terminal or split the line. Other bytes are kept.
std::string printable(std::string_view text);

// A fresh, empty folder beside `target` for building its contents in (".name.XXXXXX").
std::filesystem::path make_staging_folder(const std::filesystem::path& target);

}  // namespace wex
