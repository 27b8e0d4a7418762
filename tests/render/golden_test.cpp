// Pictures compared pixel by pixel (the tolerance at its edges), PNGs decoded
// as they were encoded, and a goldens folder's manifest read or refused.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "host/render/compare.h"
#include "host/workbench/golden.h"

namespace {

namespace fs = std::filesystem;

// Builds a w by h picture of one ARGB colour, stored row by row, so the tests reach pixel (x, y)
// at index y * width + x. The cast makes the product a size_t before it can overflow int.
wex::Picture flat(int w, int h, uint32_t argb) {
    wex::Picture p;
    p.width = w;
    p.height = h;
    p.pixels.assign(static_cast<size_t>(w) * h, argb);
    return p;
}

// Three pixels each differ in a single channel, by 5, 3 and 1, so each tolerance below lets
// through a known number of them.
TEST(Compare, ToleranceHoldsAtItsEdgeAndNotBeyond) {
    const wex::Picture golden = flat(20, 10, 0xff405060);
    wex::Picture fresh = golden;
    fresh.pixels[3 * 20 + 4] = 0xff405065;   // blue +5 at (4,3)
    fresh.pixels[7 * 20 + 15] = 0xff3d5060;  // red -3 at (15,7)
    // Alpha counts like the colour channels: this step of 1 is one of the three changes found at
    // zero tolerance.
    fresh.pixels[8 * 20 + 2] = 0xfe405060;   // alpha -1 at (2,8)

    const wex::PictureDifference exact = wex::compare_pictures(golden, fresh);
    EXPECT_FALSE(exact.matches);
    EXPECT_EQ(exact.changed, 3);
    EXPECT_EQ(exact.largest, 5);
    // The box's far edges are exclusive. The changes span x 2 to 15 and y 3 to 8, giving 2,3 to
    // 16,9, which the description reports as 14x6.
    EXPECT_EQ(std::tie(exact.x0, exact.y0, exact.x1, exact.y1), std::make_tuple(2, 3, 16, 9));
    EXPECT_EQ(wex::describe(exact, golden, fresh), "3 pixels changed, largest difference 5, in 14x6 at 2,3");

    // A pixel counts as changed when a channel differs by more than the first number, and the
    // pictures match while that count stays within the second. With {2, 1} the differences 5 and 3
    // both exceed 2, so two pixels change where one is allowed.
    struct Case {
        wex::Tolerance tolerance;
        long long changed;
        bool matches;
    } cases[] = {
        {{5, 0}, 0, true},   // every channel within 5
        {{4, 0}, 1, false},  // the +5 is one beyond
        {{4, 1}, 1, true},   // ... and one pixel may differ
        {{3, 1}, 1, true},   // -3 at the edge
        {{2, 1}, 2, false}, {{2, 2}, 2, true}, {{0, 2}, 3, false}, {{0, 3}, 3, true},
    };
    for (const auto& c : cases) {
        const auto d = wex::compare_pictures(golden, fresh, c.tolerance);
        EXPECT_EQ(d.changed, c.changed) << c.tolerance.channel << "," << c.tolerance.pixels;
        EXPECT_EQ(d.matches, c.matches) << c.tolerance.channel << "," << c.tolerance.pixels;
        // The largest difference is measured before any tolerance applies, so it stays 5 even
        // where no pixel counts as changed.
        EXPECT_EQ(d.largest, 5);
    }
    EXPECT_TRUE(wex::compare_pictures(golden, golden).matches);
    // This tolerance would excuse every pixel of a 20x10 picture, so only the differing height can
    // make the match fail.
    const auto sizes = wex::compare_pictures(golden, flat(20, 11, 0xff405060), {255, 1000});
    EXPECT_FALSE(sizes.matches);
    EXPECT_EQ(wex::describe(sizes, golden, flat(20, 11, 0)), "the picture is 20x11, the golden 20x10");
}

TEST(Compare, DifferencePictureMarksOnlyTheChange) {
    const wex::Picture golden = flat(40, 30, 0xffc0c0c0);
    wex::Picture fresh = golden;
    fresh.pixels[15 * 40 + 20] = 0xff000000;
    const wex::Picture diff = wex::pixels_of(wex::difference_picture(golden, fresh));
    const uint32_t changed = diff.pixels[15 * 40 + 20], same = diff.pixels[0];
    EXPECT_EQ(changed >> 24, 0xffu);
    EXPECT_GT((changed >> 16) & 0xff, 0xc0u);  // bright magenta
    EXPECT_GT(changed & 0xff, 0xc0u);
    EXPECT_LT((changed >> 8) & 0xff, 0x40u);
    // Elsewhere the golden, dimmed to grey.
    EXPECT_EQ((same >> 16) & 0xff, same & 0xff);
    // Half of 0xc0 is 96: an unchanged pixel must fall below half its former brightness, so that
    // the marked one stands out.
    EXPECT_LT(same & 0xff, 0xc0u / 2);
    // Unlike compare_pictures, which reports a size mismatch in its result, drawing the difference
    // throws.
    EXPECT_THROW(wex::difference_picture(golden, flat(4, 4, 0)), wex::RenderError);
}

TEST(Compare, PngDecodesToThePixelsEncoded) {
    wex::Image image(7, 5);
    cairo_t* cr = cairo_create(image.surface());
    // Cairo keeps colours multiplied by alpha, while PNG stores them unmultiplied. At half alpha
    // the two forms differ, so a conversion left out or rounded differently on either route would
    // show in the comparison below.
    cairo_set_source_rgba(cr, 0.2, 0.6, 0.9, 0.5);  // half transparent: unpremultiplied on the way out
    cairo_rectangle(cr, 1, 1, 4, 3);
    cairo_fill(cr);
    cairo_destroy(cr);
    const wex::Picture direct = wex::pixels_of(image);
    const wex::Picture decoded = wex::decode_png(image.png(), "x.png");
    EXPECT_EQ(decoded.width, 7);
    EXPECT_EQ(decoded.height, 5);
    EXPECT_EQ(decoded.pixels, direct.pixels);
    // Pixel (2,2) lies inside the rectangle, which covers x 1 to 4 and y 1 to 3; pixel 0 lies
    // outside and stays fully transparent.
    EXPECT_EQ(direct.pixels[2 * 7 + 2], image.argb(2, 2));
    EXPECT_EQ(direct.pixels[0], 0u);

    std::vector<uint8_t> broken = image.png();
    // The first half still holds the PNG signature, so the refusal has to come from the missing
    // data.
    broken.resize(broken.size() / 2);
    EXPECT_THROW(wex::decode_png(broken, "half.png"), wex::RenderError);
    try {
        wex::decode_png(std::string("GIF89a not a png"), "x.png");
        ADD_FAILURE();
    } catch (const wex::RenderError& e) {
        EXPECT_STREQ(e.what(), "x.png: not a PNG picture");
    }
}

TEST(Golden, NamesTimesAndTolerancesAsWritten) {
    EXPECT_EQ(wex::golden_file_name(0, 12.5), "Window00-12.5.png");
    EXPECT_EQ(wex::golden_file_name(3, 54, ".diff"), "Window03-54.diff.png");
    EXPECT_EQ(wex::golden_time_text(0), "0");
    EXPECT_EQ(wex::golden_time_text(1.25), "1.25");
    // Times are rounded when written, so a tiny one becomes plain 0.
    EXPECT_EQ(wex::golden_time_text(0.0004), "0");
    EXPECT_EQ(wex::parse_times("0,12.5,54"), (std::vector<double>{0, 12.5, 54}));
    EXPECT_EQ(wex::parse_tolerance("2").channel, 2);
    EXPECT_EQ(wex::parse_tolerance("2,40").pixels, 40);
    // The channel tolerance is a whole number from 0 to 255, and a comma must be followed by a
    // pixel count.
    for (const char* bad : {"", "-1", "256", "2,", "2,x", "1.5", "a"})
        EXPECT_THROW(wex::parse_tolerance(bad), wex::GoldenError) << bad;
    for (const char* bad : {"", "1,", ",1", "x", "1,,2", "inf"})
        EXPECT_THROW(wex::parse_times(bad), wex::GoldenError) << bad;
    // These times differ as numbers, but the rounding that turns 0.0004 into 0 writes both as 1,
    // which would give their pictures the same file name.
    wex::GoldenSet same;
    same.times = {1.0001, 1.0002};
    EXPECT_THROW(wex::check_golden_values(same, ""), wex::GoldenError);
}

class Manifest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and test name keep tests running at the same time out of each other's
        // folders.
        dir = fs::temp_directory_path() / ("wex-manifest-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir / "goldens");
        // The temporary stream closes at the end of the statement, so the text is on disk before
        // anything reads it.
        std::ofstream(dir / "panel.cfg") << "[Window00]\n";
        std::ofstream(dir / "flight.toml") << "[[event]]\ntime = 1\n";
        fs::create_directory(dir / "afolder");
    }
    void TearDown() override { fs::remove_all(dir); }
    void manifest(const std::string& text) { std::ofstream(dir / "goldens" / "check.toml", std::ios::trunc) << text; }
    fs::path dir;
};

