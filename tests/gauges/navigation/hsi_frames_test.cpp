// The HSI, the source selector and the HSI SEL button as the host runs them:
// their records against the instrument's tables, clicks on the knobs and
// buttons, the selector switching the HSI's source, and the VOR 2 search
// across the tick counter's wrap.
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "navigation_services.h"
#include "sim/events.h"
#include "sim/tokens.h"
#include "tests/support/frames.h"

namespace wex {
namespace {

using Kind = FrameItem::Kind;

// Loads the navigation gauges into a simulated host and checks them in two ways: by comparing
// their static records with expected tables, and by driving them as a panel would. The driven
// tests follow one path: set tokens on the simulator, add gauges by name, click or advance time,
// update, then read the drawn frame by item index. Clicks take effect on the tokens and the key
// log at once, while frames are read after an update. The gauges share module-wide state such as
// hsi_source and vor2_search_angle, so one gauge's click can change what another draws.
class NavigationGauges : public kit::FrameTest {
protected:
    // The state lives in globals that outlast a test. The knob test, for example, ends with the
    // second receiver selected, and without the reset the next test's CRS clicks would turn the
    // wrong course.
    void SetUp() override { reset_navigation_state(); }
    void TearDown() override { reset_navigation_state(); }

    static const FrameItem& item(const Frame& f, int index) { return kit::item(f, index); }

