// WEXHSI — the horizontal situation indicator: a compass card under fixed
// lubber marks, the heading bug and its HDG knob, two bearing pointers (cyan for
// the first receiver, magenta for the second, which searches while its receiver
// is silent), and over them the course ring, deviation bar, TO/FROM arrows,
// glideslope pointer, readouts and flags of the receiver `hsi_source` selects
// (their callbacks are in hsi_navigation_source.cpp).
//
// Every angle on this instrument is a setting minus the heading plus 359, not
// 360, moved one whole turn away from zero by hsi_angle_fold: the pointers
// therefore stand one degree anticlockwise of their marks on the card. Panels
// built for this instrument expect exactly that.
#include "gauges/navigation/navigation.h"
#include "module/gauge.h"

// [SECTION] State

int32_t vor2_search_angle = 0;
// 0 means that no reachable count has been scheduled for the search. hsi_vor2_pointer_angle then
// works out a new one from the current tick.
uint32_t vor2_search_armed = 0;
// The starting value is not compared with the counter: armed starts at 0, so the first silent
// update overwrites this before the test for a match.
uint32_t vor2_search_next_tick = 0xFFFFFFFFu;

// These variables hold what the last lookup_var fetched. The callbacks below therefore call
// lookup_var just before var_double; without that call they would work with an old value.
ModuleVar hsi_tick_counter = module_var(token::tick_counter);
ModuleVar hsi_heading = module_var(token::heading);
ModuleVar hsi_nav1_signal = module_var(token::nav1_signal);
ModuleVar hsi_nav2_signal = module_var(token::nav2_signal);
ModuleVar hsi_nav1_bearing = module_var(token::nav1_relative_bearing);
ModuleVar hsi_nav2_bearing = module_var(token::nav2_relative_bearing);
ModuleVar hsi_nav1_course = module_var(token::nav1_course);
ModuleVar hsi_nav2_course = module_var(token::nav2_course);
ModuleVar hsi_nav1_deviation = module_var(token::nav1_course_deviation);
ModuleVar hsi_nav2_deviation = module_var(token::nav2_course_deviation);
ModuleVar hsi_nav1_to_from = module_var(token::nav1_to_from);
ModuleVar hsi_nav2_to_from = module_var(token::nav2_to_from);
ModuleVar hsi_glideslope = module_var(token::nav1_glideslope_deviation);
ModuleVar hsi_glideslope_valid = module_var(token::nav1_glideslope_valid);

// The search never awaits a count the tick counter does not reach.
constexpr uint32_t kTickCounterLast = 65535;
// Counts of the tick counter per degree of search.
constexpr double kSearchCounts = 2;

// [SECTION] Callbacks

double hsi_angle_fold(double s) { return s >= 0 ? s + 360 : s - 360; }

// The sign is reversed so that the card turns against the aircraft: a heading of 90 gives -90, a
// quarter turn anticlockwise. Neither the 359 nor the fold is applied here. The heading comes from
// the element's own token.
double WEX_CALL hsi_card_angle(ElementHeader* element) { return -needle_var(element); }

// Serves both the bug and the HDG knob. The bug setting is the element's own variable, while the
// heading is looked up separately. With heading 90 and bug 120, a is 269, s is 389 and the fold
// returns 749, which is two turns and 29 degrees.
double WEX_CALL hsi_heading_bug_angle(ElementHeader* element) {
    lookup_var(&hsi_heading);
    const double a = 359 - var_double(hsi_heading);
    const double s = a + needle_var(element);
    // The fold does not bring the angle into 0 to 360; it adds a turn in the direction of the
    // sign, so 19 becomes 379 and -0.5 becomes -360.5. The direction shown is the same, but the
    // number jumps by about 720 where s passes below zero.
    return hsi_angle_fold(s);
}

