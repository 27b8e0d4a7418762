// The stand-in's airspeed under throttle events and its own speed hold: the
// airspeed lags the lever (engine spool, then the airframe), never changes
// faster than the airframe allows, and the hold keeps its speed.
#include <cmath>

#include <gtest/gtest.h>

#include "host/simulator/simulator.h"
#include "sim/events.h"

namespace {

using wex::EventSource;
using wex::Simulator;

double run(Simulator& sim, double seconds, double* fastest = nullptr) {
    const double dt = 1.0 / 18;
    for (double t = 0; t < seconds - 1e-9; t += dt) {
        const double before = sim.value("airspeed");
        sim.advance(dt);
        if (fastest) *fastest = std::max(*fastest, std::abs(sim.value("airspeed") - before) / dt);
    }
    return sim.value("airspeed");
}

TEST(Airspeed, ThrottleEventsMoveTheSpeedOverSecondsNotAtOnce) {
    Simulator sim;
    sim.set("airspeed", 150);  // trimmed: 0.375 of full throttle
    for (int i = 0; i < 25; ++i) sim.trigger(event::throttle_increase, 0, EventSource::Module);  // 0.625: 250 kt
    EXPECT_DOUBLE_EQ(sim.value("throttle"), 0.625);
    EXPECT_DOUBLE_EQ(sim.value("airspeed"), 150);
    // The engine spools up first: the first tenth of a second gains little.
    sim.advance(0.1);
    EXPECT_GT(sim.value("airspeed"), 150);
    EXPECT_LT(sim.value("airspeed"), 150.2);
    double fastest = 0;
    const double after_5 = run(sim, 4.9, &fastest);
    EXPECT_GT(after_5, 160);
    EXPECT_LT(after_5, 175);  // 5 kt/s at most
    EXPECT_LE(fastest, wex::AirspeedModel::kMaxAcceleration + 1e-9);
    EXPECT_NEAR(run(sim, 120), 250, 0.1);
    // And down again, as slowly.
    for (int i = 0; i < 25; ++i) sim.trigger(event::throttle_decrease, 0, EventSource::Module);
    EXPECT_GT(run(sim, 5), 225);
    EXPECT_NEAR(run(sim, 120), 150, 0.1);
}

TEST(Airspeed, SpeedHoldKeepsTheTargetItWasGivenUntilReleased) {
    Simulator sim;
    sim.set("airspeed", 106);
    sim.trigger(event::autothrottle_target_set, 100, EventSource::Module);
    EXPECT_DOUBLE_EQ(sim.value("autothrottle_target"), 100);
    sim.trigger(event::autothrottle_speed_hold, 0, EventSource::Module);
    EXPECT_DOUBLE_EQ(sim.value("autothrottle_hold"), 1);
    EXPECT_NEAR(run(sim, 60), 100, 0.5);
    // It holds against a change of lever the pilot has not made: the throttle
    // is the hold's until a throttle step or a manual step releases it.
    sim.trigger(event::autothrottle_manual_step, 0, EventSource::Module);
    EXPECT_DOUBLE_EQ(sim.value("autothrottle_hold"), 0);
    sim.trigger(event::throttle_increase, 0, EventSource::Module);
    EXPECT_NEAR(run(sim, 60), 104, 0.5);
    // Without a target the hold keeps the speed of the moment.
    Simulator other;
    other.set("airspeed", 180);
    other.set("throttle", 0.8);
    run(other, 3);
    const double at_hold = other.value("airspeed");
    other.trigger(event::autothrottle_speed_hold, 0, EventSource::Module);
    EXPECT_NEAR(run(other, 90), at_hold, 0.5);
    // A speed set by hand overrides the hold.
    other.set("airspeed", 120);
    EXPECT_DOUBLE_EQ(other.value("autothrottle_hold"), 0);
    EXPECT_DOUBLE_EQ(run(other, 10), 120);
}

}  // namespace

namespace {

// One lever in the cockpit: throttle events move the engine's power lever by
// the same step, within its travel, so torque follows an autothrottle.
TEST(Airspeed, ThrottleEventsMoveThePowerLeverToo) {
    Simulator sim;
    sim.set("power_lever", 0.5);
    for (int i = 0; i < 10; ++i) sim.trigger(event::throttle_increase, 0, EventSource::Module);
    EXPECT_NEAR(sim.value("power_lever"), 0.6, 1e-12);
    for (int i = 0; i < 80; ++i) sim.trigger(event::throttle_decrease, 0, EventSource::Module);
    EXPECT_DOUBLE_EQ(sim.value("power_lever"), 0.0);
    sim.ramp(wex::find_token("power_lever")->number, 1.0, 10);
    sim.trigger(event::throttle_increase, 0, EventSource::Module);  // the pilot's lever stops the ramp
    sim.advance(5);
    EXPECT_NEAR(sim.value("power_lever"), 0.01, 1e-12);
}

}  // namespace
