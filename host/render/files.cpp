// host/render/files.cpp — reading inputs within limits, writing outputs by rename.
#include "host/render/files.h"

#include <cstdio>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>
#include <vector>

namespace wex {

namespace fs = std::filesystem;

namespace {

std::string reason(int err) { return std::strerror(err); }

std::string size_text(std::uintmax_t bytes) {
    if (bytes >= 1024 * 1024) return std::to_string(bytes / (1024 * 1024)) + " MiB";
    return std::to_string(bytes / 1024) + " KiB";
}

}  // namespace

std::string printable(std::string_view text) {
    static const char digits[] = "0123456789abcdef";
    std::string out;
    out.reserve(text.size());
    for (const char ch : text) {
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

std::string read_input_file(const fs::path& path, std::uintmax_t limit) {
    const std::string name = printable(path.string());
    if (name.empty()) throw FileError("an empty file name");
    // Open first, then look at what was opened: the answer cannot change between
    // the look and the read. O_NONBLOCK keeps a FIFO from holding the open.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) throw FileError(name + ": cannot open: " + reason(errno));
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        const int e = errno;
        ::close(fd);
        throw FileError(name + ": cannot open: " + reason(e));
    }
    if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        throw FileError(name + (S_ISDIR(st.st_mode) ? ": is a folder, not a file" : ": is not a regular file"));
    }
    if (static_cast<std::uintmax_t>(st.st_size) > limit) {
        ::close(fd);
        throw FileError(name + ": " + size_text(static_cast<std::uintmax_t>(st.st_size)) + " is larger than the " +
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
                    throw FileError(name + ": larger than the " + size_text(limit) + " such a file may have");
                return text;
            }
            text.resize(std::min<std::uintmax_t>(limit, text.size() + 65536));
        }
        const ssize_t n = ::read(fd, text.data() + done, text.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            const int e = errno;
            ::close(fd);
            throw FileError(name + ": read error: " + reason(e));
        }
        if (n == 0) break;
        done += static_cast<size_t>(n);
    }
    ::close(fd);
    text.resize(done);
    return text;
}

void check_output_path(const fs::path& path) {
    const std::string name = path.string();
    if (name.empty()) throw FileError("the output file name is empty");
    struct stat st {};
    if (::stat(name.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode)) throw FileError(name + ": is a folder; give a file name");
        if (!S_ISREG(st.st_mode)) throw FileError(name + ": is not a regular file; refusing to write through it");
    }
    const fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) throw FileError(name + ": the folder " + folder.string() + " does not exist");
}

void write_output_file(const fs::path& path, const std::function<void(const fs::path&)>& write) {
    check_output_path(path);
    const fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
    std::string pattern = (folder / ("." + path.filename().string() + ".XXXXXX")).string();
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    const int fd = ::mkstemp(buffer.data());
    if (fd < 0) throw FileError(path.string() + ": cannot write in " + folder.string() + ": " + reason(errno));
    // mkstemp makes the file private; the result gets the usual mode.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(fd, 0666 & ~mask);
    ::close(fd);
    const fs::path temp(buffer.data());
    try {
        write(temp);
    } catch (...) {
        std::error_code ignored;
        fs::remove(temp, ignored);
        throw;
    }
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        const int e = errno;
        std::error_code ignored;
        fs::remove(temp, ignored);
        throw FileError(path.string() + ": cannot put the file in place: " + reason(e));
    }
}

void write_output_bytes(const fs::path& path, const std::vector<uint8_t>& bytes) {
    write_output_file(path, [&](const fs::path& temp) {
        std::FILE* f = std::fopen(temp.c_str(), "wb");
        if (!f) throw FileError(path.string() + ": cannot write: " + reason(errno));
        const size_t written = bytes.empty() ? 0 : std::fwrite(bytes.data(), 1, bytes.size(), f);
        const int write_errno = errno;
        const bool closed = std::fclose(f) == 0;
        if (written != bytes.size() || !closed)
            throw FileError(path.string() + ": cannot write: " + reason(written != bytes.size() ? write_errno : errno));
    });
}

fs::path make_staging_folder(const fs::path& target) {
    const fs::path parent = target.has_parent_path() ? target.parent_path() : fs::path(".");
    std::string pattern = (parent / ("." + target.filename().string() + ".XXXXXX")).string();
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (!::mkdtemp(buffer.data()))
        throw FileError("cannot make a folder beside " + target.string() + ": " + reason(errno));
    return fs::path(buffer.data());
}

}  // namespace wex
