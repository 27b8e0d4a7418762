// sim/variable.h — the module variable record: how a simulator variable is read.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "sim/callconv.h"

#if WEX_LAYOUT_32
#pragma pack(push, 4)
#endif
// 28 bytes in the 32-bit layout. The value field sits at offset 12 and is
// therefore only 4-byte aligned, hence the packing there. The simulator writes a double there, or for an
// integer-valued token a 32-bit integer in the first four bytes.
struct ModuleVar {
    int32_t token;       // 0 = none: never refreshed, reads 0
    int32_t reserved_4;  // the simulator's
    int32_t reserved_8;  // the simulator's
    double value;
    double previous;  // kept by the simulator; never read by the module
};
#if WEX_LAYOUT_32
#pragma pack(pop)
#endif

#if !defined(_WIN64) && (defined(_WIN32) || defined(__i386__))
static_assert(sizeof(ModuleVar) == 28);
static_assert(offsetof(ModuleVar, token) == 0);
static_assert(offsetof(ModuleVar, value) == 12);
static_assert(offsetof(ModuleVar, previous) == 20);
#endif

// A record for a token; everything else is the simulator's.
constexpr ModuleVar module_var(int32_t token) { return ModuleVar{token, 0, 0, 0.0, 0.0}; }

// The value as a double (most tokens).
inline double var_double(const ModuleVar& v) {
    double d;
    std::memcpy(&d, reinterpret_cast<const unsigned char*>(&v) + offsetof(ModuleVar, value), sizeof d);
    return d;
}

// The value of an integer-valued token: a 32-bit integer in the first four bytes.
inline int32_t var_int(const ModuleVar& v) {
    int32_t i;
    std::memcpy(&i, reinterpret_cast<const unsigned char*>(&v) + offsetof(ModuleVar, value), sizeof i);
    return i;
}

// Writers, for whoever stands in for the simulator.
inline void var_set_double(ModuleVar& v, double d) {
    std::memcpy(reinterpret_cast<unsigned char*>(&v) + offsetof(ModuleVar, value), &d, sizeof d);
}
inline void var_set_int(ModuleVar& v, int32_t i) {
    unsigned char bytes[8] = {};
    std::memcpy(bytes, &i, sizeof i);
    std::memcpy(reinterpret_cast<unsigned char*>(&v) + offsetof(ModuleVar, value), bytes, sizeof bytes);
}
