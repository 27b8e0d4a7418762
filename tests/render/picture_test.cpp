// Plain pictures: rows borrowed from a Cairo surface whose rows are padded,
// copied out packed; a drawn Image's pixels as Cairo holds them and as its
// PNG does.
#include <gtest/gtest.h>

#include <cairo.h>

#include <cstdint>
#include <memory>

#include "host/render/compare.h"
#include "host/render/image.h"
#include "host/render/picture.h"

namespace {

// Checks how pixel rows pass between Cairo and the picture types: first a borrowed view against
// its packed copy, then a filled picture written through a row pointer, then a drawn image read
// premultiplied, straight and back from its PNG. Each test builds its own pixels and shares no
// state with the others. The deleter lets a unique_ptr own the first test's raw surface, so a
// failed ASSERT still frees it.
struct SurfaceDeleter {
    void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};

TEST(Picture, AViewReadsPaddedRowsAndACopyPacksThem) {
    // An A8 surface 5 pixels wide keeps rows of 8 bytes.
    std::unique_ptr<cairo_surface_t, SurfaceDeleter> s(cairo_image_surface_create(CAIRO_FORMAT_A8, 5, 3));
    ASSERT_EQ(cairo_image_surface_get_stride(s.get()), 8);
    // Cairo requires a flush before its memory is touched directly, and mark_dirty after the
    // writes.
    cairo_surface_flush(s.get());
    unsigned char* data = cairo_image_surface_get_data(s.get());
    // Padding bytes get 0xee, a value no pixel has (the largest is 24), so a copy that took in
    // padding would show.
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 8; ++x) data[y * 8 + x] = static_cast<unsigned char>(x < 5 ? 10 * y + x : 0xee);
    cairo_surface_mark_dirty(s.get());

    const wex::BasicPictureView<uint8_t> view = wex::surface_pixels<uint8_t>(s.get());
    EXPECT_EQ(view.width, 5);
    EXPECT_EQ(view.height, 3);
    EXPECT_EQ(view.stride, 8u);
    EXPECT_EQ(view.at(4, 2), 24);
    EXPECT_EQ(view.row(1), data + 8) << "a view borrows the rows, it does not copy them";

    const auto copy = wex::BasicPicture<uint8_t>::copy_of(view);
    // 5 * 3 bytes; with the padding kept it would be 24.
    ASSERT_EQ(copy.pixels.size(), 15u);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x) EXPECT_EQ(copy.at(x, y), 10 * y + x) << x << "," << y;
    EXPECT_EQ(copy.view().stride, 5u);
    EXPECT_EQ(copy.view().at(3, 1), 13);
}

TEST(Picture, SizedIsFilledAndRowsArePacked) {
    wex::Picture p = wex::Picture::sized(4, 2, 0xff102030u);
    ASSERT_EQ(p.pixels.size(), 8u);
    for (uint32_t v : p.pixels) EXPECT_EQ(v, 0xff102030u);
    // Row 1, column 2 of a packed width of 4 is index 1 * 4 + 2 = 6.
    p.row(1)[2] = 7;
    EXPECT_EQ(p.pixels[6], 7u);
    EXPECT_EQ(p.at(2, 1), 7u);
}

TEST(Picture, AnImageLendsCairosWordsAndItsPngHoldsThemStraight) {
    wex::Image image(3, 1);
    cairo_t* cr = cairo_create(image.surface());
    cairo_rectangle(cr, 0, 0, 1, 1);
    cairo_set_source_rgba(cr, 1, 0.5, 0, 0.5);  // half transparent: premultiplied, its colour halves
    cairo_fill(cr);
    cairo_rectangle(cr, 1, 0, 1, 1);
    cairo_set_source_rgb(cr, 0, 0, 1);
    cairo_fill(cr);
    cairo_destroy(cr);

    const wex::PictureView drawn = image.pixels();
    ASSERT_EQ(drawn.width, 3);
    const uint32_t half = drawn.at(0, 0);
    EXPECT_EQ(half >> 24, 0x80u);
    EXPECT_EQ((half >> 16) & 0xff, 0x80u) << "Cairo keeps the colour premultiplied";
    EXPECT_EQ(drawn.at(1, 0), 0xff0000ffu);
    EXPECT_EQ(drawn.at(2, 0), 0u);

    const wex::Picture straight = wex::pixels_of(image);
    for (int x = 0; x < 3; ++x) {
        EXPECT_EQ(straight.at(x, 0), wex::straight_argb(drawn.at(x, 0))) << x;
        EXPECT_EQ(straight.at(x, 0), image.argb(x, 0)) << x;
    }
    // Green is stored as about 0x40 (0.5 * 0.5); divided by alpha, 0x40 * 255 / 0x80 rounds to
    // 0x80.
    EXPECT_EQ(straight.at(0, 0), 0x80ff8000u);
    EXPECT_EQ(wex::decode_png(image.png(), "three.png").pixels, straight.pixels);
}

}  // namespace