// No signal: the pointer lies across the card, head to the right.
double WEX_CALL hsi_vor_pointer_angle(ElementHeader*) {
    // The signal is tested first, and the bearing is looked up only if there is one, so a bearing
    // left from a lost station cannot move the pointer.
    lookup_var(&hsi_nav1_signal);
    if (to_i32(var_double(hsi_nav1_signal)) == 0) return 90;
    lookup_var(&hsi_nav1_bearing);
    // Returned as read: the variable is a relative bearing, so no heading is subtracted and no
    // fold is applied.
    return var_double(hsi_nav1_bearing);
}

// No signal: the pointer turns anticlockwise one degree every second count of
// the tick counter, from wherever the last search left it.
double WEX_CALL hsi_vor2_pointer_angle(ElementHeader*) {
    // Runs in two modes. With a signal it returns the bearing and disarms the search; without one
    // it keeps a scheduled count between calls and steps vor2_search_angle when the counter
    // reaches it.
    lookup_var(&hsi_nav2_signal);
    if (to_i32(var_double(hsi_nav2_signal)) != 0) {
        // Disarming makes the next loss of signal schedule from the tick of that moment. Otherwise
        // the search would go on waiting for a count left over from the previous one. The angle
        // itself is kept.
        vor2_search_armed = 0;
        lookup_var(&hsi_nav2_bearing);
        return var_double(hsi_nav2_bearing);
    }
    lookup_var(&hsi_tick_counter);
    const double t = var_double(hsi_tick_counter);
    if (vor2_search_armed == 0) {
        // At tick 100 this schedules 102 and arms the search. At 65534 it gives 65536, beyond the
        // counter's last value, so the search stays unarmed and the next update tries again until
        // the counter has started over.
        vor2_search_next_tick = to_u32(t + kSearchCounts);
        vor2_search_armed = vor2_search_next_tick <= kTickCounterLast ? 1 : 0;
    }
    // An exact match is needed for a step. Because the awaited count moves on at once, further
    // calls during the same tick do not turn the pointer again: after the step at 102 it waits for
    // 104.
    if (t == static_cast<double>(vor2_search_next_tick)) {
        vor2_search_angle -= 1;
        vor2_search_next_tick = to_u32(t + kSearchCounts);
        // The search is still armed here, so the scheduling above will not run again and this line
        // must supply a reachable count itself. From 65534 the sum is 65536 and becomes 2, so that
        // one step takes slightly longer than the others.
        if (vor2_search_next_tick > kTickCounterLast) vor2_search_next_tick = 2;
    }
    // Keeps the angle within 0 to 359: a step down from 0 gives -1, which becomes 359.
    if (vor2_search_angle < 0) vor2_search_angle += 360;
    return static_cast<double>(vor2_search_angle);
}

// [SECTION] Mouse handlers

int32_t WEX_CALL hsi_heading_down(uint32_t, uint32_t) {
    // Changes the simulator's bug setting and nothing here. The bug and the HDG knob both turn on
    // a later update, when their shared callback reads the new value.
    trigger_key_event(event::heading_bug_down, 0);
    return 1;
}

int32_t WEX_CALL hsi_heading_up(uint32_t, uint32_t) {
    trigger_key_event(event::heading_bug_up, 0);
    return 1;
}

int32_t WEX_CALL hsi_course_down(uint32_t, uint32_t) {
    // The source is read at each click, so the same knob sets the other receiver's course as soon
    // as hsi_source changes. Zero means the first receiver and any other value the second.
    trigger_key_event(hsi_source == 0 ? event::nav1_course_down : event::nav2_course_down, 1);
    return 1;
}

int32_t WEX_CALL hsi_course_up(uint32_t, uint32_t) {
    // Must choose the receiver by the same test as hsi_course_down, or the two halves of the knob
    // would set different courses.
    trigger_key_event(hsi_source == 0 ? event::nav1_course_up : event::nav2_course_up, 1);
    return 1;
}

// [SECTION] Elements (drawing order: background first)

