// module/linkage.cpp — Linkage, init/deinit and the shared
// element-list routines.
#include "module/linkage.h"

#include "module/registry.h"

extern "C" {
LinkageRecord Linkage = {
    0x13,
    module_init,
    module_deinit,
    0,
    0,
    0x900,
    {
#define WEX_GAUGE(symbol, name) &symbol,
#include "module/gauges.def"
#undef WEX_GAUGE
    },
    nullptr,
};
}

void WEX_CALL module_init() {}
void WEX_CALL module_deinit() {}

// Every routine names the first registered gauge's root element, whichever
// gauge the simulator reaches it through; they keep no state.
static ElementHeader* airspeed_root() { return Linkage.gauges[0]->element_list[0]; }

void WEX_CALL element_list_query() { panel_services()->element_list_query(airspeed_root()); }
void WEX_CALL element_list_install(uint32_t value) { panel_services()->element_list_install(airspeed_root(), value); }
void WEX_CALL element_list_initialize() { panel_services()->element_list_initialize(airspeed_root()); }
void WEX_CALL element_list_update() { panel_services()->element_list_update(airspeed_root()); }
void WEX_CALL element_list_generate(uint32_t value) { panel_services()->element_list_generate(airspeed_root(), value); }
void WEX_CALL element_list_draw() { panel_services()->element_list_draw(airspeed_root()); }
void WEX_CALL element_list_kill() { panel_services()->element_list_kill(airspeed_root()); }
