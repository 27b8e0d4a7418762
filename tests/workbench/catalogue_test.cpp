// The gauge catalogue: what a page says, that its click-spot picture marks the
// spots and nothing else, and that stale, missing and stray files are named.
#include <gtest/gtest.h>

#include <cairo.h>
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <memory>

#include "host/render/bitmaps.h"
#include "host/render/compare.h"
#include "host/workbench/catalogue.h"
#include "host/workbench/overlays.h"
#include "host/runtime/host.h"
#include "host/simulator/simulator.h"
#include "module/linkage.h"
#include "tests/support/built_art.h"
#include "tests/support/scratch.h"
#include "tests/support/mounts.h"
#include "module/registry.h"

namespace {

using namespace wex;
namespace fs = std::filesystem;

const BitmapStore& art() { return kit::built_art(); }

// The pointer leads into the caller's vector, so it holds only while that vector lives. It is null
// when no file has the name, which matters where a caller dereferences the result at once.
const CatalogueFile* find(const std::vector<CatalogueFile>& files, const std::string& name) {
    for (const auto& f : files)
        if (f.name == name) return &f;
    return nullptr;
}

// Copies the bytes by range, not as a C string, so zero bytes survive and a PNG can pass through
// here as well as a page.
std::string text(const CatalogueFile& f) { return {f.bytes.begin(), f.bytes.end()}; }

// A PNG's pixels, through Cairo's own reader.
struct Png {
    // The deleter is a function pointer, so it has to be given along with the null surface. Owning
    // the surface this way makes a Png movable but not copyable.
    std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)> surface{nullptr, cairo_surface_destroy};
    int w = 0, h = 0;
    // The stride counts bytes and may exceed 4 * w, so the row is found on the byte pointer before
    // the cast to 32-bit pixels. Nothing checks x and y: callers stay within w and h.
    uint32_t at(int x, int y) const {
        const auto* row =
            cairo_image_surface_get_data(surface.get()) + y * cairo_image_surface_get_stride(surface.get());
        return reinterpret_cast<const uint32_t*>(row)[x];
    }
};

// Cairo returns an error surface, not null, for a file it cannot read, and its width and height
// read as 0. A failed load therefore shows up as a 0 x 0 picture.
Png read_png(const fs::path& p) {
    Png png;
    png.surface.reset(cairo_image_surface_create_from_png(p.c_str()));
    png.w = cairo_image_surface_get_width(png.surface.get());
    png.h = cairo_image_surface_get_height(png.surface.get());
    return png;
}

// Cairo reads PNGs by path here, so the bytes go through the scratch folder under the file's own
// name. Decoding a second file of that name replaces the first on disk, but not the pixels already
// loaded.
Png decode(const CatalogueFile& f, const viewtest::Scratch& s) { return read_png(s.write(f.name, text(f))); }

// The catalogue is drawn once for the suite and shared through a static pointer, so tests may only
// read it. Those that need damaged files write it to a scratch folder and change the copies there.
class Catalogue : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        files = new std::vector<CatalogueFile>(
            make_catalogue(art(), {fs::path(WEX_SOURCE_DIR) / "panels/demo/flight.toml", 54},
                           {"WEXAltimeter", "WEXVSI"}));
    }
    static void TearDownTestSuite() { delete files; }
    static std::vector<CatalogueFile>* files;
};
std::vector<CatalogueFile>* Catalogue::files = nullptr;

