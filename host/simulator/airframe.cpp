// host/simulator/airframe.cpp — the stand-in's undercarriage.
#include "host/simulator/airframe.h"

#include <algorithm>

namespace wex {

namespace {
constexpr int32_t kLegs[2] = {332, 333};
}  // namespace

void Undercarriage::on_set(int32_t token, double) {
    // Any put of the lever starts a run, even to its present position; step ends it once both legs
    // sit at their end.
    if (token == stand_in::gear_lever) moving_ = true;
    // Putting either leg halts both where they are.
    if (token == kLegs[0] || token == kLegs[1]) moving_ = false;
}

void Undercarriage::step(TokenValues& values, double dt) {
    if (moving_) {
        const double target = values[stand_in::gear_lever] >= 0.5 ? kDownAndLocked : 0.0;
        const double travel = kDownAndLocked / kGearTravelSeconds * dt;
        bool there = true;
        for (int32_t leg : kLegs) {
            double& p = values[leg];
            // The min and max land the leg exactly on target, which the equality test below needs.
            p = p < target ? std::min(target, p + travel) : std::max(target, p - travel);
            there = there && p == target;
        }
        moving_ = !there;
    }
}

}  // namespace wex
