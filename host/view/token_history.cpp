// host/view/token_history.cpp — the watch list's samples.
#include "host/view/token_history.h"

namespace wex::view {

// Pinning a token twice keeps the samples it already has, since try_emplace leaves an existing
// entry alone.
void TokenHistory::pin(int32_t token) { series_.try_emplace(token); }
void TokenHistory::unpin(int32_t token) { series_.erase(token); }

void TokenHistory::sample(double t, Simulator& sim) {
    constexpr size_t kKept = 20000;  // per token; thinned by half when full
    for (auto& [token, points] : series_) {
        while (!points.empty() && points.back().first > t) points.pop_back();
        if (!points.empty() && points.back().first == t) continue;
        points.emplace_back(t, sim.value(token));
        // The 20001st point triggers the thinning: even indices 0 to 20000 stay, 10001 points, the
        // newest among them. Older stretches grow coarser with each pass.
        if (points.size() > kKept) {
            std::deque<std::pair<double, double>> half;
            for (size_t i = 0; i < points.size(); i += 2) half.push_back(points[i]);
            points.swap(half);
        }
    }
}

}  // namespace wex::view
