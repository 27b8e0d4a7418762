// sim/services.cpp — ImportTable, and the calls into the simulator through it.
#include "sim/services.h"

extern "C" {
ImportTableRecord ImportTable = {0x0F, nullptr, 0, nullptr};
}

void lookup_var(ModuleVar* var) { panel_services()->lookup_var(var); }

void trigger_key_event(uint32_t event_id, uint32_t parameter) {
    // The simulator's answer is never read.
    (void)panel_services()->trigger_key_event(event_id, parameter);
}
