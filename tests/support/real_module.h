// tests/support/real_module.h — what the Windows test programs share (they
// run under Wine and reach WEX.gau only through LoadLibrary and
// GetProcAddress): the module and its two exports, a picture-size source
// that knows no sizes, the key events the module itself sent, and main's
// start with the module's path as Windows names it.
#pragma once

#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "host/runtime/host.h"
#include "host/simulator/simulator.h"

namespace winkit {

// A module and the two exports the simulator reads (null where missing).
struct Module {
    HMODULE handle = nullptr;
    LinkageRecord* linkage = nullptr;
    ImportTableRecord* import_table = nullptr;
    explicit operator bool() const { return handle && linkage && import_table; }
};

inline Module exports_of(HMODULE handle) {
    Module m;
    m.handle = handle;
    if (!handle) return m;
    m.linkage = reinterpret_cast<LinkageRecord*>(GetProcAddress(handle, "Linkage"));
    m.import_table = reinterpret_cast<ImportTableRecord*>(GetProcAddress(handle, "ImportTable"));
    return m;
}

// The WEX.gau the program's main loaded, with a failure naming what is
// missing: `ASSERT_TRUE(m)` then stops the test.
inline Module loaded_module() {
    const Module m = exports_of(GetModuleHandleA("WEX.gau"));
    if (!m.handle) ADD_FAILURE() << "WEX.gau is not loaded";
    else if (!m.linkage || !m.import_table)
        ADD_FAILURE() << "WEX.gau lacks an export: Linkage " << m.linkage << ", ImportTable " << m.import_table;
    return m;
}

// For what does not depend on the pictures' sizes (the hands' angles, texts).
class NoSizes : public wex::BitmapSizes {
public:
    std::optional<wex::BitmapSize> size(int32_t) const override { return std::nullopt; }
};

// How many times the module itself sent `event` with `parameter`.
inline int module_events(const wex::Simulator& sim, uint32_t event, uint32_t parameter) {
    int n = 0;
    for (const auto& r : sim.key_log())
        if (r.event == event && r.parameter == parameter && r.source == wex::EventSource::Module) ++n;
    return n;
}

// A Unix path as ctest passes it (/work/...) reaches Windows through drive Z:.
inline std::string windows_path(std::string p) {
    if (!p.empty() && p[0] == '/') p = "Z:" + p;
    for (char& c : p)
        if (c == '/') c = '\\';
    return p;
}

// main's start: GoogleTest takes its options, and the one argument left is
// the module's path, returned as Windows names it. Empty, after the usage
// line, when it is missing (main then exits 2).
inline std::string module_path_argument(int& argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s [gtest options] PATH-TO-WEX.gau\n", argv[0]);
        return {};
    }
    return windows_path(argv[1]);
}

}  // namespace winkit
