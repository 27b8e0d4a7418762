// module/linkage.h — what the simulator sees of the module as a whole: the two
// exported records, the gauge registry and the shared routines.
#pragma once

#include <cstdint>

#include "elements/records.h"
#include "module/registry.h"
#include "sim/services.h"

#if WEX_LAYOUT_32
#pragma pack(push, 4)
#endif

struct LinkageRecord {
    int32_t module_id;                 // 0x13
    ModuleRoutine init;                // 4
    ModuleRoutine deinit;              // 8
    uint32_t flags;                    // 12
    uint32_t priority;                 // 16
    uint32_t version;                  // 20 0x900
    GaugeHeader* gauges[kGaugeCount];  // 24
    GaugeHeader* end;                  // 24 + 4 x kGaugeCount (184) null
};

#if WEX_LAYOUT_32
#pragma pack(pop)
#endif

#if !defined(_WIN64) && (defined(_WIN32) || defined(__i386__))
static_assert(offsetof(LinkageRecord, gauges) == 24);
static_assert(offsetof(LinkageRecord, end) == 24 + 4 * kGaugeCount);
#endif

// ImportTable, the other exported record, is the simulator's way in: it lives
// with the services in sim/services.h.
extern "C" {
WEX_EXPORT extern LinkageRecord Linkage;
}

// Module init and deinit: they do nothing.
void WEX_CALL module_init();
void WEX_CALL module_deinit();

// The seven element-list routines every gauge header shares. Each forwards the
// airspeed indicator's root element to the panel-service operation of its role.
void WEX_CALL element_list_query();
void WEX_CALL element_list_install(uint32_t value);
void WEX_CALL element_list_initialize();
void WEX_CALL element_list_update();
void WEX_CALL element_list_generate(uint32_t value);
void WEX_CALL element_list_draw();
void WEX_CALL element_list_kill();
