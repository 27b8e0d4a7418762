// WEXRudder — the rudder trim dial: the needle sweeps the scale across the bottom of the face, at six o'clock for zero trim.
#include "gauges/airframe/airframe.h"
#include "module/gauge.h"

// [SECTION] Callbacks

// The trim in radians to degrees (with the module's 3.142 for pi), then five degrees of needle per degree of trim, clockwise for nose right, from six o'clock.
double WEX_CALL rudder_trim_needle_value(ElementHeader* element) {
    return needle_var(element) * 180 / kTrimPi * kRudderTrimGain + kRudderTrimZero;
}

// [SECTION] Elements (drawing order: background first)

using RudderChain = ElementChain<rudder_background, rudder_needle>;

StaticImage rudder_background = static_image({.bitmap = wex::kBmpRudderBackground,
                                              .position = {0, 0},
                                              .flags = kImageTransparent,
                                              .link = RudderChain::link<rudder_background>(&rudder_gauge)});

Needle rudder_needle = dial_needle({.bitmap = wex::kBmpRudderNeedle,
                                    .token = token::rudder_trim,
                                    .callback = rudder_trim_needle_value,
                                    .link = RudderChain::link<rudder_needle>(&rudder_gauge)});

// [SECTION] Mouse rectangles

auto rudder_mouse = mouse_list(0xab79, kMouseFrame);

// [SECTION] Header

GaugeHeader rudder_gauge = gauge_header("WEXRudder", RudderChain::element_list, rudder_mouse.data());
