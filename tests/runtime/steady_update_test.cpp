// The host's update in the steady state: once every instance has run once, a
// further update of all the gauges makes no heap allocation at all (the
// element walk, the needle angles and the text buffers are laid out when an
// instance is made).
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <functional>
#include <new>

#include "host/runtime/host.h"
#include "module/linkage.h"
#include "resources/catalog.h"

namespace {
std::atomic<bool> g_counting{false};
std::atomic<long> g_allocations{0};
}  // namespace

// Counts the program's allocations while a test asks; otherwise plain malloc
// (and free, which GCC cannot see pairs with this new).
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
    if (g_counting.load(std::memory_order_relaxed)) g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

class SteadyUpdate : public ::testing::Test {
protected:
    long allocations_during(const std::function<void()>& work) {
        g_allocations = 0;
        g_counting = true;
        work();
        g_counting = false;
        return g_allocations;
    }

    const wex::CatalogSizes sizes;
};

TEST_F(SteadyUpdate, AllocatesNothingOnceEveryInstanceHasRun) {
    wex::Host host(&Linkage, &ImportTable, sizes);
    for (const std::string& name : host.gauge_names()) host.add_gauge(name);
    ASSERT_EQ(host.instances().size(), static_cast<size_t>(kGaugeCount));
    // Moving values: needles turn, strings change, icons switch.
    host.sim().set("airspeed", 80);
    host.update();
    host.update();
    struct Step {
        const char* token;
        double value;
    } steps[] = {{"airspeed", 210}, {"heading", 123}, {"vertical_speed", -12}, {"time_of_day", 3600 * 7 + 5}};
    for (const Step& s : steps) {
        host.sim().set(s.token, s.value);
        EXPECT_EQ(allocations_during([&] { host.update(); }), 0) << s.token;
    }
    // Time running with a ramp under way: the simulator's step allocates nothing either.
    host.sim().ramp(wex::find_token("airspeed")->number, 90, 2.0);
    EXPECT_EQ(allocations_during([&] { host.advance(1.0); }), 0);
}

}  // namespace
