// The mouse: hit tests in list order, single and repeating clicks, handler or
// key event, cursor shapes.
#include <gtest/gtest.h>

#include "tests/support/fixture_gauges.h"
#include "host/runtime/host.h"

namespace {

class Mouse : public ::testing::Test {
protected:
    void SetUp() override {
        fixture::handler_a_calls = 0;
        fixture::handler_b_calls = 0;
        id = host.add_gauge("FixMouse");
    }
    int heading_bug_events() const {
        int n = 0;
        for (const auto& r : host.sim().key_log())
            if (r.event == 0x10157 && r.source == wex::EventSource::Mouse) ++n;
        return n;
    }
    fixture::Sizes sizes;
    wex::Host host{&fixture::linkage, &ImportTable, sizes};
    int id = 0;
};

TEST_F(Mouse, GapBetweenRectanglesDoesNothing) {
    const wex::ClickResult r = host.click(id, 35, 15, 1.0);
    EXPECT_FALSE(r.hit);
    EXPECT_EQ(r.actions, 0);
    EXPECT_TRUE(host.sim().key_log().empty());
    EXPECT_EQ(fixture::handler_a_calls + fixture::handler_b_calls, 0);
    EXPECT_EQ(host.cursor(id, 35, 15), -1);
    // Right and bottom edges are outside: (10,10) 20x20 covers x 10..29.
    EXPECT_FALSE(host.click(id, 30, 15).hit);
    EXPECT_TRUE(host.click(id, 29, 29).hit);
}

TEST_F(Mouse, OverlapGoesToTheFirstInListOrder) {
    const wex::ClickResult r = host.click(id, 55, 15);
    EXPECT_EQ(r.rect, 4);  // the second child, after parent, parent, end of parent
    EXPECT_EQ(heading_bug_events(), 1);
    EXPECT_EQ(fixture::handler_b_calls, 0);
    EXPECT_EQ(host.cursor(id, 55, 15), 1);
    host.click(id, 65, 15);  // past the first one's right edge: the second
    EXPECT_EQ(fixture::handler_b_calls, 1);
    EXPECT_EQ(host.cursor(id, 65, 15), 2);
}

TEST_F(Mouse, HoldRepeatsAtTenPerSecondSingleClickActsOnce) {
    const double t0 = host.time();
    const wex::ClickResult held = host.click(id, 45, 15, 1.0);
    EXPECT_EQ(held.actions, 10);  // at 0, 0.1, ... 0.9 s
    EXPECT_EQ(heading_bug_events(), 10);
    EXPECT_DOUBLE_EQ(host.sim().value(855), 10);
    EXPECT_NEAR(host.time() - t0, 1.0, 1e-9);  // the hold took simulated time

    const wex::ClickResult single = host.click(id, 15, 15, 1.0);
    EXPECT_EQ(single.actions, 1);
    EXPECT_EQ(fixture::handler_a_calls, 1);

    EXPECT_EQ(host.click(id, 65, 15).actions, 1);  // a repeating one, not held
    EXPECT_EQ(host.click(id, 65, 15, 0.35).actions, 4);
}

TEST_F(Mouse, HandlerOrKeyEventAndFlagsThatDoNotMatch) {
    host.click(id, 15, 15);  // handler: the module acts, the simulator sends nothing
    EXPECT_EQ(fixture::handler_a_calls, 1);
    EXPECT_TRUE(host.sim().key_log().empty());

    host.click(id, 45, 15);  // no handler: the simulator sends the rectangle's event
    ASSERT_EQ(host.sim().key_log().size(), 1u);
    EXPECT_EQ(host.sim().key_log()[0].event, 0x10157u);
    EXPECT_EQ(host.sim().key_log()[0].source, wex::EventSource::Mouse);

    const wex::ClickResult r = host.click(id, 15, 45);  // flags 0: hit, but no left click
    EXPECT_TRUE(r.hit);
    EXPECT_EQ(r.actions, 0);
    EXPECT_EQ(fixture::handler_b_calls, 0);
}

// When something next falls due: the next tick, or a held button's next
// repeat when that comes first (what the live window sleeps until).
TEST_F(Mouse, NextDueIsTheNextTickOrAHeldButtonsRepeat) {
    EXPECT_NEAR(host.next_due(), 1.0 / 18, 1e-12);
    host.advance(0.03);  // between ticks: still the first
    EXPECT_NEAR(host.next_due(), 1.0 / 18, 1e-12);
    host.advance(0.03);
    EXPECT_NEAR(host.next_due(), 2.0 / 18, 1e-12);
    host.press(id, 45, 15);  // a repeating rectangle, acted at once, at 0.06 s
    EXPECT_NEAR(host.next_due(), 2.0 / 18, 1e-12);
    host.advance(0.06);  // past the second tick: the repeat at 0.16 s comes before the third at 0.1667 s
    EXPECT_NEAR(host.next_due(), 0.16, 1e-12);
    host.release();
    EXPECT_NEAR(host.next_due(), 3.0 / 18, 1e-12);
    host.set_tick_rate(10);  // ticks counted afresh from now
    EXPECT_NEAR(host.next_due(), 0.12 + 0.1, 1e-12);
}

TEST_F(Mouse, UpdatesContinueWhileHeld) {
    host.click(id, 45, 15, 1.0);
    EXPECT_EQ(host.service_log().element_list_calls[static_cast<int>(wex::ElementListOpKind::Update)], 18);
}

}  // namespace
