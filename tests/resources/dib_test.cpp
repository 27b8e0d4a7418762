// The DIB writer and the bounds-checked reader.
#include <gtest/gtest.h>

#include <cstring>

#include "resources/dib.h"

namespace wex {
namespace {

// Drives the bitmap encoder and decoder against each other and against fixed byte offsets. Small
// pictures from sample are written as a .bmp file or a packed DIB, then read back and compared
// pixel by pixel, or damaged first so that the reader must throw DibError. Because a round trip
// alone would miss an error made the same way on both sides, one test reads the raw header fields
// with u32_at, which assembles four bytes lowest first. The offsets used throughout assume a
// 14-byte file header, a 40-byte info header and four bytes per palette entry.
uint32_t u32_at(const std::vector<uint8_t>& b, size_t at) {
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | uint32_t(b[at + 3]) << 24;
}

// Odd widths so rows need padding; a picture whose pixels all differ so a
// swapped row or column shows.
Dib sample(int bits, int w = 5, int h = 3) {
    Dib d;
    d.width = w;
    d.height = h;
    d.bits_per_pixel = bits;
    for (int i = 0; i < w * h; ++i) {
        if (bits == 8) {
            // Indices run 0 to 6 and start again, so the palette below needs exactly seven
            // entries. Tests rely on that count for their offsets and for picking an index that is
            // out of range.
            d.indices.push_back(static_cast<uint8_t>(i % 7));
        } else {
            d.rgb.push_back(Rgb{uint8_t(i * 10), uint8_t(255 - i), uint8_t(i * 3 + 1)});
        }
    }
    if (bits == 8)
        for (int i = 0; i < 7; ++i) d.palette.push_back(Rgb{uint8_t(i), uint8_t(40 * i), uint8_t(200 - i)});
    return d;
}

// Pixels are compared as the colours that at returns, so one loop serves both depths; palettes
// need a check of their own. The sizes are asserted first because the loop uses a's bounds to read
// b. A failed assertion leaves only this helper, not the test that called it.
void expect_same_pixels(const Dib& a, const Dib& b) {
    ASSERT_EQ(a.width, b.width);
    ASSERT_EQ(a.height, b.height);
    ASSERT_EQ(a.bits_per_pixel, b.bits_per_pixel);
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x) EXPECT_EQ(a.at(x, y), b.at(x, y)) << x << "," << y;
}

TEST(Dib, RoundTripsBothDepthsThroughFileAndPackedForm) {
    for (int bits : {8, 24}) {
        SCOPED_TRACE(bits);
        const Dib d = sample(bits);
        const std::vector<uint8_t> file = encode_bmp_file(d);
        const Dib back = decode_bmp_file(file, "sample");
        expect_same_pixels(d, back);
        EXPECT_EQ(back.header_size, 40u);
        if (bits == 8) {
            EXPECT_EQ(back.palette, d.palette);
        }

        const std::vector<uint8_t> packed = encode_dib(d);
        expect_same_pixels(d, decode_dib(packed, "packed"));
        // The file is the packed DIB behind a 14-byte header.
        ASSERT_EQ(file.size(), packed.size() + 14);
        EXPECT_TRUE(std::equal(packed.begin(), packed.end(), file.begin() + 14));
    }
}

TEST(Dib, WritesTheLayoutTheResourceCompilerAndSimulatorExpect) {
    const Dib d = sample(24);
    const std::vector<uint8_t> f = encode_bmp_file(d);
    EXPECT_EQ(f[0], 'B');
    EXPECT_EQ(f[1], 'M');
    EXPECT_EQ(u32_at(f, 2), f.size());
    EXPECT_EQ(u32_at(f, 10), 54u);
    EXPECT_EQ(u32_at(f, 14), 40u);  // BITMAPINFOHEADER
    EXPECT_EQ(u32_at(f, 18), 5u);
    EXPECT_EQ(u32_at(f, 22), 3u);  // positive height: bottom-up
    EXPECT_EQ(u32_at(f, 28) & 0xffff, 24u);
    EXPECT_EQ(u32_at(f, 30), 0u);       // BI_RGB
    EXPECT_EQ(u32_at(f, 34), 16u * 3);  // 5 pixels * 3 bytes padded to 16
    EXPECT_EQ(f.size(), 54u + 16 * 3);
    // The first stored row is the bottom one, blue first.
    const Rgb bottom_left = d.at(0, 2);
    EXPECT_EQ(f[54], bottom_left.b);
    EXPECT_EQ(f[55], bottom_left.g);
    EXPECT_EQ(f[56], bottom_left.r);
    EXPECT_EQ(f[54 + 15], 0);  // padding

    const Dib p = sample(8);
    const std::vector<uint8_t> g = encode_bmp_file(p);
    EXPECT_EQ(u32_at(g, 14 + 32), 7u);  // colours used: the palette written
    EXPECT_EQ(u32_at(g, 10), 54u + 7 * 4);
    EXPECT_EQ(g.size(), 54u + 7 * 4 + 8 * 3);
}

TEST(Dib, ReadsTopDownRows) {
    const Dib d = sample(8, 3, 2);
    std::vector<uint8_t> packed = encode_dib(d);
    // Make it top-down by negating the height and swapping the two rows.
    const int32_t minus_two = -2;
    // Without the file header, the height field lies at offset 8 of the packed form.
    std::memcpy(&packed[8], &minus_two, 4);
    // Rows begin after the header and palette, at 40 + 28 = 68. Three one-byte pixels are padded
    // to 4, so bytes 68 to 71 trade places with 72 to 75.
    const size_t rows = 40 + 7 * 4;
    std::swap_ranges(packed.begin() + rows, packed.begin() + rows + 4, packed.begin() + rows + 4);
    expect_same_pixels(d, decode_dib(packed, "top-down"));
}

TEST(Dib, EveryTruncationIsAnErrorNotACrash) {
    for (int bits : {8, 24}) {
        const std::vector<uint8_t> file = encode_bmp_file(sample(bits));
        // Every shorter length is tried, from empty to one byte missing. The last bytes of both
        // files are row padding, so even a file that lacks nothing but padding has to be refused.
        for (size_t n = 0; n < file.size(); ++n) {
            std::vector<uint8_t> cut(file.begin(), file.begin() + n);
            EXPECT_THROW(decode_bmp_file(cut, "cut"), DibError) << bits << " bits, " << n << " bytes";
        }
    }
}

TEST(Dib, DamagedHeadersAreRejectedWithAReason) {
    struct Case {
        const char* what;
        size_t offset;  // in the .bmp file
        uint32_t value;
        int width;  // bytes written
        const char* reason;
    };
    const Case cases[] = {
        {"signature", 0, 'X', 1, "BM"},
        {"pixel offset inside headers", 10, 20, 4, "pixel offset"},
        {"pixel offset past the end", 10, 100000, 4, "truncated"},
        {"header size too small", 14, 12, 4, "header"},
        {"header size of no version", 14, 48, 4, "header size 48"},
        {"header size beyond the data", 14, 0x7fffffff, 4, "truncated"},
        {"zero width", 18, 0, 4, "size"},
        {"negative width", 18, 0xfffffffb, 4, "size"},
        {"zero height", 22, 0, 4, "size"},
        {"huge picture", 18, 0x7fffffff, 4, "large"},
        {"too long a side", 18, 20000, 4, "a side"},
        {"planes", 26, 2, 2, "planes"},
        {"depth", 28, 16, 2, "bits"},
        {"compression", 30, 1, 4, "compress"},
        {"palette over 256", 46, 257, 4, "palette"},
        {"palette beyond the data", 46, 200, 4, "truncated"},
    };
    const std::vector<uint8_t> good = encode_bmp_file(sample(8));
    for (const Case& c : cases) {
        std::vector<uint8_t> f = good;
        for (int i = 0; i < c.width; ++i) f[c.offset + i] = uint8_t(c.value >> (8 * i));
        try {
            decode_bmp_file(f, "damaged.bmp");
            ADD_FAILURE() << c.what << ": accepted";
        } catch (const DibError& e) {
            EXPECT_NE(std::string(e.what()).find("damaged.bmp"), std::string::npos) << c.what;
            EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos) << c.what << ": " << e.what();
        }
    }
}