TEST_F(Catalogue, APageListsWhatTheGaugeReadsAndWhatEachRectangleSends) {
    // The whole ordered list is compared, so a change of order fails too. Two gauges at four files
    // each plus the index make 9; no panel was given, so there is no demo-panel.png.
    std::vector<std::string> names;
    for (const auto& f : *files) names.push_back(f.name);
    EXPECT_EQ(names, (std::vector<std::string>{"WEXAltimeter-moment.png", "WEXAltimeter-rest.png",
                                               "WEXAltimeter-spots.png", "WEXAltimeter.md", "WEXVSI-moment.png",
                                               "WEXVSI-rest.png", "WEXVSI-spots.png", "WEXVSI.md", "index.md"}));
    Host host(&Linkage, &ImportTable, art());
    const GaugeInfo info = host.probe("WEXAltimeter");
    const std::string page = text(*find(*files, "WEXAltimeter.md"));
    std::ostringstream size;
    size << info.width << " x " << info.height << " pixels";
    EXPECT_NE(page.find(size.str()), std::string::npos) << page;
    for (int32_t t : info.tokens_read) {
        const TokenInfo* ti = find_token(t);
        ASSERT_NE(ti, nullptr);
        // The cell borders are part of the searched text, so token 7 cannot be satisfied by the
        // row of token 17, and the name and unit must stand in that same row.
        EXPECT_NE(page.find("| " + std::to_string(t) + " | `" + ti->name + "` | " + ti->unit + " |"), std::string::npos)
            << ti->name;
    }
    // The tokens its callbacks look up themselves (the drums read the altitude
    // through a module variable of their own) are listed apart, whatever the
    // elements also read.
    ASSERT_FALSE(info.tokens_looked_up.empty());
    // If the first heading is missing, from is npos, the largest value, and the assertion below
    // stops the test before substr could throw.
    const auto from = page.find("## Module variables"), to = page.find("## Click spots");
    ASSERT_LT(from, to);
    const std::string shared = page.substr(from, to - from);
    for (int32_t t : info.tokens_looked_up)
        EXPECT_NE(shared.find("| " + std::to_string(t) + " | `" + find_token(t)->name + "`"), std::string::npos)
            << shared;
    // The opposite case: a gauge with no lookups of its own must say so in words, not just leave
    // the section empty.
    EXPECT_NE(text(*find(*files, "WEXVSI.md")).find("Its code looks up no token of its own"), std::string::npos);

    // Each rectangle's row names the event it sends.
    const int id = host.add_gauge("WEXAltimeter");
    for (const ClickSpot& s : click_spots(host.instance(id).gauge())) {
        const std::string row = "| " + std::to_string(s.rect) + " | ";
        const auto at = page.find(row);
        ASSERT_NE(at, std::string::npos) << row;
        // The search for the event name is kept to this one row, so the same event named in
        // another row cannot make it pass.
        const std::string line = page.substr(at, page.find('\n', at) - at);
        EXPECT_NE(line.find(std::string("`") + find_key_event(s.event)->name + "`"), std::string::npos) << line;
    }
    // A gauge without knobs says so.
    EXPECT_NE(text(*find(*files, "WEXVSI.md")).find("No mouse rectangles"), std::string::npos);
    // The index links every page.
    const std::string index = text(*find(*files, "index.md"));
    EXPECT_NE(index.find("[WEXAltimeter](WEXAltimeter.md)"), std::string::npos);
    EXPECT_NE(index.find("[WEXVSI](WEXVSI.md)"), std::string::npos);
}

TEST_F(Catalogue, TheClickSpotPictureMarksTheSpotsAndNothingElse) {
    viewtest::Scratch s("spots");
    const Png rest = decode(*find(*files, "WEXAltimeter-rest.png"), s);
    const Png spots = decode(*find(*files, "WEXAltimeter-spots.png"), s);
    // Both sizes must agree before the loops, since one pair of coordinates indexes both pictures
    // and at() checks no bounds.
    ASSERT_EQ(rest.w, spots.w);
    ASSERT_EQ(rest.h, spots.h);
    Host host(&Linkage, &ImportTable, art());
    const int id = host.add_gauge("WEXAltimeter");
    // Spots are in gauge units and the pictures are smaller, so the factor is taken from the real
    // widths. The tolerance leaves room for a width rounded to whole pixels.
    const double scale = static_cast<double>(rest.w) / host.instance(id).width();
    EXPECT_NEAR(scale, 0.5, 0.01);
    const auto boxes = click_spots(host.instance(id).gauge());
    int inside_changed = 0, outside_changed = 0;
    for (int y = 0; y < rest.h; ++y)
        for (int x = 0; x < rest.w; ++x) {
            bool inside = false;
            // Each box is widened to whole pixels and one more on every side, for outlines whose
            // edges blend into their neighbours. At scale 0.5, a spot at x 101 and 50 wide spans
            // 50.5 to 75.5, so columns 49 to 77 count as inside.
            for (const auto& b : boxes)
                inside |= x >= std::floor(b.box.x * scale) - 1 && x <= std::ceil((b.box.x + b.box.width) * scale) + 1 &&
                          y >= std::floor(b.box.y * scale) - 1 && y <= std::ceil((b.box.y + b.box.height) * scale) + 1;
            // The number tags may run past a narrow spot's right edge.
            bool tag = false;
            for (const auto& b : boxes)
                tag |= x >= b.box.x * scale && x <= b.box.x * scale + 24 && y >= b.box.y * scale &&
                       y <= b.box.y * scale + 18;
            if (rest.at(x, y) == spots.at(x, y)) continue;
            // A changed pixel that lies only in a tag's area is counted on neither side.
            if (inside) ++inside_changed;
            else if (!tag) ++outside_changed;
        }
    // Without this lower bound, two identical pictures would pass, as nothing would have changed
    // outside the spots either.
    EXPECT_GT(inside_changed, 50);
    EXPECT_EQ(outside_changed, 0);
}

