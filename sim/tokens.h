// sim/tokens.h — the simulator variables the module reads, by name.
//
// The simulator's number under our own descriptive name, one constant per row
// of sim/tokens.def (where each token's unit, form and default stand beside
// it). Gauges write `token::airspeed`, never 61; the host's catalogue
// describes each of them under the same name.
#pragma once

#include <cstdint>

namespace token {

// No variable: the element is driven by its callback alone (the simulator
// never refreshes it, and it reads 0).
inline constexpr int32_t none = 0;

#define WEX_TOKEN(name, number, ...) inline constexpr int32_t name = number;
#include "sim/tokens.def"
#undef WEX_TOKEN

}  // namespace token
