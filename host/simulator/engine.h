// host/simulator/engine.h — the stand-in's turboprop engine and fuel system: what drives
// the engine and fuel dials when a scenario starts the engine and moves its
// power lever, and what burns the tanks down while fuel flows.
//
// Units are the simulator's, chosen so that the dials' arithmetic means what it
// says:
//   - engine speed (624) in percent; torque (629) as a fraction of rated
//     torque; the jet variant's torque (633) in its dial units, 4400 at rated;
//   - exhaust gas and oil temperatures (567, 561) in degrees Rankine;
//   - oil pressure (562) in pounds per square foot;
//   - fuel flow (638) in pounds per hour;
//   - each tank (291 left, 297 right) in 8388608 units per full tank, and a full
//     tank holds 300 kg (the quantity face reads 0 to 30 in kg x 10);
//   - the fuel remaining (386) in units of 3.5 kg, both tanks together, so that
//     the counter, which shows 3.5 per unit, reads kilograms.
//
// Controls, which are the stand-in's own tokens (stand_in_tokens.def; the
// module reads none):
//   - engine_switch: 1 starts the engine (starter, light-off at 12 %,
//     acceleration to ground idle) and keeps it running; 0 cuts the fuel.
//   - power_lever: 0 ground idle .. 1 takeoff power.
//   - outside_air_temperature: degrees Rankine; where a cold engine's
//     temperatures settle.
//
// Until the engine is first started it leaves its dials alone, so values put by
// hand (a render, a test) stay where they are put. From the first start on it
// drives them, moving on from whatever they hold. The tanks burn whenever the
// fuel flow is above 0, whoever set it, each tank giving half while both hold
// fuel, and the fuel remaining counts down by what they gave; when both are dry
// a running engine stops.
#pragma once

#include "host/simulator/stand_in_tokens.h"
#include "host/simulator/token_values.h"

#include <cstdint>
#include <map>

namespace wex {

class Engine {
public:
    enum class Phase {
        Off,       // nothing turning, or spooling down
        Cranking,  // the starter turns the engine, no fuel yet
        Lighting,  // fuel lit, accelerating to ground idle
        Running,
    };

    // Moves the engine and the fuel system on by `dt` seconds, reading and
    // writing the simulator's values.
    void step(TokenValues& values, double dt);

    Phase phase() const { return phase_; }

    // Calibration, for tests and documentation.
    static constexpr double kFullTankUnits = 8388608;
    static constexpr double kFullTankKg = 300;
    static constexpr double kRemainingKgPerUnit = 3.5;
    static constexpr double kKgPerPound = 0.45359237;
    static constexpr double kLightOffRpm = 12;  // percent: fuel is lit here
    static constexpr double kStarterRpm = 20;   // what the starter alone would reach
    static constexpr double kIdleRpm = 60;      // ground idle
    static constexpr double kTakeoffRpm = 96;   // full power lever
    static constexpr double kIdleTorque = 0.06;
    static constexpr double kTakeoffTorque = 0.98;
    static constexpr double kJetTorqueAtRated = 4400;  // token 633 at torque 1.0
    static constexpr double kIdleFuelFlow = 150;       // pounds per hour
    static constexpr double kTakeoffFuelFlow = 640;
    static constexpr double kLightOffFuelFlow = 110;
    static constexpr double kIdleEgt = 960;  // degrees Rankine
    static constexpr double kTakeoffEgt = 1250;
    static constexpr double kStartEgtExcess = 330;  // the start's peak above idle
    static constexpr double kIdleOilPsi = 78;
    static constexpr double kTakeoffOilPsi = 100;
    static constexpr double kRunningOilRise = 110;  // degrees Rankine above outside air at idle
    static constexpr double kPowerOilRise = 30;     // more at takeoff power

private:
    Phase phase_ = Phase::Off;
    bool engaged_ = false;  // started at least once: the dials are the engine's
    double previous_switch_ = 0;
};

}  // namespace wex
