// host/simulator/airspeed.cpp — engine spool, airframe lag and the speed hold.
#include "host/simulator/airspeed.h"

#include <algorithm>
#include <cmath>

namespace wex {

double AirspeedModel::step(double dt, double airspeed, double& throttle) {
    if (holding_) {
        // The lever for the held speed in level flight, plus a push toward it.
        const double lever = (hold_ + kHoldGain * (hold_ - airspeed)) / full_;
        throttle = std::clamp(lever, 0.0, 1.0);
    }
    engine_ += (throttle - engine_) * (1.0 - std::exp(-dt / kSpoolTime));
    if (std::abs(engine_ - throttle) < 1e-9) engine_ = throttle;
    const double target = engine_ * full_;
    double next = airspeed + (target - airspeed) * (1.0 - std::exp(-dt / tau_));
    const double limit = kMaxAcceleration * dt;
    next = std::clamp(next, airspeed - limit, airspeed + limit);
    return std::abs(next - target) < 1e-6 ? target : next;
}

}  // namespace wex
