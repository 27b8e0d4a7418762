// The stand-in's engine and fuel system: a start from cold, the power lever,
// the fuel cut-off, the tanks' burn at the fuel flow and the fuel remaining
// that follows them, running dry, and dials set by hand before any start.
#include "host/simulator/engine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "host/simulator/simulator.h"
#include "sim/tokens.h"

namespace {

using wex::Engine;
using Phase = wex::Engine::Phase;

constexpr double kTick = 1 / 18.0;
constexpr double kOutside = 523;  // degrees Rankine, 17 C

// What the dials read: the module's arithmetic on the simulator's units.
double egt_reading(double rankine) { return (rankine - 492) * 9 / 1000; }
double oil_psi(double psf) { return psf / 144; }

class EngineModel : public ::testing::Test {
protected:
    wex::Simulator sim;

    void SetUp() override {
        sim.set(wex::stand_in::outside_air_temperature, kOutside);
        sim.set(token::exhaust_gas_temperature, kOutside);
        sim.set(token::oil_temperature, kOutside);
    }

    void run(double seconds) {
        for (double t = 0; t < seconds - 1e-9; t += kTick) sim.advance(kTick);
    }

    void start_and_settle() {
        sim.set(wex::stand_in::engine_switch, 1);
        run(30);
        ASSERT_EQ(sim.engine().phase(), Phase::Running);
    }

