// art/palette.h — turning drawn pixels into the stored picture.
//
// Pure black (0,0,0) is the transparent colour and (1,1,1) the mask window
// colour, so both must survive palettisation exactly, and no other colour may
// turn into them: an anti-aliased edge or a dark face quantised to exact black
// would punch a transparent hole into the picture. Both are therefore kept as
// fixed palette entries 0 and 1, only pixels that are exactly those colours use
// them, and every other colour maps to its nearest entry among the rest.
#pragma once

#include <vector>

#include "resources/dib.h"

namespace wex::art {

constexpr Rgb kTransparent{0, 0, 0};
constexpr Rgb kMaskColour{1, 1, 1};

// An 8-bit picture of the pixels (rows top-down). Pictures of at most 256
// colours keep every colour exactly; larger ones are reduced with libimagequant.
// The result depends only on the pixels.
Dib palettise(const std::vector<Rgb>& pixels, int width, int height);

// A 24-bit picture of the pixels.
Dib true_colour(std::vector<Rgb> pixels, int width, int height);

}  // namespace wex::art
