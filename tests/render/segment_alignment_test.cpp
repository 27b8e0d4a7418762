// Segment readouts: every lit segment lies on its dim ghost cell, and every
// ghost cell lies whole inside its window. For each segment string of a frame,
// the reading is drawn as it is (A), and again with its digits blanked and its
// letters changed (B): what A lights and B does not must lie on B's ghost.
// A lit cell off its ghost, or a ghost without the segments a letter uses,
// shows as lit ink where B has none.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <functional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "gauges/heads/heads.h"
#include "sim/tokens.h"
#include "tests/support/pictures.h"

namespace {

bool segment_face(const wex::FrameItem& item) {
    std::string f = item.font_face;
    std::transform(f.begin(), f.end(), f.begin(), [](unsigned char c) { return std::tolower(c); });
    return item.kind == wex::FrameItem::Kind::String && f == "quartz";
}

// How far a pixel lies from the box's ground toward the text colour, 0..1.
double lit_fraction(uint32_t argb, uint32_t text_bgr, uint32_t ground_bgr) {
    const int t[3] = {int(text_bgr & 0xff), int((text_bgr >> 8) & 0xff), int((text_bgr >> 16) & 0xff)};
    const int g[3] = {int(ground_bgr & 0xff), int((ground_bgr >> 8) & 0xff), int((ground_bgr >> 16) & 0xff)};
    const int p[3] = {kit::red(argb), kit::green(argb), kit::blue(argb)};
    double best = 0;
    for (int c = 0; c < 3; ++c)
        if (std::abs(t[c] - g[c]) > 40) best = std::max(best, double(p[c] - g[c]) / (t[c] - g[c]));
    return best;
}

// The reading with its digits (and blanks) dark and each letter another, so
// that the cells keep their widths and the face keeps its segment count.
std::string blanked(const std::string& text) {
    std::string b;
    for (char c : text) {
        if (std::isdigit(static_cast<unsigned char>(c)) || c == ' ' || c == '-') b += '!';
        else if (c == 'X' || c == 'Y') b += 'K';
        else if (std::isalpha(static_cast<unsigned char>(c))) b += 'X';
        else b += c;
    }
    return b;
}

struct Misfit {
    int off_ghost = 0;      // pixels lit in A, not in B, with no ghost in B around them
    int ghost_on_edge = 0;  // ghost pixels on the box's left or right column
    int lit = 0;            // pixels lit in A and not in B, for scale
};

Misfit misfit(const wex::Renderer& renderer, const wex::FrameItem& item) {
    wex::Frame frame;
    frame.width = int(std::ceil(item.x + item.box_width)) + 2;
    frame.height = int(std::ceil(item.y + item.box_height)) + 2;
    wex::FrameItem a = item, b = item;
    a.image_flags &= ~0x1u;  // drawn on its own ground, the ghost measured against it
    b.image_flags &= ~0x1u;
    b.text = blanked(item.text);
    frame.items = {a};
    const wex::Image ia = renderer.render(frame);
    frame.items = {b};
    const wex::Image ib = renderer.render(frame);

    const auto f = [&](const wex::Image& img, int x, int y) {
        return lit_fraction(img.argb(x, y), item.text_colour, item.background_colour);
    };
    const int x0 = int(item.x), y0 = int(item.y), x1 = x0 + item.box_width, y1 = y0 + item.box_height;
    Misfit m;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            if (f(ib, x, y) > 0.04 && (x == x0 || x == x1 - 1)) ++m.ghost_on_edge;
            if (f(ia, x, y) < 0.6) continue;
            bool b_lit = false, b_ink = false;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    const int u = std::clamp(x + dx, x0, x1 - 1), v = std::clamp(y + dy, y0, y1 - 1);
                    b_lit |= f(ib, u, v) > 0.6;
                    b_ink |= f(ib, u, v) > 0.04;
                }
            if (b_lit) continue;
            ++m.lit;
            if (!b_ink) ++m.off_ghost;
        }
    return m;
}

