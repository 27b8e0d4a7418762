// art/annunciators.h — the lamp keys' and push buttons' colours, shared by
// their art and the tests that probe the rendered lamps.
#pragma once

#include "art/draw.h"

namespace wex::art {

struct LampColours {
    Colour face;
    Colour letters;
};

inline constexpr double kMarkerEngraving = 0.7;

// The marker lamp's frames 0 to 3: dark, blue, amber, white, each face and its
// letters in the colours the lamp's frames are known by (the blue is the pure
// (0, 0, 255)). The legends are engraved, a dark edge round each letter
// (kMarkerEngraving of the face toward black), so the yellow on white and the
// orange on amber read.
inline constexpr LampColours kMarkerLamps[4] = {
    {rgb(50, 50, 50), rgb(128, 128, 128)},
    {rgb(0, 0, 255), rgb(128, 255, 255)},
    {rgb(163, 80, 5), rgb(255, 128, 64)},
    {rgb(178, 178, 178), rgb(255, 255, 0)},
};

// The air brake, undercarriage and ice keys: the caption unlit grey on the
// dark face, or the face lit in the key's colour with the caption dark on the
// amber and light on the red.
inline constexpr LampColours kKeyUnlit = {rgb(50, 50, 50), rgb(128, 128, 128)};
inline constexpr LampColours kKeyAmber = {rgb(235, 145, 0), rgb(52, 28, 0)};  // dark legend on the lit amber
inline constexpr LampColours kKeyRed = {rgb(215, 25, 20), rgb(255, 214, 208)};

// The HSI's two push buttons: a legend bright when its lamp is lit, a dim
// greyed shade of it when not.
inline constexpr Colour kButtonGreenLit = rgb(70, 255, 110);
inline constexpr Colour kButtonGreenDark = rgb(88, 122, 94);
inline constexpr Colour kButtonOrangeLit = rgb(255, 150, 30);
inline constexpr Colour kButtonOrangeDark = rgb(160, 108, 66);
// The buttons' face, the unlit glass: dark, so a dim legend still reads.
inline constexpr Colour kButtonFace = rgb(30, 30, 32);

}  // namespace wex::art