TEST_F(Manifest, WrittenAndReadBackRelativeToItsFolder) {
    wex::GoldenSet set;
    set.folder = dir / "goldens";
    set.panel = dir / "panel.cfg";
    set.scenario = dir / "flight.toml";
    // The quotes inside the name check that the writer escapes what the reader must restore.
    set.window = "Main \"panel\"";
    set.times = {0, 12.5, 54};
    set.scale = 0.5;
    set.tolerance = {2, 30};
    const std::string text = wex::golden_manifest_text(set);
    EXPECT_NE(text.find("panel = '../panel.cfg'"), std::string::npos) << text;
    manifest(text);
    const wex::GoldenSet back = wex::read_golden_manifest(dir / "goldens");
    // The path read back may still run through "..", so both sides are resolved before comparing;
    // canonical also throws if the file does not exist.
    EXPECT_EQ(fs::canonical(back.panel), fs::canonical(set.panel));
    EXPECT_EQ(fs::canonical(back.scenario), fs::canonical(set.scenario));
    EXPECT_EQ(back.window, set.window);
    EXPECT_EQ(back.times, set.times);
    EXPECT_EQ(back.scale, 0.5);
    EXPECT_EQ(back.tolerance.channel, 2);
    EXPECT_EQ(back.tolerance.pixels, 30);
}