class SegmentAlignment : public kit::PictureTest {
protected:
    // Every segment string of the gauge's frame as it stands.
    void expect_on_ghosts(int gauge, const std::string& what) {
        int strings = 0;
        for (const wex::FrameItem& item : host->frame(gauge).items) {
            if (!segment_face(item) || item.text.empty()) continue;
            ++strings;
            const Misfit m = misfit(*renderer, item);
            EXPECT_EQ(m.off_ghost, 0) << what << ": \"" << item.text << "\" lights " << m.off_ghost << " of " << m.lit
                                      << " px off its ghost cells";
            EXPECT_EQ(m.ghost_on_edge, 0) << what << ": \"" << item.text << "\" has a ghost cell cut by its window";
        }
        EXPECT_GT(strings, 0) << what << ": no segment readout in the frame";
    }
};

TEST_F(SegmentAlignment, TacanEveryChannelAndMode) {
    const int tacan = host->add_gauge("WEXTacan");
    host->update();
    expect_on_ghosts(tacan, "TACAN at start");
    for (int channel = 17; channel <= 126; ++channel) {
        if (channel >= 60 && channel <= 69) continue;  // no such channels
        for (int mode = 0; mode <= 1; ++mode) {
            tacan_active_channel = channel;
            tacan_active_mode = mode;
            tacan_standby_channel = channel == 126 ? 17 : channel + 1;
            tacan_standby_mode = 1 - mode;
            host->update();
            std::ostringstream what;
            what << "TACAN channel " << channel << (mode ? "Y" : "X");
            expect_on_ghosts(tacan, what.str());
        }
    }
    tacan_active_channel = tacan_standby_channel = 17;
    tacan_active_mode = tacan_standby_mode = 0;
}

TEST_F(SegmentAlignment, TheOtherReadouts) {
    struct Case {
        const char* gauge;
        std::function<void(wex::Simulator&)> set;
        const char* what;
    };
    const Case cases[] = {
        {"WEX_NAV1", [](wex::Simulator&) {}, "NAV1 at rest"},
        {"WEX_NAV2", [](wex::Simulator&) {}, "NAV2 at rest"},
        {"WEXADF", [](wex::Simulator&) {}, "ADF at rest"},
        {"WEXAutoThrottle", [](wex::Simulator&) {}, "autothrottle at rest"},
        {"WEXAutoThrottle", [](wex::Simulator& s) { s.set(token::airspeed, 87); }, "autothrottle at 87 kt"},
        {"WEXFuelFlow", [](wex::Simulator& s) { s.set(token::fuel_remaining, 0.5); }, "fuel counter at 1"},
        {"WEXFuelFlow", [](wex::Simulator& s) { s.set(token::fuel_remaining, 888 / 3.5 + 0.01); },
         "fuel counter at 888"},
        {"WEXFuelFlow", [](wex::Simulator& s) { s.set(token::fuel_remaining, -5 / 3.5); }, "fuel counter at -5"},
        {"WEXHSI", [](wex::Simulator&) {}, "HSI at rest"},
        {"WEXHSI",
         [](wex::Simulator& s) {
             s.set(token::nav1_dme_distance, 7.3);
             s.set(token::nav1_course, 5);
         },
         "HSI at 7.3 miles, course 005"},
    };
    for (const Case& c : cases) {
        const int gauge = host->add_gauge(c.gauge);
        c.set(host->sim());
        host->advance(2.0);
        expect_on_ghosts(gauge, c.what);
        host->remove_gauge(gauge);
    }
}

// The pixels a segment string lights (A) or leaves dim (ghost) on its own
// ground, over the frame of its box.
struct Lit {
    std::vector<bool> lit, ghost;
};

Lit lit_cells(const wex::Renderer& renderer, wex::FrameItem item, const std::string& text) {
    item.image_flags &= ~0x1u;
    item.text = text;
    wex::Frame frame;
    frame.width = int(std::ceil(item.x + item.box_width)) + 2;
    frame.height = int(std::ceil(item.y + item.box_height)) + 2;
    frame.items = {item};
    const wex::Image img = renderer.render(frame);
    Lit l;
    for (int y = int(item.y); y < int(item.y) + item.box_height; ++y)
        for (int x = int(item.x); x < int(item.x) + item.box_width; ++x) {
            const double f = lit_fraction(img.argb(x, y), item.text_colour, item.background_colour);
            l.lit.push_back(f > 0.6);
            l.ghost.push_back(f > 0.04);
        }
    return l;
}

