// The HSI's callbacks and knob handlers called directly, each handed a copy of
// its element, so a callback that read the gauge's own record instead of the
// element it is given would see 0 and fail.
#include <cmath>
#include <cstring>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include "navigation_services.h"
#include "sim/events.h"

namespace {

// Comparisons with this value come out false, so it shows which way a callback falls when a token
// holds no number: to its resting answer in the cases below.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Adds two shortcuts to the shared fixture. A test puts values in tokens, calls a callback, and
// then checks the result against lookups and events, which record what the callback read and sent.
class HsiCallbacks : public NavigationServices {
protected:
    // The needle's callback with its own variable at `own`.
    double call_needle(const Needle& n, double own) {
        // The callback receives the header of the copy, as it would receive that of the real
        // element, and must find its variable from there.
        Needle copy = with_var(n, &Needle::var, own);
        return copy.callback(&copy.header);
    }
    // One update of the VOR2 pointer at the given counter. The search keeps its state in globals,
    // so calls one after another behave like successive updates, and a test that needs a fresh
    // search must call reset_navigation_state first.
    double vor2_at(double counter) {
        tokens[token::tick_counter] = counter;
        return call_needle(hsi_vor2_pointer, 0);
    }
};

TEST_F(HsiCallbacks, FoldMovesEverySumOneTurnAwayFromZero) {
    // Sums from zero up gain 360 and negative ones lose 360, with -0.0 counted as zero. Nothing is
    // reduced to a single turn: 719 becomes 1079, and 0 becomes 360.
    const struct {
        double sum, folded;
    } cases[] = {{0, 360}, {-0.0, 360}, {0.25, 360.25}, {359, 719}, {719, 1079}, {-0.5, -360.5}, {-1, -361}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sum);
        EXPECT_EQ(hsi_angle_fold(c.sum), c.folded);
    }
}

TEST_F(HsiCallbacks, CardTurnsAgainstTheHeading) {
    // The negated heading comes back as it is, without the fold the other needles use: 271.5 gives
    // -271.5, not -631.5.
    for (double h : {0.0, 90.0, 271.5, 359.9}) EXPECT_EQ(call_needle(hsi_card, h), -h);
    EXPECT_TRUE(lookups.empty());  // its own variable only
}

TEST_F(HsiCallbacks, HeadingBugAndKnobStandOneDegreeAnticlockwiseOfTheSetting) {
    // The value is bug - heading + 359, then folded. Heading 10 and bug 100 make 449 and so 809;
    // heading 359.5 and bug 0 make -0.5 and so -360.5, the one case here that folds downwards.
    const struct {
        double heading, bug, value;
    } cases[] = {
        {0, 0, 719},         // 359: one degree anticlockwise of the lubber mark
        {359.5, 0, -360.5},  // the sum is -0.5
        {10, 100, 809},      // 449 folded: direction 89
        {0, 1, 720},         // the bug on the lubber mark's right by 0
        {350, 10, 379},      // across north
        {90, 45.5, 674.5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.heading << " " << c.bug);
        // The heading comes from the token and the bug from the element's own variable. The knob
        // has to give the same number as the bug, so a change to one formula needs the same change
        // in the other.
        tokens[token::heading] = c.heading;
        EXPECT_EQ(call_needle(hsi_heading_bug, c.bug), c.value);
        EXPECT_EQ(call_needle(hsi_heading_knob, c.bug), c.value);
    }
}

TEST_F(HsiCallbacks, VorPointerParksAcrossTheCardWithoutAWholeUnitOfSignal) {
    tokens[token::nav1_relative_bearing] = 123.5;
    // The signal is cut to a whole number and compared with zero: 0.9 and -0.9 both become 0 and
    // park the pointer at 90, while -3 counts as signal. 1e12 does not fit in 32 bits and must
    // still count.
    const struct {
        double signal, angle;
        bool bearing_read;
    } cases[] = {{0, 90, false},    {0.9, 90, false},    {-0.9, 90, false}, {1, 123.5, true},
                 {-3, 123.5, true}, {1e12, 123.5, true}, {kNaN, 90, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.signal);
        lookups.clear();
        tokens[token::nav1_signal] = c.signal;
        EXPECT_EQ(call_needle(hsi_vor_pointer, 77), c.angle);
        // While parked, the bearing must not even be looked up. With signal, token 49 is read
        // first and the bearing, 550, after it.
        EXPECT_EQ(tokens_looked_up(), c.bearing_read ? std::vector<int32_t>({49, 550}) : std::vector<int32_t>({49}));
    }
}

