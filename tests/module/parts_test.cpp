// What element_parts() says each kind carries, against the record fields by
// name: the variables a host refreshes, the callbacks it calls (in axis order)
// and the bitmaps the element draws.
#include <gtest/gtest.h>

#include <vector>

#include "elements/parts.h"

namespace parts_test {

// The expected fields are pointers to members, so a case can be written before any record exists;
// check() applies them to its own record to get the addresses to compare.
template <typename Record>
struct PartsCase {
    const char* what;
    std::vector<ModuleVar Record::*> vars;
    std::vector<ValueCallback Record::*> callbacks;
    int bitmaps;
};

// Record must be the type that belongs to kind: element_parts() gets only the header and relies on
// kind to find the fields behind it.
template <typename Record>
void check(ElementKind kind, const PartsCase<Record>& c) {
    SCOPED_TRACE(c.what);
    Record r{};
    r.header.kind = kind;
    // A nonzero id, so a first_bitmap left at zero cannot pass for one taken from the header.
    r.header.bitmap_id = 0x1234;
    const wex::ElementParts p = wex::element_parts(&r.header);
    EXPECT_TRUE(p.known);
    // Fatal on a mismatch, because the loop below indexes p.vars by the expected count.
    ASSERT_EQ(p.var_count, static_cast<int>(c.vars.size()));
    // Addresses are compared, not values: every field of the record is zero, so values could not
    // tell x_var from y_var.
    for (size_t k = 0; k < c.vars.size(); ++k) EXPECT_EQ(p.vars[k], &(r.*c.vars[k])) << "variable " << k;
    ASSERT_EQ(p.callback_count, static_cast<int>(c.callbacks.size()));
    for (size_t k = 0; k < c.callbacks.size(); ++k) EXPECT_EQ(p.callbacks[k], &(r.*c.callbacks[k])) << "callback " << k;
    EXPECT_EQ(p.first_bitmap, 0x1234);
    EXPECT_EQ(p.bitmap_count, c.bitmaps);
}

TEST(ElementParts, EachKindNamesItsOwnFieldsInAxisOrder) {
    // The record type is spelled out because it cannot be deduced from a braced case. The order
    // inside the braces is the order checked: x, then y, then rotation.
    check<StaticImage>(kStaticImage, {"static image", {}, {}, 1});
    check<Needle>(kNeedle, {"needle", {&Needle::var}, {&Needle::callback}, 1});
    check<Slider>(kSlider, {"slider", {&Slider::x_var, &Slider::y_var}, {&Slider::x_callback, &Slider::y_callback}, 1});
    check<MovingImage>(kMovingImage, {"moving image",
                                      {&MovingImage::x_var, &MovingImage::y_var},
                                      {&MovingImage::x_callback, &MovingImage::y_callback},
                                      2});
    check<Sprite>(kSprite, {"sprite",
                            {&Sprite::x_var, &Sprite::y_var, &Sprite::rotation_var},
                            {&Sprite::x_callback, &Sprite::y_callback, &Sprite::rotation_callback},
                            2});
}

TEST(ElementParts, StringsCarryThreeVariablesAndIconsOneBitmapPerFrame) {
    StringElement s{};
    s.header.kind = kString;
    const wex::ElementParts text = wex::element_parts(&s.header);
    ASSERT_EQ(text.var_count, 3);
    for (int k = 0; k < 3; ++k) EXPECT_EQ(text.vars[k], &s.vars[k]);
    ASSERT_EQ(text.callback_count, 1);
    EXPECT_EQ(text.callbacks[0], &s.callback);
    EXPECT_EQ(text.bitmap_count, 0) << "a string draws no bitmap";

    // Each pair is a frame count and the bitmaps expected for it. A count of -3 must give 0, so
    // that a loop over the bitmaps never sees a negative number.
    for (const auto& [frames, bitmaps] : {std::pair{1, 1}, {4, 4}, {0, 0}, {-3, 0}}) {
        Icon icon{};
        icon.header.kind = kIcon;
        icon.frame_count = frames;
        const wex::ElementParts p = wex::element_parts(&icon.header);
        EXPECT_EQ(p.bitmap_count, bitmaps) << frames << " frames";
        ASSERT_EQ(p.var_count, 1);
        EXPECT_EQ(p.vars[0], &icon.var);
        EXPECT_EQ(p.callbacks[0], &icon.callback);
    }
}

// A kind the module does not use has nothing to read: a walker given a damaged
// record reads no field past its header.
TEST(ElementParts, AnUnknownKindHasNoParts) {
    for (int32_t kind : {7, -1, 1000}) {
        StaticImage r{};
        r.header.kind = kind;
        const wex::ElementParts p = wex::element_parts(&r.header);
        EXPECT_FALSE(p.known) << kind;
        // With the counts at zero, a caller that loops over the parts without testing known, as
        // element_numbers() in the numbers test does, touches nothing.
        EXPECT_EQ(p.var_count, 0);
        EXPECT_EQ(p.callback_count, 0);
        EXPECT_EQ(p.bitmap_count, 0);
        EXPECT_TRUE(wex::embedded_vars(&r.header).empty());
    }
}

}  // namespace parts_test
