// The input reader of host/files.h for the Windows test program. host/files.cpp
// is written against POSIX descriptors (it opens first and looks at what it
// opened); the scenarios this program loads are the repository's own files, so
// here the same checks through std::filesystem are enough.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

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
    if (std::filesystem::file_size(path, ec) > limit) throw FileError(name + ": is larger than such a file may be");
    std::ifstream in(path, std::ios::binary);
    if (!in) throw FileError(name + ": cannot open");
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace wex