TEST_F(HsiCallbacks, Vor2PointerShowsItsBearingWhileItsReceiverHasSignal) {
    tokens[token::nav2_signal] = 0.5;  // not a whole unit: searching
    // Starts a search first, so that the check for 0 at the end shows a real disarming and not the
    // state the fixture began with.
    vor2_at(1000);
    EXPECT_EQ(vor2_search_armed, 1u);
    tokens[token::nav2_signal] = 1;
    tokens[token::nav2_relative_bearing] = 222.25;
    lookups.clear();
    EXPECT_EQ(call_needle(hsi_vor2_pointer, 17), 222.25);  // its own record, not the element's
    // The signal and then the bearing, and nothing more: the tick counter is left alone while
    // there is signal.
    EXPECT_EQ(tokens_looked_up(), (std::vector<int32_t>{58, 59}));
    EXPECT_EQ(vor2_search_armed, 0u);
}

TEST_F(HsiCallbacks, Vor2SearchStepsOnEverySecondCountFromTheCounterItStartsAt) {
    tokens[token::nav2_signal] = 0;
    // The first update arms the search, notes the counter plus 2 and leaves the angle. When the
    // counter equals the awaited number, the angle drops by one degree and the wait moves on by 2:
    // 1000 awaits 1002, and there 0 becomes 359.
    const struct {
        double counter;
        double angle;
        uint32_t awaited;
    } from_1000[] = {{1000, 0, 1002}, {1001, 0, 1002}, {1002, 359, 1004}, {1003, 359, 1004}, {1004, 358, 1006}};
    for (const auto& c : from_1000) {
        SCOPED_TRACE(c.counter);
        EXPECT_EQ(vor2_at(c.counter), c.angle);
        EXPECT_EQ(vor2_search_next_tick, c.awaited);
        EXPECT_EQ(vor2_search_armed, 1u);
    }

    // Clears the angle as well as the armed flag, so this second search starts from 0 again. A
    // counter of 0 must serve as a starting point like any other number.
    reset_navigation_state();
    EXPECT_EQ(vor2_at(0), 0);
    EXPECT_EQ(vor2_search_next_tick, 2u);
    EXPECT_EQ(vor2_at(2), 359);
}

TEST_F(HsiCallbacks, Vor2SearchStaysUnarmedNearTheCountersEndAndStartsAgainAfterTheWrap) {
    tokens[token::nav2_signal] = 0;
    // From these two counts the awaited number would be 65536 or 65537, which the counter does not
    // reach before it wraps to 0. The search therefore stays unarmed, and the next update tries to
    // start it again.
    for (double counter : {65534.0, 65535.0}) {
        SCOPED_TRACE(counter);
        EXPECT_EQ(vor2_at(counter), 0);
        EXPECT_EQ(vor2_search_armed, 0u);
        EXPECT_EQ(vor2_search_next_tick, static_cast<uint32_t>(counter) + 2);
    }
    EXPECT_EQ(vor2_at(0), 0);  // set again, now armed
    EXPECT_EQ(vor2_search_armed, 1u);
    EXPECT_EQ(vor2_at(1), 0);
    EXPECT_EQ(vor2_at(2), 359);
}

TEST_F(HsiCallbacks, Vor2StepAtTheCountersEndAwaitsTwo) {
    tokens[token::nav2_signal] = 0;
    // Unlike the start of a search, a step at the end of the range stays armed and awaits 2,
    // whichever of the two counts it fell on. The next step thus comes four counts after 65534 and
    // three after 65535, not the usual two.
    for (double step_at : {65534.0, 65535.0}) {
        SCOPED_TRACE(step_at);
        reset_navigation_state();
        // Arms at 65532 or 65533, both low enough for the awaited number to be reached before the
        // wrap.
        vor2_at(step_at - 2);  // awaits step_at
        EXPECT_EQ(vor2_at(step_at), 359);
        EXPECT_EQ(vor2_search_next_tick, 2u);
        EXPECT_EQ(vor2_at(0), 359);
        EXPECT_EQ(vor2_at(1), 359);
        EXPECT_EQ(vor2_at(2), 358);
    }
}

