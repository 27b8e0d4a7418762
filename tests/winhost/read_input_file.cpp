// The scenario reader's file input for the Windows test program. The host's own
// reader (host/files.cpp) is written on POSIX calls; this one keeps its rules
// (a regular file, within the size limit, errors as "path: reason") with the
// standard library, which is all a test under Wine needs.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>

#include "host/files.h"

namespace wex {

std::string read_input_file(const std::filesystem::path& path, std::uintmax_t limit) {
    const std::string name = path.string();
    if (name.empty()) throw FileError("an empty file name");
    std::error_code ec;
    const auto status = std::filesystem::status(path, ec);
    if (ec) throw FileError(name + ": cannot open: " + ec.message());
    if (std::filesystem::is_directory(status)) throw FileError(name + ": is a folder, not a file");
    if (!std::filesystem::is_regular_file(status)) throw FileError(name + ": is not a regular file");
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    if (ec) throw FileError(name + ": cannot open: " + ec.message());
    if (size > limit) throw FileError(name + ": larger than such a file may be");
    std::ifstream in(path, std::ios::binary);
    if (!in) throw FileError(name + ": cannot open");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) throw FileError(name + ": read error");
    return text;
}

}  // namespace wex
