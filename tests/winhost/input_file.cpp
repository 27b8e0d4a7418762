// The one file service of the workbench that the host core calls (a scenario
// read from disk): host/files.cpp builds on POSIX calls, so the Windows test
// program, which reads no files, links this plain reader in its place. It keeps
// the same rules: only regular files, within the limit, errors as FileError.
#include <filesystem>
#include <fstream>
#include <sstream>

#include "host/files.h"

namespace wex {

std::string read_input_file(const std::filesystem::path& path, std::uintmax_t limit) {
    const std::string name = path.string();
    if (name.empty()) throw FileError("an empty file name");
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) throw FileError(name + ": is not a regular file");
    if (std::filesystem::file_size(path, ec) > limit) throw FileError(name + ": is larger than such a file may be");
    std::ifstream in(path, std::ios::binary);
    if (!in) throw FileError(name + ": cannot open");
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace wex