using HsiChain = ElementChain<hsi_background, hsi_card, hsi_vor2_pointer, hsi_vor_pointer, hsi_course_knob,
                              hsi_course_ring, hsi_from_arrow, hsi_to_arrow, hsi_deviation_bar, hsi_heading_bug,
                              hsi_heading_knob, hsi_glideslope_pointer, hsi_course_readout, hsi_distance_readout,
                              hsi_distance_tenths_readout, hsi_aircraft, hsi_nav_flag, hsi_vert_flag>;

// The card, both pointers, the ring, the arrows, the deviation bar and the bug share this point.
// Moving one of them alone would put it off the compass's axis.
constexpr Point kHsiCentre{kHsiCentreX, kHsiCentreY};
// Limits how fast a needle follows its callback: a change of 90 degrees takes five updates. The
// arrows and the deviation bar are sprites, whose records set no such limit.
constexpr int32_t kHsiNeedleTurn = 18;  // degrees per update, every needle

// The readouts: orange seven-segment digits on black.
constexpr ReadoutLook kHsiReadoutLook{.font = "Quartz", .font_weight = 700, .flags = kImageHsiReadout};
// Laid out as 0x00BBGGRR: full red, half green and no blue.
constexpr uint32_t kHsiDigits = 0x0080ff;

// The spec is taken by value, so setting the colour changes only this copy. A colour given by a
// caller is replaced, which keeps the three readouts alike.
constexpr StringElement hsi_readout(ReadoutSpec r) {
    r.colour = kHsiDigits;
    return readout(kHsiReadoutLook, r);
}

// The course arrows and the deviation bar turn with the course ring.
constexpr SpriteAxis kHsiCourseRotation{.token = token::heading, .scale = -1.0, .callback = hsi_course_sprite_rotation};

StaticImage hsi_background = static_image({.bitmap = wex::kBmpHsiBackground,
                                           .position = {0, 0},
                                           .flags = kImageTransparent,
                                           .link = HsiChain::link<hsi_background>(&hsi_gauge)});

// The token must stay the heading, because hsi_card_angle takes its value from the element and not
// from hsi_heading.
Needle hsi_card = needle({.bitmap = wex::kBmpHsiCard,
                          .position = kHsiCentre,
                          .pivot = {111, 111},
                          .token = token::heading,
                          .max_degrees_per_tick = kHsiNeedleTurn,
                          .flags = kImageTransparent,
                          .callback = hsi_card_angle,
                          .link = HsiChain::link<hsi_card>(&hsi_gauge)});

// The callback ignores its element and looks up its own variables, so changing this token would
// not change the angle it returns. The chain draws this pointer before the first receiver's, which
// covers it where they cross.
Needle hsi_vor2_pointer = needle({.bitmap = wex::kBmpHsiVor2Pointer,
                                  .position = kHsiCentre,
                                  .pivot = {16, 113},
                                  .token = token::nav2_relative_bearing,
                                  .max_degrees_per_tick = kHsiNeedleTurn,
                                  .flags = kImageOverlay,
                                  .callback = hsi_vor2_pointer_angle,
                                  .link = HsiChain::link<hsi_vor2_pointer>(&hsi_gauge)});

// Here too the callback ignores the element, so the heading token plays no part in its result. The
// pivot equals that of the other pointer, so both pictures need their axis at the same pixel.
Needle hsi_vor_pointer = needle({.bitmap = wex::kBmpHsiVorPointer,
                                 .position = kHsiCentre,
                                 .pivot = {16, 113},
                                 .token = token::heading,
                                 .max_degrees_per_tick = kHsiNeedleTurn,
                                 .flags = kImageOverlay,
                                 .callback = hsi_vor_pointer_angle,
                                 .link = HsiChain::link<hsi_vor_pointer>(&hsi_gauge)});

