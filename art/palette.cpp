// art/palette.cpp — exact palettes and libimagequant reduction.
#include "art/palette.h"

#include <algorithm>
#include <cstdint>
#include <stdexcept>
#include <unordered_map>

#include <libimagequant.h>
#include <omp.h>

namespace wex::art {
namespace {

// Packs the channels as 0xRRGGBB, so (1,1,1) becomes 0x010101 and sorting keys orders colours by
// red, then green, then blue. colour() is the exact inverse.
uint32_t key(Rgb c) { return uint32_t{c.r} << 16 | uint32_t{c.g} << 8 | c.b; }
Rgb colour(uint32_t k) { return Rgb{uint8_t(k >> 16), uint8_t(k >> 8), uint8_t(k)}; }

bool reserved(uint32_t k) { return k == key(kTransparent) || k == key(kMaskColour); }

// Distances weighted roughly by the eye's sensitivity, so greys stay grey.
int distance(Rgb a, Rgb b) {
    // The channels promote to int before subtracting, so a negative difference is fine. Squaring
    // drops the sign, and the largest sum, 9 * 255 * 255 = 585225, fits easily.
    const int dr = a.r - b.r, dg = a.g - b.g, db = a.b - b.b;
    return 3 * dr * dr + 4 * dg * dg + 2 * db * db;
}

// Colours other than the two reserved ones, with their pixel counts, in a
// fixed order.
std::vector<std::pair<uint32_t, unsigned>> histogram(const std::vector<Rgb>& pixels) {
    std::unordered_map<uint32_t, unsigned> counts;
    for (Rgb c : pixels)
        if (!reserved(key(c))) ++counts[key(c)];
    std::vector<std::pair<uint32_t, unsigned>> out(counts.begin(), counts.end());
    // The map's iteration order is unspecified. Sorting by key fixes both the palette order and
    // the order in which libimagequant receives the colours.
    std::sort(out.begin(), out.end());
    return out;
}

// At most 254 colours standing for the histogram.
std::vector<Rgb> reduce(const std::vector<std::pair<uint32_t, unsigned>>& hist) {
    // libimagequant parallelises with OpenMP, and the order of its sums would
    // then depend on scheduling: one thread keeps the output the same every run.
    omp_set_num_threads(1);

    liq_attr* attr = liq_attr_create();
    if (!attr) throw std::runtime_error("libimagequant: cannot create its settings");
    // 254 leaves room for the two fixed entries in a palette of 256.
    liq_set_max_colors(attr, 254);
    liq_set_speed(attr, 3);
    liq_histogram* h = liq_histogram_create(attr);
    std::vector<liq_histogram_entry> entries;
    entries.reserve(hist.size());
    for (auto [k, n] : hist) {
        const Rgb c = colour(k);
        entries.push_back(liq_histogram_entry{liq_color{c.r, c.g, c.b, 255}, n});
    }
    liq_result* result = nullptr;
    liq_error err = liq_histogram_add_colors(h, attr, entries.data(), static_cast<int>(entries.size()), 0);
    // Quantising runs only if the colours were accepted, and result is read and destroyed only if
    // both calls succeeded.
    if (err == LIQ_OK) err = liq_histogram_quantize(h, attr, &result);
    std::vector<Rgb> palette;
    if (err == LIQ_OK) {
        const liq_palette* p = liq_get_palette(result);
        for (unsigned i = 0; i < p->count; ++i)
            palette.push_back(Rgb{p->entries[i].r, p->entries[i].g, p->entries[i].b});
        liq_result_destroy(result);
    }
    liq_histogram_destroy(h);
    liq_attr_destroy(attr);
    // Thrown only after the histogram and settings are destroyed, so a failure does not leak them.
    if (err != LIQ_OK) throw std::runtime_error("libimagequant failed with code " + std::to_string(int(err)));
    return palette;
}

}  // namespace

Dib palettise(const std::vector<Rgb>& pixels, int width, int height) {
    Dib dib;
    dib.width = width;
    dib.height = height;
    dib.bits_per_pixel = 8;
    dib.palette = {kTransparent, kMaskColour};

    const auto hist = histogram(pixels);
    std::unordered_map<uint32_t, uint8_t> index;
    // With 254 colours after the two fixed entries, the last index is 255, the largest a uint8_t
    // holds.
    if (hist.size() <= 254) {
        for (auto [k, n] : hist) {
            index[k] = static_cast<uint8_t>(dib.palette.size());
            dib.palette.push_back(colour(k));
        }
    } else {
        // The reducer may return a reserved colour or repeat one, so those are dropped here and
        // the palette can end up shorter than 256.
        for (Rgb c : reduce(hist))
            if (!reserved(key(c)) && std::find(dib.palette.begin(), dib.palette.end(), c) == dib.palette.end())
                dib.palette.push_back(c);
        // The search below starts at entry 2, so that entry must exist.
        if (dib.palette.size() == 2) throw std::runtime_error("libimagequant returned no usable colour");
        for (auto [k, n] : hist) {
            const Rgb c = colour(k);
            // Starting past the fixed entries keeps dark colours off them: (2,2,2) is only 3 + 4 +
            // 2 = 9 from (1,1,1), yet it goes to the nearest entry from 2 up. On a tie the lower
            // index wins.
            size_t best = 2;
            for (size_t i = 3; i < dib.palette.size(); ++i)
                if (distance(c, dib.palette[i]) < distance(c, dib.palette[best])) best = i;
            index[k] = static_cast<uint8_t>(best);
        }
    }

    dib.indices.resize(pixels.size());
    for (size_t i = 0; i < pixels.size(); ++i) {
        const uint32_t k = key(pixels[i]);
        // Reserved colours are tested first because histogram() leaves them out of index; every
        // other pixel colour has an entry, so at() finds it.
        dib.indices[i] = k == key(kTransparent) ? 0 : k == key(kMaskColour) ? 1 : index.at(k);
    }
    return dib;
}

Dib true_colour(std::vector<Rgb> pixels, int width, int height) {
    Dib dib;
    dib.width = width;
    dib.height = height;
    dib.bits_per_pixel = 24;
    dib.rgb = std::move(pixels);
    return dib;
}

}  // namespace wex::art
