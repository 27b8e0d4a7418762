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
