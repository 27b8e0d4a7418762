// The needle-table rule (elements/needle_table.h) on small tables whose angles
// are plain by construction, and every nonlinearity table of the registry
// checked for the form the rule relies on.
#include <cmath>
#include <limits>
#include <span>
#include <string>

#include <gtest/gtest.h>

#include "elements/build.h"
#include "elements/needle_table.h"
#include "tests/support/kit.h"

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

struct AngleCase {
    const char* what;
    double value;
    double angle;
};

void expect_angles(std::span<const NonlinearityEntry> table, std::span<const AngleCase> cases) {
    for (const AngleCase& c : cases)
        EXPECT_DOUBLE_EQ(wex::table_angle(table, 100, 100, c.value), c.angle) << c.what << " (" << c.value << ")";
}

// Entries seen from (100,100): up (270), left (180 -> turn 270 to 540), right
// (0 -> turn 180 to 720). The second step is over 180 degrees and must go the
// long way clockwise.
NonlinearityEntry long_way[] = {entry(100, 0, 0), entry(0, 100, 10), entry(200, 100, 20)};
// A decreasing table: 20 at the right (0), 0 down (90), -10 left (180).
NonlinearityEntry decreasing[] = {entry(200, 100, 20), entry(100, 200, 0), entry(0, 100, -10)};
// Uneven steps in reading and in angle, starting just below +x so the sweep
// crosses 360: 315, 360 (+45), 450 (+90), 495 (+45).
NonlinearityEntry uneven[] = {entry(200, 0, -5), entry(200, 100, 0), entry(100, 200, 100), entry(0, 200, 400)};

TEST(TableAngles, CumulativeClockwiseTurns) {
    const auto a = wex::table_angles(long_way, 100, 100);
    ASSERT_EQ(a.size(), 3u);
    EXPECT_DOUBLE_EQ(a[0], 270);
    EXPECT_DOUBLE_EQ(a[1], 540);  // up to left clockwise: 270 degrees, not 90 back
    EXPECT_DOUBLE_EQ(a[2], 720);
    EXPECT_EQ(wex::table_angles(uneven, 100, 100), (std::vector<double>{315, 360, 450, 495}));
    EXPECT_TRUE(wex::table_angles({}, 100, 100).empty());
}

TEST(TableAngles, InterpolatesAndHoldsTheEnds) {
    const AngleCase cases[] = {
        {"first entry", 0, 270},       {"below the first", -5, 270},  {"midpoint of the long step", 5, 405},
        {"quarter of it", 2.5, 337.5}, {"second entry", 10, 540},     {"in the last step", 15, 630},
        {"last entry", 20, 720},       {"beyond the last", 1e9, 720}, {"NaN holds the first", NAN, 270},
    };
    expect_angles(long_way, cases);
}

TEST(TableAngles, DecreasingTable) {
    const AngleCase cases[] = {
        {"above the first", 30, 0},     {"first", 20, 0},
        {"between 20 and 0", 10, 45},   {"0", 0, 90},
        {"between 0 and -10", -5, 135}, {"below the last", -50, 180},
    };
    expect_angles(decreasing, cases);
}

TEST(TableAngles, BreakpointsMidpointsAndSaturatedEndsOfUnevenSteps) {
    const AngleCase cases[] = {
        {"first breakpoint", -5, 315},
        {"second breakpoint", 0, 360},
        {"third breakpoint", 100, 450},
        {"last breakpoint", 400, 495},
        {"midpoint of the first step", -2.5, 337.5},
        {"midpoint of the second", 50, 405},
        {"a tenth into the last", 130, 454.5},
        {"saturated low", -6, 315},
        {"saturated high", 401, 495},
        {"minus infinity", -kInf, 315},
        {"plus infinity", kInf, 495},
        {"NaN holds the first", kNaN, 315},
    };
    expect_angles(uneven, cases);
}

TEST(TableAngles, OneEntryAlwaysGivesItsOwnAngleAndNoEntryGivesZero) {
    const NonlinearityEntry one[] = {entry(100, 200, 7)};  // straight down: 90
    for (double v : {7.0, -1e9, 0.0, 1e9, kInf, kNaN}) EXPECT_DOUBLE_EQ(wex::table_angle(one, 100, 100, v), 90) << v;
    EXPECT_DOUBLE_EQ(wex::table_angle({}, 100, 100, 5), 0);
}

// [SECTION] The registry's tables -------------------------------------------------------

// Every table the module ships is one the rule reads as its dial means: at
// least two entries, each step a real clockwise turn short of a full circle in
// sum (an entry listed out of sweep order shows as a step of nearly 360
// degrees), the readings strictly monotone in one direction, and the
// simulator's word left 0.
TEST(RegistryTables, EveryTableIsInSweepOrderWithMonotoneReadings) {
    const auto needles = kit::table_needles();
    ASSERT_FALSE(needles.empty());
    for (const kit::RegistryElement& r : needles) {
        const auto* n = reinterpret_cast<const Needle*>(r.element);
        const std::string where = std::string(r.gauge->name) + " element " + std::to_string(r.index);
        SCOPED_TRACE(where);
        ASSERT_GE(n->table_count, 2);
        const std::span<const NonlinearityEntry> table(n->table, static_cast<size_t>(n->table_count));
        const std::vector<double> angles = wex::table_angles(table, r.element->position_x, r.element->position_y);
        EXPECT_LT(angles.back() - angles.front(), 360.0) << "the table sweeps past its own start";
        const bool increasing = table[1].value > table[0].value;
        for (size_t i = 0; i < table.size(); ++i) {
            EXPECT_EQ(table[i].reserved_16, 0.0) << "entry " << i;
            if (i == 0) continue;
            EXPECT_GT(angles[i], angles[i - 1]) << "entry " << i << " lies on entry " << i - 1 << "'s direction";
            if (increasing)
                EXPECT_GT(table[i].value, table[i - 1].value) << "entry " << i << " breaks the rising readings";
            else EXPECT_LT(table[i].value, table[i - 1].value) << "entry " << i << " breaks the falling readings";
        }
    }
}

}  // namespace