// Turns about its own centre at the lower right, away from the compass.
Needle hsi_course_knob = needle({.bitmap = wex::kBmpHsiCourseKnob,
                                 .position = {346, 367},
                                 .pivot = {26, 26},
                                 .token = token::heading,
                                 .max_degrees_per_tick = kHsiNeedleTurn,
                                 .flags = kImageOverlay,
                                 .callback = hsi_course_knob_angle,
                                 .link = HsiChain::link<hsi_course_knob>(&hsi_gauge)});

Needle hsi_course_ring = needle({.bitmap = wex::kBmpHsiCourseRing,
                                 .position = kHsiCentre,
                                 .pivot = {90, 90},
                                 .token = token::heading,
                                 .max_degrees_per_tick = kHsiNeedleTurn,
                                 .flags = kImageOverlay,
                                 .callback = hsi_course_ring_angle,
                                 .link = HsiChain::link<hsi_course_ring>(&hsi_gauge)});

// Only y has an offset callback, so the arrow shifts along one axis, and the shared rotation lines
// that axis up with the course. The TO arrow differs in its picture and its offset callback.
Sprite hsi_from_arrow = sprite({.bitmap = wex::kBmpHsiFromArrow,
                                .position = {0, 0},
                                .centre = kHsiCentre,
                                .y = {.scale = 1.0, .callback = hsi_from_offset},
                                .rotation = kHsiCourseRotation,
                                .flags = kImageOverlay,
                                .link = HsiChain::link<hsi_from_arrow>(&hsi_gauge)});

Sprite hsi_to_arrow = sprite({.bitmap = wex::kBmpHsiToArrow,
                              .position = {0, 0},
                              .centre = kHsiCentre,
                              .y = {.scale = 1.0, .callback = hsi_to_offset},
                              .rotation = kHsiCourseRotation,
                              .flags = kImageOverlay,
                              .link = HsiChain::link<hsi_to_arrow>(&hsi_gauge)});

// Shifts along x, across the course, where the arrows shift along y. The scale of -1.0 reverses
// the sign of the callback's offset; with 1.0 the bar would move to the opposite side.
Sprite hsi_deviation_bar = sprite({.bitmap = wex::kBmpHsiDeviationBar,
                                   .position = {0, 0},
                                   .centre = kHsiCentre,
                                   .x = {.scale = -1.0, .callback = hsi_deviation_offset},
                                   .rotation = kHsiCourseRotation,
                                   .flags = kImageOverlay,
                                   .link = HsiChain::link<hsi_deviation_bar>(&hsi_gauge)});

// hsi_heading_bug_angle adds the element's own variable to 359 minus the heading, so this token
// must remain the bug setting.
Needle hsi_heading_bug = needle({.bitmap = wex::kBmpHsiHeadingBug,
                                 .position = kHsiCentre,
                                 .pivot = {16, 112},
                                 .token = token::heading_bug,
                                 .max_degrees_per_tick = kHsiNeedleTurn,
                                 .flags = kImageOverlay,
                                 .callback = hsi_heading_bug_angle,
                                 .link = HsiChain::link<hsi_heading_bug>(&hsi_gauge)});

// Shares the bug's callback and token, so the knob turns with the bug. As the heading is part of
// that angle, it also turns when the aircraft does, without a click.
Needle hsi_heading_knob = needle({.bitmap = wex::kBmpHsiHeadingKnob,
                                  .position = {49, 362},
                                  .pivot = {26, 26},
                                  .token = token::heading_bug,
                                  .max_degrees_per_tick = kHsiNeedleTurn,
                                  .flags = kImageOverlay,
                                  .callback = hsi_heading_bug_angle,
                                  .link = HsiChain::link<hsi_heading_knob>(&hsi_gauge)});

