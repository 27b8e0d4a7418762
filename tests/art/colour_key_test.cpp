// Pictures drawn over other pictures under the colour key (pure black is
// see-through) against dark fringes: a pixel beside a see-through one must not
// be near-black, or the picture shows a dark seam wherever it lies over
// something light. The few dark outlines drawn on purpose are listed.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "art/draw.h"
#include "art/generate.h"
#include "resources/catalog.h"

namespace wex::art {
namespace {

bool drawn_over_others(const BitmapInfo& info) {
    return info.role != BitmapRole::Background && info.role != BitmapRole::Mask && has_art(info.picture);
}

bool see_through(Rgb c) { return c.r == 0 && c.g == 0 && c.b == 0; }
// Darker than the darkest paint (kInk), so only an edge faded toward the key:
// dark outlines drawn on purpose in kInk or lighter pass.
bool near_black(Rgb c) { return !see_through(c) && std::max({c.r, c.g, c.b}) < 12; }

struct Fringe {
    int count = 0;
    int first_x = -1, first_y = -1;
};

Fringe fringe(const Dib& d) {
    Fringe f;
    for (int y = 0; y < d.height; ++y)
        for (int x = 0; x < d.width; ++x) {
            if (!near_black(d.at(x, y))) continue;
            bool beside = false;
            for (auto [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
                const int nx = x + dx, ny = y + dy;
                if (nx >= 0 && ny >= 0 && nx < d.width && ny < d.height && see_through(d.at(nx, ny))) beside = true;
            }
            if (!beside) continue;
            if (f.count++ == 0) f.first_x = x, f.first_y = y;
        }
    return f;
}

TEST(ColourKey, NoPictureOverOthersFadesToBlackAtItsEdge) {
    std::set<std::string> seen;
    int checked = 0;
    for (const BitmapInfo& info : bitmap_catalog()) {
        if (!drawn_over_others(info) || !seen.insert(info.picture).second) continue;
        ++checked;
        const Fringe f = fringe(render_picture(info));
        EXPECT_EQ(f.count, 0) << info.picture << ": " << f.count
                              << " near-black pixels beside see-through ones, the first at " << f.first_x << ","
                              << f.first_y;
    }
    EXPECT_GT(checked, 0);
}

// Pictures whose body has a see-through window by design, and where it lies:
// the HSI's compass card is a ring, its middle filled by the course ring; the
// clock's bezel is a ring over the dial and hands, and its chronograph minutes
// hand an outline round a hollow hub, open from the hub into the arrow.
struct Opening {
    const char* picture;
    double cx, cy, radius;
};
constexpr Opening kOpenings[] = {
    {"hsi.card", 111, 111, 80},
    {"clock.bezel", 198, 204, 160},
    {"clock.chrono_minutes_hand", 25, 161, 8},
};

const Opening* opening_of(const BitmapInfo& info) {
    for (const Opening& o : kOpenings)
        if (std::string(o.picture) == info.picture) return &o;
    return nullptr;
}

// See-through pixels that the picture's border, or its window by design,
// cannot reach through other see-through pixels: holes punched into its body.
int holes(const Dib& d, const Opening* opening = nullptr) {
    std::vector<char> outside(size_t(d.width) * d.height, 0);
    std::vector<std::pair<int, int>> todo;
    auto reach = [&](int x, int y) {
        if (x < 0 || y < 0 || x >= d.width || y >= d.height) return;
        char& o = outside[size_t(y) * d.width + x];
        if (o || !see_through(d.at(x, y))) return;
        o = 1;
        todo.emplace_back(x, y);
    };
    for (int x = 0; x < d.width; ++x) reach(x, 0), reach(x, d.height - 1);
    for (int y = 0; y < d.height; ++y) reach(0, y), reach(d.width - 1, y);
    if (opening)
        for (int y = 0; y < d.height; ++y)
            for (int x = 0; x < d.width; ++x) {
                const double dx = x + 0.5 - opening->cx, dy = y + 0.5 - opening->cy;
                if (dx * dx + dy * dy < opening->radius * opening->radius) reach(x, y);
            }
    while (!todo.empty()) {
        const auto [x, y] = todo.back();
        todo.pop_back();
        reach(x + 1, y), reach(x - 1, y), reach(x, y + 1), reach(x, y - 1);
    }
    int count = 0;
    for (int y = 0; y < d.height; ++y)
        for (int x = 0; x < d.width; ++x)
            if (see_through(d.at(x, y)) && !outside[size_t(y) * d.width + x]) ++count;
    return count;
}

TEST(ColourKey, NoPictureOverOthersHasSeeThroughHolesInItsBody) {
    std::set<std::string> seen;
    for (const BitmapInfo& info : bitmap_catalog()) {
        if (!drawn_over_others(info) || !seen.insert(info.picture).second) continue;
        EXPECT_EQ(holes(render_picture(info), opening_of(info)), 0) << info.picture;
    }
}

// A case's outline over a light panel: every pixel of a background beside the
// see-through round it (reached from the picture's border) is the case's lit
// edge, never a dark seam; so a round case reads the same on light and dark panels.
// A knob over the rim is part of that outline.
TEST(ColourKey, CasesHaveNoDarkRimOverTheirSurroundings) {
    constexpr int kDarkest = 40;  // a rim pixel darker than this reads as a black line on a light panel
    std::set<std::string> seen;
    int checked = 0;
    for (const BitmapInfo& info : bitmap_catalog()) {
        if (info.role != BitmapRole::Background || !has_art(info.picture) || !seen.insert(info.picture).second)
            continue;
        const Dib d = render_picture(info);
        std::vector<char> outside(size_t(d.width) * d.height, 0);
        std::vector<std::pair<int, int>> todo;
        auto reach = [&](int x, int y) {
            if (x < 0 || y < 0 || x >= d.width || y >= d.height) return;
            char& o = outside[size_t(y) * d.width + x];
            if (o || !see_through(d.at(x, y))) return;
            o = 1;
            todo.emplace_back(x, y);
        };
        for (int x = 0; x < d.width; ++x) reach(x, 0), reach(x, d.height - 1);
        for (int y = 0; y < d.height; ++y) reach(0, y), reach(d.width - 1, y);
        while (!todo.empty()) {
            const auto [x, y] = todo.back();
            todo.pop_back();
            reach(x + 1, y), reach(x - 1, y), reach(x, y + 1), reach(x, y - 1);
        }
        int dark = 0, first_x = -1, first_y = -1;
        for (int y = 0; y < d.height; ++y)
            for (int x = 0; x < d.width; ++x) {
                const Rgb c = d.at(x, y);
                if (see_through(c) || std::max({c.r, c.g, c.b}) >= kDarkest) continue;
                bool rim = false;
                for (auto [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
                    const int nx = x + dx, ny = y + dy;
                    if (nx >= 0 && ny >= 0 && nx < d.width && ny < d.height && outside[size_t(ny) * d.width + nx])
                        rim = true;
                }
                if (!rim) continue;
                if (dark++ == 0) first_x = x, first_y = y;
            }
        ++checked;
        EXPECT_EQ(dark, 0) << info.picture << ": " << dark << " dark rim pixels, the first at " << first_x << ","
                           << first_y;
    }
    EXPECT_GT(checked, 15);
}

}  // namespace
}  // namespace wex::art
