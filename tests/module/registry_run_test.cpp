// The real module's gauges through the host: every gauge updates, every
// child rectangle can be clicked and held, and what each reads and sends is in
// the simulator's catalogues. Run under the sanitizers this is the check that
// no record or callback of the module reads or writes out of bounds.
#include <algorithm>

#include <gtest/gtest.h>

#include "host/runtime/host.h"
#include "resources/catalog.h"

namespace {

TEST(RealModule, EveryGaugeUpdatesAndEveryChildActs) {
    const wex::CatalogSizes sizes;
    wex::Host host(&Linkage, &ImportTable, sizes);
    const auto names = host.gauge_names();
    ASSERT_EQ(names.size(), static_cast<size_t>(kGaugeCount));
    std::vector<int> ids;
    for (const auto& name : names) ids.push_back(host.add_gauge(name));
    host.advance(1.0);
    for (int id : ids) {
        const auto rects = wex::mouse_rects(host.instance(id).gauge());
        for (const MouseRect* r : rects) {
            if (r->kind != kMouseChild) continue;
            const double x = r->x + r->width / 2.0, y = r->y + r->height / 2.0;
            const wex::ClickResult c = host.click(id, x, y, 0.25);
            EXPECT_TRUE(c.hit) << host.instance(id).name();
            EXPECT_GE(c.actions, 1) << host.instance(id).name();
        }
    }
    host.advance(1.0);
    for (int id : ids) EXPECT_EQ(host.frame(id).gauge, host.instance(id).name());
    EXPECT_TRUE(host.sim().unknown_lookups().empty());
    for (const auto& r : host.sim().key_log()) EXPECT_TRUE(r.known) << "unknown key event " << r.event;
}

TEST(RealModule, ProbeListsTokensAndEvents) {
    const wex::CatalogSizes sizes;
    wex::Host host(&Linkage, &ImportTable, sizes);
    auto has = [](const auto& list, auto value) { return std::find(list.begin(), list.end(), value) != list.end(); };
    // The altimeter's knob names its events in its rectangles.
    const wex::GaugeInfo alt = host.gauge_info("WEXAltimeter");
    EXPECT_EQ(alt.children, 2);
    EXPECT_TRUE(has(alt.events_sent, 0x1015bu));
    EXPECT_TRUE(has(alt.events_sent, 0x1015cu));
    EXPECT_TRUE(has(alt.tokens_read, 75));
    EXPECT_TRUE(has(alt.tokens_read, 74));
    // The airspeed knob's handlers send their events from code: learnt by clicking.
    EXPECT_FALSE(has(host.gauge_info("WEXAirspeed").events_sent, 0x10168u));
    const wex::GaugeInfo asi = host.probe("WEXAirspeed");
    EXPECT_TRUE(has(asi.events_sent, 0x10168u));
    EXPECT_TRUE(has(asi.events_sent, 0x10169u));
    EXPECT_EQ(asi.help_id, 0xab02u);
}

}  // namespace