TEST_F(Manifest, BadOnesAreRefusedWithLineAndReason) {
    const std::string good = "panel = '../panel.cfg'\nscenario = '../flight.toml'\n";
    struct Case {
        std::string text;
        std::string message;  // after ".../check.toml"
    } cases[] = {
        {good + "times = [1]\nscael = 2\n", ":4: unknown key \"scael\" (did you mean \"scale\"?)"},
        {good + "times = [1]\ntolerance = { chanel = 2 }\n",
         ":4: unknown key \"chanel\" in tolerance (did you mean \"channel\"?)"},
        {good + "times = [1]\ntolerance = { channel = 300 }\n", ":4: tolerance's channel must lie between 0 and 255"},
        {good + "times = []\n", ":3: times must be a list of seconds"},
        {good + "times = [1, 90000]\n", ":3: time 90000 must lie between 0 and 86400 seconds"},
        {good + "times = ['soon']\n", ":3: a time must be a number"},
        {good, ": a manifest needs panel, scenario and times"},
        {"panel = '../afolder'\nscenario = '../flight.toml'\ntimes = [1]\n",
         ":1: panel \"../afolder\": is not a regular file"},
        {"panel = '/dev/null'\nscenario = '../flight.toml'\ntimes = [1]\n",
         ":1: panel \"/dev/null\": is not a regular file"},
        {"panel = '../panel.cfg'\nscenario = '../missing.toml'\ntimes = [1]\n",
         ":2: scenario \"../missing.toml\": no such file"},
        {good + "times = [1]\nscale = 20\n", ": scale 20 must lie between 0.05 and 8"},
        {good + "times = [1 \xc3\xa9]\n", ":3: unexpected character U+00E9"},
        {good + "times = [1\n", ":3: "},
    };
    const std::string file = (dir / "goldens" / "check.toml").string();
    for (const auto& c : cases) {
        manifest(c.text);
        try {
            wex::read_golden_manifest(dir / "goldens");
            ADD_FAILURE() << c.text << ": accepted";
        } catch (const wex::GoldenError& e) {
            // Searching backwards from position 0 can only match at the start, which makes this a
            // prefix test. A case may therefore give just the line number, as the unclosed list
            // does with ":3: ".
            EXPECT_EQ(std::string(e.what()).rfind(file + c.message, 0), 0u) << c.text << "\ngot: " << e.what();
        }
    }
    // A folder without a manifest is refused with the same exception type as a faulty one.
    fs::remove(dir / "goldens" / "check.toml");
    EXPECT_THROW(wex::read_golden_manifest(dir / "goldens"), wex::GoldenError);
}

}  // namespace
