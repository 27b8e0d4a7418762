// elements/needle_table.h — a reading turned into a needle angle along a
// nonlinearity table: the one rule the host runtime turns needles by and the
// art places dial marks by, so a mark drawn for a reading is where the needle
// points for it.
//
// The table. A needle's nonlinearity table is an array of NonlinearityEntry
// (elements/records.h), 24 bytes each:
//   x, y     a point on the dial, in gauge pixels (origin top-left, y down);
//   value    the reading marked at that point;
//   (double) the simulator's, left 0.
// The needle record holds the array's address and its entry count. Entries are
// listed in the order the needle sweeps them, clockwise; the readings run
// monotonically along the table, increasing or decreasing (the angle-of-attack
// table runs 20, 0, -10).
//
// A table spans less than a full turn: its last entry lies under 360 degrees
// clockwise of its first. A table is a scale with two stops, not a circle: a
// reading beyond either end holds that end, and a needle with a max degrees
// per tick travels along the scale between readings. A dial that reads all
// the way round (0 to 360, the last mark on the first) would therefore never
// wrap: 359 to 1 would send the needle back round the whole dial. Such a
// needle has no table, its value is the angle and it turns the short way (the
// clock's hands, the HSI's card). The limit also keeps an entry listed out of
// sweep order visible, as a step of nearly a full turn; every table the
// module ships is held to it by the RegistryTables test.
//
// The rule. Seen from the needle's pivot, entry 0 lies at its direction,
// degrees clockwise from +x in [0, 360). Each later entry adds the clockwise
// turn, in [0, 360), from the previous entry's direction to its own, so the
// angles only grow and one step may exceed 180 degrees (the accelerometer's
// 0 to 10 g step runs 197 degrees over the top). A reading between two
// neighbouring entries is interpolated linearly in reading between their
// angles; a reading beyond the first or the last entry holds that entry's
// angle; NaN holds the first entry (the needle rests at its stop rather than
// anywhere else); a table of one entry always gives that entry's angle. Angles
// are cumulative, not folded into [0, 360): callers that need a direction fold
// them themselves.
//
// Header only, for the host and the art generator; the module never includes it.
#pragma once

#include <algorithm>
#include <cmath>
#include <span>
#include <vector>

#include "elements/records.h"

namespace wex {

// The direction of an entry's point from the pivot, degrees clockwise from +x
// in [0, 360).
inline double table_direction(const NonlinearityEntry& entry, double pivot_x, double pivot_y) {
    constexpr double kDegreesPerRadian = 57.295779513082320876798;
    double a = std::atan2(entry.y - pivot_y, entry.x - pivot_x) * kDegreesPerRadian;
    if (a < 0) a += 360.0;
    if (a >= 360.0) a -= 360.0;
    return a;
}

// The cumulative clockwise angle of each entry about the pivot.
inline std::vector<double> table_angles(std::span<const NonlinearityEntry> table, double pivot_x, double pivot_y) {
    std::vector<double> angles;
    angles.reserve(table.size());
    double previous = 0;
    for (const NonlinearityEntry& e : table) {
        const double d = table_direction(e, pivot_x, pivot_y);
        if (angles.empty()) {
            angles.push_back(d);
        } else {
            double turn = std::fmod(d - previous, 360.0);
            if (turn < 0) turn += 360.0;
            angles.push_back(angles.back() + turn);
        }
        previous = d;
    }
    return angles;
}

// The angle of a reading on a scale already worked out: `values[i]` is marked
// at `angles[i]` (both as long as the table). 0 for an empty scale.
inline double scale_angle(std::span<const double> values, std::span<const double> angles, double value) {
    const size_t n = std::min(values.size(), angles.size());
    if (n == 0) return 0;
    if (n == 1 || std::isnan(value)) return angles[0];
    const double first = values[0], last = values[n - 1];
    const bool increasing = last >= first;
    if (increasing ? value <= first : value >= first) return angles[0];
    if (increasing ? value >= last : value <= last) return angles[n - 1];
    for (size_t i = 1; i < n; ++i) {
        const double v0 = values[i - 1], v1 = values[i];
        if (value < std::min(v0, v1) || value > std::max(v0, v1)) continue;
        if (v1 == v0) return angles[i - 1];
        return angles[i - 1] + (value - v0) / (v1 - v0) * (angles[i] - angles[i - 1]);
    }
    return angles[n - 1];  // a table that doubles back leaves gaps; hold the stop
}

// The needle angle of a reading on a table seen from the pivot. 0 for an empty table.
inline double table_angle(std::span<const NonlinearityEntry> table, double pivot_x, double pivot_y, double value) {
    std::vector<double> values;
    values.reserve(table.size());
    for (const NonlinearityEntry& e : table) values.push_back(e.value);
    return scale_angle(values, table_angles(table, pivot_x, pivot_y), value);
}

}  // namespace wex