TEST_F(HsiCallbacks, Vor2SearchThatMissesItsCountStandsStillUntilTheSignalComesAndGoes) {
    tokens[token::nav2_signal] = 0;
    vor2_at(1000);  // awaits 1002
    // The awaited number is tested for equality, so an update that arrives at 1003 without one at
    // 1002 has missed it, and larger counts do not catch up.
    for (double c : {1001.0, 1003.0, 1004.0, 1006.0, 2000.0}) EXPECT_EQ(vor2_at(c), 0) << c;
    EXPECT_EQ(vor2_at(1002), 359);  // the counter comes round to it

    tokens[token::nav2_signal] = 4;
    // Signal ends the search but keeps its angle. The new search at 5000 shows 359 from the start,
    // not 0, and sets its own wait from the new counter.
    vor2_at(3000);  // signal: disarmed
    tokens[token::nav2_signal] = 0;
    EXPECT_EQ(vor2_at(5000), 359);  // the angle where the last search stopped
    EXPECT_EQ(vor2_search_next_tick, 5002u);
    EXPECT_EQ(vor2_at(5002), 358);
}

TEST_F(HsiCallbacks, Vor2SearchWrapsBelowZeroAndKeepsTurningAnticlockwise) {
    tokens[token::nav2_signal] = 0;
    vor2_at(100);
    double previous = 0;
    for (int step = 1; step <= 400; ++step) {
        const double angle = vor2_at(100 + 2 * step);
        // Starting from two turns keeps the argument positive for all 400 steps: step 1 gives 719,
        // so 359; step 360 gives 360, so 0; step 361 gives 359 again.
        EXPECT_EQ(angle, std::fmod(360.0 * 2 - step, 360.0)) << step;
        EXPECT_GE(angle, 0);
        EXPECT_LT(angle, 360);
        previous = angle;
    }
    // The loop's last angle, 720 - 400 = 320, shows that the search went past a full turn and did
    // not stop at 0.
    EXPECT_EQ(previous, 320);
}

TEST_F(HsiCallbacks, KnobsSendOneEventEachTheCourseKnobToTheSelectedReceiver) {
    // Source 0 means the first receiver and other values, 7 and -1 included, mean the second. The
    // heading knob ignores the source and sends parameter 0, where the course knob sends 1.
    const struct {
        int32_t source;
        MouseHandler handler;
        uint32_t event, parameter;
    } cases[] = {
        {0, hsi_heading_down, event::heading_bug_down, 0}, {1, hsi_heading_down, event::heading_bug_down, 0},
        {0, hsi_heading_up, event::heading_bug_up, 0},     {1, hsi_heading_up, event::heading_bug_up, 0},
        {0, hsi_course_down, event::nav1_course_down, 1},  {0, hsi_course_up, event::nav1_course_up, 1},
        {1, hsi_course_down, event::nav2_course_down, 1},  {1, hsi_course_up, event::nav2_course_up, 1},
        {7, hsi_course_down, event::nav2_course_down, 1},  {-1, hsi_course_up, event::nav2_course_up, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "source " << c.source << " event " << c.event);
        events.clear();
        hsi_source = c.source;
        EXPECT_EQ(c.handler(0xdeadbeef, 3), 1);
        EXPECT_EQ(events, (std::vector<Event>{{c.event, c.parameter}}));
    }
    // Checked after the loop for all the calls together. A knob that read the present course or
    // bug in order to compute a new one would fail here.
    EXPECT_TRUE(lookups.empty());
}