    // Keeps the order of sending and drops the parameters. The log keeps growing until
    // clear_key_log, so clear it first when only the latest clicks matter.
    std::vector<uint32_t> events_sent() const {
        std::vector<uint32_t> e;
        for (const KeyEventRecord& r : host.sim().key_log()) e.push_back(r.event);
        return e;
    }
};

TEST_F(NavigationGauges, HsiElementsInDrawingOrder) {
    struct Row {
        int32_t kind, bitmap, x, y, offset_x, offset_y;
        uint32_t flags;
        std::vector<int32_t> tokens;  // embedded, tokens 0 left out
    };
    // The position of a row matters beyond this test: the others read frame items by the same
    // zero-based index, 2 for the VOR 2 pointer, 11 for the glideslope pointer, 12 for the course
    // readout and 17 for the VERT flag. Adding or moving an element means changing those numbers
    // too.
    const Row rows[] = {
        {0, 0x1110, 0, 0, 0, 0, 0x1, {}},           {1, 0x1113, 201, 211, 111, 111, 0x1, {81}},
        {1, 0x111e, 201, 211, 16, 113, 0x3, {59}},  {1, 0x111f, 201, 211, 16, 113, 0x3, {81}},
        {1, 0x1112, 346, 367, 26, 26, 0x3, {81}},   {1, 0x1111, 201, 211, 90, 90, 0x3, {81}},
        {6, 0x1122, 0, 0, 201, 211, 0x3, {81}},     {6, 0x1120, 0, 0, 201, 211, 0x3, {81}},
        {6, 0x1116, 0, 0, 201, 211, 0x3, {81}},     {1, 0x1114, 201, 211, 16, 112, 0x3, {855}},
        {1, 0x1115, 49, 362, 26, 26, 0x3, {855}},   {3, 0x1118, 57, 147, 0, 0, 0x3, {41}},
        {2, -1, 273, 64, 0, 0, 0x7, {45, 54}},      {2, -1, 62, 60, 0, 0, 0x7, {372, 31, 35}},
        {2, -1, 132, 60, 0, 0, 0x7, {372, 31, 35}}, {4, 0x1119, 183, 195, 0, 0, 0x2a3, {}},
        {4, 0x111a, 339, 155, 0, 0, 0x2a3, {}},     {4, 0x111c, 56, 154, 0, 0, 0x2a3, {}},
    };
    std::vector<ElementHeader*> chain;
    walk_elements(&hsi_gauge, [&](ElementHeader* e, int) { chain.push_back(e); });
    // Fatal on purpose, because the loop below indexes rows by the chain's length and a longer
    // chain would read past the array.
    ASSERT_EQ(chain.size(), std::size(rows));
    for (size_t i = 0; i < chain.size(); ++i) {
        // Failures count elements from 1, so element 12 in a message is rows[11] and frame item
        // 11.
        SCOPED_TRACE(testing::Message() << "element " << i + 1);
        const ElementHeader& e = *chain[i];
        const Row& r = rows[i];
        EXPECT_EQ(e.kind, r.kind);
        EXPECT_EQ(e.bitmap_id, r.bitmap);
        EXPECT_EQ(e.position_x, r.x);
        EXPECT_EQ(e.position_y, r.y);
        EXPECT_EQ(e.offset_x, r.offset_x);
        EXPECT_EQ(e.offset_y, r.offset_y);
        EXPECT_EQ(e.image_flags, r.flags);
        EXPECT_EQ(e.gauge, &hsi_gauge);
        std::vector<int32_t> tokens;
        for (ModuleVar* v : embedded_vars(chain[i]))
            if (v->token) tokens.push_back(v->token);
        EXPECT_EQ(tokens, r.tokens);
        // The kind has to be tested before the cast, since only a needle record has the fields
        // read here.
        if (e.kind == kNeedle) {
            const Needle& n = *reinterpret_cast<const Needle*>(&e);
            EXPECT_EQ(n.max_degrees_per_tick, 18);
            EXPECT_EQ(n.table, nullptr);
            EXPECT_NE(n.callback, nullptr);
        }
    }
    EXPECT_EQ(chain.back()->next, nullptr);

    // Scales, frames and the readouts' looks.
    for (const Sprite* s : {&hsi_from_arrow, &hsi_to_arrow, &hsi_deviation_bar}) {
        // The three course sprites share one callback and one scale, which keeps the arrows and
        // the bar turning together.
        EXPECT_EQ(s->rotation_scale, -1.0);
        EXPECT_EQ(s->texture_scale_x, 1.0f);
        EXPECT_EQ(s->texture_scale_y, 1.0f);
        EXPECT_EQ(s->rotation_callback, hsi_course_sprite_rotation);
    }
    EXPECT_EQ(hsi_from_arrow.y_scale, 1.0);
    EXPECT_EQ(hsi_to_arrow.y_scale, 1.0);
    EXPECT_EQ(hsi_deviation_bar.x_scale, -1.0);
    EXPECT_EQ(hsi_glideslope_pointer.y_scale, 1.0);
    EXPECT_EQ(hsi_glideslope_pointer.x_scale, 0.0);
    EXPECT_EQ(hsi_glideslope_pointer.x_callback, nullptr);
    EXPECT_EQ(hsi_aircraft.frame_count, 1);
    EXPECT_EQ(hsi_aircraft.callback, nullptr);
    // Two frames let a flag be shown or hidden: frame 0 is in view and frame 1 hides it, as the
    // selector test checks for VERT.
    EXPECT_EQ(hsi_nav_flag.frame_count, 2);
    EXPECT_EQ(hsi_vert_flag.frame_count, 2);
    // The distance is split over two boxes, three characters and then one, and both rows above
    // embed the same three tokens.
    const struct {
        const StringElement* s;
        int w, h, chars;
        uint32_t format;
    } strings[] = {{&hsi_course_readout, 72, 32, 3, 0x25},
                   {&hsi_distance_readout, 70, 35, 3, 0x26},
                   {&hsi_distance_tenths_readout, 25, 35, 1, 0x26}};
    for (const auto& c : strings) {
        EXPECT_EQ(c.s->box_width, c.w);
        EXPECT_EQ(c.s->box_height, c.h);
        EXPECT_EQ(c.s->char_count, c.chars);
        EXPECT_EQ(c.s->format_flags, c.format);
        EXPECT_EQ(c.s->text_colour, 0x0080ffu);
        EXPECT_EQ(c.s->background_colour, 0u);
        EXPECT_EQ(c.s->highlight_colour, 0x5c5c5cu);
        EXPECT_STREQ(c.s->font_face, "Quartz");
        EXPECT_EQ(c.s->font_weight, 700);
        EXPECT_EQ(c.s->char_set, 1);
    }
}

TEST_F(NavigationGauges, MouseRectanglesOfTheThreeGauges) {
    struct Child {
        int x, y, w, h, cursor;
        uint32_t flags;
    };
    // Children are listed in record order. For each HSI knob the left half comes first with cursor
    // 2, the down arrow, then the right half with cursor 1, the up arrow.
    const struct {
        const GaugeHeader* gauge;
        int parent_w, parent_h;
        std::vector<Child> children;
    } gauges[] = {
        {&hsi_gauge,
         100,
         80,
         {{18, 331, 26, 62, 2, 0x20200000},
          {54, 331, 26, 62, 1, 0x20200000},
          {312, 336, 26, 62, 2, 0x20200000},
          {348, 336, 26, 62, 1, 0x20200000}}},
        {&vor_tacan_gauge, 38, 18, {{0, 0, 198, 198, 5, 0x20000000}}},
        {&hsi_sel_gauge, 38, 18, {{0, 0, 198, 198, 5, 0x20000000}}},
    };
    for (const auto& g : gauges) {
        SCOPED_TRACE(g.gauge->name);
        const MouseRect* r = g.gauge->mouse_rects;
        // The outer parent stays open around everything: records 0 and 1 open two parents, record
        // 2 closes the inner one, and the children start at 3. With the HSI's four children they
        // fill 3 to 6, record 7 closes the outer parent and record 8 ends the table.
        ASSERT_EQ(r[0].kind, kMouseParent);
        EXPECT_EQ(r[0].help_id, 0xab36u);
        EXPECT_EQ(r[1].kind, kMouseParent);
        EXPECT_EQ(r[1].width, g.parent_w);
        EXPECT_EQ(r[1].height, g.parent_h);
        EXPECT_EQ(r[1].help_id, 0xab36u);
        EXPECT_EQ(r[2].kind, kMouseEndParent);
        for (size_t i = 0; i < g.children.size(); ++i) {
            const MouseRect& c = r[3 + i];
            const Child& want = g.children[i];
            EXPECT_EQ(c.kind, kMouseChild);
            EXPECT_EQ(c.x, want.x);
            EXPECT_EQ(c.y, want.y);
            EXPECT_EQ(c.width, want.w);
            EXPECT_EQ(c.height, want.h);
            EXPECT_EQ(c.cursor, want.cursor);
            EXPECT_EQ(c.mouse_flags, want.flags);
            EXPECT_EQ(c.help_id, 0u);
            // No event is attached to the rectangle itself; the handler does the work.
            EXPECT_EQ(c.event_id, 0u);
            EXPECT_NE(c.handler, nullptr);
        }
        EXPECT_EQ(r[3 + g.children.size()].kind, kMouseEndParent);
        EXPECT_EQ(r[4 + g.children.size()].kind, kMouseEnd);
    }
}

TEST_F(NavigationGauges, KnobsTurnTheBugAndTheSelectedCourseWhileHeld) {
    Simulator& sim = host.sim();
    sim.set(token::heading_bug, 100);
    sim.set(token::nav1_course, 0);
    sim.set(token::nav2_course, 200);
    const int hsi = host.add_gauge("WEXHSI");
    EXPECT_EQ(host.click(hsi, 60, 360, 1.0).actions, 10);  // HDG right half, held a second
    EXPECT_EQ(sim.value(token::heading_bug), 110);
    // A click with no duration acts once, 110 to 109. The held counts fit one action at the press
    // and another every tenth of a second: 0.25 seconds gives three and 0.45 gives five.
    host.click(hsi, 30, 360);
    EXPECT_EQ(sim.value(token::heading_bug), 109);
    host.click(hsi, 320, 370, 0.25);  // CRS left half: 0 -> 359 -> 358 -> 357
    EXPECT_EQ(sim.value(token::nav1_course), 357);
    EXPECT_EQ(sim.value(token::nav2_course), 200);
    const int selector = host.add_gauge("WEXVORTacan");
    host.click(selector, 100, 100);  // VOR2: the CRS knob now turns the second receiver's course
    host.click(hsi, 360, 370, 0.45);
    EXPECT_EQ(sim.value(token::nav2_course), 205);
    EXPECT_EQ(sim.value(token::nav1_course), 357);
    EXPECT_EQ(host.cursor(hsi, 320, 370), kCursorDownArrow);
    EXPECT_EQ(host.cursor(hsi, 360, 370), kCursorUpArrow);
    // This point lies outside all four knob halves.
    EXPECT_EQ(host.cursor(hsi, 200, 200), kCursorNone);
}

TEST_F(NavigationGauges, SelectorSwitchesTheHsisCourseKnobGlideslopeAndVertFlag) {
    Simulator& sim = host.sim();
    sim.set(token::nav1_signal, 500);
    sim.set(token::nav1_glideslope_deviation, 60);
    sim.set(token::nav1_glideslope_valid, 1);
    sim.set(token::nav1_course, 90);
    sim.set(token::nav2_course, 180);
    const int hsi = host.add_gauge("WEXHSI");
    const int selector = host.add_gauge("WEXVORTacan");
    const int button = host.add_gauge("WEXHSISel");
    host.update();
    EXPECT_EQ(item(host.frame(selector), 1).icon_frame, 0);
    EXPECT_EQ(item(host.frame(hsi), 11).y, 147 + 92);    // alive at 60
    EXPECT_EQ(item(host.frame(hsi), 17).icon_frame, 1);  // VERT hidden
    EXPECT_EQ(item(host.frame(hsi), 12).text, "090");

    // The selector goes to the second receiver and back, so the last phase must restore the first
    // picture. The first receiver's glideslope tokens stay set throughout, yet with source 1 the
    // pointer leaves 92 for 61 and the VERT flag comes into view.
    const struct {
        int32_t source;
        uint32_t down, up;
        double glideslope_y;
        int vert_frame;
        const char* course;
    } phases[] = {{1, event::nav2_course_down, event::nav2_course_up, 147 + 61, 0, "180"},
                  {0, event::nav1_course_down, event::nav1_course_up, 147 + 92, 1, "090"}};
    for (const auto& p : phases) {
        SCOPED_TRACE(p.source);
        EXPECT_EQ(host.click(selector, 100, 100, 1.0).actions, 1);  // held, acts once
        // The source changes in the click itself; the drawn frames need the update that follows.
        EXPECT_EQ(hsi_source, p.source);
        host.update();
        EXPECT_EQ(item(host.frame(selector), 1).icon_frame, p.source);
        EXPECT_EQ(item(host.frame(button), 1).icon_frame, 0);  // untouched
        EXPECT_EQ(item(host.frame(hsi), 11).y, p.glideslope_y);
        EXPECT_EQ(item(host.frame(hsi), 17).icon_frame, p.vert_frame);
        EXPECT_EQ(item(host.frame(hsi), 12).text, p.course);
        // Without this the second phase would also find the first phase's two events and the
        // comparison would fail.
        sim.clear_key_log();
        host.click(hsi, 320, 370);
        host.click(hsi, 360, 370);
        EXPECT_EQ(events_sent(), (std::vector<uint32_t>{p.down, p.up}));
        for (const KeyEventRecord& r : sim.key_log()) EXPECT_EQ(r.parameter, 1u);
    }
}

TEST_F(NavigationGauges, HsiSelButtonTogglesOnlyItsOwnLamp) {
    const int button = host.add_gauge("WEXHSISel");
    const int selector = host.add_gauge("WEXVORTacan");
    // Three clicks cover on, off and on again. Each is held half a second, and a repeating action
    // would show up in the action count.
    for (int expected : {1, 0, 1}) {
        EXPECT_EQ(host.click(button, 50, 50, 0.5).actions, 1);
        host.update();
        EXPECT_EQ(item(host.frame(button), 1).icon_frame, expected);
        EXPECT_EQ(item(host.frame(button), 1).bitmap, 0x116a + expected);
        EXPECT_EQ(item(host.frame(selector), 1).icon_frame, 0);
        EXPECT_EQ(hsi_source, 0);
    }
    // The lamp is the module's own state, so no key event reaches the simulator.
    EXPECT_TRUE(host.sim().key_log().empty());
}

TEST_F(NavigationGauges, TwoSelectorsShowTheSameLegend) {
    const int a = host.add_gauge("WEXVORTacan");
    const int b = host.add_gauge("WEXVORTacan");
    // Only the second instance is clicked, yet both must change, because the selection is held
    // once for the module and not per gauge.
    host.click(b, 10, 10);
    host.update();
    EXPECT_EQ(item(host.frame(a), 1).bitmap, 0x116f);
    EXPECT_EQ(item(host.frame(b), 1).bitmap, 0x116f);
}

TEST_F(NavigationGauges, Vor2PointerSearchesOnAcrossTheTickCountersWrap) {
    Simulator& sim = host.sim();
    sim.set(token::nav2_signal, 0);
    // 36 counts short of the wrap at 65536, which is two seconds at 18 counts a second, so the
    // third second runs on the far side.
    sim.set(token::tick_counter, 65500);
    const int hsi = host.add_gauge("WEXHSI");
    host.update();
    // 18 counts a second, one degree per two counts: 9 degrees a second either
    // side of the wrap (the armed search awaits 2 after it).
    host.advance(3);
    EXPECT_EQ(sim.value(token::tick_counter), 65554 - 65536);
    const double searched = vor2_search_angle;
    // The angle counts down from 0: three seconds at 9 degrees make 27, which wraps to 333.
    EXPECT_NEAR(searched, 360 - 27, 1.5);
    host.advance(2);
    // Two more seconds take it to about 315, which shows that the search keeps its pace after the
    // wrap.
    EXPECT_NEAR(vor2_search_angle, searched - 18, 1.5);
    // The needle follows at up to 18 degrees per update: it shows the search angle.
    EXPECT_NEAR(std::fmod(item(host.frame(hsi), 2).angle + 720, 360), vor2_search_angle, 1e-9);

    // With a signal the pointer leaves the search angle for the bearing. From about 315 to 30 is
    // 75 degrees the short way, five updates at 18 degrees each, so it needs time to arrive before
    // the check.
    sim.set(token::nav2_signal, 400);
    sim.set(token::nav2_relative_bearing, 30);
    host.advance(1);
    EXPECT_NEAR(std::fmod(item(host.frame(hsi), 2).angle + 720, 360), 30, 1e-9);
}

}  // namespace
}  // namespace wex
