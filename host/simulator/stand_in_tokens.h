// host/simulator/stand_in_tokens.h — the stand-in's own tokens by name: stand_in::throttle,
// stand_in::engine_switch ... (the rows of host/simulator/stand_in_tokens.def).
#pragma once

#include <cstdint>

namespace wex::stand_in {

#define WEX_TOKEN(name, number, ...) inline constexpr int32_t name = number;
#include "host/simulator/stand_in_tokens.def"
#undef WEX_TOKEN

}  // namespace wex::stand_in