TEST(Dib, AnIndexBeyondThePaletteIsDamage) {
    std::vector<uint8_t> f = encode_bmp_file(sample(8));
    // Overwrites the first stored pixel, which is the bottom left one since rows run bottom-up.
    f[54 + 7 * 4] = 7;  // the palette has entries 0..6
    EXPECT_THROW(decode_bmp_file(f, "bad index"), DibError);
}

// What the word readers must give: the decoded picture, each pixel looked up.
std::vector<uint32_t> words_of(const Dib& d) {
    std::vector<uint32_t> out;
    for (int y = 0; y < d.height; ++y)
        for (int x = 0; x < d.width; ++x) {
            const Rgb c = d.at(x, y);
            out.push_back(uint32_t{c.r} << 16 | uint32_t{c.g} << 8 | c.b);
        }
    return out;
}

// The message a reader throws, or "" when it reads the data.
template <typename Read>
std::string failure(Read read) {
    try {
        read();
    } catch (const DibError& e) {
        return e.what();
    }
    return "";
}

// The one-pass word readers against the reader and a lookup: both depths,
// widths about their 4-pixel and 256-pixel steps, padded rows, bottom-up and
// top-down; and for damage, the same message: every truncation, a bad index
// first, last and past the first 256 pixels of a row, a palette's last entry.
TEST(Dib, WordsAreTheDecodedPixelsAndDamageTheSameError) {
    for (int bits : {8, 24})
        for (int w : {1, 2, 3, 4, 5, 7, 255, 256, 257, 300, 513}) {
            SCOPED_TRACE(std::to_string(bits) + " bits, " + std::to_string(w) + " wide");
            const Dib d = sample(bits, w, 3);
            const std::vector<uint8_t> file = encode_bmp_file(d);
            const DibWords from_file = decode_bmp_file_words(file, "sample");
            EXPECT_EQ(from_file.width, w);
            EXPECT_EQ(from_file.height, 3);
            EXPECT_EQ(from_file.bits_per_pixel, bits);
            EXPECT_EQ(from_file.words, words_of(d));
            std::vector<uint8_t> packed = encode_dib(d);
            EXPECT_EQ(decode_dib_words(packed, "packed").words, words_of(d));
            // Top-down: the height negated and the first and last rows swapped.
            const int32_t minus = -3;
            std::memcpy(&packed[8], &minus, 4);
            const size_t rows = 40 + (bits == 8 ? 7 * 4 : 0), stride = dib_stride(w, bits);
            std::swap_ranges(packed.begin() + rows, packed.begin() + rows + stride, packed.begin() + rows + 2 * stride);
            EXPECT_EQ(decode_dib_words(packed, "top-down").words, words_of(decode_dib(packed, "top-down")));
            EXPECT_EQ(decode_dib_words(packed, "top-down").words, words_of(d));
        }
    for (int bits : {8, 24}) {
        const std::vector<uint8_t> file = encode_bmp_file(sample(bits));
        for (size_t n = 0; n < file.size(); ++n) {
            const std::vector<uint8_t> cut(file.begin(), file.begin() + n);
            const std::string expected = failure([&] { decode_bmp_file(cut, "cut"); });
            EXPECT_NE(expected, "") << n;
            EXPECT_EQ(failure([&] { decode_bmp_file_words(cut, "cut"); }), expected) << n;
        }
    }
    const Dib wide = sample(8, 300, 2);
    const size_t pixels_at = 54 + 7 * 4, stride = dib_stride(300, 8);
    // Stored bottom-up: the last stored row is the picture's first.
    for (const size_t at : {size_t{0}, size_t{299}, size_t{257}, stride + 5, stride + 299}) {
        for (const uint8_t index : {uint8_t{7}, uint8_t{255}}) {
            std::vector<uint8_t> f = encode_bmp_file(wide);
            f[pixels_at + at] = index;
            const std::string expected = failure([&] { decode_bmp_file(f, "bad index"); });
            EXPECT_NE(expected.find("palette"), std::string::npos) << at;
            EXPECT_EQ(failure([&] { decode_bmp_file_words(f, "bad index"); }), expected) << at;
        }
        std::vector<uint8_t> f = encode_bmp_file(wide);
        f[pixels_at + at] = 6;  // the palette's last entry
        EXPECT_EQ(decode_bmp_file_words(f, "last entry").words, words_of(decode_bmp_file(f, "last entry")));
    }
}

TEST(Dib, TheWriterRefusesMalformedPictures) {
    // Each picture starts valid and breaks one rule, so each refusal tests its own check. Growing
    // the palette to 257 keeps every index valid and leaves only the count wrong, while clearing
    // it leaves the indices with nothing to refer to.
    Dib wrong_depth = sample(24);
    wrong_depth.bits_per_pixel = 32;
    Dib short_pixels = sample(24);
    short_pixels.rgb.pop_back();
    Dib big_palette = sample(8);
    big_palette.palette.resize(257);
    Dib no_palette = sample(8);
    no_palette.palette.clear();
    Dib bad_index = sample(8);
    bad_index.indices[3] = 9;
    for (const Dib* d : {&wrong_depth, &short_pixels, &big_palette, &no_palette, &bad_index})
        EXPECT_THROW(encode_dib(*d), DibError);
}

}  // namespace
}  // namespace wex
