// A tmpfs made for a test: a file system of its own (another device, or one
// that fills up) without touching the machine's mounts.
#pragma once

#include <sched.h>
#include <sys/mount.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>

namespace testmount {

// Mounts a tmpfs at `where` (made if missing) in a mount namespace of this
// test program's own, so it goes with the process however it ends. "" when
// mounted, or why not (not root, no namespaces): the caller skips with it.
inline std::string mount_tmpfs(const std::filesystem::path& where, const std::string& options) {
    static bool unshared = false;
    if (!unshared) {
        if (::unshare(CLONE_NEWNS) != 0) return std::string("cannot make a mount namespace: ") + std::strerror(errno);
        if (::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
            return std::string("cannot make the mounts private: ") + std::strerror(errno);
        unshared = true;
    }
    std::filesystem::create_directories(where);
    if (::mount("tmpfs", where.c_str(), "tmpfs", 0, options.c_str()) != 0)
        return std::string("cannot mount a tmpfs: ") + std::strerror(errno);
    return "";
}

inline void unmount(const std::filesystem::path& where) { ::umount2(where.c_str(), MNT_DETACH); }

}  // namespace testmount
