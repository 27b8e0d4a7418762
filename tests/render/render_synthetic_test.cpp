// The renderer's element rules on small synthetic frames and bitmaps: black is
// see-through where bit 0x1 says so, masks clip, needles and sprites turn the
// right way about the right point, strings sit in their boxes, scaling maps
// gauge pixels, and the same frame gives the same bytes.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>
#include <functional>

#include "host/render/bitmaps.h"
#include "host/render/renderer.h"

namespace wex {
namespace {

constexpr uint32_t kRed = 0xff0000, kGreen = 0x00ff00, kBlue = 0x0000ff, kWhite = 0xffffff, kWindow = 0x010101;

Bitmap filled(int w, int h, const std::function<uint32_t(int, int)>& colour) {
    Bitmap b;
    b.width = w;
    b.height = h;
    b.bits_per_pixel = 24;
    b.pixels.resize(static_cast<size_t>(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) b.pixels[static_cast<size_t>(y) * w + x] = colour(x, y);
    return b;
}

FrameItem image(FrameItem::Kind kind, int32_t bitmap, double x, double y, uint32_t flags = 0x1) {
    FrameItem item;
    item.kind = kind;
    item.bitmap = bitmap;
    item.x = x;
    item.y = y;
    item.image_flags = flags;
    return item;
}

uint32_t rgb(const Image& img, int x, int y) { return img.argb(x, y) & 0xffffff; }
uint32_t alpha(const Image& img, int x, int y) { return img.argb(x, y) >> 24; }

// A 40x40 white background with a black 10x10 hole in its middle.
class SyntheticFrame : public ::testing::Test {
protected:
    void SetUp() override {
        store.add(1,
                  filled(40, 40, [](int x, int y) { return (x >= 15 && x < 25 && y >= 15 && y < 25) ? 0 : kWhite; }));
        frame.gauge = "Synthetic";
        frame.width = 40;
        frame.height = 40;
        frame.items.push_back(image(FrameItem::Kind::StaticImage, 1, 0, 0));
    }

    // A right-pointing 20x4 red bar (bitmap 20) as a needle at (20,20), pivot
    // at (2,2) in the bitmap, unturned.
    FrameItem red_bar_needle() {
        store.add(20, filled(20, 4, [](int, int) { return kRed; }));
        FrameItem needle = image(FrameItem::Kind::Needle, 20, 20, 20, 0x2a3);
        needle.pivot_x = 2;
        needle.pivot_y = 2;
        return needle;
    }

    BitmapStore store;
    Frame frame;
};

TEST_F(SyntheticFrame, PureBlackIsTransparentOnlyUnderFlagBit1) {
    Renderer r(store);
    const Image see_through = r.render(frame);
    EXPECT_EQ(alpha(see_through, 20, 20), 0u);
    EXPECT_EQ(see_through.argb(5, 5), 0xffffffffu);

    frame.items[0].image_flags = 0x2000;  // other bits do not make black see-through
    const Image solid = Renderer(store).render(frame);
    EXPECT_EQ(solid.argb(20, 20), 0xff000000u);
}

TEST_F(SyntheticFrame, NearBlackStaysVisible) {
    store.add(2, filled(4, 4, [](int, int) { return 0x010000; }));
    frame.items.push_back(image(FrameItem::Kind::Icon, 2, 0, 0));
    const Image img = Renderer(store).render(frame);
    EXPECT_EQ(img.argb(1, 1), 0xff010000u);
}

TEST_F(SyntheticFrame, MovingImageShowsOnlyThroughTheMaskWindow) {
    // Picture: green with one black column (see-through); mask: window in its
    // left half only.
    store.add(10, filled(10, 10, [](int x, int) { return x == 2 ? 0 : kGreen; }));
    store.add(11, filled(20, 20, [](int x, int) { return x < 10 ? kWindow : 0; }));
    FrameItem item = image(FrameItem::Kind::MovingImage, 10, 10, 10, 0x3);
    item.mask = 11;
    item.picture_x = 15;
    item.picture_y = 12;
    frame.items.push_back(item);
    const Image img = Renderer(store).render(frame);

    EXPECT_EQ(rgb(img, 16, 13), kGreen);  // picture, inside the window
    EXPECT_EQ(rgb(img, 19, 20), kGreen);
    EXPECT_EQ(rgb(img, 17, 13), kWhite);  // the picture's black column shows the background
    EXPECT_EQ(rgb(img, 21, 13), kWhite);  // picture, outside the window (mask black)
    EXPECT_EQ(rgb(img, 22, 14), kWhite);
    EXPECT_EQ(rgb(img, 12, 13), kWhite);  // window, outside the picture
}

TEST_F(SyntheticFrame, MaskWindowIsExactlyOneOneOne) {
    store.add(10, filled(20, 20, [](int, int) { return kGreen; }));
    // Columns of (1,1,1), (2,2,2), (1,1,0), (0,0,0) and (1,1,1) again.
    const uint32_t columns[] = {kWindow, 0x020202, 0x010100, 0, kWindow};
    store.add(11, filled(20, 4, [&](int x, int) { return columns[x / 4]; }));
    FrameItem item = image(FrameItem::Kind::MovingImage, 10, 0, 30, 0x3);
    item.mask = 11;
    item.picture_x = 0;
    item.picture_y = 26;
    frame.items.push_back(item);
    const Image img = Renderer(store).render(frame);
    EXPECT_EQ(rgb(img, 1, 31), kGreen);
    EXPECT_EQ(rgb(img, 5, 31), kWhite);
    EXPECT_EQ(rgb(img, 9, 31), kWhite);
    EXPECT_EQ(rgb(img, 13, 31), kWhite);
    EXPECT_EQ(rgb(img, 17, 31), kGreen);
}

TEST_F(SyntheticFrame, NeedleTurnsClockwiseAboutItsPivot) {
    FrameItem needle = red_bar_needle();
    struct Case {
        double angle;
        int tip_x, tip_y;      // near the bar's far end
        int empty_x, empty_y;  // where an unturned or wrongly turned bar would be
    } cases[] = {
        {0, 36, 20, 20, 36},
        {90, 20, 36, 36, 20},  // clockwise on screen: pointing down
        {-90, 20, 4, 20, 36},  // pointing up
        {180, 4, 20, 36, 20},
    };
    for (const auto& c : cases) {
        Frame f = frame;
        needle.angle = c.angle;
        f.items.push_back(needle);
        const Image img = Renderer(store).render(f);
        EXPECT_EQ(rgb(img, c.tip_x, c.tip_y), kRed) << "angle " << c.angle;
        EXPECT_EQ(rgb(img, c.empty_x, c.empty_y), kWhite) << "angle " << c.angle;
    }
}

TEST_F(SyntheticFrame, SpriteShiftsAlongItsOwnAxesThenTurnsCounterClockwise) {
    // Texture 16x8: red left half, blue right half. The mask opens the whole gauge.
    store.add(30, filled(16, 8, [](int x, int) { return x < 8 ? kRed : kBlue; }));
    store.add(31, filled(40, 40, [](int, int) { return kWindow; }));
    FrameItem sprite = image(FrameItem::Kind::Sprite, 30, 0, 0, 0x3);
    sprite.mask = 31;
    sprite.centre_x = 20;
    sprite.centre_y = 20;

    struct Case {
        double shift_x, rotation;
        int red_x, red_y, blue_x, blue_y;
    } cases[] = {
        {0, 0, 15, 20, 25, 20},
        {0, 90, 20, 25, 20, 15},  // the texture's +x now points up the screen
        {4, 90, 20, 21, 20, 11},  // the shift follows the texture's axis: up
        {4, -90, 20, 19, 20, 29},
    };
    for (const auto& c : cases) {
        Frame f = frame;
        f.items[0].image_flags = 0;  // a solid background: the hole reads as black, not as nothing
        sprite.shift_x = c.shift_x;
        sprite.rotation_ccw = c.rotation;
        f.items.push_back(sprite);
        const Image img = Renderer(store).render(f);
        EXPECT_EQ(rgb(img, c.red_x, c.red_y), kRed) << "shift " << c.shift_x << " rotation " << c.rotation;
        EXPECT_EQ(rgb(img, c.blue_x, c.blue_y), kBlue) << "shift " << c.shift_x << " rotation " << c.rotation;
    }
}

// Any value the module hands over draws: an angle as its remainder of 360
// degrees, a shift or a picture far out as one just past the mask's window,
// what names no number as nothing or no turn; never a failed drawing.
TEST_F(SyntheticFrame, ExtremeValuesDrawAsTheirDrawableEquivalents) {
    const double huge = 1e308, inf = std::numeric_limits<double>::infinity(), nan = std::nan("");
    const auto with = [&](const FrameItem& item) {
        Frame f = frame;
        f.items[0].image_flags = 0;
        f.items.push_back(item);
        return Renderer(store).render(f).bytes();
    };
    FrameItem needle = red_bar_needle();
    for (const double a : {huge, -huge, 3.6e15 + 90}) {
        FrameItem turned = needle, same = needle;
        turned.angle = a;
        same.angle = std::fmod(a, 360.0);
        EXPECT_EQ(with(turned), with(same)) << a;
    }
    FrameItem unturned = needle;
    for (const double a : {inf, -inf, nan}) {
        FrameItem odd = needle;
        odd.angle = a;
        EXPECT_EQ(with(odd), with(unturned)) << a;
    }

    store.add(30, filled(16, 8, [](int x, int) { return x < 8 ? kRed : kBlue; }));
    store.add(31, filled(40, 40, [](int, int) { return kWindow; }));
    FrameItem sprite = image(FrameItem::Kind::Sprite, 30, 0, 0, 0x3);
    sprite.mask = 31;
    sprite.centre_x = sprite.centre_y = 20;
    FrameItem far = sprite, farther = sprite;
    far.shift_x = 65621;
    farther.shift_x = huge;
    far.rotation_ccw = farther.rotation_ccw = -719;
    EXPECT_EQ(with(far), with(farther));
    farther.shift_x = inf;
    EXPECT_EQ(with(far), with(farther));

    store.add(10, filled(10, 10, [](int, int) { return kGreen; }));
    FrameItem moving = image(FrameItem::Kind::MovingImage, 10, 0, 0, 0x3);
    moving.mask = 31;
    for (const double at : {huge, -huge, 1e6, inf, nan}) {
        FrameItem out = moving;
        out.picture_x = at;
        EXPECT_EQ(with(out), with(frame.items[0])) << at;  // the background again: nothing new shows
    }
}

TEST_F(SyntheticFrame, SliderAndIconDrawAtTheirCorner) {
    store.add(40, filled(6, 6, [](int, int) { return kBlue; }));
    store.add(41, filled(6, 6, [](int, int) { return 0; }));  // an all-black frame shows nothing
    frame.items.push_back(image(FrameItem::Kind::Slider, 40, 30, 2, 0x3));
    frame.items.push_back(image(FrameItem::Kind::Icon, 41, 0, 0, 0x2a3));
    const Image img = Renderer(store).render(frame);
    EXPECT_EQ(rgb(img, 31, 3), kBlue);
    EXPECT_EQ(rgb(img, 29, 3), kWhite);
    EXPECT_EQ(rgb(img, 2, 2), kWhite);
}

// The ink of one colour in a region: its bounding box, or an empty box.
struct Ink {
    int left = 1 << 20, right = -1, top = 1 << 20, bottom = -1;
    bool any() const { return right >= 0; }
};
Ink ink(const Image& img, uint32_t colour, int x0, int y0, int x1, int y1) {
    Ink box;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const uint32_t p = img.argb(x, y);
            const int dr = static_cast<int>((p >> 16) & 0xff) - static_cast<int>((colour >> 16) & 0xff);
            const int dg = static_cast<int>((p >> 8) & 0xff) - static_cast<int>((colour >> 8) & 0xff);
            const int db = static_cast<int>(p & 0xff) - static_cast<int>(colour & 0xff);
            if (dr * dr + dg * dg + db * db < 40 * 40) {
                box.left = std::min(box.left, x);
                box.right = std::max(box.right, x);
                box.top = std::min(box.top, y);
                box.bottom = std::max(box.bottom, y);
            }
        }
    return box;
}

FrameItem text_item(const std::string& text, const char* face, uint32_t flags) {
    FrameItem s;
    s.kind = FrameItem::Kind::String;
    s.element_index = 1;
    s.text = text;
    s.x = 20;
    s.y = 10;
    s.box_width = 120;
    s.box_height = 30;
    s.text_colour = 0x0000ff;        // red, as 0x00BBGGRR
    s.background_colour = 0x400000;  // dark blue
    s.font_face = face;
    s.font_weight = 700;
    s.format_flags = flags;
    s.char_count = 4;
    s.image_flags = 0x6;
    return s;
}

TEST(StringElement, LettersInTheBoxByItsAlignmentAndColours) {
    BitmapStore store;
    store.add(1, filled(160, 50, [](int, int) { return kWhite; }));
    for (const char* face : {"Quartz", "QUARTZ", "Tahoma"}) {
        Frame f{"Text", 160, 50, {image(FrameItem::Kind::StaticImage, 1, 0, 0)}};
        // "888": a seven-segment "1" sits at the right of its cell, so only
        // full cells show where the text's advance is centred. A full reading
        // of three characters: a shorter one stands right-aligned in a segment
        // display's cells.
        f.items.push_back(text_item("888", face, 0x25));
        f.items[1].char_count = 3;
        Image centred = Renderer(store).render(f);
        f.items[1] = text_item("888", face, 0x26);
        f.items[1].char_count = 3;
        Image right = Renderer(store).render(f);

        // The box is painted with the background colour, converted from 0x00BBGGRR.
        EXPECT_EQ(rgb(centred, 21, 11), 0x000040u) << face;
        EXPECT_EQ(rgb(centred, 10, 5), kWhite) << face;  // nothing outside the box

        const Ink c = ink(centred, kRed, 0, 0, 160, 50);
        const Ink r = ink(right, kRed, 0, 0, 160, 50);
        ASSERT_TRUE(c.any() && r.any()) << face;
        // Inside the box, vertically centred, and legibly tall.
        EXPECT_GE(c.left, 20) << face;
        EXPECT_LE(c.right, 139) << face;
        EXPECT_NEAR((c.top + c.bottom) / 2.0, 25.0, 2.5) << face;
        EXPECT_GE(c.bottom - c.top, 15) << face;
        // Centred about the box's middle; right-aligned against its right edge.
        EXPECT_NEAR((c.left + c.right) / 2.0, 80.0, 4.0) << face;
        EXPECT_GE(r.right, 133) << face;
        EXPECT_GT(r.left, c.left + 10) << face;
    }
}

TEST(StringElement, BlackBackgroundIsSeeThroughUnderFlagBit1) {
    BitmapStore store;
    store.add(1, filled(160, 50, [](int, int) { return kWhite; }));
    Frame f{"Text", 160, 50, {image(FrameItem::Kind::StaticImage, 1, 0, 0)}};
    FrameItem s = text_item("1", "Tahoma", 0x25);
    s.background_colour = 0;
    s.image_flags = 0x7;
    f.items.push_back(s);
    EXPECT_EQ(rgb(Renderer(store).render(f), 22, 12), kWhite);
    f.items[1].image_flags = 0x6;
    EXPECT_EQ(rgb(Renderer(store).render(f), 22, 12), 0u);
}

TEST(StringElement, TextNeverLeavesItsBox) {
    BitmapStore store;
    store.add(1, filled(160, 50, [](int, int) { return kWhite; }));
    Frame f{"Text", 160, 50, {image(FrameItem::Kind::StaticImage, 1, 0, 0)}};
    FrameItem s = text_item("88888888888888888888", "Quartz", 0x26);
    s.char_count = 1;  // a callback wrote far more than the element shows
    f.items.push_back(s);
    const Image img = Renderer(store).render(f);
    const Ink all = ink(img, kRed, 0, 0, 160, 50);
    ASSERT_TRUE(all.any());
    EXPECT_GE(all.left, 20);
    EXPECT_LE(all.right, 139);
    EXPECT_GE(all.top, 10);
    EXPECT_LE(all.bottom, 39);
}

// A record's character count is not trusted: beyond a panel counter's
// sixteen cells a short segment reading is not padded out to the count, but
// stands where its flags put it, and a count of two thousand million cells
// draws at once (the box painted, nothing allocated for the cells).
TEST(StringElement, AHugeCharacterCountIsNotPaddedOut) {
    BitmapStore store;
    store.add(1, filled(160, 50, [](int, int) { return kWhite; }));
    for (int32_t count : {17, 2147483647}) {
        SCOPED_TRACE(count);
        Frame f{"Text", 160, 50, {image(FrameItem::Kind::StaticImage, 1, 0, 0)}};
        FrameItem s = text_item("5", "Quartz", 0x25);
        s.char_count = count;
        f.items.push_back(s);
        const Image img = Renderer(store).render(f);
        EXPECT_EQ(rgb(img, 21, 11), 0x000040u);
        const Ink all = ink(img, kRed, 0, 0, 160, 50);
        if (count == 17) {
            ASSERT_TRUE(all.any());
            EXPECT_NEAR((all.left + all.right) / 2.0, 80, 6) << "centred, not in the last of 17 cells";
        }
    }
}

TEST_F(SyntheticFrame, ScalesGaugePixelsToTheGivenSize) {
    store.add(40, filled(4, 4, [](int, int) { return kBlue; }));
    frame.items.push_back(image(FrameItem::Kind::Icon, 40, 2, 30, 0x2a3));
    const Image img = Renderer(store).render(frame, 80, 120);  // x2 across, x3 down
    EXPECT_EQ(img.width(), 80);
    EXPECT_EQ(img.height(), 120);
    EXPECT_EQ(rgb(img, 7, 96), kBlue);  // (3.5, 32) in gauge pixels
    EXPECT_EQ(alpha(img, 40, 60), 0u);  // the hole, at the centre still
    EXPECT_EQ(rgb(img, 60, 20), kWhite);
}

TEST_F(SyntheticFrame, SameFrameSameBytes) {
    FrameItem needle = red_bar_needle();
    needle.angle = 33.3;
    frame.items.push_back(needle);
    frame.items.push_back(text_item("12", "Quartz", 0x26));
    frame.width = 160;
    frame.height = 50;
    const Renderer first(store);
    const Image a = first.render(frame);
    const Image b = first.render(frame);            // warm caches
    const Image c = Renderer(store).render(frame);  // cold caches
    EXPECT_EQ(a.bytes(), b.bytes());
    EXPECT_EQ(a.bytes(), c.bytes());
    EXPECT_EQ(a.png(), c.png());
    frame.items[1].angle = 33.4;
    EXPECT_NE(Renderer(store).render(frame).bytes(), a.bytes());
}

TEST_F(SyntheticFrame, MissingBitmapIsAClearError) {
    frame.items.push_back(image(FrameItem::Kind::Needle, 0x1109, 0, 0));
    frame.items.back().element_index = 3;
    try {
        Renderer(store).render(frame);
        FAIL() << "rendered without its bitmap";
    } catch (const RenderError& e) {
        EXPECT_NE(std::string(e.what()).find("0x1109"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("element 3"), std::string::npos) << e.what();
    }
}

}  // namespace
}  // namespace wex
