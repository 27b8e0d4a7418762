// tests/support/pictures.cpp — the picture probes and their fixture.
#include "tests/support/pictures.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "module/linkage.h"
#include "art/generate.h"
#include "resources/catalog.h"

namespace kit {

namespace {
constexpr double kPi = 3.14159265358979323846;
}

// [SECTION] Pixels ---------------------------------------------------------------

int channel(uint32_t argb, int shift) { return static_cast<int>((argb >> shift) & 0xff); }

bool pure_white(uint32_t argb) { return red(argb) >= 250 && green(argb) >= 250 && blue(argb) >= 250; }

// The alpha byte is ignored, so an ARGB pixel compares directly with a 0xRRGGBB colour. The limit
// is inclusive: tolerance 0 asks for an exact match.
bool near(uint32_t argb, uint32_t rgb, int tolerance) {
    for (int shift : {0, 8, 16})
        if (std::abs(channel(argb, shift) - channel(rgb, shift)) > tolerance) return false;
    return true;
}

namespace {
// Coordinates are not clipped here: a point in column 0 also asks argb() for column -1.
template <typename Test>
bool any_around(const wex::Image& img, int x, int y, Test test) {
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            if (test(img.argb(x + dx, y + dy))) return true;
    return false;
}
}  // namespace

bool pure_white_around(const wex::Image& img, int x, int y) { return any_around(img, x, y, pure_white); }

bool near_around(const wex::Image& img, int x, int y, uint32_t rgb, int tolerance) {
    return any_around(img, x, y, [&](uint32_t p) { return near(p, rgb, tolerance); });
}

// [SECTION] Geometry ---------------------------------------------------------------

Point polar(Point from, double radius, double degrees) {
    // With y growing downward, a positive angle turns clockwise: from (100, 100), radius 50 at 90
    // degrees gives (100, 150), straight below.
    const double a = degrees * kPi / 180;
    return {from.x + radius * std::cos(a), from.y + radius * std::sin(a)};
}

Point from_up(Point from, double radius, double degrees) { return polar(from, radius, degrees - 90); }

// atan2 gives radians, while polar takes degrees.
Point along(Point from, Point to, double radius) {
    return polar(from, radius, std::atan2(to.y - from.y, to.x - from.x) * 180 / kPi);
}

// Halves round away from zero: 2.5 becomes 3 and -2.5 becomes -3.
int px(double v) { return static_cast<int>(std::lround(v)); }

// [SECTION] Needle bitmaps ---------------------------------------------------------

double reach_right(const wex::Bitmap& b, int pivot_x, int pivot_y, uint32_t rgb, int tolerance) {
    // Scanning inward from the right edge makes the first match the farthest one. With the pivot
    // at column 40, a match at column 190 returns 150.
    for (int x = b.width - 1; x > pivot_x; --x)
        for (int dy = -2; dy <= 2; ++dy)
            if (near(b.at(x, pivot_y + dy), rgb, tolerance)) return x - pivot_x;
    return 0;
}

double reach_right(const wex::Bitmap& b, int pivot_x, int pivot_y) {
    for (int x = b.width - 1; x > pivot_x; --x)
        for (int dy = -2; dy <= 2; ++dy)
            if (pure_white(b.at(x, pivot_y + dy))) return x - pivot_x;
    return 0;
}

double reach_up(const wex::Bitmap& b, int pivot_x, int pivot_y) {
    // Row 0 comes first, so the first match is the highest: pivot row 60 and a match in row 5 give
    // 55.
    for (int y = 0; y < pivot_y; ++y)
        for (int dx = -2; dx <= 2; ++dx)
            if (pure_white(b.at(pivot_x + dx, y))) return pivot_y - y;
    return 0;
}

// [SECTION] Moving pictures ---------------------------------------------------------

double mismatch(const wex::Image& img, const wex::Bitmap& picture, double left, double top, const wex::Bitmap& mask,
                int mask_x, int mask_y, int stride) {
    double sum = 0;
    int n = 0;
    for (int my = 0; my < mask.height; my += stride)
        for (int mx = 0; mx < mask.width; mx += stride) {
            if (mask.at(mx, my) != 0x010101) continue;
            // The mask pixel's place on the gauge, taken back into the picture's own coordinates:
            // mask_x 10, mx 5 and left 2.5 give x = 12.5, halfway between columns 12 and 13.
            const double x = mask_x + mx - left, y = mask_y + my - top;
            // floor, not a plain cast: -0.5 must become -1 and be rejected below, where truncation
            // would turn it into column 0.
            const int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
            const double fx = x - x0, fy = y - y0;
            // At a whole position the neighbour is the pixel itself, so the picture's last row and
            // column still count instead of failing the bounds check.
            const int x1 = fx > 0 ? x0 + 1 : x0, y1 = fy > 0 ? y0 + 1 : y0;
            if (x0 < 0 || y0 < 0 || x1 >= picture.width || y1 >= picture.height) continue;
            const uint32_t p00 = picture.at(x0, y0), p10 = picture.at(x1, y0), p01 = picture.at(x0, y1),
                           p11 = picture.at(x1, y1);
            if (!p00 || !p10 || !p01 || !p11) continue;  // pure black is not drawn
            const uint32_t got = img.argb(mask_x + mx, mask_y + my);
            for (int shift : {0, 8, 16}) {
                const double want = (1 - fy) * ((1 - fx) * channel(p00, shift) + fx * channel(p10, shift)) +
                                    fy * ((1 - fx) * channel(p01, shift) + fx * channel(p11, shift));
                sum += std::abs(channel(got, shift) - want);
                // Counts channels, three per pixel, so the result is a mean per channel on the 0
                // to 255 scale.
                ++n;
            }
        }
    return n ? sum / n : std::numeric_limits<double>::infinity();
}

std::pair<double, double> best_offset(double from, double to, const std::function<double(double, int)>& mismatch) {
    double coarse = from, least = std::numeric_limits<double>::infinity();
    // The strict comparison keeps the lowest offset on a tie, and an offset without overlap
    // (infinity) never wins. If none overlaps, the result is `from` with infinity.
    for (double o = from; o <= to; o += 1)
        if (const double m = mismatch(o, 2); m < least) least = m, coarse = o;
    double best = coarse;
    // The coarse minimum came from every second row and column, so it cannot be compared with the
    // full samples taken next.
    least = std::numeric_limits<double>::infinity();
    // The window stays inside the caller's range: for 0 to 20 with a coarse best of 1, it tries 0
    // to 3 in halves.
    for (double o = std::max(from, coarse - 2); o <= std::min(to, coarse + 2); o += 0.5)
        if (const double m = mismatch(o, 1); m < least) least = m, best = o;
    return {best, least};
}

// [SECTION] The picture fixture -----------------------------------------------------

void PictureTest::SetUp() {
    // The store must exist first, because the host and the renderer are both constructed from it.
    bitmaps = wex::BitmapStore::from_folder(WEX_ART_DIR);
    host = std::make_unique<wex::Host>(&Linkage, &ImportTable, *bitmaps);
    renderer = std::make_unique<wex::Renderer>(*bitmaps);
}

void PictureTest::expect_drawn(std::initializer_list<int32_t> ids) {
    for (int32_t id : ids) {
        const wex::BitmapInfo* info = wex::find_bitmap(id);
        // A fatal failure leaves only this function: the remaining ids go unchecked, but the
        // calling test carries on.
        ASSERT_NE(info, nullptr) << std::hex << id;
        EXPECT_TRUE(wex::art::has_art(info->picture)) << info->picture << " is still a placeholder";
    }
}

wex::Image PictureTest::show(int gauge) {
    // Time adds up over calls, so each case of expect_tips, which shows the gauge twice, moves the
    // host on by 8 seconds.
    host->advance(4.0);
    return renderer->render(host->frame(gauge));
}

const wex::Bitmap& PictureTest::bitmap(int32_t id) {
    const wex::Bitmap* b = bitmaps->get(id);
    // The id is printed in decimal here: 0x1187 reads as 4487.
    if (!b) throw std::runtime_error("no bitmap " + std::to_string(id));
    return *b;
}

void PictureTest::expect_tips(int gauge, const std::function<void(double)>& set, Point pivot, double radius,
                              Pointing pointing, std::span<const TipCase> cases, const char* what) {
    for (const TipCase& c : cases) {
        // One point serves both renders of a case. For a right-pointing needle with pivot (220,
        // 231), radius 100 and 180 degrees it is (120, 231).
        const Point tip =
            pointing == Pointing::Right ? polar(pivot, radius, c.degrees) : from_up(pivot, radius, c.degrees);
        set(c.value);
        const wex::Image on = show(gauge);
        EXPECT_TRUE(pure_white_around(on, px(tip.x), px(tip.y)))
            << what << " at " << c.value << ": tip at (" << px(tip.x) << "," << px(tip.y) << "), " << c.degrees
            << " degrees: " << std::hex << on.argb(px(tip.x), px(tip.y));
        set(c.away_value);
        const wex::Image off = show(gauge);
        EXPECT_FALSE(pure_white_around(off, px(tip.x), px(tip.y)))
            << what << " still covers (" << px(tip.x) << "," << px(tip.y) << ") at " << c.away_value;
    }
}

void PictureTest::expect_tips(int gauge, int32_t token, Point pivot, double radius, Pointing pointing,
                              std::span<const TipCase> cases, const char* what) {
    // Capturing by reference works because the setter is used only during this call. The new value
    // shows once show() advances the host.
    expect_tips(
        gauge, [&](double v) { host->sim().set(token, v); }, pivot, radius, pointing, cases, what);
}

}  // namespace kit
