// module/linkage.h — what the simulator sees of the module as a whole: the two
// exported records, the gauge registry and the shared routines.
#pragma once

#include <cstdint>

#include "elements/records.h"
#include "sim/services.h"

#if WEX_LAYOUT_32
#pragma pack(push, 4)
#endif

// 16 bytes. The simulator writes its panel-services pointer at offset 4 before it
// calls anything in the module.
struct ImportTableRecord {
    int32_t entry_id;           // 0x0F, the simulator's panel services
    PanelServices* services;    // 0 in the file
    int32_t end_id;             // 0
    void* end_pointer;          // 0
};

constexpr int kGaugeCount = 40;

struct LinkageRecord {
    int32_t module_id;                 // 0x13
    ModuleRoutine init;                // 4
    ModuleRoutine deinit;              // 8
    uint32_t flags;                    // 12
    uint32_t priority;                 // 16
    uint32_t version;                  // 20 0x900
    GaugeHeader* gauges[kGaugeCount];  // 24
    GaugeHeader* end;                  // 184 null
};

#if WEX_LAYOUT_32
#pragma pack(pop)
#endif

#if !defined(_WIN64) && (defined(_WIN32) || defined(__i386__))
static_assert(sizeof(ImportTableRecord) == 16);
static_assert(offsetof(ImportTableRecord, services) == 4);
static_assert(offsetof(LinkageRecord, gauges) == 24);
static_assert(offsetof(LinkageRecord, end) == 184);
#endif

#if defined(_WIN32)
#define WEX_EXPORT __declspec(dllexport)
#else
#define WEX_EXPORT
#endif

extern "C" {
WEX_EXPORT extern ImportTableRecord ImportTable;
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
