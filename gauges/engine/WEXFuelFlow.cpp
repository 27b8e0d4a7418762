// WEXFuelFlow — fuel flow on a 0 to 4 scale, and below the hub a three-character
// counter of the fuel remaining.
#include "gauges/engine/engine.h"
#include "module/gauge.h"

// [SECTION] Tables
//
// From 0 at the lower left over the top to 4 at the lower right.

NonlinearityEntry fuel_flow_table[2] = {entry(113, 299, 0), entry(338, 297, 4)};

// [SECTION] Callbacks

// The needle stops at the top of the scale; below 0 the table's end holds it.
double WEX_CALL fuel_flow_needle_value(ElementHeader* element) {
    const double q = needle_var(element) / kFuelFlowPerDialUnit;
    return q > kFuelFlowDialTop ? kFuelFlowDialTop : q;
}

// The counter has three characters. A reading beyond them shows the nearest it
// can, 999 or -99, the way a display pinned at its end reads: never a cut-off
// "100" for 1000 or a dropped sign. The result is the reading itself, uncut.
double WEX_CALL fuel_flow_counter_text(ElementHeader* element) {
    const double x = string_var(element, 0) * kFuelRemainingScale;
    const int32_t shown = to_i32(clamp_value(x, kFuelCounterLowest, kFuelCounterHighest));
    write_text(element_as<StringElement>(element), "%d"_format, shown);
    return x;
}

// [SECTION] Elements (drawing order: background first)

using FuelFlowChain = ElementChain<fuel_flow_background, fuel_flow_needle, fuel_flow_counter>;

StaticImage fuel_flow_background = static_image({.bitmap = wex::kBmpFuelFlowBackground,
                                                 .position = {0, 0},
                                                 .flags = kImageTransparent,
                                                 .link = FuelFlowChain::link<fuel_flow_background>(&fuel_flow_gauge)});

Needle fuel_flow_needle = needle({.bitmap = wex::kBmpFuelFlowNeedle,
                                  .position = {232, 232},
                                  .pivot = {0, 21},
                                  .token = token::fuel_flow,
                                  .table = table(fuel_flow_table),
                                  .flags = kImageNeedle,
                                  .callback = fuel_flow_needle_value,
                                  .link = FuelFlowChain::link<fuel_flow_needle>(&fuel_flow_gauge)});

StringElement fuel_flow_counter = string_element({.position = {146, 317},
                                                  .box = {163, 70},
                                                  .tokens = {token::fuel_remaining, 0, 0},
                                                  .char_count = 3,
                                                  .text_colour = 0x0080ff,
                                                  .background_colour = 0x000000,
                                                  .font = "QUARTZ",
                                                  .font_weight = 400,
                                                  .format_flags = kTextCentred,
                                                  .flags = kImageReadout,
                                                  .callback = fuel_flow_counter_text,
                                                  .link = FuelFlowChain::link<fuel_flow_counter>(&fuel_flow_gauge)});

// [SECTION] Mouse rectangles

auto fuel_flow_mouse = mouse_list(0xaa26, kMouseFrame);

// [SECTION] Header

GaugeHeader fuel_flow_gauge = gauge_header("WEXFuelFlow", FuelFlowChain::element_list, fuel_flow_mouse.data());
