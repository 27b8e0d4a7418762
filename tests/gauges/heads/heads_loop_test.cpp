// The control heads in the loop with the stand-in simulator, clicked through
// the host as a pilot clicks them: the TACAN stays paired with the second
// receiver through any run of steps and transfers, the autothrottle captures a
// speed by its events, and the NAV1 head's start-up hands its frequencies back.
#include <cmath>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "gauges/heads/heads.h"
#include "tests/support/heads_common.h"
#include "tests/support/heads_fixture.h"
#include "host/runtime/host.h"
#include "resources/catalog.h"
#include "tests/support/kit.h"
#include "sim/events.h"

namespace {

// Runs gauges inside a wex::Host against a simulator whose variables, clock and event log the
// tests can set and read. Most tests follow one path: set the simulator's variables, add the
// heads, click or hold at pixel positions, let time pass where needed, then compare the readouts
// with the simulator's words or with the logged events. Start-up work happens while a gauge is
// being added, so the order of setting variables and adding heads matters. The heads keep state
// outside the host, so it is reset around each test. HeadsClicks below checks spots, cursors and
// sent events from tables of clicks.
class HeadsLoop : public ::testing::Test {
protected:
    void SetUp() override {
        // The heads' state, such as autothrottle_capture_armed, is global and outlives a host. It
        // is put back before the new host is built, so a preset left by another test cannot leak
        // in.
        heads_test::reset_heads();
        host = std::make_unique<wex::Host>(&Linkage, &ImportTable, sizes);
    }
    void TearDown() override {
        // The host goes first, so the reset works on heads that this fixture's host no longer
        // runs.
        host.reset();
        heads_test::reset_heads();
    }

    std::vector<std::string> texts(int gauge) { return heads_test::readout_texts(*host, gauge); }
    // Counts over the log as it stands, so a clear_key_log beforehand starts the count again from
    // zero.
    int count(uint32_t event) const {
        int n = 0;
        for (const auto& r : host->sim().key_log())
            if (r.event == event) ++n;
        return n;
    }
    // Looks the token up by name and reads its value as an integer, which for the frequencies is
    // the BCD word. The name must be one that find_token knows, because the result is dereferenced
    // at once.
    uint32_t word(const char* token) const {
        return static_cast<uint32_t>(host->sim().int_value(wex::find_token(token)->number));
    }