// The fuel counter has three fixed cells: a shorter reading lights the cells
// "888" would at its right, and every cell keeps its ghost.
TEST_F(SegmentAlignment, CounterDigitsKeepTheirCellsWhateverTheLength) {
    const int gauge = host->add_gauge("WEXFuelFlow");
    host->update();
    const wex::FrameItem* counter = nullptr;
    for (const wex::FrameItem& item : host->frame(gauge).items)
        if (segment_face(item)) counter = &item;
    ASSERT_NE(counter, nullptr);
    ASSERT_EQ(counter->char_count, 3);
    const wex::FrameItem item = *counter;
    const Lit full = lit_cells(*renderer, item, "888");
    const Lit cells = lit_cells(*renderer, item, blanked("888"));
    for (const char* reading : {"350", "35", "5", "-5", "0"}) {
        SCOPED_TRACE(reading);
        const Lit l = lit_cells(*renderer, item, reading), dark = lit_cells(*renderer, item, blanked(reading));
        int moved = 0, off = 0;
        for (size_t i = 0; i < l.lit.size(); ++i) {
            moved += dark.ghost[i] != cells.ghost[i];
            off += l.lit[i] && !full.lit[i];
        }
        EXPECT_EQ(moved, 0) << "pixels of the ghost cells moved";
        EXPECT_EQ(off, 0) << "pixels lit off the cells of 888";
    }
    // "35" stands in the last two cells: its 5 where 350's 0 is.
    const Lit five = lit_cells(*renderer, item, "5"), zero_last = lit_cells(*renderer, item, "  8");
    int outside = 0;
    for (size_t i = 0; i < five.lit.size(); ++i) outside += five.lit[i] && !zero_last.lit[i];
    EXPECT_EQ(outside, 0);
}

// The ADF's group of three digits ends in the decimal point, which takes a
// narrow cell, as in the NAV heads: across the thousands box, the group and
// the tenths box, the digits of 8888.8 stand at an even pitch, the point's
// gap no wider than a third more than that.
TEST_F(SegmentAlignment, AdfPointIsNarrow) {
    const int gauge = host->add_gauge("WEXADF");
    host->sim().set(token::adf_frequency, 0x888);
    host->sim().set(token::adf_frequency_extension, 0x808);
    host->advance(0.5);
    const wex::Image img = renderer->render(host->frame(gauge));
    const wex::FrameItem* any = nullptr;
    for (const wex::FrameItem& item : host->frame(gauge).items)
        if (segment_face(item)) any = &item;
    ASSERT_NE(any, nullptr);
    // Runs of columns with lit ink across the readout's line.
    std::vector<std::pair<int, int>> runs;
    const int y0 = int(any->y), y1 = y0 + any->box_height;
    for (int x = 50; x < 340; ++x) {
        bool ink = false;
        for (int y = y0; y < y1 && !ink; ++y) ink = lit_fraction(img.argb(x, y), any->text_colour, 0) > 0.6;
        if (!ink) continue;
        if (runs.empty() || x > runs.back().second + 1) runs.push_back({x, x});
        else runs.back().second = x;
    }
    ASSERT_EQ(runs.size(), 6u) << "8 8 8 8 . 8";
    std::vector<double> centres;
    for (size_t i = 0; i < runs.size(); ++i)
        if (i != 4) centres.push_back((runs[i].first + runs[i].second) / 2.0);
    double narrowest = 1e9, widest = 0;
    for (size_t i = 1; i < centres.size(); ++i) {
        narrowest = std::min(narrowest, centres[i] - centres[i - 1]);
        widest = std::max(widest, centres[i] - centres[i - 1]);
    }
    EXPECT_LT(widest, narrowest * 1.35) << "digit pitches from " << narrowest << " to " << widest;
    EXPECT_LT(runs[4].second - runs[4].first, (runs[3].second - runs[3].first) / 2) << "the point is a dot";
}

}  // namespace
