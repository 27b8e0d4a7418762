// sim/convert.h — turning the simulator's doubles into the module's integers.
//
// A plain cast of a double to an integer is undefined when the value does not
// fit (NaN, infinities, anything beyond the target's range). Every conversion
// the gauges make goes through these two helpers, which are defined for every
// double. The rule:
//
//   to_i32(x)  truncates toward zero; NaN gives 0; values at or beyond the ends
//              of the int32 range saturate to INT32_MIN / INT32_MAX (so do the
//              infinities). -0.0 gives 0.
//
//   to_u32(x)  truncates toward zero and reads the result as an unsigned 32-bit
//              number the way a 32-bit machine does: an in-range negative value
//              wraps modulo 2^32 (-5.0 gives 4294967291). NaN gives 0; +inf and
//              values of 2^32 or more saturate to UINT32_MAX; values at or below
//              -2^31 (and -inf) give 2^31, the bit pattern of INT32_MIN.
#pragma once

#include <cstdint>

int32_t to_i32(double x);
uint32_t to_u32(double x);
