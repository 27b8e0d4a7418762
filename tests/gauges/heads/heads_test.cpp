// The control heads' callbacks and handlers, called directly with the stand-in
// simulator bound to the panel services: texts of frequency words and channels,
// the TACAN's channel sequence, the autothrottle's preset bounds and capture
// band, and exactly which lookups and key events each call makes.
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "gauges/heads/heads.h"
#include "tests/support/heads_fixture.h"

namespace {

using heads_test::HeadsDirect;
using heads_test::Sent;

// [SECTION] NAV heads

TEST_F(HeadsDirect, FrequencyWordsPrintAsMegahertz) {
    // The word packs one decimal digit in each group of four bits, and the leading 1 of the text
    // is not in it: 0x1795 holds 1, 7, 9, 5 and prints as 117.95, while 0x0800 prints as 108.00.
    struct Case {
        uint32_t word;
        const char* text;
    };
    const Case cases[] = {
        {0x0000, "100.00"},
        {0x0800, "108.00"},
        {0x1795, "117.95"},
        {0x1050, "110.50"},
        {0x1125, "111.25"},
        {0x0999, "109.99"},
        // Bits above the fourth digit play no part in the text.
        {0x10800, "108.00"},
        {0xffff1795, "117.95"},
        // A digit above 9 is unreadable and shows as a dash in its place.
        {0x0a00, "10-.00"},
        {0xf000, "1-0.00"},
        {0x080c, "108.0-"},
        {0xffff, "1--.--"},
    };
    StringElement* lines[] = {&nav1_active_line, &nav1_standby_line, &nav2_active_line, &nav2_standby_line};
    for (StringElement* line : lines) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << "token " << line->vars[0].token << " word 0x" << std::hex << c.word);
            heads_test::Text t(*line);
            // The cast turns 0xffff1795 into the negative number -59499, yet the expected result
            // is 4294907797, so the callback has to take the stored bits as unsigned before it
            // returns them.
            var_set_int(t.element.vars[0], static_cast<int32_t>(c.word));
            // The whole word comes back, bits above the digits included.
            EXPECT_EQ(t.call(), static_cast<double>(c.word));
            EXPECT_EQ(t.text(), c.text);
            EXPECT_TRUE(t.untouched_after_buffer());
        }
    }
    // Checked once after 48 calls, twelve words on four lines: a single lookup or event in the
    // whole run fails here. The text has to come from the element's own variable.
    EXPECT_EQ(log.lookups, 0);
    EXPECT_TRUE(sent().empty());
}

TEST_F(HeadsDirect, NavButtonsSendOneEventEachAndNothingElse) {
    struct Case {
        MouseHandler handler;
        uint32_t event;
        uint32_t parameter;
    };
    // The tuning buttons send parameter 1 and the two transfer buttons 0. The eight tuning events
    // run on without a gap, NAV1 from 0x10068 to 0x1006b and NAV2 from 0x1006c to 0x1006f, so a
    // swapped pair of handlers shows as a neighbouring number.
    const Case cases[] = {
        {nav1_whole_down, 0x10068, 1},  {nav1_whole_up, 0x10069, 1},      {nav1_fraction_down, 0x1006a, 1},
        {nav1_fraction_up, 0x1006b, 1}, {nav1_transfer, 0x10390, 0},      {nav2_whole_down, 0x1006c, 1},
        {nav2_whole_up, 0x1006d, 1},    {nav2_fraction_down, 0x1006e, 1}, {nav2_fraction_up, 0x1006f, 1},
        {nav2_transfer, 0x10394, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "event 0x" << std::hex << c.event);
        // Without this the events of earlier handlers would still be in the log, and the
        // comparison with a list of exactly one event would fail from the second case on.
        sim.clear_key_log();
        EXPECT_EQ(c.handler(0xdeadbeef, 7), 1);  // the arguments mean nothing to it
        EXPECT_EQ(sent(), (std::vector<Sent>{{c.event, c.parameter}}));
    }
    EXPECT_EQ(log.lookups, 0);
}

