// The WEX.gau under test, loaded once by the program's main(), and its bitmap
// resources as the simulator finds them (RT_BITMAP, US English).
#pragma once

#include <windows.h>

#include <cstdint>
#include <span>

namespace wex::wineres {

extern HMODULE g_module;

// The resource's bytes, or an empty span when it is missing.
std::span<const uint8_t> bitmap_bytes(LPCSTR name);

}  // namespace wex::wineres