TEST_F(Catalogue, StaleMissingAndStrayFilesAreNamedAndWritingMendsThem) {
    viewtest::Scratch s("compare");
    EXPECT_EQ(write_catalogue(*files, s.dir()), static_cast<int>(files->size()));
    EXPECT_TRUE(compare_catalogue(*files, s.dir()).empty());
    EXPECT_EQ(write_catalogue(*files, s.dir()), 0) << "nothing differs, nothing written";

    // One changed byte, one file gone, one stray page; other files are not ours.
    auto changed = viewtest::slurp(s.dir() / "WEXVSI-rest.png");
    // Flipping one bit keeps the file's length, so a comparison by size alone would miss it.
    changed[changed.size() / 2] ^= 1;
    // The stream is a temporary, so it is flushed and closed at the end of the statement, before
    // the comparison reads the file.
    std::ofstream(s.dir() / "WEXVSI-rest.png", std::ios::binary) << changed;
    fs::remove(s.dir() / "WEXAltimeter.md");
    s.write("WEXOld.md", "# gone\n");
    s.write("notes.txt", "mine");
    const CatalogueDifference d = compare_catalogue(*files, s.dir());
    EXPECT_EQ(d.stale, std::vector<std::string>{"WEXVSI-rest.png"});
    EXPECT_EQ(d.missing, std::vector<std::string>{"WEXAltimeter.md"});
    EXPECT_EQ(d.extra, std::vector<std::string>{"WEXOld.md"});
    // The stale picture and the missing page make 2. The stray page adds nothing to the count.
    EXPECT_EQ(write_catalogue(*files, s.dir()), 2);
    const CatalogueDifference after = compare_catalogue(*files, s.dir());
    EXPECT_TRUE(after.stale.empty() && after.missing.empty());
    EXPECT_TRUE(fs::exists(s.dir() / "notes.txt"));
}

// A picture is judged by its pixels, as `wexpanel check` judges: encoded
// otherwise it is current, one pixel changed and it is stale.
TEST_F(Catalogue, PicturesAreComparedByTheirPixels) {
    viewtest::Scratch s("pixels");
    write_catalogue(*files, s.dir());
    const fs::path path = s.dir() / "WEXVSI-moment.png";
    const Picture drawn = decode_png(viewtest::slurp(path), path.string());
    // Picture pixels carry plain colour with alpha, while Cairo's surface wants colour already
    // multiplied by alpha, so each pixel is converted before it is stored. The flush before and
    // the mark_dirty after are what Cairo requires around direct writes to its memory.
    auto encode = [&](const Picture& p, const PngSettings& settings) {
        Image image(p.width, p.height);
        cairo_surface_flush(image.surface());
        unsigned char* data = cairo_image_surface_get_data(image.surface());
        const int stride = cairo_image_surface_get_stride(image.surface());
        for (int y = 0; y < p.height; ++y)
            for (int x = 0; x < p.width; ++x) {
                const uint32_t v = p.pixels[static_cast<size_t>(y) * p.width + x], a = v >> 24;
                // Adding 127 rounds to nearest. With c 200 and a 128, (25600 + 127) / 255 gives
                // 100; with a 255 the colour comes back unchanged.
                auto pre = [a](uint32_t c) { return (c * a + 127) / 255; };
                const uint32_t premultiplied =
                    a << 24 | pre((v >> 16) & 0xff) << 16 | pre((v >> 8) & 0xff) << 8 | pre(v & 0xff);
                std::memcpy(data + static_cast<size_t>(y) * stride + 4 * x, &premultiplied, 4);
            }
        cairo_surface_mark_dirty(image.surface());
        const auto png = image.png(settings);
        return std::string(png.begin(), png.end());
    };
    const std::string other = encode(drawn, PngSettings::at_level(9));
    // If the new encoding had the same bytes, the comparison below would prove nothing about
    // pixels.
    ASSERT_NE(other, viewtest::slurp(path));
    // Multiplying by a low alpha loses colour: 200 at alpha 1 is stored as 1, which divides back
    // to 255. Such a pixel would differ for reasons that have nothing to do with the catalogue.
    ASSERT_EQ(decode_png(other, "other").pixels, drawn.pixels)
        << "the test needs a picture that survives the round trip";
    std::ofstream(path, std::ios::binary | std::ios::trunc) << other;
    EXPECT_TRUE(compare_catalogue(*files, s.dir()).empty());
    // Writing follows the same rule as comparing: the file encoded otherwise stays as it is.
    EXPECT_EQ(write_catalogue(*files, s.dir()), 0);

    Picture touched = drawn;
    // The pixel must be opaque for a single step to survive encode. At alpha 100, blue 40 and blue
    // 41 are both stored as 16, and the change would vanish.
    const auto opaque = std::find_if(touched.pixels.begin() + touched.pixels.size() / 2, touched.pixels.end(),
                                     [](uint32_t v) { return (v >> 24) == 0xff; });
    ASSERT_NE(opaque, touched.pixels.end());
    *opaque ^= 0x00000001;  // one step of blue in one pixel
    std::ofstream(path, std::ios::binary | std::ios::trunc) << encode(touched, {});
    EXPECT_EQ(compare_catalogue(*files, s.dir()).stale, std::vector<std::string>{"WEXVSI-moment.png"});
}