TEST_F(HeadsDirect, Nav1GaugeCallbackHandsBothFrequenciesBackOnServiceThreeOnly) {
    sim.set("nav1_active_frequency", 0x1130);
    sim.set("nav1_standby_frequency", 0x1795);
    // The refused ids come with 3 as the last argument, and the accepted call below has id 3 with
    // 0 there. A callback that tested the last argument instead of the id would fail both halves.
    for (int32_t id : {-1, 0, 1, 2, 4, 5, 6, 7, 8, 0x7fffffff}) {
        nav1_gauge_callback(&nav1_gauge, id, 3);
        EXPECT_EQ(log.lookups, 0) << id;
        EXPECT_TRUE(sent().empty()) << id;
    }
    // The calls list keeps lookups and events in one sequence, which the separate counts cannot
    // show. Reading both frequencies first and sending afterwards would produce the same two
    // events and still fail.
    nav1_gauge_callback(&nav1_gauge, 3, 0);
    // Each event right after its own lookup, the active one first.
    EXPECT_EQ(calls,
              (std::vector<std::string>{"lookup 24", "event 0x100ad 0x1130", "lookup 872", "event 0x10393 0x1795"}));
}

TEST_F(HeadsDirect, Nav2HeadSendsNothingOfItsOwnAccord) {
    // NAV1 has a gauge callback that sends two events on service 3; this head has a null pointer
    // there, so whoever runs the gauge callbacks must test for null before calling.
    EXPECT_EQ(nav2_gauge.gauge_callback, nullptr);
    heads_test::Text t(nav2_active_line);
    t.call();
    EXPECT_TRUE(calls.empty());
}

// [SECTION] TACAN head

std::string channel_name(int32_t channel, int32_t mode) { return std::to_string(channel) + (mode == 0 ? "X" : "Y"); }

