// WEXTacan — the TACAN control head: the active channel above, the standby
// below, each a channel number and the mode letter X or Y. The head keeps the
// channels itself and moves the second receiver's standby frequency along
// with them, one 50 kHz step event per half channel: channels 17X to 59Y pair
// with 108.00 to 112.25 MHz and 70X to 126Y with 112.30 to 117.95 MHz,
// consecutive half channels 50 kHz apart, so the channels 60 to 69 that have
// no frequency are jumped over and the ends wrap with no event of their own.
#include "gauges/heads/heads.h"
#include "module/gauge.h"

// [SECTION] State
//
// Between calls each channel lies in 17 to 59 or 70 to 126. A mode is tested
// only for X (0); anything else is Y.

int32_t tacan_active_channel = 17;
int32_t tacan_active_mode = 0;
int32_t tacan_standby_channel = 17;
int32_t tacan_standby_mode = 0;

// [SECTION] Callbacks

namespace {
double channel_text(ElementHeader* element, int32_t channel, int32_t mode) {
    write_text(element_as<StringElement>(element), mode == 0 ? "%3dX"_format : "%3dY"_format, channel);
    // The first variable is none and reads 0; the text does not come from it.
    return static_cast<double>(static_cast<uint32_t>(string_var_int(element, 0)));
}
}  // namespace

double WEX_CALL tacan_active_text(ElementHeader* element) {
    return channel_text(element, tacan_active_channel, tacan_active_mode);
}

double WEX_CALL tacan_standby_text(ElementHeader* element) {
    return channel_text(element, tacan_standby_channel, tacan_standby_mode);
}

// Both of the receiver's frequencies to 108.00 MHz, the frequency of channel
// 17X where the channels start: standby set and exchanged, twice. The channels
// themselves stay as they are.
void WEX_CALL tacan_gauge_callback(GaugeHeader*, int32_t service_id, uint32_t) {
    if (service_id != 3) return;
    trigger_key_event(event::nav2_standby_set, kTacanStartFrequency);
    trigger_key_event(event::nav2_swap, 0);
    trigger_key_event(event::nav2_standby_set, kTacanStartFrequency);
    trigger_key_event(event::nav2_swap, 0);
}

// [SECTION] Handlers
//
// The step events go out before the wrap at either end is tested: the wrap and
// the jump over 60 to 69 add no event, a half step always sends one and a
// whole step two.

int32_t WEX_CALL tacan_half_step_up(uint32_t, uint32_t) {
    if (tacan_standby_mode == 0) {
        tacan_standby_mode = 1;
    } else {
        ++tacan_standby_channel;
        if (tacan_standby_channel == 60) tacan_standby_channel = 70;
        tacan_standby_mode = 0;
    }
    trigger_key_event(event::nav2_standby_50khz_up, 0);
    if (tacan_standby_channel > 126) tacan_standby_channel = 17;
    return 1;
}

int32_t WEX_CALL tacan_channel_up(uint32_t, uint32_t) {
    ++tacan_standby_channel;
    if (tacan_standby_channel == 60) tacan_standby_channel = 70;
    trigger_key_event(event::nav2_standby_50khz_up, 0);
    trigger_key_event(event::nav2_standby_50khz_up, 0);
    if (tacan_standby_channel > 126) tacan_standby_channel = 17;
    return 1;
}

int32_t WEX_CALL tacan_channel_down(uint32_t, uint32_t) {
    --tacan_standby_channel;
    if (tacan_standby_channel == 69) tacan_standby_channel = 59;
    trigger_key_event(event::nav2_standby_50khz_down, 0);
    trigger_key_event(event::nav2_standby_50khz_down, 0);
    if (tacan_standby_channel < 17) tacan_standby_channel = 126;
    return 1;
}

int32_t WEX_CALL tacan_half_step_down(uint32_t, uint32_t) {
    if (tacan_standby_mode == 0) {
        tacan_standby_mode = 1;
        --tacan_standby_channel;
        if (tacan_standby_channel == 69) tacan_standby_channel = 59;
    } else {
        tacan_standby_mode = 0;
    }
    trigger_key_event(event::nav2_standby_50khz_down, 0);
    if (tacan_standby_channel < 17) tacan_standby_channel = 126;
    return 1;
}

int32_t WEX_CALL tacan_transfer(uint32_t, uint32_t) {
    const int32_t channel = tacan_active_channel;
    tacan_active_channel = tacan_standby_channel;
    tacan_standby_channel = channel;
    const int32_t mode = tacan_active_mode;
    tacan_active_mode = tacan_standby_mode;
    tacan_standby_mode = mode;
    trigger_key_event(event::nav2_swap, 0);
    return 1;
}

// [SECTION] Elements (drawing order: background first)

using TacanChain = ElementChain<tacan_background, tacan_active_line, tacan_standby_line>;

StaticImage tacan_background = static_image({.bitmap = wex::kBmpTacanBackground,
                                             .position = {0, 0},
                                             .flags = kImageTransparent,
                                             .link = TacanChain::link<tacan_background>(&tacan_gauge)});

StringElement tacan_active_line = readout({.position = {182, 80},
                                           .box = {150, 60},
                                           .tokens = {0, token::readout_lighting, 0},
                                           .char_count = 4,
                                           .colour = kTacanDigits,
                                           .callback = tacan_active_text,
                                           .link = TacanChain::link<tacan_active_line>(&tacan_gauge)});

StringElement tacan_standby_line = readout({.position = {182, 140},
                                            .box = {150, 60},
                                            .tokens = {0, token::readout_lighting, 0},
                                            .char_count = 4,
                                            .colour = kTacanDigits,
                                            .callback = tacan_standby_text,
                                            .link = TacanChain::link<tacan_standby_line>(&tacan_gauge)});

// [SECTION] Mouse rectangles
//
// Under the window, framed by the face's two bracket marks: whole channels on
// the narrow pair (down left, up right), half channels on the wide pair; the
// transfer toggle at the lower left. All repeat while held.

std::array<MouseRect, 10> tacan_mouse =
    mouse_list(0xa715, kMouseFrame,
               mouse_handler({299, 220, 36, 33}, kCursorUpArrow, kMouseLeftRepeat, tacan_half_step_up),
               mouse_handler({230, 219, 24, 33}, kCursorUpArrow, kMouseLeftRepeat, tacan_channel_up),
               mouse_handler({265, 220, 36, 33}, kCursorDownArrow, kMouseLeftRepeat, tacan_half_step_down),
               mouse_handler({204, 220, 24, 33}, kCursorDownArrow, kMouseLeftRepeat, tacan_channel_down),
               mouse_handler({61, 300, 47, 56}, kCursorHand, kMouseLeftRepeat, tacan_transfer));

// [SECTION] Header

GaugeHeader tacan_gauge = gauge_header("WEXTacan", TacanChain::element_list, tacan_mouse.data(), tacan_gauge_callback);
