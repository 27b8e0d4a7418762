// WEXEGT — the turboprop's exhaust gas temperature on a face marked 2 to 9.
#include "gauges/engine/engine.h"
#include "module/gauge.h"

// [SECTION] Tables
//
// The 0 entry lies below the scale, lower left of the hub, where a cold engine
// rests; from the 2 mark the scale sweeps over the top, close between 6 and 8.

NonlinearityEntry egt_table[9] = {
    entry(149, 340, 0), entry(91, 280, 2),    entry(91, 139, 5),  entry(200, 52, 6),  entry(221, 66, 6.5),
    entry(342, 127, 7), entry(369, 212, 7.7), entry(363, 249, 8), entry(348, 286, 9),
};

// [SECTION] Callbacks

// Token 567 in degrees Rankine: the rise above freezing times 9, then / 1000.
double WEX_CALL egt_needle_value(ElementHeader* element) {
    return (needle_var(element) - kRankineAtFreezing) * 9 / 1000;
}

// [SECTION] Elements (drawing order: background first)

using EgtChain = ElementChain<egt_background, egt_needle>;

StaticImage egt_background = static_image({.bitmap = wex::kBmpEgtBackground,
                                           .position = {0, 0},
                                           .flags = kImageTransparent,
                                           .link = EgtChain::link<egt_background>(&egt_gauge)});

Needle egt_needle = dial_needle({.bitmap = wex::kBmpEgtNeedle,
                                 .token = token::exhaust_gas_temperature,
                                 .table = table(egt_table),
                                 .callback = egt_needle_value,
                                 .link = EgtChain::link<egt_needle>(&egt_gauge)});

// [SECTION] Mouse rectangles

auto egt_mouse = mouse_list(0xaa28, kMouseFrame);

// [SECTION] Header

GaugeHeader egt_gauge = gauge_header("WEXEGT", EgtChain::element_list, egt_mouse.data());