// A half step goes from X to Y of the same channel and then to X of the next; a whole step keeps
// the mode. Both jump from 59 to 70 and wrap from 126 to 17, so half a step up from 126Y is 17X
// and half a step down from 17X is 126Y.
TEST_F(HeadsDirect, TacanStepCorners) {
    struct Case {
        int32_t channel;
        int32_t mode;
        MouseHandler step;
        const char* after;
        uint32_t event;
        // A whole step covers two places of the X and Y sequence and sends the half step's event
        // once for each, hence 2 here; a half step sends it once.
        size_t events;
    };
    const uint32_t up = 0x10392, down = 0x10391;
    const Case cases[] = {
        {17, 0, tacan_half_step_up, "17Y", up, 1},
        {17, 1, tacan_half_step_up, "18X", up, 1},
        {59, 1, tacan_half_step_up, "70X", up, 1},
        {126, 1, tacan_half_step_up, "17X", up, 1},
        {59, 0, tacan_channel_up, "70X", up, 2},
        {59, 1, tacan_channel_up, "70Y", up, 2},
        {126, 0, tacan_channel_up, "17X", up, 2},
        {126, 1, tacan_channel_up, "17Y", up, 2},
        {17, 0, tacan_half_step_down, "126Y", down, 1},
        {17, 1, tacan_half_step_down, "17X", down, 1},
        {70, 0, tacan_half_step_down, "59Y", down, 1},
        {17, 0, tacan_channel_down, "126X", down, 2},
        {70, 1, tacan_channel_down, "59Y", down, 2},
        {18, 1, tacan_channel_down, "17Y", down, 2},
        // A mode other than 0 counts as Y.
        {40, 7, tacan_half_step_up, "41X", up, 1},
        {40, -1, tacan_half_step_down, "40X", down, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(channel_name(c.channel, c.mode) + " -> " + c.after);
        sim.clear_key_log();
        // The handlers take no channel from their arguments; they work on these globals. Both
        // halves of the pair are set anew, since the previous case has moved them.
        tacan_standby_channel = c.channel;
        tacan_standby_mode = c.mode;
        // No case begins or ends on 33, so a step that wrote to the active pair by mistake could
        // not leave it looking right.
        tacan_active_channel = 33;
        tacan_active_mode = 1;
        EXPECT_EQ(c.step(0, 0), 1);
        EXPECT_EQ(channel_name(tacan_standby_channel, tacan_standby_mode), c.after);
        // Builds a list of one or two identical events, so the check covers the number sent, the
        // direction and the parameter 0 together.
        EXPECT_EQ(sent(), std::vector<Sent>(c.events, Sent{c.event, 0}));
        // The active pair is not the steps' business.
        EXPECT_EQ(channel_name(tacan_active_channel, tacan_active_mode), "33Y");
    }
    EXPECT_EQ(log.lookups, 0);
}

// The channels in the order the ICAO pairing lays them along the band:
// 17X 108.00 ... 59Y 112.25, 70X 112.30 ... 126Y 117.95.
std::vector<std::string> icao_channel_order() {
    std::vector<std::string> order;
    for (int ch = 17; ch <= 126; ++ch) {
        // Channels 60 to 69 have no frequency in this band. From 17 to 126 there are 110 channels;
        // without these ten, 100 remain, and X and Y of each give 200 entries.
        if (ch >= 60 && ch <= 69) continue;
        order.push_back(channel_name(ch, 0));
        order.push_back(channel_name(ch, 1));
    }
    return order;
}

TEST_F(HeadsDirect, TacanHalfStepsWalkEveryPairedChannelInBandOrderBothWays) {
    const std::vector<std::string> order = icao_channel_order();
    // A fatal check, because the walk below takes both its length and its wrap from this size.
    // With an empty list the loop would not run and the channels would go unchecked.
    ASSERT_EQ(order.size(), 200u);  // one per 50 kHz of 108.00 .. 117.95
    for (int direction : {+1, -1}) {
        SCOPED_TRACE(direction);
        tacan_standby_channel = 17;
        tacan_standby_mode = 0;
        // The count starts at 1 and includes the size itself, so the last step is the one that
        // closes the ring back to 17X.
        for (size_t i = 1; i <= order.size(); ++i) {
            (direction > 0 ? tacan_half_step_up : tacan_half_step_down)(0, 0);
            // Going up, step 1 expects entry 1, which is 17Y. Going down it expects (200 - 1) %
            // 200 = 199, which is 126Y. At step 200 both expressions give 0, the starting entry.
            const size_t expected = direction > 0 ? i % order.size() : (order.size() - i) % order.size();
            // Stops at the first wrong channel: after one wrong step the remaining ones would
            // start from the wrong place and bury the message that matters.
            ASSERT_EQ(channel_name(tacan_standby_channel, tacan_standby_mode), order[expected]) << i;
        }
        EXPECT_EQ(sent().size(), order.size());
        sim.clear_key_log();
    }
}

TEST_F(HeadsDirect, TacanWholeStepIsTwoHalfStepsInBothModes) {
    // The walk starts from the standby pair the fixture leaves. Because the half steps form one
    // ring of 200 places, 200 passes visit the whole ring wherever in it they begin.
    for (size_t i = 0; i < icao_channel_order().size(); ++i) {
        // Kept aside because the steps overwrite the globals. The pair is put back before the
        // whole step and again before the two half steps, so both start from the same place.
        const int32_t channel = tacan_standby_channel, mode = tacan_standby_mode;
        for (bool up : {true, false}) {
            tacan_standby_channel = channel;
            tacan_standby_mode = mode;
            (up ? tacan_channel_up : tacan_channel_down)(0, 0);
            const std::string whole = channel_name(tacan_standby_channel, tacan_standby_mode);
            tacan_standby_channel = channel;
            tacan_standby_mode = mode;
            // At 59X the two half steps give 59Y and then 70X, so the whole step has to jump the
            // gap as well; adding 1 to the channel number would give 60X.
            for (int k = 0; k < 2; ++k) (up ? tacan_half_step_up : tacan_half_step_down)(0, 0);
            ASSERT_EQ(whole, channel_name(tacan_standby_channel, tacan_standby_mode))
                << channel_name(channel, mode) << (up ? " up" : " down");
        }
        // The comparisons leave the pair two places below where this pass began. It has to be
        // restored before the single half step that moves the walk on to the next place.
        tacan_standby_channel = channel;
        tacan_standby_mode = mode;
        tacan_half_step_up(0, 0);
    }
    // The number of events per step is settled in TacanStepCorners; here the log has built up over
    // the whole walk and just the parameters are looked at.
    for (const Sent& s : sent()) EXPECT_EQ(s.parameter, 0u);
}

TEST_F(HeadsDirect, TacanTransferExchangesBothPairsWithOneEvent) {
    // The pairs differ in channel and in mode, so an exchange of the channels alone would show up
    // as 70X and 17Y instead of 70Y and 17X.
    tacan_active_channel = 17;
    tacan_active_mode = 0;
    tacan_standby_channel = 70;
    tacan_standby_mode = 1;
    EXPECT_EQ(tacan_transfer(0, 0), 1);
    EXPECT_EQ(channel_name(tacan_active_channel, tacan_active_mode), "70Y");
    EXPECT_EQ(channel_name(tacan_standby_channel, tacan_standby_mode), "17X");
    EXPECT_EQ(sent(), (std::vector<Sent>{{0x10394, 0}}));
    // A second press undoes the first. The log is not cleared in between, so the total of 2 below
    // means one event for each press.
    tacan_transfer(0, 0);
    EXPECT_EQ(channel_name(tacan_active_channel, tacan_active_mode), "17X");
    EXPECT_EQ(channel_name(tacan_standby_channel, tacan_standby_mode), "70Y");
    EXPECT_EQ(sent().size(), 2u);
}

TEST_F(HeadsDirect, TacanTextsAreTheChannelRightAlignedThenTheMode) {
    struct Case {
        int32_t channel;
        int32_t mode;
        const char* text;
    };
    // The text is four characters wide: the number is padded on the left to three, then comes the
    // letter. Mode 3 stands for the modes other than 0, which print as Y.
    const Case cases[] = {{17, 0, " 17X"}, {59, 1, " 59Y"}, {70, 0, " 70X"}, {126, 1, "126Y"}, {99, 3, " 99Y"}};
    for (const Case& c : cases) {
        tacan_active_channel = c.channel;
        tacan_active_mode = c.mode;
        tacan_standby_channel = c.channel;
        tacan_standby_mode = c.mode;
        for (StringElement* line : {&tacan_active_line, &tacan_standby_line}) {
            heads_test::Text t(*line);
            // Unlike the NAV lines, which return their frequency word, these return 0 whatever the
            // channel; the text is their whole result.
            EXPECT_EQ(t.call(), 0.0);
            EXPECT_EQ(t.text(), c.text);
            EXPECT_TRUE(t.untouched_after_buffer());
        }
    }
    // Each line shows its own pair.
    tacan_active_channel = 20;
    tacan_standby_channel = 110;
    heads_test::Text active(tacan_active_line), standby(tacan_standby_line);
    active.call();
    standby.call();
    // The modes were not set again after the loop. Both still hold 3 from its last case, which is
    // why the two texts end in Y.
    EXPECT_EQ(active.text(), " 20Y");
    EXPECT_EQ(standby.text(), "110Y");
    EXPECT_TRUE(calls.empty());
}

TEST_F(HeadsDirect, TacanGaugeCallbackTunesTheReceiverTo17XOnServiceThreeOnly) {
    // A standby pair other than 17X, so the check for 88Y further down proves that tuning the
    // receiver leaves the head's own standby setting alone.
    tacan_standby_channel = 88;
    tacan_standby_mode = 1;
    for (int32_t id : {-1, 0, 1, 2, 4, 5, 6, 7, 8}) tacan_gauge_callback(&tacan_gauge, id, 3);
    EXPECT_TRUE(calls.empty());
    // 0x0800 is the word that prints as 108.00, the frequency paired with channel 17X. It is sent
    // and followed by the transfer event twice in one call, so one service 3 makes four events.
    const std::vector<Sent> sequence = {{0x10393, 0x0800}, {0x10394, 0}, {0x10393, 0x0800}, {0x10394, 0}};
    tacan_gauge_callback(&tacan_gauge, 3, 0);
    EXPECT_EQ(sent(), sequence);
    tacan_gauge_callback(&tacan_gauge, 3, 0);
    const std::vector<Sent> both = sent();
    // Fatal, because the line below steps four places into the list and would run past its end if
    // fewer events had been sent. The log holds both calls, 4 + 4, and the second must repeat the
    // first in full.
    ASSERT_EQ(both.size(), 8u);
    EXPECT_EQ(std::vector<Sent>(both.begin() + 4, both.end()), sequence);
    EXPECT_EQ(channel_name(tacan_standby_channel, tacan_standby_mode), "88Y");
    EXPECT_EQ(channel_name(tacan_active_channel, tacan_active_mode), "17X");
    EXPECT_EQ(log.lookups, 0);
}

// [SECTION] ADF head

TEST_F(HeadsDirect, AdfDigitsFromTheTwoWords) {
    // The number is spread over two words. The first gives the three middle digits, the second the
    // thousands in bits 8 to 11 and the tenths in bits 0 to 3: 0x0234 with 0x0105 reads 1, 234.
    // and 5. The decimal point belongs to the middle group.
    struct Case {
        uint32_t word16;
        uint32_t word18;
        const char* thousands;
        const char* group;
        const char* tenths;
    };
    const Case cases[] = {
        {0x0345, 0x0000, "0", "345.", "0"},
        {0x0234, 0x0105, "1", "234.", "5"},
        {0x0790, 0x0109, "1", "790.", "9"},
        // Bits 4 to 7 of token 18 and everything from bit 12 up are not shown.
        {0xfff0234, 0xfff01f5, "1", "234.", "5"},
        // Unreadable digits show as dashes.
        {0x0a3f, 0x0e0b, "-", "-3-.", "-"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.word16 << " " << c.word18);
        heads_test::Text group(adf_frequency_line), thousands(adf_thousands_digit), tenths(adf_tenths_digit);
        var_set_int(group.element.vars[0], static_cast<int32_t>(c.word16));
        var_set_int(thousands.element.vars[0], static_cast<int32_t>(c.word18));
        // The tenths read their third variable; the first two hold other values.
        var_set_double(tenths.element.vars[0], 120.0);
        var_set_int(tenths.element.vars[1], static_cast<int32_t>(c.word16));
        var_set_int(tenths.element.vars[2], static_cast<int32_t>(c.word18));
        // The returned value is the complete word, with the bits that are not shown; for the last
        // digit of 0xfff01f5 the text is 5 but the result is the whole number.
        EXPECT_EQ(group.call(), static_cast<double>(c.word16));
        EXPECT_EQ(thousands.call(), static_cast<double>(c.word18));
        EXPECT_EQ(tenths.call(), static_cast<double>(c.word18));
        EXPECT_EQ(thousands.text(), c.thousands);
        EXPECT_EQ(group.text(), c.group);
        EXPECT_EQ(tenths.text(), c.tenths);
        for (const auto* t : {&group, &thousands, &tenths}) EXPECT_TRUE(t->untouched_after_buffer());
    }
    EXPECT_TRUE(calls.empty());
}

// [SECTION] Autothrottle head

TEST_F(HeadsDirect, PresetStepsAreRefusedWholeAtTheBounds) {
    // The preset runs from 100 to 350, and a step that would pass a bound is dropped, not cut
    // short: tens up leaves 345 alone although 350 is free, while 340 goes to 350. The bounds
    // themselves can be reached.
    struct Case {
        uint32_t preset;
        MouseHandler step;
        uint32_t after;
    };
    const Case cases[] = {
        {345, autothrottle_tens_up, 345},       {340, autothrottle_tens_up, 350},
        {350, autothrottle_knob_up, 350},       {350, autothrottle_units_up, 350},
        {349, autothrottle_knob_up, 350},       {349, autothrottle_units_up, 350},
        {250, autothrottle_hundreds_up, 350},   {251, autothrottle_hundreds_up, 251},
        {199, autothrottle_hundreds_down, 199}, {200, autothrottle_hundreds_down, 100},
        {109, autothrottle_tens_down, 109},     {110, autothrottle_tens_down, 100},
        {100, autothrottle_knob_down, 100},     {100, autothrottle_units_down, 100},
        {101, autothrottle_knob_down, 100},     {101, autothrottle_units_down, 100},
        {100, autothrottle_hundreds_up, 200},   {350, autothrottle_hundreds_down, 250},
        {100, autothrottle_tens_up, 110},       {350, autothrottle_tens_down, 340},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.preset);
        autothrottle_preset_speed = c.preset;
        EXPECT_EQ(c.step(0, 0), 1);
        EXPECT_EQ(autothrottle_preset_speed, c.after);
        // The target and the capture wait for the set button.
        EXPECT_EQ(autothrottle_target_speed, 100.0);
        EXPECT_EQ(autothrottle_capture_armed, 0.0);
    }
    EXPECT_TRUE(calls.empty());
}

