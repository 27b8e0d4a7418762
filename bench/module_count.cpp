// bench/module_count.cpp — the module's update counted on its own, built for
// a 32-bit x86 target (scripts/bench.sh --counts builds it with -m32 and runs
// it under callgrind), so the count holds for the module's own word size and
// calling convention, not only the 64-bit host's.
//
//   module_count VALUES    VALUES: lines "token value integer(0|1)", as
//                          `wex_bench --values` prints them (the demo flight
//                          at 60 s)
//
// It does what the bench's module_update case does with the host's
// instances: every gauge's callback phases, header routines and element
// callbacks from a flat list, lookup_var one table read, values held. The
// elements' own variables are filled once before, as the host leaves them,
// and each string element is given its text buffer.
#include <valgrind/callgrind.h>

#include <cstdio>
#include <deque>
#include <set>
#include <vector>

#include "elements/parts.h"
#include "module/linkage.h"
#include "sim/services.h"
#include "sim/variable.h"

namespace {

std::vector<double> values;
std::vector<char> integer;

void WEX_CALL lookup(ModuleVar* var) {
    const auto t = static_cast<size_t>(var->token);
    if (t >= values.size()) return;
    if (integer[t]) var_set_int(*var, static_cast<int32_t>(values[t]));
    else var_set_double(*var, values[t]);
}
int32_t WEX_CALL trigger(uint32_t, uint32_t) { return 1; }
void WEX_CALL element_list(ElementHeader*) {}
void WEX_CALL element_list_value(ElementHeader*, uint32_t) {}

std::deque<std::vector<char>> texts;

struct Call {
    ValueCallback callback;
    ElementHeader* element;
};
struct Gauge {
    GaugeHeader* header;
    std::vector<Call> calls;
};

void walk(ElementHeader* const* list, std::set<ElementHeader*>& seen, Gauge& g) {
    for (int i = 0; list && list[i] && i < 1024; ++i) {
        ElementHeader* e = list[i];
        if (!seen.insert(e).second) continue;
        const wex::ElementParts parts = wex::element_parts(e);
        for (int k = 0; k < parts.var_count; ++k) lookup(parts.vars[k]);
        if (e->kind == kString) {
            // The text buffer the simulator places: the character count and a zero.
            auto* s = reinterpret_cast<StringElement*>(e);
            texts.emplace_back(static_cast<size_t>(s->char_count > 0 ? s->char_count : 0) + 1, '\0');
            s->text = texts.back().data();
        }
        for (int k = 0; k < parts.callback_count; ++k)
            if (*parts.callbacks[k]) g.calls.push_back({*parts.callbacks[k], e});
        walk(e->next, seen, g);
    }
}

volatile double sink;

void update(std::vector<Gauge>& gauges) {
    for (Gauge& g : gauges) {
        GaugeHeader* h = g.header;
        if (h->gauge_callback) h->gauge_callback(h, 4, 0);  // update
        if (h->update) h->update();
        for (const Call& c : g.calls) sink = c.callback(c.element);
        if (h->gauge_callback) h->gauge_callback(h, 5, 0);  // updated
        if (h->generate) h->generate(0);
        if (h->draw) h->draw();
        if (h->gauge_callback) h->gauge_callback(h, 6, 0);  // frame
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: module_count VALUES\n");
        return 2;
    }
    std::FILE* f = std::fopen(argv[1], "r");
    if (!f) {
        std::perror(argv[1]);
        return 1;
    }
    long token;
    double value;
    int is_int;
    while (std::fscanf(f, "%ld %lf %d", &token, &value, &is_int) == 3) {
        if (token < 0 || token > 100000) continue;
        if (values.size() <= static_cast<size_t>(token)) {
            values.resize(static_cast<size_t>(token) + 1, 0.0);
            integer.resize(values.size(), 0);
        }
        values[static_cast<size_t>(token)] = value;
        integer[static_cast<size_t>(token)] = static_cast<char>(is_int != 0);
    }
    std::fclose(f);

    static PanelServices services{};
    services.lookup_var = lookup;
    services.trigger_key_event = trigger;
    services.element_list_query = services.element_list_initialize = services.element_list_update =
        services.element_list_draw = services.element_list_kill = element_list;
    services.element_list_install = services.element_list_generate = element_list_value;
    ImportTable.services = &services;

    std::vector<Gauge> gauges;
    for (GaugeHeader* h : Linkage.gauges) {
        if (!h) continue;
        Gauge g{h, {}};
        std::set<ElementHeader*> seen;
        walk(h->element_list, seen, g);
        for (int phase : {0, 1, 2, 3})  // query, install, initialize, initialized
            if (h->gauge_callback) h->gauge_callback(h, phase, 0);
        gauges.push_back(std::move(g));
    }
    update(gauges);  // warm, not counted
    constexpr int kRuns = 50;
    CALLGRIND_ZERO_STATS;
    for (int i = 0; i < kRuns; ++i) update(gauges);
    CALLGRIND_DUMP_STATS_AT("module_update_32bit 50");
    std::printf("%zu gauges\n", gauges.size());
    return 0;
}
