// host/view/token_history.h — the watch list: pinned tokens and their values
// over simulated time, for the side panel's plots.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <utility>

#include "host/simulator/simulator.h"
#include "host/simulator/token_catalogue.h"

namespace wex::view {

// Pinned tokens and their values over simulated time: the last minute while
// playing; everything kept since the start (thinned) for a scenario scrubbed.
class TokenHistory {
public:
    static constexpr double kWindow = 60;  // seconds shown while playing
    void pin(int32_t token);
    void unpin(int32_t token);
    bool pinned(int32_t token) const { return series_.count(token) != 0; }
    const std::map<int32_t, std::deque<std::pair<double, double>>>& series() const { return series_; }
    // Takes the pinned tokens' values at time `t`; a time before the last one
    // (a restart, a seek back) drops what lies after it.
    void sample(double t, Simulator& sim);

private:
    std::map<int32_t, std::deque<std::pair<double, double>>> series_;
};

}  // namespace wex::view