TEST_F(HeadsDirect, PresetStaysInItsRangeUnderAnyRunOfSteps) {
    const MouseHandler steps[] = {autothrottle_knob_up,   autothrottle_hundreds_up, autothrottle_tens_up,
                                  autothrottle_units_up,  autothrottle_knob_down,   autothrottle_hundreds_down,
                                  autothrottle_tens_down, autothrottle_units_down};
    // A fixed seed makes the run of steps the same each time, so the index printed by a failure
    // leads back to the same sequence.
    uint32_t state = 12345;
    for (int i = 0; i < 5000; ++i) {
        state = state * 1103515245u + 12345u;
        // Bits 16 to 18 pick the step. The lowest bits of such a generator repeat after a few
        // values, 8 for the lowest three, and would play one short pattern over and over.
        steps[(state >> 16) % 8](0, 0);
        ASSERT_GE(autothrottle_preset_speed, 100u) << i;
        ASSERT_LE(autothrottle_preset_speed, 350u) << i;
    }
}

TEST_F(HeadsDirect, SetCopiesThePresetArmsAndTellsTheSimulatorEngagedOrNot) {
    autothrottle_preset_speed = 250;
    EXPECT_EQ(autothrottle_set(0, 0), 1);
    EXPECT_EQ(autothrottle_target_speed, 250.0);
    EXPECT_EQ(autothrottle_capture_armed, 1.0);
    EXPECT_EQ(sent(), (std::vector<Sent>{{0x101f5, 250}}));
    heads_test::Text target(autothrottle_target_window), preset(autothrottle_preset_window);
    EXPECT_EQ(target.call(), 0.0);
    EXPECT_EQ(preset.call(), 0.0);
    EXPECT_EQ(target.text(), "250");
    EXPECT_EQ(preset.text(), "250");
    // Not engaged: the light's updates read nothing and send nothing.
    sim.clear_key_log();
    // The capture has been armed by the set button above, so what keeps the control quiet here is
    // the engaged flag: it comes before the capture and before the airspeed lookup.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(autothrottle_control(&autothrottle_light.header), 0.0);
    EXPECT_EQ(log.lookups, 0);
    EXPECT_TRUE(sent().empty());
}

