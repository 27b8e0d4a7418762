// WEXOxy — the oxygen quantity dial. The aircraft's oxygen is always full: the
// needle stands on F, at three o'clock, and reads no simulator variable.
#include "gauges/airframe/airframe.h"
#include "module/gauge.h"

// [SECTION] Callbacks

double WEX_CALL oxygen_needle_value(ElementHeader*) { return 0; }

// [SECTION] Elements (drawing order: background first)

using OxyChain = ElementChain<oxy_background, oxy_needle>;

StaticImage oxy_background = static_image({.bitmap = wex::kBmpOxyBackground,
                                           .position = {0, 0},
                                           .flags = kImageTransparent,
                                           .link = OxyChain::link<oxy_background>(&oxy_gauge)});

Needle oxy_needle = dial_needle({.bitmap = wex::kBmpOxyNeedle,
                                 .token = token::none,
                                 .callback = oxygen_needle_value,
                                 .link = OxyChain::link<oxy_needle>(&oxy_gauge)});

// [SECTION] Mouse rectangles

auto oxy_mouse = mouse_list(0xab16, kMouseFrame);

// [SECTION] Header

GaugeHeader oxy_gauge = gauge_header("WEXOxy", OxyChain::element_list, oxy_mouse.data());
