// The HSI, its source selector and the HSI SEL button in the real WEX.gau under
// Wine: readouts formatted by user32's wsprintfA and bounded to their windows,
// the 359-degree sums, the TO/FROM integers read across the boundary, the VOR 2
// search on the tick counter, and the selector switching the HSI's course knob,
// glideslope and VERT flag.
//
// The module stays loaded for the whole program and keeps its state between
// tests, so each test first brings the selector back to VOR ILS and reads the
// search angle relative to where it finds it.
#include <windows.h>

#include <cmath>
#include <memory>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "host/runtime/host.h"
#include "tests/support/real_module.h"

namespace {

// Element indices in the HSI's frame (0 is the face).
constexpr int kVor2Pointer = 2, kCourseRing = 5, kFromArrow = 6, kToArrow = 7, kDeviationBar = 8, kHeadingBug = 9,
              kGlideslope = 11, kCourse = 12, kMiles = 13, kTenths = 14, kNavFlag = 16, kVertFlag = 17;

// Each test gets a new host with the HSI, the selector and the button, while the module behind
// them keeps its state.
class RealNavigation : public ::testing::Test {
protected:
    void SetUp() override {
        const winkit::Module m = winkit::loaded_module();
        ASSERT_TRUE(m);
        host = std::make_unique<wex::Host>(m.linkage, m.import_table, sizes);
        hsi = host->add_gauge("WEXHSI");
        selector = host->add_gauge("WEXVORTacan");
        button = host->add_gauge("WEXHSISel");
        host->update();
        // A click toggles the selector, so it is sent only when the frame is not already 0; an
        // unconditional click would switch a correct selector away. The update before it makes the
        // frame current, and the one after it lets the HSI follow.
        if (item(selector, 1).icon_frame != 0) host->click(selector, 100, 100);
        host->update();
    }

    // Searches by element_index and not by position, so an element left out of the frame is
    // reported as a failure instead of a neighbour being returned in its place.
    const wex::FrameItem& item(int id, int element) {
        for (const wex::FrameItem& i : host->frame(id).items)
            if (i.element_index == element) return i;
        ADD_FAILURE() << "no element " << element;
        static const wex::FrameItem none;
        return none;
    }

    int module_events(uint32_t event, uint32_t parameter) const {
        return winkit::module_events(host->sim(), event, parameter);
    }

    winkit::NoSizes sizes;
    std::unique_ptr<wex::Host> host;
    int hsi = 0, selector = 0, button = 0;
};

TEST_F(RealNavigation, ReadoutsThroughUser32StayInTheirWindows) {
    // Courses are cut, not rounded, so 9.99 shows 009. Values outside the window stop at 999 or
    // 000.
    const struct {
        double course;
        const char* text;
    } courses[] = {{5, "005"}, {9.99, "009"}, {45, "045"}, {99.9, "099"}, {359, "359"}, {1234, "999"}, {-1, "000"}};
    for (const auto& c : courses) {
        host->sim().set("nav1_course", c.course);
        host->update();
        EXPECT_EQ(item(hsi, kCourse).text, c.text) << c.course;
    }
    // Tenths are cut too: 999.95 stays at 999 and 9 where rounding would carry. 2.3 is stored
    // slightly low, so its fraction times ten falls just under 3 and shows 2. A negative distance
    // gives dashes, not zeros.
    const struct {
        double miles;
        const char* whole;
        const char* tenths;
    } distances[] = {
        {12.34, "012", "3"}, {2.3, "002", "2"}, {999.95, "999", "9"}, {-1, "---", "-"}, {5000, "999", "9"}};
    for (const auto& d : distances) {
        host->sim().set("nav1_dme_distance", d.miles);
        host->update();
        EXPECT_EQ(item(hsi, kMiles).text, d.whole) << d.miles;
        EXPECT_EQ(item(hsi, kTenths).text, d.tenths) << d.miles;
    }
}

TEST_F(RealNavigation, SumsAdd359AndFoldByAWholeTurn) {
    // The bug's sum is bug - heading + 359, and the ring's uses the whole degrees of the course.
    // Positive sums then gain 360 and negative ones lose 360. In the last row 100 - 10 + 359 is
    // 449, giving 809, and 90 - 10 + 359 is 439, giving 799. In the second row -0.5 becomes
    // -360.5.
    const struct {
        double heading, bug, course, bug_value, ring_value;
    } cases[] = {{0, 0, 0, 719, 719}, {359.5, 0, 0, -360.5, -360.5}, {10, 100, 90.7, 809, 799}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.heading);
        host->sim().set("heading", c.heading);
        host->sim().set("heading_bug", c.bug);
        host->sim().set("nav1_course", c.course);
        host->update();
        EXPECT_DOUBLE_EQ(item(hsi, kHeadingBug).value, c.bug_value);
        EXPECT_DOUBLE_EQ(item(hsi, kCourseRing).value, c.ring_value);
        EXPECT_DOUBLE_EQ(item(hsi, 1).value, -c.heading);  // the card
    }
}

