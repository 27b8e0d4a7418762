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
        {"WEXFuelFlow", [](wex::Simulator& s) { s.set(token::fuel_remaining, 888 / 3.5 + 0.01); }, "fuel counter at 888"},
        {"WEXFuelFlow", [](wex::Simulator& s) { s.set(token::fuel_remaining, -5 / 3.5); }, "fuel counter at -5"},
        {"WEXHSI", [](wex::Simulator&) {}, "HSI at rest"},
        {"WEXHSI", [](wex::Simulator& s) { s.set(token::nav1_dme_distance, 7.3); s.set(token::nav1_course, 5); },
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

}  // namespace
