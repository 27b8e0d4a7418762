// Lamp keys and push buttons can be read lit and unlit: on every frame, each
// legend's colour stands at least 3:1 (relative luminance, as for text on a
// screen) against what borders its strokes, whether that is the lamp's face,
// its glow or an engraved outline.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "art/annunciators.h"
#include "elements/bitmap_ids.h"
#include "tests/support/pictures.h"

namespace {

double linear(double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); }
double luminance(double r, double g, double b) { return 0.2126 * linear(r) + 0.7152 * linear(g) + 0.0722 * linear(b); }
double luminance(uint32_t argb) {
    return luminance(kit::red(argb) / 255.0, kit::green(argb) / 255.0, kit::blue(argb) / 255.0);
}
double contrast(double a, double b) { return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05); }

uint32_t rgb_of(wex::art::Colour c) {
    return uint32_t(std::lround(c.r * 255)) << 16 | uint32_t(std::lround(c.g * 255)) << 8 |
           uint32_t(std::lround(c.b * 255));
}

struct Legend {
    int count = 0;      // pixels of the legend's own colour
    double border = 0;  // the median luminance of what borders them
    double ratio = 0;
};

// The legend's pixels are those within a few levels of its colour; what
// borders them is every other pixel within 4 px (the stroke's edge, then the
// face, glow or outline beyond), taken at its median.
Legend measure(const wex::Bitmap& b, uint32_t legend_rgb) {
    constexpr int kTolerance = 14, kBorder = 4;
    const int w = b.width, h = b.height;
    std::vector<char> core(size_t(w) * h, 0);
    Legend l;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (kit::near(b.at(x, y) | 0xff000000u, legend_rgb, kTolerance)) {
                core[size_t(y) * w + x] = 1;
                ++l.count;
            }
    std::vector<double> border;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            if (core[size_t(y) * w + x]) continue;
            bool beside = false;
            for (int dy = -kBorder; dy <= kBorder && !beside; ++dy)
                for (int dx = -kBorder; dx <= kBorder && !beside; ++dx) {
                    const int u = x + dx, v = y + dy;
                    beside = u >= 0 && v >= 0 && u < w && v < h && core[size_t(v) * w + u];
                }
            if (beside) border.push_back(luminance(b.at(x, y) | 0xff000000u));
        }
    if (border.empty()) return l;
    std::nth_element(border.begin(), border.begin() + border.size() / 2, border.end());
    l.border = border[border.size() / 2];
    l.ratio = contrast(luminance(legend_rgb | 0xff000000u), l.border);
    return l;
}

class LampContrast : public kit::PictureTest {};

TEST_F(LampContrast, EveryLegendOnEveryFrameAtLeastThreeToOne) {
    using namespace wex::art;
    struct Case {
        int32_t bitmap;
        Colour legend;
        const char* what;
    };
    const Case cases[] = {
        {wex::kBmpMarkerLampDark, kMarkerLamps[0].letters, "MARKER dark"},
        {wex::kBmpMarkerLampBlue, kMarkerLamps[1].letters, "MARKER blue"},
        {wex::kBmpMarkerLampAmber, kMarkerLamps[2].letters, "MARKER amber"},
        {wex::kBmpMarkerLampWhite, kMarkerLamps[3].letters, "MARKER white"},
        {wex::kBmpAirbrakeLightOff, kKeyUnlit.letters, "AIR BRAKE unlit"},
        {wex::kBmpAirbrakeLightOn, kKeyAmber.letters, "AIR BRAKE lit"},
        {wex::kBmpUcLightOff, kKeyUnlit.letters, "U/C unlit"},
        {wex::kBmpUcLightOn, kKeyRed.letters, "U/C lit"},
        {wex::kBmpIceLightOff, kKeyUnlit.letters, "ICE unlit"},
        {wex::kBmpIceLightOn, kKeyAmber.letters, "ICE lit"},
        {wex::kBmpHsiSelLit, kButtonOrangeLit, "HSI SEL lit: HSI"},
        {wex::kBmpHsiSelLit, kButtonGreenLit, "HSI SEL lit: SEL"},
        {wex::kBmpHsiSelUnlit, kButtonOrangeDark, "HSI SEL unlit: HSI"},
        {wex::kBmpHsiSelUnlit, kButtonGreenDark, "HSI SEL unlit: SEL"},
        {wex::kBmpVorTacanVorIlsLit, kButtonGreenLit, "VOR ILS lit: VOR ILS"},
        {wex::kBmpVorTacanVorIlsLit, kButtonGreenDark, "VOR ILS lit: VOR2 unlit"},
        {wex::kBmpVorTacanVor2Lit, kButtonGreenLit, "VOR2 lit: VOR2"},
        {wex::kBmpVorTacanVor2Lit, kButtonGreenDark, "VOR2 lit: VOR ILS unlit"},
    };
    for (const Case& c : cases) {
        expect_drawn({c.bitmap});
        const Legend l = measure(bitmap(c.bitmap), rgb_of(c.legend));
        ASSERT_GT(l.count, 150) << c.what << ": no legend in its colour";
        EXPECT_GE(l.ratio, 3.0) << c.what << ": legend at " << l.ratio << ":1 against its border";
    }
}

}  // namespace
