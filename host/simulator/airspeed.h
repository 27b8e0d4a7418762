// host/simulator/airspeed.h — the stand-in's airspeed as the throttle and its own speed
// hold make it.
//
// The engine follows the throttle lever with a spool lag; the airspeed settles
// toward the engine's level-flight speed with the airframe's lag, and never
// changes faster than the airframe can accelerate or slow down. So a run of
// throttle events moves the airspeed over the following seconds, not at once.
//
// The speed hold is the simulator's own autothrottle: engaged (by the hold
// event), it works the lever to keep a speed, pushing harder the further the
// airspeed is from it; released, the lever stays where it was left.
#pragma once

namespace wex {

class AirspeedModel {
public:
    static constexpr double kSpoolTime = 1.5;        // seconds: the engine's time constant
    static constexpr double kMaxAcceleration = 5.0;  // knots per second, either way
    static constexpr double kHoldGain = 3.0;         // lever per knot of error, in level-flight units

    AirspeedModel(double speed_at_full_throttle, double time_constant)
        : full_(speed_at_full_throttle), tau_(time_constant) {}

    // The engine at the lever's setting, as after a long time there.
    void settle(double throttle) { engine_ = throttle; }
    // Speed hold: engaged on `speed` knots, or released.
    void hold(double speed) {
        hold_ = speed;
        holding_ = true;
    }
    void release() { holding_ = false; }
    bool holding() const { return holding_; }
    double held_speed() const { return hold_; }

    // One step of `dt` seconds: moves `throttle` while holding, and returns the
    // new airspeed.
    double step(double dt, double airspeed, double& throttle);

private:
    double full_, tau_;
    double engine_ = 0;  // the engine's output, in lever units 0..1
    bool holding_ = false;
    double hold_ = 0;
};

}  // namespace wex
