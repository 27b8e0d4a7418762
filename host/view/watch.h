// host/view/watch.h — noticing that files changed on disk.
//
// Editors save in different ways: writing in place, or writing a new file and
// renaming it over the old one. So the watch is on each file's folder, for
// files closed after writing and files moved there (never a half-written one), and
// files removed or moved away, matched by name. Where inotify is unavailable the files' modification times and sizes
// are polled instead. Neither ever blocks.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace wex::view {

class FileWatch {
public:
    // `force_polling` skips inotify (for tests of the fallback).
    explicit FileWatch(bool force_polling = false);
    ~FileWatch();
    FileWatch(const FileWatch&) = delete;
    FileWatch& operator=(const FileWatch&) = delete;

    void add(const std::filesystem::path& file);
    bool polling() const { return fd_ < 0; }
    // The watched files that changed since the last call, each once.
    std::vector<std::filesystem::path> changed();

private:
    struct Watched {
        std::filesystem::path file;  // as given
        std::string name;            // its file name
        int wd = -1;                 // its folder's watch
        std::filesystem::file_time_type mtime{};
        std::uintmax_t size = 0;
        bool exists = false;
    };
    void stamp(Watched& w);

    int fd_ = -1;
    std::vector<Watched> files_;
};

}  // namespace wex::view
