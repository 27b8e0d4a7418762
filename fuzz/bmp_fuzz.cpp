// fuzz/bmp_fuzz.cpp — the picture reader: .bmp files as --bitmaps folders hold
// them, and the bare DIBs a module's resources hold. A DibError is the answer
// to a damaged picture; a decoded one must have its pixels all there.
#include <cstdint>
#include <span>

#include "host/render/bitmaps.h"
#include "resources/dib.h"

namespace {

void check(const wex::Dib& dib) {
    const wex::Bitmap b = wex::bitmap_from(dib);
    if (b.width <= 0 || b.height <= 0 || b.pixels.size() != static_cast<size_t>(b.width) * b.height) __builtin_trap();
    // Every pixel readable: the palette covers every index.
    volatile uint32_t sink = 0;
    for (uint32_t p : b.pixels) sink = sink ^ p;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::span<const uint8_t> bytes(data, size);
    try {
        check(wex::decode_bmp_file(bytes, "fuzz.bmp"));
    } catch (const wex::DibError&) {
    }
    try {
        check(wex::decode_dib(bytes, "fuzz dib"));
    } catch (const wex::DibError&) {
    }
    return 0;
}
