// The names the module gives the simulator's numbers, against the raw table in
// tests/support/registry_numbers.h; and every number the gauges' records carry
// (bitmaps, masks and frames, tokens, mouse key events) known to that table.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "elements/parts.h"
#include "module/linkage.h"
#include "tests/support/registry_numbers.h"

namespace {

// Collects the raw column only, so the gauges' records are held against the numbers themselves and
// not against the module's names for them.
template <std::size_t N>
std::set<int64_t> raw_set(const RawNumber (&rows)[N]) {
    std::set<int64_t> s;
    for (const RawNumber& r : rows) s.insert(r.raw);
    return s;
}

// Pointer and count stand in for the array type, so tables of different lengths fit in one list.
struct NamedTable {
    const char* what;
    const RawNumber* rows;
    std::size_t count;
};

const NamedTable kTables[] = {
    {"token", kRawTokens, std::size(kRawTokens)},
    {"key event", kRawEvents, std::size(kRawEvents)},
    {"bitmap", kRawBitmaps, std::size(kRawBitmaps)},
};

TEST(Numbers, EveryNameHoldsItsRawNumberAndNumbersAreUnique) {
    for (const NamedTable& t : kTables) {
        // Both sets start empty for each table: a token and a bitmap may share a number, two
        // tokens may not.
        std::set<int64_t> numbers;
        std::set<std::string> names;
        for (std::size_t i = 0; i < t.count; ++i) {
            const RawNumber& r = t.rows[i];
            EXPECT_EQ(r.named, r.raw) << t.what << " " << r.name;
            EXPECT_TRUE(numbers.insert(r.raw).second) << t.what << " number " << r.raw << " named twice";
            EXPECT_TRUE(names.insert(r.name).second) << t.what << " " << r.name << " listed twice";
        }
    }
}

// What one element's record carries: its bitmap ids (masks and icon frames
// included) and its embedded tokens.
void element_numbers(ElementHeader* e, std::set<int64_t>& bitmaps, std::set<int64_t>& tokens) {
    const wex::ElementParts parts = wex::element_parts(e);
    // The failure is not fatal, so the walk goes on; an unknown kind reports zero variables and
    // bitmaps, and the loops below add nothing for it.
    if (!parts.known) ADD_FAILURE() << "element of unknown kind " << e->kind;
    // Bitmap ids run on from the first: an icon with first id 100 and 4 frames adds 100 to 103.
    for (int k = 0; k < parts.bitmap_count; ++k) bitmaps.insert(parts.first_bitmap + k);
    // Token 0 means the variable reads none, so it is not looked up.
    for (int k = 0; k < parts.var_count; ++k)
        if (parts.vars[k]->token != 0) tokens.insert(parts.vars[k]->token);
}

void walk(ElementHeader* e, std::set<const ElementHeader*>& seen, std::set<int64_t>& bitmaps,
          std::set<int64_t>& tokens) {
    // An element already in seen ends the recursion here, so one reached by two paths is counted
    // once and a loop in the links cannot run forever.
    if (e == nullptr || !seen.insert(e).second) return;
    element_numbers(e, bitmaps, tokens);
    // A leaf may have no next list at all; otherwise the list ends with a null pointer.
    if (e->next)
        for (ElementHeader* const* n = e->next; *n; ++n) walk(*n, seen, bitmaps, tokens);
}

TEST(Numbers, EveryNumberInTheGaugesRecordsIsInTheRawTable) {
    const std::set<int64_t> known_bitmaps = raw_set(kRawBitmaps);
    const std::set<int64_t> known_tokens = raw_set(kRawTokens);
    const std::set<int64_t> known_events = raw_set(kRawEvents);
    int elements = 0;
    for (int i = 0; i < kGaugeCount; ++i) {
        const GaugeHeader* g = Linkage.gauges[i];
        ASSERT_NE(g, nullptr);
        // Fresh for each gauge, so an element shared by two gauges is checked under both names and
        // adds to the total twice.
        std::set<const ElementHeader*> seen;
        std::set<int64_t> bitmaps, tokens;
        for (ElementHeader* const* root = g->element_list; root && *root; ++root) walk(*root, seen, bitmaps, tokens);
        elements += static_cast<int>(seen.size());
        for (int64_t b : bitmaps) EXPECT_TRUE(known_bitmaps.count(b)) << g->name << " uses bitmap " << b;
        for (int64_t t : tokens) EXPECT_TRUE(known_tokens.count(t)) << g->name << " reads token " << t;
        // The rectangles end at the kMouseEnd entry, not at a count, and a gauge may have none.
        // Event 0 sends nothing and is skipped.
        for (const MouseRect* m = g->mouse_rects; m && m->kind != kMouseEnd; ++m)
            if (m->event_id != 0) {
                EXPECT_TRUE(known_events.count(m->event_id)) << g->name << " rectangle sends " << m->event_id;
            }
    }
    // A background per gauge at the least: the walk reached the records.
    EXPECT_GE(elements, kGaugeCount);
}

}  // namespace