TEST_F(HeadsDirect, CaptureBandEdges) {
    // The cases fit a band tested on the speed times 0.95 and times 1.05, not on the target. For
    // target 100, speed 95 gives 99.75, too slow, and 96 gives 100.8, inside; 105 gives 99.75,
    // inside, and 106 gives 100.7, too fast.
    struct Case {
        double target;
        double speed;
        std::vector<Sent> each_update;  // while outside the band, every update
        bool captures;
    };
    // Outside the band an update sends two events, step first and then the direction. Inside it
    // sends hold alone.
    const Sent step{0x1022e, 0}, slower{0x10044, 0}, faster{0x1003c, 0}, hold{0x1022d, 0};
    const Case cases[] = {
        {100, 106, {step, slower}, false},
        {100, 105, {hold}, true},
        {100, 95, {step, faster}, false},
        {100, 96, {hold}, true},
        {100, 100, {hold}, true},
        {350, 333.33, {step, faster}, false},
        {350, 333.34, {hold}, true},
        {350, 368.42, {hold}, true},
        {350, 368.43, {step, slower}, false},
        {100, 0, {step, faster}, false},
        {100, -40, {step, faster}, false},
        // A product exactly equal to the target is inside the band.
        {95, 100, {hold}, true},
        {105, 100, {hold}, true},
        {190, 200, {hold}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "target " << c.target << " speed " << c.speed);
        autothrottle_engaged = 1.0;
        // Armed again for each case, because a case that captures leaves this at 0 and the next
        // one would then read and send nothing.
        autothrottle_capture_armed = 1.0;
        autothrottle_target_speed = c.target;
        sim.set("airspeed", c.speed);
        sim.clear_key_log();
        // The lookup count is reset by hand next to the event log, so that the 1 or 3 expected
        // below belongs to this case alone.
        log.lookups = 0;
        // The result stays 1 on all three updates, also after the capture has ended: it reports
        // the engaged flag and not the capture.
        for (int update = 0; update < 3; ++update) EXPECT_EQ(autothrottle_control(&autothrottle_light.header), 1.0);
        std::vector<Sent> expected;
        if (c.captures) {
            expected = {hold};  // once; then the capture is over and nothing is read
            EXPECT_EQ(log.lookups, 1);
            EXPECT_EQ(autothrottle_capture_armed, 0.0);
        } else {
            // With the speed unchanged, nothing is remembered between updates: three updates make
            // three lookups and six events, and the capture stays armed.
            for (int update = 0; update < 3; ++update)
                expected.insert(expected.end(), c.each_update.begin(), c.each_update.end());
            EXPECT_EQ(log.lookups, 3);
            EXPECT_EQ(autothrottle_capture_armed, 1.0);
        }
        EXPECT_EQ(sent(), expected);
    }
}

TEST_F(HeadsDirect, EngageToggleSendsNothingAndTwoPressesRestore) {
    // Starting from both values shows that the press inverts the flag; a handler that merely set
    // it to 1 would pass from 0 and fail from 1.
    for (double start : {0.0, 1.0}) {
        autothrottle_engaged = start;
        autothrottle_engage_toggle(0, 0);
        EXPECT_EQ(autothrottle_engaged, 1.0 - start);
        autothrottle_engage_toggle(0, 0);
        EXPECT_EQ(autothrottle_engaged, start);
    }
    EXPECT_TRUE(calls.empty());
    // Engaged with no capture under way: the light shows it and nothing is read.
    autothrottle_engaged = 1.0;
    EXPECT_EQ(autothrottle_control(&autothrottle_light.header), 1.0);
    EXPECT_TRUE(calls.empty());
}

}  // namespace
