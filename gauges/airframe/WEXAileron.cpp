// WEXAileron — the aileron trim dial: the needle sweeps the scale across the top of the face, at twelve o'clock for zero trim.
#include "gauges/airframe/airframe.h"
#include "module/gauge.h"

// [SECTION] Callbacks

// The trim in radians to degrees (with the module's 3.142 for pi), then five degrees of needle per degree of trim, clockwise for right wing down, from twelve o'clock.
double WEX_CALL aileron_trim_needle_value(ElementHeader* element) {
    return needle_var(element) * 180 / kTrimPi * kAileronTrimGain + kAileronTrimZero;
}

// [SECTION] Elements (drawing order: background first)

using AileronChain = ElementChain<aileron_background, aileron_needle>;

StaticImage aileron_background = static_image({.bitmap = wex::kBmpAileronBackground,
                                               .position = {0, 0},
                                               .flags = kImageTransparent,
                                               .link = AileronChain::link<aileron_background>(&aileron_gauge)});

Needle aileron_needle = dial_needle({.bitmap = wex::kBmpAileronNeedle,
                                     .token = token::aileron_trim,
                                     .callback = aileron_trim_needle_value,
                                     .link = AileronChain::link<aileron_needle>(&aileron_gauge)});

// [SECTION] Mouse rectangles

auto aileron_mouse = mouse_list(0xab5d, kMouseFrame);

// [SECTION] Header

GaugeHeader aileron_gauge = gauge_header("WEXAileron", AileronChain::element_list, aileron_mouse.data());
