// The engine and fuel gauges' records as the simulator reads them: each dial's
// face, needle, token, help id and layout, and the fuel counter's string.
#include <gtest/gtest.h>

#include <vector>

#include "gauges/engine/engine.h"
#include "tests/support/kit.h"

namespace {

// Looks each dial up by name, walks its element chain and compares both records with one table
// row, so a wrong id fails under that dial's name.
TEST(EngineRecords, EveryDialIsItsFaceUnderOneNeedle) {
    struct Case {
        const char* name;
        uint32_t help_id;
        int32_t face, needle;
        int32_t token;
        int32_t entries;
    };
    // The WEX and JET dials of a pair share a help id and, except for torque (629 against 633), a
    // token; bitmaps and some entry counts differ.
    const Case cases[] = {
        {"WEXRPM", 0xab22, 0x1131, 0x1132, 624, 2},     {"WEXTorque", 0xab70, 0x1133, 0x1134, 629, 2},
        {"WEXEGT", 0xaa28, 0x1154, 0x1155, 567, 9},     {"WEXOilTemp", 0xab4f, 0x1135, 0x1136, 561, 5},
        {"WEXOil", 0xab4e, 0x1137, 0x1138, 562, 2},     {"JETRPM", 0xab22, 0x1139, 0x113a, 624, 3},
        {"JETTorque", 0xab70, 0x113b, 0x113c, 633, 2},  {"JETEGT", 0xaa28, 0x1142, 0x1143, 567, 5},
        {"JETOilTemp", 0xab4f, 0x113d, 0x113e, 561, 5}, {"JETOil", 0xab4e, 0x1140, 0x1141, 562, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GaugeHeader* g = kit::registry_gauge(c.name);
        // Fatal, because the lines below dereference the pointer; a missing gauge therefore also
        // ends the loop for the rows after it.
        ASSERT_NE(g, nullptr);
        const std::vector<ElementHeader*> elements = kit::chain(g);
        ASSERT_EQ(elements.size(), 2u);  // the face, the needle over it
        EXPECT_EQ(g->element_list[1], nullptr);
        ElementHeader* face = elements[0];
        EXPECT_EQ(face->kind, kStaticImage);
        EXPECT_EQ(face->bitmap_id, c.face);
        EXPECT_EQ(face->image_flags, 0x1u);
        EXPECT_EQ(face->gauge, g);

        ElementHeader* e = elements[1];
        // The cast below is valid only for a needle record, so a wrong kind must stop the test
        // before fields beyond the header are read.
        ASSERT_EQ(e->kind, kNeedle);
        const auto* needle = reinterpret_cast<const Needle*>(e);
        EXPECT_EQ(e->bitmap_id, c.needle);
        // The frame tests measure these dials' expected directions from the same point, 221,221,
        // so moving the pivot means changing both.
        EXPECT_EQ(e->position_x, 221);
        EXPECT_EQ(e->position_y, 221);
        EXPECT_EQ(e->offset_x, 199);
        EXPECT_EQ(e->offset_y, 199);
        EXPECT_EQ(e->image_flags, 0x2a3u);
        EXPECT_EQ(e->gauge, g);
        EXPECT_EQ(needle->var.token, c.token);
        EXPECT_EQ(needle->table_count, c.entries);
        EXPECT_NE(needle->table, nullptr);
        EXPECT_EQ(needle->max_degrees_per_tick, 0);
        EXPECT_NE(needle->callback, nullptr);

        // Display only: the two parents with the help id and nothing else.
        const MouseRect* m = g->mouse_rects;
        EXPECT_EQ(m[0].kind, kMouseParent);
        EXPECT_EQ(m[0].help_id, c.help_id);
        EXPECT_EQ(m[1].help_id, c.help_id);
        EXPECT_EQ(m[2].kind, kMouseEndParent);
        EXPECT_EQ(m[3].kind, kMouseEndParent);
        EXPECT_EQ(m[4].kind, kMouseEnd);
    }
}

TEST(EngineRecords, FuelCounterIsAnAmberQuartzReadoutOfThreeCharacters) {
    // Checked directly as a global; the chain comparison at the end ties this same object to the
    // gauge.
    StringElement& s = fuel_flow_counter;
    EXPECT_EQ(s.header.kind, kString);
    EXPECT_EQ(s.header.bitmap_id, -1);
    EXPECT_EQ(s.header.position_x, 146);
    EXPECT_EQ(s.header.position_y, 317);
    EXPECT_EQ(s.header.image_flags, 0x6u);
    // Token 0 marks an unused slot, so the counter depends on a single variable.
    EXPECT_EQ(s.vars[0].token, 386);
    EXPECT_EQ(s.vars[1].token, 0);
    EXPECT_EQ(s.vars[2].token, 0);
    EXPECT_EQ(s.box_width, 163);
    EXPECT_EQ(s.box_height, 70);
    // The terminating zero is not counted, so the text needs four bytes. Three characters also set
    // the limits of -99 and 999: 3000 remaining gives 10500, shown as 999.
    EXPECT_EQ(s.char_count, 3);
    // Red is the low byte: ff red, 80 green and 00 blue make amber.
    EXPECT_EQ(s.text_colour, 0x0080ffu);
    EXPECT_EQ(s.background_colour, 0u);
    EXPECT_EQ(s.highlight_colour, 0x5c5c5cu);
    EXPECT_STREQ(s.font_face, "QUARTZ");
    EXPECT_EQ(s.font_weight, 400);
    EXPECT_EQ(s.char_set, 1);
    EXPECT_EQ(s.format_flags, 0x25u);
    const std::vector<ElementHeader*> chain = kit::chain(kit::registry_gauge("WEXFuelFlow"));
    // The order matters to the frame tests, which read the needle as item 1 and the counter as
    // item 2.
    ASSERT_EQ(chain.size(), 3u);
    EXPECT_EQ(chain[1], &fuel_flow_needle.header);
    EXPECT_EQ(chain[2], &s.header);
}

}  // namespace
