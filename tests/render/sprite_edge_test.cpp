// A sprite turned or shifted past its texture's end shows the colour of the
// texture's edge there, never what lies behind the gauge.
#include <gtest/gtest.h>

#include <cstdint>

#include "host/render/bitmaps.h"
#include "host/render/renderer.h"

namespace wex {
namespace {

constexpr uint32_t kSky = 0x6080c0, kGround = 0x604020, kWindow = 0x010101;

TEST(SpriteEdge, BeyondTheTextureTheEdgeColourShows) {
    // A 20x20 texture, sky above ground, in a 40x40 gauge whose mask opens it all.
    BitmapStore store;
    Bitmap texture;
    texture.width = texture.height = 20;
    texture.bits_per_pixel = 24;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x) texture.pixels.push_back(y < 10 ? kSky : kGround);
    store.add(1, texture);
    Bitmap mask;
    mask.width = mask.height = 40;
    mask.bits_per_pixel = 24;
    mask.pixels.assign(40 * 40, kWindow);
    store.add(2, mask);

    FrameItem sprite;
    sprite.kind = FrameItem::Kind::Sprite;
    sprite.bitmap = 1;
    sprite.mask = 2;
    sprite.image_flags = 0x3;
    sprite.centre_x = sprite.centre_y = 20;
    Frame frame;
    frame.gauge = "Sprite";
    frame.width = frame.height = 40;

    struct Case {
        double shift_y, rotation;
        int x, y;
        uint32_t colour;
    } cases[] = {
        {0, 0, 20, 2, kSky},        // above the texture's top edge
        {0, 0, 20, 37, kGround},    // below its bottom edge
        {0, 0, 2, 5, kSky},         // beside it, at a sky row
        {25, 0, 20, 20, kSky},      // shifted down past its end: the top row repeats
        {-25, 0, 20, 20, kGround},  // shifted up: the bottom row
        {0, 180, 20, 37, kSky},     // turned over: sky below
        {0, 45, 2, 2, kSky},        // a corner left open by the turn
    };
    for (const auto& c : cases) {
        sprite.shift_y = c.shift_y;
        sprite.rotation_ccw = c.rotation;
        Frame f = frame;
        f.items.push_back(sprite);
        const Image img = Renderer(store).render(f);
        EXPECT_EQ(img.argb(c.x, c.y), 0xff000000u | c.colour)
            << "shift " << c.shift_y << " rotation " << c.rotation << " at " << c.x << "," << c.y;
    }
}

}  // namespace
}  // namespace wex
