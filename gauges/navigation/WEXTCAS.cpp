// WEXTCAS — the traffic display: a bezel whose screen shows the page of the
// last button pressed. The pages are pictures; nothing is read or sent.
#include "gauges/navigation/annunciators.h"
#include "module/gauge.h"

// [SECTION] State

uint32_t tcas_mode = 0;  // standby at load

// [SECTION] Callbacks and handlers

double WEX_CALL tcas_mode_frame(ElementHeader*) { return static_cast<double>(tcas_mode); }

int32_t WEX_CALL tcas_set_mode_0(uint32_t, uint32_t) {
    tcas_mode = 0;
    return 1;
}

int32_t WEX_CALL tcas_set_mode_1(uint32_t, uint32_t) {
    tcas_mode = 1;
    return 1;
}

int32_t WEX_CALL tcas_set_mode_2(uint32_t, uint32_t) {
    tcas_mode = 2;
    return 1;
}

int32_t WEX_CALL tcas_set_mode_3(uint32_t, uint32_t) {
    tcas_mode = 3;
    return 1;
}

// [SECTION] Elements (drawing order: background first)

using TcasChain = ElementChain<tcas_bezel, tcas_screen>;

StaticImage tcas_bezel = static_image({.bitmap = wex::kBmpTcasBezel,
                                       .position = {0, 0},
                                       .flags = kImageTransparent,
                                       .link = TcasChain::link<tcas_bezel>(&tcas_gauge)});

// Page 0 is all black: the bezel's standby page shows through.
Icon tcas_screen = icon({.bitmap = wex::kBmpTcasPage0,
                         .position = kTcasScreen,
                         .frames = 4,
                         .token = token::none,
                         .flags = kImageNeedle,
                         .callback = tcas_mode_frame,
                         .link = TcasChain::link<tcas_screen>(&tcas_gauge)});

// [SECTION] Mouse rectangles
//
// Single clicks: a button held down selects its page once.

auto tcas_mouse =
    mouse_list(0xaa65, kMouseFrame, mouse_handler(kTcasButtons[0], kCursorHand, kMouseLeftSingle, tcas_set_mode_0),
               mouse_handler(kTcasButtons[1], kCursorHand, kMouseLeftSingle, tcas_set_mode_1),
               mouse_handler(kTcasButtons[2], kCursorHand, kMouseLeftSingle, tcas_set_mode_2),
               mouse_handler(kTcasButtons[3], kCursorHand, kMouseLeftSingle, tcas_set_mode_3));

// [SECTION] Header

GaugeHeader tcas_gauge = gauge_header("WEXTCAS", TcasChain::element_list, tcas_mouse.data());
