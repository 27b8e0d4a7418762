// fuzz/pe_fuzz.cpp — a module file's bitmaps: the PE headers, the section table,
// the resource directory down to each RT_BITMAP's data, and each picture
// decoded. A BitmapError is the answer to a damaged file or picture.
#include <cstdint>
#include <vector>

#include "host/render/bitmaps.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    try {
        auto store = wex::BitmapStore::from_module_bytes(std::vector<uint8_t>(data, data + size), "fuzz.gau");
        for (int32_t id : store->ids()) {
            try {
                store->size(id);
                store->get(id);
            } catch (const wex::BitmapError&) {
            }
        }
        for (const auto& name : store->names()) {
            try {
                store->get(name);
            } catch (const wex::BitmapError&) {
            }
        }
    } catch (const wex::BitmapError&) {
    }
    return 0;
}
