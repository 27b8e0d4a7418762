// The seven shared element-list routines, init/deinit, and the two services the
// gauges call, against a panel-services table that records what reaches it.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "module/linkage.h"
#include "sim/services.h"
#include "tests/support/registry_table.h"

namespace {

// Puts a recording table behind ImportTable.services, drives the module's routines and services,
// and reads back from g_calls what arrived and in which order. The fixture installs table 1 before
// each test and restores the previous pointer afterwards. Both recorders behave alike but stamp
// their own number on each entry, so the log also shows which table was current at the call. The
// log is shared by all tests, so it has to be emptied before its indices mean anything.
enum class Op { Query, Install, Initialize, Update, Generate, Draw, Kill, KeyEvent, LookupVar };

// For a key event, a is the id, b the parameter and element is null. For a lookup, element is the
// variable's address and a its token. Arguments that a service does not have are logged as 0.
struct Call {
    int table;  // which recording table took the call
    Op op;
    const void* element;
    uint32_t a;
    uint32_t b;
};

std::vector<Call> g_calls;

// The service entries are plain function pointers with no context argument, so the table number is
// a template parameter: each number gets its own set of functions, and the log has to be global.
template <int Table>
struct Recorder {
    static void WEX_CALL query(ElementHeader* e) { g_calls.push_back({Table, Op::Query, e, 0, 0}); }
    static void WEX_CALL install(ElementHeader* e, uint32_t v) { g_calls.push_back({Table, Op::Install, e, v, 0}); }
    static void WEX_CALL initialize(ElementHeader* e) { g_calls.push_back({Table, Op::Initialize, e, 0, 0}); }
    static void WEX_CALL update(ElementHeader* e) { g_calls.push_back({Table, Op::Update, e, 0, 0}); }
    static void WEX_CALL generate(ElementHeader* e, uint32_t v) { g_calls.push_back({Table, Op::Generate, e, v, 0}); }
    static void WEX_CALL draw(ElementHeader* e) { g_calls.push_back({Table, Op::Draw, e, 0, 0}); }
    static void WEX_CALL kill(ElementHeader* e) { g_calls.push_back({Table, Op::Kill, e, 0, 0}); }
    static int32_t WEX_CALL key_event(uint32_t id, uint32_t param) {
        g_calls.push_back({Table, Op::KeyEvent, nullptr, id, param});
        return 0;
    }
    static void WEX_CALL lookup(ModuleVar* v) {
        g_calls.push_back({Table, Op::LookupVar, v, static_cast<uint32_t>(v->token), 0});
        // The answer encodes both table and token: token 61 gives 1061 from table 1 and 2061 from
        // table 2.
        var_set_double(*v, 1000.0 * Table + v->token);
    }

    static PanelServices table() {
        // Value-initialised, so entries not assigned below are null instead of indeterminate.
        PanelServices s{};
        s.element_list_query = query;
        s.element_list_install = install;
        s.element_list_initialize = initialize;
        s.element_list_update = update;
        s.element_list_generate = generate;
        s.element_list_draw = draw;
        s.element_list_kill = kill;
        s.trigger_key_event = key_event;
        s.lookup_var = lookup;
        return s;
    }
};

class Services : public ::testing::Test {
protected:
    void SetUp() override {
        g_calls.clear();
        saved_ = ImportTable.services;
        ImportTable.services = &first_;
    }
    // The tables are members and die with the fixture, so the global pointer must not keep
    // pointing at them after the test.
    void TearDown() override { ImportTable.services = saved_; }

