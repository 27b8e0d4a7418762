// The attitude sphere's end rows are plain sky and plain ground: the renderer
// repeats a sprite's edge beyond it, so whatever the ends show fills the window
// at the extremes of pitch, and it must read as sky or ground, no ladder mark.
#include <gtest/gtest.h>

#include "art/generate.h"
#include "resources/catalog.h"
#include "elements/bitmap_ids.h"

namespace wex::art {
namespace {

TEST(SphereEnds, TopRowPlainSkyBottomRowPlainGround) {
    const Dib sphere = render_picture(*find_bitmap(kBmpAttitudeSphere));
    struct Case {
        const char* what;
        int row;
        bool sky;
    } cases[] = {{"top", 0, true}, {"bottom", sphere.height - 1, false}};
    for (const Case& c : cases) {
        const Rgb first = sphere.at(0, c.row);
        for (int x = 1; x < sphere.width; ++x) ASSERT_EQ(sphere.at(x, c.row), first) << c.what << " row, x " << x;
        if (c.sky) EXPECT_GT(first.b, first.r + 25) << c.what;
        else EXPECT_GT(first.r, first.b + 8) << c.what;
    }
}

}  // namespace
}  // namespace wex::art
