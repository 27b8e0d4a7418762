// Picture probes on the lamp keys, the traffic display, the flap lever and the
// flaps indicator as the host runs them and the renderer draws them with the
// build's own art: each lamp shows its state's colours, the traffic pages
// cover the standby page only inside the screen, the lever's knob stands at
// the detent its frame names, the flaps needle's tip lies on the face's marks.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "gauges/airframe/airframe.h"
#include "gauges/navigation/annunciators.h"
#include "elements/bitmap_ids.h"
#include "sim/tokens.h"
#include "tests/support/frames.h"
#include "tests/support/pictures.h"

namespace wex {
namespace {

struct Rgb8 {
    int r, g, b;
    bool operator==(const Rgb8&) const = default;
};
Rgb8 rgb_at(const Image& img, int x, int y) {
    const uint32_t p = img.argb(x, y);
    return {int(p >> 16 & 0xff), int(p >> 8 & 0xff), int(p & 0xff)};
}
std::ostream& operator<<(std::ostream& os, const Rgb8& c) {
    return os << "(" << c.r << "," << c.g << "," << c.b << ")";
}

// Pixels of exactly this colour in the rectangle.
int count(const Image& img, int x0, int y0, int x1, int y1, Rgb8 want) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) n += rgb_at(img, x, y) == want;
    return n;
}
template <typename Pred>
int count_if(const Image& img, int x0, int y0, int x1, int y1, Pred pred) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) n += pred(rgb_at(img, x, y));
    return n;
}

class AirframePicture : public kit::PictureTest {
protected:
    void SetUp() override {
        flap_selector_frame = 0;
        tcas_mode = 0;
        kit::PictureTest::SetUp();
    }
    void TearDown() override {
        flap_selector_frame = 0;
        tcas_mode = 0;
    }
};

// [SECTION] Lamps

TEST_F(AirframePicture, MarkerLampInItsExactColours) {
    expect_drawn(
        {kBmpMarkerBackground, kBmpMarkerLampDark, kBmpMarkerLampBlue, kBmpMarkerLampAmber, kBmpMarkerLampWhite});
    struct Case {
        double state;
        Rgb8 face, letters;
    };
    const Case cases[] = {
        {0, {50, 50, 50}, {128, 128, 128}},  {1, {0, 0, 255}, {128, 255, 255}},  {2, {163, 80, 5}, {255, 128, 64}},
        {3, {178, 178, 178}, {255, 255, 0}}, {7, {50, 50, 50}, {128, 128, 128}},  // a state it does not know: dark
    };
    const int id = host->add_gauge("WEXMarker");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        host->sim().set(token::marker_beacon, c.state);
        const Image img = show(id);
        // The face all round the lettering, and the lettering across its middle.
        for (auto [x, y] : {std::pair{40, 40}, {155, 40}, {40, 160}, {155, 160}, {98, 60}})
            EXPECT_EQ(rgb_at(img, x, y), c.face) << x << "," << y;
        EXPECT_GT(count(img, 30, 80, 170, 120, c.letters), 150);
        // Nothing of the key is see-through.
        EXPECT_EQ(count(img, 0, 0, img.width(), img.height(), {0, 0, 0}), 0);
        // Between the light grey frame and the face a dark groove runs round,
        // so that even the white lamp's light grey face stands apart from it.
        const auto dark = [](Rgb8 p) { return p.r < 100 && p.g < 100 && p.b < 100; };
        EXPECT_GT(count_if(img, 8, 99, 38, 101, dark), 0) << "left edge";
        EXPECT_GT(count_if(img, 99, 8, 101, 38, dark), 0) << "top edge";
        EXPECT_GT(count_if(img, 99, 162, 101, 192, dark), 0) << "bottom edge";
    }
}

TEST_F(AirframePicture, KeysLightInTheirColoursAndStayDarkOtherwise) {
    expect_drawn(
        {kBmpAirbrakeLightOff, kBmpAirbrakeLightOn, kBmpUcLightOff, kBmpUcLightOn, kBmpIceLightOff, kBmpIceLightOn});
    auto amber = [](Rgb8 c) { return c.r > 200 && c.g > 100 && c.g < 190 && c.b < 60; };
    auto red = [](Rgb8 c) { return c.r > 180 && c.g < 60 && c.b < 60; };
    auto unlit = [](Rgb8 c) { return c == Rgb8{50, 50, 50}; };
    struct Case {
        const char* gauge;
        int32_t token;
        double lit_value, unlit_value;
        bool (*lit_colour)(Rgb8);
    };
    const Case cases[] = {
        {"WEXAirbrake", token::air_brake, 0.3, -2, +amber},
        {"WEXIce", token::structural_ice, 2, -1, +amber},
        {"WEXUC", token::gear_left, 0, 16383, +red},
    };
    host->sim().set(token::gear_warning_speed, 120);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gauge);
        const int id = host->add_gauge(c.gauge);
        host->sim().set(c.token, c.lit_value);
        Image img = show(id);
        EXPECT_TRUE(c.lit_colour(rgb_at(img, 40, 40))) << rgb_at(img, 40, 40);
        EXPECT_TRUE(c.lit_colour(rgb_at(img, 155, 160))) << rgb_at(img, 155, 160);
        host->sim().set(c.token, c.unlit_value);
        img = show(id);
        EXPECT_TRUE(unlit(rgb_at(img, 40, 40))) << rgb_at(img, 40, 40);
        EXPECT_GT(count(img, 30, 60, 170, 140, {128, 128, 128}), 100);  // the caption, grey
    }
}

