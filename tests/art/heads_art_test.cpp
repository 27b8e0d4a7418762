// The control heads' pictures against their records: every readout box lies on
// the dark glass of a display window, the faces have no see-through holes, and
// the autothrottle's light frames are exactly black and exactly green.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gauges/heads/heads.h"
#include "art/generate.h"
#include "resources/catalog.h"
#include "tests/support/art.h"

namespace wex::art {
namespace {

using kit::picture;

bool glass(Rgb c) { return c.r + c.g + c.b > 0 && c.r < 24 && c.g < 24 && c.b < 24; }

struct Head {
    const char* name;
    const GaugeHeader* gauge;
    std::vector<const StringElement*> readouts;
};

std::vector<Head> heads() {
    return {
        {"WEX_NAV1", &nav1_gauge, {&nav1_active_line, &nav1_standby_line}},
        {"WEX_NAV2", &nav2_gauge, {&nav2_active_line, &nav2_standby_line}},
        {"WEXADF", &adf_gauge, {&adf_thousands_digit, &adf_frequency_line, &adf_tenths_digit}},
        {"WEXTacan", &tacan_gauge, {&tacan_active_line, &tacan_standby_line}},
        {"WEXAutoThrottle", &autothrottle_gauge, {&autothrottle_target_window, &autothrottle_preset_window}},
    };
}

TEST(HeadsArt, ReadoutBoxesLieOnTheGlassOfAWindow) {
    for (const Head& head : heads()) {
        SCOPED_TRACE(head.name);
        const Dib face = picture(head.gauge->element_list[0]->bitmap_id);
        for (const StringElement* s : head.readouts) {
            const int x0 = s->header.position_x, y0 = s->header.position_y;
            const int x1 = x0 + s->box_width, y1 = y0 + s->box_height;  // exclusive
            // The box itself and a one-pixel ring round it are glass: the
            // renderer's black box never shows against the faceplate.
            int off_glass = 0;
            for (int y = y0 - 1; y <= y1; ++y)
                for (int x = x0 - 1; x <= x1; ++x)
                    if (!glass(face.at(x, y))) ++off_glass;
            EXPECT_EQ(off_glass, 0) << "box at " << x0 << "," << y0;
        }
    }
}

TEST(HeadsArt, FacesHaveNoSeeThroughHoles) {
    for (const Head& head : heads()) {
        SCOPED_TRACE(head.name);
        const Dib face = picture(head.gauge->element_list[0]->bitmap_id);
        // Only the faceplate's rounded corners may let the panel show.
        const int inset = 8;
        int holes = 0;
        for (int y = inset; y < face.height - inset; ++y)
            for (int x = inset; x < face.width - inset; ++x)
                if (face.at(x, y) == Rgb{0, 0, 0}) ++holes;
        EXPECT_EQ(holes, 0);
    }
}

TEST(HeadsArt, EngagedLightFramesAreExactlyBlackAndGreen) {
    const struct {
        int32_t id;
        Rgb colour;
    } frames[] = {{autothrottle_light.header.bitmap_id, {0, 0, 0}},
                  {autothrottle_light.header.bitmap_id + 1, {0, 255, 0}}};
    for (const auto& f : frames) {
        const Dib d = picture(f.id);
        ASSERT_EQ(d.width, 4);
        ASSERT_EQ(d.height, 13);
        for (int y = 0; y < d.height; ++y)
            for (int x = 0; x < d.width; ++x) ASSERT_EQ(d.at(x, y), f.colour) << f.id << " " << x << "," << y;
    }
    // The light sits on the face's grey bar: grey all round the frame's place.
    const Dib face = picture(autothrottle_background.header.bitmap_id);
    const int lx = autothrottle_light.header.position_x, ly = autothrottle_light.header.position_y;
    for (int y = ly - 1; y <= ly + 13; ++y)
        for (int x = lx - 1; x <= lx + 4; ++x) {
            const Rgb c = face.at(x, y);
            EXPECT_TRUE(c.r == c.g && c.g == c.b && c.r > 90 && c.r < 170) << x << "," << y;
        }
}

}  // namespace
}  // namespace wex::art
