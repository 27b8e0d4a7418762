// The HSI's callbacks that follow the selected navigation source: course ring,
// CRS knob, TO/FROM arrows, deviation bar, glideslope pointer, the COURSE and
// MILES readouts and the NAV and VERT flags. `hsi_source` 0 shows the first
// receiver, any other value the second, which has no glideslope.
//
// Where a test is on the exact double and where on the truncated value differs
// from callback to callback on purpose: the glideslope pointer comes alive for
// any signal at all, while the NAV flag and the bearing pointer need a whole
// unit of it.
#include "gauges/navigation/navigation.h"
#include "module/gauge.h"

namespace {

// The NAV flag shows while the signal is below this many units.
constexpr uint32_t kNavFlagSignal = 256;
// The glideslope pointer's scale, in receiver units either side of the path.
constexpr int32_t kGlideslopeFullScale = 120;

bool first_receiver() { return hsi_source == 0; }

// The selected receiver's course, refreshed.
double selected_course() {
    ModuleVar& course = first_receiver() ? hsi_nav1_course : hsi_nav2_course;
    lookup_var(&course);
    return var_double(course);
}

// The three-digit readout of a course or of whole miles, with leading zeros.
// The format follows the value itself, the digits its truncation; beyond the
// window's three digits the readout holds at 000 or 999.
void write_three_digits(ElementHeader* element, double v) {
    int32_t n = to_i32(v);
    if (v >= kHsiReadoutMax + 1) n = kHsiReadoutMax;
    if (v < 0) n = 0;
    const FixedFormat format = v < 10 ? "00%d"_format : v < 100 ? "0%2d"_format : "%3d"_format;
    write_text(element_as<StringElement>(element), format, n);
}

// The distance of the selected receiver: the string's second or third variable.
double selected_distance(ElementHeader* element) { return string_var(element, first_receiver() ? 1 : 2); }

}  // namespace

// [SECTION] Course ring, arrows and bar, CRS knob

// The ring and the sprites stand at whole-degree courses.
double WEX_CALL hsi_course_ring_angle(ElementHeader* element) {
    const double crs = static_cast<double>(to_u32(selected_course()));
    const double s = crs + (359 - needle_var(element));
    return hsi_angle_fold(s);
}

double WEX_CALL hsi_course_sprite_rotation(ElementHeader*) {
    const double crs = static_cast<double>(to_u32(selected_course()));
    lookup_var(&hsi_heading);
    const double s = crs + (359 - var_double(hsi_heading));
    return hsi_angle_fold(s);
}

// The knob picture follows fractional courses.
double WEX_CALL hsi_course_knob_angle(ElementHeader* element) {
    const double crs = selected_course();
    const double s = (crs + 359) - needle_var(element);
    return hsi_angle_fold(s);
}

// [SECTION] TO/FROM arrows and deviation bar

namespace {
int32_t selected_to_from() {
    ModuleVar& to_from = first_receiver() ? hsi_nav1_to_from : hsi_nav2_to_from;
    lookup_var(&to_from);
    return var_int(to_from);
}
}  // namespace

// Offset 0 leaves an arrow inside the window; the other moves it out of sight.
double WEX_CALL hsi_to_offset(ElementHeader*) {
    const double f = selected_to_from() == 1 ? 1.0 : 0.0;
    return f == 1.0 ? 0 : kHsiToFromAway;
}

double WEX_CALL hsi_from_offset(ElementHeader*) {
    const double f = selected_to_from() == 2 ? 1.0 : 0.0;
    return f == 1.0 ? 0 : -kHsiToFromAway;
}

double WEX_CALL hsi_deviation_offset(ElementHeader*) {
    ModuleVar& deviation = first_receiver() ? hsi_nav1_deviation : hsi_nav2_deviation;
    lookup_var(&deviation);
    return var_double(deviation) * kHsiDeviationPixels;
}

// [SECTION] Glideslope pointer and flags

// Pixels down from the top of the scale; the middle without a glideslope. The
// pointer stops at the ends of its scale as a real one does: a receiver value
// beyond full scale would otherwise carry it off the instrument (below -120 the
// unsigned sum wraps to some 2.2e9 pixels).
double WEX_CALL hsi_glideslope_offset(ElementHeader*) {
    int32_t g = 0;
    if (first_receiver()) {
        lookup_var(&hsi_nav1_signal);
        if (var_double(hsi_nav1_signal) != 0.0) {
            lookup_var(&hsi_glideslope);
            g = to_i32(var_double(hsi_glideslope));
        }
    }
    if (g < -kGlideslopeFullScale) g = -kGlideslopeFullScale;
    if (g > kGlideslopeFullScale) g = kGlideslopeFullScale;
    const uint32_t from_top = static_cast<uint32_t>(g) + static_cast<uint32_t>(kGlideslopeFullScale);
    const uint32_t o = to_u32(static_cast<double>(from_top) * kHsiGlideslopePixels);
    return static_cast<double>(o);
}

// Frame 1 shows the flag. A negative signal reads as a huge unsigned number and
// hides it.
double WEX_CALL hsi_nav_flag_frame(ElementHeader*) {
    ModuleVar& signal = first_receiver() ? hsi_nav1_signal : hsi_nav2_signal;
    lookup_var(&signal);
    const uint32_t n = static_cast<uint32_t>(to_i32(var_double(signal)));
    return n < kNavFlagSignal ? 1 : 0;
}

// Frame 1 is the empty picture, frame 0 the flag. Only a glideslope reported
// valid (exactly 1) hides the flag: any other value shows it, as a warning flag
// does when it cannot tell.
double WEX_CALL hsi_vert_flag_frame(ElementHeader*) {
    if (!first_receiver()) return 0;
    lookup_var(&hsi_glideslope_valid);
    return var_double(hsi_glideslope_valid) == 1.0 ? 1 : 0;
}

// [SECTION] Readouts

double WEX_CALL hsi_course_text(ElementHeader* element) {
    const double v = string_var(element, first_receiver() ? 0 : 1);
    write_three_digits(element, v);
    return v;
}

double WEX_CALL hsi_distance_text(ElementHeader* element) {
    const double v = selected_distance(element);
    if (v < 0) write_text(element_as<StringElement>(element), "---"_format, 0);
    else write_three_digits(element, v);
    return v;
}

// The tenths are truncated, never rounded; at 1000 miles and more the window
// holds at 999.9.
double WEX_CALL hsi_distance_tenths_text(ElementHeader* element) {
    const double v = selected_distance(element);
    StringElement* text = element_as<StringElement>(element);
    if (v < 0) {
        write_text(text, "-"_format, 0);
        return v;
    }
    const double k = static_cast<double>(to_u32(v));
    int32_t d = to_i32((v - k) * 10);
    if (v >= kHsiReadoutMax + 1) d = 9;
    write_text(text, "%d"_format, d);
    return v;
}
