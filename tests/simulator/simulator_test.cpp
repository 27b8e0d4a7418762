// The stand-in simulator: radio arithmetic, the effects of key events, time,
// lookups in both forms, and the gauge callback's service phases.
#include <cmath>

#include <gtest/gtest.h>

#include "tests/support/fixture_gauges.h"
#include "tests/support/frames.h"
#include "host/runtime/host.h"
#include "host/simulator/simulator.h"
#include "resources/catalog.h"

namespace {

using wex::EventSource;
using wex::Simulator;

TEST(RadioWords, ChannelsAndText) {
    EXPECT_EQ(wex::nav_channel(0x0800), 0);
    EXPECT_EQ(wex::nav_channel(0x1795), 199);
    EXPECT_EQ(wex::nav_channel(0x1225), 85);
    EXPECT_FALSE(wex::nav_channel(0x0795));  // 107.95: below the band
    EXPECT_FALSE(wex::nav_channel(0x1800));  // 118.00: above
    EXPECT_FALSE(wex::nav_channel(0x08a0));  // not decimal
    EXPECT_EQ(wex::nav_word(85), 0x1225u);
    EXPECT_EQ(wex::nav_text(0x1795), "117.95");
    EXPECT_EQ(wex::parse_nav_frequency("110.50"), 0x1050u);
    EXPECT_FALSE(wex::parse_nav_frequency("118.00"));
    // 110.52 lies inside the band but between two 50 kHz steps, so it has no channel.
    EXPECT_FALSE(wex::parse_nav_frequency("110.52"));
}

TEST(RadioWords, StepsAndWraps) {
    // The three step functions share one signature, which lets one table drive them. A whole step
    // keeps the fraction even when it wraps, so 117.95 becomes 108.95; a fraction step keeps the
    // megahertz; only the 50 kHz step carries from one to the other. A word off the band counts as
    // 108.00 before the step is taken, hence 108.05 in the last row.
    const struct {
        const char* what;
        uint32_t (*step)(uint32_t, int);
        uint32_t from;
        int direction;
        uint32_t to;
    } cases[] = {
        {"whole up", wex::nav_whole_step, 0x1050, +1, 0x1150},
        {"whole up wraps 117 -> 108", wex::nav_whole_step, 0x1795, +1, 0x0895},
        {"whole down wraps 108 -> 117", wex::nav_whole_step, 0x0825, -1, 0x1725},
        {"fraction up", wex::nav_fraction_step, 0x1050, +1, 0x1055},
        {"fraction up wraps within the MHz", wex::nav_fraction_step, 0x1095, +1, 0x1000},
        {"fraction down wraps within the MHz", wex::nav_fraction_step, 0x1100, -1, 0x1195},
        {"50 kHz up carries", wex::nav_50khz_step, 0x1095, +1, 0x1100},
        {"50 kHz up 117.95 -> 108.00", wex::nav_50khz_step, 0x1795, +1, 0x0800},
        {"50 kHz down 108.00 -> 117.95", wex::nav_50khz_step, 0x0800, -1, 0x1795},
        {"59Y -> 70X: 112.25 -> 112.30", wex::nav_50khz_step, 0x1225, +1, 0x1230},
        {"a word off the band starts at 108.00", wex::nav_50khz_step, 0x0000, +1, 0x0805},
    };
    for (const auto& c : cases) EXPECT_EQ(c.step(c.from, c.direction), c.to) << c.what;
}

TEST(SimulatorEvents, NavTuningSetAndSwap) {
    Simulator sim;
    // The rows run in order on one simulator, so a row with no values of its own starts from what
    // the row before left. The standby goes 111.50, 111.55, and the swap then puts 111.55 in token
    // 24 and brings back 110.50, the value token 24 held from the beginning. Reordering rows
    // changes what they expect.
    const kit::EventStep steps[] = {
        {"NAV1 whole up", {{872, 0x1050}}, 0x10069, 1, {{872, 0x1150}}},
        {"NAV1 fraction up", {}, 0x1006b, 1, {{872, 0x1155}}},
        {"NAV1 swap", {}, 0x10390, 0, {{24, 0x1155}, {872, 0x1050}}},
        {"NAV1 active set", {}, 0x100ad, 0x0800, {{24, 0x0800}}},
        {"NAV1 active set, not a NAV frequency: ignored", {}, 0x100ad, 0x1800, {{24, 0x0800}}},
        {"NAV2 standby set", {}, 0x10393, 0x1225, {{873, 0x1225}}},
        {"NAV2 standby +50 kHz", {}, 0x10392, 0, {{873, 0x1230}}},
        {"NAV2 swap", {}, 0x10394, 0, {{27, 0x1230}}},
    };
    kit::run_event_steps(sim, steps);
    // Eight rows make eight entries: the event whose frequency was refused is logged as well.
    EXPECT_EQ(sim.key_log().size(), 8u);
    EXPECT_TRUE(sim.key_log().back().known);
}

TEST(SimulatorEvents, AdfBaroBugsAndCourses) {
    Simulator sim;
    const EventSource mouse = EventSource::Mouse;
    // State carries from row to row here too. The third row replaces only token 16, and the 1 in
    // the thousands is still in token 18 from the row before, which makes 1745. Headings and
    // courses come round between 359 and 0, while the barometer and the airspeed reference stop at
    // their ends: 1049.5 goes up to 1050, not 1050.5.
    const kit::EventStep steps[] = {
        // 1345.9 kHz
        {"ADF tenths up: 9 -> 0, carried into the units",
         {{16, 0x0345}, {18, 0x0109}},
         0x10396,
         0,
         {{18, 0x0100}, {16, 0x0346}},
         mouse},
        {"ADF +100 kHz: 1446", {}, 0x10070, 0, {{16, 0x0446}, {18, 0x0100}}, mouse},
        {"ADF +100 kHz: 1745 -> 145 (band top is 17xx)",
         {{16, 0x0745}},
         0x10070,
         0,
         {{16, 0x0145}, {18, 0x0000}},
         mouse},
        {"ADF units down 5 -> 4", {}, 0x10084, 0, {{16, 0x0144}}, mouse},
        {"baro up: the knob stops", {{75, 1049.5}}, 0x1015b, 0, {{75, 1050}}, mouse},
        {"baro down", {}, 0x1015c, 0, {{75, 1049}}, mouse},
        {"heading bug up wraps", {{855, 359}}, 0x10157, 0, {{855, 0}}},
        {"heading bug down wraps", {}, 0x10158, 0, {{855, 359}}},
        {"NAV2 course down wraps", {{54, 0}}, 0x10080, 1, {{54, 359}}},
        {"NAV1 course up", {}, 0x1007f, 1, {{45, 1}}},
        {"airspeed reference down stops at 0", {{116, 0}}, 0x10169, 1, {{116, 0}}},
        {"airspeed reference up", {}, 0x10168, 1, {{116, 1}}},
    };
    kit::run_event_steps(sim, steps);

    sim.trigger(0x12345, 7, EventSource::Module);  // unknown: logged, nothing done
    EXPECT_FALSE(sim.key_log().back().known);
}

// Token 328 is the lever and jumps with the event; token 329 is the flaps' own position and
// travels at 1638 units a second, 16380 in ten seconds. The later advances are longer than the
// travel left, so they also show that the flaps stop at the mark and don't run past it.
TEST(SimulatorTime, FlapsFollowTheLeverOverTime) {
    Simulator sim;
    sim.trigger(0x10043, 0, EventSource::Module);  // flaps down
    EXPECT_DOUBLE_EQ(sim.value(328), 16384);       // the lever at once
    EXPECT_DOUBLE_EQ(sim.value(329), 0);
    sim.advance(5);
    EXPECT_NEAR(sim.value(329), 8190, 1e-6);  // half-way after five seconds
    sim.advance(10);
    EXPECT_DOUBLE_EQ(sim.value(329), 16380);       // the DOWN mark
    sim.trigger(0x1003d, 0, EventSource::Module);  // mid
    sim.advance(20);
    EXPECT_DOUBLE_EQ(sim.value(329), 5460);  // the MID mark
}

TEST(SimulatorTime, ThrottleChangesAirspeedAndAirBrakeToggles) {
    Simulator sim;
    sim.set(61, 100);
    sim.advance(10);
    EXPECT_DOUBLE_EQ(sim.value(61), 100);  // trimmed where it was put
    // Ten presses up raise the speed the aircraft settles at by 40 kt, and the twenty down below
    // lower it by 80, from 140 to 60. The airspeed only approaches that value, so the test gives
    // it 60 seconds and a tolerance.
    for (int i = 0; i < 10; ++i) sim.trigger(0x1003c, 0, EventSource::Module);
    EXPECT_DOUBLE_EQ(sim.value(61), 100);  // no instant jump
    sim.advance(1);
    const double after_one = sim.value(61);
    EXPECT_GT(after_one, 100);
    sim.advance(60);
    EXPECT_NEAR(sim.value(61), 140, 0.1);  // 0.35 throttle settles at 140 kt
    for (int i = 0; i < 20; ++i) sim.trigger(0x10044, 0, EventSource::Module);
    sim.advance(60);
    EXPECT_NEAR(sim.value(61), 60, 0.1);

    // One event both extends and retracts the air brake. The quarter second catches it on its way,
    // and the longer advances let it reach exactly 1 and then 0.
    sim.trigger(0x10035, 0, EventSource::Mouse);
    sim.advance(0.25);
    EXPECT_GT(sim.value(326), 0);
    sim.advance(1);
    EXPECT_DOUBLE_EQ(sim.value(326), 1);
    sim.trigger(0x10035, 0, EventSource::Mouse);
    sim.advance(2);
    EXPECT_DOUBLE_EQ(sim.value(326), 0);
}

TEST(SimulatorTime, ClockAndTickCounterWrap) {
    Simulator sim;
    // Both values are set just below their wrap: 86399 s plus 2 passes midnight to 1, and the
    // counter gains 18 a second, so 65534 + 36 comes round to 34.
    sim.set(557, 86399);
    sim.set(1, 65534);
    sim.advance(2);
    EXPECT_DOUBLE_EQ(sim.value(557), 1);
    EXPECT_DOUBLE_EQ(sim.value(1), (65534 + 36) % 65536);
    // Exactly one count per 1/18 s step, however the steps add up.
    Simulator ticks;
    // 1/18 has no exact binary form, so a thousand of them summed can land slightly beside a whole
    // number. The count must still be exactly 1000, with no tick lost or doubled.
    for (int i = 0; i < 1000; ++i) ticks.advance(1.0 / 18.0);
    EXPECT_DOUBLE_EQ(ticks.value(1), 1000);
    EXPECT_THROW(ticks.advance(-1), std::invalid_argument);
}

TEST(SimulatorTokens, LookupFormsAndSetChecks) {
    Simulator sim;
    // A lookup writes into the variable in the token's own form: an integer word for 872, a double
    // for 61. The reader has to use the matching accessor.
    ModuleVar word = module_var(872);
    sim.set(872, 0x1050);
    sim.lookup(word);
    EXPECT_EQ(var_int(word), 0x1050);
    ModuleVar speed = module_var(61);
    sim.set("airspeed", 123.5);
    sim.lookup(speed);
    EXPECT_DOUBLE_EQ(var_double(speed), 123.5);
    ModuleVar none = module_var(0);
    var_set_double(none, 42);
    sim.lookup(none);
    EXPECT_DOUBLE_EQ(var_double(none), 42);  // token 0 is never refreshed
    // An unknown token doesn't fail the lookup: the variable gets 0 and the token is counted in
    // unknown_lookups, where a gauge's stray reads can be found.
    ModuleVar stray = module_var(9999);
    sim.lookup(stray);
    EXPECT_DOUBLE_EQ(var_double(stray), 0);
    EXPECT_EQ(sim.unknown_lookups().at(9999), 1);

    EXPECT_THROW(sim.set("no_such_token", 1), std::invalid_argument);
    EXPECT_THROW(sim.set(61, NAN), std::invalid_argument);
    // Token 872 is a whole word, so it refuses a fraction, and it refuses a ramp as well, even
    // between valid words.
    EXPECT_THROW(sim.set(872, 1.5), std::invalid_argument);
    EXPECT_THROW(sim.ramp(872, 0x0800, 1), std::invalid_argument);
    sim.set("0x3d", 80);  // by number, hex
    EXPECT_DOUBLE_EQ(sim.value(61), 80);
}

TEST(SimulatorTokens, CataloguesAreUniqueAndCoverTheModule) {
    // insert() reports false in its second member when the key is already there, so a duplicate
    // row fails on its own line and prints its number or name.
    std::set<int32_t> numbers;
    std::set<std::string> names;
    for (const auto& t : wex::token_catalogue()) {
        EXPECT_TRUE(numbers.insert(t.number).second) << t.number;
        EXPECT_TRUE(names.insert(t.name).second) << t.name;
    }
    std::set<uint32_t> events;
    for (const auto& e : wex::key_event_catalogue()) EXPECT_TRUE(events.insert(e.number).second) << e.number;
    // Every token embedded in the module's elements, and every event its
    // rectangles name, is known.
    const wex::CatalogSizes sizes;
    // This host runs the real module's linkage, not the fixture's, so a gauge added there with a
    // token or event the catalogues lack fails here by name.
    wex::Host host(&Linkage, &ImportTable, sizes);
    for (const std::string& name : host.gauge_names()) {
        const wex::GaugeInfo info = host.gauge_info(name);
        for (int32_t t : info.tokens_read) EXPECT_TRUE(wex::find_token(t)) << name << " reads token " << t;
        for (uint32_t e : info.events_sent) EXPECT_TRUE(wex::find_key_event(e)) << name << " sends " << e;
    }
}

TEST(GaugeCallback, ServicePhasesAndIdThreeOnce) {
    // The list is shared by the fixture gauges and outlives a single test, so it has to be emptied
    // before the host is made.
    fixture::service_ids.clear();
    fixture::Sizes sizes;
    wex::Host host(&fixture::linkage, &ImportTable, sizes);
    const int id = host.add_gauge("FixPhases");
    EXPECT_EQ(fixture::service_ids, (std::vector<int32_t>{0, 1, 2, 3}));
    ASSERT_EQ(host.sim().key_log().size(), 1u);
    EXPECT_EQ(host.sim().key_log()[0].event, 0x10394u);
    // Adding the gauge gave ids 0 to 3. Each update then adds 4, 5 and 6, and removal adds 7 and
    // 8, so two updates give 4, 5, 6 twice. The event logged at installation must not be sent
    // again by an update.
    host.update();
    host.update();
    host.remove_gauge(id);
    EXPECT_EQ(fixture::service_ids, (std::vector<int32_t>{0, 1, 2, 3, 4, 5, 6, 4, 5, 6, 7, 8}));
    EXPECT_EQ(host.sim().key_log().size(), 1u);  // id 3 came once

    const wex::GaugeInfo info = host.gauge_info("FixPhases");
    EXPECT_EQ(info.tokens_read, (std::vector<int32_t>{24}));  // learnt from the callback's lookup
    EXPECT_EQ(info.events_sent, (std::vector<uint32_t>{0x10394}));
}

}  // namespace
