// resources/catalog.cpp — the table of every bitmap resource.
#include "resources/catalog.h"

#include <cstdio>
#include <set>

#include "elements/bitmap_ids.h"

namespace wex {
namespace {

using enum BitmapRole;
using Shape = MaskWindow::Shape;

// Builds an entry that is looked up by number. The mask comes last here so it can be left out,
// although BitmapInfo takes it before the description. It is constexpr because kCatalog, itself
// constexpr, is filled by calling it.
constexpr BitmapInfo bmp(int32_t id, int w, int h, int bpp, const char* picture, const char* gauge, BitmapRole role,
                         const char* description, MaskWindow mask = {}) {
    // The values are matched to BitmapInfo's fields by position alone, so a field added or moved
    // there must be followed here and in named(). The null pointer sits in the name's place: a
    // numbered entry has no name, and code that reads the name must test for that first.
    return BitmapInfo{id, nullptr, w, h, bpp, picture, gauge, role, mask, description};
}

// The counterpart of bmp() for an entry that is looked up by a text name. The name pointer is
// stored, not the text, so it must point to characters that last as long as the table.
constexpr BitmapInfo named(const char* name, int w, int h, int bpp, const char* picture, const char* gauge,
                           BitmapRole role, const char* description, MaskWindow mask = {}) {
    // The -1 only fills the id's place. Every named entry carries the same -1, so it identifies
    // none of them, and the id searches below skip named entries for that reason.
    return BitmapInfo{-1, name, w, h, bpp, picture, gauge, role, mask, description};
}

// A full window needs no centre or radius: mask_covers() answers for this shape before it reads
// them, and every pixel inside the bitmap counts as covered.
constexpr MaskWindow kFull{Shape::Full};
// The attitude sphere shows through the case opening, a disc filling the mask.
constexpr MaskWindow kSphereWindow{Shape::Disc, 136.5, 136.5, 136.5};
// The HSI's three sprites show inside the course ring: columns and rows
// 122..278 and 134..290, diameter 157, one picture for all three masks. The
// TO and FROM arrows' offsets of 127 hide them just outside it; the deviation
// bar at full scale, on the outer dot, is cut by its edge, about 75 of its 97
// rows showing along its inner edge and 47 along its outer one, as the
// instrument is drawn.
constexpr MaskWindow kHsiWindow{Shape::Disc, 200.5, 212.5, 78.5};
// The turn indicator's tube with its rounded ends.
constexpr MaskWindow kTubeWindow{Shape::Stadium, 0, 0, 44.5};

// The one table that all the functions below read. Several entries may use one picture name, as
// the 400x400 needles do; those entries agree in width, height and depth, and a new one should
// keep to that. Each entry with the Mask role passes its window explicitly, while the others leave
// it out and get a default MaskWindow. Both id and name searches take the first match from the
// top, so a repeated key would hide the later entry.
constexpr BitmapInfo kCatalog[] = {
    // Altimeter
    bmp(kBmpAltimeterBackground, 400, 400, 8, "altimeter.dial", "WEXAltimeter", Background,
        "dial, drum windows, 00 box, setting window, knob"),
    bmp(kBmpAltimeterHundredsDrum, 36, 589, 24, "altimeter.drum_hundreds", "WEXAltimeter", Picture,
        "hundreds drum strip"),
    bmp(kBmpAltimeterHundredsMask, 35, 91, 24, "altimeter.mask_hundreds", "WEXAltimeter", Mask, "hundreds drum window",
        kFull),
    bmp(kBmpAltimeterThousandsDrum, 36, 538, 24, "altimeter.drum_thousands", "WEXAltimeter", Picture,
        "thousands drum strip"),
    bmp(kBmpAltimeterThousandsMask, 35, 48, 24, "altimeter.mask_thousands", "WEXAltimeter", Mask,
        "thousands and ten-thousands drum window", kFull),
    bmp(kBmpAltimeterTenThousandsDrum, 36, 538, 24, "altimeter.drum_ten_thousands", "WEXAltimeter", Picture,
        "ten-thousands drum strip"),
    bmp(kBmpAltimeterTenThousandsMask, 35, 48, 24, "altimeter.mask_thousands", "WEXAltimeter", Mask,
        "thousands and ten-thousands drum window", kFull),
    bmp(kBmpAltimeterPointer, 17, 350, 24, "altimeter.pointer", "WEXAltimeter", Needle,
        "white arrow pointing up, dark tail"),

    // Airspeed
    bmp(kBmpAirspeedBackground, 466, 466, 8, "airspeed.dial", "WEXAirspeed", Background,
        "dial KNOTS x10, outer scale 5 to 35, inner Mach scale, knob"),
    bmp(kBmpAirspeedPointer, 400, 400, 8, "airspeed.pointer", "WEXAirspeed", Needle,
        "white pointer on a dark disk cut away over the Mach scale"),
    bmp(kBmpAirspeedMarker, 391, 49, 8, "airspeed.marker", "WEXAirspeed", Needle, "reference marker, orange tip"),

    // Attitude
    bmp(kBmpAttitudeBackground, 496, 496, 8, "attitude.case", "WEXAttitude", Background,
        "case, opening, bank scale, index, knob"),
    bmp(kBmpAttitudeSphere, 512, 512, 8, "attitude.sphere", "WEXAttitude", Texture, "sky, ground, pitch ladder"),
    bmp(kBmpAttitudeSphereMask, 273, 273, 8, "attitude.sphere_mask", "WEXAttitude", Mask, "case opening",
        kSphereWindow),
    bmp(kBmpAttitudeAircraft, 228, 31, 24, "attitude.aircraft", "WEXAttitude", Overlay, "miniature aircraft"),
    bmp(kBmpAttitudeBankPointer, 99, 271, 8, "attitude.bank_pointer", "WEXAttitude", Needle,
        "bank pointer, pointing up"),

    // HSI
    bmp(kBmpHsiBackground, 400, 400, 8, "hsi.face", "WEXHSI", Background, "face, windows, lubber marks, legends"),
    bmp(kBmpHsiCourseRing, 180, 180, 8, "hsi.course_ring", "WEXHSI", Needle, "course ring with deviation scale"),
    bmp(kBmpHsiCourseKnob, 52, 52, 8, "hsi.course_knob", "WEXHSI", Needle, "CRS knob"),
    bmp(kBmpHsiCard, 224, 224, 8, "hsi.card", "WEXHSI", Needle, "compass card"),
    bmp(kBmpHsiHeadingBug, 32, 227, 8, "hsi.heading_bug", "WEXHSI", Needle, "heading bug"),
    bmp(kBmpHsiHeadingKnob, 53, 53, 8, "hsi.heading_knob", "WEXHSI", Needle, "HDG knob"),
    bmp(kBmpHsiDeviationBar, 224, 224, 8, "hsi.deviation_bar", "WEXHSI", Texture, "deviation bar"),
    bmp(kBmpHsiDeviationMask, 400, 400, 8, "hsi.sprite_mask", "WEXHSI", Mask, "course ring window", kHsiWindow),
    bmp(kBmpHsiGlideslope, 296, 13, 8, "hsi.glideslope", "WEXHSI", Slider, "glideslope pointer"),
    bmp(kBmpHsiAircraft, 40, 38, 8, "hsi.aircraft", "WEXHSI", Icon, "aircraft symbol"),
    bmp(kBmpHsiNavFlagFrame0, 16, 126, 8, "hsi.nav_flag_0", "WEXHSI", Icon, "NAV flag hidden (all black)"),
    bmp(kBmpHsiNavFlagFrame1, 16, 126, 8, "hsi.nav_flag_1", "WEXHSI", Icon, "NAV flag"),
    bmp(kBmpHsiVertFlagFrame0, 14, 126, 8, "hsi.vert_flag_0", "WEXHSI", Icon, "VERT flag"),
    bmp(kBmpHsiVertFlagFrame1, 14, 126, 8, "hsi.vert_flag_1", "WEXHSI", Icon, "VERT flag hidden (all black)"),
    bmp(kBmpHsiVor2Pointer, 32, 227, 8, "hsi.vor2_pointer", "WEXHSI", Needle, "VOR 2 bearing pointer, magenta"),
    bmp(kBmpHsiVorPointer, 32, 227, 8, "hsi.vor_pointer", "WEXHSI", Needle, "VOR bearing pointer, cyan"),
    bmp(kBmpHsiToArrow, 224, 224, 24, "hsi.to_arrow", "WEXHSI", Texture, "TO arrow"),
    bmp(kBmpHsiToMask, 400, 400, 8, "hsi.sprite_mask", "WEXHSI", Mask, "course ring window", kHsiWindow),
    bmp(kBmpHsiFromArrow, 224, 224, 24, "hsi.from_arrow", "WEXHSI", Texture, "FROM arrow"),
    bmp(kBmpHsiFromMask, 400, 400, 8, "hsi.sprite_mask", "WEXHSI", Mask, "course ring window", kHsiWindow),

    // Radio heads, flaps indicator, traffic display, fuel
    bmp(kBmpNav1Background, 471, 499, 8, "nav1.head", "WEX_NAV1", Background, "NAV1 head"),
    bmp(kBmpNav2Background, 471, 499, 8, "nav2.head", "WEX_NAV2", Background, "NAV2 head"),
    bmp(kBmpTacanBackground, 423, 400, 8, "tacan.head", "WEXTacan", Background, "TACAN head"),
    bmp(kBmpFlapsBackground, 443, 443, 8, "flaps.dial", "WEXFlapsGauge", Background, "flaps dial"),
    bmp(kBmpFlapsNeedle, 208, 130, 8, "flaps.needle", "WEXFlapsGauge", Needle, "flaps needle, pointing right"),
    bmp(kBmpTcasBezel, 405, 400, 24, "tcas.bezel", "WEXTCAS", Background, "bezel with the standby page"),
    bmp(kBmpTcasPage0, 320, 320, 24, "tcas.page_0", "WEXTCAS", Icon, "blank page (all black)"),
    bmp(kBmpTcasPage1, 320, 320, 24, "tcas.page_1", "WEXTCAS", Icon, "traffic page, one intruder"),
    bmp(kBmpTcasPage2, 320, 320, 24, "tcas.page_2", "WEXTCAS", Icon, "traffic page, two intruders"),
    bmp(kBmpTcasPage3, 320, 320, 24, "tcas.page_3", "WEXTCAS", Icon, "test page"),
    bmp(kBmpFuelBackground, 443, 443, 8, "fuel.dial", "WEXFuel", Background, "fuel quantity dial"),
    bmp(kBmpFuelLeftNeedle, 169, 55, 8, "fuel.needle", "WEXFuel", Needle, "fuel needle, pointing right"),
    bmp(kBmpFuelRightNeedle, 169, 55, 8, "fuel.needle", "WEXFuel", Needle, "fuel needle, pointing right"),

    // Engine dials; one needle picture serves every 400x400 needle
    bmp(kBmpRpmBackground, 443, 443, 8, "rpm.dial", "WEXRPM", Background, "RPM dial"),
    bmp(kBmpRpmNeedle, 400, 400, 8, "dial.needle", "WEXRPM", Needle, "dial needle, pointing right"),
    bmp(kBmpTorqueBackground, 443, 443, 24, "torque.dial", "WEXTorque", Background, "torque dial"),
    bmp(kBmpTorqueNeedle, 400, 400, 8, "dial.needle", "WEXTorque", Needle, "dial needle, pointing right"),
    bmp(kBmpOilTempBackground, 443, 443, 8, "oil_temp.dial", "WEXOilTemp", Background, "oil temperature dial"),
    bmp(kBmpOilTempNeedle, 400, 400, 8, "dial.needle", "WEXOilTemp", Needle, "dial needle, pointing right"),
    bmp(kBmpOilBackground, 443, 443, 8, "oil.dial", "WEXOil", Background, "oil pressure dial"),
    bmp(kBmpOilNeedle, 400, 400, 8, "dial.needle", "WEXOil", Needle, "dial needle, pointing right"),
    bmp(kBmpJetRpmBackground, 443, 443, 8, "rpm.dial", "JETRPM", Background, "RPM dial"),
    bmp(kBmpJetRpmNeedle, 400, 400, 8, "dial.needle", "JETRPM", Needle, "dial needle, pointing right"),
    bmp(kBmpJetTorqueBackground, 443, 443, 24, "torque.dial", "JETTorque", Background, "torque dial"),
    bmp(kBmpJetTorqueNeedle, 400, 400, 8, "dial.needle", "JETTorque", Needle, "dial needle, pointing right"),
    bmp(kBmpJetOilTempBackground, 443, 443, 8, "oil_temp.dial", "JETOilTemp", Background, "oil temperature dial"),
    bmp(kBmpJetOilTempNeedle, 400, 400, 8, "dial.needle", "JETOilTemp", Needle, "dial needle, pointing right"),
    bmp(kBmpJetOilBackground, 443, 443, 8, "oil.dial", "JETOil", Background, "oil pressure dial"),
    bmp(kBmpJetOilNeedle, 400, 400, 8, "dial.needle", "JETOil", Needle, "dial needle, pointing right"),
    bmp(kBmpJetEgtBackground, 443, 443, 8, "egt.dial", "JETEGT", Background, "EGT dial"),
    bmp(kBmpJetEgtNeedle, 400, 400, 8, "dial.needle", "JETEGT", Needle, "dial needle, pointing right"),
    bmp(kBmpOxyBackground, 443, 443, 8, "oxy.dial", "WEXOxy", Background, "oxygen dial"),
    bmp(kBmpOxyNeedle, 400, 400, 8, "dial.needle", "WEXOxy", Needle, "dial needle, pointing right"),
    bmp(kBmpAileronBackground, 443, 443, 8, "aileron.dial", "WEXAileron", Background, "aileron trim dial"),
    bmp(kBmpAileronNeedle, 400, 400, 8, "dial.needle", "WEXAileron", Needle, "dial needle, pointing right"),
    bmp(kBmpRudderBackground, 443, 443, 8, "rudder.dial", "WEXRudder", Background, "rudder trim dial"),
    bmp(kBmpRudderNeedle, 400, 400, 8, "dial.needle", "WEXRudder", Needle, "dial needle, pointing right"),
    bmp(kBmpElevatorBackground, 443, 443, 8, "elevator.dial", "WEXElevator", Background, "elevator trim dial"),
    bmp(kBmpElevatorNeedle, 400, 400, 8, "dial.needle", "WEXElevator", Needle, "dial needle, pointing right"),
    bmp(kBmpAccelerometerBackground, 468, 469, 8, "accelerometer.dial", "WEXAccelerometer", Background,
        "g dial, -4 to 10"),
    bmp(kBmpAccelerometerNeedle, 400, 400, 8, "dial.needle", "WEXAccelerometer", Needle, "dial needle, pointing right"),

    // Stopwatch
    bmp(kBmpStopwatchBackground, 428, 512, 24, "stopwatch.face", "WEXStopwatch", Background, "stopwatch face"),
    bmp(kBmpStopwatchSecondsHand, 62, 175, 8, "stopwatch.seconds_hand", "WEXStopwatch", Needle,
        "seconds hand, pointing up"),
    bmp(kBmpStopwatchMinutesHand, 61, 160, 8, "stopwatch.minutes_hand", "WEXStopwatch", Needle,
        "minutes hand, pointing up"),

    bmp(kBmpEgtBackground, 443, 443, 8, "egt.dial", "WEXEGT", Background, "EGT dial"),
    bmp(kBmpEgtNeedle, 400, 400, 8, "dial.needle", "WEXEGT", Needle, "dial needle, pointing right"),
    bmp(kBmpAlphaBackground, 468, 469, 8, "alpha.dial", "WEXAlpha", Background, "angle-of-attack dial"),
    bmp(kBmpAlphaNeedle, 400, 400, 8, "dial.needle", "WEXAlpha", Needle, "dial needle, pointing right"),
    bmp(kBmpClockFaceSpare, 546, 512, 24, "clock.face", "", Background, "the clock face again (no element)"),
    bmp(kBmpFuelFlowBackground, 455, 469, 8, "fuel_flow.dial", "WEXFuelFlow", Background, "fuel flow dial"),
    bmp(kBmpFuelFlowNeedle, 133, 42, 8, "fuel_flow.needle", "WEXFuelFlow", Needle, "fuel flow needle, pointing right"),

    // Annunciator buttons
    bmp(kBmpMarkerBackground, 199, 200, 8, "button.empty", "WEXMarker", Background, "empty button"),
    bmp(kBmpMarkerLampDark, 199, 200, 8, "marker.lamp_0", "WEXMarker", Icon, "MARKER lamp dark"),
    bmp(kBmpMarkerLampBlue, 199, 200, 8, "marker.lamp_1", "WEXMarker", Icon, "MARKER lamp blue"),
    bmp(kBmpMarkerLampAmber, 199, 200, 8, "marker.lamp_2", "WEXMarker", Icon, "MARKER lamp amber"),
    bmp(kBmpMarkerLampWhite, 199, 200, 8, "marker.lamp_3", "WEXMarker", Icon, "MARKER lamp white"),
    bmp(kBmpAirbrakeBackground, 199, 200, 8, "button.empty", "WEXAirbrake", Background, "empty button"),
    bmp(kBmpAirbrakeLightOff, 199, 200, 8, "airbrake.light_0", "WEXAirbrake", Icon, "air brake light off"),
    bmp(kBmpAirbrakeLightOn, 199, 200, 8, "airbrake.light_1", "WEXAirbrake", Icon, "air brake light, amber"),
    bmp(kBmpUcBackground, 199, 200, 8, "button.empty", "WEXUC", Background, "empty button"),
    bmp(kBmpUcLightOff, 199, 200, 8, "uc.light_0", "WEXUC", Icon, "undercarriage light off"),
    bmp(kBmpUcLightOn, 199, 200, 24, "uc.light_1", "WEXUC", Icon, "undercarriage light, red"),
    bmp(kBmpIceBackground, 199, 200, 8, "button.empty", "WEXIce", Background, "empty button"),
    bmp(kBmpIceLightOff, 199, 200, 8, "ice.light_0", "WEXIce", Icon, "ice light off"),
    bmp(kBmpIceLightOn, 199, 200, 8, "ice.light_1", "WEXIce", Icon, "ice light, amber"),
    bmp(kBmpHsiSelBackground, 199, 200, 8, "button.empty", "WEXHSISel", Background, "empty button"),
    bmp(kBmpHsiSelLit, 199, 200, 8, "hsi_sel.lit", "WEXHSISel", Icon, "HSI SEL lit"),
    bmp(kBmpHsiSelUnlit, 199, 200, 8, "hsi_sel.unlit", "WEXHSISel", Icon, "HSI SEL unlit"),
    bmp(kBmpVorTacanBackground, 199, 200, 8, "button.empty", "WEXVORTacan", Background, "empty button"),
    bmp(kBmpVorTacanVorIlsLit, 199, 200, 8, "vor_tacan.vor_ils", "WEXVORTacan", Icon, "VOR ILS lit"),
    bmp(kBmpVorTacanVor2Lit, 199, 200, 8, "vor_tacan.vor2", "WEXVORTacan", Icon, "VOR2 lit"),

    // Turn and slip
    bmp(kBmpTurnBackground, 459, 469, 8, "turn.face", "WEXTurn", Background, "face with marks and ball tube"),
    bmp(kBmpTurnBall, 66, 78, 24, "turn.ball", "WEXTurn", Picture, "grey ball"),
    bmp(kBmpTurnTubeMask, 351, 89, 24, "turn.tube_mask", "WEXTurn", Mask, "ball tube, rounded ends", kTubeWindow),
    bmp(kBmpTurnNeedle, 42, 323, 24, "turn.needle", "WEXTurn", Needle, "turn needle, pointing up"),

    // Flap selector, autothrottle head
    bmp(kBmpFlapSelectorBackground, 230, 400, 8, "flap_selector.face", "WEXFlapSelector", Background,
        "flap lever face"),
    bmp(kBmpFlapSelectorUp, 230, 400, 8, "flap_selector.up", "WEXFlapSelector", Icon, "lever at UP"),
    bmp(kBmpFlapSelectorMid, 230, 400, 8, "flap_selector.mid", "WEXFlapSelector", Icon, "lever at MID"),
    bmp(kBmpFlapSelectorDown, 230, 400, 8, "flap_selector.down", "WEXFlapSelector", Icon, "lever at DOWN"),
    bmp(kBmpAutothrottleBackground, 140, 140, 24, "autothrottle.head", "WEXAutoThrottle", Background,
        "autothrottle head"),
    bmp(kBmpAutothrottleLightOff, 4, 13, 24, "autothrottle.light_0", "WEXAutoThrottle", Icon,
        "engaged light off (all black)"),
    bmp(kBmpAutothrottleLightOn, 4, 13, 24, "autothrottle.light_1", "WEXAutoThrottle", Icon,
        "engaged light on (all green)"),

    // Clock
    bmp(kBmpClockBackground, 546, 512, 24, "clock.face", "WEXClock", Background, "clock face"),
    bmp(kBmpClockHourHand, 55, 190, 24, "clock.hour_hand", "WEXClock", Needle, "hour hand, pointing up"),
    bmp(kBmpClockMinuteHand, 55, 190, 24, "clock.minute_hand", "WEXClock", Needle, "minute hand, pointing up"),
    bmp(kBmpClockChronoSecondsHand, 55, 190, 24, "clock.chrono_seconds_hand", "WEXClock", Needle,
        "chronograph seconds hand, pointing up"),
    bmp(kBmpClockBezel, 398, 407, 24, "clock.bezel", "WEXClock", Needle, "turning bezel ring"),
    bmp(kBmpClockChronoMinutesHand, 48, 181, 24, "clock.chrono_minutes_hand", "WEXClock", Needle,
        "chronograph minutes hand, pointing up"),

    bmp(kBmpAdfBackground, 471, 499, 8, "adf.head", "WEXADF", Background, "ADF head"),
    bmp(kBmpVsiBackground, 450, 460, 24, "vsi.dial", "WEXVSI", Background, "vertical speed dial"),
    bmp(kBmpVsiNeedle, 400, 84, 24, "vsi.needle", "WEXVSI", Needle, "VSI pointer, pointing right"),

    // Named resources
    named(kBmpNameHsi2Background, 400, 400, 8, "hsi.face", "WEXHSI", Background, "as 0x1110"),
    named(kBmpNameHsi2Ball, 180, 180, 8, "hsi.course_ring", "WEXHSI", Needle, "as 0x1111"),
    named(kBmpNameHsi2CourseControl, 52, 52, 8, "hsi.course_knob", "WEXHSI", Needle, "as 0x1112"),
    named(kBmpNameHsi2Radial1, 224, 224, 8, "hsi.card", "WEXHSI", Needle, "as 0x1113"),
    named(kBmpNameHsi2HeadingY, 32, 227, 8, "hsi.heading_bug", "WEXHSI", Needle, "as 0x1114"),
    named(kBmpNameHsi2HeadingControl, 53, 53, 8, "hsi.heading_knob", "WEXHSI", Needle, "as 0x1115"),
    named(kBmpNameHsi2VertNeedle, 224, 224, 8, "hsi.deviation_bar", "WEXHSI", Texture, "as 0x1116"),
    named(kBmpNameHsi2VertMask, 400, 400, 8, "hsi.sprite_mask", "WEXHSI", Mask, "as 0x1117", kHsiWindow),
    named(kBmpNameHsi2HorizNeedle, 296, 13, 8, "hsi.glideslope", "WEXHSI", Slider, "as 0x1118"),
    named(kBmpNameHsi2GlassFaceIcon, 40, 38, 8, "hsi.aircraft", "WEXHSI", Icon, "as 0x1119"),
    named(kBmpNameHsi2NavFlagOff, 16, 126, 8, "hsi.nav_flag_0", "WEXHSI", Icon, "as 0x111a"),
    named(kBmpNameHsi2NavFlagOn, 16, 126, 8, "hsi.nav_flag_1", "WEXHSI", Icon, "as 0x111b"),
    named(kBmpNameHsi2GsFlagOff, 14, 126, 8, "hsi.vert_flag_0", "WEXHSI", Icon, "as 0x111c"),
    named(kBmpNameHsi2GsFlagOn, 14, 126, 8, "hsi.vert_flag_1", "WEXHSI", Icon, "as 0x111d"),
    named(kBmpNameHsi2TacanNeedle, 32, 227, 8, "hsi.vor2_pointer", "WEXHSI", Needle, "as 0x111e"),
    named(kBmpNameHsi2VorNeedle, 32, 227, 8, "hsi.vor_pointer", "WEXHSI", Needle, "as 0x111f"),
    named(kBmpNameVor1Vor2, 199, 200, 8, "vor_tacan.vor_ils", "WEXVORTacan", Icon, "as 0x116e"),
    named(kBmpNameVor2, 199, 200, 8, "vor_tacan.vor2", "WEXVORTacan", Icon, "as 0x116f"),
    named(kBmpNameVor1Vor2Background, 199, 200, 8, "button.empty", "WEXVORTacan", Background, "as 0x115b"),
    named(kBmpNameStopwatchHoursNeedle, 25, 151, 8, "stopwatch.hours_hand", "WEXStopwatch", Needle,
          "hours hand, pointing up (no element)"),
};

}  // namespace

// Returns a view of the table, not a copy. The table is a compile-time constant with static
// storage, so the span and pointers to its entries stay valid for the whole run, and nobody has to
// free them. Numbered and named entries both appear, in the order written above.
std::span<const BitmapInfo> bitmap_catalog() { return kCatalog; }

// Tallies the table in one pass. Each entry adds one to each of three pairs: numbered or named,
// eight-bit or true colour, new picture or shared. The two halves of every pair therefore add up
// to the same total, the number of entries, which makes a handy check after the table is edited.
CatalogCounts catalog_counts() {
    CatalogCounts c;
    // Holds the picture names met so far. As string_views they are compared by their characters
    // and not by address, so two entries that spell the same name count as one picture wherever
    // the compiler placed the literals. Nothing is copied, because the text outlives this
    // function.
    std::set<std::string_view> pictures;
    // Each conditional picks the counter to raise. Anything that is not 8 bits deep counts as true
    // colour, which in this table means 24. insert() reports whether the name was new:
    // "hsi.sprite_mask" stands in four entries, so the first raises pictures and the other three
    // raise shared.
    for (const BitmapInfo& b : kCatalog) {
        (b.named() ? c.named : c.numbered) += 1;
        (b.bits_per_pixel == 8 ? c.eight_bit : c.true_colour) += 1;
        (pictures.insert(b.picture).second ? c.pictures : c.shared) += 1;
    }
    return c;
}

// Lists the gaps in the numbering: the ids between the lowest and the highest in use that no entry
// claims, in ascending order. With ids 5, 7, 8 and 11 the result would be 6, 9 and 10. Numbers
// below the lowest or above the highest are not reported.
std::vector<int32_t> unused_bitmap_ids() {
    // An ordered set, because the two ends of the range are read from its first and last elements.
    std::set<int32_t> ids;
    for (const BitmapInfo& b : kCatalog)
        if (!b.named()) ids.insert(b.id);
    std::vector<int32_t> unused;
    // With no numbered entry there is no first or last element, and dereferencing begin() or
    // rbegin() of an empty set is undefined, so this test has to come before the loop.
    if (ids.empty()) return unused;
    // The highest id is in use by definition, so the loop can stop short of it. With a single id
    // the range is empty and so is the result.
    for (int32_t id = *ids.begin(); id < *ids.rbegin(); ++id)
        if (!ids.count(id)) unused.push_back(id);
    return unused;
}

// Searches from the top and returns a pointer into the static table, or null when no numbered
// entry has this id. The caller must test for null, and does not own the entry.
const BitmapInfo* find_bitmap(int32_t id) {
    for (const BitmapInfo& b : kCatalog)
        if (!b.named() && b.id == id) return &b;
    return nullptr;
}

// The same search by name, with the same null result when nothing fits. The comparison is exact,
// upper and lower case included.
const BitmapInfo* find_bitmap(std::string_view name) {
    for (const BitmapInfo& b : kCatalog)
        if (b.named() && name == b.name) return &b;
    return nullptr;
}

// Gives the text that stands for an entry: its own name if it has one, otherwise its id in
// hexadecimal. bitmap_file_name() builds on this, so a change of format here also changes the file
// names.
std::string bitmap_label(const BitmapInfo& info) {
    if (info.named()) return info.name;
    // Room enough for any id: eight hexadecimal digits, the "0x" and the closing zero take 11
    // characters.
    char text[16];
    // The id is padded with zeros to at least four lower-case digits, so 26 becomes "0x001a", and
    // a larger id simply runs longer. The cast is there because %x expects an unsigned argument.
    std::snprintf(text, sizeof text, "0x%04x", static_cast<unsigned>(info.id));
    return text;
}

// The label with the extension added, for example "0x1110.bmp" for id 0x1110. Two entries get
// different file names only as long as their labels differ.
std::string bitmap_file_name(const BitmapInfo& info) { return bitmap_label(info) + ".bmp"; }

// Tells whether the pixel in column x and row y, counted from 0 at the first corner, lies in the
// window of a mask of the given size. The window's own numbers are in pixels of that same bitmap,
// so width and height must be those of the entry the window came from.
bool mask_covers(const MaskWindow& window, int width, int height, int x, int y) {
    // Pixels outside the bitmap are never covered, whatever the shape. This comes first because
    // Full would otherwise accept any coordinates, and a disc may reach past the bitmap's edge.
    if (x < 0 || y < 0 || x >= width || y >= height) return false;
    // Distances are measured from the middle of the pixel. This is why the windows' centres and
    // radii end in .5: for a 273-pixel mask the middle column, 136, has its centre at 136.5,
    // exactly the disc's centre.
    const double px = x + 0.5, py = y + 0.5;
    switch (window.shape) {
        case MaskWindow::Shape::None: return false;
        case MaskWindow::Shape::Full: return true;
        // In the attitude mask, pixel (0, 136) is 136 from the centre against a radius of 136.5
        // and is covered; the corner (0, 0) is 136 away in both directions and is not.
        case MaskWindow::Shape::Disc: {
            const double dx = px - window.cx, dy = py - window.cy;
            // Squared distances are compared, which gives the same answer without a square root.
            // The edge itself belongs to the window. On the middle row of the HSI window, column
            // 278 is 78 from the centre and inside the radius of 78.5, while column 279 is 79 away
            // and outside.
            return dx * dx + dy * dy <= window.r * window.r;
        }
        // This shape takes only the radius from the window; its centre fields are ignored, and the
        // position follows from the bitmap's size. The radius has to be half the height, as 44.5
        // is for the 89-row tube, or the bar will not fill the rows.
        case MaskWindow::Shape::Stadium: {
            // A bar of the full height with half-discs at both ends.
            const double r = window.r, cy = height / 2.0;
            // Finds the nearest point on the bar's middle line, which runs from r to width - r.
            // For the tube, 351 wide, that is 44.5 to 306.5: a pixel centre at 0.5 is measured
            // from 44.5, one at 350.5 from 306.5, and one at 175.5 from its own column.
            const double cx = px < r ? r : (px > width - r ? width - r : px);
            const double dx = px - cx, dy = py - cy;
            // Between the two end centres dx is 0, so only the height above or below the middle
            // line counts and the bar is straight there. At the ends both count, which rounds
            // them: in the tube, (0, 44) is 44 away and covered, while (0, 0) is 44 off in both
            // directions and is not.
            return dx * dx + dy * dy <= r * r;
        }
    }
    // Reached only if shape holds a value that none of the cases names; such a window covers
    // nothing. A new shape needs its own case above.
    return false;
}

// Answers the BitmapSizes interface from the table. Only numbered entries can be found this way,
// since find_bitmap(int32_t) passes over the named ones, so -1 yields no size.
std::optional<BitmapSize> CatalogSizes::size(int32_t id) const {
    const BitmapInfo* info = find_bitmap(id);
    // An unknown id gives an empty optional and not a size of 0 by 0, so the caller can tell a
    // missing bitmap from an odd one.
    if (!info) return std::nullopt;
    // The three numbers are copied by position in BitmapSize's order: width, height, depth. The
    // result keeps no tie to the table entry.
    return BitmapSize{info->width, info->height, info->bits_per_pixel};
}

}  // namespace wex
