// The demo flight's cruise, 60 to 100 s, as the demo panel flies it: the NAV
// receivers tuned, the TACAN across 59Y to 70X and on to 99X with its
// receiver, the ADF on 1234.5 kHz and a capture of 180 kt ended by one hold
// event. The approach that follows finds the receivers on its stations.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "host/runtime/host.h"
#include "host/render/panel.h"
#include "host/workbench/scenario.h"
#include "module/linkage.h"
#include "resources/catalog.h"
#include "sim/events.h"
#include "tests/support/heads_common.h"
#include "tests/support/heads_fixture.h"

namespace {

const std::filesystem::path kDemo =
    std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() / "panels" / "demo";

TEST(HeadsDemo, TheCruiseTunesTheRadiosAndCapturesASpeed) {
    heads_test::reset_heads();
    wex::CatalogSizes sizes;
    wex::Host host(&Linkage, &ImportTable, sizes);
    // The panel's gauges in its order: the start-up events run in that order.
    const wex::Panel panel = wex::read_panel(kDemo / "panel.cfg");
    for (const auto& g : panel.windows.at(0).gauges) host.add_gauge(g.gauge);
    const wex::Scenario flight = wex::Scenario::load(kDemo / "flight.toml");
    wex::ScenarioPlayer player(host, flight);
    player.advance_to(60);
    host.sim().clear_key_log();
    player.advance_to(99.5);

    auto texts = [&](const char* name) { return heads_test::readout_texts(host, host.find_instance(name)); };
    EXPECT_EQ(texts("WEX_NAV1"), (std::vector<std::string>{"110.50", "115.20"}));
    EXPECT_EQ(texts("WEX_NAV2"), (std::vector<std::string>{"115.20", "108.00"}));
    const auto tacan = texts("WEXTacan");
    EXPECT_EQ(tacan, (std::vector<std::string>{" 99X", " 17X"}));
    EXPECT_EQ(heads_test::tacan_paired_hundredths(tacan[0]),
              heads_test::nav_hundredths(static_cast<uint32_t>(host.sim().int_value(27))));
    EXPECT_EQ(heads_test::tacan_paired_hundredths(tacan[1]),
              heads_test::nav_hundredths(static_cast<uint32_t>(host.sim().int_value(873))));
    EXPECT_EQ(texts("WEXADF"), (std::vector<std::string>{"234.", "1", "5"}));
    EXPECT_EQ(texts("WEXAutoThrottle"), (std::vector<std::string>{"180", "180"}));

    int holds = 0, increases = 0;
    double captured = 0;
    for (const auto& r : host.sim().key_log()) {
        if (r.event == event::autothrottle_speed_hold) {
            ++holds;
            captured = r.time;
        }
        if (r.event == event::throttle_increase) ++increases;
    }
    EXPECT_EQ(holds, 1);
    EXPECT_GT(increases, 0);
    EXPECT_LT(captured, 97.0);  // inside the window, with time to settle
    EXPECT_NEAR(host.sim().value("airspeed"), 180, 180 * 0.05);
    heads_test::reset_heads();
}

}  // namespace
