// sim/services.h — the simulator's panel-services table and the two services the
// module's own code calls.
//
// The simulator writes a pointer to its table into ImportTable, the module's
// exported record for it, before it calls anything in the module. The module re-reads that pointer at every call, so a
// host may replace the table between calls.
#pragma once

#include <cstddef>
#include <cstdint>

#include "sim/callconv.h"
#include "sim/variable.h"

struct ElementHeader;

using ElementListOp = void(WEX_CALL*)(ElementHeader* element);
using ElementListOpValue = void(WEX_CALL*)(ElementHeader* element, uint32_t value);
using TriggerKeyEventOp = int32_t(WEX_CALL*)(uint32_t event_id, uint32_t parameter);
using LookupVarOp = void(WEX_CALL*)(ModuleVar* var);

// Offsets below are those of a 32-bit build (one pointer per 4 bytes). The slots
// the module never calls are spelled out so every operation lands at its offset.
struct PanelServices {
    void* reserved_00[24];                     // 0x00 .. 0x5c
    ElementListOp element_list_query;          // 0x60
    ElementListOpValue element_list_install;   // 0x64
    ElementListOp element_list_initialize;     // 0x68
    ElementListOp element_list_update;         // 0x6c
    ElementListOpValue element_list_generate;  // 0x70
    ElementListOp element_list_draw;           // 0x74
    void* reserved_78;                         // 0x78
    ElementListOp element_list_kill;           // 0x7c
    void* reserved_80[4];                      // 0x80 .. 0x8c
    TriggerKeyEventOp trigger_key_event;       // 0x90
    void* reserved_94[3];                      // 0x94 .. 0x9c
    LookupVarOp lookup_var;                    // 0xa0
};

#if !defined(_WIN64) && (defined(_WIN32) || defined(__i386__))
static_assert(offsetof(PanelServices, element_list_query) == 0x60);
static_assert(offsetof(PanelServices, element_list_install) == 0x64);
static_assert(offsetof(PanelServices, element_list_initialize) == 0x68);
static_assert(offsetof(PanelServices, element_list_update) == 0x6c);
static_assert(offsetof(PanelServices, element_list_generate) == 0x70);
static_assert(offsetof(PanelServices, element_list_draw) == 0x74);
static_assert(offsetof(PanelServices, element_list_kill) == 0x7c);
static_assert(offsetof(PanelServices, trigger_key_event) == 0x90);
static_assert(offsetof(PanelServices, lookup_var) == 0xa0);
#endif

// [SECTION] ImportTable

#if WEX_LAYOUT_32
#pragma pack(push, 4)
#endif

// 16 bytes. The simulator writes its panel-services pointer at offset 4 before it
// calls anything in the module.
struct ImportTableRecord {
    int32_t entry_id;         // 0x0F, the simulator's panel services
    PanelServices* services;  // 0 in the file
    int32_t end_id;           // 0
    void* end_pointer;        // 0
};

#if WEX_LAYOUT_32
#pragma pack(pop)
#endif

#if !defined(_WIN64) && (defined(_WIN32) || defined(__i386__))
static_assert(sizeof(ImportTableRecord) == 16);
static_assert(offsetof(ImportTableRecord, services) == 4);
#endif

#if defined(_WIN32)
#define WEX_EXPORT __declspec(dllexport)
#else
#define WEX_EXPORT
#endif

extern "C" {
WEX_EXPORT extern ImportTableRecord ImportTable;
}

// [SECTION] Services

// The two services the gauges call. Each re-reads ImportTable's pointer.
void lookup_var(ModuleVar* var);
void trigger_key_event(uint32_t event_id, uint32_t parameter);

// The current table (ImportTable's pointer), for the shared element-list routines.
// Read anew at every call (volatile: the simulator, or a host, writes the
// pointer behind the compiler's back); inline, so a routine is one read and
// one call through the table.
inline PanelServices* panel_services() { return *static_cast<PanelServices* volatile*>(&ImportTable.services); }
