// WEXIce — the ICE key: lit amber on the simulator's ice indication.
#include "gauges/airframe/airframe.h"
#include "module/gauge.h"

// [SECTION] Callbacks

// Token 742 is an integer token: its value is read in its integer form, never
// as a double. Any positive indication lights the key and a negative one
// leaves it unlit, so the icon always shows one of its two frames.
double WEX_CALL ice_light_value(ElementHeader* element) { return clamp_value(icon_var_int(element), 0, 1); }

// [SECTION] Elements (drawing order: background first)

using IceChain = ElementChain<ice_background, ice_light>;

StaticImage ice_background = static_image({.bitmap = wex::kBmpIceBackground,
                                           .position = {0, 0},
                                           .flags = kImageTransparent,
                                           .link = IceChain::link<ice_background>(&ice_gauge)});

Icon ice_light = icon({.bitmap = wex::kBmpIceLightOff,
                       .position = {0, 0},
                       .frames = 2,
                       .token = token::structural_ice,
                       .flags = kImageNeedle,
                       .callback = ice_light_value,
                       .link = IceChain::link<ice_light>(&ice_gauge)});

// [SECTION] Mouse rectangles

auto ice_mouse = mouse_list(0xaa4e, kMouseFrame);

// [SECTION] Header

GaugeHeader ice_gauge = gauge_header("WEXIce", IceChain::element_list, ice_mouse.data());
