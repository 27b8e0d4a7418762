// The host's navigation receivers: the flat world's geometry, what each
// receiver hears, the aircraft flying through the world, and the scenario's
// [navigation] table.
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "host/simulator/navigation.h"
#include "host/workbench/scenario.h"
#include "sim/tokens.h"
#include "tests/support/frames.h"

namespace wex {
namespace {

constexpr double kFeetPerMile = 6076.12;
constexpr uint32_t kVorWord = 0x1150;  // 115.50
constexpr uint32_t kIlsWord = 0x1050;  // 110.50

NavStation vor_at(double east, double north) {
    NavStation s;
    s.ident = "VOR";
    s.kind = NavStation::Kind::Vor;
    s.frequency = kVorWord;
    s.east = east;
    s.north = north;
    return s;
}

// Runway 27: the localizer's course is 270, the approach lies to the east.
NavStation ils_27() {
    NavStation s;
    s.ident = "IWX";
    s.kind = NavStation::Kind::Ils;
    s.frequency = kIlsWord;
    s.course = 270;
    s.glideslope = 3;
    s.dme = true;
    return s;
}

AircraftState at(double east, double north, double altitude = 3000, double heading = 0) {
    return AircraftState{east, north, altitude, heading};
}

TEST(NavigationGeometry, BearingsAreClockwiseFromNorthAndRelativeToTheNose) {
    const struct {
        double east, north, bearing;
    } cases[] = {{10, 10, 45}, {10, 0, 90}, {0, -3, 180}, {-5, 0, 270}, {-1, 1, 315}, {0, 7, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.east << "," << c.north);
        EXPECT_NEAR(bearing_between(0, 0, c.east, c.north), c.bearing, 1e-9);
    }
    const std::vector<NavStation> world = {vor_at(10, 10)};
    const struct { double heading, relative; } noses[] = {{0, 45}, {90, 315}, {45, 0}, {270, 135}};
    for (const auto& n : noses) {
        const Reception r = receive(world, kVorWord, 45, at(0, 0, 3000, n.heading), true);
        ASSERT_TRUE(r.bearing) << n.heading;
        EXPECT_NEAR(*r.bearing, n.relative, 1e-9) << n.heading;
    }
}

TEST(NavigationGeometry, VorDeviationIsPositiveRightOfTheSelectedCourseOnBothSides) {
    // Course 360 through a VOR at the origin: south of it the aircraft flies TO,
    // north of it FROM; east of the line is right of the course either way.
    const std::vector<NavStation> world = {vor_at(0, 0)};
    const struct {
        double east, north;
        int32_t to_from;
        int sign;
    } cases[] = {{0.5, -10, 1, +1}, {-0.5, -10, 1, -1}, {0.5, 10, 2, +1}, {-0.5, 10, 2, -1}, {0, -10, 1, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.east << "," << c.north);
        const Reception r = receive(world, kVorWord, 0, at(c.east, c.north), true);
        ASSERT_NE(r.station, nullptr);
        EXPECT_EQ(r.to_from, c.to_from);
        if (c.sign == 0) EXPECT_NEAR(r.deviation, 0, 1e-9);
        else EXPECT_EQ(r.deviation > 0 ? 1 : -1, c.sign) << r.deviation;
        // 0.5 miles off at 10 miles is 2.86 degrees: 36 of 127 units at 10 degrees full scale.
        if (c.sign != 0) {
            EXPECT_NEAR(std::abs(r.deviation), std::atan2(0.5, 10) * 180 / M_PI / 10 * 127, 1e-6);
        }
    }
    // Abeam the course there is neither TO nor FROM, and the bar is pegged.
    const Reception abeam = receive(world, kVorWord, 0, at(10, 0.05), true);
    EXPECT_EQ(abeam.to_from, 0);
    EXPECT_EQ(std::abs(abeam.deviation), 127);
}

TEST(NavigationGeometry, LocalizerIgnoresTheSelectorAndIsHeardOnlyInFrontOfTheRunway) {
    const std::vector<NavStation> world = {ils_27()};
    // North of the centreline on the approach from the east is right of course 270.
    for (double selector : {0.0, 270.0, 123.0}) {
        const Reception north = receive(world, kIlsWord, selector, at(8, 0.1), true);
        const Reception south = receive(world, kIlsWord, selector, at(8, -0.1), true);
        EXPECT_GT(north.deviation, 0) << selector;
        EXPECT_LT(south.deviation, 0) << selector;
        EXPECT_NEAR(north.deviation, -south.deviation, 1e-9);
        EXPECT_EQ(north.to_from, 0);
    }
    // 0.1 miles off, 8 miles from the glideslope and so 9 from the localizer at
    // the runway's far end: 0.637 degrees of 2.5.
    EXPECT_NEAR(receive(world, kIlsWord, 0, at(8, 0.1), true).deviation, std::atan2(0.1, 9) * 180 / M_PI / 2.5 * 127,
                1e-6);
    // Over the touchdown point the course is a runway's length wide, not a point.
    EXPECT_NEAR(receive(world, kIlsWord, 0, at(0.05, 0.01), true).deviation,
                std::atan2(0.01, 1.05) * 180 / M_PI / 2.5 * 127, 1e-6);
    EXPECT_EQ(receive(world, kIlsWord, 0, at(8, 2), true).deviation, 127);     // pegged
    EXPECT_EQ(receive(world, kIlsWord, 0, at(-8, 0), true).station, nullptr);  // behind the runway
    EXPECT_EQ(receive(world, kIlsWord, 0, at(5, 8), true).station, nullptr);   // 58 degrees off the course
}

TEST(NavigationGeometry, GlideslopeIsPositiveAboveThePathAndValidOnlyNearTheCourse) {
    const std::vector<NavStation> world = {ils_27()};
    const double on_path = 5 * kFeetPerMile * std::tan(3 * M_PI / 180);  // about 1592 ft at 5 miles
    const struct {
        double altitude;
        int sign;
    } cases[] = {{on_path, 0}, {on_path + 300, +1}, {on_path - 300, -1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.altitude);
        const Reception r = receive(world, kIlsWord, 0, at(5, 0, c.altitude), true);
        EXPECT_EQ(r.glideslope_valid, 1);
        if (c.sign == 0) EXPECT_NEAR(r.glideslope, 0, 1e-6);
        else EXPECT_EQ(r.glideslope > 0 ? 1 : -1, c.sign) << r.glideslope;
    }
    // 0.35 degrees above the path is half of full scale.
    const double half_up = 5 * kFeetPerMile * std::tan(3.35 * M_PI / 180);
    EXPECT_NEAR(receive(world, kIlsWord, 0, at(5, 0, half_up), true).glideslope, 60, 1e-6);
    EXPECT_EQ(receive(world, kIlsWord, 0, at(5, 0, 9000), true).glideslope, 120);

    const Reception wide = receive(world, kIlsWord, 0, at(5, 1.2, on_path), true);  // 13.5 degrees off
    EXPECT_NE(wide.station, nullptr);
    EXPECT_EQ(wide.glideslope_valid, 0);
    EXPECT_EQ(wide.glideslope, 0);
    EXPECT_EQ(receive(world, kIlsWord, 0, at(12, 0, 4000), true).glideslope_valid, 0);     // beyond 10 miles
    EXPECT_EQ(receive(world, kIlsWord, 0, at(5, 0, on_path), false).glideslope_valid, 0);  // second receiver
}

TEST(NavigationGeometry, ReceptionNeedsTheFrequencyAndTheRangeAndWeakensTowardItsEdge) {
    NavStation far = vor_at(0, 0);
    far.range = 40;
    const std::vector<NavStation> world = {far};
    EXPECT_EQ(receive(world, kIlsWord, 0, at(0, -10), true).station, nullptr);  // another frequency
    const Reception none = receive(world, kIlsWord, 0, at(0, -10), true);
    EXPECT_EQ(none.signal, 0);
    EXPECT_FALSE(none.bearing);
    EXPECT_EQ(none.dme, -1);

    const double near_signal = receive(world, kVorWord, 0, at(0, -5, 10000), true).signal;
    const double edge_signal = receive(world, kVorWord, 0, at(0, -38, 10000), true).signal;
    EXPECT_GE(near_signal, 256);  // the NAV flag hidden
    EXPECT_LT(edge_signal, 256);  // in view near the edge
    EXPECT_GT(edge_signal, 0);
    EXPECT_EQ(receive(world, kVorWord, 0, at(0, -41, 10000), true).signal, 0);

    // Low down the radio horizon is nearer than the declared range.
    EXPECT_NEAR(radio_horizon(400), 1.23 * (20 + 5), 1e-9);
    EXPECT_NE(receive(world, kVorWord, 0, at(0, -30, 1000), true).station, nullptr);
    EXPECT_EQ(receive(world, kVorWord, 0, at(0, -30, 300), true).station, nullptr);
}

TEST(NavigationGeometry, NearestStationOfTheFrequencyWinsAndDmeIsTheSlantDistance) {
    NavStation a = vor_at(0, 10), b = vor_at(0, -4);
    b.ident = "NEAR";
    NavStation dme;
    dme.kind = NavStation::Kind::Dme;
    dme.frequency = kVorWord;
    dme.east = 3;
    const std::vector<NavStation> world = {a, b, dme};
    const Reception r = receive(world, kVorWord, 0, at(0, 0, 6076.12), true);
    ASSERT_NE(r.station, nullptr);
    EXPECT_EQ(r.station->ident, "NEAR");
    EXPECT_NEAR(r.dme, std::hypot(3.0, 1.0), 1e-6);  // one mile up, three across

    const std::vector<NavStation> without = {a};
    EXPECT_EQ(receive(without, kVorWord, 0, at(0, 0), true).dme, -1);
}

// A host with the real module and the catalogue's sizes.
class NavigationWorldHost : public kit::FrameTest {};

TEST_F(NavigationWorldHost, AircraftFliesAtItsAirspeedAlongItsHeadingAndAltitudeFollowsTheVerticalSpeed) {
    NavigationSpec spec;
    spec.east = 10;
    spec.stations = {ils_27()};
    Simulator& sim = host.sim();
    sim.set(token::airspeed, 120);
    sim.set(token::heading, 270);
    sim.set(token::altitude, 3000);
    sim.set(token::vertical_speed, -10);
    sim.set(token::nav1_active_frequency, kIlsWord);
    sim.set_navigation(std::make_shared<NavigationWorld>(spec));
    host.advance(30);  // two miles a minute
    EXPECT_NEAR(sim.navigation()->east(), 9, 1e-6);
    EXPECT_NEAR(sim.navigation()->north(), 0, 1e-6);
    EXPECT_NEAR(sim.value(token::altitude), 2700, 1e-6);
    EXPECT_GT(sim.value(token::nav1_signal), 256);
    EXPECT_NEAR(sim.value(token::nav1_dme_distance), std::hypot(9.0, 2700 / kFeetPerMile), 1e-3);
    EXPECT_EQ(sim.value(token::nav1_glideslope_valid), 1);
    EXPECT_LT(sim.value(token::nav1_glideslope_deviation), 0);  // the path is 2866 ft high at 9 miles

    // A ramp of the altitude wins over the vertical speed.
    sim.ramp(token::altitude, 2000, 10);
    host.advance(10);
    EXPECT_NEAR(sim.value(token::altitude), 2000, 1e-6);
    // The second receiver hears nothing on its frequency.
    EXPECT_EQ(sim.value(token::nav2_signal), 0);
    EXPECT_EQ(sim.value(token::nav2_dme_distance), -1);
}

TEST_F(NavigationWorldHost, ScenarioStartsItsWorldAtItsStartTime) {
    const Scenario sc = Scenario::parse(R"(
[[event]]
time = 0
set = { airspeed = 180, heading = 270, altitude = 2000, nav1_active_frequency = "110.50", nav1_signal = 7 }

[navigation]
start = 2
aircraft = { east = 6, north = 0.2 }

[[navigation.station]]
type = "ils"
ident = "IWX"
frequency = "110.50"
east = 0
north = 0
course = 270
dme = true

[[event]]
time = 4
)",
                                        "approach.toml");
    ASSERT_TRUE(sc.navigation());
    EXPECT_EQ(sc.navigation()->stations.size(), 1u);
    ScenarioPlayer player(host, sc);
    player.advance_to(1.9);
    EXPECT_EQ(host.sim().value(token::nav1_signal), 7);  // the scenario's own until the world starts
    player.advance_to(2);
    EXPECT_GT(host.sim().value(token::nav1_signal), 256);
    EXPECT_NEAR(host.sim().value(token::nav1_dme_distance), std::hypot(6.0, 0.2, 2000 / kFeetPerMile), 1e-3);
    EXPECT_GT(host.sim().value(token::nav1_course_deviation), 0);  // north of the centreline
    player.advance_to(4);                                          // 180 knots: 0.1 mile in two seconds
    EXPECT_NEAR(host.sim().navigation()->east(), 5.9, 1e-6);
}

TEST(NavigationScenario, MistakesInTheWorldAreRefusedWithTheirLine) {
    const struct {
        const char* text;
        int line;
        const char* reason;
    } cases[] = {
        {"[navigation]\nstart = -1\n", 2, "must be 0 seconds or more"},
        {"[navigation]\nwind = 3\n", 2, "unknown key \"wind\" in navigation"},
        {"[navigation]\naircraft = { east = 1, up = 2 }\n", 2, "unknown key \"up\" in aircraft"},
        {"[[navigation.station]]\ntype = \"ndb\"\nfrequency = \"110.50\"\neast = 0\nnorth = 0\n", 2,
         "type is \"vor\", \"ils\" or \"dme\""},
        {"[[navigation.station]]\ntype = \"vor\"\nfrequency = \"120.50\"\neast = 0\nnorth = 0\n", 3,
         "must be a NAV frequency"},
        {"[[navigation.station]]\ntype = \"vor\"\nfrequency = \"110.50\"\neast = 0\n", 1,
         "needs type, frequency, east and north"},
        {"[[navigation.station]]\ntype = \"ils\"\nfrequency = \"110.50\"\neast = 0\nnorth = 0\n", 1,
         "needs its localizer's course"},
        {"[[navigation.station]]\ntype = \"vor\"\nfrequency = \"110.50\"\neast = 0\nnorth = 0\ncourse = 90\n", 1,
         "only an ils station has a course"},
        {"[[navigation.station]]\ntype = \"ils\"\nfrequency = \"110.50\"\neast = 0\nnorth = 0\ncourse = 360\n", 6,
         "below 360"},
        {"[[navigation.station]]\ntype = \"vor\"\nfrequency = \"110.50\"\neast = 0\nnorth = 0\nrange = 0\n", 6,
         "more than 0 nautical miles"},
        {"[[navigation.station]]\ntype = \"vor\"\nfrequency = \"110.50\"\neast = \"far\"\nnorth = 0\n", 4,
         "must be a number"},
        {"[[navigation.station]]\ntype = \"vor\"\nfrequency = \"110.50\"\neast = 0\nnorth = 0\ndme = 1\n", 6,
         "dme must be true or false"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            Scenario::parse(c.text, "world.toml");
            ADD_FAILURE() << "accepted";
        } catch (const ScenarioError& e) {
            EXPECT_EQ(e.line(), c.line) << e.what();
            EXPECT_NE(e.reason().find(c.reason), std::string::npos) << e.what();
        }
    }
}

}  // namespace
}  // namespace wex
