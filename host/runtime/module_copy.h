// host/runtime/module_copy.h — a copy of the module of one's own.
//
// The module keeps its state in module-wide statics, as the DLL does, and a
// simulator that loads the DLL afresh sees them as the DLL was built. The
// static library linked into a program is one copy for the whole process:
// a second Host on it starts from whatever the first left (a running
// stopwatch, a latched annunciator). A ModuleCopy is the module's shared
// object loaded once more, privately, into the process: its statics are its
// own, as loaded, and go with it.
//
//   wex::FreshHost host(bitmaps);      // a Host on a copy of its own
//   host.add_gauge("WEXClock");        // everything else as on any Host
//
// Copies are independent of one another and of the static library: several
// may be open at once (a restart makes the new host before it lets go of the
// old one). Each is loaded from bytes the program carries, through an
// anonymous in-memory file, so nothing is left on disk whichever way the
// program ends. A copy that cannot be loaded throws std::runtime_error.
#pragma once

#include "host/runtime/host.h"
#include "module/linkage.h"
#include "sim/services.h"

namespace wex {

class ModuleCopy {
public:
    ModuleCopy();
    ~ModuleCopy();
    ModuleCopy(const ModuleCopy&) = delete;
    ModuleCopy& operator=(const ModuleCopy&) = delete;

    LinkageRecord* linkage() const { return linkage_; }
    ImportTableRecord* import_table() const { return import_table_; }

private:
    int fd_ = -1;             // the in-memory file; kept open so that each open copy has a name of its own
    void* handle_ = nullptr;  // the loader's handle
    LinkageRecord* linkage_ = nullptr;
    ImportTableRecord* import_table_ = nullptr;
};

// A Host on a ModuleCopy of its own: the copy is loaded before the host
// attaches to it and unloaded after the host has let it go.
class FreshHost : private ModuleCopy, public Host {
public:
    explicit FreshHost(const BitmapSizes& sizes) : ModuleCopy(), Host(linkage(), import_table(), sizes) {}
};

}  // namespace wex
