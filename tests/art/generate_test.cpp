// The generator's output: every resource at its size and depth, masks exact,
// shared pictures identical, the resource script complete, the same bytes on
// every run.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <unistd.h>

#include "art/draw.h"
#include "art/generate.h"
#include "art/palette.h"
#include "elements/bitmap_ids.h"

namespace wex::art {
namespace {

namespace fs = std::filesystem;

// A file that can't be opened gives an empty vector, not an error, so two missing files would
// compare equal; callers that compare have to know the files exist.
std::vector<uint8_t> read_file(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// Two full runs into fresh folders, shared by the tests below.
class Generated : public ::testing::Test {
protected:
    // Runs once, before the first test of the suite, so the tests share one pair of folders and
    // must only read them.
    static void SetUpTestSuite() {
        // The process id keeps test processes running at the same time out of each other's
        // folders.
        root_ = fs::temp_directory_path() / ("wex-art-test-" + std::to_string(::getpid()));
        // Process ids are reused, so a folder left by an earlier process may still be here, and
        // its stale files would upset the file count.
        fs::remove_all(root_);
        report_ = generate({.out_dir = root_ / "a", .png_dir = std::nullopt, .threads = 0});
        // The thread setting differs from the first run's on purpose: equal bytes then also show
        // that the output doesn't depend on how the work is shared out.
        generate({.out_dir = root_ / "b", .png_dir = std::nullopt, .threads = 3});
    }
    static void TearDownTestSuite() { fs::remove_all(root_); }

    // Static because gtest builds a new fixture object for each test, while these values must
    // outlive them all.
    static fs::path root_;
    static GenerateReport report_;
};
fs::path Generated::root_;
GenerateReport Generated::report_;

TEST_F(Generated, TwoRunsGiveTheSameBytes) {
    int files = 0;
    for (const auto& entry : fs::directory_iterator(root_ / "a")) {
        const fs::path other = root_ / "b" / entry.path().filename();
        // Stops the test here, since read_file would turn a missing file into empty bytes and hide
        // the real cause.
        ASSERT_TRUE(fs::exists(other)) << other;
        EXPECT_EQ(read_file(entry.path()), read_file(other)) << entry.path().filename();
        ++files;
    }
    const CatalogCounts counts = catalog_counts();
    // The folder holds one file more than the report counts: report_.files covers the bitmaps, not
    // the script.
    EXPECT_EQ(files, counts.resources() + 1);  // every bitmap and WEX.rc
    EXPECT_EQ(report_.files, counts.resources());
    EXPECT_EQ(report_.pictures, counts.pictures);
}

TEST_F(Generated, EveryResourceHasItsSizeAndDepth) {
    for (const BitmapInfo& b : bitmap_catalog()) {
        const fs::path p = root_ / "a" / bitmap_file_name(b);
        const std::vector<uint8_t> bytes = read_file(p);
        const Dib d = decode_bmp_file(bytes, p.string());
        EXPECT_EQ(d.width, b.width) << bitmap_label(b);
        EXPECT_EQ(d.height, b.height) << bitmap_label(b);
        EXPECT_EQ(d.bits_per_pixel, b.bits_per_pixel) << bitmap_label(b);
        EXPECT_EQ(d.header_size, 40u);
        // An 8-bit pixel is an index and can reach 256 entries at most; other depths are left out
        // of this check.
        if (b.bits_per_pixel == 8) {
            EXPECT_LE(d.palette.size(), 256u);
        }
    }
}

// Asks mask_covers about each pixel and expects the mask colour where it says yes and the
// transparent colour elsewhere, so one stray pixel on the window's edge fails.
TEST_F(Generated, MasksAreExactlyTheirWindow) {
    for (const BitmapInfo& b : bitmap_catalog()) {
        if (b.role != BitmapRole::Mask) continue;
        const Dib d = decode_bmp_file(read_file(root_ / "a" / bitmap_file_name(b)), bitmap_label(b));
        int window = 0;
        for (int y = 0; y < d.height; ++y)
            for (int x = 0; x < d.width; ++x) {
                const bool inside = mask_covers(b.mask, b.width, b.height, x, y);
                window += inside;
                ASSERT_EQ(d.at(x, y), inside ? kMaskColour : kTransparent) << bitmap_label(b) << " " << x << "," << y;
            }
        // Without this, a window covering no pixel would pass: the loop would find an
        // all-transparent picture just as expected.
        EXPECT_GT(window, 0) << bitmap_label(b);
    }
}

TEST_F(Generated, ResourcesOfOnePictureHoldTheSameBytes) {
    std::map<std::string, std::vector<uint8_t>> first;
    int shared = 0;
    for (const BitmapInfo& b : bitmap_catalog()) {
        std::vector<uint8_t> bytes = read_file(root_ / "a" / bitmap_file_name(b));
        // For a picture name already in the map, emplace leaves the first entry alone and returns
        // it, so later resources are compared with the first one's bytes. The argument is copied,
        // which keeps `bytes` usable below.
        auto [it, fresh] = first.emplace(b.picture, bytes);
        if (!fresh) {
            EXPECT_EQ(bytes, it->second) << bitmap_label(b);
            ++shared;
        }
    }
    // Counts the repeats, not the groups: three resources of one picture add 2. It also proves
    // that the comparison above ran at all.
    EXPECT_EQ(shared, catalog_counts().shared);
}

TEST_F(Generated, TheScriptDeclaresEveryBitmapOnceAndTheVersion) {
    const std::vector<uint8_t> bytes = read_file(root_ / "a" / "WEX.rc");
    const std::string rc(bytes.begin(), bytes.end());
    EXPECT_NE(rc.find("LANGUAGE 9, 1\n"), std::string::npos);
    for (const BitmapInfo& b : bitmap_catalog()) {
        const std::string line =
            (b.named() ? std::string(b.name) : std::to_string(b.id)) + " BITMAP \"" + bitmap_file_name(b) + "\"\n";
        // The leading newline ties the match to the start of a line; without it "12 BITMAP" would
        // also be found inside "112 BITMAP".
        const size_t at = rc.find("\n" + line);
        EXPECT_NE(at, std::string::npos) << line;
        // Searching on from one past the first match finds a second declaration. If there was no
        // first match, npos + 1 wraps to 0 and the search simply fails again.
        EXPECT_EQ(rc.find("\n" + line, at + 1), std::string::npos) << line;
    }
    EXPECT_NE(rc.find("FILEVERSION 1,0,0,0"), std::string::npos);
    EXPECT_NE(rc.find("PRODUCTVERSION 1,0,0,0"), std::string::npos);
    EXPECT_NE(rc.find("VALUE \"FileVersion\", \"1.0.0.0\""), std::string::npos);
    EXPECT_NE(rc.find("VALUE \"ProductVersion\", \"1.0.0.0\""), std::string::npos);
    for (const char* key : {"CompanyName", "ProductName", "LegalCopyright"})
        EXPECT_NE(rc.find(std::string("VALUE \"") + key + "\""), std::string::npos) << key;
}

// Placeholders keep transparency working: over-the-background pictures are
// mostly pure black, backgrounds are opaque, and every one shows something.
// Every gauge's pictures are drawn: a placeholder left in the catalogue is a
// picture still missing.
TEST_F(Generated, NoPlaceholderIsLeft) {
    for (const BitmapInfo& b : bitmap_catalog()) {
        // Masks are checked pixel by pixel against their window in their own test, so they are not
        // asked for art here.
        if (b.role == BitmapRole::Mask) continue;
        EXPECT_TRUE(has_art(b.picture)) << bitmap_label(b) << " is still a placeholder";
    }
}

// The placeholder itself, for a picture not drawn yet: on a stand-in
// background and on a needle drawn over one.
TEST(Placeholders, ShowAnOutlineOnTheRightGround) {
    // These entries are made by hand, so the test keeps working when the catalogue has no undrawn
    // picture left.
    const BitmapInfo kinds[] = {
        {0x7000, nullptr, 64, 48, 24, "test.ground", "", BitmapRole::Background, {}, "a background"},
        {0x7001, nullptr, 40, 120, 8, "test.needle", "", BitmapRole::Needle, {}, "a needle"},
    };
    for (const BitmapInfo& b : kinds) {
        SCOPED_TRACE(b.description);
        cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, b.width, b.height);
        cairo_t* cr = cairo_create(surface);
        // Starts from pure black, so that whatever is not black afterwards was drawn by
        // placeholder().
        cairo_set_source_rgb(cr, 0, 0, 0);
        cairo_paint(cr);
        placeholder(cr, b);
        cairo_destroy(cr);
        // Cairo requires a flush before the pixels are read directly, as drawing may still be
        // pending.
        cairo_surface_flush(surface);
        const unsigned char* data = cairo_image_surface_get_data(surface);
        const int stride = cairo_image_surface_get_stride(surface);
        // Rows are reached through the stride, which can be wider than the pixels need. RGB24
        // keeps each pixel in 32 bits with the top byte unused, so that byte is masked off before
        // comparing.
        auto at = [&](int x, int y) { return reinterpret_cast<const uint32_t*>(data + y * stride)[x] & 0xffffff; };
        long black = 0;
        for (int y = 0; y < b.height; ++y)
            for (int x = 0; x < b.width; ++x) black += at(x, y) == 0;
        // For the 40 by 120 needle, more than 2400 of its 4800 pixels must stay black.
        const double share = double(black) / (double(b.width) * b.height);
        if (b.role == BitmapRole::Background) EXPECT_EQ(black, 0);
        else EXPECT_GT(share, 0.5);
        EXPECT_NE(at(0, 0), 0u) << "no outline";
        // Frees the pixels `data` points to, so it has to follow the last use of at().
        cairo_surface_destroy(surface);
    }
}

TEST(Plain, HiddenFramesAreAllBlackAndTheLitLightAllGreen) {
    for (int32_t id : {kBmpHsiNavFlagFrame0, kBmpHsiVertFlagFrame1, kBmpTcasPage0, kBmpAutothrottleLightOff,
                       kBmpAutothrottleLightOn}) {
        // Renders straight from the catalogue entry, without the folders that the Generated tests
        // share.
        const Dib d = render_picture(*find_bitmap(id));
        const Rgb want = id == kBmpAutothrottleLightOn ? Rgb{0, 255, 0} : kTransparent;
        for (int y = 0; y < d.height; ++y)
            for (int x = 0; x < d.width; ++x) ASSERT_EQ(d.at(x, y), want) << std::hex << id;
    }
}

}  // namespace
}  // namespace wex::art
