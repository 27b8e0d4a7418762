// host/runtime/services.cpp — the panel-services table.
#include "host/runtime/services.h"

#include "host/simulator/simulator.h"

namespace wex {

namespace {

// A null simulator means nothing is bound. The log and the observer may be null on their own while
// one is.
Simulator* g_sim = nullptr;
ServiceLog* g_log = nullptr;
ServiceObserver* g_observer = nullptr;

void record(ElementListOpKind kind, ElementHeader* element, uint32_t value, bool has_value) {
    if (!g_log) return;
    // The enumerator is the array index, so kElementListOps has to keep up with the kinds.
    ++g_log->element_list_calls[static_cast<int>(kind)];
    g_log->last_element = element;
    // Calls that carry no value leave the one from the latest install or generate in place.
    if (has_value) g_log->last_value = value;
}

void WEX_CALL op_query(ElementHeader* e) { record(ElementListOpKind::Query, e, 0, false); }
void WEX_CALL op_install(ElementHeader* e, uint32_t v) { record(ElementListOpKind::Install, e, v, true); }
void WEX_CALL op_initialize(ElementHeader* e) { record(ElementListOpKind::Initialize, e, 0, false); }
void WEX_CALL op_update(ElementHeader* e) { record(ElementListOpKind::Update, e, 0, false); }
void WEX_CALL op_generate(ElementHeader* e, uint32_t v) { record(ElementListOpKind::Generate, e, v, true); }
void WEX_CALL op_draw(ElementHeader* e) { record(ElementListOpKind::Draw, e, 0, false); }
void WEX_CALL op_kill(ElementHeader* e) { record(ElementListOpKind::Kill, e, 0, false); }

int32_t WEX_CALL op_trigger_key_event(uint32_t event, uint32_t parameter) {
    if (g_log) ++g_log->key_events;
    // The log and the observer hear of the event before the simulator acts on it. The module gets
    // 1 back even when nothing is bound.
    if (g_observer) g_observer->on_key_event(event, parameter);
    if (g_sim) g_sim->trigger(event, parameter, EventSource::Module);
    return 1;
}

void WEX_CALL op_lookup_var(ModuleVar* var) {
    if (!var) return;
    if (g_log) ++g_log->lookups;
    // A variable with token 0 is counted as a lookup but not reported to the observer.
    if (g_observer && var->token != 0) g_observer->on_lookup(var->token);
    if (g_sim) g_sim->lookup(*var);
    else if (var->token != 0) var_set_double(*var, 0.0);
}

PanelServices make_table() {
    // Value-initialised, so an entry not assigned below is null.
    PanelServices t{};
    t.element_list_query = op_query;
    t.element_list_install = op_install;
    t.element_list_initialize = op_initialize;
    t.element_list_update = op_update;
    t.element_list_generate = op_generate;
    t.element_list_draw = op_draw;
    t.element_list_kill = op_kill;
    t.trigger_key_event = op_trigger_key_event;
    t.lookup_var = op_lookup_var;
    return t;
}

PanelServices g_table = make_table();

}  // namespace

PanelServices* panel_services_table() { return &g_table; }

Simulator* bound_simulator() { return g_sim; }

// The initialisers save the outer binding before the body replaces it.
ServiceBinding::ServiceBinding(Simulator& sim, ServiceLog* log, ServiceObserver* observer)
    : saved_sim_(g_sim), saved_log_(g_log), saved_observer_(g_observer) {
    g_sim = &sim;
    g_log = log;
    g_observer = observer;
}

// Puts back what the constructor found, so nested bindings must end in the reverse of the order
// they began.
ServiceBinding::~ServiceBinding() {
    g_sim = saved_sim_;
    g_log = saved_log_;
    g_observer = saved_observer_;
}

}  // namespace wex
