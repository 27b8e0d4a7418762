// Palettes keep the transparent and mask colours exact, and nothing else
// becomes them.
#include <gtest/gtest.h>

#include <set>

#include "art/palette.h"

namespace wex::art {
namespace {

// Rows of a smooth three-channel gradient (far more than 256 colours), with
// exact black, exact (1,1,1) and colours one step away from them scattered in.
struct Fixture {
    // 60,000 pixels. Integer division keeps red at 254 and green at 253 or below, while blue wraps
    // round after 255.
    int w = 300, h = 200;
    std::vector<Rgb> pixels;
    Fixture() {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                pixels.push_back(Rgb{uint8_t(x * 255 / w), uint8_t(y * 255 / h), uint8_t((x + y) % 256)});
        // Writes 40 groups of six neighbours, 101 pixels apart. The last index is 39 * 101 + 5 =
        // 3944, well inside the picture.
        for (int i = 0; i < 40; ++i) {
            pixels[i * 101] = kTransparent;
            pixels[i * 101 + 1] = kMaskColour;
            // This and the next three are near misses of the two exact colours, the ones a colour
            // reduction would most easily merge into them.
            pixels[i * 101 + 2] = Rgb{1, 0, 0};
            pixels[i * 101 + 3] = Rgb{2, 2, 2};
            pixels[i * 101 + 4] = Rgb{0, 0, 1};
            pixels[i * 101 + 5] = Rgb{1, 1, 2};
        }
    }
};

TEST(Palette, ManyColoursKeepBlackAndMaskColourExactAndNothingElseBecomesThem) {
    const Fixture f;
    const Dib d = palettise(f.pixels, f.w, f.h);
    ASSERT_EQ(d.bits_per_pixel, 8);
    ASSERT_LE(d.palette.size(), 256u);
    EXPECT_GT(d.palette.size(), 200u);  // a gradient uses the room it has
    for (size_t i = 0; i < f.pixels.size(); ++i) {
        // The source colour decides the case, not the position, so a gradient pixel that happens
        // to be exactly black is held to the same rule.
        const Rgb src = f.pixels[i];
        const Rgb out = d.palette[d.indices[i]];
        if (src == kTransparent || src == kMaskColour) {
            EXPECT_EQ(out, src) << i;
        } else {
            EXPECT_NE(out, kTransparent) << "pixel " << i << " turned transparent";
            EXPECT_NE(out, kMaskColour) << "pixel " << i << " turned into the mask colour";
        }
    }
}

TEST(Palette, TheReductionStaysCloseToTheColours) {
    const Fixture f;
    const Dib d = palettise(f.pixels, f.w, f.h);
    long worst = 0;
    for (size_t i = 0; i < f.pixels.size(); ++i) {
        const Rgb a = f.pixels[i], b = d.palette[d.indices[i]];
        // The channels are promoted to int before subtracting, so differences can be negative. The
        // error is the sum over three channels: 20 + 20 + 19 = 59 still passes, 60 does not.
        const long e = std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
        worst = std::max(worst, e);
    }
    EXPECT_LT(worst, 60);
}

TEST(Palette, FewColoursAreKeptExactly) {
    const std::vector<Rgb> colours = {kTransparent, kMaskColour, {255, 128, 64}, {2, 2, 2}, {250, 250, 250}};
    std::vector<Rgb> pixels;
    // Steps through the colours in the order 0, 2, 4, 1, 3; as 7 and 5 share no factor, all five
    // turn up.
    for (int i = 0; i < 64; ++i) pixels.push_back(colours[(i * 7) % colours.size()]);
    const Dib d = palettise(pixels, 8, 8);
    EXPECT_EQ(d.palette[0], kTransparent);
    // The mask colour first appears as the fourth pixel, yet must sit in entry 1: the two special
    // colours have fixed places, whatever the order of the pixels.
    EXPECT_EQ(d.palette[1], kMaskColour);
    for (size_t i = 0; i < pixels.size(); ++i) EXPECT_EQ(d.palette[d.indices[i]], pixels[i]);
}

TEST(Palette, SamePixelsSamePicture) {
    const Fixture f;
    const Dib a = palettise(f.pixels, f.w, f.h);
    const Dib b = palettise(f.pixels, f.w, f.h);
    // Compares the palette as well as the indices: a reordered palette could show the same picture
    // and still change the file's bytes.
    EXPECT_EQ(a.palette, b.palette);
    EXPECT_EQ(a.indices, b.indices);
}

}  // namespace
}  // namespace wex::art
