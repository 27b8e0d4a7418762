// The host's token and key-event catalogues against the raw table in
// tests/support/registry_numbers.h: each name at its raw number, nothing of the
// module's missing or extra, every event with an effect.
#include <gtest/gtest.h>

#include <set>

#include "host/simulator/simulator.h"
#include "tests/support/registry_numbers.h"

namespace {

// Numbers from here on are the stand-in's own, not the simulator's.
constexpr int32_t kOwnTokensFrom = 10000;

TEST(CatalogueNumbers, TokensByNameAtTheirRawNumbers) {
    std::set<int64_t> raw;
    for (const RawNumber& r : kRawTokens) {
        raw.insert(r.raw);
        const wex::TokenInfo* t = wex::find_token(std::string_view(r.name));
        ASSERT_NE(t, nullptr) << "the catalogue has no token " << r.name;
        EXPECT_EQ(t->number, r.raw) << r.name;
    }
    for (const wex::TokenInfo& t : wex::token_catalogue())
        if (t.number < kOwnTokensFrom) {
            EXPECT_TRUE(raw.count(t.number)) << t.name << " " << t.number << " is not in the raw table";
        }
}

TEST(CatalogueNumbers, EventsByNameAtTheirRawNumbersEachWithAnEffect) {
    std::set<int64_t> raw;
    for (const RawNumber& r : kRawEvents) {
        raw.insert(r.raw);
        const wex::KeyEventInfo* e = wex::find_key_event(std::string_view(r.name));
        ASSERT_NE(e, nullptr) << "the catalogue has no key event " << r.name;
        EXPECT_EQ(e->number, r.raw) << r.name;
    }
    for (const wex::KeyEventInfo& e : wex::key_event_catalogue()) {
        EXPECT_TRUE(raw.count(e.number)) << e.name << " " << e.number << " is not in the raw table";
        EXPECT_NE(e.apply, nullptr) << e.name << " has no effect";
    }
}

}  // namespace
