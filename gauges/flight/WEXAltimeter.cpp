// WEXAltimeter — the drum-pointer altimeter: a pointer turning once per 1,000 ft,
// three counter drums (hundreds scrolling, thousands and ten-thousands stepping
// with a roll over the last 100 ft), and the barometric-setting window whose knob
// sends key events the simulator carries out itself.
//
// The drums and the pointer share two values within one update. That only works
// because the simulator updates the chain in order: the hundreds drum writes
// altimeter_hundreds before the thousands drum, the ten-thousands drum and the
// pointer read it, and the thousands drum writes altimeter_rolling before the
// ten-thousands drum reads it.
#include "gauges/flight/flight.h"
#include "module/gauge.h"

// [SECTION] State

uint32_t altimeter_hundreds = 0;
uint32_t altimeter_rolling = 0;

ModuleVar altimeter_altitude = module_var(token::altitude);

// [SECTION] Callbacks

namespace {

// The altitude in whole feet, truncated toward zero. Below 0 ft the instrument
// has nothing sensible to show on its drums (read as unsigned, -5 ft would put
// them on 4,294,967,291 ft), so a negative reading is reported apart: the drums
// then hold at zero and only the pointer goes on below the zero mark.
struct Altitude {
    bool below_zero;
    uint32_t feet;      // valid when !below_zero
    uint32_t hundreds;  // feet beyond whole thousands, counted downward below zero
};

Altitude altimeter_read() {
    lookup_var(&altimeter_altitude);
    const double value = var_double(altimeter_altitude);
    const int32_t whole = to_i32(value);
    if (whole < 0) {
        // -1 ft is 999 ft beyond -1,000; computed without negating INT32_MIN.
        const uint32_t below = static_cast<uint32_t>(-(whole + 1));
        return Altitude{true, 0, 999u - below % 1000u};
    }
    const uint32_t feet = to_u32(value);
    return Altitude{false, feet, feet - (feet / 1000u) * 1000u};
}

}  // namespace

// The drums' x range is 0 to 0, so they never move sideways whatever this is.
double WEX_CALL altimeter_drum_x(ElementHeader*) { return 1.0; }

// 1,000 at 0 ft centres the lower 0 in the window; each foot scrolls the strip up.
double WEX_CALL altimeter_hundreds_drum(ElementHeader*) {
    const Altitude a = altimeter_read();
    altimeter_hundreds = a.hundreds;
    if (a.below_zero) return 1000.0;
    return static_cast<double>(1000u - altimeter_hundreds);
}

// Centres digit d, or rolls from d toward d + 1 over the last 99 ft of a thousand.
double WEX_CALL altimeter_thousands_drum(ElementHeader*) {
    const Altitude a = altimeter_read();
    if (a.below_zero) {
        altimeter_rolling = 0;
        return 10000.0;
    }
    const uint32_t d = (a.feet - (a.feet / 10000u) * 10000u) / 1000u;
    if (altimeter_hundreds > 900u) {
        altimeter_rolling = 1;
        return static_cast<double>(10000u - (d * 1000u + (altimeter_hundreds - 900u) * 10u));
    }
    altimeter_rolling = 0;
    return static_cast<double>((10u - d) * 1000u);
}

// Below 10,000 ft (e = 0) this shows the hatched block. It rolls only on the way
// to 10,000, 20,000, 30,000 and 40,000 ft; higher changes are plain steps.
double WEX_CALL altimeter_ten_thousands_drum(ElementHeader*) {
    const Altitude a = altimeter_read();
    if (a.below_zero) return 10000.0;
    const uint32_t f = a.feet;
    const uint32_t e = f / 10000u;
    const bool near_roll = (f > 9000u && f < 10005u) || (f > 19000u && f < 20005u) || (f > 29000u && f < 30005u) ||
                           (f > 39000u && f < 40005u);
    if (altimeter_rolling == 1 && near_roll) {
        return static_cast<double>(10000u - (e * 1000u + (altimeter_hundreds - 900u) * 10u));
    }
    // In doubles: above 100,000 ft an unsigned 10 - e would wrap to a huge value.
    return (10.0 - static_cast<double>(e)) * 1000.0;
}

