// WEXElevator — the elevator trim dial: the needle sweeps the scale down the right side of the face, at three o'clock for zero trim.
#include "gauges/airframe/airframe.h"
#include "module/gauge.h"

// [SECTION] Callbacks

// The trim in radians to degrees (with the module's 3.142 for pi), then 2.4 degrees of needle per degree of trim, upward (counter-clockwise) for nose up.
double WEX_CALL elevator_trim_needle_value(ElementHeader* element) {
    return needle_var(element) * 180 / kTrimPi * kElevatorTrimGain + kElevatorTrimZero;
}

// [SECTION] Elements (drawing order: background first)

using ElevatorChain = ElementChain<elevator_background, elevator_needle>;

StaticImage elevator_background = static_image({.bitmap = wex::kBmpElevatorBackground,
                                                .position = {0, 0},
                                                .flags = kImageTransparent,
                                                .link = ElevatorChain::link<elevator_background>(&elevator_gauge)});

Needle elevator_needle = dial_needle({.bitmap = wex::kBmpElevatorNeedle,
                                      .token = token::elevator_trim,
                                      .callback = elevator_trim_needle_value,
                                      .link = ElevatorChain::link<elevator_needle>(&elevator_gauge)});

// [SECTION] Mouse rectangles

auto elevator_mouse = mouse_list(0xab54, kMouseFrame);

// [SECTION] Header

GaugeHeader elevator_gauge = gauge_header("WEXElevator", ElevatorChain::element_list, elevator_mouse.data());
