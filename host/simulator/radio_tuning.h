// host/simulator/radio_tuning.h — how the stand-in's ADF receiver tunes.
//
// The ADF covers 100.0 to 1799.9 kHz in steps of 0.1 kHz. Its step events move
// the frequency by 100, 10, 1 or 0.1 kHz the way the receiver's digit knobs
// do: a digit that runs past 9 carries into the next one up (345.9 + 0.1 is
// 346.0, 1299.0 + 1 is 1300.0) and one that runs below 0 borrows; past either
// end of the band the frequency comes round to the other end by the same
// amount (1745 + 100 is 145.0 kHz).
#pragma once

#include <cstdint>

namespace wex {

// The ADF's two frequency words: token 16 (hundreds, tens, units of kHz) and
// token 18 (thousands in bits 8-11, tenths in bits 0-3).
struct AdfWords {
    uint32_t word16 = 0;
    uint32_t word18 = 0;
    bool operator==(const AdfWords&) const = default;
};

constexpr int kAdfLowest = 1000;    // 100.0 kHz, in tenths
constexpr int kAdfHighest = 17999;  // 1799.9 kHz

// The frequency in tenths of a kilohertz. A digit above 9, which the receiver
// never delivers, reads as 0; a frequency below the band as its lowest.
int adf_tenths(AdfWords words);
AdfWords adf_words(int tenths);  // within the band, as adf_step leaves it
// The frequency moved by `step_tenths` (1000, 100, 10 or 1 either way),
// carrying between digits and coming round at the band's ends.
AdfWords adf_step(AdfWords words, int step_tenths);

}  // namespace wex
