// host/simulator/navigation.cpp — the navigation world's geometry and its receivers.
#include "host/simulator/navigation.h"

#include <algorithm>
#include <cmath>

#include "host/simulator/numbers.h"
#include "host/simulator/simulator.h"
#include "sim/tokens.h"

namespace wex {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kFeetPerMile = 6076.12;

double radians(double d) { return d * kPi / 180; }
double degrees(double r) { return r * 180 / kPi; }

// -180 .. 180.
double wrap180(double d) {
    // Brings a difference across north to its short way round: 350 becomes -10.
    d = wrap_degrees(d);
    return d > 180 ? d - 360 : d;
}

double clamp_units(double v, double units) { return std::clamp(v, -units, units); }

// The angle off a course line through the station, positive when the aircraft
// is right of the course flown along `course`, and whether it lies on the TO
// side (ahead, the station still to come) or the FROM side.
struct CourseGeometry {
    double off;  // degrees, -90 .. 90
    bool to_side;
    double from_abeam;  // degrees between the radial and abeam the course, 0 .. 90
};

// On course 90, radial 100 differs by 10: FROM side, 10 right of course. Radial 280 differs by
// -170: TO side, off -180 + 170 = -10, so left of course, and 80 from abeam. A difference of
// exactly 90 counts as FROM.
CourseGeometry course_geometry(double radial, double course) {
    const double diff = wrap180(radial - course);
    CourseGeometry g;
    g.to_side = std::abs(diff) > 90;
    g.off = g.to_side ? (diff > 0 ? 180 - diff : -180 - diff) : diff;
    g.from_abeam = std::abs(std::abs(diff) - 90);
    return g;
}

}  // namespace

double NavStation::usual_range() const { return kind == Kind::Ils ? 18 : 40; }

const char* station_kind_name(NavStation::Kind kind) {
    switch (kind) {
        case NavStation::Kind::Vor: return "vor";
        case NavStation::Kind::Ils: return "ils";
        case NavStation::Kind::Dme: return "dme";
    }
    return "?";
}

double bearing_between(double from_east, double from_north, double to_east, double to_north) {
    const double de = to_east - from_east, dn = to_north - from_north;
    if (de == 0 && dn == 0) return 0;
    // East goes first into atan2, so the angle runs clockwise from north: a point due east gives
    // 90.
    return wrap_degrees(degrees(std::atan2(de, dn)));
}

double radio_horizon(double height) {
    // A height below zero counts as zero, which keeps the square root defined and leaves just the
    // antenna's share.
    return 1.23 * (std::sqrt(std::max(height, 0.0)) + std::sqrt(ReceiverScale::kAntennaFeet));
}

// One pass over the stations on the frequency keeps two separate winners: the nearest usable VOR
// or ILS for the needles, and the shortest slant distance for the DME. The two can therefore come
// from different stations.
Reception receive(const std::vector<NavStation>& stations, uint32_t frequency, double selected_course,
                  const AircraftState& a, bool with_glideslope) {
    using S = ReceiverScale;
    Reception r;
    double best = 0;
    double dme_best = 0;
    for (const NavStation& st : stations) {
        if (st.frequency != frequency) continue;
        const double miles = std::hypot(a.east - st.east, a.north - st.north);
        const double height = a.altitude - st.elevation;
        const double range = std::min(st.reach(), radio_horizon(height));
        // Past this line range is greater than miles and so above zero, which makes the division
        // for the signal strength sound.
        if (miles >= range) continue;
        const double radial = bearing_between(st.east, st.north, a.east, a.north);

        // This comes before the localizer's sector test, so an ILS with DME still gives its
        // distance to an aircraft outside that sector.
        if (st.dme || st.kind == NavStation::Kind::Dme) {
            const double slant = std::hypot(miles, std::max(height, 0.0) / kFeetPerMile);
            if (r.dme < 0 || slant < dme_best) {
                r.dme = slant;
                dme_best = slant;
            }
        }
        if (st.kind == NavStation::Kind::Dme) continue;
        // A localizer is heard only in its sector in front of it.
        const double loc_east = st.east + st.runway * std::sin(radians(st.course));
        const double loc_north = st.north + st.runway * std::cos(radians(st.course));
        const CourseGeometry loc = course_geometry(bearing_between(loc_east, loc_north, a.east, a.north), st.course);
        if (st.kind == NavStation::Kind::Ils && (!loc.to_side || std::abs(loc.off) > S::kLocalizerSector)) continue;
        // On equal distance the station listed first stays.
        if (r.station && miles >= best) continue;

        best = miles;
        // This points into the caller's vector, so the result must not outlive it or a change to
        // it.
        r.station = &st;
        const double fraction = miles / range;
        // Strength falls with the square of the distance: at half the range, 1 - 0.25 leaves three
        // quarters of the full signal.
        r.signal = std::floor(S::kFullSignal * (1 - fraction * fraction));
        // Measured from the nose: a station bearing 90 seen on heading 60 gives 30.
        r.bearing = wrap_degrees(bearing_between(a.east, a.north, st.east, st.north) - a.heading);
        // A farther ILS earlier in the list may have set these two, so they are cleared before the
        // nearer station fills them.
        r.glideslope = 0;
        r.glideslope_valid = 0;
        if (st.kind == NavStation::Kind::Vor) {
            const CourseGeometry g = course_geometry(radial, selected_course);
            r.deviation = clamp_units(g.off / S::kVorFullScale * S::kDeviationUnits, S::kDeviationUnits);
            // Near abeam neither side is shown, 0; otherwise 1 is TO and 2 is FROM.
            r.to_from = g.from_abeam < S::kAbeam ? 0 : g.to_side ? 1 : 2;
        } else {
            // The localizer's own course counts here; the selected course has no effect on an ILS.
            r.deviation = clamp_units(loc.off / S::kLocalizerFullScale * S::kDeviationUnits, S::kDeviationUnits);
            r.to_from = 0;
            if (with_glideslope && miles < S::kGlideslopeRange && std::abs(loc.off) <= S::kGlideslopeSector) {
                // The angle is taken at the station's own position, not the localizer's origin,
                // and the deviation is positive above the glide path.
                const double angle = degrees(std::atan2(height, miles * kFeetPerMile));
                r.glideslope = clamp_units((angle - st.glideslope) / S::kGlideslopeFullScale * S::kGlideslopeUnits,
                                           S::kGlideslopeUnits);
                r.glideslope_valid = 1;
            }
        }
    }
    return r;
}

