// WEX_NAV1 — the first navigation receiver's control head: the active
// frequency above, the standby below, four step buttons under the standby and
// the XFR/MEM switch. The head keeps no frequency: it shows the receiver's and
// tunes it by key events. The frequency text is shared with WEX_NAV2.
#include "gauges/heads/heads.h"
#include "module/gauge.h"

// [SECTION] State
//
// Read only by the gauge callback, which refreshes them itself.

ModuleVar nav1_active_var = module_var(token::nav1_active_frequency);
ModuleVar nav1_standby_var = module_var(token::nav1_standby_frequency);

// [SECTION] Callbacks

// "1%d%d.%d%d" from the word's four low digits, tens of megahertz first; the
// hundreds digit is always 1 and bits above the fourth digit play no part.
double WEX_CALL nav_frequency_text(ElementHeader* element) {
    const uint32_t word = static_cast<uint32_t>(string_var_int(element, 0));
    const uint32_t digits[4] = {(word >> 12) & 0xf, (word >> 8) & 0xf, (word >> 4) & 0xf, word & 0xf};
    write_digit_text(element_as<StringElement>(element), "1%d%d.%d%d"_format, digits, 4);
    return static_cast<double>(word);
}

// The simulator asks for the frequencies to be handed back once the gauge is
// up (service id 3): the active one first, then the standby one.
void WEX_CALL nav1_gauge_callback(GaugeHeader*, int32_t service_id, uint32_t) {
    if (service_id != 3) return;
    lookup_var(&nav1_active_var);
    trigger_key_event(event::nav1_active_set, static_cast<uint32_t>(var_int(nav1_active_var)));
    lookup_var(&nav1_standby_var);
    // Not a slip for nav1_standby_set: the head hands its standby word to the
    // second receiver's standby (0x10393, the event the TACAN head tunes that
    // receiver with too). Panels and the simulator rely on this exact pair of
    // events in this order, so the event stays as the head has always sent it.
    trigger_key_event(event::nav2_standby_set, static_cast<uint32_t>(var_int(nav1_standby_var)));
}

// [SECTION] Handlers

int32_t WEX_CALL nav1_whole_down(uint32_t, uint32_t) {
    trigger_key_event(event::nav1_standby_whole_down, 1);
    return 1;
}

int32_t WEX_CALL nav1_whole_up(uint32_t, uint32_t) {
    trigger_key_event(event::nav1_standby_whole_up, 1);
    return 1;
}

int32_t WEX_CALL nav1_fraction_down(uint32_t, uint32_t) {
    trigger_key_event(event::nav1_standby_fraction_down, 1);
    return 1;
}

int32_t WEX_CALL nav1_fraction_up(uint32_t, uint32_t) {
    trigger_key_event(event::nav1_standby_fraction_up, 1);
    return 1;
}

int32_t WEX_CALL nav1_transfer(uint32_t, uint32_t) {
    trigger_key_event(event::nav1_swap, 0);
    return 1;
}

// [SECTION] Elements (drawing order: background first)

using Nav1Chain = ElementChain<nav1_background, nav1_active_line, nav1_standby_line>;

StaticImage nav1_background = static_image({.bitmap = wex::kBmpNav1Background,
                                            .position = {0, 0},
                                            .flags = kImageTransparent,
                                            .link = Nav1Chain::link<nav1_background>(&nav1_gauge)});

StringElement nav1_active_line = readout({.position = {55, 60},
                                          .box = {280, 80},
                                          .tokens = {token::nav1_active_frequency, token::readout_lighting, 0},
                                          .char_count = 6,
                                          .colour = kNavDigits,
                                          .callback = nav_frequency_text,
                                          .link = Nav1Chain::link<nav1_active_line>(&nav1_gauge)});

StringElement nav1_standby_line = readout({.position = {55, 145},
                                           .box = {280, 80},
                                           .tokens = {token::nav1_standby_frequency, token::readout_lighting, 0},
                                           .char_count = 6,
                                           .colour = kNavDigits,
                                           .callback = nav_frequency_text,
                                           .link = Nav1Chain::link<nav1_standby_line>(&nav1_gauge)});

// [SECTION] Mouse rectangles
//
// Up spots across the standby line, down spots just below it; whole megahertz
// on the left, the fraction on the right; the XFR/MEM switch beside both lines.

std::array<MouseRect, 10> nav1_mouse =
    mouse_list(0xa715, kMouseFrame,
               mouse_handler({86, 222, 100, 30}, kCursorDownArrow, kMouseLeftSingle, nav1_whole_down),
               mouse_handler({86, 186, 100, 30}, kCursorUpArrow, kMouseLeftSingle, nav1_whole_up),
               mouse_handler({239, 222, 100, 30}, kCursorDownArrow, kMouseLeftSingle, nav1_fraction_down),
               mouse_handler({239, 186, 100, 30}, kCursorUpArrow, kMouseLeftSingle, nav1_fraction_up),
               mouse_handler({353, 84, 97, 124}, kCursorHand, kMouseLeftSingle, nav1_transfer));

// [SECTION] Header

GaugeHeader nav1_gauge = gauge_header("WEX_NAV1", Nav1Chain::element_list, nav1_mouse.data(), nav1_gauge_callback);