// Moves vertically only, as no x token or callback is given. Its token belongs to the first
// receiver; there is no counterpart for the second.
Slider hsi_glideslope_pointer = slider({.bitmap = wex::kBmpHsiGlideslope,
                                        .position = {kHsiGlideslopeX, kHsiGlideslopeY},
                                        .y_token = token::nav1_glideslope_deviation,
                                        .y_scale = 1.0,
                                        .y_callback = hsi_glideslope_offset,
                                        .flags = kImageOverlay,
                                        .link = HsiChain::link<hsi_glideslope_pointer>(&hsi_gauge)});

StringElement hsi_course_readout = hsi_readout({.position = {273, 64},
                                                .box = {72, 32},
                                                .tokens = {token::nav1_course, token::nav2_course, 0},
                                                .char_count = 3,
                                                .format_flags = kTextCentred,
                                                .callback = hsi_course_text,
                                                .link = HsiChain::link<hsi_course_readout>(&hsi_gauge)});

// Token 372 is carried in the record but read by neither part of the distance.
StringElement hsi_distance_readout =
    hsi_readout({.position = {62, 60},
                 .box = {70, 35},
                 .tokens = {token::dme_auxiliary, token::nav1_dme_distance, token::nav2_dme_distance},
                 .char_count = 3,
                 .format_flags = kTextRight,
                 .callback = hsi_distance_text,
                 .link = HsiChain::link<hsi_distance_readout>(&hsi_gauge)});

// Continues the whole-number readout: that box starts at 62 and is 70 wide, so it ends at 132,
// where this one begins. Move or resize the two together, and keep their tokens in the same order.
StringElement hsi_distance_tenths_readout =
    hsi_readout({.position = {132, 60},
                 .box = {25, 35},
                 .tokens = {token::dme_auxiliary, token::nav1_dme_distance, token::nav2_dme_distance},
                 .char_count = 1,
                 .format_flags = kTextRight,
                 .callback = hsi_distance_tenths_text,
                 .link = HsiChain::link<hsi_distance_tenths_readout>(&hsi_gauge)});

// Has one frame and neither token nor callback, so it stands still while the card turns beneath
// it. Its place late in the chain keeps it above the ring and the pointers.
Icon hsi_aircraft = icon({.bitmap = wex::kBmpHsiAircraft,
                          .position = {183, 195},
                          .frames = 1,
                          .flags = kImageNeedle,
                          .link = HsiChain::link<hsi_aircraft>(&hsi_gauge)});

// The callback chooses between the two frames, so it must return 0 or 1.
Icon hsi_nav_flag = icon({.bitmap = wex::kBmpHsiNavFlagFrame0,
                          .position = {339, 155},
                          .frames = 2,
                          .flags = kImageNeedle,
                          .callback = hsi_nav_flag_frame,
                          .link = HsiChain::link<hsi_nav_flag>(&hsi_gauge)});

// Last in HsiChain, so it is drawn over everything else on the instrument.
Icon hsi_vert_flag = icon({.bitmap = wex::kBmpHsiVertFlagFrame0,
                           .position = {56, 154},
                           .frames = 2,
                           .flags = kImageNeedle,
                           .callback = hsi_vert_flag_frame,
                           .link = HsiChain::link<hsi_vert_flag>(&hsi_gauge)});

// [SECTION] Mouse rectangles: the left half of a knob turns it down, the right half up.

auto hsi_mouse = mouse_list(0xab36, Size{100, 80},
                            mouse_handler({18, 331, 26, 62}, kCursorDownArrow, kMouseLeftRepeat, hsi_heading_down),
                            mouse_handler({54, 331, 26, 62}, kCursorUpArrow, kMouseLeftRepeat, hsi_heading_up),
                            mouse_handler({312, 336, 26, 62}, kCursorDownArrow, kMouseLeftRepeat, hsi_course_down),
                            mouse_handler({348, 336, 26, 62}, kCursorUpArrow, kMouseLeftRepeat, hsi_course_up));

// [SECTION] Header

GaugeHeader hsi_gauge = gauge_header("WEXHSI", HsiChain::element_list, hsi_mouse.data());