// Each picture's host starts from the module as loaded: a gauge's moment is
// the same drawn alone as after the others, and the demo panel is the picture
// `wexpanel render` draws of it at the flight's end, pixel for pixel.
int pixels_apart(const Png& a, const Png& b) {
    // Pictures of different size give -1, so a check for 0 fails and no pixel is read out of
    // range.
    if (a.w != b.w || a.h != b.h) return -1;
    int apart = 0;
    for (int y = 0; y < a.h; ++y)
        for (int x = 0; x < a.w; ++x) apart += a.at(x, y) != b.at(x, y);
    return apart;
}

TEST_F(Catalogue, AMomentIsTheSameDrawnAloneAsAfterTheOthers) {
    viewtest::Scratch s("alone");
    // The suite's catalogue lists WEXAltimeter before WEXVSI; this one has WEXVSI alone, so state
    // left behind by the earlier gauge would show as differing pixels.
    const auto alone = make_catalogue(art(), {fs::path(WEX_SOURCE_DIR) / "panels/demo/flight.toml", 54}, {"WEXVSI"});
    const CatalogueFile* one = find(alone, "WEXVSI-moment.png");
    ASSERT_NE(one, nullptr);
    const Png a = decode(*one, s);
    EXPECT_EQ(pixels_apart(a, decode(*find(*files, "WEXVSI-moment.png"), s)), 0);
}

TEST(CatalogueDemo, TheDemoPanelIsWhatRenderDrawsOfIt) {
    viewtest::Scratch s("demo");
    const fs::path demo = fs::path(WEX_SOURCE_DIR) / "panels/demo";
    // With no gauge list given, the panel file as third field is what adds demo-panel.png.
    const auto files = make_catalogue(art(), {demo / "flight.toml", 54, demo / "panel.cfg"});
    const CatalogueFile* drawn = find(files, "demo-panel.png");
    ASSERT_NE(drawn, nullptr);
    const fs::path rendered = s.dir() / "render.png";
    // The scale has to match the catalogue's own, otherwise the sizes differ and pixels_apart
    // returns -1.
    ASSERT_EQ(viewtest::run({WEX_WEXPANEL, "render", "--panel", (demo / "panel.cfg").string(), "--scenario",
                             (demo / "flight.toml").string(), "--scale", "0.5", "-o", rendered.string()},
                            {}, s.dir() / "out", s.dir() / "err"),
              0)
        << viewtest::slurp(s.dir() / "err");
    const Png theirs = read_png(rendered);
    // Two unreadable pictures would both be 0 x 0 and count as equal, so a real width is required
    // first.
    EXPECT_GT(theirs.w, 0);
    EXPECT_EQ(pixels_apart(decode(*drawn, s), theirs), 0);
}

TEST(CatalogueCommand, CheckNamesTheStaleFilesAndTheCommandThatMendsThem) {
    viewtest::Scratch s("command");
    const fs::path out = s.dir() / "pages";
    const auto run = [&](std::vector<std::string> args) {
        args.insert(args.begin(), {WEX_WEXPANEL, "catalogue", "--gauge", "WEXVSI"});
        return viewtest::run(args, {}, s.dir() / "out", s.dir() / "err");
    };
    ASSERT_EQ(run({"-o", out.string()}), 0) << viewtest::slurp(s.dir() / "err");
    EXPECT_EQ(run({"--check", out.string()}), 0) << viewtest::slurp(s.dir() / "out");
    std::ofstream(out / "WEXVSI.md", std::ios::app) << "edited by hand\n";
    // A stale page gives exit status 1, with the file named on standard output and the mending
    // command on standard error. Giving neither -o nor --check, as in the last run, gives 2.
    EXPECT_EQ(run({"--check", out.string()}), 1);
    EXPECT_NE(viewtest::slurp(s.dir() / "out").find("stale: " + (out / "WEXVSI.md").string()), std::string::npos);
    EXPECT_NE(viewtest::slurp(s.dir() / "err").find("run 'wexpanel catalogue -o " + out.string() + "'"),
              std::string::npos);
    EXPECT_EQ(run({}), 2);
}