TEST_F(HsiCallbacks, CourseRingAndArrowsStandAtWholeDegreesTheKnobAtTheCourseItself) {
    // The ring cuts the course to whole degrees before adding 359 and folding, and the knob does
    // not: course 90.7 at heading 0 gives 449 and 809 for the ring, 449.7 and 809.7 for the knob.
    // The heading keeps its fraction in both, as -360.5 shows.
    const struct {
        int32_t source;
        double course, heading;
        double ring, knob;
    } cases[] = {
        {0, 0, 359.5, -360.5, -360.5}, {0, 0, 0, 719, 719},     {0, 90.7, 0, 809, 809.7},
        {1, 90.7, 0, 809, 809.7},      {0, 270, 270, 719, 719}, {1, 10, 350, 379, 379},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "source " << c.source << " course " << c.course << " heading " << c.heading);
        hsi_source = c.source;
        // The other receiver's course is a decoy.
        tokens[c.source == 0 ? token::nav1_course : token::nav2_course] = c.course;
        tokens[c.source == 0 ? token::nav2_course : token::nav1_course] = 123;
        tokens[token::heading] = c.heading;
        EXPECT_EQ(call_needle(hsi_course_ring, c.heading), c.ring);
        // Compared with a tolerance because 90.7 has no exact binary form and the sum may differ
        // from 809.7 in its last bits; the ring's whole degrees can be compared exactly.
        EXPECT_NEAR(call_needle(hsi_course_knob, c.heading), c.knob, 1e-9);
        Sprite bar = with_var(hsi_deviation_bar, &Sprite::rotation_var, 0);  // the sprite's own heading is not read
        // The bar lies across the ring and has to turn with it, so the same expected number serves
        // for both.
        EXPECT_EQ(bar.rotation_callback(&bar.header), c.ring);
    }
}

TEST_F(HsiCallbacks, CourseRingReadsANegativeCourseAsAnUnsignedWholeNumber) {
    // Taken as a 32-bit unsigned number, -5 is 4294967296 - 5 = 4294967291. Adding 719 gives
    // 4294968010, which a double holds exactly.
    tokens[token::nav1_course] = -5;
    tokens[token::heading] = 0;
    // 4294967291 + 359 + 360: an unsigned whole number, as the ring has always read it.
    EXPECT_EQ(call_needle(hsi_course_ring, 0), 4294967291.0 + 359 + 360);
}

TEST_F(HsiCallbacks, ToAndFromArrowsLeaveTheWindowUnlessTheirStateIsShown) {
    // State 1 brings the TO arrow to offset 0 and state 2 the FROM arrow; otherwise an arrow
    // stands 127 away, TO on the positive side and FROM on the negative. 258 is 0x102, so code
    // that looked at the low byte alone would take it for 2 and show FROM.
    const struct {
        int32_t state;
        double to, from;
    } cases[] = {{0, 127, -127}, {1, 0, -127}, {2, 127, 0}, {3, 127, -127}, {-1, 127, -127}, {258, 127, -127}};
    for (int32_t source : {0, 1}) {
        hsi_source = source;
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << "source " << source << " state " << c.state);
            tokens[source == 0 ? token::nav1_to_from : token::nav2_to_from] = c.state;
            tokens[source == 0 ? token::nav2_to_from : token::nav1_to_from] = 1;  // decoy
            EXPECT_EQ(hsi_to_arrow.y_callback(&hsi_to_arrow.header), c.to);
            EXPECT_EQ(hsi_from_arrow.y_callback(&hsi_from_arrow.header), c.from);
        }
    }
}

TEST_F(HsiCallbacks, DeviationBarFollowsTheSelectedReceiver) {
    // The offset is the deviation times 0.559055: 127 gives 70.999985 and 63.5 gives half of that.
    // The sign stays that of the deviation here, since the reversal is left to the sprite's
    // x_scale.
    const struct {
        int32_t source;
        double deviation, offset;
    } cases[] = {{0, -127, -70.999985}, {0, 127, 70.999985}, {0, 0, 0}, {1, 63.5, 35.4999925}, {1, -127, -70.999985}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.source << " " << c.deviation);
        hsi_source = c.source;
        tokens[c.source == 0 ? token::nav1_course_deviation : token::nav2_course_deviation] = c.deviation;
        tokens[c.source == 0 ? token::nav2_course_deviation : token::nav1_course_deviation] = 99;
        EXPECT_NEAR(hsi_deviation_bar.x_callback(&hsi_deviation_bar.header), c.offset, 1e-9);
    }
    EXPECT_EQ(hsi_deviation_bar.x_scale, -1.0);  // so -127 is 70.999985 pixels on the gauge
}

