// WEXADF — the ADF receiver's control head: the frequency in kilohertz with
// one decimal, as the thousands digit, the hundreds-tens-units group with its
// point and the tenths digit, from the simulator's two ADF frequency words.
// The head keeps nothing and has no handler: each of its eight hot spots
// carries a key event that the simulator sends itself.
#include "gauges/heads/heads.h"
#include "module/gauge.h"

// [SECTION] Callbacks
//
// Token 16's word holds hundreds, tens and units of kilohertz in its three low
// digits; token 18's the thousands in bits 8 to 11 and the tenths in bits 0 to
// 3. Nothing else in either word is shown.

double WEX_CALL adf_frequency_text(ElementHeader* element) {
    const uint32_t word = static_cast<uint32_t>(string_var_int(element, 0));
    const uint32_t digits[3] = {(word >> 8) & 0xf, (word >> 4) & 0xf, word & 0xf};
    write_digit_text(element_as<StringElement>(element), "%d%d%d."_format, digits, 3);
    return static_cast<double>(word);
}

double WEX_CALL adf_thousands_text(ElementHeader* element) {
    const uint32_t word = static_cast<uint32_t>(string_var_int(element, 0));
    const uint32_t digit = (word >> 8) & 0xf;
    write_digit_text(element_as<StringElement>(element), "%d"_format, &digit, 1);
    return static_cast<double>(word);
}

// Reads its third variable (token 18); the first two are there for the
// simulator and are not read.
double WEX_CALL adf_tenths_text(ElementHeader* element) {
    const uint32_t word = static_cast<uint32_t>(string_var_int(element, 2));
    const uint32_t digit = word & 0xf;
    write_digit_text(element_as<StringElement>(element), "%d"_format, &digit, 1);
    return static_cast<double>(word);
}

// [SECTION] Elements (drawing order: background first)
//
// The three boxes side by side on one line: thousands (x 55 to 100), the group
// with its point (102 to 289), tenths (290 to 335).

using AdfChain = ElementChain<adf_background, adf_frequency_line, adf_thousands_digit, adf_tenths_digit>;

StaticImage adf_background = static_image({.bitmap = wex::kBmpAdfBackground,
                                           .position = {0, 0},
                                           .flags = kImageTransparent,
                                           .link = AdfChain::link<adf_background>(&adf_gauge)});

StringElement adf_frequency_line = readout({.position = {102, 145},
                                            .box = {188, 80},
                                            .tokens = {token::adf_frequency, token::readout_lighting, 0},
                                            .char_count = 4,
                                            .colour = kNavDigits,
                                            .callback = adf_frequency_text,
                                            .link = AdfChain::link<adf_frequency_line>(&adf_gauge)});

StringElement adf_thousands_digit = readout({.position = {55, 145},
                                             .box = {46, 80},
                                             .tokens = {token::adf_frequency_extension, token::readout_lighting, 0},
                                             .char_count = 1,
                                             .colour = kNavDigits,
                                             .callback = adf_thousands_text,
                                             .link = AdfChain::link<adf_thousands_digit>(&adf_gauge)});

StringElement adf_tenths_digit =
    readout({.position = {290, 145},
             .box = {46, 80},
             .tokens = {token::airspeed, token::adf_frequency, token::adf_frequency_extension},
             .char_count = 1,
             .colour = kNavDigits,
             .callback = adf_tenths_text,
             .link = AdfChain::link<adf_tenths_digit>(&adf_gauge)});

// [SECTION] Mouse rectangles
//
// Up spots in the row at y 200, down spots at y 240; by column the hundreds,
// tens and units under the group and the tenths under its digit. Each repeats
// while held.

std::array<MouseRect, 13> adf_mouse =
    mouse_list(0xaa56, kMouseFrame,
               mouse_event({300, 200, 40, 40}, kCursorUpArrow, kMouseLeftRepeat, event::adf_tenths_up),
               mouse_event({200, 200, 40, 40}, kCursorUpArrow, kMouseLeftRepeat, event::adf_units_up),
               mouse_event({140, 200, 40, 40}, kCursorUpArrow, kMouseLeftRepeat, event::adf_tens_up),
               mouse_event({80, 200, 40, 40}, kCursorUpArrow, kMouseLeftRepeat, event::adf_hundreds_up),
               mouse_event({300, 240, 40, 40}, kCursorDownArrow, kMouseLeftRepeat, event::adf_tenths_down),
               mouse_event({200, 240, 40, 40}, kCursorDownArrow, kMouseLeftRepeat, event::adf_units_down),
               mouse_event({140, 240, 40, 40}, kCursorDownArrow, kMouseLeftRepeat, event::adf_tens_down),
               mouse_event({80, 240, 40, 40}, kCursorDownArrow, kMouseLeftRepeat, event::adf_hundreds_down));

// [SECTION] Header

GaugeHeader adf_gauge = gauge_header("WEXADF", AdfChain::element_list, adf_mouse.data());
