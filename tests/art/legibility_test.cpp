// Lettering that must read at full and at half size: names kept clear of a
// plate's edge, two-line legends with face between their lines, captions as
// bright as the dial's numerals and out from under the hands, and one style
// for every scale multiplier.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "art/draw.h"
#include "art/generate.h"
#include "elements/bitmap_ids.h"
#include "gauges/airframe/airframe.h"
#include "gauges/time/time.h"
#include "resources/catalog.h"
#include "tests/support/art.h"

namespace wex::art {
namespace {

using kit::picture;

double level(Rgb c) { return 0.2126 * c.r + 0.7152 * c.g + 0.0722 * c.b; }

// The flap lever's names stand right of its marks; the longest, DOWN, must
// end short of the plate's edge by a gap that still shows at half size.
TEST(Legibility, FlapSelectorNamesKeepClearOfThePlatesEdge) {
    constexpr int kClear = 10;  // 5 px at half size
    const Box& down = kFlapAreas[2];
    for (int32_t id : {kBmpFlapSelectorBackground, kBmpFlapSelectorUp, kBmpFlapSelectorMid, kBmpFlapSelectorDown}) {
        SCOPED_TRACE(testing::Message() << std::hex << id);
        const Dib d = picture(id);
        const int edge = d.width - 4;  // the plate's dark rim starts here
        int letters = 0, rightmost = 0;
        for (int y = down.y; y < down.y + down.height; ++y)
            for (int x = d.width / 2; x < d.width; ++x)
                if (level(d.at(x, y)) > 150) {
                    ++letters;
                    rightmost = std::max(rightmost, x);
                }
        ASSERT_GT(letters, 100) << "no DOWN in its row";
        EXPECT_LT(rightmost, edge - kClear);
    }
}

// The selector's VOR ILS is two lines in the button's upper half: the two
// lines' ink, glow included, lie apart with plain face between them, and
// clear of the divider at the middle of the face.
TEST(Legibility, SelectorsTwoLineLegendHasRoomBetweenItsLines) {
    constexpr int kFaceX = 24, kFaceW = 147, kDivider = 97;  // the face's columns; the divider's first row
    for (int32_t id : {kBmpVorTacanVorIlsLit, kBmpVorTacanVor2Lit}) {
        SCOPED_TRACE(testing::Message() << std::hex << id);
        const Dib d = picture(id);
        // Rows where the legend or its glow shows: green standing out of the grey face.
        std::vector<bool> inked;
        for (int y = 24; y < kDivider; ++y) {
            bool any = false;
            for (int x = kFaceX + 4; x < kFaceX + kFaceW - 4 && !any; ++x) {
                const Rgb c = d.at(x, y);
                any = c.g > c.r + 6 && c.g > c.b + 6;
            }
            inked.push_back(any);
        }
        std::vector<std::pair<int, int>> lines;  // first and last row of each run
        for (int i = 0; i < int(inked.size()); ++i) {
            if (!inked[i]) continue;
            if (lines.empty() || i > lines.back().second + 1) lines.push_back({i, i});
            else lines.back().second = i;
        }
        ASSERT_EQ(lines.size(), 2u) << "VOR and ILS, apart";
        EXPECT_GE(lines[1].first - lines[0].second - 1, 3) << "rows of plain face between the lines";
        EXPECT_GE(kDivider - (24 + lines[1].second) - 1, 4) << "rows of plain face above the divider";
    }
}

// The stopwatch's SEC reads like the dial's numerals, tall enough for half
// size, and below the hub, where neither hand stands at rest.
TEST(Legibility, StopwatchSecCaptionIsBrightAndClearOfTheHandsAtRest) {
    const Dib face = picture(kBmpStopwatchBackground);
    const int cx = stopwatch_seconds_hand.header.position_x, cy = stopwatch_seconds_hand.header.position_y;
    int top = 1 << 30, bottom = -1;
    double brightest = 0;
    // Between the hands' tails (30 px below the hub) and the window showing 0.
    for (int y = cy + 31; y < cy + 55; ++y)
        for (int x = cx - 30; x <= cx + 30; ++x) {
            const double l = level(face.at(x, y));
            if (l < 120) continue;
            top = std::min(top, y);
            bottom = std::max(bottom, y);
            brightest = std::max(brightest, l);
        }
    ASSERT_GE(bottom, 0) << "no caption below the hub";
    EXPECT_GE(bottom - top + 1, 11) << "letters' height";
    EXPECT_GE(brightest, 220);
}

// Every multiplier caption comes from multiplier_caption(), so the set reads
// "KNOTS ×10", "kg ×10", "kg/h ×100", "°C ×100" and "×1000" alike: no art
// file spells a multiplier in a literal of its own.
TEST(Legibility, MultiplierCaptionsHaveOneStyle) {
    EXPECT_EQ(multiplier_caption("KNOTS", 10), "KNOTS \u00d710");
    EXPECT_EQ(multiplier_caption("", 1000), "\u00d71000");
    const std::regex spelled(R"re("[^"\n]*(\bx ?[0-9]{2,}|\\u00d7|\xc3\x97)[^"\n]*")re");
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(WEX_ART_SOURCES)) {
        if (entry.path().extension() != ".cpp" || entry.path().filename() == "draw.cpp") continue;
        ++files;
        std::ifstream in(entry.path());
        std::stringstream text;
        text << in.rdbuf();
        const std::string source = text.str();
        std::smatch m;
        EXPECT_FALSE(std::regex_search(source, m, spelled)) << entry.path().filename() << ": " << m.str();
    }
    EXPECT_GT(files, 10);
}

}  // namespace
}  // namespace wex::art
