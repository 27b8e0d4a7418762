// WEX_NAV2 — the second navigation receiver's control head, built like
// WEX_NAV1 (whose nav_frequency_text it shares) but without a gauge callback:
// it sends nothing but what its buttons send. The TACAN head moves the same
// receiver, so its transfer event is this head's.
#include "gauges/heads/heads.h"
#include "module/gauge.h"

// [SECTION] Handlers

int32_t WEX_CALL nav2_whole_down(uint32_t, uint32_t) {
    // Nothing is stored in this module. The standby line shows the new whole part once the
    // simulator's nav2_standby_frequency word has changed, so there is no copy here to keep in
    // step.
    trigger_key_event(event::nav2_standby_whole_down, 1);
    return 1;
}

int32_t WEX_CALL nav2_whole_up(uint32_t, uint32_t) {
    trigger_key_event(event::nav2_standby_whole_up, 1);
    return 1;
}

// Steps the two digits after the point, through a separate event from the whole-number buttons.
int32_t WEX_CALL nav2_fraction_down(uint32_t, uint32_t) {
    trigger_key_event(event::nav2_standby_fraction_down, 1);
    return 1;
}

int32_t WEX_CALL nav2_fraction_up(uint32_t, uint32_t) {
    trigger_key_event(event::nav2_standby_fraction_up, 1);
    return 1;
}

// The one handler here that touches the active frequency. It moves no digits itself: both lines
// follow because they read separate simulator words. It passes 0 with its event, where the four
// tuning handlers pass 1.
int32_t WEX_CALL nav2_transfer(uint32_t, uint32_t) {
    trigger_key_event(event::nav2_swap, 0);
    return 1;
}

// [SECTION] Elements (drawing order: background first)

using Nav2Chain = ElementChain<nav2_background, nav2_active_line, nav2_standby_line>;

// The link takes the element's own name as its template argument, so a record copied from this one
// needs its link changed too. Nav2Chain, not the order of definitions, puts this picture beneath
// the digits.
StaticImage nav2_background = static_image({.bitmap = wex::kBmpNav2Background,
                                            .position = {0, 0},
                                            .flags = kImageTransparent,
                                            .link = Nav2Chain::link<nav2_background>(&nav2_gauge)});

// nav_frequency_text reads the element's first variable, so the frequency must stay first in
// tokens, ahead of the lighting. Six characters fit the whole text: the word 0x0800 becomes
// "108.00".
StringElement nav2_active_line = readout({.position = {55, 60},
                                          .box = {280, 80},
                                          .tokens = {token::nav2_active_frequency, token::readout_lighting, 0},
                                          .char_count = 6,
                                          .colour = kNavDigits,
                                          .callback = nav_frequency_text,
                                          .link = Nav2Chain::link<nav2_active_line>(&nav2_gauge)});

// The callback is shared with the active line; the first token alone makes this the standby
// display. The active box covers 60 to 140 vertically and this one starts at 145, so the two do
// not overlap.
StringElement nav2_standby_line = readout({.position = {55, 145},
                                           .box = {280, 80},
                                           .tokens = {token::nav2_standby_frequency, token::readout_lighting, 0},
                                           .char_count = 6,
                                           .colour = kNavDigits,
                                           .callback = nav_frequency_text,
                                           .link = Nav2Chain::link<nav2_standby_line>(&nav2_gauge)});

// [SECTION] Mouse rectangles (as WEX_NAV1's)

std::array<MouseRect, 10> nav2_mouse =
    mouse_list(0xa717, kMouseFrame,
               mouse_handler({86, 222, 100, 30}, kCursorDownArrow, kMouseLeftSingle, nav2_whole_down),
               mouse_handler({86, 186, 100, 30}, kCursorUpArrow, kMouseLeftSingle, nav2_whole_up),
               mouse_handler({239, 222, 100, 30}, kCursorDownArrow, kMouseLeftSingle, nav2_fraction_down),
               mouse_handler({239, 186, 100, 30}, kCursorUpArrow, kMouseLeftSingle, nav2_fraction_up),
               mouse_handler({353, 84, 97, 124}, kCursorHand, kMouseLeftSingle, nav2_transfer));

// [SECTION] Header

GaugeHeader nav2_gauge = gauge_header("WEX_NAV2", Nav2Chain::element_list, nav2_mouse.data());
