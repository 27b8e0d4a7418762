// host/simulator/names.cpp — words for numbers, and the nearest name by edits.
#include "host/simulator/names.h"
#include "host/simulator/letter_case.h"

#include <algorithm>
#include <cctype>
#include <sstream>

#include "host/simulator/simulator.h"

namespace wex {

// Optimal string alignment distance: insertions, deletions, substitutions and
// swaps of neighbours each count one.
size_t edit_distance(std::string_view a, std::string_view b) {
    // Entry d[i][j] holds the distance between the first i letters of a and the first j of b. Row
    // 0 and column 0 stand for an empty prefix, which costs one edit per letter of the other word.
    std::vector<std::vector<size_t>> d(a.size() + 1, std::vector<size_t>(b.size() + 1));
    for (size_t i = 0; i <= a.size(); ++i) d[i][0] = i;
    for (size_t j = 0; j <= b.size(); ++j) d[0][j] = j;
    for (size_t i = 1; i <= a.size(); ++i)
        for (size_t j = 1; j <= b.size(); ++j) {
            const size_t cost = a[i - 1] == b[j - 1] ? 0 : 1;
            d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + cost});
            // A swap builds on the prefixes before both letters: "ab" against "ba" gives d[0][0] +
            // 1 = 1, where substitutions alone give 2. The test on i and j comes first because i -
            // 2 and j - 2 are unsigned and would wrap.
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
                d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
        }
    return d[a.size()][b.size()];
}

std::string hex(uint32_t value) {
    std::ostringstream s;
    s << "0x" << std::hex << value;
    return s.str();
}

std::string key_event_line(uint32_t event, uint32_t parameter, std::optional<int> count, bool markdown) {
    // A null result only costs the name; the number is still printed.
    const KeyEventInfo* k = find_key_event(event);
    const std::string name = k ? k->name : "(unknown)";
    std::string line = markdown ? "`" + name + "` (" + hex(event) + ")" : hex(event) + " " + name;
    line += " parameter " + std::to_string(parameter);
    if (count) line += " x" + std::to_string(*count);
    return line;
}

std::optional<std::string> nearest_name(std::string_view name, const std::vector<std::string>& candidates) {
    // Long inputs are no slip of the keyboard; and they would make the table large.
    if (name.empty() || name.size() > 256) return std::nullopt;
    const std::string want = lower_case(name);
    // One slip in four letters, and at least one, at most three.
    const size_t allowed = std::clamp<size_t>(want.size() / 4, 1, 3);
    std::optional<std::string> best;
    // Starting one past the limit lets the single strict comparison below both enforce it and keep
    // the earliest candidate on a tie. "airsped" has 7 letters, so 7 / 4 allows 1 edit, and
    // "airspeed" at distance 1 is taken.
    size_t best_edits = allowed + 1;
    for (const std::string& c : candidates) {
        if (c.size() > 256) continue;
        // Only the comparison is folded; the caller gets the candidate in its own spelling.
        const size_t e = edit_distance(want, lower_case(c));
        if (e < best_edits) best_edits = e, best = c;
    }
    return best;
}

namespace {

std::string hint(std::string_view name, const std::vector<std::string>& names) {
    const auto near = nearest_name(name, names);
    return near ? " (did you mean \"" + *near + "\"?)" : "";
}

}  // namespace

std::string near_token_hint(std::string_view name) {
    // Built on the first call and kept, so later hints don't copy the catalogue again.
    static const std::vector<std::string> names = [] {
        std::vector<std::string> n;
        for (const TokenInfo& t : token_catalogue()) n.emplace_back(t.name);
        return n;
    }();
    return hint(name, names);
}

std::string unknown_token_message(std::string_view spec, std::string_view otherwise) {
    const std::string near = near_token_hint(spec);
    // The hint brings its own leading space, so `otherwise` must bring any separator it needs.
    return "unknown token \"" + std::string(spec) + "\"" + (near.empty() ? std::string(otherwise) : near);
}

std::string near_key_event_hint(std::string_view name) {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> n;
        for (const KeyEventInfo& e : key_event_catalogue()) n.emplace_back(e.name);
        return n;
    }();
    return hint(name, names);
}

}  // namespace wex
