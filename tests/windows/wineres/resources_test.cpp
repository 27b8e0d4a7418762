// The real WEX.gau's resources: every bitmap of the catalogue by id and by
// name, as the simulator loads them (RT_BITMAP, US English), at its size and
// depth; masks exact; shared pictures identical; the version resource.
//
//   wex_wineres_test path\to\WEX.gau [gtest options]
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <span>
#include <string>

#include "resources/catalog.h"
#include "resources/dib.h"
#include "tests/windows/wineres/module.h"

namespace wex::wineres {

// Set by main before the tests run and freed after them. It stays null when the library fails to
// load.
HMODULE g_module = nullptr;

// The span points into the loaded module's resource data and is not a copy, so it holds only while
// g_module stays loaded. A bitmap that can't be found or loaded gives an empty span.
std::span<const uint8_t> bitmap_bytes(LPCSTR name) {
    const WORD us_english = MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US);  // 1033
    HRSRC found = FindResourceExA(g_module, MAKEINTRESOURCEA(2) /* RT_BITMAP */, name, us_english);
    if (!found) return {};
    HGLOBAL loaded = LoadResource(g_module, found);
    if (!loaded) return {};
    const void* data = LockResource(loaded);
    const DWORD size = SizeofResource(g_module, found);
    return {static_cast<const uint8_t*>(data), size};
}

}  // namespace wex::wineres

