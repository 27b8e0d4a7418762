// Picture probes on the airspeed indicator as the host runs it and the renderer
// draws it with the build's own art: the white pointer's tip and the orange
// marker's tip lie where the dial's table puts them.
#include <gtest/gtest.h>

#include <tuple>
#include <utility>

#include "elements/bitmap_ids.h"
#include "sim/tokens.h"
#include "tests/support/pictures.h"

namespace wex {
namespace {

using kit::near_around;

class AirspeedPicture : public kit::PictureTest {
protected:
    void SetUp() override {
        PictureTest::SetUp();
        gauge = host->add_gauge("WEXAirspeed");
    }

    static void expect_art_drawn() { expect_drawn({kBmpAirspeedBackground, kBmpAirspeedPointer, kBmpAirspeedMarker}); }

    // The gauge after its needles have settled on these readings.
    Image show(double airspeed, double marker) {
        host->sim().set(token::airspeed, airspeed);
        host->sim().set(token::airspeed_bug, marker);
        return PictureTest::show(gauge);
    }

    // The point `radius` pixels from the pivot toward a dial point of the table.
    static std::pair<int, int> along(double pivot_x, double pivot_y, double to_x, double to_y, double radius) {
        const kit::Point p = kit::along({pivot_x, pivot_y}, {to_x, to_y}, radius);
        return {kit::px(p.x), kit::px(p.y)};
    }

    int gauge = 0;
};

TEST_F(AirspeedPicture, PointerTipOnItsTablePoint) {
    expect_art_drawn();
    const double r = kit::reach_right(bitmap(kBmpAirspeedPointer), 199, 199, 0xffffff, 40);
    ASSERT_GT(r, 120) << "no white pointer along the pointer bitmap's pivot row";
    struct Case {
        double knots;
        double dial_x, dial_y;  // the table's point for that reading
        double away_knots;      // a reading that turns the pointer well off it
    } cases[] = {
        {0, 232, 38, 200},     // straight up
        {120, 395, 261, 300},  // just below 3 o'clock
        {250, 79, 253, 80},
    };
    for (const auto& c : cases) {
        // A little inside the tip, so anti-aliasing at the very end does not matter.
        const auto [tip_x, tip_y] = along(232, 232, c.dial_x, c.dial_y, r - 4);
        // The tip sits on the dial's white marks, so to tell the pointer from the
        // dial also probe its shaft over its own dark disk, which turns with it.
        const auto [shaft_x, shaft_y] = along(232, 232, c.dial_x, c.dial_y, 0.35 * r);
        const Image at = show(c.knots, 999);
        EXPECT_TRUE(near_around(at, tip_x, tip_y, 0xffffff, 60))
            << c.knots << " kt, tip at (" << tip_x << "," << tip_y << "): " << std::hex << at.argb(tip_x, tip_y);
        EXPECT_TRUE(near_around(at, shaft_x, shaft_y, 0xffffff, 60))
            << c.knots << " kt, shaft at (" << shaft_x << "," << shaft_y << "): " << std::hex
            << at.argb(shaft_x, shaft_y);
        const Image off = show(c.away_knots, 999);
        EXPECT_FALSE(near_around(off, shaft_x, shaft_y, 0xffffff, 60))
            << "the pointer still covers (" << shaft_x << "," << shaft_y << ") at " << c.away_knots;
    }
}

TEST_F(AirspeedPicture, MarkerTipOnItsTablePoint) {
    expect_art_drawn();
    const uint32_t orange = 0xff8040;
    const double r = kit::reach_right(bitmap(kBmpAirspeedMarker), 195, 24, orange, 40);
    ASSERT_GT(r, 150) << "no orange tip along the marker bitmap's pivot row";
    // The marker pivots at (233,232); with the pointer parked at 0 kt the rim is clear.
    for (const auto& [knots, dial_x, dial_y] : {std::tuple{120.0, 395.0, 261.0}, std::tuple{200.0, 151.0, 363.0}}) {
        const auto [x, y] = along(233, 232, dial_x, dial_y, r - 3);
        const Image img = show(0, knots);
        EXPECT_TRUE(near_around(img, x, y, orange, 60))
            << knots << " kt at (" << x << "," << y << "): " << std::hex << img.argb(x, y);
    }
}

TEST_F(AirspeedPicture, UnchangedFrameSameBytes) {
    const Image a = show(143, 180);
    const Frame frame = host->frame(gauge);
    EXPECT_EQ(a.bytes(), renderer->render(frame).bytes());
    EXPECT_EQ(a.bytes(), Renderer(*bitmaps).render(frame).bytes());
    EXPECT_EQ(a.png(), Renderer(*bitmaps).render(frame).png());
}

}  // namespace
}  // namespace wex
