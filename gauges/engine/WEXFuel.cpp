// WEXFuel — the two tanks' contents on one face: P on the left half, S on the
// right, both needles up for a full tank and down for an empty one.
#include "gauges/engine/engine.h"
#include "module/gauge.h"

// [SECTION] Tables
//
// The left needle sweeps up the left half from empty to full; the right one
// sweeps down the right half, so its callback counts from full.

NonlinearityEntry fuel_left_table[2] = {entry(149, 318, 0), entry(149, 120, 100)};
NonlinearityEntry fuel_right_table[2] = {entry(292, 122, 0), entry(292, 318, 100)};

// [SECTION] Callbacks

// Percent of a full tank.
double WEX_CALL fuel_left_needle_value(ElementHeader* element) { return needle_var(element) / kFuelUnitsPerPercent; }
double WEX_CALL fuel_right_needle_value(ElementHeader* element) {
    return 100 - needle_var(element) / kFuelUnitsPerPercent;
}

// [SECTION] Elements (drawing order: background first)

using FuelChain = ElementChain<fuel_background, fuel_left_needle, fuel_right_needle>;

StaticImage fuel_background = static_image({.bitmap = wex::kBmpFuelBackground,
                                            .position = {0, 0},
                                            .flags = kImageTransparent,
                                            .link = FuelChain::link<fuel_background>(&fuel_gauge)});

Needle fuel_left_needle = needle({.bitmap = wex::kBmpFuelLeftNeedle,
                                  .position = {221, 221},
                                  .pivot = {24, 28},
                                  .token = token::fuel_left,
                                  .table = table(fuel_left_table),
                                  .flags = kImageNeedle,
                                  .callback = fuel_left_needle_value,
                                  .link = FuelChain::link<fuel_left_needle>(&fuel_gauge)});

Needle fuel_right_needle = needle({.bitmap = wex::kBmpFuelRightNeedle,
                                   .position = {221, 221},
                                   .pivot = {24, 28},
                                   .token = token::fuel_right,
                                   .table = table(fuel_right_table),
                                   .flags = kImageNeedle,
                                   .callback = fuel_right_needle_value,
                                   .link = FuelChain::link<fuel_right_needle>(&fuel_gauge)});

// [SECTION] Mouse rectangles

auto fuel_mouse = mouse_list(0xab26, kMouseFrame);

// [SECTION] Header

GaugeHeader fuel_gauge = gauge_header("WEXFuel", FuelChain::element_list, fuel_mouse.data());
