// The control heads as the host runs them and the renderer draws them with the
// build's art: at every value a readout can take, its lit segments lie inside
// its box (none cut by the box's edge) on the window's glass, and the engaged
// light shows green on the AT button only while engaged.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "gauges/heads/heads.h"
#include "host/render/bitmaps.h"
#include "host/runtime/host.h"
#include "host/render/renderer.h"
#include "module/linkage.h"
#include "tests/support/heads_fixture.h"
#include "elements/bitmap_ids.h"
#include "tests/support/pictures.h"

namespace wex {
namespace {

// A pixel lit in a string's colour (0x00BBGGRR), not its faint unlit segments.
bool lit(uint32_t argb, uint32_t colour) {
    const uint32_t rgb = (colour & 0xff) << 16 | (colour & 0xff00) | (colour >> 16 & 0xff);
    return kit::near(argb, rgb, 45);
}

class HeadsPicture : public kit::PictureTest {
protected:
    void SetUp() override {
        heads_test::reset_heads();
        kit::PictureTest::SetUp();
        expect_drawn({kBmpNav1Background, kBmpNav2Background, kBmpTacanBackground, kBmpAdfBackground,
                      kBmpAutothrottleBackground});
    }
    void TearDown() override { heads_test::reset_heads(); }

    // Renders the gauge and checks each string of the frame: lit pixels only
    // inside its box and at least a pixel clear of the box's edges, and some
    // lit pixels where the text is not blank.
    void check_readouts(int gauge, const std::string& what) {
        host->update();
        const Frame& frame = host->frame(gauge);
        const Image img = renderer->render(frame);
        for (const FrameItem& item : frame.items) {
            if (item.kind != FrameItem::Kind::String) continue;
            SCOPED_TRACE(what + ": \"" + item.text + "\" in the box at " + std::to_string(int(item.x)) + "," +
                         std::to_string(int(item.y)));
            const int x0 = static_cast<int>(item.x), y0 = static_cast<int>(item.y);
            const int x1 = x0 + item.box_width, y1 = y0 + item.box_height;
            int inside = 0, on_edge = 0, outside = 0;
            for (int y = y0 - 4; y < y1 + 4; ++y)
                for (int x = x0 - 4; x < x1 + 4; ++x) {
                    if (!lit(img.argb(x, y), item.text_colour)) continue;
                    if (x < x0 || x >= x1 || y < y0 || y >= y1) ++outside;
                    else if (x == x0 || x == x1 - 1 || y == y0 || y == y1 - 1) ++on_edge;
                    else ++inside;
                }
            EXPECT_EQ(outside, 0);
            EXPECT_EQ(on_edge, 0);
            if (item.text.find_first_not_of(' ') != std::string::npos) {
                EXPECT_GT(inside, 20);
            }
        }
    }
};

TEST_F(HeadsPicture, NavLinesStayInsideTheirWindowsOverTheBand) {
    const int nav1 = host->add_gauge("WEX_NAV1");
    const int nav2 = host->add_gauge("WEX_NAV2");
    std::vector<uint32_t> words = {0x0000, 0x0800, 0x1795, 0x0999, 0xffff, 0x1111, 0x0a0a};
    for (int ch = 0; ch < 200; ch += 9) words.push_back(nav_word(ch));
    for (uint32_t w : words) {
        host->sim().set("nav1_active_frequency", w);
        host->sim().set("nav1_standby_frequency", w ^ 0x0110);
        host->sim().set("nav2_active_frequency", w);
        host->sim().set("nav2_standby_frequency", w);
        check_readouts(nav1, "NAV1 " + nav_text(w));
        check_readouts(nav2, "NAV2 " + nav_text(w));
    }
}

TEST_F(HeadsPicture, TacanLinesStayInsideTheirWindowAtEveryChannel) {
    const int tacan = host->add_gauge("WEXTacan");
    // Every channel and mode on the lower line, and on the upper one after a transfer.
    for (int i = 0; i < 200; i += 3) {
        for (int k = 0; k < 3; ++k) host->click(tacan, 317, 236);  // half step up
        check_readouts(tacan, "step " + std::to_string(i));
        if (i % 30 == 0) host->click(tacan, 84, 328);  // transfer
    }
}

TEST_F(HeadsPicture, AdfDigitsStayInsideTheirWindow) {
    const int adf = host->add_gauge("WEXADF");
    const struct {
        uint32_t w16, w18;
    } words[] = {{0x0345, 0}, {0x0234, 0x0105}, {0x0799, 0x0109}, {0x0111, 0x0101}, {0x0888, 0x0008}, {0x0fff, 0x0f0f}};
    for (const auto& w : words) {
        host->sim().set("adf_frequency", w.w16);
        host->sim().set("adf_frequency_extension", w.w18);
        check_readouts(adf, "ADF");
    }
}

TEST_F(HeadsPicture, AutothrottleWindowsAndLight) {
    const int at = host->add_gauge("WEXAutoThrottle");
    // Presets from 100 up to 350 by the tens arrow, the target set at each.
    for (int i = 0; i < 26; ++i) {
        host->click(at, 103, 89);  // tens up
        host->click(at, 106, 52);  // set
        check_readouts(at, "preset " + std::to_string(autothrottle_preset_speed));
    }
    EXPECT_EQ(autothrottle_preset_speed, 350u);
    // The light's middle pixel: the bar's grey until engaged, then green.
    const int lx = autothrottle_light.header.position_x + 2, ly = autothrottle_light.header.position_y + 6;
    auto light = [&] {
        host->update();
        return renderer->render(host->frame(at)).argb(lx, ly) & 0xffffff;
    };
    const uint32_t off = light();
    EXPECT_EQ(kit::red(off), kit::green(off));  // grey
    EXPECT_LT(kit::green(off), 200);
    host->click(at, 30, 20);  // AT
    EXPECT_EQ(light(), 0x00ff00u);
    host->click(at, 30, 20);
    EXPECT_EQ(light(), off);
}

TEST_F(HeadsPicture, ModeLettersReadAsThemselvesNotAsDigitLikeShapes) {
    // Seven segments draw an X as an H; the TACAN's letters must not.
    auto letter = [&](const std::string& text) {
        Frame f;
        f.gauge = "letters";
        f.width = 80;
        f.height = 80;
        FrameItem item;
        item.kind = FrameItem::Kind::String;
        item.x = 10;
        item.y = 10;
        item.box_width = 60;
        item.box_height = 60;
        item.text = text;
        item.text_colour = 0x00b5ef;
        item.font_face = "QUARTZ";
        item.char_count = 1;
        item.format_flags = 0x25;
        f.items.push_back(item);
        return renderer->render(f);
    };
    auto differing = [](const Image& a, const Image& b) {
        int n = 0;
        for (int y = 0; y < 80; ++y)
            for (int x = 0; x < 80; ++x) n += a.argb(x, y) != b.argb(x, y);
        return n;
    };
    EXPECT_GT(differing(letter("X"), letter("H")), 100);
    EXPECT_GT(differing(letter("Y"), letter("4")), 100);
}

}  // namespace
}  // namespace wex
