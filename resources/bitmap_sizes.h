// resources/bitmap_sizes.h — what the gauge runtime needs to know of a bitmap
// without its pixels, and the interface that tells it.
//
// It lives with the resources, below the host: the catalogue answers it
// (CatalogSizes) and so do the host's bitmap stores, so neither depends on
// the other for it.
#pragma once

#include <cstdint>
#include <optional>

namespace wex {

// Width, height and depth of a bitmap, however it is known.
struct BitmapSize {
    int width = 0;
    int height = 0;
    int bits_per_pixel = 0;
};

// Where the runtime learns bitmap sizes: the generated files, the resource
// catalogue or, under Windows, the DLL's own resources.
class BitmapSizes {
public:
    virtual ~BitmapSizes() = default;
    virtual std::optional<BitmapSize> size(int32_t id) const = 0;
};

}  // namespace wex