TEST_F(RealNavigation, ToFromIntegersAndTheDeviationBar) {
    // A shift of 0 leaves an arrow in its place and 127 either way moves it off. State 3 acts like
    // 0, with neither arrow in place.
    const struct {
        int32_t state;
        double to_shift, from_shift;
    } cases[] = {{0, 127, -127}, {1, 0, -127}, {2, 127, 0}, {3, 127, -127}};
    for (const auto& c : cases) {
        host->sim().set("nav1_to_from", c.state);
        host->update();
        EXPECT_DOUBLE_EQ(item(hsi, kToArrow).shift_y, c.to_shift) << c.state;
        EXPECT_DOUBLE_EQ(item(hsi, kFromArrow).shift_y, c.from_shift) << c.state;
    }
    host->sim().set("nav1_course_deviation", -127);
    host->update();
    // The bar moves against the sign of the deviation, by 0.559055 for each unit: 127 units make
    // 70.999985.
    EXPECT_NEAR(item(hsi, kDeviationBar).shift_x, 70.999985, 1e-9);
}

TEST_F(RealNavigation, Vor2PointerSearchesOnTheTickCounterWithoutSignal) {
    host->sim().set("nav2_signal", 3);
    host->sim().set("nav2_relative_bearing", 200);
    host->update();
    EXPECT_DOUBLE_EQ(item(hsi, kVor2Pointer).value, 200);
    host->sim().set("nav2_signal", 0);
    host->sim().set("tick_counter", 1000);
    host->update();  // awaits 1002
    // Read only after the update at tick 1000, since that update may itself move the pointer.
    // Later values are checked against this one.
    const double start = item(hsi, kVor2Pointer).value;
    host->sim().set("tick_counter", 1001);
    host->update();
    EXPECT_DOUBLE_EQ(item(hsi, kVor2Pointer).value, start);
    host->sim().set("tick_counter", 1002);
    host->update();
    // Each step turns the pointer back one degree. Adding 359 keeps the sum positive, as fmod(-1,
    // 360) would stay -1: a start of 0 goes to 359, then 358.
    EXPECT_DOUBLE_EQ(item(hsi, kVor2Pointer).value, std::fmod(start + 359, 360));
    host->sim().set("tick_counter", 1004);
    host->update();
    EXPECT_DOUBLE_EQ(item(hsi, kVor2Pointer).value, std::fmod(start + 358, 360));
}

TEST_F(RealNavigation, SelectorSwitchesTheCourseKnobGlideslopeAndVertFlag) {
    wex::Simulator& sim = host->sim();
    // These inputs stay unchanged for the whole test, so the differences after the click come from
    // the selector alone.
    sim.set("nav1_signal", 500);
    sim.set("nav1_glideslope_deviation", 60);
    sim.set("nav1_glideslope_valid", 1);
    host->update();
    EXPECT_DOUBLE_EQ(item(hsi, kGlideslope).y, 147 + 92);
    EXPECT_EQ(item(hsi, kVertFlag).icon_frame, 1);
    EXPECT_EQ(item(hsi, kNavFlag).icon_frame, 0);

    EXPECT_EQ(host->click(selector, 100, 100, 0.5).actions, 1);
    host->update();
    EXPECT_EQ(item(selector, 1).icon_frame, 1);
    EXPECT_DOUBLE_EQ(item(hsi, kGlideslope).y, 147 + 61);
    EXPECT_EQ(item(hsi, kVertFlag).icon_frame, 0);
    EXPECT_EQ(item(hsi, kNavFlag).icon_frame, 1);  // the second receiver is silent
    host->click(hsi, 320, 370);
    host->click(hsi, 360, 370);
    EXPECT_EQ(module_events(0x10080, 1), 1);
    EXPECT_EQ(module_events(0x10081, 1), 1);
    // The key log is not cleared, so the counts cover everything since the host was made. Here it
    // shows that the first receiver's course event has not been sent yet.
    EXPECT_EQ(module_events(0x1007e, 1), 0);

    host->click(selector, 100, 100);
    // The same spot that sent 0x10080 now sends 0x1007e. No update is needed between the two
    // clicks.
    host->click(hsi, 320, 370);
    EXPECT_EQ(module_events(0x1007e, 1), 1);
    host->click(hsi, 30, 360);
    EXPECT_EQ(module_events(0x10158, 0), 1);
}

TEST_F(RealNavigation, HsiSelButtonTogglesItsLampOnly) {
    host->update();
    // SetUp does not reset this lamp, so the test expects the opposite of whatever it finds: 0
    // becomes 1 and 1 becomes 0.
    const int before = item(button, 1).icon_frame;
    host->click(button, 100, 100);
    host->update();
    EXPECT_EQ(item(button, 1).icon_frame, 1 - before);
    EXPECT_EQ(item(selector, 1).icon_frame, 0);
    EXPECT_TRUE(host->sim().key_log().empty());
}

}  // namespace