// One turn per 1,000 ft, 12 o'clock on every whole thousand.
double WEX_CALL altimeter_pointer_value(ElementHeader*) { return altimeter_hundreds * 0.36; }

// Truncated, not rounded: 29.99 shows 29.
double WEX_CALL altimeter_baro_text(ElementHeader* element) {
    const int32_t n = to_i32(string_var(element, 0));
    write_text(element_as<StringElement>(element), "%d"_format, n);
    return static_cast<double>(n);
}

// [SECTION] Elements (drawing order: background first)

using AltimeterChain = ElementChain<altimeter_background, altimeter_drum_hundreds, altimeter_drum_thousands,
                                    altimeter_drum_ten_thousands, altimeter_baro, altimeter_pointer>;

StaticImage altimeter_background = static_image({.bitmap = wex::kBmpAltimeterBackground,
                                                 .position = {0, 0},
                                                 .flags = kImageTransparent,
                                                 .link = AltimeterChain::link<altimeter_background>(&altimeter_gauge)});

MovingImage altimeter_drum_hundreds =
    moving_image({.bitmap = wex::kBmpAltimeterHundredsDrum,
                  .position = {150, 159},
                  .x_token = token::none,
                  .x_range = {0, 0},
                  .x_callback = altimeter_drum_x,
                  .y_token = token::altitude,
                  .y_range = {0, 1000},
                  .y_callback = altimeter_hundreds_drum,
                  .flags = kImageOverlay,
                  .link = AltimeterChain::link<altimeter_drum_hundreds>(&altimeter_gauge)});

MovingImage altimeter_drum_thousands =
    moving_image({.bitmap = wex::kBmpAltimeterThousandsDrum,
                  .position = {113, 180},
                  .x_token = token::none,
                  .x_range = {0, 0},
                  .x_callback = altimeter_drum_x,
                  .y_token = token::altitude,
                  .y_range = {0, 10000},
                  .y_callback = altimeter_thousands_drum,
                  .flags = kImageOverlay,
                  .link = AltimeterChain::link<altimeter_drum_thousands>(&altimeter_gauge)});

MovingImage altimeter_drum_ten_thousands =
    moving_image({.bitmap = wex::kBmpAltimeterTenThousandsDrum,
                  .position = {77, 180},
                  .x_token = token::none,
                  .x_range = {0, 0},
                  .x_callback = altimeter_drum_x,
                  .y_token = token::altitude,
                  .y_range = {0, 10000},
                  .y_callback = altimeter_ten_thousands_drum,
                  .flags = kImageOverlay,
                  .link = AltimeterChain::link<altimeter_drum_ten_thousands>(&altimeter_gauge)});

StringElement altimeter_baro = string_element({.position = {205, 239},
                                               .box = {99, 34},
                                               .tokens = {token::altimeter_setting, token::readout_lighting, 0},
                                               .char_count = 4,
                                               .text_colour = 0xffffff,
                                               .background_colour = 0x000000,
                                               .highlight_colour = 0x5c5c5c,
                                               .font = "Tahoma",
                                               .font_weight = 700,
                                               .format_flags = kTextCentred,
                                               .flags = kImageText,
                                               .callback = altimeter_baro_text,
                                               .link = AltimeterChain::link<altimeter_baro>(&altimeter_gauge)});

Needle altimeter_pointer = needle({.bitmap = wex::kBmpAltimeterPointer,
                                   .position = {200, 200},
                                   .pivot = {7, 175},
                                   .token = token::none,
                                   .max_degrees_per_tick = 0,
                                   .flags = kImageOverlay,
                                   .callback = altimeter_pointer_value,
                                   .link = AltimeterChain::link<altimeter_pointer>(&altimeter_gauge)});

// [SECTION] Mouse rectangles — the barometric knob; the simulator sends the events.

auto altimeter_mouse =
    mouse_list(0xab07, kMouseFrame,
               mouse_event({29, 314, 26, 58}, kCursorDownArrow, kMouseLeftRepeat, event::altimeter_setting_down),
               mouse_event({60, 314, 26, 58}, kCursorUpArrow, kMouseLeftRepeat, event::altimeter_setting_up));

// [SECTION] Header

GaugeHeader altimeter_gauge = gauge_header("WEXAltimeter", AltimeterChain::element_list, altimeter_mouse.data());
