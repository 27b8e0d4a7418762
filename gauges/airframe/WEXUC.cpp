// WEXUC — the U/C key: lit red while a leg is not down and locked at low speed.
#include "gauges/airframe/airframe.h"
#include "module/gauge.h"

// [SECTION] State
//
// Looked up in this order. The third record carries the second leg's token
// again: it is tested like the legs and adds nothing, and keeps the module's
// lookups as they always were.

ModuleVar uc_gear_var_1 = module_var(token::gear_left);
ModuleVar uc_gear_var_2 = module_var(token::gear_right);
ModuleVar uc_gear_var_3 = module_var(token::gear_right);
ModuleVar uc_inhibit_var = module_var(token::gear_warning_speed);

// [SECTION] Callbacks

// Strict comparisons: a leg at exactly 16383 is down, a speed of exactly 152
// keeps the light off. The icon's own variable is not read.
double WEX_CALL undercarriage_light_value(ElementHeader*) {
    lookup_var(&uc_gear_var_1);
    lookup_var(&uc_gear_var_2);
    lookup_var(&uc_gear_var_3);
    lookup_var(&uc_inhibit_var);
    const bool leg_not_down = var_double(uc_gear_var_1) < kGearDownAndLocked ||
                              var_double(uc_gear_var_2) < kGearDownAndLocked ||
                              var_double(uc_gear_var_3) < kGearDownAndLocked;
    if (!leg_not_down) return 0;
    return var_double(uc_inhibit_var) < kGearWarningBelow ? 1 : 0;
}

// [SECTION] Elements (drawing order: background first)

using UcChain = ElementChain<uc_background, uc_light>;

StaticImage uc_background = static_image({.bitmap = wex::kBmpUcBackground,
                                          .position = {0, 0},
                                          .flags = kImageTransparent,
                                          .link = UcChain::link<uc_background>(&uc_gauge)});

Icon uc_light = icon({.bitmap = wex::kBmpUcLightOff,
                      .position = {0, 0},
                      .frames = 2,
                      .token = token::air_brake,
                      .flags = kImageNeedle,
                      .callback = undercarriage_light_value,
                      .link = UcChain::link<uc_light>(&uc_gauge)});

// [SECTION] Mouse rectangles

auto uc_mouse = mouse_list(0xab31, kMouseFrame);

// [SECTION] Header

GaugeHeader uc_gauge = gauge_header("WEXUC", UcChain::element_list, uc_mouse.data());
