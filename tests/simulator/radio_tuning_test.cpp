// The ADF receiver's tuning: every digit step carries or borrows like a
// receiver's knobs, and the band's ends come round.
#include <gtest/gtest.h>

#include "host/simulator/radio_tuning.h"
#include "host/simulator/simulator.h"
#include "sim/events.h"

namespace {

using wex::AdfWords;

TEST(AdfTuning, StepsCarryBetweenDigitsAndComeRoundAtTheBandsEnds) {
    struct Case {
        AdfWords from;
        int step;
        AdfWords to;
        const char* what;
    };
    // word16 holds the hundreds, tens and units as one decimal digit per four bits; word18 holds
    // the thousands in its third hex digit and the tenths in its lowest, so 1299.0 is 0x0299 with
    // 0x0100. Steps count tenths of a kilohertz. Coming round keeps the overshoot: 1745.0 + 100.0
    // makes 18450 tenths, and less the band's 17000 steps that is 1450, or 145.0.
    const Case cases[] = {
        {{0x0345, 0x0000}, +1, {0x0345, 0x0001}, "345.0 + 0.1"},
        {{0x0345, 0x0009}, +1, {0x0346, 0x0000}, "345.9 + 0.1 carries into the units"},
        {{0x0399, 0x0009}, +1, {0x0400, 0x0000}, "399.9 + 0.1 carries up to the hundreds"},
        {{0x0999, 0x0009}, +1, {0x0000, 0x0100}, "999.9 + 0.1 carries into the thousands"},
        {{0x0799, 0x0109}, +1, {0x0100, 0x0000}, "1799.9 + 0.1 comes round to 100.0"},
        {{0x0100, 0x0000}, -1, {0x0799, 0x0109}, "100.0 - 0.1 comes round to 1799.9"},
        {{0x0340, 0x0000}, -1, {0x0339, 0x0009}, "340.0 - 0.1 borrows"},
        {{0x0299, 0x0100}, +10, {0x0300, 0x0100}, "1299 + 1 carries twice"},
        {{0x0300, 0x0100}, -10, {0x0299, 0x0100}, "1300 - 1 borrows twice"},
        {{0x0395, 0x0003}, +100, {0x0405, 0x0003}, "395.3 + 10 carries into the hundreds"},
        {{0x0905, 0x0002}, +1000, {0x0005, 0x0102}, "905.2 + 100 is 1005.2"},
        {{0x0745, 0x0100}, +1000, {0x0145, 0x0000}, "1745 + 100 comes round to 145"},
        {{0x0145, 0x0000}, -1000, {0x0745, 0x0100}, "145 - 100 comes round to 1745"},
        {{0x0005, 0x0100}, -1000, {0x0905, 0x0000}, "1005 - 100 borrows from the thousands"},
        // Digits a receiver never delivers read as 0; below the band is its bottom.
        {{0x03a5, 0x000f}, +1, {0x0305, 0x0001}, "unreadable digits as 0"},
        {{0x0050, 0x0000}, +1, {0x0100, 0x0001}, "a frequency below the band starts from 100.0"},
        {{0xfff0345, 0xfff0000}, +1, {0x0345, 0x0001}, "bits outside the digits dropped"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Both words are checked, since a carry out of the tenths or into the thousands has to
        // show in one word while the digits between sit in the other.
        const AdfWords got = wex::adf_step(c.from, c.step);
        EXPECT_EQ(got.word16, c.to.word16);
        EXPECT_EQ(got.word18, c.to.word18);
    }
}

TEST(AdfTuning, UpThenDownRestoresEveryFrequencyInTheBand) {
    // A stride of 37 shares no factor with 10, so the last digit takes each value from 0 to 9
    // while the loop stays short. Near the top the step up comes round and the step down has to
    // come back: 1798.3 + 100 gives 198.3, and less 100 gives 1798.3 again.
    for (int f = wex::kAdfLowest; f <= wex::kAdfHighest; f += 37) {
        for (int step : {1, 10, 100, 1000}) {
            const AdfWords w = wex::adf_words(f);
            EXPECT_EQ(wex::adf_tenths(w), f);
            EXPECT_EQ(wex::adf_step(wex::adf_step(w, step), -step), w) << f << " " << step;
        }
    }
}

TEST(AdfTuning, TheHeadsEightEventsTuneBySteps) {
    const struct {
        uint32_t event;
        int tenths;
    } rows[] = {
        {event::adf_hundreds_up, 1000}, {event::adf_tens_up, 100},         {event::adf_units_up, 10},
        {event::adf_tenths_up, 1},      {event::adf_hundreds_down, -1000}, {event::adf_tens_down, -100},
        {event::adf_units_down, -10},   {event::adf_tenths_down, -1},
    };
    for (const auto& r : rows) {
        // A fresh simulator for each row keeps one event's step out of the next row's start.
        wex::Simulator sim;
        // From 999.9 each of the four up events carries into the thousands, for example 9999 +
        // 1000 = 10999 tenths, and no row reaches an end of the band. The words are set by name
        // here and read back below by their numbers, 16 and 18.
        sim.set("adf_frequency", 0x0999);
        sim.set("adf_frequency_extension", 0x0009);  // 999.9 kHz
        sim.trigger(r.event, 0, wex::EventSource::Mouse);
        const AdfWords now{static_cast<uint32_t>(sim.int_value(16)), static_cast<uint32_t>(sim.int_value(18))};
        EXPECT_EQ(wex::adf_tenths(now), 9999 + r.tenths) << std::hex << r.event;
    }
}

}  // namespace
