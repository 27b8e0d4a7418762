// The engine and fuel instruments run through the host: for the simulator
// values that matter at the ends and joints of each dial's table, where the
// needle points and what the callback returned, and what the fuel counter
// writes. Expected directions come from the dials' own points (the mark a
// reading belongs to), not from the runtime.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "sim/tokens.h"
#include "tests/support/kit.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

struct Pt {
    double x, y;
};

// Direction from `from` to `to`, degrees clockwise from +x (y down), in [0, 360).
double direction(Pt from, Pt to) {
    double d = std::atan2(to.y - from.y, to.x - from.x) * 180 / kPi;
    return d < 0 ? d + 360 : d;
}

// The clockwise direction a fraction `t` of the way from mark a to mark b.
double between(Pt pivot, Pt a, Pt b, double t) {
    const double da = direction(pivot, a);
    const double turn = kit::direction(direction(pivot, b) - da);
    return kit::direction(da + t * turn);
}

double angle_gap(double a, double b) {
    const double d = kit::direction(a - b);
    return d > 180 ? 360 - d : d;
}

class EngineFrames : public kit::FrameTest {
protected:
    const wex::Frame& first_frame(const char* gauge, int32_t token, double value) {
        return kit::FrameTest::first_frame(gauge, {{token, value}});
    }
};

constexpr Pt kDial{221, 221};

TEST_F(EngineFrames, NeedlesMeetTheMarksTheirReadingsBelongTo) {
    struct Case {
        const char* gauge;
        int element;  // the needle's place in the chain
        int32_t token;
        double value;     // the simulator's, in its own unit
        double reading;   // what the callback makes of it, on the dial's scale
        double expected;  // the needle's direction
    };
    const Pt fuel_pivot{221, 221};
    const Pt flow_pivot{232, 232};
    const Case cases[] = {
        // Torque 1.0: the 100 mark on the turboprop, a hair past 0 on the jet.
        {"WEXTorque", 1, token::engine_torque, 1.0, 100, direction(kDial, {366, 196})},
        {"JETTorque", 1, token::jet_engine_torque, 1.0, 1, between(kDial, {94, 294}, {366, 196}, 1 / 4400.0)},
        // Oil at freezing: 0 on both; 90 degrees Rankine colder: -50, and -108 held at -50.
        {"WEXOilTemp", 1, token::oil_temperature, 492, 0, direction(kDial, {127, 109})},
        {"JETOilTemp", 1, token::oil_temperature, 492, 0, direction(kDial, {127, 109})},
        {"WEXOilTemp", 1, token::oil_temperature, 402, -50, direction(kDial, {76, 192})},
        {"JETOilTemp", 1, token::oil_temperature, 402, -108, direction(kDial, {76, 192})},
        // EGT 1492: the last mark of the turboprop's dial, a twelfth of the way from 8 to 20 on the jet's.
        {"WEXEGT", 1, token::exhaust_gas_temperature, 1492, 9, direction(kDial, {348, 286})},
        {"JETEGT", 1, token::exhaust_gas_temperature, 1492, 9, between(kDial, {342, 127}, {348, 286}, 1 / 12.0)},
        {"WEXEGT", 1, token::exhaust_gas_temperature, 492 + 2000 / 9.0, 2, direction(kDial, {91, 280})},
        {"JETEGT", 1, token::exhaust_gas_temperature, 492 + 2000 / 9.0, 2, direction(kDial, {91, 280})},
        // A cold engine rests below the EGT scale, on the 0 entry.
        {"WEXEGT", 1, token::exhaust_gas_temperature, 300, -1.728, direction(kDial, {149, 340})},
        // Oil pressure 2088 psf: 2 on the jet's mark, 0.8998 of the way to 1 on the turboprop's.
        {"JETOil", 1, token::oil_pressure, 2088, 2, direction(kDial, {219, 73})},
        {"WEXOil", 1, token::oil_pressure, 2088, 0.899771, between(kDial, {75, 242}, {366, 244}, 0.0899771)},
        // RPM 20: the jet's second entry, a fifth of the turboprop's sweep.
        {"JETRPM", 1, token::engine_rpm, 20, 20, direction(kDial, {271, 83})},
        {"WEXRPM", 1, token::engine_rpm, 20, 20, between(kDial, {90, 295}, {365, 196}, 0.2)},
        // Tanks: P up the left half, S down the right, both up when full.
        {"WEXFuel", 1, token::fuel_left, 0, 0, direction(fuel_pivot, {149, 318})},
        {"WEXFuel", 1, token::fuel_left, 8388600, 100, direction(fuel_pivot, {149, 120})},
        {"WEXFuel", 2, token::fuel_right, 8388600, 0, direction(fuel_pivot, {292, 122})},
        {"WEXFuel", 2, token::fuel_right, 0, 100, direction(fuel_pivot, {292, 318})},
        // Fuel flow: half-way, the top, held at the top, and below 0 held at 0.
        {"WEXFuelFlow", 1, token::fuel_flow, 448, 2, between(flow_pivot, {113, 299}, {338, 297}, 0.5)},
        {"WEXFuelFlow", 1, token::fuel_flow, 896, 4, direction(flow_pivot, {338, 297})},
        {"WEXFuelFlow", 1, token::fuel_flow, 2000, 4, direction(flow_pivot, {338, 297})},
        {"WEXFuelFlow", 1, token::fuel_flow, -224, -1, direction(flow_pivot, {113, 299})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.gauge) + " at " + std::to_string(c.value));
        const wex::FrameItem& needle = kit::item(first_frame(c.gauge, c.token, c.value), c.element);
        EXPECT_EQ(needle.kind, wex::FrameItem::Kind::Needle);
        EXPECT_NEAR(needle.value, c.reading, 1e-6);
        EXPECT_LT(angle_gap(needle.angle, c.expected), 0.01) << "angle " << needle.angle << ", mark " << c.expected;
    }
}

TEST_F(EngineFrames, FuelCounterShowsThreeAndAHalfPerUnitWithinThreeCharacters) {
    struct Case {
        double remaining;  // token 386
        const char* text;
        double reading;  // what the callback returns: never the truncated number
    };
    const Case cases[] = {
        {100, "350", 350},
        {0.5, "1", 1.75},
        {-0.5, "-1", -1.75},
        {0, "0", 0},
        {285.4, "998", 998.9},
        // Beyond three characters the counter stays at its end.
        {1000 / 3.5, "999", 1000},
        {3000, "999", 10500},
        {-100 / 3.5, "-99", -100},
        {-1e6, "-99", -3.5e6},
        {-99.9 / 3.5, "-99", -99.9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.remaining);
        const wex::FrameItem& counter = kit::item(first_frame("WEXFuelFlow", token::fuel_remaining, c.remaining), 2);
        EXPECT_EQ(counter.text, c.text);
        EXPECT_NEAR(counter.value, c.reading, 1e-9);
    }
}

}  // namespace
