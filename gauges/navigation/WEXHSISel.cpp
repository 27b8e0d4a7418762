// WEXHSISel — the HSI SEL button: a lamp lettered HSI SEL that each click turns
// off or on. Nothing else in the module reads it.
#include "gauges/navigation/navigation.h"
#include "module/gauge.h"

// [SECTION] State

int32_t hsi_sel_state = 0;

// [SECTION] Callbacks and handlers

double WEX_CALL hsi_sel_frame(ElementHeader*) { return static_cast<double>(static_cast<uint32_t>(hsi_sel_state)); }

int32_t WEX_CALL hsi_sel_click(uint32_t, uint32_t) {
    hsi_sel_state = hsi_sel_state == 0 ? 1 : 0;
    return 1;
}

// [SECTION] Elements (drawing order: background first)

using HsiSelChain = ElementChain<hsi_sel_background, hsi_sel_button>;

StaticImage hsi_sel_background = static_image({.bitmap = wex::kBmpHsiSelBackground,
                                               .position = {0, 0},
                                               .flags = kImageTransparent,
                                               .link = HsiSelChain::link<hsi_sel_background>(&hsi_sel_gauge)});

// Frame 0: lit; frame 1: unlit.
Icon hsi_sel_button = icon({.bitmap = wex::kBmpHsiSelLit,
                            .position = {0, 0},
                            .frames = 2,
                            .flags = kImageNeedle,
                            .callback = hsi_sel_frame,
                            .link = HsiSelChain::link<hsi_sel_button>(&hsi_sel_gauge)});

// [SECTION] Mouse rectangles

auto hsi_sel_mouse =
    mouse_list(0xab36, kMouseFrame, mouse_handler({0, 0, 198, 198}, kCursorHand, kMouseLeftSingle, hsi_sel_click));

// [SECTION] Header

GaugeHeader hsi_sel_gauge = gauge_header("WEXHSISel", HsiSelChain::element_list, hsi_sel_mouse.data());