TEST_F(HsiCallbacks, GlideslopePointerOffsetsAndItsEndsOfScale) {
    // The pointer needs some signal to leave its rest position; without this line the table would
    // see 61 throughout.
    tokens[token::nav1_signal] = 1;
    // The offset runs from 0 at -120 through 61 at the centre to 123 at 120. It is not symmetric
    // about the centre: 1 already gives 62 while -1 still gives 61, so both signs are listed.
    const struct {
        double glideslope, offset;
    } cases[] = {{0, 61},
                 {120, 123},
                 {-120, 0},
                 {60, 92},
                 {-60, 30},
                 {1, 62},
                 {-1, 61},
                 {0.9, 61},
                 // beyond full scale the pointer stops at the scale's ends
                 {121, 123},
                 {1e12, 123},
                 {-121, 0},
                 {-4e9, 0},
                 {kNaN, 61}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.glideslope);
        tokens[token::nav1_glideslope_deviation] = c.glideslope;
        EXPECT_EQ(hsi_glideslope_pointer.y_callback(&hsi_glideslope_pointer.header), c.offset);
    }
}

TEST_F(HsiCallbacks, GlideslopeTestsTheExactSignalWhileFlagAndPointerTestItsTruncation) {
    // A deviation of 60 gives offset 92, well away from the resting 61, so the tests below can
    // tell a live pointer from one at rest.
    tokens[token::nav1_glideslope_deviation] = 60;
    tokens[token::nav1_relative_bearing] = 33;
    const auto offset = [&] { return hsi_glideslope_pointer.y_callback(&hsi_glideslope_pointer.header); };
    const auto nav_flag = [&] { return hsi_nav_flag.callback(&hsi_nav_flag.header); };

    tokens[token::nav1_signal] = 0.0;
    lookups.clear();
    EXPECT_EQ(offset(), 61);  // at rest whatever token 41 says
    // With a signal of exactly zero the callback stops after the signal token and does not look up
    // the deviation.
    EXPECT_EQ(tokens_looked_up(), std::vector<int32_t>{49});

    // The same half unit is read in two ways. The pointer compares it with zero as it is, while
    // the flag and the VOR pointer cut it to 0 first. Sharing one test between them would change
    // one side or the other.
    tokens[token::nav1_signal] = 0.5;
    EXPECT_EQ(offset(), 92);                         // alive
    EXPECT_EQ(nav_flag(), 1);                        // truncated 0: flag in view
    EXPECT_EQ(call_needle(hsi_vor_pointer, 0), 90);  // truncated 0: parked
}

TEST_F(HsiCallbacks, SecondReceiverHasNoGlideslope) {
    hsi_source = 1;
    // The first receiver is given a strong signal, a full deviation and a valid glideslope, so a
    // callback that fell back on it would return 123 or 1 and fail.
    tokens[token::nav1_signal] = 200;
    tokens[token::nav1_glideslope_deviation] = 120;
    tokens[token::nav1_glideslope_valid] = 1;
    lookups.clear();
    EXPECT_EQ(hsi_glideslope_pointer.y_callback(&hsi_glideslope_pointer.header), 61);
    EXPECT_EQ(hsi_vert_flag.callback(&hsi_vert_flag.header), 0);  // flag in view
    // With the second receiver selected the source decides the answer before anything is read.
    EXPECT_TRUE(lookups.empty());
}

TEST_F(HsiCallbacks, NavFlagShowsBelow256UnitsOfTheSelectedReceiversSignal) {
    // Frame 1 is the flag in view. The signal is cut to a whole number first, so 255.9 counts as
    // 255 and still shows it, and 256 is the first to hide it. The table also pins the hidden
    // frame for negative values and for 1e12.
    const struct {
        double signal, frame;
    } cases[] = {{0, 1}, {0.5, 1}, {255.9, 1}, {256, 0}, {1000, 0}, {-3, 0}, {-1e12, 0}, {1e12, 0}};
    for (int32_t source : {0, 1}) {
        hsi_source = source;
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << "source " << source << " signal " << c.signal);
            tokens[source == 0 ? token::nav1_signal : token::nav2_signal] = c.signal;
            tokens[source == 0 ? token::nav2_signal : token::nav1_signal] = 300 - 300 * c.frame;  // the opposite
            EXPECT_EQ(hsi_nav_flag.callback(&hsi_nav_flag.header), c.frame);
        }
    }
}

