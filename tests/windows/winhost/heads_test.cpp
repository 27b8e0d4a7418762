// The control heads of the real WEX.gau under Wine, driven by the host core:
// texts through user32's wsprintfA, the gauge callbacks on the service ids the
// host passes (3 once, after initialisation), and the heads' events tuning the
// stand-in's receivers. The module stays loaded for the whole program, so its
// heads keep their state from test to test: each test works from what the
// heads show when it starts.
#include <windows.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "host/runtime/host.h"
#include "host/simulator/simulator.h"
#include "tests/support/heads_common.h"
#include "tests/support/real_module.h"

namespace {

// The heads' bitmap sizes, which is all the host's runtime needs of their pictures.
class HeadSizes : public wex::BitmapSizes {
public:
    std::optional<wex::BitmapSize> size(int32_t id) const override {
        switch (id) {
            case 0x1124:
            case 0x1125:
            case 0x1186: return wex::BitmapSize{471, 499, 8};   // radio heads
            case 0x1126: return wex::BitmapSize{423, 400, 8};   // TACAN
            case 0x1178: return wex::BitmapSize{140, 140, 24};  // autothrottle
            case 0x1179:
            case 0x117a: return wex::BitmapSize{4, 13, 24};  // its light
            default: return std::nullopt;
        }
    }
};

class RealHeads : public ::testing::Test {
protected:
    void SetUp() override {
        const winkit::Module m = winkit::loaded_module();
        ASSERT_TRUE(m);
        host = std::make_unique<wex::Host>(m.linkage, m.import_table, sizes);
    }

    std::vector<std::string> texts(int gauge) { return heads_test::readout_texts(*host, gauge); }
    struct Sent {
        uint32_t event, parameter;
        bool operator==(const Sent&) const = default;
    };
    std::vector<Sent> module_events() const {
        std::vector<Sent> out;
        for (const auto& r : host->sim().key_log())
            if (r.source == wex::EventSource::Module) out.push_back({r.event, r.parameter});
        return out;
    }
    uint32_t word(int32_t token) const { return static_cast<uint32_t>(host->sim().int_value(token)); }

