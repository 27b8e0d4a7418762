// fuzz/bmp_fuzz.cpp — the picture reader: .bmp files as --bitmaps folders hold
// them, and the bare DIBs a module's resources hold. A DibError is the answer
// to a damaged picture; a decoded one must have its pixels all there. The
// one-pass word reader the bitmap store uses must agree with the reader and a
// lookup of every pixel: the same words, or the same error.
#include <cstdint>
#include <span>
#include <string>

#include "host/render/bitmaps.h"
#include "resources/dib.h"

namespace {

const wex::Bitmap* check(const wex::Dib& dib, wex::Bitmap& b) {
    b = wex::bitmap_from(dib);
    if (b.width <= 0 || b.height <= 0 || b.pixels.size() != static_cast<size_t>(b.width) * b.height) __builtin_trap();
    // Every pixel readable: the palette covers every index.
    volatile uint32_t sink = 0;
    for (uint32_t p : b.pixels) sink = sink ^ p;
    return &b;
}

template <typename Read, typename ReadWords>
void both(Read read, ReadWords read_words) {
    wex::Bitmap b;
    const wex::Bitmap* decoded = nullptr;
    std::string error;
    try {
        decoded = check(read(), b);
    } catch (const wex::DibError& e) {
        error = e.what();
    }
    try {
        const wex::DibWords w = read_words();
        if (!decoded || w.words != decoded->pixels || w.width != decoded->width || w.height != decoded->height ||
            w.bits_per_pixel != decoded->bits_per_pixel)
            __builtin_trap();
    } catch (const wex::DibError& e) {
        if (decoded || error != e.what()) __builtin_trap();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::span<const uint8_t> bytes(data, size);
    both([&] { return wex::decode_bmp_file(bytes, "fuzz.bmp"); },
         [&] { return wex::decode_bmp_file_words(bytes, "fuzz.bmp"); });
    both([&] { return wex::decode_dib(bytes, "fuzz dib"); }, [&] { return wex::decode_dib_words(bytes, "fuzz dib"); });
    return 0;
}
