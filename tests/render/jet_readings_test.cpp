// The JET dials' readings at their faces' printed marks: turned back through the
// one needle rule, each lands where the WEX needle stands for the mark.
#include <gtest/gtest.h>

#include <cmath>
#include <span>
#include <string>

#include "elements/needle_table.h"
#include "gauges/engine/engine.h"
#include "host/workbench/jet_readings.h"

namespace {

struct JetTables {
    const char* gauge;
    std::span<const NonlinearityEntry> wex, jet;
};

const JetTables kDials[] = {
    {"JETRPM", rpm_table, jet_rpm_table}, {"JETTorque", torque_table, jet_torque_table},
    {"JETEGT", egt_table, jet_egt_table}, {"JETOilTemp", oil_temp_table, jet_oil_temp_table},
    {"JETOil", oil_table, jet_oil_table},
};
constexpr double kPivot = 221;

// The same direction, whatever turns of 360 the two cumulative angles carry.
double direction_gap(double a, double b) {
    const double d = std::fmod(std::fabs(a - b), 360.0);
    return std::min(d, 360.0 - d);
}

TEST(JetReadings, TheReadingsTheFacesAreKnownToGive) {
    struct Case {
        std::span<const NonlinearityEntry> wex, jet;
        double mark, jet_reading, tolerance;
    };
    const Case cases[] = {
        {rpm_table, jet_rpm_table, 69.82, 20, 0.02},  // the JET 20 entry stands at the printed 69.8
        {egt_table, jet_egt_table, 7, 8, 1e-9},       // the same point, (342,127)
        {oil_table, jet_oil_table, 4.939, 2, 0.005},  // (219,73)
        {oil_temp_table, jet_oil_temp_table, 50, 100, 1e-9},
        {torque_table, jet_torque_table, 50, 2200, 1e-6},  // one straight sweep, 44 to the percent
        {rpm_table, jet_rpm_table, 0, 0, 1e-9},            // both at rest on their first entry
    };
    for (const Case& c : cases) {
        const auto v = wex::jet_reading_at(c.wex, c.jet, kPivot, kPivot, c.mark);
        ASSERT_TRUE(v.has_value()) << "mark " << c.mark;
        EXPECT_NEAR(*v, c.jet_reading, c.tolerance) << "mark " << c.mark;
    }
}

TEST(JetReadings, EachFaceMarkReadsWhereTheJetNeedleStandsOnIt) {
    for (const JetTables& d : kDials) {
        const auto face = wex::jet_face(d.gauge);
        ASSERT_TRUE(face.has_value()) << d.gauge;
        ASSERT_GE(face->readings.size(), 5u) << d.gauge;
        double previous = -1e300;
        for (const wex::JetReading& r : face->readings) {
            // Marks the WEX needle reaches: the JET needle reaches them too (both
            // tables share their ends' directions or lie inside them).
            const double w0 = d.wex.front().value, w1 = d.wex.back().value;
            if (r.mark < std::min(w0, w1) || r.mark > std::max(w0, w1)) {
                EXPECT_FALSE(r.jet.has_value()) << d.gauge << " " << r.printed << ": past the needle's stop";
                continue;
            }
            ASSERT_TRUE(r.jet.has_value()) << d.gauge << " " << r.printed;
            const double mark_angle = wex::table_angle(d.wex, kPivot, kPivot, r.mark);
            const double needle_angle = wex::table_angle(d.jet, kPivot, kPivot, *r.jet);
            EXPECT_LT(direction_gap(mark_angle, needle_angle), 1e-6) << d.gauge << " " << r.printed;
            EXPECT_GT(*r.jet, previous) << d.gauge << ": readings run along the sweep";
            previous = *r.jet;
        }
    }
}

TEST(JetReadings, PagesAndTheListLineNameOnlyTheJetDials) {
    for (const JetTables& d : kDials) {
        const std::string md = wex::jet_readings_markdown(d.gauge), line = wex::jet_readings_line(d.gauge);
        const std::string counterpart = "WEX" + std::string(d.gauge).substr(3);
        EXPECT_NE(md.find(counterpart), std::string::npos) << d.gauge;
        EXPECT_NE(md.find("| Printed mark |"), std::string::npos) << d.gauge;
        EXPECT_EQ(line.find('\n'), std::string::npos) << d.gauge << ": one line";
        EXPECT_NE(line.find(counterpart), std::string::npos) << d.gauge;
    }
    // The two marks past the stop on RPM and torque faces read nothing.
    EXPECT_NE(wex::jet_readings_line("JETRPM").find("110->-"), std::string::npos);
    EXPECT_NE(wex::jet_readings_line("JETTorque").find("20->880"), std::string::npos);
    for (const char* other : {"WEXRPM", "WEXFuel", "jetrpm", ""}) {
        EXPECT_EQ(wex::jet_readings_markdown(other), "") << other;
        EXPECT_EQ(wex::jet_readings_line(other), "") << other;
    }
}

}  // namespace