namespace {

using wex::wineres::g_module;

std::string g_module_path;

LPCSTR resource_name(const wex::BitmapInfo& b) {
    // MAKEINTRESOURCEA packs a 16-bit id into the pointer itself, so the result is a readable
    // string only for named bitmaps.
    return b.named() ? b.name : MAKEINTRESOURCEA(static_cast<WORD>(b.id));
}

std::span<const uint8_t> bitmap_bytes(const wex::BitmapInfo& b) { return wex::wineres::bitmap_bytes(resource_name(b)); }

class Resources : public ::testing::Test {
protected:
    // A fatal failure in SetUp makes gtest skip the test body, so the bodies use g_module without
    // checking it again.
    void SetUp() override { ASSERT_NE(g_module, nullptr) << "could not load " << g_module_path; }
};

TEST_F(Resources, EveryIdAndNameResolvesWithItsSizeAndDepth) {
    int found = 0;
    for (const wex::BitmapInfo& b : wex::bitmap_catalog()) {
        SCOPED_TRACE(wex::bitmap_label(b));
        // The plain lookup the simulator makes finds it too.
        EXPECT_NE(FindResourceA(g_module, resource_name(b), MAKEINTRESOURCEA(2)), nullptr);
        const std::span<const uint8_t> bytes = bitmap_bytes(b);
        // Fatal, unlike the checks around it, because the decoding and the header read below need
        // the bytes.
        ASSERT_FALSE(bytes.empty());
        const wex::Dib d = wex::decode_dib(bytes, wex::bitmap_label(b));
        EXPECT_EQ(d.header_size, 40u);
        EXPECT_EQ(d.width, b.width);
        EXPECT_EQ(d.height, b.height);
        EXPECT_EQ(d.bits_per_pixel, b.bits_per_pixel);
        // Rows stored bottom-up: a positive height in the header.
        int32_t height = 0;
        // Offset 8 skips the header's 4-byte size and 4-byte width. The raw field is read because
        // its sign carries the row order.
        std::memcpy(&height, bytes.data() + 8, 4);
        EXPECT_GT(height, 0);
        ++found;
    }
    EXPECT_EQ(found, wex::catalog_counts().resources());
}

// No stray bitmaps beside the catalogue's.
BOOL CALLBACK count_name(HMODULE, LPCSTR, LPSTR, LONG_PTR count) {
    // The LONG_PTR carries the address of the caller's int. Returning TRUE keeps the enumeration
    // going; FALSE would end it and leave the count short.
    ++*reinterpret_cast<int*>(count);
    return TRUE;
}

TEST_F(Resources, HoldsNoOtherBitmaps) {
    int count = 0;
    EnumResourceNamesA(g_module, MAKEINTRESOURCEA(2), count_name, reinterpret_cast<LONG_PTR>(&count));
    EXPECT_EQ(count, wex::catalog_counts().resources());
}

TEST_F(Resources, MasksAreOnlyBlackAndTheWindowColour) {
    for (const wex::BitmapInfo& b : wex::bitmap_catalog()) {
        if (b.role != wex::BitmapRole::Mask) continue;
        SCOPED_TRACE(wex::bitmap_label(b));
        const wex::Dib d = wex::decode_dib(bitmap_bytes(b), wex::bitmap_label(b));
        int window = 0;
        for (int y = 0; y < d.height; ++y)
            for (int x = 0; x < d.width; ++x) {
                const wex::Rgb c = d.at(x, y);
                // A pixel must equal one of the two colours in all three components, so {1, 1, 0}
                // fails.
                const bool black = c == wex::Rgb{0, 0, 0}, lit = c == wex::Rgb{1, 1, 1};
                ASSERT_TRUE(black || lit) << x << "," << y;
                window += lit;
            }
        // An entirely black mask would pass the pixel loop, so at least one lit pixel is required.
        EXPECT_GT(window, 0);
    }
}

TEST_F(Resources, IdsThatShareAPictureHoldIdenticalPixels) {
    std::map<std::string, wex::Dib> first;
    int compared = 0;
    for (const wex::BitmapInfo& b : wex::bitmap_catalog()) {
        SCOPED_TRACE(wex::bitmap_label(b));
        wex::Dib d = wex::decode_dib(bitmap_bytes(b), wex::bitmap_label(b));
        // emplace stores a copy only for a picture not seen before; otherwise it leaves the map
        // alone and returns the earlier entry, which d is then compared with.
        auto [it, fresh] = first.emplace(b.picture, d);
        if (fresh) continue;
        const wex::Dib& a = it->second;
        // Sizes must match first, since the loops take their bounds from d but also read a.
        ASSERT_EQ(a.width, d.width);
        ASSERT_EQ(a.height, d.height);
        bool same = true;
        for (int y = 0; y < d.height && same; ++y)
            for (int x = 0; x < d.width && same; ++x) same = a.at(x, y) == d.at(x, y);
        EXPECT_TRUE(same) << "differs from the first resource of " << b.picture;
        ++compared;
    }
    // Each resource after a picture's first counts once: three ids on one picture add 2.
    EXPECT_EQ(compared, wex::catalog_counts().shared);
}

TEST_F(Resources, VersionIs1000) {
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeA(g_module_path.c_str(), &ignored);
    ASSERT_GT(size, 0u);
    std::vector<char> info(size);
    ASSERT_TRUE(GetFileVersionInfoA(g_module_path.c_str(), 0, size, info.data()));
    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    // VerQueryValueA returns pointers into info, so fixed and text are valid only as long as that
    // buffer lives.
    ASSERT_TRUE(VerQueryValueA(info.data(), "\\", reinterpret_cast<void**>(&fixed), &length));
    ASSERT_NE(fixed, nullptr);
    EXPECT_EQ(fixed->dwSignature, 0xfeef04bdu);
    // Each half packs two 16-bit numbers, the major one on top: 0x00010000 is 1.0, and a low half
    // of 0 completes 1.0.0.0.
    EXPECT_EQ(fixed->dwFileVersionMS, 0x00010000u);
    EXPECT_EQ(fixed->dwFileVersionLS, 0u);
    EXPECT_EQ(fixed->dwProductVersionMS, 0x00010000u);
    EXPECT_EQ(fixed->dwProductVersionLS, 0u);
    for (const char* key : {"FileVersion", "ProductVersion", "CompanyName", "ProductName", "LegalCopyright"}) {
        char* text = nullptr;
        // The block name joins language 0409, US English, and code page 04b0, which is 1200,
        // Unicode.
        const std::string path = std::string("\\StringFileInfo\\040904b0\\") + key;
        ASSERT_TRUE(VerQueryValueA(info.data(), path.c_str(), reinterpret_cast<void**>(&text), &length)) << key;
        ASSERT_NE(text, nullptr);
        EXPECT_GT(std::strlen(text), 0u) << key;
        if (std::string(key).find("Version") != std::string::npos) {
            EXPECT_STREQ(text, "1.0.0.0") << key;
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // InitGoogleTest has already removed its own options from argv, so argv[1] is the module path
    // even when they came before it.
    if (argc < 2) {
        std::fprintf(stderr, "usage: wex_wineres_test path\\to\\WEX.gau [gtest options]\n");
        return 2;
    }
    g_module_path = argv[1];
    g_module = LoadLibraryA(g_module_path.c_str());
    const int result = RUN_ALL_TESTS();
    if (g_module) FreeLibrary(g_module);
    return result;
}
