// The control heads' records as the simulator reads them: each head's chain of
// elements (kind, bitmap, place, variables, box, colours, font, flags and
// callback) and its child mouse rectangles, against the heads' own tables.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "gauges/heads/heads.h"

namespace {

// Walks the static records of the five control heads and compares them field by field with tables
// written out here, without running a host or calling a callback. One test follows each gauge's
// linked chain of elements, and the other its flat array of mouse rectangles. Both check the count
// before they index, and the chain test checks an element's kind before casting it. Order is part
// of what is tested: table rows must stand in the order of the records. A change to a head's
// layout therefore needs the same change here.
struct Readout {
    int32_t x, y, w, h;
    int32_t tokens[3];
    int32_t chars;
    uint32_t colour;
    ValueCallback callback;
};

// The background comes first and is checked apart from the strings, so readouts leaves it out. The
// autothrottle's light is not listed here either; it has its own checks after the loop.
struct HeadRecords {
    const char* name;
    GaugeHeader* gauge;
    int32_t background;
    std::vector<Readout> readouts;  // the strings, in chain order after the background
};

// Starts at the head of element_list and follows the first entry of each next list. A null next,
// or a null first entry, ends the chain.
std::vector<const ElementHeader*> chain(const GaugeHeader* g) {
    std::vector<const ElementHeader*> out;
    for (const ElementHeader* e = g->element_list[0]; e; e = e->next ? e->next[0] : nullptr) out.push_back(e);
    return out;
}

TEST(HeadsRecords, ElementChains) {
    const uint32_t nav = 0x0080ff, tacan = 0x00b5ef, at = 0xa59411;
    // A readout's three token columns are its variable slots in order, with 0 for none. The ADF's
    // tenths readout fills all three slots, 61, 16 and 18, while the others have 335 in the
    // second.
    const HeadRecords heads[] = {
        {"WEX_NAV1",
         &nav1_gauge,
         0x1124,
         {{55, 60, 280, 80, {24, 335, 0}, 6, nav, nav_frequency_text},
          {55, 145, 280, 80, {872, 335, 0}, 6, nav, nav_frequency_text}}},
        {"WEX_NAV2",
         &nav2_gauge,
         0x1125,
         {{55, 60, 280, 80, {27, 335, 0}, 6, nav, nav_frequency_text},
          {55, 145, 280, 80, {873, 335, 0}, 6, nav, nav_frequency_text}}},
        {"WEXTacan",
         &tacan_gauge,
         0x1126,
         {{182, 80, 150, 60, {0, 335, 0}, 4, tacan, tacan_active_text},
          {182, 140, 150, 60, {0, 335, 0}, 4, tacan, tacan_standby_text}}},
        {"WEXADF",
         &adf_gauge,
         0x1186,
         {{102, 145, 188, 80, {16, 335, 0}, 4, nav, adf_frequency_text},
          {55, 145, 46, 80, {18, 335, 0}, 1, nav, adf_thousands_text},
          {290, 145, 46, 80, {61, 16, 18}, 1, nav, adf_tenths_text}}},
        {"WEXAutoThrottle",
         &autothrottle_gauge,
         0x1178,
         {{83, 71, 44, 28, {0, 335, 0}, 3, at, autothrottle_preset_text},
          {83, 8, 44, 28, {0, 335, 0}, 3, at, autothrottle_target_text}}},
    };
    for (const HeadRecords& h : heads) {
        SCOPED_TRACE(h.name);
        EXPECT_STREQ(h.gauge->name, h.name);
        const auto elements = chain(h.gauge);
        const size_t extra = h.gauge == &autothrottle_gauge ? 1 : 0;  // the light, topmost
        // Must stop the test on a mismatch, since the elements are indexed below. The ADF has 1 +
        // 3 = 4 elements, and the autothrottle also has 4, from 1 + 2 and its light.
        ASSERT_EQ(elements.size(), 1 + h.readouts.size() + extra);
        EXPECT_EQ(elements[0]->kind, kStaticImage);
        EXPECT_EQ(elements[0]->bitmap_id, h.background);
        EXPECT_EQ(elements[0]->image_flags, 0x1u);
        for (size_t i = 0; i < h.readouts.size(); ++i) {
            SCOPED_TRACE(i + 1);
            const Readout& r = h.readouts[i];
            ASSERT_EQ(elements[i + 1]->kind, kString);
            // The cast relies on the kind asserted just before and on the header being the first
            // member of StringElement.
            const auto* s = reinterpret_cast<const StringElement*>(elements[i + 1]);
            EXPECT_EQ(s->header.bitmap_id, -1);
            EXPECT_EQ(s->header.position_x, r.x);
            EXPECT_EQ(s->header.position_y, r.y);
            EXPECT_EQ(s->box_width, r.w);
            EXPECT_EQ(s->box_height, r.h);
            for (int k = 0; k < 3; ++k) EXPECT_EQ(s->vars[k].token, r.tokens[k]) << k;
            EXPECT_EQ(s->char_count, r.chars);
            EXPECT_EQ(s->text_colour, r.colour);
            EXPECT_EQ(s->background_colour, 0u);
            EXPECT_EQ(s->highlight_colour, 0x5c5c5cu);
            EXPECT_STREQ(s->font_face, "QUARTZ");
            EXPECT_EQ(s->font_weight, 400);
            EXPECT_EQ(s->char_set, 1);
            EXPECT_EQ(s->format_flags, 0x25u);
            EXPECT_EQ(s->header.image_flags, 0x6u);
            EXPECT_EQ(s->callback, r.callback);
            // The record has no text buffer of its own; one must be supplied before the callback
            // writes. The records are global, so a buffer pointer left behind by another test in
            // the same program would also show here.
            EXPECT_EQ(s->text, nullptr);
        }
    }
    // The autothrottle's engaged light: two frames from 0x1179, no variable.
    const auto elements = chain(&autothrottle_gauge);
    // The light is the last element in the chain, and the cast below depends on its kind, so a
    // wrong kind stops the test here.
    ASSERT_EQ(elements.back()->kind, kIcon);
    const auto* light = reinterpret_cast<const Icon*>(elements.back());
    EXPECT_EQ(light->header.bitmap_id, 0x1179);
    EXPECT_EQ(light->header.position_x, 50);
    EXPECT_EQ(light->header.position_y, 12);
    EXPECT_EQ(light->frame_count, 2);
    EXPECT_EQ(light->var.token, 0);
    EXPECT_EQ(light->header.image_flags, 0x2a3u);
    EXPECT_EQ(light->callback, autothrottle_control);
    // These two heads act at start-up: NAV1 sends its frequencies back and the TACAN tunes the
    // second receiver to 17X.
    EXPECT_EQ(nav1_gauge.gauge_callback, nav1_gauge_callback);
    EXPECT_EQ(tacan_gauge.gauge_callback, tacan_gauge_callback);
}

// A row names either a handler, with event 0, or an event with a null handler. Both fields are
// compared, so a record that had both would fail.
struct Child {
    int32_t x, y, w, h, cursor;
    uint32_t flags;
    uint32_t event;        // for a child without a handler
    MouseHandler handler;  // or null
};

// Expects a fixed frame around the children: an outer parent, a 38 by 18 parent closed at once,
// the children, the outer parent's end and the end of the list. That makes five records besides
// the children, so the ADF's eight spots need 13.
void expect_children(const GaugeHeader* g, uint32_t help_id, const std::vector<Child>& want) {
    // The records as laid out, up to and with the end of the list.
    std::vector<const MouseRect*> rects;
    // The bound keeps the walk from running on if the end record is missing. A list that is too
    // short fails the size check; one that is too long fills the bound and fails the last check,
    // because its final record is not kMouseEnd.
    for (const MouseRect* r = g->mouse_rects; rects.size() < want.size() + 5; ++r) {
        rects.push_back(r);
        if (r->kind == kMouseEnd) break;
    }
    ASSERT_EQ(rects.size(), want.size() + 5);
    EXPECT_EQ(rects[0]->kind, kMouseParent);
    EXPECT_EQ(rects[0]->help_id, help_id);
    EXPECT_EQ(rects[1]->kind, kMouseParent);
    EXPECT_EQ(rects[1]->width, 38);
    EXPECT_EQ(rects[1]->height, 18);
    EXPECT_EQ(rects[1]->help_id, help_id);
    EXPECT_EQ(rects[2]->kind, kMouseEndParent);
    for (size_t i = 0; i < want.size(); ++i) {
        SCOPED_TRACE(i + 1);
        // The children start at index 3, after the two parents and the inner parent's end.
        const MouseRect* r = rects[3 + i];
        const Child& c = want[i];
        EXPECT_EQ(r->kind, kMouseChild);
        EXPECT_EQ(r->x, c.x);
        EXPECT_EQ(r->y, c.y);
        EXPECT_EQ(r->width, c.w);
        EXPECT_EQ(r->height, c.h);
        EXPECT_EQ(r->cursor, c.cursor);
        EXPECT_EQ(r->help_id, 0u);
        EXPECT_EQ(r->mouse_flags, c.flags);
        EXPECT_EQ(r->event_id, c.event);
        EXPECT_EQ(r->handler, c.handler);
        EXPECT_EQ(r->handler_data, 0u);
    }
    EXPECT_EQ(rects[3 + want.size()]->kind, kMouseEndParent);
    EXPECT_EQ(rects[4 + want.size()]->kind, kMouseEnd);
}

TEST(HeadsRecords, MouseRectangles) {
    // The two flag words differ in the bit 0x00200000. With it a held button repeats the spot's
    // action; without it a hold counts once, however long it lasts.
    const uint32_t one = 0x20000000, repeat = 0x20200000;
    {
        SCOPED_TRACE("WEX_NAV1");
        // Cursor 1 is the up arrow, 2 the down arrow and 5 the hand. The down spot of each pair
        // comes before the up spot in the records, so the rows do too.
        expect_children(&nav1_gauge, 0xa715,
                        {{86, 222, 100, 30, 2, one, 0, nav1_whole_down},
                         {86, 186, 100, 30, 1, one, 0, nav1_whole_up},
                         {239, 222, 100, 30, 2, one, 0, nav1_fraction_down},
                         {239, 186, 100, 30, 1, one, 0, nav1_fraction_up},
                         {353, 84, 97, 124, 5, one, 0, nav1_transfer}});
    }
    {
        SCOPED_TRACE("WEX_NAV2");
        expect_children(&nav2_gauge, 0xa717,
                        {{86, 222, 100, 30, 2, one, 0, nav2_whole_down},
                         {86, 186, 100, 30, 1, one, 0, nav2_whole_up},
                         {239, 222, 100, 30, 2, one, 0, nav2_fraction_down},
                         {239, 186, 100, 30, 1, one, 0, nav2_fraction_up},
                         {353, 84, 97, 124, 5, one, 0, nav2_transfer}});
    }
    {
        SCOPED_TRACE("WEXTacan");
        // The two half-step spots overlap: the up spot covers x 299 to 334 and the down spot 265
        // to 300. The up spot comes first in the list and takes clicks on the shared columns 299
        // and 300, so swapping these rows in the records would change what a click there does.
        expect_children(&tacan_gauge, 0xa715,
                        {{299, 220, 36, 33, 1, repeat, 0, tacan_half_step_up},
                         {230, 219, 24, 33, 1, repeat, 0, tacan_channel_up},
                         {265, 220, 36, 33, 2, repeat, 0, tacan_half_step_down},
                         {204, 220, 24, 33, 2, repeat, 0, tacan_channel_down},
                         {61, 300, 47, 56, 5, repeat, 0, tacan_transfer}});
    }
    {
        SCOPED_TRACE("WEXADF");
        // The ADF's spots have no handlers: each carries the event to send, so the frequency
        // changes without any code of the head running. The four up spots come first, then the
        // four down spots at the same x positions.
        expect_children(&adf_gauge, 0xaa56,
                        {{300, 200, 40, 40, 1, repeat, 0x10396, nullptr},
                         {200, 200, 40, 40, 1, repeat, 0x10072, nullptr},
                         {140, 200, 40, 40, 1, repeat, 0x10071, nullptr},
                         {80, 200, 40, 40, 1, repeat, 0x10070, nullptr},
                         {300, 240, 40, 40, 2, repeat, 0x10395, nullptr},
                         {200, 240, 40, 40, 2, repeat, 0x10084, nullptr},
                         {140, 240, 40, 40, 2, repeat, 0x10083, nullptr},
                         {80, 240, 40, 40, 2, repeat, 0x10082, nullptr}});
    }
    {
        SCOPED_TRACE("WEXAutoThrottle");
        // The eight preset spots repeat, but set and engage count once per press. Engage is a
        // toggle, so with repeats a hold giving an even number of actions would leave it as it
        // was.
        expect_children(&autothrottle_gauge, 0xad91,
                        {{40, 44, 35, 57, 1, repeat, 0, autothrottle_knob_up},
                         {80, 82, 15, 15, 1, repeat, 0, autothrottle_hundreds_up},
                         {96, 82, 15, 15, 1, repeat, 0, autothrottle_tens_up},
                         {112, 82, 15, 15, 1, repeat, 0, autothrottle_units_up},
                         {2, 44, 35, 57, 2, repeat, 0, autothrottle_knob_down},
                         {80, 100, 15, 15, 2, repeat, 0, autothrottle_hundreds_down},
                         {96, 100, 15, 15, 2, repeat, 0, autothrottle_tens_down},
                         {112, 100, 15, 15, 2, repeat, 0, autothrottle_units_down},
                         {95, 40, 22, 25, 5, one, 0, autothrottle_set},
                         {12, 3, 50, 35, 5, one, 0, autothrottle_engage_toggle}});
    }
}

}  // namespace