    PanelServices first_ = Recorder<1>::table();
    PanelServices second_ = Recorder<2>::table();
    PanelServices* saved_ = nullptr;
};

const ElementHeader* airspeed_root() { return Linkage.gauges[0]->element_list[0]; }

TEST_F(Services, EveryRoutineForwardsTheAirspeedRootWhicheverHeaderItIsReachedThrough) {
    ASSERT_TRUE(registry_rows_match(kGaugeCount));
    for (int i = 0; i < kGaugeCount; ++i) {
        SCOPED_TRACE(kRegistry[i].name);
        const GaugeHeader* g = Linkage.gauges[i];
        // Differs for each gauge and again between install and generate, so a stale or swapped
        // argument shows. For i = 2, install gets 0x80000002 and generate 0x80000066.
        const uint32_t value = 0x80000000u + static_cast<uint32_t>(i);  // high bit: no sign games
        g_calls.clear();
        g->query();
        g->install(value);
        g->initialize();
        g->update();
        g->generate(value + 100);
        g->draw();
        g->kill();
        const Call expected[] = {
            {1, Op::Query, airspeed_root(), 0, 0},
            {1, Op::Install, airspeed_root(), value, 0},
            {1, Op::Initialize, airspeed_root(), 0, 0},
            {1, Op::Update, airspeed_root(), 0, 0},
            {1, Op::Generate, airspeed_root(), value + 100, 0},
            {1, Op::Draw, airspeed_root(), 0, 0},
            {1, Op::Kill, airspeed_root(), 0, 0},
        };
        // Fatal, because the loop below indexes g_calls by the expected count.
        ASSERT_EQ(g_calls.size(), std::size(expected));
        for (size_t k = 0; k < std::size(expected); ++k) {
            SCOPED_TRACE(k);
            EXPECT_EQ(g_calls[k].table, expected[k].table);
            EXPECT_EQ(g_calls[k].op, expected[k].op);
            EXPECT_EQ(g_calls[k].element, expected[k].element);
            EXPECT_EQ(g_calls[k].a, expected[k].a);
        }
    }
}

// Makes the same three calls before and after the swap. A routine that kept the pointer from its
// first call would still log table 1 among entries 3 to 5.
TEST_F(Services, TheTablePointerIsReadAfreshAtEveryCall) {
    ModuleVar v = module_var(61);
    Linkage.gauges[17]->update();
    trigger_key_event(0x10157, 3);
    lookup_var(&v);
    EXPECT_EQ(var_double(v), 1061.0);

    ImportTable.services = &second_;
    Linkage.gauges[17]->update();
    // Another id and parameter than before the swap, so the second key event cannot be mistaken
    // for a repeat of the first.
    trigger_key_event(0x10158, 4);
    lookup_var(&v);
    EXPECT_EQ(var_double(v), 2061.0);

    ASSERT_EQ(g_calls.size(), 6u);
    EXPECT_EQ(g_calls[0].table, 1);
    EXPECT_EQ(g_calls[1].table, 1);
    EXPECT_EQ(g_calls[1].op, Op::KeyEvent);
    EXPECT_EQ(g_calls[1].a, 0x10157u);
    EXPECT_EQ(g_calls[1].b, 3u);
    EXPECT_EQ(g_calls[2].table, 1);
    EXPECT_EQ(g_calls[2].op, Op::LookupVar);
    EXPECT_EQ(g_calls[2].element, &v);
    for (size_t k = 3; k < 6; ++k) EXPECT_EQ(g_calls[k].table, 2) << k;
    EXPECT_EQ(g_calls[4].a, 0x10158u);
    EXPECT_EQ(g_calls[4].b, 4u);
}

TEST_F(Services, InitAndDeinitDoNothingInAnyOrderAndNumber) {
    // A byte copy covers the whole record without naming its fields. It holds the gauge pointers,
    // not the headers they point to.
    unsigned char before[sizeof(LinkageRecord)];
    std::memcpy(before, &Linkage, sizeof before);
    const ImportTableRecord import_before = ImportTable;

    // Starts with a deinit that no init preceded, then repeats each call, so neither may rely on
    // pairing or on a first-time state.
    Linkage.deinit();
    Linkage.init();
    Linkage.init();
    Linkage.deinit();
    Linkage.deinit();
    for (int i = 0; i < 5; ++i) Linkage.init();

    EXPECT_TRUE(g_calls.empty()) << "init/deinit called into the simulator";
    EXPECT_EQ(std::memcmp(before, &Linkage, sizeof before), 0);
    EXPECT_EQ(std::memcmp(&import_before, &ImportTable, sizeof ImportTable), 0);
    // The routines still work afterwards.
    Linkage.gauges[3]->draw();
    // The draw went through slot 3, yet the airspeed root is expected, as in the forwarding test.
    ASSERT_EQ(g_calls.size(), 1u);
    EXPECT_EQ(g_calls[0].element, airspeed_root());
}

}  // namespace
