// host/runtime/services.h — the panel-services table the module calls, bound to a simulator.
//
// The module's calls carry no context: it finds the table through ImportTable
// and calls plain functions. So the table is one static object and its functions
// act on whichever simulator is bound at the moment; a host binds its own
// simulator (with a ServiceBinding) for exactly as long as it is inside a call
// into the module. Outside any binding, lookup_var writes 0 and key events go
// nowhere, so a stray call cannot touch freed state.
//
// The seven element-list operations are recorded and do nothing else: the
// host's runtime walks the element lists itself.
#pragma once

#include <array>
#include <cstdint>

#include "sim/services.h"

namespace wex {

class Simulator;

enum class ElementListOpKind { Query, Install, Initialize, Update, Generate, Draw, Kill };
constexpr int kElementListOps = 7;

// What the module asked of the services while bound.
struct ServiceLog {
    std::array<int, kElementListOps> element_list_calls{};
    ElementHeader* last_element = nullptr;  // of the latest element-list call
    uint32_t last_value = 0;                // of the latest install or generate
    int lookups = 0;
    int key_events = 0;
};

// Told of every lookup and key event the module makes while bound: how the host
// learns which tokens a gauge's callbacks read and which events they send.
class ServiceObserver {
public:
    virtual ~ServiceObserver() = default;
    virtual void on_lookup(int32_t token) = 0;
    virtual void on_key_event(uint32_t event, uint32_t parameter) = 0;
};

// The one table; its address goes into ImportTable.
PanelServices* panel_services_table();

// Binds a simulator (and a log and an observer, either may be null) to the
// table for the binding's lifetime; bindings nest and restore what they found.
class ServiceBinding {
public:
    ServiceBinding(Simulator& sim, ServiceLog* log, ServiceObserver* observer);
    ~ServiceBinding();
    ServiceBinding(const ServiceBinding&) = delete;
    ServiceBinding& operator=(const ServiceBinding&) = delete;

private:
    Simulator* saved_sim_;
    ServiceLog* saved_log_;
    ServiceObserver* saved_observer_;
};

// The simulator bound now, or null.
Simulator* bound_simulator();

}  // namespace wex
