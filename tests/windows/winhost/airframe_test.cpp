// The airframe keys and lever, the marker lamp and the traffic display in the
// real WEX.gau under Wine: the flap commands sent from the module's handlers
// with their frames, the undercarriage light's lookups in the module's order,
// the ice light's integer read, the lamp frames for odd states, and the
// traffic pages with a held button acting once.
#include <windows.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "host/runtime/host.h"
#include "host/runtime/services.h"
#include "host/simulator/simulator.h"
#include "tests/support/real_module.h"
#include "tests/support/resource_sizes.h"

namespace {

// Lookups in the order the module makes them.
class LookupOrder : public wex::ServiceObserver {
public:
    void on_lookup(int32_t token) override { tokens.push_back(token); }
    void on_key_event(uint32_t, uint32_t) override {}
    std::vector<int32_t> tokens;
};

class RealAirframe : public ::testing::Test {
protected:
    void SetUp() override {
        const winkit::Module m = winkit::loaded_module();
        ASSERT_TRUE(m);
        linkage = m.linkage;
        import_table = m.import_table;
        sizes = std::make_unique<ResourceSizes>(m.handle);
        host = std::make_unique<wex::Host>(linkage, import_table, *sizes);
    }

    // The module's own header of a gauge, and its element `index` in chain order.
    GaugeHeader* header(const char* name) const {
        for (GaugeHeader* g : linkage->gauges)
            if (g && std::strcmp(g->name, name) == 0) return g;
        ADD_FAILURE() << "no gauge " << name;
        return nullptr;
    }
    static ElementHeader* element(GaugeHeader* g, int index) {
        ElementHeader* e = g->element_list[0];
        for (int i = 0; i < index && e; ++i) e = e->next ? e->next[0] : nullptr;
        return e;
    }

    int module_events(uint32_t event, uint32_t parameter) const {
        return winkit::module_events(host->sim(), event, parameter);
    }
    const wex::FrameItem& item(int id, int index) { return host->frame(id).items.at(index); }

    LinkageRecord* linkage = nullptr;
    ImportTableRecord* import_table = nullptr;
    std::unique_ptr<ResourceSizes> sizes;
    std::unique_ptr<wex::Host> host;
};

TEST_F(RealAirframe, LeverAreasSendTheFlapCommandsAndTheIndicatorFollows) {
    const int lever = host->add_gauge("WEXFlapSelector");
    const int indicator = host->add_gauge("WEXFlapsGauge");
    struct Case {
        double x, y;
        uint32_t event;
        int frame;
        double reading;
    };
    // The middle of the MID, DOWN and UP areas.
    const Case cases[] = {{84, 157, 0x1003d, 1, 60}, {84, 331, 0x10043, 2, 180}, {84, 89, 0x1003b, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.event);
        const wex::ClickResult r = host->click(lever, c.x, c.y, 0.5);
        EXPECT_EQ(r.actions, 1);
        EXPECT_EQ(module_events(c.event, 0), 1);
        EXPECT_EQ(item(lever, 1).icon_frame, c.frame);
        host->advance(10.5);
        EXPECT_NEAR(item(indicator, 1).value, c.reading, 1e-9);
    }
    EXPECT_FALSE(host->click(lever, 84, 120).hit);  // between UP and MID
}

TEST_F(RealAirframe, UndercarriageLooksUpItsVariablesInTheModulesOrder) {
    GaugeHeader* uc = header("WEXUC");
    ASSERT_NE(uc, nullptr);
    ElementHeader* light = element(uc, 1);
    ASSERT_NE(light, nullptr);
    const auto callback = reinterpret_cast<Icon*>(light)->callback;
    struct Case {
        double left, right, speed, lit;
    };
    const Case cases[] = {{16383, 16383, 100, 0}, {16382, 16383, 151.9, 1}, {0, 16383, 152, 0}, {16383, 0, 10, 1}};
    for (const Case& c : cases) {
        host->sim().set(332, c.left);
        host->sim().set(333, c.right);
        host->sim().set(73, c.speed);
        LookupOrder order;
        wex::ServiceLog log;
        const wex::ServiceBinding binding(host->sim(), &log, &order);
        EXPECT_EQ(callback(light), c.lit);
        EXPECT_EQ(order.tokens, (std::vector<int32_t>{332, 333, 333, 73}));
    }
}

TEST_F(RealAirframe, LampsShowAFrameOfTheirOwnForEveryState) {
    const int marker = host->add_gauge("WEXMarker");
    const int ice = host->add_gauge("WEXIce");
    const int airbrake = host->add_gauge("WEXAirbrake");
    struct Case {
        double marker;
        double ice;  // an integer token: delivered as a 32-bit integer
        double air_brake;
        int marker_frame, ice_frame, airbrake_frame;
    };
    const Case cases[] = {
        {0, 0, 0, 0, 0, 0}, {1, 1, 0.5, 1, 1, 1}, {2, 5, -0.5, 2, 1, 0}, {3, -3, -4, 3, 0, 0}, {9, 0, 2, 0, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.marker);
        host->sim().set(354, c.marker);
        host->sim().set(742, c.ice);
        host->sim().set(326, c.air_brake);
        host->update();
        EXPECT_EQ(item(marker, 1).icon_frame, c.marker_frame);
        EXPECT_EQ(item(marker, 1).bitmap, 0x115c + c.marker_frame);
        EXPECT_EQ(item(ice, 1).icon_frame, c.ice_frame);
        EXPECT_EQ(item(airbrake, 1).icon_frame, c.airbrake_frame);
    }
}

TEST_F(RealAirframe, TrafficPagesFollowTheButtonsOncePerPress) {
    const int a = host->add_gauge("WEXTCAS");
    const int b = host->add_gauge("WEXTCAS");
    host->click(a, 38, 308);  // left: standby, whatever an earlier test left
    struct Step {
        double x, y;
        int page;
    };
    // Lower left, lower right, right, left: pages 1, 2, 3, 0.
    const Step steps[] = {{95, 367, 1}, {307, 368, 2}, {365, 311, 3}, {38, 308, 0}};
    for (int i = 0; i < 4; ++i) {
        const wex::ClickResult r = host->click(i % 2 ? b : a, steps[i].x, steps[i].y, 1.5);
        EXPECT_EQ(r.actions, 1);
        host->update();
        EXPECT_EQ(item(a, 1).icon_frame, steps[i].page);
        EXPECT_EQ(item(b, 1).icon_frame, steps[i].page);  // one page for every instance
    }
    EXPECT_TRUE(host->sim().key_log().empty());
}

}  // namespace
