// gauges/navigation/annunciators.h — the marker beacon lamp and the traffic
// display: their callbacks, handlers, state and elements, for the artwork and
// for the tests that drive them directly.
#pragma once

#include <cstdint>

#include "elements/build.h"
#include "elements/records.h"

// [SECTION] WEXMarker — frame 0 dark, 1 blue (outer), 2 amber (middle), 3 white (inner).

double WEX_CALL marker_lamp_frame(ElementHeader* element);

extern StaticImage marker_background;
extern Icon marker_lamp;
extern GaugeHeader marker_gauge;

// [SECTION] WEXTCAS — pages 0 standby (the bezel's own), 1 and 2 traffic, 3 self test.

extern uint32_t tcas_mode;  // the page shown, shared by every instance

double WEX_CALL tcas_mode_frame(ElementHeader* element);
int32_t WEX_CALL tcas_set_mode_0(uint32_t arg1, uint32_t arg2);
int32_t WEX_CALL tcas_set_mode_1(uint32_t arg1, uint32_t arg2);
int32_t WEX_CALL tcas_set_mode_2(uint32_t arg1, uint32_t arg2);
int32_t WEX_CALL tcas_set_mode_3(uint32_t arg1, uint32_t arg2);

extern StaticImage tcas_bezel;
extern Icon tcas_screen;
extern GaugeHeader tcas_gauge;

// The screen page's place on the bezel, and the four push buttons' click
// areas: left, lower left, lower right, right, selecting pages 0 to 3.
inline constexpr Point kTcasScreen{45, 43};
inline constexpr Box kTcasButtons[4] = {{23, 293, 30, 30}, {80, 352, 30, 30}, {292, 353, 30, 30}, {350, 296, 30, 30}};
