// The stand-in simulator: radio arithmetic, the effects of key events, time,
// lookups in both forms, and the gauge callback's service phases.
#include <cmath>

#include <gtest/gtest.h>

#include "fixtures.h"
#include "host/host.h"
#include "host/simulator.h"

namespace {

using wex::EventSource;
using wex::Simulator;

// Checks the simulator that stands in for the real one, from the bare radio arithmetic up to a
// host running a gauge. Most tests build their own Simulator, put values into numbered tokens with
// set, act through trigger or advance, and read the tokens back. Key events change settings at
// once, while moving parts and airspeed follow only as advance lets time pass. The last two tests
// go through wex::Host, to compare the catalogues with what the gauges use and to record the order
// of the service calls.
TEST(RadioWords, ChannelsAndText) {
    // A NAV word holds four decimal digits, one per hex digit, without the leading 1 of the
    // frequency: 0x1225 is 112.25. Channels count 50 kHz steps from 108.00, so 112.25 is 4.25 /
    // 0.05 = 85 and 117.95 is 199.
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
    // Inside the band, but not on a 50 kHz step.
    EXPECT_FALSE(wex::parse_nav_frequency("110.52"));
}

TEST(RadioWords, StepsAndWraps) {
    // The three steppers differ in what they carry. Whole steps keep the fraction and fraction
    // steps keep the MHz, each wrapping within its own part, while the 50 kHz step runs through
    // the entire band and wraps at its ends. In the last case 0x0000 is taken as 108.00 before the
    // step is added, which gives 108.05.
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
    // Token 872 is the NAV1 standby word and 24 the active one. The tuning events work on the
    // standby: 10.50 becomes 11.50, then 11.55, and the swap exchanges the two words.
    sim.set(872, 0x1050);
    sim.trigger(0x10069, 1, EventSource::Module);  // NAV1 whole up
    sim.trigger(0x1006b, 1, EventSource::Module);  // fraction up
    EXPECT_EQ(sim.int_value(872), 0x1155);
    sim.trigger(0x10390, 0, EventSource::Module);  // swap
    EXPECT_EQ(sim.int_value(24), 0x1155);
    EXPECT_EQ(sim.int_value(872), 0x1050);

    sim.trigger(0x100ad, 0x0800, EventSource::Module);  // NAV1 active set
    EXPECT_EQ(sim.int_value(24), 0x0800);
    sim.trigger(0x100ad, 0x1800, EventSource::Module);  // not a NAV frequency: ignored
    EXPECT_EQ(sim.int_value(24), 0x0800);

    sim.trigger(0x10393, 0x1225, EventSource::Module);  // NAV2 standby set
    sim.trigger(0x10392, 0, EventSource::Module);        // +50 kHz
    EXPECT_EQ(sim.int_value(873), 0x1230);
    sim.trigger(0x10394, 0, EventSource::Module);        // NAV2 swap
    EXPECT_EQ(sim.int_value(27), 0x1230);
    // The log also keeps the set that was ignored: eight triggers, eight entries.
    EXPECT_EQ(sim.key_log().size(), 8u);
    EXPECT_TRUE(sim.key_log().back().known);
}

TEST(SimulatorEvents, AdfBaroBugsAndCourses) {
    Simulator sim;
    // The ADF frequency is split over two words. Token 16 has the hundreds, tens and units; token
    // 18 has the thousands in its high byte and the tenths in its low byte. A carry therefore has
    // to cross from one word to the other, as 1345.9 to 1346.0 does below.
    sim.set(16, 0x0345);
    sim.set(18, 0x0109);  // 1345.9 kHz
    sim.trigger(0x10396, 0, EventSource::Mouse);  // tenths up: 9 -> 0, carried into the units
    EXPECT_EQ(sim.int_value(18), 0x0100);
    EXPECT_EQ(sim.int_value(16), 0x0346);
    sim.trigger(0x10070, 0, EventSource::Mouse);  // +100 kHz: 1446
    EXPECT_EQ(sim.int_value(16), 0x0446);
    EXPECT_EQ(sim.int_value(18), 0x0100);
    sim.set(16, 0x0345);
    sim.set(16, 0x0745);  // 1745
    // The thousands digit lives in token 18, so the wrap must clear that word as well: 0x0100
    // becomes 0x0000.
    sim.trigger(0x10070, 0, EventSource::Mouse);  // 1745 -> 145 (band top is 17xx)
    EXPECT_EQ(sim.int_value(16), 0x0145);
    EXPECT_EQ(sim.int_value(18), 0x0000);
    sim.trigger(0x10084, 0, EventSource::Mouse);  // units down 5 -> 4
    EXPECT_EQ(sim.int_value(16), 0x0144);

    // A full step from 1049.5 would pass the upper end, so the value is held at 1050, and the step
    // down then starts from there.
    sim.set(75, 1049.5);
    sim.trigger(0x1015b, 0, EventSource::Mouse);
    EXPECT_DOUBLE_EQ(sim.value(75), 1050);  // the knob stops
    sim.trigger(0x1015c, 0, EventSource::Mouse);
    EXPECT_DOUBLE_EQ(sim.value(75), 1049);

    // These values go round a circle of 360: a step up from 359 gives 0, never 360, and a step
    // down from 0 gives 359.
    sim.set(855, 359);
    sim.trigger(0x10157, 0, EventSource::Module);
    EXPECT_DOUBLE_EQ(sim.value(855), 0);
    sim.trigger(0x10158, 0, EventSource::Module);
    EXPECT_DOUBLE_EQ(sim.value(855), 359);
    sim.set(54, 0);
    sim.trigger(0x10080, 1, EventSource::Module);
    EXPECT_DOUBLE_EQ(sim.value(54), 359);
    sim.trigger(0x1007f, 1, EventSource::Module);
    EXPECT_DOUBLE_EQ(sim.value(45), 1);

    // Unlike the circular values above, this one stays at 0 when 0x10169 arrives there.
    sim.set(116, 0);
    sim.trigger(0x10169, 1, EventSource::Module);
    EXPECT_DOUBLE_EQ(sim.value(116), 0);
    sim.trigger(0x10168, 1, EventSource::Module);
    EXPECT_DOUBLE_EQ(sim.value(116), 1);

    sim.trigger(0x12345, 7, EventSource::Module);  // unknown: logged, nothing done
    EXPECT_FALSE(sim.key_log().back().known);
}

TEST(SimulatorTime, FlapsFollowTheLeverOverTime) {
    Simulator sim;
    sim.trigger(0x10043, 0, EventSource::Module);  // flaps down
    EXPECT_DOUBLE_EQ(sim.value(328), 16384);       // the lever at once
    EXPECT_DOUBLE_EQ(sim.value(329), 0);
    // Token 329 is the flaps' actual position. It covers half of 16380 in five seconds, so the ten
    // seconds that follow are more than the rest of the way needs and show that it stops on the
    // mark without overshooting.
    sim.advance(5);
    EXPECT_NEAR(sim.value(329), 8190, 1e-6);  // half-way after five seconds
    sim.advance(10);
    EXPECT_DOUBLE_EQ(sim.value(329), 16380);  // the DOWN mark
    sim.trigger(0x1003d, 0, EventSource::Module);  // mid
    sim.advance(20);
    EXPECT_DOUBLE_EQ(sim.value(329), 5460);  // the MID mark
}

TEST(SimulatorTime, ThrottleChangesAirspeedAndAirBrakeToggles) {
    Simulator sim;
    // Setting the airspeed also settles the throttle to match, otherwise the speed would drift
    // during the next ten seconds.
    sim.set(61, 100);
    sim.advance(10);
    EXPECT_DOUBLE_EQ(sim.value(61), 100);  // trimmed where it was put
    // Ten events without an advance move only the throttle. The speed then closes in on its new
    // value gradually, hence the long wait and the tolerance of 0.1.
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

    sim.trigger(0x10035, 0, EventSource::Mouse);
    // A quarter of a second is enough for the brake to leave 0, and 1.25 s in all brings it to
    // exactly 1. The same event sends it back.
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
    sim.set(557, 86399);
    sim.set(1, 65534);
    // Two seconds are 36 ticks of 1/18 s. The clock passes 86400 and reads 1, and the 16-bit
    // counter goes from 65534 to 34.
    sim.advance(2);
    EXPECT_DOUBLE_EQ(sim.value(557), 1);
    EXPECT_DOUBLE_EQ(sim.value(1), (65534 + 36) % 65536);
    // Exactly one count per 1/18 s step, however the steps add up.
    Simulator ticks;
    // 1/18 has no exact binary form, so a thousand steps add up with a rounding error. The count
    // must still be exactly 1000, without a tick lost or gained.
    for (int i = 0; i < 1000; ++i) ticks.advance(1.0 / 18.0);
    EXPECT_DOUBLE_EQ(ticks.value(1), 1000);
    EXPECT_THROW(ticks.advance(-1), std::invalid_argument);
}

TEST(SimulatorTokens, LookupFormsAndSetChecks) {
    Simulator sim;
    ModuleVar word = module_var(872);
    sim.set(872, 0x1050);
    sim.lookup(word);
    EXPECT_EQ(var_int(word), 0x1050);
    ModuleVar speed = module_var(61);
    // Name and number reach the same token: set by name here, looked up as 61, and set again below
    // as 0x3d, which is 61 in hex.
    sim.set("airspeed", 123.5);
    sim.lookup(speed);
    EXPECT_DOUBLE_EQ(var_double(speed), 123.5);
    ModuleVar none = module_var(0);
    // The 42 is put in beforehand to tell a variable left alone from one that was refreshed with
    // 0.
    var_set_double(none, 42);
    sim.lookup(none);
    EXPECT_DOUBLE_EQ(var_double(none), 42);  // token 0 is never refreshed
    ModuleVar stray = module_var(9999);
    sim.lookup(stray);
    // An unknown token reads as 0 instead of failing, and each such lookup is counted under its
    // number.
    EXPECT_DOUBLE_EQ(var_double(stray), 0);
    EXPECT_EQ(sim.unknown_lookups().at(9999), 1);

    EXPECT_THROW(sim.set("no_such_token", 1), std::invalid_argument);
    EXPECT_THROW(sim.set(61, NAN), std::invalid_argument);
    // Token 872 holds a decimal-coded word, so it takes neither a fraction nor a gradual ramp from
    // one word to another.
    EXPECT_THROW(sim.set(872, 1.5), std::invalid_argument);
    EXPECT_THROW(sim.ramp(872, 0x0800, 1), std::invalid_argument);
    sim.set("0x3d", 80);  // by number, hex
    EXPECT_DOUBLE_EQ(sim.value(61), 80);
}

TEST(SimulatorTokens, CataloguesAreUniqueAndCoverTheModule) {
    std::set<int32_t> numbers;
    std::set<std::string> names;
    for (const auto& t : wex::token_catalogue()) {
        // insert reports false for a number already present, so a duplicate is named in the
        // failure and the loop goes on to find others.
        EXPECT_TRUE(numbers.insert(t.number).second) << t.number;
        EXPECT_TRUE(names.insert(t.name).second) << t.name;
    }
    std::set<uint32_t> events;
    for (const auto& e : wex::key_event_catalogue()) EXPECT_TRUE(events.insert(e.number).second) << e.number;
    // Every token embedded in the module's elements, and every event its
    // rectangles name, is known.
    fixture::Sizes sizes;
    wex::Host host(&Linkage, &ImportTable, sizes);
    for (const std::string& name : host.gauge_names()) {
        const wex::GaugeInfo info = host.gauge_info(name);
        for (int32_t t : info.tokens_read) EXPECT_TRUE(wex::find_token(t)) << name << " reads token " << t;
        for (uint32_t e : info.events_sent) EXPECT_TRUE(wex::find_key_event(e)) << name << " sends " << e;
    }
}

TEST(GaugeCallback, ServicePhasesAndIdThreeOnce) {
    // The fixture's list is shared by the whole program, so calls recorded by earlier tests must
    // be dropped first.
    fixture::service_ids.clear();
    fixture::Sizes sizes;
    wex::Host host(&fixture::linkage, &ImportTable, sizes);
    const int id = host.add_gauge("FixPhases");
    // Adding a gauge makes the calls 0 to 3. After that each update makes 4, 5 and 6, and removal
    // makes 7 and 8, which gives the twelve entries checked below.
    EXPECT_EQ(fixture::service_ids, (std::vector<int32_t>{0, 1, 2, 3}));
    ASSERT_EQ(host.sim().key_log().size(), 1u);
    EXPECT_EQ(host.sim().key_log()[0].event, 0x10394u);
    host.update();
    host.update();
    host.remove_gauge(id);
    EXPECT_EQ(fixture::service_ids, (std::vector<int32_t>{0, 1, 2, 3, 4, 5, 6, 4, 5, 6, 7, 8}));
    EXPECT_EQ(host.sim().key_log().size(), 1u);  // id 3 came once

    // Asked after the gauge has been removed: what was learnt while it ran is still there.
    const wex::GaugeInfo info = host.gauge_info("FixPhases");
    EXPECT_EQ(info.tokens_read, (std::vector<int32_t>{24}));  // learnt from the callback's lookup
    EXPECT_EQ(info.events_sent, (std::vector<uint32_t>{0x10394}));
}

}  // namespace
