// host/simulator/token_values.h — the simulator's values, one slot per catalogue token.
//
// A token number finds its slot through an index (the numbers are small: the
// simulator's own below a thousand, the stand-in's own just above 10000), so a
// read is an array access, not a search, and the slots never move.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace wex {

class TokenValues {
public:
    TokenValues();  // every token at its catalogue default

    // The slot of a catalogue token; std::logic_error for any other number
    // (the simulator only ever writes the tokens it has).
    double& operator[](int32_t token);
    // The value of a token; 0 for one outside the catalogue.
    double get(int32_t token) const;

    // The catalogue row of a token, or -1.
    static int row(int32_t token);
    double& at_row(int row) { return values_[static_cast<size_t>(row)]; }
    double at_row(int row) const { return values_[static_cast<size_t>(row)]; }

private:
    std::vector<double> values_;
};

}  // namespace wex
