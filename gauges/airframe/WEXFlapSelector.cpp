// WEXFlapSelector — the flap lever: three click areas along the slot send the
// flap command and draw the lever there at once; the drawn lever then follows
// the simulator's lever whenever it stands exactly on a detent.
#include "gauges/airframe/airframe.h"
#include "module/gauge.h"

// [SECTION] State

ModuleVar flap_lever_var = module_var(token::flap_lever);
double flap_selector_frame = 0;  // 0 UP, 1 MID, 2 DOWN

// [SECTION] Tables
//
// The lever's detents and the frames that draw the lever on them.

namespace {
struct Detent {
    double lever;
    double frame;
};
constexpr Detent kDetents[3] = {{0, 0}, {8192, 1}, {16384, 2}};
}  // namespace

// [SECTION] Callbacks and handlers

// Exact comparisons: between detents (and for NaN) the lever keeps the frame it
// showed, the last one a click or a detent set. -0 counts as the UP detent.
double WEX_CALL flap_selector_frame_value(ElementHeader*) {
    lookup_var(&flap_lever_var);
    const double v = var_double(flap_lever_var);
    for (const Detent& d : kDetents)
        if (v == d.lever) flap_selector_frame = d.frame;
    return flap_selector_frame;
}

int32_t WEX_CALL flap_button_up(uint32_t, uint32_t) {
    trigger_key_event(event::flaps_up, 0);
    flap_selector_frame = 0;
    return 1;
}

int32_t WEX_CALL flap_button_mid(uint32_t, uint32_t) {
    trigger_key_event(event::flaps_mid, 0);
    flap_selector_frame = 1;
    return 1;
}

int32_t WEX_CALL flap_button_down(uint32_t, uint32_t) {
    trigger_key_event(event::flaps_down, 0);
    flap_selector_frame = 2;
    return 1;
}

// [SECTION] Elements (drawing order: background first)

using FlapSelectorChain = ElementChain<flap_selector_background, flap_selector_lever>;

StaticImage flap_selector_background =
    static_image({.bitmap = wex::kBmpFlapSelectorBackground,
                  .position = {0, 0},
                  .flags = kImageTransparent,
                  .link = FlapSelectorChain::link<flap_selector_background>(&flap_selector_gauge)});

Icon flap_selector_lever = icon({.bitmap = wex::kBmpFlapSelectorUp,
                                 .position = {0, 0},
                                 .frames = 3,
                                 .token = token::none,
                                 .flags = kImageOverlay,
                                 .callback = flap_selector_frame_value,
                                 .link = FlapSelectorChain::link<flap_selector_lever>(&flap_selector_gauge)});

// [SECTION] Mouse rectangles

auto flap_selector_mouse =
    mouse_list(0xab7d, Size{44, 94}, mouse_handler(kFlapAreas[0], kCursorHand, kMouseLeftSingle, flap_button_up),
               mouse_handler(kFlapAreas[1], kCursorHand, kMouseLeftSingle, flap_button_mid),
               mouse_handler(kFlapAreas[2], kCursorHand, kMouseLeftSingle, flap_button_down));

// [SECTION] Header

GaugeHeader flap_selector_gauge =
    gauge_header("WEXFlapSelector", FlapSelectorChain::element_list, flap_selector_mouse.data());
