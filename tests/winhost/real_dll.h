// tests/winhost/real_dll.h — the real WEX.gau as the Windows test program holds
// it, for every test file of the program: the module main() loaded and the
// bitmap sizes read from its own resources, as the simulator learns them.
#pragma once

#include <windows.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "host/frame.h"

namespace wex_winhost {

inline HMODULE g_module = nullptr;  // set by main() before any test runs
inline std::string g_load_error;

class ResourceSizes : public wex::BitmapSizes {
public:
    explicit ResourceSizes(HMODULE module) : module_(module) {}
    std::optional<wex::BitmapSize> size(int32_t id) const override {
        if (id < 0 || id > 0xffff) return std::nullopt;
        HRSRC res = FindResourceA(module_, MAKEINTRESOURCEA(id), MAKEINTRESOURCEA(2) /* RT_BITMAP */);
        if (!res || SizeofResource(module_, res) < sizeof(BITMAPINFOHEADER)) return std::nullopt;
        HGLOBAL data = LoadResource(module_, res);
        const auto* info = data ? static_cast<const BITMAPINFOHEADER*>(LockResource(data)) : nullptr;
        if (!info) return std::nullopt;
        return wex::BitmapSize{static_cast<int>(info->biWidth), static_cast<int>(std::abs(info->biHeight)),
                               static_cast<int>(info->biBitCount)};
    }

private:
    HMODULE module_;
};

}  // namespace wex_winhost
