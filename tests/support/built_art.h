// tests/support/built_art.h — the art this build draws (WEX_ART_DIR), read
// once per test program, for the tests that open panels and windows.
#pragma once

#include <memory>

#include "host/render/bitmaps.h"

namespace kit {

inline const wex::BitmapStore& built_art() {
    static const std::unique_ptr<wex::BitmapStore> store = wex::BitmapStore::from_folder(WEX_ART_DIR);
    return *store;
}

}  // namespace kit