// [SECTION] Traffic display

TEST_F(AirframePicture, PagesCoverTheStandbyPageOnlyInsideTheScreen) {
    expect_drawn({kBmpTcasBezel, kBmpTcasPage1, kBmpTcasPage2, kBmpTcasPage3});
    auto green = [](Rgb8 c) { return c.g > 180 && c.r < 100 && c.b < 140; };
    auto white = [](Rgb8 c) { return c.r > 220 && c.g > 220 && c.b > 220; };
    auto cyan = [](Rgb8 c) { return c.b > 180 && c.g > 160 && c.r < 80; };
    auto amber = [](Rgb8 c) { return c.r > 220 && c.g > 120 && c.b < 60; };
    const int id = host->add_gauge("WEXTCAS");
    const Image standby = show(id);
    // "Standby" across the screen's middle, in green; the own aircraft is not there.
    const int lettering = count_if(standby, 115, 185, 295, 222, green);
    EXPECT_GT(lettering, 800);
    EXPECT_FALSE(white(rgb_at(standby, 205, 203)));

    struct Case {
        int button;
        int cyan_symbols_min;  // cyan pixels: the diamonds and their labels
        bool amber_symbol;
    };
    const Case cases[] = {{1, 60, false}, {2, 120, false}, {3, 120, true}};
    int cyan_one = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        const Box& b = kTcasButtons[c.button];
        host->click(id, b.x + b.width / 2.0, b.y + b.height / 2.0);
        const Image page = show(id);
        EXPECT_LT(count_if(page, 115, 185, 295, 222, green), lettering / 4);
        EXPECT_TRUE(white(rgb_at(page, 205, 203)));  // the own aircraft at the centre
        const int cyan_px = count_if(page, 45, 43, 365, 363, cyan);
        EXPECT_GE(cyan_px, c.cyan_symbols_min);
        if (c.button == 1) cyan_one = cyan_px;
        if (c.button == 2) {
            EXPECT_GT(cyan_px, cyan_one * 3 / 2);  // a second intruder
        }
        EXPECT_EQ(count_if(page, 45, 43, 365, 363, amber) > 20, c.amber_symbol);
        // Outside the screen's disc the page is see-through: the bezel shows as
        // it does on the standby page, corner to corner of the page's square.
        for (auto [x, y] : {std::pair{47, 45}, {362, 45}, {47, 360}, {362, 360}, {205, 44}, {46, 203}})
            EXPECT_EQ(rgb_at(page, x, y), rgb_at(standby, x, y)) << x << "," << y;
        // Its rim is the glass, never a dark ring darker than the glass.
        for (int a = 0; a < 360; a += 15) {
            const double r = 139.5, t = a * 3.14159265358979 / 180;
            const Rgb8 p = rgb_at(page, int(205 + r * std::cos(t)), int(203 + r * std::sin(t)));
            EXPECT_GE(p.r + p.g + p.b, 6 + 12 + 10 - 6) << a;
        }
    }
}

// [SECTION] Flap lever and indicator

TEST_F(AirframePicture, LeverKnobStandsAtTheDetentOfItsFrame) {
    expect_drawn({kBmpFlapSelectorBackground, kBmpFlapSelectorUp, kBmpFlapSelectorMid, kBmpFlapSelectorDown});
    auto knob = [](Rgb8 c) { return c.r > 140 && c.g > 140 && c.b > 140; };
    const int id = host->add_gauge("WEXFlapSelector");
    for (int detent : {1, 2, 0}) {
        SCOPED_TRACE(detent);
        host->sim().set(token::flap_lever, detent * 8192.0);
        const Image img = show(id);
        for (int k = 0; k < 3; ++k) {
            const Box& a = kFlapAreas[k];
            // Light knob across the area's middle row, left of the slot.
            const int lit = count_if(img, a.x + 10, a.y + a.height / 2 - 2, a.x + 45, a.y + a.height / 2 + 3, knob);
            if (k == detent) {
                EXPECT_GT(lit, 120) << "area " << k;
            } else {
                EXPECT_EQ(lit, 0) << "area " << k;
            }
        }
    }
}

TEST_F(AirframePicture, FlapsNeedleTipOnEachMark) {
    expect_drawn({kBmpFlapsBackground, kBmpFlapsNeedle});
    // Toward each mark's point on the face, well inside the needle's reach.
    auto toward = [](double x, double y) {
        return kit::direction(std::atan2(y - 221, x - 221) * 180 / 3.14159265358979);
    };
    const double reach = kit::reach_right(bitmap(kBmpFlapsNeedle), 66, 64);
    EXPECT_GT(reach, 128);  // into the strokes over the marks, 128 to 138 px out
    const kit::TipCase cases[] = {
        {0, toward(221, 83), 16380},
        {5460, toward(307, 115), 0},
        {16380, toward(287, 331), 5460},
    };
    expect_tips(host->add_gauge("WEXFlapsGauge"), token::flap_position, {221, 221}, reach - 12, kit::Pointing::Right,
                cases, "flaps needle");
}

}  // namespace
}  // namespace wex
