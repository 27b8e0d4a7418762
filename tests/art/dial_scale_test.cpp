// The art's dial scale reads every table of the registry exactly as the host
// turns the needle: the same entry angles, and the same angle for readings on,
// between and beyond the entries and for NaN. A mark drawn for a reading is
// then where the needle points for it.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <span>
#include <string>
#include <vector>

#include "elements/needle_table.h"
#include "art/draw.h"
#include "tests/support/registry.h"

namespace wex::art {
namespace {

TEST(DialScale, ReadsEveryRegistryTableAsTheRuntimeDoes) {
    const auto needles = kit::table_needles();
    ASSERT_FALSE(needles.empty());
    for (const kit::RegistryElement& r : needles) {
        const auto* n = reinterpret_cast<const Needle*>(r.element);
        SCOPED_TRACE(std::string(r.gauge->name) + " element " + std::to_string(r.index));
        const std::span<const NonlinearityEntry> table(n->table, static_cast<size_t>(n->table_count));
        const double px = r.element->position_x, py = r.element->position_y;
        const DialScale scale(Point{px, py}, table);
        EXPECT_EQ(scale.entry_angles(), table_angles(table, px, py));

        std::vector<double> readings = {std::numeric_limits<double>::quiet_NaN(),
                                        std::numeric_limits<double>::infinity(),
                                        -std::numeric_limits<double>::infinity()};
        for (size_t i = 0; i < table.size(); ++i) {
            readings.push_back(table[i].value);
            if (i > 0) readings.push_back((table[i - 1].value + table[i].value) / 2);
        }
        const double span = table.back().value - table.front().value;
        readings.push_back(table.front().value - span);
        readings.push_back(table.back().value + span);
        for (double v : readings) EXPECT_EQ(scale.angle(v), table_angle(table, px, py, v)) << "reading " << v;
    }
}

}  // namespace
}  // namespace wex::art
