// tests/support/pictures.h — probes on rendered gauges: the module's gauges run
// by the host on the build's own art and drawn by the renderer, and the pixel
// tests that find a needle's tip or a moving picture in the result.
//
// A probe asks for something only the element can supply (the needle's pure
// white, the picture's own pixels), and every needle probe also renders a
// reading that turns the needle away and checks the place is clear again, so a
// dial mark under the tip cannot pass for the needle.
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <limits>
#include <memory>
#include <span>
#include <utility>

#include <gtest/gtest.h>

#include "host/render/bitmaps.h"
#include "host/runtime/host.h"
#include "host/render/renderer.h"

namespace kit {

// [SECTION] Pixels ---------------------------------------------------------------

int channel(uint32_t argb, int shift);
inline int red(uint32_t argb) { return channel(argb, 16); }
inline int green(uint32_t argb) { return channel(argb, 8); }
inline int blue(uint32_t argb) { return channel(argb, 0); }

// The needles' white; dial lettering (240,240,236) and anti-aliased edges fall short.
bool pure_white(uint32_t argb);
// Every channel within `tolerance` of the 0xRRGGBB colour.
bool near(uint32_t argb, uint32_t rgb, int tolerance);
// Whether any pixel of the 3x3 block around (x, y) qualifies: a probe that a
// one-pixel rounding of a turned needle's edge does not defeat.
bool pure_white_around(const wex::Image& img, int x, int y);
bool near_around(const wex::Image& img, int x, int y, uint32_t rgb, int tolerance);

// [SECTION] Geometry ---------------------------------------------------------------

struct Point {
    double x, y;
};
// `radius` pixels from `from` in the direction `degrees` clockwise from +x (y down).
Point polar(Point from, double radius, double degrees);
// The same for a needle drawn pointing up: `degrees` clockwise from 12 o'clock.
Point from_up(Point from, double radius, double degrees);
// `radius` pixels from `from` toward `to` (a table entry's dial point).
Point along(Point from, Point to, double radius);
int px(double v);

// [SECTION] Needle bitmaps ---------------------------------------------------------

// How far a needle bitmap's colour reaches from its pivot: along the pivot row
// (within 2 rows) for a right-pointing needle, up the pivot column (within 2
// columns) for an upright one. 0 when it does not reach at all.
double reach_right(const wex::Bitmap& b, int pivot_x, int pivot_y);  // pure white
double reach_up(const wex::Bitmap& b, int pivot_x, int pivot_y);     // pure white
double reach_right(const wex::Bitmap& b, int pivot_x, int pivot_y, uint32_t rgb, int tolerance);

// [SECTION] Moving pictures ---------------------------------------------------------

// The mean channel difference between the render and a picture placed with its
// top-left corner at (left, top), over the (1,1,1) window pixels of its mask at
// (mask_x, mask_y) that the picture covers with drawn (not pure black) pixels,
// sampled bilinearly. Near 0 where the picture really is; infinite where the two
// do not overlap. `stride` > 1 samples every stride-th row and column only.
double mismatch(const wex::Image& img, const wex::Bitmap& picture, double left, double top, const wex::Bitmap& mask,
                int mask_x, int mask_y, int stride = 1);

// The offset in [from, to] at which `mismatch(offset, stride)` is least, and
// that least mismatch: whole pixels on a sparse sample first, then half pixels
// around the best of those.
std::pair<double, double> best_offset(double from, double to, const std::function<double(double, int)>& mismatch);

// [SECTION] The picture fixture -----------------------------------------------------

// A needle reading: where its tip must point, and a reading that turns it well away.
struct TipCase {
    double value;
    double degrees;  // clockwise from +x (Pointing::Right) or from 12 o'clock (Pointing::Up)
    double away_value;
};
enum class Pointing { Right, Up };

class PictureTest : public ::testing::Test {
protected:
    void SetUp() override;

    // The probes need the real pictures: a placeholder in their place is a
    // regression to report, not a reason to pass quietly.
    static void expect_drawn(std::initializer_list<int32_t> ids);

    // The gauge rendered after its needles have settled (at 6 degrees per tick a
    // full sweep takes about 3 s).
    wex::Image show(int gauge);
    // A bitmap of the build's art; throws when it has none.
    const wex::Bitmap& bitmap(int32_t id);

    // For each case: `set(value)`, render, and the pure white of the needle
    // within a pixel of the point `radius` from `pivot` along the case's
    // direction; then `set(away_value)` and the place clear of it. `what` names
    // the needle in messages.
    void expect_tips(int gauge, const std::function<void(double)>& set, Point pivot, double radius, Pointing pointing,
                     std::span<const TipCase> cases, const char* what);
    // The same with one token as the reading.
    void expect_tips(int gauge, int32_t token, Point pivot, double radius, Pointing pointing,
                     std::span<const TipCase> cases, const char* what);

    std::unique_ptr<wex::BitmapStore> bitmaps;
    std::unique_ptr<wex::Host> host;
    std::unique_ptr<wex::Renderer> renderer;
};

}  // namespace kit
