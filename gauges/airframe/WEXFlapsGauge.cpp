// WEXFlapsGauge — the flap position indicator: one needle from UP at the top
// through MID at the upper right to DOWN at the lower right.
#include "gauges/airframe/airframe.h"
#include "module/gauge.h"

// [SECTION] Tables
//
// Indicator degrees at the face's UP, MID and DOWN marks.

NonlinearityEntry flaps_table[3] = {entry(221, 83, 0), entry(307, 115, 60), entry(287, 331, 180)};

// [SECTION] Callbacks

// The flap position runs 91 units per indicator degree: 5460 is MID, 16380 DOWN.
double WEX_CALL flaps_needle_value(ElementHeader* element) { return needle_var(element) / 91; }

// [SECTION] Elements (drawing order: background first)

using FlapsChain = ElementChain<flaps_background, flaps_needle>;

StaticImage flaps_background = static_image({.bitmap = wex::kBmpFlapsBackground,
                                             .position = {0, 0},
                                             .flags = kImageTransparent,
                                             .link = FlapsChain::link<flaps_background>(&flaps_gauge)});

Needle flaps_needle = needle({.bitmap = wex::kBmpFlapsNeedle,
                              .position = {221, 221},
                              .pivot = {66, 64},
                              .token = token::flap_position,
                              .table = table(flaps_table),
                              .max_degrees_per_tick = 0,
                              .flags = kImageNeedle,
                              .callback = flaps_needle_value,
                              .link = FlapsChain::link<flaps_needle>(&flaps_gauge)});

// [SECTION] Mouse rectangles

auto flaps_mouse = mouse_list(0xab24, kMouseFrame);

// [SECTION] Header

GaugeHeader flaps_gauge = gauge_header("WEXFlapsGauge", FlapsChain::element_list, flaps_mouse.data());
