// WEX.gau loaded and unloaded a thousand times in one process under Wine, the
// way a simulator loads it each time an aircraft with the panel is chosen: each
// round LoadLibrary, the host attached through the exports, every gauge
// installed, a second of updates and a click on every child rectangle, the
// instances killed, FreeLibrary. Nothing the module holds may outlive its
// unloading: the process's handles and private memory stay within a small
// bound of what they were after the first rounds, and every round starts from
// the module's initial state (its statics are reloaded with it).
#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "host/runtime/host.h"
#include "host/runtime/runtime.h"
#include "tests/support/real_module.h"
#include "tests/support/resource_sizes.h"

namespace {

std::string g_path;

constexpr int kRounds = 1000;
constexpr int kWarmUp = 20;                       // rounds before the baseline: Wine's own caches fill
constexpr DWORD kHandleBound = 8;                 // handles beyond the baseline
constexpr SIZE_T kMemoryBound = 4 * 1024 * 1024;  // committed bytes beyond the baseline

struct Usage {
    DWORD handles = 0;
    SIZE_T committed = 0;
};

// The handles open in the process, counted one by one: Wine's
// GetProcessHandleCount answers 0, but a handle value that names an open
// object answers GetHandleInformation, and values are multiples of 4.
DWORD open_handles() {
    DWORD n = 0, flags = 0;
    for (uintptr_t v = 4; v < 0x20000; v += 4)
        if (GetHandleInformation(reinterpret_cast<HANDLE>(v), &flags)) ++n;
    return n;
}

// The process's committed memory, summed over its address space (Wine's
// GetProcessMemoryInfo leaves PrivateUsage at 0): heaps, stacks and mappings,
// the module's own image included while it is loaded.
SIZE_T committed_bytes() {
    SIZE_T total = 0;
    MEMORY_BASIC_INFORMATION m{};
    for (auto* p = static_cast<char*>(nullptr); VirtualQuery(p, &m, sizeof m) == sizeof m; p += m.RegionSize) {
        if (m.State == MEM_COMMIT) total += m.RegionSize;
        if (m.RegionSize == 0 || reinterpret_cast<uintptr_t>(p) + m.RegionSize < reinterpret_cast<uintptr_t>(p)) break;
    }
    return total;
}

Usage usage() {
    Usage u;
    u.handles = open_handles();
    u.committed = committed_bytes();
    return u;
}

// One round: what the module shows of itself, for comparing rounds.
struct Round {
    int gauges = 0;
    int clicks = 0;
    std::string first_texts;  // the strings of every gauge's first update
};

Round one_round(const std::string& path) {
    Round r;
    HMODULE module = LoadLibraryA(path.c_str());
    if (!module) {
        ADD_FAILURE() << "LoadLibrary(" << path << ") failed, error " << GetLastError();
        return r;
    }
    {
        const winkit::Module m = winkit::exports_of(module);
        if (!m) {
            ADD_FAILURE() << "the exports are missing";
            FreeLibrary(module);
            return r;
        }
        ResourceSizes sizes(module);
        wex::Host host(m.linkage, m.import_table, sizes);
        std::vector<int> ids;
        for (const auto& name : host.gauge_names()) ids.push_back(host.add_gauge(name));
        r.gauges = static_cast<int>(ids.size());
        for (int id : ids)
            for (const auto& item : host.frame(id).items)
                if (item.kind == wex::FrameItem::Kind::String) r.first_texts += item.text + "|";
        host.advance(1.0);
        for (int id : ids)
            for (const MouseRect* m : wex::mouse_rects(host.instance(id).gauge()))
                if (m->kind == kMouseChild && host.click(id, m->x + m->width / 2.0, m->y + m->height / 2.0).hit)
                    ++r.clicks;
        host.advance(0.5);
    }  // the host kills every instance and calls the module's deinit
    if (!FreeLibrary(module)) ADD_FAILURE() << "FreeLibrary failed, error " << GetLastError();
    if (GetModuleHandleA(path.c_str())) ADD_FAILURE() << "the module is still loaded after FreeLibrary";
    return r;
}

TEST(LoadLoop, AThousandLoadsLeaveNoHandleAndNoMemoryBehind) {
    ASSERT_FALSE(g_path.empty());
    const Round first = one_round(g_path);
    ASSERT_EQ(first.gauges, kGaugeCount);
    ASSERT_GT(first.clicks, 0);
    for (int i = 1; i < kWarmUp; ++i) one_round(g_path);
    const Usage base = usage();
    ASSERT_GT(base.handles, 0u) << "no handle found open";
    ASSERT_GT(base.committed, 0u) << "no committed memory found";

    Usage peak = base;
    for (int i = kWarmUp; i < kRounds; ++i) {
        const Round r = one_round(g_path);
        // Every round starts from the module's initial state: the clicks of the
        // round before (knobs turned, settings stepped) are gone with its unloading.
        ASSERT_EQ(r.gauges, first.gauges) << "round " << i;
        ASSERT_EQ(r.clicks, first.clicks) << "round " << i;
        ASSERT_EQ(r.first_texts, first.first_texts) << "round " << i;
        if (i % 100 == 0) {
            const Usage u = usage();
            peak.handles = std::max(peak.handles, u.handles);
            peak.committed = std::max(peak.committed, u.committed);
        }
    }
    const Usage end = usage();
    std::printf("load loop: %d rounds; handles %lu -> %lu (peak %lu); committed bytes %lu -> %lu (peak %lu)\n", kRounds,
                static_cast<unsigned long>(base.handles), static_cast<unsigned long>(end.handles),
                static_cast<unsigned long>(peak.handles), static_cast<unsigned long>(base.committed),
                static_cast<unsigned long>(end.committed), static_cast<unsigned long>(peak.committed));
    EXPECT_LE(end.handles, base.handles + kHandleBound);
    EXPECT_LE(end.committed, base.committed + kMemoryBound);
}

}  // namespace

int main(int argc, char** argv) {
    g_path = winkit::module_path_argument(argc, argv);
    if (g_path.empty()) return 2;
    return RUN_ALL_TESTS();
}
