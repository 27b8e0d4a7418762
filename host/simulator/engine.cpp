// host/simulator/engine.cpp — the stand-in's turboprop engine and fuel system.
//
// Every quantity moves toward where the engine's state puts it with a first-
// order lag, which is stable for any step and needs no history; only the
// phase is kept here, the quantities themselves live in the simulator's values.
#include "host/simulator/engine.h"

#include <algorithm>
#include <cmath>

#include "sim/tokens.h"

namespace wex {

namespace {

// `x` moved toward `target` as a lag of time constant `tau` seconds does over `dt`.
void approach(double& x, double target, double tau, double dt) { x += (target - x) * (1.0 - std::exp(-dt / tau)); }

double fraction(double x, double from, double to) { return std::clamp((x - from) / (to - from), 0.0, 1.0); }

constexpr double kPsfPerPsi = 144;

// Lag time constants, seconds.
constexpr double kSpoolDown = 6;
constexpr double kStarterSpin = 2.5;
constexpr double kAcceleration = 4;
constexpr double kGovernor = 2.5;
constexpr double kTorqueLag = 2;
constexpr double kEgtLag = 1.2;
constexpr double kEgtCooling = 25;
constexpr double kEgtCranking = 10;
constexpr double kOilPressureLag = 0.8;
constexpr double kOilWarming = 70;
constexpr double kOilCooling = 400;

// Acceleration aims a little past idle so that it arrives there in a few seconds.
constexpr double kAccelerationOvershoot = 2;
// The propeller takes up load in the last part of the acceleration.
constexpr double kPropellerLoadRpm = 35;

}  // namespace

void Engine::step(TokenValues& values, double dt) {
    if (!(dt > 0)) return;
    double& left = values[token::fuel_left];
    double& right = values[token::fuel_right];
    double& flow = values[token::fuel_flow];

    // The tanks feed what flowed over the step, half each while both hold fuel.
    if (flow > 0) {
        const double burn = flow * kKgPerPound * dt / 3600.0 * kFullTankUnits / kFullTankKg;
        double from_left = std::min(burn / 2, std::max(left, 0.0));
        double from_right = std::min(burn - from_left, std::max(right, 0.0));
        from_left = std::min(burn - from_right, std::max(left, 0.0));
        left -= from_left;
        right -= from_right;
        // The remaining counts down by what the tanks gave, from wherever it was
        // put, and stops at empty.
        const double kg = (from_left + from_right) / kFullTankUnits * kFullTankKg;
        double& remaining = values[token::fuel_remaining];
        remaining = std::max(0.0, remaining - kg / kRemainingKgPerUnit);
    }
    const bool fuel = left > 0 || right > 0;

    // The switch acts on its edges: a start, or the fuel cut off.
    const bool on = values[stand_in::engine_switch] >= 0.5;
    const bool was_on = previous_switch_ >= 0.5;
    previous_switch_ = values[stand_in::engine_switch];
    if (on && !was_on && phase_ == Phase::Off) {
        phase_ = Phase::Cranking;
        engaged_ = true;
    }
    if (!on) phase_ = Phase::Off;
    if (!fuel && (phase_ == Phase::Lighting || phase_ == Phase::Running)) phase_ = Phase::Off;  // run dry
    if (!engaged_) return;

    double& rpm = values[token::engine_rpm];
    double& torque = values[token::engine_torque];
    double& egt = values[token::exhaust_gas_temperature];
    double& oil_temp = values[token::oil_temperature];
    double& oil_pressure = values[token::oil_pressure];
    const double outside = values[stand_in::outside_air_temperature];
    const double lever = std::clamp(values[stand_in::power_lever], 0.0, 1.0);

    if (phase_ == Phase::Cranking && rpm >= kLightOffRpm && fuel) phase_ = Phase::Lighting;

    switch (phase_) {
        case Phase::Off:
            approach(rpm, 0, kSpoolDown, dt);
            approach(torque, 0, kTorqueLag, dt);
            approach(egt, outside, kEgtCooling, dt);
            approach(oil_temp, outside, kOilCooling, dt);
            flow = 0;
            break;
        case Phase::Cranking:
            approach(rpm, kStarterRpm, kStarterSpin, dt);
            approach(torque, 0, kTorqueLag, dt);
            approach(egt, outside, kEgtCranking, dt);
            approach(oil_temp, outside, kOilCooling, dt);
            flow = 0;
            break;
        case Phase::Lighting: {
            approach(rpm, kIdleRpm + kAccelerationOvershoot, kAcceleration, dt);
            if (rpm >= kIdleRpm) {
                rpm = std::min(rpm, kIdleRpm);
                phase_ = Phase::Running;
            }
            // Hottest just after light-off, cooling as the airflow builds.
            const double slow = fraction(rpm, kIdleRpm, kLightOffRpm);
            approach(egt, kIdleEgt + kStartEgtExcess * std::sqrt(slow), kEgtLag, dt);
            approach(torque, kIdleTorque * fraction(rpm, kPropellerLoadRpm, kIdleRpm), kTorqueLag, dt);
            approach(oil_temp, outside + kRunningOilRise, kOilWarming, dt);
            flow = kLightOffFuelFlow + (kIdleFuelFlow - kLightOffFuelFlow) * fraction(rpm, kLightOffRpm, kIdleRpm);
            break;
        }
        case Phase::Running: {
            approach(rpm, kIdleRpm + (kTakeoffRpm - kIdleRpm) * lever, kGovernor, dt);
            approach(torque, kIdleTorque + (kTakeoffTorque - kIdleTorque) * lever, kTorqueLag, dt);
            const double power = fraction(torque, kIdleTorque, kTakeoffTorque);
            approach(egt, kIdleEgt + (kTakeoffEgt - kIdleEgt) * power, kEgtLag, dt);
            approach(oil_temp, outside + kRunningOilRise + kPowerOilRise * power, kOilWarming, dt);
            flow = kIdleFuelFlow + (kTakeoffFuelFlow - kIdleFuelFlow) * power;
            break;
        }
    }

    // The oil pump turns with the engine: pressure grows with the square of the
    // speed up to idle, then on to its takeoff value.
    const double psi = rpm <= kIdleRpm
                           ? kIdleOilPsi * (rpm / kIdleRpm) * (rpm / kIdleRpm)
                           : kIdleOilPsi + (kTakeoffOilPsi - kIdleOilPsi) * fraction(rpm, kIdleRpm, kTakeoffRpm);
    approach(oil_pressure, psi * kPsfPerPsi, kOilPressureLag, dt);
    values[token::jet_engine_torque] = torque * kJetTorqueAtRated;
}

}  // namespace wex
