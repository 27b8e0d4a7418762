// The bitmap store: DIBs and .bmp files of the depths the module uses, a PE
// file's RT_BITMAP resources, and damaged input of every kind giving a
// BitmapError rather than a crash or a read past the data.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "host/render/bitmaps.h"

namespace wex {
namespace {

using Bytes = std::vector<uint8_t>;

void put16(Bytes& b, size_t at, uint32_t v) {
    if (b.size() < at + 2) b.resize(at + 2);
    b[at] = v & 0xff;
    b[at + 1] = (v >> 8) & 0xff;
}
void put32(Bytes& b, size_t at, uint32_t v) {
    put16(b, at, v & 0xffff);
    put16(b, at + 2, v >> 16);
}

// A 40-byte BITMAPINFOHEADER, one plane, uncompressed unless changed.
Bytes info_header(uint32_t width, uint32_t height, uint16_t bits) {
    Bytes b(40, 0);
    put32(b, 0, 40);
    put32(b, 4, width);
    put32(b, 8, height);
    put16(b, 12, 1);
    put16(b, 14, bits);
    return b;
}

// An 8-bit 3x2 packed DIB, bottom-up, with a 4-colour palette.
Bytes dib8() {
    Bytes b = info_header(3, 2, 8);
    put32(b, 32, 4);
    const uint32_t palette[] = {0x000000, 0x010101, 0xff8040, 0xffffff};
    for (uint32_t c : palette) {
        b.push_back(c & 0xff);
        b.push_back((c >> 8) & 0xff);
        b.push_back((c >> 16) & 0xff);
        b.push_back(0);
    }
    // Bottom row first, each padded to 4 bytes.
    const uint8_t rows[2][4] = {{3, 2, 1, 0}, {0, 1, 2, 0}};
    for (const auto& row : rows) b.insert(b.end(), row, row + 4);
    return b;
}

// A minimal PE32 image whose only section holds a resource directory with one
// numbered bitmap (0x1108) and one named bitmap (BMP_TEST), both the same DIB
// (the one above unless another is given).
struct PeFixture {
    Bytes bytes;
    size_t rsrc = 0x200;    // the section's file offset
    size_t type_entry = 0;  // file offsets of fields the damage cases hit
    size_t data_entry_rva = 0;
    size_t dib_at = 0;