    double tank_kg() const {
        return (sim.value(token::fuel_left) + sim.value(token::fuel_right)) / Engine::kFullTankUnits *
               Engine::kFullTankKg;
    }
};

TEST_F(EngineModel, UntilTheFirstStartHandSetDialsStay) {
    const std::vector<std::pair<int32_t, double>> dials = {
        {token::engine_rpm, 55},       {token::engine_torque, 0.4}, {token::exhaust_gas_temperature, 1100},
        {token::oil_temperature, 640}, {token::oil_pressure, 9000}, {token::jet_engine_torque, 1234},
    };
    for (auto [t, v] : dials) sim.set(t, v);
    run(20);
    for (auto [t, v] : dials) EXPECT_EQ(sim.value(t), v) << "token " << t;
    EXPECT_EQ(sim.engine().phase(), Phase::Off);
}

TEST_F(EngineModel, StartFromColdLightsAtTwelvePercentAndRunsUpToIdle) {
    sim.set(wex::stand_in::engine_switch, 1);
    std::vector<Phase> phases = {sim.engine().phase()};
    double last_rpm = 0, peak_egt = 0, light_off_rpm = -1;
    for (int i = 0; i < 20 * 18; ++i) {
        sim.advance(kTick);
        const double rpm = sim.value(token::engine_rpm);
        EXPECT_GE(rpm, last_rpm - 1e-9) << "the engine slowed during its start at " << sim.time();
        last_rpm = rpm;
        peak_egt = std::max(peak_egt, sim.value(token::exhaust_gas_temperature));
        if (light_off_rpm < 0 && sim.value(token::fuel_flow) > 0) light_off_rpm = rpm;
        if (phases.back() != sim.engine().phase()) phases.push_back(sim.engine().phase());
    }
    EXPECT_EQ(phases, (std::vector<Phase>{Phase::Off, Phase::Cranking, Phase::Lighting, Phase::Running}));
    // Fuel is introduced once the starter has the engine at light-off speed.
    EXPECT_GE(light_off_rpm, Engine::kLightOffRpm);
    EXPECT_LT(light_off_rpm, Engine::kLightOffRpm + 3);
    // At ground idle: speed, a little torque, oil pressure up, the start's heat passed.
    EXPECT_NEAR(sim.value(token::engine_rpm), Engine::kIdleRpm, 0.5);
    EXPECT_NEAR(sim.value(token::engine_torque), Engine::kIdleTorque, 0.01);
    EXPECT_NEAR(oil_psi(sim.value(token::oil_pressure)), Engine::kIdleOilPsi, 2);
    EXPECT_NEAR(sim.value(token::fuel_flow), Engine::kIdleFuelFlow, 5);
    EXPECT_NEAR(sim.value(token::exhaust_gas_temperature), Engine::kIdleEgt, 20);
    // The start runs hotter than idle, inside the face's 2 to 7.7 range.
    EXPECT_GT(egt_reading(peak_egt), egt_reading(Engine::kIdleEgt) + 1);
    EXPECT_LT(egt_reading(peak_egt), 7.7);
    // The oil has begun to warm, but slowly.
    EXPECT_GT(sim.value(token::oil_temperature), kOutside + 5);
    EXPECT_LT(sim.value(token::oil_temperature), kOutside + 40);
}

TEST_F(EngineModel, PowerLeverSetsSpeedTorqueTemperatureAndFlow) {
    start_and_settle();
    struct Case {
        double lever, rpm, torque, flow;
    };
    const Case cases[] = {
        {1.0, Engine::kTakeoffRpm, Engine::kTakeoffTorque, Engine::kTakeoffFuelFlow},
        {0.0, Engine::kIdleRpm, Engine::kIdleTorque, Engine::kIdleFuelFlow},
        {0.5, (Engine::kIdleRpm + Engine::kTakeoffRpm) / 2, (Engine::kIdleTorque + Engine::kTakeoffTorque) / 2,
         (Engine::kIdleFuelFlow + Engine::kTakeoffFuelFlow) / 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lever);
        sim.set(wex::stand_in::power_lever, c.lever);
        run(30);
        EXPECT_NEAR(sim.value(token::engine_rpm), c.rpm, 0.1);
        EXPECT_NEAR(sim.value(token::engine_torque), c.torque, 0.005);
        EXPECT_NEAR(sim.value(token::fuel_flow), c.flow, 3);
        EXPECT_DOUBLE_EQ(sim.value(token::jet_engine_torque), sim.value(token::engine_torque) * 4400);
    }
    // Takeoff power is hotter than idle, and both lie on the EGT face's scale.
    sim.set(wex::stand_in::power_lever, 1);
    run(30);
    const double hot = egt_reading(sim.value(token::exhaust_gas_temperature));
    EXPECT_GT(hot, 6);
    EXPECT_LT(hot, 7.7);
}

TEST_F(EngineModel, CuttingTheFuelSpoolsTheEngineDown) {
    start_and_settle();
    sim.set(wex::stand_in::engine_switch, 0);
    sim.advance(kTick);
    EXPECT_EQ(sim.engine().phase(), Phase::Off);
    EXPECT_EQ(sim.value(token::fuel_flow), 0);
    run(60);
    EXPECT_LT(sim.value(token::engine_rpm), 0.5);
    EXPECT_LT(sim.value(token::engine_torque), 0.001);
    EXPECT_LT(oil_psi(sim.value(token::oil_pressure)), 0.1);
    EXPECT_LT(sim.value(token::exhaust_gas_temperature), Engine::kIdleEgt - 200);
    // Started again, it runs again.
    sim.set(wex::stand_in::engine_switch, 1);
    run(25);
    EXPECT_EQ(sim.engine().phase(), Phase::Running);
}

TEST_F(EngineModel, TanksBurnAtTheFuelFlowAndTheRemainingReadsTheirKilograms) {
    // A flow put by hand burns too: the tanks feed whatever flows.
    sim.set(token::fuel_left, 6000000);
    sim.set(token::fuel_right, 5000000);
    sim.set(token::fuel_flow, 1000);  // pounds an hour
    const double before = tank_kg();
    const double left = sim.value(token::fuel_left), right = sim.value(token::fuel_right);
    const double remaining = sim.value(token::fuel_remaining);
    run(360);
    const double burnt = 1000 * Engine::kKgPerPound / 10;  // a tenth of an hour
    EXPECT_NEAR(before - tank_kg(), burnt, 0.05);
    // Half from each tank.
    EXPECT_NEAR(left - sim.value(token::fuel_left), right - sim.value(token::fuel_right), 1);
    // The remaining, at 3.5 kg per unit, counts down by the kilograms burnt.
    EXPECT_NEAR((remaining - sim.value(token::fuel_remaining)) * 3.5, before - tank_kg(), 1e-6);
}

TEST_F(EngineModel, ADryTankLeavesTheOtherToFeedAndBothDryStopTheEngine) {
    start_and_settle();
    sim.set(wex::stand_in::power_lever, 1);
    run(20);
    const double flow = sim.value(token::fuel_flow);
    const double per_second = flow * Engine::kKgPerPound / 3600 * Engine::kFullTankUnits / Engine::kFullTankKg;
    sim.set(token::fuel_left, 0);
    sim.set(token::fuel_right, per_second * 10);  // ten seconds' worth
    sim.set(token::fuel_remaining, 0.2);          // less than the tank holds: the remaining stops at 0
    run(5);
    EXPECT_EQ(sim.value(token::fuel_left), 0);
    EXPECT_NEAR(sim.value(token::fuel_right), per_second * 5, per_second * 0.1);
    EXPECT_EQ(sim.engine().phase(), Phase::Running);
    run(6);
    EXPECT_EQ(sim.value(token::fuel_right), 0);
    EXPECT_EQ(sim.engine().phase(), Phase::Off);
    EXPECT_EQ(sim.value(token::fuel_flow), 0);
    EXPECT_EQ(sim.value(token::fuel_remaining), 0);
    run(60);
    EXPECT_LT(sim.value(token::engine_rpm), 1);
    // With the tanks dry a start cranks but never lights.
    sim.set(wex::stand_in::engine_switch, 0);
    sim.advance(kTick);
    sim.set(wex::stand_in::engine_switch, 1);
    run(20);
    EXPECT_EQ(sim.engine().phase(), Phase::Cranking);
    EXPECT_EQ(sim.value(token::fuel_flow), 0);
}

}  // namespace
