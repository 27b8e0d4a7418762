// host/runtime/module_copy.cpp — loading a private copy of the module.
#include "host/runtime/module_copy.h"

#include <dlfcn.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <string>

// The module's shared object (module_image.c).
extern "C" const unsigned char wex_module_image_begin[];
extern "C" const unsigned char wex_module_image_end[];

namespace wex {

namespace {

[[noreturn]] void fail(const std::string& what) { throw std::runtime_error("a copy of the module: " + what); }

}  // namespace

ModuleCopy::ModuleCopy() {
    fd_ = memfd_create("wex-module", MFD_CLOEXEC);
    if (fd_ < 0) fail(std::string("memfd_create: ") + std::strerror(errno));
    const unsigned char* p = wex_module_image_begin;
    while (p < wex_module_image_end) {
        const ssize_t n = ::write(fd_, p, static_cast<size_t>(wex_module_image_end - p));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            const int e = errno;
            ::close(fd_);
            fail(std::string("writing it: ") + std::strerror(e));
        }
        p += n;
    }
    // The loader knows an object by its name: the descriptor, open for as
    // long as the copy is, gives every open copy a name no other has.
    const std::string name = "/proc/self/fd/" + std::to_string(fd_);
    handle_ = dlopen(name.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle_) {
        const char* e = dlerror();
        ::close(fd_);
        fail(e ? e : "dlopen failed");
    }
    linkage_ = static_cast<LinkageRecord*>(dlsym(handle_, "Linkage"));
    import_table_ = static_cast<ImportTableRecord*>(dlsym(handle_, "ImportTable"));
    if (!linkage_ || !import_table_) {
        dlclose(handle_);
        ::close(fd_);
        fail("it exports no Linkage or ImportTable");
    }
}

ModuleCopy::~ModuleCopy() {
    dlclose(handle_);
    ::close(fd_);
}

}  // namespace wex
