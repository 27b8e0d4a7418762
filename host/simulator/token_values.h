// host/simulator/token_values.h — the simulator's values, one slot per catalogue token.
//
// A token number finds its slot through the catalogue's index (the numbers are
// small: the simulator's own below a thousand, the stand-in's own just above
// 10000), so a read is an array access, not a search, and the slots never move.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "host/simulator/token_catalogue.h"

namespace wex {

class TokenValues {
public:
    TokenValues();  // every token at its catalogue default

    // The slot of a catalogue token; std::logic_error for any other number
    // (the simulator only ever writes the tokens it has).
    double& operator[](int32_t token);
    // The value of a token; 0 for one outside the catalogue.
    double get(int32_t token) const {
        const int i = row(token);
        return i < 0 ? 0.0 : values_[static_cast<size_t>(i)];
    }

    // The catalogue row of a token, or -1 (token_row, without the call).
    int row(int32_t token) const {
        if (token < 0 || static_cast<size_t>(token) >= index_size_) return -1;
        return index_[static_cast<size_t>(token)];
    }
    const TokenInfo& info(int row) const { return catalogue_[row]; }
    double& at_row(int row) { return values_[static_cast<size_t>(row)]; }
    double at_row(int row) const { return values_[static_cast<size_t>(row)]; }

private:
    // The catalogue's rows and its index by number (token_catalogue.cpp).
    const TokenInfo* catalogue_;
    const int16_t* index_;
    size_t index_size_;
    std::vector<double> values_;
};

}  // namespace wex
