// The catalogue against the ids, the pictures that must be shared and the
// bitmaps the module's elements name.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include "module/registry.h"
#include "resources/catalog.h"
#include "elements/bitmap_ids.h"
#include "tests/support/registry_numbers.h"
#include "tests/support/registry.h"

namespace wex {
namespace {

// Named and numbered bitmaps are two separate key spaces, so each goes into its own set. An insert
// that reports false is a duplicate, and the message then labels the second entry that carries the
// key.
TEST(Catalog, IdsAndNamesAreUniqueAndDepthsEightOr24Bit) {
    std::set<int32_t> ids;
    std::set<std::string> names;
    for (const BitmapInfo& b : bitmap_catalog()) {
        if (b.named()) {
            EXPECT_TRUE(names.insert(b.name).second) << b.name;
            // Searching backwards from position 0 can only match at the very start, so this is a
            // prefix test: a name with BMP_ further in yields npos and fails.
            EXPECT_EQ(std::string(b.name).rfind("BMP_", 0), 0u) << b.name;
        } else {
            EXPECT_TRUE(ids.insert(b.id).second) << bitmap_label(b);
            EXPECT_GE(b.id, kBmpFirstId) << bitmap_label(b);
        }
        EXPECT_TRUE(b.bits_per_pixel == 8 || b.bits_per_pixel == 24) << bitmap_label(b);
        EXPECT_GT(b.width, 0);
        EXPECT_GT(b.height, 0);
        // Comparing the two conditions for equality checks both directions at once: a mask without
        // a window fails, and so does a window on a bitmap of any other role.
        EXPECT_EQ(b.role == BitmapRole::Mask, b.mask.shape != MaskWindow::Shape::None) << bitmap_label(b);
    }
    // The sets drop duplicates, so these totals agree only if the catalogue's own tally counts
    // each name and id once.
    const CatalogCounts counts = catalog_counts();
    EXPECT_EQ(counts.numbered, static_cast<int>(ids.size()));
    EXPECT_EQ(counts.named, static_cast<int>(names.size()));
    EXPECT_EQ(counts.eight_bit + counts.true_colour, counts.resources());
}

// The catalogue's numbers against the hand-written table of every bitmap id
// (tests/support/registry_numbers.h), and the gaps between them: the ids from the first
// to the last are each either a bitmap or one of unused_bitmap_ids().
TEST(Catalog, NumberedIdsAreTheRawTablesAndTheGapsBetweenThem) {
    // Both sets hold int64_t so that they can be compared whole; the catalogue's ids are widened
    // as they go in.
    std::set<int64_t> catalogued;
    for (const BitmapInfo& b : bitmap_catalog())
        if (!b.named()) catalogued.insert(b.id);
    std::set<int64_t> raw;
    for (const RawNumber& r : kRawBitmaps) raw.insert(r.raw);
    EXPECT_EQ(catalogued, raw);
    // The first and last ids are dereferenced below, which an empty set does not allow, hence an
    // assertion that ends the test.
    ASSERT_FALSE(catalogued.empty());

    const std::vector<int32_t> unused = unused_bitmap_ids();
    std::set<int64_t> all = catalogued;
    for (int32_t id : unused) {
        EXPECT_EQ(find_bitmap(id), nullptr) << std::hex << id;
        EXPECT_TRUE(all.insert(id).second) << std::hex << id << " both used and unused";
        // Gaps must lie strictly inside the catalogued range, so adding them to the set leaves its
        // lowest and highest id unchanged.
        EXPECT_GT(id, *catalogued.begin());
        EXPECT_LT(id, *catalogued.rbegin());
    }
    // Distinct integers fill a range exactly when their count is last - first + 1. Ids 5, 6 and 8
    // would give 3 against 4, revealing that 7 is in neither list.
    EXPECT_EQ(static_cast<int64_t>(all.size()), *all.rbegin() - *all.begin() + 1) << "an id is neither used nor a gap";
    EXPECT_TRUE(std::is_sorted(unused.begin(), unused.end()));
}

TEST(Catalog, IdenticalPicturesShareOneKeyAndOneShape) {
    // Each row lists ids that must carry the same picture key. The row's first id is the reference
    // for the others, so a new id can be appended to its row without further change.
    const std::vector<std::vector<int32_t>> groups = {
        {0x1132, 0x1134, 0x1136, 0x1138, 0x113a, 0x113c, 0x113e, 0x1141, 0x1143, 0x1145, 0x1147, 0x1149, 0x114b, 0x114d,
         0x1155, 0x1157},
        {0x1131, 0x1139},
        {0x1133, 0x113b},
        {0x1135, 0x113d},
        {0x1137, 0x1140},
        {0x1142, 0x1154},
        {0x112f, 0x1130},
        {0x1104, 0x1106},
        {0x1117, 0x1121, 0x1123},
        {0x1180, 0x1158},
        {0x115b, 0x1160, 0x1163, 0x1166, 0x1169, 0x116d},
    };
    for (const auto& group : groups) {
        const BitmapInfo* first = find_bitmap(group[0]);
        ASSERT_NE(first, nullptr);
        for (int32_t id : group) {
            const BitmapInfo* b = find_bitmap(id);
            ASSERT_NE(b, nullptr) << id;
            // The keys are compared as text, so two entries may hold equal strings at different
            // addresses.
            EXPECT_STREQ(b->picture, first->picture) << bitmap_label(*b);
        }
    }
    // Each named bitmap is paired with the numbered one whose picture it repeats. The map is keyed
    // by name, so a second row for the same name would be dropped without notice.
    const std::map<std::string, int32_t> repeats = {
        {kBmpNameHsi2Background, 0x1110},     {kBmpNameHsi2Ball, 0x1111},       {kBmpNameHsi2CourseControl, 0x1112},
        {kBmpNameHsi2Radial1, 0x1113},        {kBmpNameHsi2HeadingY, 0x1114},   {kBmpNameHsi2HeadingControl, 0x1115},
        {kBmpNameHsi2VertNeedle, 0x1116},     {kBmpNameHsi2VertMask, 0x1117},   {kBmpNameHsi2HorizNeedle, 0x1118},
        {kBmpNameHsi2GlassFaceIcon, 0x1119},  {kBmpNameHsi2NavFlagOff, 0x111a}, {kBmpNameHsi2NavFlagOn, 0x111b},
        {kBmpNameHsi2GsFlagOff, 0x111c},      {kBmpNameHsi2GsFlagOn, 0x111d},   {kBmpNameHsi2TacanNeedle, 0x111e},
        {kBmpNameHsi2VorNeedle, 0x111f},      {kBmpNameVor1Vor2, 0x116e},       {kBmpNameVor2, 0x116f},
        {kBmpNameVor1Vor2Background, 0x115b},
    };
    for (const auto& [name, id] : repeats) {
        const BitmapInfo* n = find_bitmap(name);
        ASSERT_NE(n, nullptr) << name;
        EXPECT_STREQ(n->picture, find_bitmap(id)->picture) << name;
    }
    // This needle has no numbered twin in the table above, so its size and depth are checked
    // directly.
    const BitmapInfo* hours = find_bitmap(kBmpNameStopwatchHoursNeedle);
    ASSERT_NE(hours, nullptr);
    EXPECT_EQ(hours->width, 25);
    EXPECT_EQ(hours->height, 151);
    EXPECT_EQ(hours->bits_per_pixel, 8);

    // A shared key means one picture: the same size, depth and use everywhere.
    std::map<std::string, const BitmapInfo*> by_key;
    for (const BitmapInfo& b : bitmap_catalog()) {
        // emplace keeps the entry already there, so the first bitmap with a key becomes the
        // reference for later ones. Comparing each with that one is enough, since equality carries
        // over between them.
        auto [it, fresh] = by_key.emplace(b.picture, &b);
        if (fresh) continue;
        EXPECT_EQ(b.width, it->second->width) << bitmap_label(b);
        EXPECT_EQ(b.height, it->second->height) << bitmap_label(b);
        EXPECT_EQ(b.bits_per_pixel, it->second->bits_per_pixel) << bitmap_label(b);
        EXPECT_EQ(b.role, it->second->role) << bitmap_label(b);
    }
    EXPECT_EQ(static_cast<int>(by_key.size()), catalog_counts().pictures);
}

// Every bitmap an element of the module draws, its mask (id + 1) and its icon
// frames (id + k) are in the catalogue; a background's size is the gauge's.
TEST(Catalog, EveryBitmapTheModulesElementsNameResolves) {
    int checked = 0;
    for (GaugeHeader* g : kit::registry_gauges()) {
        ASSERT_NE(g->element_list, nullptr) << g->name;
        // The first element in a gauge's list has to be its background; the role check below holds
        // it to that.
        const BitmapInfo* background = find_bitmap(g->element_list[0]->bitmap_id);
        ASSERT_NE(background, nullptr) << g->name;
        EXPECT_EQ(background->role, BitmapRole::Background) << g->name;
        for (const ElementHeader* e : kit::chain(g)) {
            // String elements are passed over before the lookup, so their bitmap_id is never
            // required to resolve.
            if (e->kind == kString) continue;
            const BitmapInfo* b = find_bitmap(e->bitmap_id);
            ASSERT_NE(b, nullptr) << g->name << " names 0x" << std::hex << e->bitmap_id;
            ++checked;
            if (e->kind == kMovingImage || e->kind == kSprite) {
                const BitmapInfo* mask = find_bitmap(e->bitmap_id + 1);
                ASSERT_NE(mask, nullptr) << g->name;
                EXPECT_EQ(mask->role, BitmapRole::Mask) << bitmap_label(*mask);
            }
            if (e->kind == kIcon) {
                // The cast is valid only because kind has just been tested. With a frame_count of
                // 3 the loop looks up bitmap_id, bitmap_id + 1 and bitmap_id + 2, so an icon's
                // frames need consecutive ids.
                const auto* icon = reinterpret_cast<const Icon*>(e);
                for (int k = 0; k < icon->frame_count; ++k)
                    EXPECT_NE(find_bitmap(e->bitmap_id + k), nullptr) << g->name << " frame " << k;
            }
        }
    }
    // Without a lower bound the test would also pass if the loops had visited nothing.
    EXPECT_GE(checked, kGaugeCount);                   // a background at the least per gauge
    EXPECT_NE(find_bitmap(kBmpHsiSelUnlit), nullptr);  // the HSI SEL button's second frame
}

// The size lookup gives a result that may be empty, so each one is asserted before its fields are
// read.
TEST(Catalog, SizesForTheRuntime) {
    const CatalogSizes sizes;
    const auto dial = sizes.size(kBmpAirspeedBackground);
    ASSERT_TRUE(dial);
    EXPECT_EQ(dial->width, 466);
    EXPECT_EQ(dial->height, 466);
    EXPECT_EQ(dial->bits_per_pixel, 8);
    const auto tube = sizes.size(kBmpTurnTubeMask);
    ASSERT_TRUE(tube);
    EXPECT_EQ(tube->width, 351);
    EXPECT_EQ(tube->bits_per_pixel, 24);
    // An id inside the numbered range can still have no size: 0x113f sits between 0x113e and
    // 0x1140, which are both in use.
    EXPECT_FALSE(sizes.size(0x113f));
    EXPECT_FALSE(sizes.size(-1));
}

// The arguments after the window are the bitmap's width and height, then the column and row
// probed. Probes come in pairs on either side of an edge, so a window one pixel too large or too
// small fails.
TEST(Catalog, MaskWindows) {
    const BitmapInfo& hsi = *find_bitmap(kBmpHsiDeviationMask);
    // The disc spans columns 122..278 on its middle row and rows 134..290 on its middle column.
    EXPECT_FALSE(mask_covers(hsi.mask, 400, 400, 121, 212));
    // Columns 122 to 278 centre on 200 and rows 134 to 290 on 212, which is why the probes run
    // along row 212 and column 200. Both spans are 157 pixels.
    EXPECT_TRUE(mask_covers(hsi.mask, 400, 400, 122, 212));
    EXPECT_TRUE(mask_covers(hsi.mask, 400, 400, 278, 212));
    EXPECT_FALSE(mask_covers(hsi.mask, 400, 400, 279, 212));
    EXPECT_FALSE(mask_covers(hsi.mask, 400, 400, 200, 133));
    EXPECT_TRUE(mask_covers(hsi.mask, 400, 400, 200, 134));
    EXPECT_TRUE(mask_covers(hsi.mask, 400, 400, 200, 290));
    EXPECT_FALSE(mask_covers(hsi.mask, 400, 400, 200, 291));

    // In a 351 by 89 bitmap the middle column is 175 and the middle row 44, the last ones being
    // 350 and 88.
    const BitmapInfo& tube = *find_bitmap(kBmpTurnTubeMask);
    EXPECT_TRUE(mask_covers(tube.mask, 351, 89, 175, 0));  // the straight part is full height
    EXPECT_TRUE(mask_covers(tube.mask, 351, 89, 0, 44));   // the ends reach the edges at mid-height
    EXPECT_TRUE(mask_covers(tube.mask, 351, 89, 350, 44));
    EXPECT_FALSE(mask_covers(tube.mask, 351, 89, 0, 0));  // rounded corners
    EXPECT_FALSE(mask_covers(tube.mask, 351, 89, 350, 88));

    // This window opens the whole bitmap, first pixel to last. Column 35 is one past the last of
    // 35 columns and must be refused even so.
    const BitmapInfo& drum = *find_bitmap(kBmpAltimeterHundredsMask);
    EXPECT_TRUE(mask_covers(drum.mask, 35, 91, 0, 0));
    EXPECT_TRUE(mask_covers(drum.mask, 35, 91, 34, 90));
    EXPECT_FALSE(mask_covers(drum.mask, 35, 91, 35, 0));  // outside the bitmap

    // The middle of 273 pixels is 136. The window reaches the left edge on that row but leaves the
    // corner closed, as a disc filling the bitmap does.
    const BitmapInfo& sphere = *find_bitmap(kBmpAttitudeSphereMask);
    EXPECT_TRUE(mask_covers(sphere.mask, 273, 273, 136, 136));
    EXPECT_TRUE(mask_covers(sphere.mask, 273, 273, 0, 136));
    EXPECT_FALSE(mask_covers(sphere.mask, 273, 273, 0, 0));
}

}  // namespace
}  // namespace wex
