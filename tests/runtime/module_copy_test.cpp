// Hosts on copies of the module of their own: each starts from the module as
// loaded, whatever another host in the process did or still does, and what
// it does stays with it.
#include <gtest/gtest.h>

#include <memory>

#include "host/runtime/host.h"
#include "host/runtime/module_copy.h"
#include "module/linkage.h"
#include "resources/catalog.h"
#include "tests/support/frames.h"

namespace {

// The stopwatch's seconds hand after `seconds`, its crown pressed first when `start`.
double seconds_hand(wex::Host& host, bool start, double seconds) {
    const int sw = host.add_gauge("WEXStopwatch");
    if (start) host.click(sw, 200, 50);
    host.advance(seconds);
    return kit::item(host.frame(sw), 2).angle;
}

TEST(ModuleCopy, EachHostStartsFromTheModuleAsLoaded) {
    const wex::CatalogSizes sizes;
    auto first = std::make_unique<wex::FreshHost>(sizes);
    EXPECT_NEAR(seconds_hand(*first, true, 20), 120, 1);  // running: 20 s at 6 degrees a second
    // A second host while the first runs on, and a third after it is gone:
    // neither sees a running stopwatch.
    {
        wex::FreshHost second(sizes);
        EXPECT_EQ(seconds_hand(second, false, 5), 0);
    }
    EXPECT_NEAR(seconds_hand(*first, false, 5), 150, 1);  // the first's runs on
    first.reset();
    wex::FreshHost third(sizes);
    EXPECT_EQ(seconds_hand(third, false, 5), 0);
}

TEST(ModuleCopy, CopiesAreApartFromOneAnotherAndFromTheLinkedModule) {
    const wex::ModuleCopy a, b;
    EXPECT_NE(a.linkage(), b.linkage());
    EXPECT_NE(a.import_table(), b.import_table());
    EXPECT_NE(a.linkage(), &Linkage);
    EXPECT_NE(a.import_table(), &ImportTable);
    // The copy's records are its own, down to every gauge's header.
    EXPECT_EQ(a.linkage()->module_id, Linkage.module_id);
    for (int i = 0; i < kGaugeCount; ++i) {
        ASSERT_NE(a.linkage()->gauges[i], nullptr);
        EXPECT_NE(a.linkage()->gauges[i], Linkage.gauges[i]);
        EXPECT_NE(a.linkage()->gauges[i], b.linkage()->gauges[i]);
    }
}

}  // namespace