    // Declared before host, so it is built before the host and destroyed after it.
    wex::CatalogSizes sizes;
    std::unique_ptr<wex::Host> host;
};

// [SECTION] TACAN and the second receiver

TEST(TacanPairing, TheIcaoTablesCorners) {
    // Each channel number is worth 0.10 MHz and Y adds 0.05, so 59Y is 10800 + 42 * 10 + 5 =
    // 11225. Numbers 60 to 69 have no pairing and 70X carries on at 11230. The -1 rows cover that
    // gap, a number off each end and a letter that is neither X nor Y. Labels are padded to four
    // characters.
    const struct {
        const char* text;
        int hundredths;
    } rows[] = {{" 17X", 10800}, {" 17Y", 10805}, {" 18X", 10810}, {" 59Y", 11225}, {" 70X", 11230}, {" 70Y", 11235},
                {"126Y", 11795}, {" 60X", -1},    {" 16Y", -1},    {"127X", -1},    {" 17Z", -1}};
    for (const auto& r : rows) EXPECT_EQ(heads_test::tacan_paired_hundredths(r.text), r.hundredths) << r.text;
    // The BCD word leaves out the leading 1 of the frequency: 0x1795 stands for 117.95 MHz.
    EXPECT_EQ(heads_test::nav_hundredths(0x1795), 11795);
}

TEST_F(HeadsLoop, TacanStaysPairedWithTheSecondReceiverThroughARandomWalk) {
    // The receiver starts anywhere; the TACAN's start-up tunes it to 17X.
    host->sim().set("nav2_active_frequency", 0x1620);
    // 116.20 and 109.35 MHz both differ from 17X's 108.00, so the 0x0800 words below can come only
    // from the TACAN's start-up.
    host->sim().set("nav2_standby_frequency", 0x0935);
    const int tacan = host->add_gauge("WEXTacan");
    const int nav2 = host->add_gauge("WEX_NAV2");
    ASSERT_EQ(texts(tacan), (std::vector<std::string>{" 17X", " 17X"}));
    EXPECT_EQ(word("nav2_active_frequency"), 0x0800u);
    EXPECT_EQ(word("nav2_standby_frequency"), 0x0800u);

    // The five spots' centres: half up, whole up, half down, whole down, transfer.
    const struct { double x, y; } spots[] = {{320, 236}, {242, 235}, {280, 236}, {216, 236}, {84, 328}};
    // The seed is fixed, so a failing click number can be reached again with the same standard
    // library.
    std::mt19937 random(20261220);
    std::uniform_int_distribution<int> pick(0, 9), hold(1, 12);
    int steps = 0, transfers = 0;
    for (int i = 0; i < 4000; ++i) {
        // The ten values fall two to each spot: 0 and 4 give half up, 3 and 7 whole down, 8 and 9
        // the transfer.
        const int r = pick(random);
        const int spot = r < 4 ? r : r < 8 ? r - 4 : 4;  // transfers a fifth as often as steps
        // Mostly clicks; now and then the button held, which repeats the step.
        const double held = hold(random) > 10 ? 0.1 * hold(random) : 0;
        // A hold draw of 11 or 12 makes this a held click of 0.1 to 1.2 s; otherwise held is 0.
        // The actions returned include the repeats, so one held click can add several to the
        // totals.
        const wex::ClickResult c = host->click(tacan, spots[spot].x, spots[spot].y, held);
        ASSERT_TRUE(c.hit);
        (spot == 4 ? transfers : steps) += c.actions;
        const std::vector<std::string> shown = texts(tacan);
        ASSERT_EQ(shown.size(), 2u);
        // Label and word are both turned into hundredths of a megahertz, so they can be compared
        // directly. Checking after each click names the first one that breaks the pairing, which a
        // later step might hide.
        ASSERT_EQ(heads_test::tacan_paired_hundredths(shown[0]),
                  heads_test::nav_hundredths(word("nav2_active_frequency")))
            << "active, click " << i;
        ASSERT_EQ(heads_test::tacan_paired_hundredths(shown[1]),
                  heads_test::nav_hundredths(word("nav2_standby_frequency")))
            << "standby, click " << i;
        // The NAV2 head shows the same receiver.
        ASSERT_EQ(texts(nav2)[0], wex::nav_text(word("nav2_active_frequency")));
    }
    // Guards the walk itself: with spots that no longer acted, the pairing would hold trivially.
    // About 3200 of the 4000 clicks are steps and 800 are transfers, before repeats are added.
    EXPECT_GT(steps, 3000);
    EXPECT_GT(transfers, 500);
}

TEST_F(HeadsLoop, TacanAcross59YTo70XMovesTheReceiverOneStep) {
    const int tacan = host->add_gauge("WEXTacan");
    // A held spot acts at once and then every 0.1 s, so 4.15 s gives actions at 0, 0.1 and so on
    // to 4.1: 42 steps, and 17 + 42 = 59. The odd 0.05 keeps the release away from a repeat.
    host->click(tacan, 242, 235, 4.15);  // whole channels up, held: 17X .. 59X
    EXPECT_EQ(texts(tacan)[1], " 59X");
    host->click(tacan, 320, 236);
    EXPECT_EQ(texts(tacan)[1], " 59Y");
    EXPECT_EQ(wex::nav_text(word("nav2_standby_frequency")), "112.25");
    // The label jumps over 60 to 69 while the receiver moves by a single 0.05 MHz step. Stepping
    // through the missing numbers would part the two.
    host->click(tacan, 320, 236);
    EXPECT_EQ(texts(tacan)[1], " 70X");
    EXPECT_EQ(wex::nav_text(word("nav2_standby_frequency")), "112.30");
    // The active side still holds 17X from start-up, so the transfer brings 108.00 down to the
    // standby side.
    host->click(tacan, 84, 328);
    EXPECT_EQ(texts(tacan), (std::vector<std::string>{" 70X", " 17X"}));
    EXPECT_EQ(wex::nav_text(word("nav2_active_frequency")), "112.30");
    EXPECT_EQ(wex::nav_text(word("nav2_standby_frequency")), "108.00");
}

// [SECTION] Autothrottle capture

struct Capture {
    // Stays at -1 until the band is reached, which also marks that the first entry has not been
    // recorded yet.
    double entered = -1;  // when the speed first came into the band
    int holds = 0;        // 0x1022d events
    // Counts events of other kinds logged after the first hold; one such event would mean the
    // capture kept stepping the throttle.
    int steps_after_hold = 0;
};

// Covers both directions at low and high speeds: 140 to 100, 100 to 140, 280 to 240 and 290 to 330
// knots.
TEST_F(HeadsLoop, AutothrottleCapturesASpeedFortyKnotsAwayWithOneHoldEvent) {
    const struct {
        double start;
        int tens_clicks;  // the preset from 100
    } cases[] = {{140, 0}, {100, 4}, {280, 14}, {290, 23}};
    for (const auto& c : cases) {
        // SetUp runs once for the whole test, so each case needs its own reset and host to start
        // from a preset of 100 with nothing armed.
        heads_test::reset_heads();
        host = std::make_unique<wex::Host>(&Linkage, &ImportTable, sizes);
        const int at = host->add_gauge("WEXAutoThrottle");
        host->sim().set("airspeed", c.start);
        for (int i = 0; i < c.tens_clicks; ++i) host->click(at, 103, 89);
        const double target = 100 + 10 * c.tens_clicks;
        SCOPED_TRACE(testing::Message() << c.start << " kt to " << target << " kt");
        // Checks the table, not the gauge: a new row must keep start and target 40 knots apart.
        // The values are whole numbers, so the exact comparison holds.
        ASSERT_EQ(std::abs(target - c.start), 40);
        host->click(at, 106, 52);  // set
        EXPECT_EQ(texts(at)[1], std::to_string(static_cast<int>(target)));
        host->click(at, 30, 20);  // AT: engaged
        // Drops the event sent by the set click, so the log below starts with the capture's own
        // events. It has to come before the first advance.
        host->sim().clear_key_log();

        // The band holds the speeds v for which target / v lies between 0.95 and 1.05. For a
        // target of 100 that is about 95.24 to 105.26, so a start at 140 enters it from above.
        const double low = target / 1.05, high = target / 0.95;
        Capture cap;
        // Two minutes at 18 updates a second, 2160 ticks, sampled after each one so that entry is
        // timed to within a tick.
        for (int tick = 0; tick < 18 * 120; ++tick) {
            host->advance(1.0 / 18);
            const double v = host->sim().value("airspeed");
            if (cap.entered < 0 && v >= low && v <= high) cap.entered = host->time();
        }
        const auto& log = host->sim().key_log();
        // The log is in sending order. The hold is counted before the second test, which excludes
        // holds, so a repeated hold shows up in holds and not as a step.
        for (size_t i = 0; i < log.size(); ++i) {
            if (log[i].event == event::autothrottle_speed_hold) ++cap.holds;
            if (cap.holds > 0 && log[i].event != event::autothrottle_speed_hold) ++cap.steps_after_hold;
        }
        EXPECT_EQ(cap.holds, 1);
        EXPECT_EQ(cap.steps_after_hold, 0);
        EXPECT_EQ(autothrottle_capture_armed, 0.0);
        // Not at once: the airspeed lags its lever.
        EXPECT_GT(cap.entered - host->sim().key_log().front().time, 2.0);
        // This limit alone would pass if the band were never reached, since entered would still be
        // -1; the check before it fails in that case.
        EXPECT_LT(cap.entered, 30.0);
        // Held in the band by the simulator's speed hold, close to the target.
        EXPECT_NEAR(host->sim().value("airspeed"), target, 1.0);
        EXPECT_DOUBLE_EQ(host->sim().value("autothrottle_target"), target);
    }
}

TEST_F(HeadsLoop, DisengagingMidCaptureStopsTheEventsAndEngagingResumesThem) {
    const int at = host->add_gauge("WEXAutoThrottle");
    host->sim().set("airspeed", 140);
    host->click(at, 106, 52);  // set: 100 kt
    host->click(at, 30, 20);   // engage
    host->advance(1.0);
    // Taken after one second, while the speed is still on its way down from 140. It serves as the
    // baseline for the silent 20 seconds below.
    const int decreases = count(event::throttle_decrease);
    EXPECT_GT(decreases, 10);
    EXPECT_EQ(count(event::autothrottle_manual_step), decreases);
    host->click(at, 30, 20);  // disengage
    host->advance(20.0);
    EXPECT_EQ(count(event::throttle_decrease), decreases);
    EXPECT_EQ(count(event::autothrottle_speed_hold), 0);
    // Disengaging pauses the capture without cancelling it: the armed flag and the target of 100
    // stay, so a second click on AT is enough to resume.
    EXPECT_EQ(autothrottle_capture_armed, 1.0);
    EXPECT_EQ(texts(at)[1], "100");
    // Engaged again the capture goes on from where the speed now is.
    host->click(at, 30, 20);
    host->advance(60.0);
    EXPECT_EQ(count(event::autothrottle_speed_hold), 1);
    EXPECT_NEAR(host->sim().value("airspeed"), 100, 1.0);
}

// [SECTION] NAV1 at panel start

TEST_F(HeadsLoop, Nav1StartUpHandsItsFrequenciesBack) {
    // The four words differ from one another, so a value sent to the wrong receiver or side would
    // show up in the checks below.
    host->sim().set("nav1_active_frequency", 0x1390);
    host->sim().set("nav1_standby_frequency", 0x1050);
    host->sim().set("nav2_active_frequency", 0x1520);
    host->sim().set("nav2_standby_frequency", 0x0800);
    host->add_gauge("WEX_NAV1");
    // Service id 3 came once, after initialisation: the active word with the
    // NAV1 set event, then the standby word with the standby set event.
    std::vector<heads_test::Sent> sent = heads_test::module_events(host->sim());
    EXPECT_EQ(sent, (std::vector<heads_test::Sent>{{0x100ad, 0x1390}, {0x10393, 0x1050}}));
    // The first receiver keeps its frequencies; the standby set event tunes
    // the second receiver's standby to the first's.
    EXPECT_EQ(word("nav1_active_frequency"), 0x1390u);
    EXPECT_EQ(word("nav1_standby_frequency"), 0x1050u);
    EXPECT_EQ(word("nav2_active_frequency"), 0x1520u);
    EXPECT_EQ(word("nav2_standby_frequency"), 0x1050u);
    // Updates and clicks do not repeat it.
    host->advance(2.0);
    EXPECT_EQ(heads_test::module_events(host->sim()).size(), 2u);
}

// The order matters: NAV1's start-up leaves 110.50 in the second receiver's standby, and the
// TACAN, added afterwards, must overwrite it with 17X's 108.00 on both sides.
TEST_F(HeadsLoop, PanelStartWithNav1ThenTacanLeavesTheTacanPaired) {
    host->sim().set("nav1_standby_frequency", 0x1050);
    host->add_gauge("WEX_NAV1");
    const int tacan = host->add_gauge("WEXTacan");
    EXPECT_EQ(word("nav2_active_frequency"), 0x0800u);
    EXPECT_EQ(word("nav2_standby_frequency"), 0x0800u);
    EXPECT_EQ(texts(tacan), (std::vector<std::string>{" 17X", " 17X"}));
}

TEST_F(HeadsLoop, NavButtonsTuneTheReceivers) {
    const int nav1 = host->add_gauge("WEX_NAV1");
    const int nav2 = host->add_gauge("WEX_NAV2");
    // Set once both heads are in place, because NAV1's start-up would write its own standby into
    // the second receiver.
    host->sim().set("nav1_standby_frequency", 0x1050);
    host->sim().set("nav2_standby_frequency", 0x1795);
    // The hold of a full second must still count as one press: 110.50 goes to 111.50, and the
    // fraction click makes it 111.55.
    host->click(nav1, 136, 200, 1.0);  // whole up, held: once
    host->click(nav1, 289, 200);       // fraction up
    EXPECT_EQ(texts(nav1)[1], "111.55");
    host->click(nav2, 136, 236);  // whole down
    host->click(nav2, 289, 200);  // fraction up: .95 -> .00 within the megahertz
    EXPECT_EQ(texts(nav2)[1], "116.00");
    // The active frequency was not set by this test, so it is read beforehand to be recognised on
    // the standby side after the transfer.
    const std::string nav1_active = texts(nav1)[0];
    host->click(nav1, 400, 146);  // XFR
    EXPECT_EQ(texts(nav1), (std::vector<std::string>{"111.55", nav1_active}));
}

// Where the heads' spots are, what the pointer shows there, and what a click
// or a held button sends.
class HeadsClicks : public kit::FrameTest {
protected:
    void SetUp() override { heads_test::reset_heads(); }
    void TearDown() override { heads_test::reset_heads(); }
};

TEST_F(HeadsClicks, SpotsCursorsAndEvents) {
    using E = kit::LoggedEvent;
    // The source tells who sent an event: a head's handler gives Module, while a spot that carries
    // an event id of its own gives Mouse, as on the ADF.
    const auto module = wex::EventSource::Module, mouse = wex::EventSource::Mouse;
    const kit::FrameTest::ClickCase nav1[] = {
        {"whole up, held: once", 136, 200, 1.0, true, kCursorUpArrow, {E{0x10069, 1, module}}},
        {"whole down", 136, 236, 0, true, kCursorDownArrow, {E{0x10068, 1, module}}},
        {"fraction up", 289, 200, 0, true, kCursorUpArrow, {E{0x1006b, 1, module}}},
        {"fraction down", 289, 236, 0, true, kCursorDownArrow, {E{0x1006a, 1, module}}},
        {"XFR, held: once", 400, 146, 0.5, true, kCursorHand, {E{0x10390, 0, module}}},
        {"the tuning knob has no spot", 338, 400, 0, false, kCursorNone, {}},
        {"nor the window's upper line", 136, 100, 0, false, kCursorNone, {}},
    };
    expect_clicks(host.add_gauge("WEX_NAV1"), nav1);
    const kit::FrameTest::ClickCase nav2[] = {
        {"whole up", 136, 200, 0, true, kCursorUpArrow, {E{0x1006d, 1, module}}},
        {"fraction down", 289, 236, 0, true, kCursorDownArrow, {E{0x1006e, 1, module}}},
        {"XFR", 400, 146, 0, true, kCursorHand, {E{0x10394, 0, module}}},
    };
    expect_clicks(host.add_gauge("WEX_NAV2"), nav2);
    // A whole channel is two half steps, for instance 17X to 17Y to 18X, so one action sends the
    // half-step event twice. Held for 0.15 s the spot acts twice, which makes four.
    const std::vector<E> two_up(2, E{0x10392, 0, module}), four_up(4, E{0x10392, 0, module});
    const kit::FrameTest::ClickCase tacan[] = {
        {"half up", 320, 236, 0, true, kCursorUpArrow, {E{0x10392, 0, module}}},
        {"half down", 280, 236, 0, true, kCursorDownArrow, {E{0x10391, 0, module}}},
        {"whole up", 242, 235, 0, true, kCursorUpArrow, two_up},
        {"whole up, held 0.15 s: twice", 242, 235, 0.15, true, kCursorUpArrow, four_up},
        {"whole down", 216, 236, 0, true, kCursorDownArrow, std::vector<E>(2, E{0x10391, 0, module})},
        {"the shared column x 300 is the half step up's", 300, 236, 0, true, kCursorUpArrow, {E{0x10392, 0, module}}},
        {"transfer, held: repeats", 84, 328, 0.15, true, kCursorHand, std::vector<E>(2, E{0x10394, 0, module})},
        {"the MODE knob has no spot", 331, 340, 0, false, kCursorNone, {}},
    };
    expect_clicks(host.add_gauge("WEXTacan"), tacan);
    const kit::FrameTest::ClickCase adf[] = {
        {"tenths up", 320, 220, 0, true, kCursorUpArrow, {E{0x10396, 0, mouse}}},
        {"units up", 220, 220, 0, true, kCursorUpArrow, {E{0x10072, 0, mouse}}},
        {"tens up", 160, 220, 0, true, kCursorUpArrow, {E{0x10071, 0, mouse}}},
        {"hundreds up, held 0.25 s", 100, 220, 0.25, true, kCursorUpArrow, std::vector<E>(3, E{0x10070, 0, mouse})},
        {"tenths down", 320, 260, 0, true, kCursorDownArrow, {E{0x10395, 0, mouse}}},
        {"units down", 220, 260, 0, true, kCursorDownArrow, {E{0x10084, 0, mouse}}},
        {"tens down", 160, 260, 0, true, kCursorDownArrow, {E{0x10083, 0, mouse}}},
        {"hundreds down", 100, 260, 0, true, kCursorDownArrow, {E{0x10082, 0, mouse}}},
        {"the switch has no spot on this head", 400, 146, 0, false, kCursorNone, {}},
    };
    expect_clicks(host.add_gauge("WEXADF"), adf);
    // These rows run in order on one gauge and build on each other. Tens up makes the preset 110,
    // the knob held for 0.5 s takes off 1 five times, and set then sends 105. Moving a row changes
    // that number.
    const kit::FrameTest::ClickCase at[] = {
        {"tens up: nothing sent", 103, 89, 0, true, kCursorUpArrow, {}},
        {"knob down, held: nothing sent", 20, 72, 0.5, true, kCursorDownArrow, {}},
        {"set: 100 + 10 - 5", 106, 52, 0, true, kCursorHand, {E{0x101f5, 105, module}}},
        {"AT: nothing sent", 30, 20, 0, true, kCursorHand, {}},
        {"the legend has no spot", 70, 128, 0, false, kCursorNone, {}},
    };
    expect_clicks(host.add_gauge("WEXAutoThrottle"), at);
}

TEST_F(HeadsLoop, AdfSpotsSendTheirOwnEventsWhileHeld) {
    const int adf = host->add_gauge("WEXADF");
    host->sim().set("adf_frequency", 0x0345);
    host->sim().set("adf_frequency_extension", 0x0000);
    EXPECT_EQ(texts(adf), (std::vector<std::string>{"345.", "0", "0"}));
    // Ten tenths carry into the units, 345.0 to 346.0, so the tenths digit ends where it began and
    // the action count shows that the repeats took place.
    const wex::ClickResult held = host->click(adf, 320, 220, 1.0);  // tenths up, held
    EXPECT_EQ(held.actions, 10);
    EXPECT_EQ(texts(adf), (std::vector<std::string>{"346.", "0", "0"}));
    // Ten steps of a hundred add 1000: the carry goes into the extension word's thousands digit,
    // while the main readout stays at 346.
    host->click(adf, 100, 220, 0.95);  // hundreds up x10: 1346.0
    EXPECT_EQ(texts(adf), (std::vector<std::string>{"346.", "1", "0"}));
    for (const auto& r : host->sim().key_log()) EXPECT_EQ(r.source, wex::EventSource::Mouse);
    EXPECT_TRUE(heads_test::module_events(host->sim()).empty());
}

}  // namespace
