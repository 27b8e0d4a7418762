// The registry as the simulator reads it: Linkage, the gauge headers, their root
// elements and the frame of their mouse rectangle lists.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

#include "module/linkage.h"
#include "module/registry.h"
#include "tests/support/registry_table.h"

namespace {

// Checks the module's static records from the outside in: the Linkage and ImportTable words, then
// each gauge header, its root element and its mouse rectangle array. Most expectations that differ
// between gauges come from the hand-written kRegistry, whose row i describes Linkage.gauges[i], so
// the order of the slots matters as much as their content. Tests that index kRegistry first assert
// registry_rows_match, because a loop up to kGaugeCount would run past the end of a shorter table.
// The tests only read the records and call no gauge routine, so they don't depend on each other's
// order.
TEST(Linkage, ModuleRecordAndEveryHeaderThenNull) {
    EXPECT_EQ(Linkage.module_id, 0x13);
    EXPECT_EQ(Linkage.init, &module_init);
    EXPECT_EQ(Linkage.deinit, &module_deinit);
    EXPECT_EQ(Linkage.flags, 0u);
    EXPECT_EQ(Linkage.priority, 0u);
    EXPECT_EQ(Linkage.version, 0x900u);
    // A null here would look like the terminator to a reader that walks the slots until it meets
    // one, and the gauges after it would be lost.
    for (int i = 0; i < kGaugeCount; ++i) EXPECT_NE(Linkage.gauges[i], nullptr) << i;
    EXPECT_EQ(Linkage.end, nullptr);
    // The shared routines name the airspeed indicator through the first slot.
    EXPECT_EQ(Linkage.gauges[0], &airspeed_gauge);
}

// The services pointer is left out because it changes at run time; the service tests swap it.
TEST(Linkage, ImportTableAsInTheFile) {
    EXPECT_EQ(ImportTable.entry_id, 0x0F);
    EXPECT_EQ(ImportTable.end_id, 0);
    EXPECT_EQ(ImportTable.end_pointer, nullptr);
}

TEST(Registry, NamesInLinkageOrderSpelledExactly) {
    std::set<std::string> seen;
    ASSERT_TRUE(registry_rows_match(kGaugeCount));
    for (int i = 0; i < kGaugeCount; ++i) {
        const GaugeHeader* g = Linkage.gauges[i];
        // Fatal on null, because the set insertion below builds a std::string from this pointer,
        // which is undefined for null.
        ASSERT_NE(g->name, nullptr) << i;
        EXPECT_STREQ(g->name, kRegistry[i].name) << "slot " << i;
        // The set compares characters, not addresses, so two headers with equal but separate name
        // strings still count as a duplicate, reported at the later slot.
        EXPECT_TRUE(seen.insert(g->name).second) << g->name << " registered twice";
    }
}

// A registry of another size than the hand-written table is a failure that
// says which side is short, before any row is read.
TEST(Registry, TableOfAnotherSizeFailsWithAMessage) {
    EXPECT_TRUE(registry_rows_match(kGaugeCount));
    // The result is kept instead of asserted, so that an expected failure can be inspected. Asking
    // for one gauge more than there are rows leaves a gauge without a row; one fewer leaves a row
    // without a gauge.
    const testing::AssertionResult grown = registry_rows_match(kGaugeCount + 1);
    EXPECT_FALSE(grown);
    EXPECT_NE(std::string(grown.message()).find("a gauge has no row yet"), std::string::npos) << grown.message();
    const testing::AssertionResult shrunk = registry_rows_match(kGaugeCount - 1);
    EXPECT_FALSE(shrunk);
    EXPECT_NE(std::string(shrunk.message()).find("a row names no gauge"), std::string::npos) << shrunk.message();
}

TEST(Registry, HeaderFieldsTheModuleFills) {
    ASSERT_TRUE(registry_rows_match(kGaugeCount));
    for (int i = 0; i < kGaugeCount; ++i) {
        const GaugeHeader* g = Linkage.gauges[i];
        // Names the gauge in each failure of this pass, since the checks below print no index.
        SCOPED_TRACE(kRegistry[i].name);
        EXPECT_EQ(g->version, 800);
        EXPECT_EQ(g->default_size_mm, 100);
        EXPECT_EQ(g->query, &element_list_query);
        EXPECT_EQ(g->install, &element_list_install);
        EXPECT_EQ(g->initialize, &element_list_initialize);
        EXPECT_EQ(g->update, &element_list_update);
        EXPECT_EQ(g->generate, &element_list_generate);
        EXPECT_EQ(g->draw, &element_list_draw);
        EXPECT_EQ(g->kill, &element_list_kill);
        EXPECT_NE(g->mouse_rects, nullptr);
        // One-way check: the row's flag permits a callback but does not demand one, so a flagged
        // gauge with a null callback passes too.
        if (!kRegistry[i].may_have_callback) {
            EXPECT_EQ(g->gauge_callback, nullptr);
        }
        EXPECT_EQ(g->user_data, 0u);
    }
}

TEST(Registry, WordsLeftToTheSimulatorAreZero) {
    ASSERT_TRUE(registry_rows_match(kGaugeCount));
    for (int i = 0; i < kGaugeCount; ++i) {
        const GaugeHeader* g = Linkage.gauges[i];
        SCOPED_TRACE(kRegistry[i].name);
        EXPECT_EQ(g->reserved_40, 0);
        for (int32_t w : g->reserved_48) EXPECT_EQ(w, 0);
        for (int32_t w : g->reserved_92) EXPECT_EQ(w, 0);
    }
}

TEST(Registry, RootIsTheBackgroundStaticImage) {
    ASSERT_TRUE(registry_rows_match(kGaugeCount));
    for (int i = 0; i < kGaugeCount; ++i) {
        GaugeHeader* g = Linkage.gauges[i];
        SCOPED_TRACE(kRegistry[i].name);
        // Fatal, as is the check on the root, because the lines after them dereference both
        // pointers.
        ASSERT_NE(g->element_list, nullptr);
        const ElementHeader* root = g->element_list[0];
        ASSERT_NE(root, nullptr);
        EXPECT_EQ(g->element_list[1], nullptr) << "the element list holds the root only";
        EXPECT_EQ(root->kind, kStaticImage);
        EXPECT_EQ(root->bitmap_id, kRegistry[i].background);
        EXPECT_EQ(root->position_x, 0);
        EXPECT_EQ(root->position_y, 0);
        EXPECT_EQ(root->image_flags, 0x1u);
        // The back link must lead to the very header whose list holds this root; a root pointing
        // at another gauge's header fails here.
        EXPECT_EQ(root->gauge, g);
        EXPECT_EQ(root->previous, nullptr);
        EXPECT_EQ(root->failures, nullptr);
    }
}

// Expected layout: an empty outer parent at 0, a frame-sized parent at 1 closed at once by the
// entry at 2, then the children from 3, the outer parent's closing entry and the end mark. With
// two children these are entries 3 and 4, so the closing entry is 5 and the end mark 6.
TEST(Registry, MouseListFrame) {
    ASSERT_TRUE(registry_rows_match(kGaugeCount));
    for (int i = 0; i < kGaugeCount; ++i) {
        const RegistryRow& row = kRegistry[i];
        SCOPED_TRACE(row.name);
        const MouseRect* m = Linkage.gauges[i]->mouse_rects;
        ASSERT_NE(m, nullptr);

        EXPECT_EQ(m[0].kind, kMouseParent);
        EXPECT_EQ(m[0].x, 0);
        EXPECT_EQ(m[0].y, 0);
        EXPECT_EQ(m[0].width, 0);
        EXPECT_EQ(m[0].height, 0);
        EXPECT_EQ(m[0].cursor, kCursorNone);
        EXPECT_EQ(m[0].help_id, row.help_id);

        EXPECT_EQ(m[1].kind, kMouseParent);
        EXPECT_EQ(m[1].x, 0);
        EXPECT_EQ(m[1].y, 0);
        EXPECT_EQ(m[1].width, row.frame_width);
        EXPECT_EQ(m[1].height, row.frame_height);
        EXPECT_EQ(m[1].cursor, kCursorNone);
        EXPECT_EQ(m[1].help_id, row.help_id);
        for (int k = 0; k < 2; ++k) {
            EXPECT_EQ(m[k].mouse_flags, 0u);
            EXPECT_EQ(m[k].event_id, 0u);
            EXPECT_EQ(m[k].handler, nullptr);
            EXPECT_EQ(m[k].handler_data, 0u);
        }

        EXPECT_EQ(m[2].kind, kMouseEndParent);

        // Children up to the closing end-of-parent; no gauge has more than ten.
        int k = 3;
        // The bound stops the scan at k = 19 if children keep coming, and the check after the loop
        // then fails on a child that stands where the closing entry belongs.
        for (; k < 3 + 16 && m[k].kind == kMouseChild; ++k) {
            SCOPED_TRACE("child " + std::to_string(k - 3));
            EXPECT_EQ(m[k].help_id, 0u);
            // Compared for equality, not as a mask, so a rectangle that combines both flags fails.
            EXPECT_TRUE(m[k].mouse_flags == kMouseLeftSingle || m[k].mouse_flags == kMouseLeftRepeat)
                << std::hex << m[k].mouse_flags;
            EXPECT_TRUE(m[k].cursor == kCursorUpArrow || m[k].cursor == kCursorDownArrow || m[k].cursor == kCursorHand)
                << m[k].cursor;
            // Passes only if exactly one of the two is set. A handler with event 0 compares false
            // with true and passes; both set gives false and false, neither set gives true and
            // true, and both of those fail.
            EXPECT_NE(m[k].handler == nullptr, m[k].event_id == 0u) << "a handler or a key event, never both";
            EXPECT_EQ(m[k].handler_data, 0u);
            EXPECT_GT(m[k].width, 0);
            EXPECT_GT(m[k].height, 0);
        }
        EXPECT_EQ(m[k].kind, kMouseEndParent);
        EXPECT_EQ(m[k + 1].kind, kMouseEnd);
    }
}

}  // namespace
