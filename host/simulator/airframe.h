// host/simulator/airframe.h — the stand-in's undercarriage: what moves the gear legs when a
// scenario works the gear lever.
//
// Each leg (332 left, 333 right) runs from 0 up to 16383 down and locked. The
// speed the undercarriage warning compares with 152 (token 73) is a value of
// its own that stays where a scenario puts it, so a scenario decides when the
// warning is armed.
//
// The gear lever is a stand-in token (the module reads none): gear_lever,
// 1 down, 0 up, by default down with both legs locked. Putting it
// sends both legs toward their end over kGearTravelSeconds; a leg put by hand
// stays where it is put until the lever is worked again.
//
// Flaps and the air brake keep their motors in the simulator itself, driven by
// their key events; the trims and the ice state have no events and stay where
// a scenario puts them.
#pragma once

#include "host/simulator/stand_in_tokens.h"
#include "host/simulator/token_values.h"

#include <cstdint>
#include <map>

namespace wex {

class Undercarriage {
public:
    // A token put by hand (after the simulator has stored it).
    void on_set(int32_t token, double value);
    // Moves the legs on by `dt` seconds, reading and writing the simulator's values.
    void step(TokenValues& values, double dt);

    bool moving() const { return moving_; }

    static constexpr double kDownAndLocked = 16383;
    static constexpr double kGearTravelSeconds = 6;

private:
    bool moving_ = false;
};

}  // namespace wex