    explicit PeFixture(const Bytes& dib = dib8()) {
        bytes.assign(0x200, 0);
        put16(bytes, 0, 0x5a4d);
        put32(bytes, 0x3c, 0x40);
        put32(bytes, 0x40, 0x00004550);
        put16(bytes, 0x44, 0x14c);
        put16(bytes, 0x46, 1);    // one section
        put16(bytes, 0x54, 224);  // optional header size
        const size_t opt = 0x58;
        put16(bytes, opt, 0x10b);
        put32(bytes, opt + 92, 16);
        const size_t table = opt + 224;
        std::memcpy(&bytes[table], ".rsrc", 5);

        // Resource directory, offsets relative to its start.
        Bytes r(0x100, 0);
        auto directory = [&](size_t at, uint16_t named, uint16_t numbered) {
            put16(r, at + 12, named);
            put16(r, at + 14, numbered);
        };
        directory(0x00, 0, 1);
        put32(r, 0x10, 2);  // RT_BITMAP
        put32(r, 0x14, 0x80000000u | 0x18);
        directory(0x18, 1, 1);
        put32(r, 0x28, 0x80000000u | 0xa0);  // named entry: name at 0xa0
        put32(r, 0x2c, 0x80000000u | 0x38);
        put32(r, 0x30, 0x1108);
        put32(r, 0x34, 0x80000000u | 0x50);
        directory(0x38, 0, 1);
        put32(r, 0x48, 1033);
        put32(r, 0x4c, 0x68);
        directory(0x50, 0, 1);
        put32(r, 0x60, 1033);
        put32(r, 0x64, 0x68);
        put32(r, 0x68, 0x1000 + 0xc0);  // data entry: RVA, size
        put32(r, 0x6c, static_cast<uint32_t>(dib.size()));
        const std::string name = "BMP_TEST";
        put16(r, 0xa0, static_cast<uint16_t>(name.size()));
        for (size_t i = 0; i < name.size(); ++i) put16(r, 0xa2 + 2 * i, static_cast<uint8_t>(name[i]));
        r.resize(0xc0);
        r.insert(r.end(), dib.begin(), dib.end());

        put32(bytes, opt + 96 + 16, 0x1000);
        put32(bytes, opt + 96 + 20, static_cast<uint32_t>(r.size()));
        put32(bytes, table + 8, static_cast<uint32_t>(r.size()));
        put32(bytes, table + 12, 0x1000);
        put32(bytes, table + 16, static_cast<uint32_t>(r.size()));
        put32(bytes, table + 20, static_cast<uint32_t>(rsrc));
        bytes.insert(bytes.end(), r.begin(), r.end());
        type_entry = rsrc + 0x14;
        data_entry_rva = rsrc + 0x68;
        dib_at = rsrc + 0xc0;
    }
};

// A DIB read the way the store reads a module's pictures: the resource walk
// finds it, resources/dib.h decodes it, and damage is a BitmapError whose
// message starts with the module's name, `what`.
Bitmap from_module(const Bytes& dib, const std::string& what = "test") {
    const PeFixture pe(dib);
    const auto store = BitmapStore::from_module_bytes(pe.bytes, what);
    return *store->get(0x1108);
}

// A Dib of 24-bit colours from 0x00RRGGBB words.
Dib dib24(int width, int height, const std::vector<uint32_t>& words) {
    Dib d;
    d.width = width;
    d.height = height;
    d.bits_per_pixel = 24;
    for (uint32_t w : words) d.rgb.push_back(Rgb{uint8_t(w >> 16), uint8_t(w >> 8), uint8_t(w)});
    return d;
}

TEST(Dib, EightBitPaletteRowsBottomUp) {
    const Bitmap b = from_module(dib8());
    ASSERT_EQ(b.width, 3);
    ASSERT_EQ(b.height, 2);
    EXPECT_EQ(b.bits_per_pixel, 8);
    EXPECT_EQ(b.at(0, 0), 0x000000u);
    EXPECT_EQ(b.at(1, 0), 0x010101u);
    EXPECT_EQ(b.at(2, 0), 0xff8040u);
    EXPECT_EQ(b.at(0, 1), 0xffffffu);
    EXPECT_EQ(b.at(2, 1), 0x010101u);
}

TEST(Dib, TwentyFourBitRoundTripThroughABmpFile) {
    std::vector<uint32_t> words;
    for (int i = 0; i < 15; ++i) words.push_back(static_cast<uint32_t>(i * 0x0a1b2c) & 0xffffff);
    const Dib in = dib24(5, 3, words);  // odd width: rows need padding
    const Bitmap out = bitmap_from(decode_bmp_file(encode_bmp_file(in), "test"));
    EXPECT_EQ(out.width, 5);
    EXPECT_EQ(out.height, 3);
    EXPECT_EQ(out.bits_per_pixel, 24);
    EXPECT_EQ(out.pixels, words);
}

TEST(Dib, TopDownRows) {
    Bytes b = dib8();
    put32(b, 8, static_cast<uint32_t>(-2));
    const Bitmap d = from_module(b);
    EXPECT_EQ(d.at(0, 0), 0xffffffu);  // the first stored row is now the top
    EXPECT_EQ(d.at(0, 1), 0x000000u);
}

// The module's pictures are 8 and 24 bits; a 32-bit one is refused, with the
// usual colour masks or any others.
TEST(Dib, ThirtyTwoBitIsRefused) {
    Bytes b = info_header(1, 1, 32);
    put32(b, 16, 3);  // BI_BITFIELDS
    put32(b, 40, 0x00ff0000);
    put32(b, 44, 0x0000ff00);
    put32(b, 48, 0x000000ff);
    put32(b, 52, 0x00123456);  // the pixel, BGRX
    try {
        from_module(b);
        ADD_FAILURE() << "decoded";
    } catch (const BitmapError& e) {
        EXPECT_NE(std::string(e.what()).find("32 bits per pixel"), std::string::npos) << e.what();
    }
    put32(b, 40, 0x0000f800);
    EXPECT_THROW(from_module(b), BitmapError);
}

TEST(Dib, DamagedHeadersAreNamedErrors) {
    struct Case {
        const char* name;
        void (*damage)(Bytes&);
        const char* message;
    } cases[] = {
        {"empty", [](Bytes& b) { b.clear(); }, "truncated"},
        {"short rows", [](Bytes& b) { b.resize(b.size() - 1); }, "pixel rows"},
        {"header size", [](Bytes& b) { put32(b, 0, 12); }, "header size 12"},
        {"header size of no version", [](Bytes& b) { put32(b, 0, 48); }, "header size 48"},
        {"zero width", [](Bytes& b) { put32(b, 4, 0); }, "bad size"},
        {"huge",
         [](Bytes& b) {
             put32(b, 4, 100000);
             put32(b, 8, 100000);
         },
         "bad size"},
        {"too long a side",
         [](Bytes& b) {
             put32(b, 4, 20000);
             put32(b, 8, 1);
         },
         "at most 16384 pixels a side"},
        {"most negative height", [](Bytes& b) { put32(b, 8, 0x80000000u); }, "bad height"},
        {"depth", [](Bytes& b) { put16(b, 14, 7); }, "7 bits per pixel"},
        {"run-length", [](Bytes& b) { put32(b, 16, 1); }, "compressed"},
        {"palette too big", [](Bytes& b) { put32(b, 32, 300); }, "palette of 300"},
        {"index past palette", [](Bytes& b) { b[40 + 16] = 9; }, "colour 9 of a 4-colour palette"},
    };
    for (const auto& c : cases) {
        Bytes b = dib8();
        c.damage(b);
        try {
            from_module(b, "pic");
            ADD_FAILURE() << c.name << ": decoded";
        } catch (const BitmapError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << c.name << ": " << e.what();
            EXPECT_EQ(std::string(e.what()).rfind("pic: ", 0), 0u) << c.name << ": " << e.what();
        }
    }
}

// The rows a picture is drawn from, against the rule each states, for every
// length about their four-, eight- and sixteen-pixel steps, with colour only
// inside, at the ends, nowhere, everywhere, and one pixel alone.
TEST(DrawingRows, AreTheRulesAtEveryLengthAndPlace) {
    for (int n = 0; n <= 41; ++n) {
        std::vector<std::vector<uint32_t>> rows{std::vector<uint32_t>(n, 0), std::vector<uint32_t>(n, 0x123456)};
        for (int i = 0; i < n; ++i) {
            std::vector<uint32_t> one(n, 0);
            one[i] = i % 2 ? 0x010101 : 0x000001;
            rows.push_back(one);
            std::vector<uint32_t> from(n, 0);
            for (int j = i; j < n; ++j) from[j] = (j % 3 == 0) ? 0x010101 : 0x00ff00 + j;
            rows.push_back(from);
            std::vector<uint32_t> upto(from.rbegin(), from.rend());
            rows.push_back(upto);
        }
        for (const std::vector<uint32_t>& in : rows) {
            std::vector<uint32_t> out(n + 1, 0xdeadbeef);
            std::vector<uint8_t> mask(n + 1, 0x5a);
            opaque_row(in.data(), n, out.data());
            for (int i = 0; i < n; ++i) ASSERT_EQ(out[i], 0xff000000u | in[i]) << n << " at " << i;
            ASSERT_EQ(out[n], 0xdeadbeefu) << "written past the row";
            int first = n, last = -1, wfirst = n, wlast = -1;
            for (int i = 0; i < n; ++i) {
                if (in[i] != 0) first = std::min(first, i), last = i;
                if (in[i] == 0x010101) wfirst = std::min(wfirst, i), wlast = i;
            }
            const Shows shows = see_through_row(in.data(), n, out.data());
            for (int i = 0; i < n; ++i) ASSERT_EQ(out[i], in[i] ? 0xff000000u | in[i] : 0u) << n << " at " << i;
            ASSERT_EQ(out[n], 0xdeadbeefu);
            if (last < 0) {
                EXPECT_GT(shows.first, shows.last) << n;
            } else {
                EXPECT_EQ(shows.first, first) << n;
                EXPECT_EQ(shows.last, last) << n;
            }
            const Shows window = mask_row(in.data(), n, mask.data());
            for (int i = 0; i < n; ++i) ASSERT_EQ(mask[i], in[i] == 0x010101 ? 0xff : 0) << n << " at " << i;
            ASSERT_EQ(mask[n], 0x5a);
            if (wlast < 0) {
                EXPECT_GT(window.first, window.last) << n;
            } else {
                EXPECT_EQ(window.first, wfirst) << n;
                EXPECT_EQ(window.last, wlast) << n;
            }
        }
    }
}

TEST(ModuleResources, NumberedAndNamedBitmaps) {
    PeFixture pe;
    const auto store = BitmapStore::from_module_bytes(pe.bytes, "WEX.gau");
    EXPECT_EQ(store->ids(), std::vector<int32_t>{0x1108});
    EXPECT_EQ(store->names(), std::vector<std::string>{"BMP_TEST"});
    ASSERT_NE(store->get(0x1108), nullptr);
    EXPECT_EQ(store->get(0x1108)->at(2, 0), 0xff8040u);
    ASSERT_NE(store->get("BMP_TEST"), nullptr);
    EXPECT_EQ(store->get(0x1109), nullptr);
    EXPECT_EQ(store->size(0x1108)->width, 3);
}

TEST(ModuleResources, DamagedDirectoriesAreNamedErrors) {
    struct Case {
        const char* name;
        void (*damage)(PeFixture&);
        const char* message;
    } cases[] = {
        {"not a module", [](PeFixture& p) { p.bytes[0] = 'X'; }, "no MZ signature"},
        {"PE signature", [](PeFixture& p) { p.bytes[0x41] = 'X'; }, "no PE signature"},
        {"PE header past the end", [](PeFixture& p) { put32(p.bytes, 0x3c, 0x7ffffff0); }, "truncated"},
        {"no resources", [](PeFixture& p) { put32(p.bytes, 0x58 + 96 + 16, 0); }, "no resources"},
        {"directory outside", [](PeFixture& p) { put32(p.bytes, p.type_entry, 0x80000000u | 0x7ffff000); },
         "outside the resource directory"},
        {"data outside every section", [](PeFixture& p) { put32(p.bytes, p.data_entry_rva, 0x50000); },
         "outside every section"},
        {"data past the file", [](PeFixture& p) { p.bytes.resize(p.bytes.size() - 8); }, "truncated"},
        {"entry count past the directory", [](PeFixture& p) { put16(p.bytes, p.rsrc + 0x18 + 14, 0xffff); },
         "outside the resource directory"},
    };
    for (const auto& c : cases) {
        PeFixture pe;
        c.damage(pe);
        try {
            const auto store = BitmapStore::from_module_bytes(pe.bytes, "WEX.gau");
            for (int32_t id : store->ids()) store->get(id);
            ADD_FAILURE() << c.name << ": loaded";
        } catch (const BitmapError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << c.name << ": " << e.what();
            EXPECT_EQ(std::string(e.what()).rfind("WEX.gau", 0), 0u) << c.name << ": " << e.what();
        }
    }
}

// Every truncation and every single-byte corruption either loads or is a
// BitmapError; under the sanitizers this also proves no read leaves the data.
TEST(ModuleResources, NoDamageCrashes) {
    const PeFixture pe;
    // Any other exception escapes and fails the test.
    auto loads = [](const Bytes& bytes) {
        try {
            const auto store = BitmapStore::from_module_bytes(bytes, "x");
            for (int32_t id : store->ids()) store->get(id);
            for (const auto& name : store->names()) store->get(name);
            return true;
        } catch (const BitmapError&) {
            return false;
        }
    };
    ASSERT_TRUE(loads(pe.bytes));
    // The pixels are the file's last bytes, so every truncation loses something.
    for (size_t n = 0; n < pe.bytes.size(); ++n)
        EXPECT_FALSE(loads(Bytes(pe.bytes.begin(), pe.bytes.begin() + n))) << n;
    for (size_t i = 0; i < pe.bytes.size(); ++i)
        for (uint8_t v : {uint8_t{0x00}, uint8_t{0x7f}, uint8_t{0xff}}) {
            Bytes b = pe.bytes;
            b[i] = v;
            loads(b);
        }
}

TEST(BitmapFolder, IdsAndNamesFromFileNames) {
    const auto dir = std::filesystem::temp_directory_path() / ("wex-bitmaps-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const Dib pic = dib24(2, 1, {0x123456, 0});
    for (const char* file : {"0x1108_airspeed_background.bmp", "1109.bmp", "BMP_WEX_VOR2.bmp"}) {
        const Bytes b = encode_bmp_file(pic);
        std::ofstream(dir / file, std::ios::binary)
            .write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
    }
    std::ofstream(dir / "0x110a.bmp") << "not a bitmap";
    std::ofstream(dir / "notes.txt") << "ignored";

    const auto store = BitmapStore::from_folder(dir);
    EXPECT_EQ(store->ids(), (std::vector<int32_t>{0x1108, 0x1109, 0x110a}));
    EXPECT_EQ(store->names(), std::vector<std::string>{"BMP_WEX_VOR2"});
    EXPECT_EQ(store->get(0x1109)->at(0, 0), 0x123456u);
    EXPECT_EQ(store->get("BMP_WEX_VOR2")->width, 2);
    EXPECT_THROW(store->get(0x110a), BitmapError);  // there, but damaged

    EXPECT_THROW(BitmapStore::from_folder(dir / "missing"), BitmapError);
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace wex
