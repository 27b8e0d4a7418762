// tests/support/registry.cpp — the registry walkers, on the host's own walk.
#include "tests/support/registry.h"

#include <gtest/gtest.h>

#include "host/runtime/runtime.h"

namespace kit {

// Collects the module's gauges and elements into plain lists that tests can loop over.
// registry_gauges is the base for the name lookup and the element list, table_needles filters that
// list, and element order comes from the host's own walk. The lists hold pointers to the module's
// records, not copies, so a write through them changes the gauge itself.
std::vector<GaugeHeader*> registry_gauges() {
    std::vector<GaugeHeader*> gauges;
    for (GaugeHeader* g : Linkage.gauges)
        if (g) gauges.push_back(g);
    return gauges;
}

GaugeHeader* registry_gauge(std::string_view name) {
    // A gauge without a name is passed over before the comparison, and the first match wins.
    for (GaugeHeader* g : registry_gauges())
        if (g->name && name == g->name) return g;
    ADD_FAILURE() << "no gauge " << name << " in the registry";
    return nullptr;
}

std::vector<ElementHeader*> chain(const GaugeHeader* gauge) {
    std::vector<ElementHeader*> elements;
    wex::walk_elements(gauge, [&](ElementHeader* e, int) { elements.push_back(e); });
    return elements;
}

std::vector<RegistryElement> registry_elements() {
    std::vector<RegistryElement> all;
    for (GaugeHeader* g : registry_gauges())
        wex::walk_elements(g, [&](ElementHeader* e, int index) { all.push_back({g, e, index}); });
    return all;
}

std::vector<RegistryElement> table_needles() {
    std::vector<RegistryElement> needles;
    for (const RegistryElement& r : registry_elements()) {
        // The kind has to be checked first, since only a needle's header may be read as a Needle.
        if (r.element->kind != kNeedle) continue;
        const auto* n = reinterpret_cast<const Needle*>(r.element);
        if (n->table && n->table_count > 0) needles.push_back(r);
    }
    return needles;
}

std::vector<ModuleVar*> embedded_vars(ElementHeader* element) { return wex::embedded_vars(element); }

// Variables with token 0 name nothing and keep their value. Nothing is restored afterwards.
void set_embedded(ElementHeader* element, double value) {
    for (ModuleVar* v : wex::embedded_vars(element))
        if (v->token != 0) var_set_double(*v, value);
}

}  // namespace kit