// Members are initialised in the order they are declared, so spec_ has to be declared before east_
// and north_, which read from it after the parameter has been moved away.
NavigationWorld::NavigationWorld(NavigationSpec spec)
    : spec_(std::move(spec)), east_(spec_.east), north_(spec_.north) {}

AircraftState NavigationWorld::aircraft(const Simulator& sim) const {
    return AircraftState{east_, north_, sim.value(token::altitude), sim.value(token::heading)};
}

void NavigationWorld::fly(Simulator& sim, double seconds, bool altitude_ramped) {
    // Knots over seconds to miles: 120 for 30 seconds is 1 mile. A negative airspeed leaves the
    // aircraft in place.
    const double miles = std::max(sim.value(token::airspeed), 0.0) * seconds / 3600;
    const double heading = radians(sim.value(token::heading));
    east_ += miles * std::sin(heading);
    north_ += miles * std::cos(heading);
    // A ramped altitude is left alone here. Otherwise vertical speed counts per second: 10 over 5
    // seconds adds 50.
    if (!altitude_ramped)
        sim.set(token::altitude, sim.value(token::altitude) + sim.value(token::vertical_speed) * seconds);
    // Receiving comes last, so that the dials show the new position and altitude.
    receive_into(sim);
}

void NavigationWorld::receive_into(Simulator& sim) const {
    // Taken once, so both receivers work from the same position.
    const AircraftState a = aircraft(sim);
    struct Receiver {
        int32_t frequency, course, signal, bearing, deviation, to_from, dme;
        bool glideslope;
    };
    const Receiver receivers[] = {
        {token::nav1_active_frequency, token::nav1_course, token::nav1_signal, token::nav1_relative_bearing,
         token::nav1_course_deviation, token::nav1_to_from, token::nav1_dme_distance, true},
        {token::nav2_active_frequency, token::nav2_course, token::nav2_signal, token::nav2_relative_bearing,
         token::nav2_course_deviation, token::nav2_to_from, token::nav2_dme_distance, false},
    };
    for (const Receiver& rx : receivers) {
        const Reception r = receive(spec_.stations, static_cast<uint32_t>(sim.int_value(rx.frequency)),
                                    sim.value(rx.course), a, rx.glideslope);
        sim.set(rx.signal, r.signal);
        // Without a bearing the token keeps its last value, while the other values are written
        // every time.
        if (r.bearing) sim.set(rx.bearing, *r.bearing);
        sim.set(rx.deviation, r.deviation);
        sim.set(rx.to_from, r.to_from);
        sim.set(rx.dme, r.dme);
        if (rx.glideslope) {
            sim.set(token::nav1_glideslope_deviation, r.glideslope);
            sim.set(token::nav1_glideslope_valid, r.glideslope_valid);
        }
    }
}

}  // namespace wex
