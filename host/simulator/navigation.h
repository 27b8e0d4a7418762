// host/simulator/navigation.h — the stand-in simulator's navigation receivers: a small
// flat world of VOR, ILS and DME stations that a scenario declares, an aircraft
// that flies through it, and the two NAV receivers' tokens computed from both.
//
// Index
//   [SECTION] Stations and the aircraft
//   [SECTION] What a receiver hears (pure)
//   [SECTION] NavigationWorld
//
// The world is flat: positions are nautical miles east and north of an origin
// of the scenario's choosing, directions are degrees clockwise from north
// (magnetic and true are the same here). The aircraft moves at its airspeed
// (token 61, knots, no wind) along its heading (token 81); its altitude
// (token 74) follows the vertical speed (token 556, feet per second) unless a
// ramp is moving it.
//
// A receiver hears the nearest station tuned to its active frequency (token 24
// or 27) that is within range: the station's declared range or the radio
// horizon, 1.23 x (sqrt(aircraft height) + sqrt(antenna height)) nautical miles
// with heights in feet above the station, whichever is shorter. What it then
// reports, in the units the catalogue gives:
//   signal      1000 at the station falling to 0 at the edge of range as
//               1000 x (1 - (d / range)^2), whole units; the HSI's NAV flag
//               shows below 256, the last seventh of the range or so.
//   bearing     relative bearing to the station, 0 .. 360 clockwise from the nose.
//   deviation   +-127 full scale; positive when the aircraft is right of the
//               course (the course lies to its left). VOR: against the selected
//               course (token 45 or 54), 10 degrees full scale. ILS: against
//               the localizer's own course, 2.5 degrees full scale, whatever
//               the selector says; the localizer is heard only in front of it
//               within 35 degrees of its course. An ILS station stands where
//               its glideslope antenna is, by the touchdown point; its
//               localizer stands `runway` miles further along the course, at
//               the runway's far end, so the course narrows toward it as a
//               real one does, without pinching to a point at touchdown.
//   to/from     VOR: 1 TO, 2 FROM, 0 within 1 degree of abeam the course.
//               ILS: 0 (a localizer has no TO/FROM).
//   glideslope  first receiver only: +-120 full scale at 0.7 degrees from the
//               glide path, positive when the aircraft is above it; valid (1)
//               within 10 miles and 8 degrees of the localizer course.
//   DME         slant distance to a DME on the tuned frequency (a DME station,
//               or a VOR or ILS with dme = true), nautical miles; -1 (the
//               MILES window's dashes) when there is none in range.
// Without a station: signal 0, deviation 0, to/from 0, glideslope 0 and not
// valid, DME -1; the bearing keeps its last value.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace wex {

class Simulator;

// [SECTION] Stations and the aircraft -------------------------------------------------

struct NavStation {
    enum class Kind { Vor, Ils, Dme };
    std::string ident;
    Kind kind = Kind::Vor;
    uint32_t frequency = 0;      // NAV frequency word (0x1050 = 110.50)
    double east = 0, north = 0;  // nautical miles
    double elevation = 0;        // feet
    double course = 0;           // ILS: the localizer's inbound course, degrees
    double glideslope = 3.0;     // ILS: the glide path's angle, degrees
    double runway = 1.0;         // ILS: miles from the glideslope to the localizer, along the course
    double range = 0;            // nautical miles; 0: the kind's usual range
    bool dme = false;            // VOR or ILS: a DME beside it

    double usual_range() const;  // 40 for a VOR or a DME, 18 for an ILS
    double reach() const { return range > 0 ? range : usual_range(); }
};

const char* station_kind_name(NavStation::Kind kind);

struct AircraftState {
    double east = 0, north = 0;  // nautical miles
    double altitude = 0;         // feet
    double heading = 0;          // degrees
};

// [SECTION] What a receiver hears ------------------------------------------------------

struct Reception {
    const NavStation* station = nullptr;  // the station heard, or none
    double signal = 0;
    std::optional<double> bearing;  // none without a station
    double deviation = 0;
    int32_t to_from = 0;
    double glideslope = 0;
    double glideslope_valid = 0;
    double dme = -1;
};

// Constants of the receivers, for tests and documentation.
struct ReceiverScale {
    static constexpr double kFullSignal = 1000;
    static constexpr double kVorFullScale = 10;         // degrees for 127
    static constexpr double kLocalizerFullScale = 2.5;  // degrees for 127
    static constexpr double kLocalizerSector = 35;      // degrees either side
    static constexpr double kDeviationUnits = 127;
    static constexpr double kGlideslopeFullScale = 0.7;  // degrees for 120
    static constexpr double kGlideslopeUnits = 120;
    static constexpr double kGlideslopeRange = 10;  // nautical miles
    static constexpr double kGlideslopeSector = 8;  // degrees either side
    static constexpr double kAbeam = 1;             // degrees either side of 90 without TO/FROM
    static constexpr double kAntennaFeet = 25;
};

// What a receiver tuned to `frequency` hears at `aircraft` with its course
// selector at `selected_course`; `glideslope` is false for the second receiver.
Reception receive(const std::vector<NavStation>& stations, uint32_t frequency, double selected_course,
                  const AircraftState& aircraft, bool glideslope);

// Directions and distances on the flat world.
double bearing_between(double from_east, double from_north, double to_east, double to_north);  // 0 .. 360
double radio_horizon(double aircraft_height_feet);  // nautical miles, with the station's antenna

// [SECTION] NavigationWorld ------------------------------------------------------------

struct NavigationSpec {
    double start = 0;            // seconds of play at which the world begins to fly
    double east = 0, north = 0;  // the aircraft's position then
    std::vector<NavStation> stations;
};

// Installed on a Simulator, which calls fly() at every advance; it writes the
// receivers' tokens there, so a set of one of them lasts only until the next step.
class NavigationWorld {
public:
    explicit NavigationWorld(NavigationSpec spec);

    // Moves the aircraft by `seconds` of flight and writes both receivers'
    // tokens; the altitude stays as a ramp put it when `altitude_ramped`.
    void fly(Simulator& sim, double seconds, bool altitude_ramped);
    // Writes both receivers' tokens for where the aircraft is now.
    void receive_into(Simulator& sim) const;

    // The aircraft: its position here, altitude and heading from the simulator.
    AircraftState aircraft(const Simulator& sim) const;
    double east() const { return east_; }
    double north() const { return north_; }
    const NavigationSpec& spec() const { return spec_; }

private:
    NavigationSpec spec_;
    double east_ = 0, north_ = 0;
};

}  // namespace wex
