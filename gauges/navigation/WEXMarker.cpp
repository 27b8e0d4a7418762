// WEXMarker — the marker beacon lamp: dark, or lit blue, amber or white as the
// aircraft passes the outer, middle or inner marker.
#include "gauges/navigation/annunciators.h"
#include "module/gauge.h"

// [SECTION] Callbacks

// The marker state is the frame. A state the lamp does not know leaves it dark
// rather than lit in a colour that would tell the pilot of a marker.
double WEX_CALL marker_lamp_frame(ElementHeader* element) {
    const double v = icon_var(element);
    return selects_frame(v, 4) ? v : 0;
}

// [SECTION] Elements (drawing order: background first)

using MarkerChain = ElementChain<marker_background, marker_lamp>;

StaticImage marker_background = static_image({.bitmap = wex::kBmpMarkerBackground,
                                              .position = {0, 0},
                                              .flags = kImageTransparent,
                                              .link = MarkerChain::link<marker_background>(&marker_gauge)});

Icon marker_lamp = icon({.bitmap = wex::kBmpMarkerLampDark,
                         .position = {0, 0},
                         .frames = 4,
                         .token = token::marker_beacon,
                         .flags = kImageNeedle,
                         .callback = marker_lamp_frame,
                         .link = MarkerChain::link<marker_lamp>(&marker_gauge)});

// [SECTION] Mouse rectangles

auto marker_mouse = mouse_list(0xab47, kMouseFrame);

// [SECTION] Header

GaugeHeader marker_gauge = gauge_header("WEXMarker", MarkerChain::element_list, marker_mouse.data());
