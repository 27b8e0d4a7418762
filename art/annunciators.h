// art/annunciators.h — the lamp keys' colours, shared by their art
// and the tests that probe the rendered lamps.
#pragma once

#include "art/draw.h"

namespace wex::art {

struct LampColours {
    Colour face;
    Colour letters;
};

// The marker lamp's frames 0 to 3: dark, blue, amber, white.
inline constexpr LampColours kMarkerLamps[4] = {
    {rgb(50, 50, 50), rgb(128, 128, 128)},
    {rgb(0, 0, 255), rgb(128, 255, 255)},
    {rgb(163, 80, 5), rgb(255, 128, 64)},
    {rgb(178, 178, 178), rgb(255, 255, 0)},
};

// The air brake, undercarriage and ice keys: the caption unlit grey on the
// dark face, or the face lit in the key's colour.
inline constexpr LampColours kKeyUnlit = {rgb(50, 50, 50), rgb(128, 128, 128)};
inline constexpr LampColours kKeyAmber = {rgb(235, 145, 0), rgb(255, 236, 170)};
inline constexpr LampColours kKeyRed = {rgb(215, 25, 20), rgb(255, 214, 208)};

}  // namespace wex::art