TEST_F(HsiCallbacks, VertFlagHidesOnlyForAGlideslopeReportedValid) {
    // The frames run the other way from the NAV flag's: 0 is the flag in view and 1 is hidden. The
    // value must be exactly 1; 0.5 and 2 are not taken as valid.
    const struct { double valid, frame; } cases[] = {{1, 1}, {0, 0}, {0.5, 0}, {2, 0}, {-1, 0}, {kNaN, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.valid);
        tokens[token::nav1_glideslope_valid] = c.valid;
        EXPECT_EQ(hsi_vert_flag.callback(&hsi_vert_flag.header), c.frame);
    }
}

// A string element with a buffer of exactly its characters and the zero, then
// guard bytes that must survive.
class Readout {
public:
    // The element is copied and its text pointer turned to this object's own buffer, so the
    // gauge's real text is not touched. Do not copy a Readout: the copy's element would still
    // write into the first one's buffer.
    explicit Readout(const StringElement& e) : element_(e) {
        // Fills the buffer to the last byte, so there is no terminating zero until the callback
        // writes one. Therefore text() may be used after call() and not before it.
        std::memset(buffer_, '#', sizeof buffer_);
        element_.text = buffer_;
    }
    Readout& vars(double a, double b, double c) {
        var_set_double(element_.vars[0], a);
        var_set_double(element_.vars[1], b);
        var_set_double(element_.vars[2], c);
        return *this;
    }
    double call() { return element_.callback(&element_.header); }
    std::string text() const { return buffer_; }
    bool guard_intact() const {
        // The characters take places 0 to char_count - 1 and the zero takes place char_count, so
        // the guard begins one further on. With three characters, places 4 to 15 must still hold
        // the mark.
        for (int i = element_.char_count + 1; i < static_cast<int>(sizeof buffer_); ++i)
            if (buffer_[i] != '#') return false;
        return true;
    }

private:
    StringElement element_;
    // Has to be longer than the element's characters plus the zero, or no guard bytes would be
    // left to check.
    char buffer_[16];
};

TEST_F(HsiCallbacks, CourseReadoutFormatsByTheValueAndHoldsAtItsEnds) {
    // The fraction is cut off, not rounded: 9.99 prints 009. Below zero the text holds at 000 and
    // from 1000 on at 999, so it keeps its three characters even for 1e300.
    const struct {
        double course;
        const char* text;
    } cases[] = {{5, "005"},    {9.7, "009"}, {9.99, "009"},  {45, "045"},    {99.9, "099"},   {100, "100"},
                 {359, "359"},  {0, "000"},   {999.9, "999"}, {1000, "999"},  {123456, "999"}, {1e300, "999"},
                 {-0.5, "000"}, {-1, "000"},  {-250, "000"},  {-1e300, "000"}};
    for (int32_t source : {0, 1}) {
        hsi_source = source;
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << "source " << source << " course " << c.course);
            Readout r(hsi_course_readout);
            // The course is the first variable for source 0 and the second for source 1. The
            // others hold 7, so reading the wrong one would print 007.
            r.vars(source == 0 ? c.course : 7, source == 0 ? 7 : c.course, 7);
            // Holding at the ends applies to the text alone; the returned value is the course as
            // given, such as 123456 beside the text 999.
            EXPECT_EQ(r.call(), c.course);
            EXPECT_EQ(r.text(), c.text);
            EXPECT_TRUE(r.guard_intact());
        }
    }
}

