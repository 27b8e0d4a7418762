// sim/callconv.h — the calling convention of every function that crosses the
// boundary between the simulator and the module.
//
// On 32-bit Windows the simulator calls value and string callbacks, mouse
// handlers, gauge callbacks, the seven element-list routines and init/deinit
// with __stdcall, and the panel-service operations the module calls are
// __stdcall too. Elsewhere (the native build linked into the host) there is
// only one convention and the macro is empty.
#pragma once

#if defined(_WIN32) && !defined(_WIN64)
#define WEX_CALL __stdcall
#else
#define WEX_CALL
#endif

// The records the simulator reads are laid out for 32-bit Windows: 4-byte
// packing, so a double may sit at an offset that is only a multiple of 4 (the
// module variable's value at 12). Only 32-bit builds pack. A 64-bit build keeps
// natural alignment: packing there would leave 8-byte pointers on 4-byte
// boundaries, and every reference to such a field would be undefined behaviour.
#if !defined(_WIN64) && (defined(_WIN32) || defined(__i386__))
#define WEX_LAYOUT_32 1
#else
#define WEX_LAYOUT_32 0
#endif
