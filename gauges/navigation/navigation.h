// gauges/navigation/navigation.h — the navigation display: the HSI, its
// source-dependent callbacks, the source selector and the HSI SEL button. Their
// state, callbacks, handlers and elements, for the artwork (the pictures line up
// with the element positions) and for the tests that drive the callbacks
// directly.
//
// The HSI shows the receiver that `hsi_source` selects: 0 the first (VOR/ILS),
// any other value the second (VOR2). Only the selector writes it.
#pragma once

#include <cstdint>

#include "elements/records.h"
#include "sim/variable.h"

// [SECTION] WEXVORTacan and WEXHSISel — the selector and the button

extern int32_t vor_tacan_state;  // 0 VOR ILS lit, 1 VOR2 lit
extern int32_t hsi_source;       // always equal to vor_tacan_state
extern int32_t hsi_sel_state;    // 0 lit, 1 unlit; nothing else reads it

double WEX_CALL vor_tacan_frame(ElementHeader* element);
double WEX_CALL hsi_sel_frame(ElementHeader* element);
int32_t WEX_CALL vor_tacan_click(uint32_t arg1, uint32_t arg2);
int32_t WEX_CALL hsi_sel_click(uint32_t arg1, uint32_t arg2);

extern StaticImage vor_tacan_background;
extern Icon vor_tacan_button;
extern GaugeHeader vor_tacan_gauge;
extern StaticImage hsi_sel_background;
extern Icon hsi_sel_button;
extern GaugeHeader hsi_sel_gauge;

// [SECTION] WEXHSI — state

// The VOR 2 pointer's search while its receiver has no signal.
extern int32_t vor2_search_angle;       // whole degrees shown while searching
extern uint32_t vor2_search_armed;      // 1 while the awaited count is valid
extern uint32_t vor2_search_next_tick;  // tick counter value of the next step

// One record per token that the HSI's callbacks look up themselves, shared by
// every callback that reads that token and refreshed right before each read.
extern ModuleVar hsi_tick_counter;
extern ModuleVar hsi_heading;
extern ModuleVar hsi_nav1_signal;
extern ModuleVar hsi_nav2_signal;
extern ModuleVar hsi_nav1_bearing;
extern ModuleVar hsi_nav2_bearing;
extern ModuleVar hsi_nav1_course;
extern ModuleVar hsi_nav2_course;
extern ModuleVar hsi_nav1_deviation;
extern ModuleVar hsi_nav2_deviation;
extern ModuleVar hsi_nav1_to_from;
extern ModuleVar hsi_nav2_to_from;
extern ModuleVar hsi_glideslope;
extern ModuleVar hsi_glideslope_valid;

// [SECTION] WEXHSI — callbacks and handlers that do not depend on the source

// A summed angle moved by one whole turn away from zero (s >= 0: s + 360,
// otherwise s - 360); the needle points as s would.
double hsi_angle_fold(double s);

double WEX_CALL hsi_card_angle(ElementHeader* element);
double WEX_CALL hsi_heading_bug_angle(ElementHeader* element);
double WEX_CALL hsi_vor_pointer_angle(ElementHeader* element);
double WEX_CALL hsi_vor2_pointer_angle(ElementHeader* element);

int32_t WEX_CALL hsi_heading_down(uint32_t arg1, uint32_t arg2);
int32_t WEX_CALL hsi_heading_up(uint32_t arg1, uint32_t arg2);
int32_t WEX_CALL hsi_course_down(uint32_t arg1, uint32_t arg2);
int32_t WEX_CALL hsi_course_up(uint32_t arg1, uint32_t arg2);

// [SECTION] WEXHSI — the source-dependent callbacks

double WEX_CALL hsi_course_knob_angle(ElementHeader* element);
double WEX_CALL hsi_course_ring_angle(ElementHeader* element);
double WEX_CALL hsi_course_sprite_rotation(ElementHeader* element);
double WEX_CALL hsi_from_offset(ElementHeader* element);
double WEX_CALL hsi_to_offset(ElementHeader* element);
double WEX_CALL hsi_deviation_offset(ElementHeader* element);
double WEX_CALL hsi_glideslope_offset(ElementHeader* element);
double WEX_CALL hsi_course_text(ElementHeader* element);
double WEX_CALL hsi_distance_text(ElementHeader* element);
double WEX_CALL hsi_distance_tenths_text(ElementHeader* element);
double WEX_CALL hsi_nav_flag_frame(ElementHeader* element);
double WEX_CALL hsi_vert_flag_frame(ElementHeader* element);

// The readouts' limits: a course or a distance of 1000 or more shows the
// largest value the window holds, a negative course the smallest.
constexpr int32_t kHsiReadoutMax = 999;

// [SECTION] WEXHSI — geometry the artwork shares

constexpr int32_t kHsiCentreX = 201;  // the card's, ring's and pointers' pivot
constexpr int32_t kHsiCentreY = 211;
constexpr double kHsiDeviationPixels = 0.559055;  // per unit of course deviation
constexpr double kHsiGlideslopePixels = 0.51666;  // per unit of glideslope, from -120
constexpr int32_t kHsiGlideslopeX = 57;           // the glideslope pointer at offset 0
constexpr int32_t kHsiGlideslopeY = 147;
constexpr int32_t kHsiGlideslopeCentre = 61;  // offset for a glideslope value of 0
constexpr int32_t kHsiToFromAway = 127;       // moves an arrow out of the window

extern StaticImage hsi_background;
extern Needle hsi_card;
extern Needle hsi_vor2_pointer;
extern Needle hsi_vor_pointer;
extern Needle hsi_course_knob;
extern Needle hsi_course_ring;
extern Sprite hsi_from_arrow;
extern Sprite hsi_to_arrow;
extern Sprite hsi_deviation_bar;
extern Needle hsi_heading_bug;
extern Needle hsi_heading_knob;
extern Slider hsi_glideslope_pointer;
extern StringElement hsi_course_readout;
extern StringElement hsi_distance_readout;
extern StringElement hsi_distance_tenths_readout;
extern Icon hsi_aircraft;
extern Icon hsi_nav_flag;
extern Icon hsi_vert_flag;
extern GaugeHeader hsi_gauge;