// Counts lines that open with a link in their first cell, so the table's heading and rule lines
// are left out. The match needs a newline before it, and the search resumes one character on, so
// each row counts once.
size_t index_rows(const std::string& index) {
    size_t rows = 0;
    for (size_t at = index.find("\n| ["); at != std::string::npos; at = index.find("\n| [", at + 1)) ++rows;
    return rows;
}

// One gauge's pages brought up to date leave the index listing every gauge,
// as the whole catalogue writes it.
TEST(CatalogueCommand, OneGaugesPagesLeaveTheIndexWhole) {
    viewtest::Scratch s("partial");
    const fs::path out = s.dir() / "pages";
    const auto run = [&](std::vector<std::string> args) {
        args.insert(args.begin(), {WEX_WEXPANEL, "catalogue"});
        return viewtest::run(args, {}, s.dir() / "out", s.dir() / "err");
    };
    ASSERT_EQ(run({"-o", out.string()}), 0) << viewtest::slurp(s.dir() / "err");
    const std::string index = viewtest::slurp(out / "index.md");
    EXPECT_GE(index_rows(index), static_cast<size_t>(kGaugeCount));
    std::ofstream(out / "WEXVSI.md", std::ios::app) << "edited by hand\n";
    ASSERT_EQ(run({"-o", out.string(), "--gauge", "WEXVSI"}), 0) << viewtest::slurp(s.dir() / "err");
    // rfind from position 0 tests that the output starts with this text. The 5 are the gauge's
    // four files and the index, and only the edited page differs.
    EXPECT_EQ(viewtest::slurp(s.dir() / "out").rfind("1 of 5 files written", 0), 0u)
        << viewtest::slurp(s.dir() / "out");
    EXPECT_EQ(viewtest::slurp(out / "index.md"), index);
    // This check runs without --gauge, so it covers the whole folder, not just the pages of the
    // one gauge.
    EXPECT_EQ(run({"--check", out.string()}), 0) << viewtest::slurp(s.dir() / "out");
}

// What is in the folder is read under the file rules (a FIFO is named, never
// waited on), and a disk too full for the pages leaves every old one as it was.
TEST(CatalogueCommand, PagesUnderTheFileRules) {
    viewtest::Scratch s("rules");
    const auto run = [&](std::vector<std::string> args) {
        args.insert(args.begin(), {WEX_WEXPANEL, "catalogue", "--gauge", "WEXVSI"});
        return viewtest::run(args, {}, s.dir() / "out", s.dir() / "err");
    };
    const fs::path pipe = s.dir() / "pipe";
    fs::create_directories(pipe);
    ASSERT_EQ(::mkfifo((pipe / "WEXVSI.md").c_str(), 0600), 0);
    // Opening a FIFO for reading normally waits for a writer, and there is none here, so a run
    // that opened it that way would hang. Writing must refuse it too and leave it in place.
    for (const char* how : {"--check", "-o"}) {
        EXPECT_EQ(run({how, pipe.string()}), 1) << how;
        const std::string err = viewtest::slurp(s.dir() / "err");
        EXPECT_NE(err.find("WEXVSI.md: is a FIFO (a named pipe), not a regular file"), std::string::npos)
            << how << ": " << err;
        EXPECT_TRUE(fs::is_fifo(pipe / "WEXVSI.md"));
    }

    const fs::path full = s.dir() / "full";
    // The small tmpfs stands for a full disk. Where it cannot be mounted the test is skipped from
    // here on, with the FIFO checks already made.
    if (const std::string why = testmount::mount_tmpfs(full, "size=64k"); !why.empty()) GTEST_SKIP() << why;
    std::ofstream(full / "index.md") << "old";
    EXPECT_EQ(run({"-o", full.string()}), 1);
    const std::string err = viewtest::slurp(s.dir() / "err");
    EXPECT_NE(err.find("No space left on device"), std::string::npos) << err;
    EXPECT_NE(err.find("is as it was"), std::string::npos) << err;
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(full)) names.push_back(e.path().filename().string());
    // The lone name shows that no new page and no half-written temporary file stays behind after
    // the failure.
    EXPECT_EQ(names, std::vector<std::string>{"index.md"});
    EXPECT_EQ(viewtest::slurp(full / "index.md"), "old");
    // The checks since the mount are all EXPECTs, so one that fails does not return early and
    // leave the folder mounted.
    testmount::unmount(full);
}

}  // namespace
