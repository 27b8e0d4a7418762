// A day on the demo panel in simulated time: every gauge of panels/demo/panel.cfg
// (and any gauge the panel does not show) on one host, the demo flight (its clicks left out) flown at the start and
// again 24 hours later,
// the hours between cruised through every wrap of the tick counter (65535 -> 0,
// about hourly) and past midnight. Time is simulated, so the day takes seconds.
//
// What a day must not do:
//   drift      the simulator's clock and tick counter after a day are exactly
//              where whole counts and a day's seconds put them, and the second
//              flight shows every gauge as the first one did, sample for sample;
//   stick      a needle, drum or readout that moved in the first flight moves
//              the same way in the second, and across each wrap every value
//              shown stays a number;
//   grow       the heap after the day's cruise is what it was before it.
//
// The hours between are run at a low update rate (one update every few
// seconds) with stretches at the full rate across each wrap, where the ticks
// themselves must count 65534, 65535, 0, 1.
#include <gtest/gtest.h>

#include <malloc.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "gauges/navigation/navigation.h"
#include "host/runtime/host.h"
#include "host/runtime/runtime.h"
#include "host/render/panel.h"
#include "host/workbench/scenario.h"
#include "module/linkage.h"
#include "resources/catalog.h"
#include "sim/tokens.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define WEX_SOAK_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define WEX_SOAK_ASAN 1
#endif
#ifdef WEX_SOAK_ASAN
// AddressSanitizer keeps its own heap, which mallinfo2 does not see; its
// runtime says what is allocated (declared here: not every compiler ships the
// header that declares it).
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace {

constexpr double kDay = 86400.0;
constexpr double kFullRate = 18.0;
constexpr double kCruiseRate = 0.25;  // one update every 4 s between the wraps
constexpr double kAroundWrap = 8.0;   // seconds at the full rate on each side of a wrap
constexpr double kSampleEvery = 1.0;  // flight samples, seconds
constexpr double kSettle = 30.0;      // seconds at rest before each flight
constexpr size_t kHeapGrowthBound = 64 * 1024;

size_t heap_in_use() {
#ifdef WEX_SOAK_ASAN
    return __sanitizer_get_current_allocated_bytes();
#else
    return mallinfo2().uordblks;
#endif
}

// What a frame shows, as numbers and texts: every element's geometry.
struct Shown {
    std::vector<double> numbers;
    std::vector<std::string> texts;
};

// The HSI's second bearing pointer, searching without a signal, steps when the
// tick counter reaches an exact count. The cruise's slow updates skip counts,
// so it waits there until the counter comes round again (up to an hour), and
// it turns with the counts it has seen, not with the time of day: a day later
// it points elsewhere by design. It is compared across the wraps, not across
// the day.
bool compared_across_the_day(const wex::Frame& f, const wex::FrameItem& i) {
    static const int vor2_pointer = [] {
        int index = -1;
        wex::walk_elements(&hsi_gauge, [&](ElementHeader* e, int n) {
            if (e == &hsi_vor2_pointer.header) index = n;
        });
        return index;
    }();
    return !(f.gauge == "WEXHSI" && i.element_index == vor2_pointer);
}

Shown shown(const wex::Frame& f) {
    Shown s;
    for (const auto& i : f.items) {
        if (!compared_across_the_day(f, i)) continue;
        s.numbers.insert(s.numbers.end(),
                         {i.x, i.y, i.angle, i.picture_x, i.picture_y, i.shift_x, i.shift_y, i.rotation_ccw,
                          static_cast<double>(i.icon_frame), static_cast<double>(i.bitmap)});
        s.texts.push_back(i.text);
    }
    return s;
}

bool all_finite(const wex::Frame& f) {
    for (const auto& i : f.items)
        for (double v : {i.x, i.y, i.angle, i.picture_x, i.picture_y, i.shift_x, i.shift_y, i.rotation_ccw})
            if (!std::isfinite(v)) return false;
    return true;
}

class Soak : public ::testing::Test {
protected:
    void SetUp() override {
        panel = wex::read_panel(WEX_DEMO_DIR "/panel.cfg");
        for (const auto& w : panel.windows)
            for (const auto& g : w.gauges)
                if (g.module == "WEX") ids.push_back(host.add_gauge(g.gauge));
        // A gauge the demo panel does not show spends the day beside it.
        for (const std::string& name : host.gauge_names())
            if (host.find_instance(name) < 0) ids.push_back(host.add_gauge(name));
        ASSERT_EQ(ids.size(), host.gauge_names().size()) << "every gauge spends the day, once";
        // The demo flight without its clicks: they step settings the module
        // keeps (a display's range, the HSI's source), which a second flight
        // would step again from where the first left them. Its tokens, ramps
        // and key events reach the simulator, which each flight starts afresh.
        std::ifstream in(WEX_DEMO_DIR "/flight.toml");
        std::string text, line;
        while (std::getline(in, line)) text += (line.rfind("click", 0) == 0 ? "" : line) + "\n";
        flight = wex::Scenario::parse(text, WEX_DEMO_DIR "/flight.toml");
    }

    // The demo flight from the host's present time, from a standing start:
    // no navigation world yet (the flight declares its own; the last one has
    // flown on all day), every token but the clocks back at its default and
    // the needles settled there; a sample of every gauge each second.
    std::vector<std::vector<Shown>> fly() {
        host.sim().set_navigation(nullptr);
        for (const auto& t : wex::token_catalogue())
            if (t.number != token::time_of_day && t.number != token::tick_counter)
                host.sim().set(t.number, t.default_value);
        host.set_tick_rate(kFullRate);
        host.advance(kSettle);
        wex::ScenarioPlayer player(host, flight);
        const double start = host.time();
        std::vector<std::vector<Shown>> samples;
        for (double t = kSampleEvery; t <= flight.length() + 1e-9; t += kSampleEvery) {
            player.advance_to(t);
            std::vector<Shown> row;
            for (int id : ids) row.push_back(shown(host.frame(id)));
            samples.push_back(std::move(row));
        }
        player.finish();
        EXPECT_NEAR(host.time() - start, std::floor(flight.length() / kSampleEvery) * kSampleEvery, 1e-6);
        return samples;
    }

    // Full-rate ticks across a wrap at `at`: every frame a number, the counter
    // counting by one each tick.
    void through_wrap(double at) {
        host.set_tick_rate(kCruiseRate);
        host.advance(at - kAroundWrap - host.time());
        host.set_tick_rate(kFullRate);
        double last = host.sim().value(token::tick_counter);
        for (int tick = 0; tick < 2 * kAroundWrap * kFullRate; ++tick) {
            host.advance(1.0 / kFullRate);
            const double counter = host.sim().value(token::tick_counter);
            ASSERT_EQ(std::fmod(last + 1, 65536.0), counter) << "at " << host.time() << " s";
            last = counter;
            for (int id : ids)
                ASSERT_TRUE(all_finite(host.frame(id))) << host.instance(id).name() << " at " << host.time() << " s";
        }
    }

    wex::CatalogSizes sizes;
    wex::Host host{&Linkage, &ImportTable, sizes};
    wex::Panel panel;
    wex::Scenario flight;
    std::vector<int> ids;
};

TEST_F(Soak, ADayOfTheDemoPanelNeitherDriftsNorSticksNorGrows) {
    const double start = host.time();
    const auto first = fly();
    const size_t heap_after_first = heap_in_use();
    const double flown = host.time();
    const double day_after_first = host.sim().value(token::time_of_day);
    const double counter_after_first = host.sim().value(token::tick_counter);
    const double cruise = start + kDay - flown;  // the second flight starts a day after the first

    // The wraps of the day: the counter's, every 65536 counts, and midnight.
    std::vector<double> wraps;
    for (double count = 65536 - counter_after_first; count / kFullRate < cruise; count += 65536)
        wraps.push_back(flown + count / kFullRate);
    wraps.push_back(flown + kDay - day_after_first);
    std::sort(wraps.begin(), wraps.end());
    ASSERT_GE(wraps.size(), 24u);
    for (double at : wraps)
        if (at - kAroundWrap > host.time() && at + kAroundWrap < flown + cruise) {
            through_wrap(at);
            if (HasFatalFailure()) return;
        }
    host.set_tick_rate(kCruiseRate);
    host.advance(flown + cruise - host.time());
    const size_t heap_after_day = heap_in_use();

    // No drift in the simulator's own clocks: the time of day has moved by the
    // seconds gone round the clock, and the counter by every 1/18 s of them.
    EXPECT_NEAR(host.sim().value(token::time_of_day), std::fmod(day_after_first + cruise, kDay), 1e-6);
    EXPECT_EQ(host.sim().value(token::tick_counter),
              std::fmod(counter_after_first + std::round(cruise * kFullRate), 65536.0));

    const auto second = fly();

    // The same flight shows the same panel, gauge by gauge, sample by sample.
    ASSERT_EQ(first.size(), second.size());
    std::vector<bool> moved(ids.size(), false);
    for (size_t s = 0; s < first.size(); ++s)
        for (size_t g = 0; g < ids.size(); ++g) {
            const std::string name = host.instance(ids[g]).name();
            ASSERT_EQ(first[s][g].numbers.size(), second[s][g].numbers.size()) << name;
            for (size_t k = 0; k < first[s][g].numbers.size(); ++k)
                EXPECT_NEAR(first[s][g].numbers[k], second[s][g].numbers[k], 1e-6)
                    << name << " at " << (s + 1) * kSampleEvery << " s of the flight, value " << k;
            EXPECT_EQ(first[s][g].texts, second[s][g].texts) << name << " at " << (s + 1) * kSampleEvery << " s";
            if (s > 0 && (first[s][g].numbers != first[s - 1][g].numbers || first[s][g].texts != first[s - 1][g].texts))
                moved[g] = true;
        }
    // The flight moves the instruments it flies: a needle stuck for the whole
    // flight would make the comparison above say nothing for its gauge.
    for (const char* g : {"WEXAirspeed", "WEXAttitude", "WEXAltimeter", "WEXTurn", "WEXVSI"}) {
        const int i = host.find_instance(g);
        ASSERT_GE(i, 0) << g;
        EXPECT_TRUE(moved[std::find(ids.begin(), ids.end(), i) - ids.begin()]) << g << " never moved in the flight";
    }
    std::cout << "soak: " << wraps.size() << " wraps crossed at the full rate; "
              << std::count(moved.begin(), moved.end(), true) << " of " << ids.size()
              << " gauges moved in the flight and moved alike a day later; heap " << heap_after_first << " -> "
              << heap_after_day << " bytes over the day\n";

    EXPECT_LE(heap_after_day, heap_after_first + kHeapGrowthBound)
        << "the heap grew by " << static_cast<long long>(heap_after_day - heap_after_first) << " bytes over the day";
}

}  // namespace