TEST_F(HsiCallbacks, DistanceReadoutsShowWholeMilesAndTruncatedTenths) {
    // A negative distance, even -0.01, shows dashes in both windows. From 1000 on both hold at
    // their top, so 1234.5 shows 999 and 9, not 5. The double nearest to 2.3 lies just below it,
    // which is why its tenth is cut to 2.
    const struct {
        double miles;
        const char* whole;
        const char* tenths;
    } cases[] = {{12.34, "012", "3"}, {0.05, "000", "0"},  {2.3, "002", "2"},    {999.95, "999", "9"},
                 {-1, "---", "-"},    {-0.01, "---", "-"}, {0, "000", "0"},      {99.99, "099", "9"},
                 {150.5, "150", "5"}, {1000, "999", "9"},  {1234.5, "999", "9"}, {5e9, "999", "9"}};
    for (int32_t source : {0, 1}) {
        hsi_source = source;
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << "source " << source << " miles " << c.miles);
            // The first variable is carried but never read; the other receiver's is a decoy.
            const double a = 77, b = source == 0 ? c.miles : 55, d = source == 0 ? 55 : c.miles;
            Readout whole(hsi_distance_readout), tenths(hsi_distance_tenths_readout);
            // The distance sits one place later than the course does in its readout: second
            // variable for source 0, third for source 1. Both windows get the same three values,
            // as they show parts of one number.
            whole.vars(a, b, d);
            tenths.vars(a, b, d);
            EXPECT_EQ(whole.call(), c.miles);
            EXPECT_EQ(tenths.call(), c.miles);
            EXPECT_EQ(whole.text(), c.whole);
            EXPECT_EQ(tenths.text(), c.tenths);
            EXPECT_TRUE(whole.guard_intact());
            EXPECT_TRUE(tenths.guard_intact());
        }
    }
    EXPECT_TRUE(lookups.empty());  // the readouts read their own variables
}

TEST_F(HsiCallbacks, EveryTokenLookedUpGoesThroughOneRecordShared) {
    tokens = {{token::nav1_signal, 300}, {token::nav2_signal, 0}, {token::heading, 45}};
    for (int32_t source : {0, 1}) {
        hsi_source = source;
        // The VOR2 pointer reads different tokens with and without signal. At 10 it starts a
        // search, at 11 the signal of 5 makes it read the bearing, and at 12 it searches again, so
        // both paths are recorded for both sources.
        for (double counter : {10.0, 11.0, 12.0}) {
            tokens[token::tick_counter] = counter;
            tokens[token::nav2_signal] = counter == 11 ? 5 : 0;  // the bearing, then the search
            // The gauge's own elements are used here, not copies, since the point is which records
            // the callbacks reach for themselves.
            for (Needle* n : {&hsi_vor2_pointer, &hsi_vor_pointer, &hsi_course_knob, &hsi_course_ring, &hsi_heading_bug,
                              &hsi_heading_knob})
                n->callback(&n->header);
            for (Sprite* s : {&hsi_from_arrow, &hsi_to_arrow, &hsi_deviation_bar}) {
                s->rotation_callback(&s->header);
                // A sprite may lack a callback for an axis, so these two are tested for null
                // before the call; the rotation callback is present on all three sprites listed.
                if (s->x_callback) s->x_callback(&s->header);
                if (s->y_callback) s->y_callback(&s->header);
            }
            hsi_glideslope_pointer.y_callback(&hsi_glideslope_pointer.header);
            hsi_nav_flag.callback(&hsi_nav_flag.header);
            hsi_vert_flag.callback(&hsi_vert_flag.header);
        }
    }
    // Groups the addresses of the records by token. A token read through two records would leave
    // two addresses in its set.
    std::map<int32_t, std::set<const ModuleVar*>> records;
    for (const Lookup& l : lookups) records[l.token].insert(l.record);
    // The complete list for both sources together. Since the sets must match exactly, a callback
    // that starts to read a new token, or stops reading one, has to be reflected here.
    const std::set<int32_t> expected = {1, 40, 41, 43, 44, 45, 49, 50, 52, 54, 58, 59, 81, 550};
    std::set<int32_t> seen;
    for (const auto& [token, set] : records) {
        seen.insert(token);
        EXPECT_EQ(set.size(), 1u) << "token " << token << " read through " << set.size() << " records";
    }
    EXPECT_EQ(seen, expected);
    // The heading the bug and the sprites read is the module's record, not an element's.
    EXPECT_EQ(*records[token::heading].begin(), &hsi_heading);
}

}  // namespace
