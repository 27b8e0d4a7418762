// host/view/watch.cpp — inotify on the files' folders, or polling.
#include "host/view/watch.h"

#include <fcntl.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdint>

namespace wex::view {

namespace fs = std::filesystem;

FileWatch::FileWatch(bool force_polling) {
    // A failed init leaves -1 in fd_, which selects polling. IN_NONBLOCK is what lets the read
    // loop in changed() end once the queue is empty.
    if (!force_polling) fd_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
}

FileWatch::~FileWatch() {
    if (fd_ >= 0) close(fd_);
}

void FileWatch::stamp(Watched& w) {
    std::error_code ec;
    w.exists = fs::exists(w.file, ec);
    w.mtime = w.exists ? fs::last_write_time(w.file, ec) : fs::file_time_type{};
    w.size = w.exists ? fs::file_size(w.file, ec) : 0;
    if (ec) w.exists = false;
}

void FileWatch::add(const fs::path& file) {
    Watched w;
    w.file = file;
    w.name = file.filename().string();
    // Stamped even under inotify: if a later add() drops to polling, the first poll compares
    // against this state.
    stamp(w);
    if (fd_ >= 0) {
        fs::path folder = file.parent_path();
        // A bare file name has no parent path, so its folder is the current one.
        if (folder.empty()) folder = ".";
        // Files in one folder get the same watch descriptor, so changed() has to compare names as
        // well.
        w.wd = inotify_add_watch(fd_, folder.c_str(), IN_CLOSE_WRITE | IN_MOVED_TO | IN_MOVED_FROM | IN_DELETE);
        if (w.wd < 0) {
            // This folder cannot be watched: poll everything.
            close(fd_);
            fd_ = -1;
        }
    }
    files_.push_back(std::move(w));
}

std::vector<fs::path> FileWatch::changed() {
    std::vector<bool> hit(files_.size(), false);
    if (fd_ >= 0) {
        alignas(inotify_event) std::array<char, 8192> buffer;
        for (;;) {
            const ssize_t n = read(fd_, buffer.data(), buffer.size());
            if (n <= 0) break;
            for (ssize_t at = 0; at < n;) {
                const auto* e = reinterpret_cast<const inotify_event*>(buffer.data() + at);
                const std::string name = e->len ? e->name : "";
                for (size_t i = 0; i < files_.size(); ++i)
                    if (files_[i].wd == e->wd && files_[i].name == name) hit[i] = true;
                // The name is padded with null bytes that len counts: "a.txt" with len 16 reads as
                // five characters, yet the step is 16 + 16 = 32 bytes.
                at += static_cast<ssize_t>(sizeof(inotify_event) + e->len);
            }
        }
    } else {
        for (size_t i = 0; i < files_.size(); ++i) {
            Watched before = files_[i];
            // Stamping replaces the old state, so a difference is reported by one poll only.
            stamp(files_[i]);
            if (files_[i].exists != before.exists || files_[i].mtime != before.mtime || files_[i].size != before.size)
                hit[i] = true;
        }
    }
    std::vector<fs::path> out;
    // A path added twice has two entries but is returned once.
    for (size_t i = 0; i < files_.size(); ++i)
        if (hit[i] && std::find(out.begin(), out.end(), files_[i].file) == out.end()) out.push_back(files_[i].file);
    return out;
}

}  // namespace wex::view
