// tests/support/resource_sizes.h — bitmap sizes from a loaded module's own
// RT_BITMAP resources, as the simulator learns them.
#pragma once

#include <windows.h>

#include <cstdlib>
#include <optional>

#include "host/runtime/frame.h"

// Answers size queries from the header at the start of each bitmap resource, without decoding
// pixels; a missing or too short resource gives nullopt.
class ResourceSizes : public wex::BitmapSizes {
public:
    explicit ResourceSizes(HMODULE module) : module_(module) {}
    std::optional<wex::BitmapSize> size(int32_t id) const override {
        // MAKEINTRESOURCEA keeps only 16 bits, so without this check 0x10001 would find bitmap 1.
        if (id < 0 || id > 0xffff) return std::nullopt;
        HRSRC res = FindResourceA(module_, MAKEINTRESOURCEA(id), MAKEINTRESOURCEA(2) /* RT_BITMAP */);
        if (!res || SizeofResource(module_, res) < sizeof(BITMAPINFOHEADER)) return std::nullopt;
        HGLOBAL data = LoadResource(module_, res);
        const auto* info = data ? static_cast<const BITMAPINFOHEADER*>(LockResource(data)) : nullptr;
        if (!info) return std::nullopt;
        // A top-down bitmap has a negative biHeight: -200 is reported as 200.
        return wex::BitmapSize{static_cast<int>(info->biWidth), static_cast<int>(std::abs(info->biHeight)),
                               static_cast<int>(info->biBitCount)};
    }

private:
    // Not freed here; must stay loaded while size() is in use.
    HMODULE module_;
};
