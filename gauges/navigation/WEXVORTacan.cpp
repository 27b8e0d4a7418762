// WEXVORTacan — the HSI's navigation source selector: one button whose legends,
// VOR ILS above and VOR2 below, light in turn at each click. It owns
// `hsi_source`, the only state one gauge of the module shares with another:
// the HSI reads it in its callbacks and CRS knob handlers.
#include "gauges/navigation/navigation.h"
#include "module/gauge.h"

// [SECTION] State

int32_t vor_tacan_state = 0;
int32_t hsi_source = 0;

// [SECTION] Callbacks and handlers

double WEX_CALL vor_tacan_frame(ElementHeader*) { return static_cast<double>(static_cast<uint32_t>(vor_tacan_state)); }

int32_t WEX_CALL vor_tacan_click(uint32_t, uint32_t) {
    vor_tacan_state = vor_tacan_state == 0 ? 1 : 0;
    hsi_source = vor_tacan_state;
    return 1;
}

// [SECTION] Elements (drawing order: background first)

using VorTacanChain = ElementChain<vor_tacan_background, vor_tacan_button>;

StaticImage vor_tacan_background = static_image({.bitmap = wex::kBmpVorTacanBackground,
                                                 .position = {0, 0},
                                                 .flags = kImageTransparent,
                                                 .link = VorTacanChain::link<vor_tacan_background>(&vor_tacan_gauge)});

// Frame 0: VOR ILS lit; frame 1: VOR2 lit.
Icon vor_tacan_button = icon({.bitmap = wex::kBmpVorTacanVorIlsLit,
                              .position = {0, 0},
                              .frames = 2,
                              .flags = kImageNeedle,
                              .callback = vor_tacan_frame,
                              .link = VorTacanChain::link<vor_tacan_button>(&vor_tacan_gauge)});

// [SECTION] Mouse rectangles

auto vor_tacan_mouse =
    mouse_list(0xab36, kMouseFrame, mouse_handler({0, 0, 198, 198}, kCursorHand, kMouseLeftSingle, vor_tacan_click));

// [SECTION] Header

GaugeHeader vor_tacan_gauge = gauge_header("WEXVORTacan", VorTacanChain::element_list, vor_tacan_mouse.data());
