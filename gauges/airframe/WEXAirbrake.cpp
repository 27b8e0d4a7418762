// WEXAirbrake — the AIR BRAKE key: lit amber while the air brake is out; a click
// sends the air brake command, which the simulator carries out itself.
#include "gauges/airframe/airframe.h"
#include "module/gauge.h"

// [SECTION] Callbacks

// Any extension lights the key. A retracted value passes unchanged where it
// still selects the unlit frame (0, or -0.5); one that would select no frame
// (-1 or less, NaN) shows unlit.
double WEX_CALL airbrake_light_value(ElementHeader* element) {
    const double v = icon_var(element);
    if (v > 0) return 1;
    return selects_frame(v, 2) ? v : 0;
}

// [SECTION] Elements (drawing order: background first)

using AirbrakeChain = ElementChain<airbrake_background, airbrake_light>;

StaticImage airbrake_background = static_image({.bitmap = wex::kBmpAirbrakeBackground,
                                                .position = {0, 0},
                                                .flags = kImageTransparent,
                                                .link = AirbrakeChain::link<airbrake_background>(&airbrake_gauge)});

Icon airbrake_light = icon({.bitmap = wex::kBmpAirbrakeLightOff,
                            .position = {0, 0},
                            .frames = 2,
                            .token = token::air_brake,
                            .flags = kImageNeedle,
                            .callback = airbrake_light_value,
                            .link = AirbrakeChain::link<airbrake_light>(&airbrake_gauge)});

// [SECTION] Mouse rectangles

auto airbrake_mouse = mouse_list(0xab62, kMouseFrame,
                                 mouse_event({0, 0, 198, 198}, kCursorHand, kMouseLeftSingle, event::air_brake_toggle));

// [SECTION] Header

GaugeHeader airbrake_gauge = gauge_header("WEXAirbrake", AirbrakeChain::element_list, airbrake_mouse.data());