    HeadSizes sizes;
    std::unique_ptr<wex::Host> host;
};

TEST_F(RealHeads, NavTextsAndTheNav1StartUp) {
    host->sim().set("nav1_active_frequency", 0x1795);
    host->sim().set("nav1_standby_frequency", 0x10800);  // bits above the digits
    const int nav1 = host->add_gauge("WEX_NAV1");
    EXPECT_EQ(module_events(), (std::vector<Sent>{{0x100ad, 0x1795}, {0x10393, 0x10800}}));
    EXPECT_EQ(host->service_log().lookups, 2);
    EXPECT_EQ(texts(nav1), (std::vector<std::string>{"117.95", "108.00"}));
    host->sim().set("nav1_active_frequency", 0xffff);
    host->sim().set("nav1_standby_frequency", 0x0000);
    EXPECT_EQ(texts(nav1), (std::vector<std::string>{"1--.--", "100.00"}));
    // Updates pass service ids 4 to 6 and send nothing more.
    host->advance(1.0);
    EXPECT_EQ(module_events().size(), 2u);
    EXPECT_EQ(host->service_log().lookups, 2);

    const int nav2 = host->add_gauge("WEX_NAV2");
    EXPECT_EQ(module_events().size(), 2u);  // no gauge callback
    host->sim().set("nav2_standby_frequency", 0x1050);
    host->click(nav2, 289, 200);  // fraction up
    host->click(nav2, 400, 146);  // XFR
    EXPECT_EQ(texts(nav2)[0], "110.55");
    EXPECT_EQ(module_events().back(), (Sent{0x10394, 0}));
}

TEST_F(RealHeads, TacanStartUpAndStepsKeepTheReceiverPaired) {
    host->sim().set("nav2_active_frequency", 0x1620);
    host->sim().set("nav2_standby_frequency", 0x0935);
    const int tacan = host->add_gauge("WEXTacan");
    EXPECT_EQ(module_events(), (std::vector<Sent>{{0x10393, 0x0800}, {0x10394, 0}, {0x10393, 0x0800}, {0x10394, 0}}));
    EXPECT_EQ(word(27), 0x0800u);
    EXPECT_EQ(word(873), 0x0800u);
    // Whatever the channels show from earlier tests, put the receiver on them
    // by steps from 17X: the start-up does not touch the channels.
    auto paired = [&] {
        const std::vector<std::string> shown = texts(tacan);
        return shown.size() == 2 &&
               heads_test::tacan_paired_hundredths(shown[0]) == heads_test::nav_hundredths(word(27)) &&
               heads_test::tacan_paired_hundredths(shown[1]) == heads_test::nav_hundredths(word(873));
    };
    const std::vector<std::string> start = texts(tacan);
    ASSERT_EQ(start.size(), 2u);
    const int active = heads_test::tacan_paired_hundredths(start[0]);
    const int standby = heads_test::tacan_paired_hundredths(start[1]);
    ASSERT_GT(active, 0);
    ASSERT_GT(standby, 0);
    auto to_word = [](int h) {
        const int v = h - 10000;
        return static_cast<double>((v / 1000) << 12 | (v / 100 % 10) << 8 | (v / 10 % 10) << 4 | (v % 10));
    };
    host->sim().set("nav2_active_frequency", to_word(active));
    host->sim().set("nav2_standby_frequency", to_word(standby));
    ASSERT_TRUE(paired());
    // A few of every step, the wraps and the 59Y/70X jump among them.
    const struct {
        double x, y, hold;
    } clicks[] = {{320, 236, 0},   {242, 235, 2.0}, {280, 236, 0.5}, {216, 236, 9.0}, {84, 328, 0},
                  {320, 236, 6.0}, {242, 235, 0},   {84, 328, 0.25}, {216, 236, 0},   {280, 236, 12.0}};
    for (const auto& c : clicks) {
        EXPECT_TRUE(host->click(tacan, c.x, c.y, c.hold).hit);
        EXPECT_TRUE(paired()) << texts(tacan)[0] << " / " << texts(tacan)[1];
    }
    // A second service id 3 (a new instance) sends the sequence again.
    host->sim().clear_key_log();
    const std::vector<std::string> before = texts(tacan);
    host->add_gauge("WEXTacan");
    EXPECT_EQ(module_events().size(), 4u);
    EXPECT_EQ(texts(tacan), before);
}

TEST_F(RealHeads, AdfDigitsAndItsOwnEvents) {
    const int adf = host->add_gauge("WEXADF");
    host->sim().set("adf_frequency", 0x0234);
    host->sim().set("adf_frequency_extension", 0x01f5);
    EXPECT_EQ(texts(adf), (std::vector<std::string>{"234.", "1", "5"}));
    host->sim().set("adf_frequency", 0x0a3f);
    host->sim().set("adf_frequency_extension", 0x0e0b);
    EXPECT_EQ(texts(adf), (std::vector<std::string>{"-3-.", "-", "-"}));
    host->sim().set("adf_frequency", 0x0349);
    host->sim().set("adf_frequency_extension", 0x0009);
    host->click(adf, 320, 220);  // tenths up: 349.9 -> 350.0
    EXPECT_EQ(texts(adf), (std::vector<std::string>{"350.", "0", "0"}));
    EXPECT_EQ(host->sim().key_log().back().source, wex::EventSource::Mouse);
    EXPECT_TRUE(module_events().empty());
}

TEST_F(RealHeads, AutothrottleCapturesWithOneHoldEvent) {
    const int at = host->add_gauge("WEXAutoThrottle");
    host->click(at, 20, 72, 30.0);  // SPD knob down, held: the preset to 100 whatever it was
    EXPECT_EQ(texts(at)[0], "100");
    for (int i = 0; i < 4; ++i) host->click(at, 103, 89);  // tens up: 140
    host->click(at, 103, 107);                             // tens down: 130
    host->click(at, 119, 89);                              // units up: 131
    host->click(at, 88, 107);                              // hundreds down: refused
    EXPECT_EQ(texts(at)[0], "131");
    host->sim().set("airspeed", 170);
    host->sim().clear_key_log();
    host->click(at, 106, 52);  // set
    EXPECT_EQ(module_events(), (std::vector<Sent>{{0x101f5, 131}}));
    EXPECT_EQ(texts(at)[1], "131");
    // Engage (the light's frame says whether an earlier test left it engaged).
    host->update();
    int light = -1;
    for (const auto& item : host->frame(at).items)
        if (item.kind == wex::FrameItem::Kind::Icon) light = item.icon_frame;
    if (light == 0) host->click(at, 30, 20);
    host->advance(90.0);
    int holds = 0, decreases = 0, increases = 0;
    for (const Sent& s : module_events()) {
        holds += s.event == 0x1022d;
        decreases += s.event == 0x10044;
        increases += s.event == 0x1003c;
    }
    EXPECT_EQ(holds, 1);
    EXPECT_GT(decreases, 0);
    EXPECT_EQ(increases, 0);
    EXPECT_NEAR(host->sim().value("airspeed"), 131, 1.0);
    host->click(at, 30, 20);  // leave it disengaged
}

}  // namespace
