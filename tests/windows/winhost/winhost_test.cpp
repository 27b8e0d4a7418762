// The host core against the real WEX.gau under Wine: attached through the two
// exports, the registry run through updates and clicks, and behaviours that
// cross the boundary (key events from handlers and gauge callbacks, integer
// and double lookups, text from user32's wsprintfA).
//
// Instruments still being written show their background only; their cases are
// skipped, saying so, until their elements exist.
#include <windows.h>

#include <cstdio>
#include <map>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "host/runtime/host.h"
#include "host/simulator/simulator.h"
#include "tests/support/real_module.h"
#include "tests/support/resource_sizes.h"
#include "tests/support/registry_table.h"

namespace {

HMODULE g_module = nullptr;
std::string g_load_error;

class RealDll : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(g_module, nullptr) << g_load_error;
        const winkit::Module m = winkit::exports_of(g_module);
        linkage = m.linkage;
        import_table = m.import_table;
        ASSERT_NE(linkage, nullptr);
        ASSERT_NE(import_table, nullptr);
        sizes = std::make_unique<ResourceSizes>(g_module);
        host = std::make_unique<wex::Host>(linkage, import_table, *sizes);
    }

    int module_events(uint32_t event, uint32_t parameter) const {
        return winkit::module_events(host->sim(), event, parameter);
    }

    LinkageRecord* linkage = nullptr;
    ImportTableRecord* import_table = nullptr;
    std::unique_ptr<ResourceSizes> sizes;
    std::unique_ptr<wex::Host> host;
};

TEST_F(RealDll, AttachesThroughTheExports) {
    EXPECT_EQ(import_table->services, wex::panel_services_table());  // written before anything ran
    const auto names = host->gauge_names();
    ASSERT_TRUE(registry_rows_match(static_cast<int>(names.size())));
    for (size_t i = 0; i < names.size(); ++i) EXPECT_EQ(names[i], kRegistry[i].name) << "slot " << i;
    EXPECT_THROW(host->add_gauge("WEXWarp"), std::invalid_argument);

    // The shared element-list routines reach our table with the airspeed root,
    // whichever gauge's header they are called through.
    host->add_gauge("WEXVSI");
    EXPECT_EQ(host->service_log().last_element, linkage->gauges[0]->element_list[0]);
    EXPECT_EQ(host->service_log().element_list_calls[static_cast<int>(wex::ElementListOpKind::Install)], 1);
}

TEST_F(RealDll, EveryGaugeUpdatesAndEveryChildActs) {
    std::vector<int> ids;
    for (const auto& name : host->gauge_names()) ids.push_back(host->add_gauge(name));
    host->advance(1.0);
    for (int id : ids) {
        for (const MouseRect* r : wex::mouse_rects(host->instance(id).gauge())) {
            if (r->kind != kMouseChild) continue;
            const wex::ClickResult c = host->click(id, r->x + r->width / 2.0, r->y + r->height / 2.0, 0.25);
            EXPECT_TRUE(c.hit) << host->instance(id).name();
            EXPECT_GE(c.actions, 1) << host->instance(id).name();
        }
    }
    host->advance(1.0);
    for (int id : ids) {
        const wex::Frame& f = host->frame(id);
        EXPECT_EQ(f.gauge, host->instance(id).name());
        ASSERT_FALSE(f.items.empty()) << f.gauge;
        EXPECT_EQ(f.items[0].kind, wex::FrameItem::Kind::StaticImage) << f.gauge;
    }
    EXPECT_TRUE(host->sim().unknown_lookups().empty());
    for (const auto& r : host->sim().key_log()) EXPECT_TRUE(r.known) << "unknown key event " << r.event;
}

TEST_F(RealDll, AirspeedKnobSendsFromItsHandlersWhileHeld) {
    const int asi = host->add_gauge("WEXAirspeed");
    host->sim().set("airspeed_bug", 100);
    const wex::ClickResult up = host->click(asi, 80, 400, 1.0);
    EXPECT_EQ(up.actions, 10);
    EXPECT_EQ(module_events(0x10168, 1), 10);
    EXPECT_DOUBLE_EQ(host->sim().value(116), 110);
    EXPECT_FALSE(host->click(asi, 57, 400).hit);  // the gap between the halves
}

TEST_F(RealDll, AltimeterTextThroughUser32AndKnobEventsFromTheSimulator) {
    const int alt = host->add_gauge("WEXAltimeter");
    host->sim().set("altimeter_setting", 1013.25);
    host->update();
    std::string text;
    for (const auto& item : host->frame(alt).items)
        if (item.kind == wex::FrameItem::Kind::String) text = item.text;
    EXPECT_EQ(text, "1013");
    host->click(alt, 70, 340);  // up half of the knob: the rectangle's own event
    ASSERT_FALSE(host->sim().key_log().empty());
    EXPECT_EQ(host->sim().key_log().back().event, 0x1015bu);
    EXPECT_EQ(host->sim().key_log().back().source, wex::EventSource::Mouse);
    EXPECT_DOUBLE_EQ(host->sim().value(75), 1014.25);
}

}  // namespace

int main(int argc, char** argv) {
    const std::string path = winkit::module_path_argument(argc, argv);
    if (path.empty()) return 2;
    g_module = LoadLibraryA(path.c_str());
    if (!g_module) g_load_error = "LoadLibrary(" + path + ") failed, error " + std::to_string(GetLastError());
    return RUN_ALL_TESTS();
}
