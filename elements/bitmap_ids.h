// elements/bitmap_ids.h — the module's bitmap resource ids and names.
//
// Element records carry the numbers; a mask is its element's id plus 1 and icon
// frame k is the icon's id plus k, so the ids of one element stay consecutive.
// Numbers from kBmpFirstId up that are not listed here are not used; the
// bitmap catalogue (resources/catalog.h) lists every id and counts them, and
// unused_bitmap_ids() there names the gaps.
//
// The twenty named bitmaps are not referred to by any element; nineteen repeat a
// numbered picture and are kept for panels that load them by name.
#pragma once

#include <cstdint>

namespace wex {

// [SECTION] Altimeter
constexpr int32_t kBmpAltimeterBackground = 0x1100;
constexpr int32_t kBmpAltimeterHundredsDrum = 0x1101;
constexpr int32_t kBmpAltimeterHundredsMask = 0x1102;
constexpr int32_t kBmpAltimeterThousandsDrum = 0x1103;
constexpr int32_t kBmpAltimeterThousandsMask = 0x1104;
constexpr int32_t kBmpAltimeterTenThousandsDrum = 0x1105;
constexpr int32_t kBmpAltimeterTenThousandsMask = 0x1106;
constexpr int32_t kBmpAltimeterPointer = 0x1107;

// [SECTION] Airspeed
constexpr int32_t kBmpAirspeedBackground = 0x1108;
constexpr int32_t kBmpAirspeedPointer = 0x1109;
constexpr int32_t kBmpAirspeedMarker = 0x110a;

// [SECTION] Attitude
constexpr int32_t kBmpAttitudeBackground = 0x110b;
constexpr int32_t kBmpAttitudeSphere = 0x110c;
constexpr int32_t kBmpAttitudeSphereMask = 0x110d;
constexpr int32_t kBmpAttitudeAircraft = 0x110e;
constexpr int32_t kBmpAttitudeBankPointer = 0x110f;

// [SECTION] HSI
constexpr int32_t kBmpHsiBackground = 0x1110;
constexpr int32_t kBmpHsiCourseRing = 0x1111;
constexpr int32_t kBmpHsiCourseKnob = 0x1112;
constexpr int32_t kBmpHsiCard = 0x1113;
constexpr int32_t kBmpHsiHeadingBug = 0x1114;
constexpr int32_t kBmpHsiHeadingKnob = 0x1115;
constexpr int32_t kBmpHsiDeviationBar = 0x1116;
constexpr int32_t kBmpHsiDeviationMask = 0x1117;
constexpr int32_t kBmpHsiGlideslope = 0x1118;
constexpr int32_t kBmpHsiAircraft = 0x1119;
constexpr int32_t kBmpHsiNavFlagFrame0 = 0x111a;   // all black
constexpr int32_t kBmpHsiNavFlagFrame1 = 0x111b;   // the NAV flag
constexpr int32_t kBmpHsiVertFlagFrame0 = 0x111c;  // the VERT flag
constexpr int32_t kBmpHsiVertFlagFrame1 = 0x111d;  // all black
constexpr int32_t kBmpHsiVor2Pointer = 0x111e;     // magenta; named ..._TACAN_NEEDLE
constexpr int32_t kBmpHsiVorPointer = 0x111f;      // cyan
constexpr int32_t kBmpHsiToArrow = 0x1120;
constexpr int32_t kBmpHsiToMask = 0x1121;
constexpr int32_t kBmpHsiFromArrow = 0x1122;
constexpr int32_t kBmpHsiFromMask = 0x1123;

// [SECTION] Control heads
constexpr int32_t kBmpNav1Background = 0x1124;
constexpr int32_t kBmpNav2Background = 0x1125;
constexpr int32_t kBmpTacanBackground = 0x1126;
constexpr int32_t kBmpAdfBackground = 0x1186;
constexpr int32_t kBmpAutothrottleBackground = 0x1178;
constexpr int32_t kBmpAutothrottleLightOff = 0x1179;
constexpr int32_t kBmpAutothrottleLightOn = 0x117a;

// [SECTION] Flaps
constexpr int32_t kBmpFlapsBackground = 0x1127;
constexpr int32_t kBmpFlapsNeedle = 0x1128;
constexpr int32_t kBmpFlapSelectorBackground = 0x1174;
constexpr int32_t kBmpFlapSelectorUp = 0x1175;
constexpr int32_t kBmpFlapSelectorMid = 0x1176;
constexpr int32_t kBmpFlapSelectorDown = 0x1177;

// [SECTION] Traffic display
constexpr int32_t kBmpTcasBezel = 0x1129;
constexpr int32_t kBmpTcasPage0 = 0x112a;  // blank: the bezel's standby page shows
constexpr int32_t kBmpTcasPage1 = 0x112b;
constexpr int32_t kBmpTcasPage2 = 0x112c;
constexpr int32_t kBmpTcasPage3 = 0x112d;  // self test

// [SECTION] Fuel
constexpr int32_t kBmpFuelBackground = 0x112e;
constexpr int32_t kBmpFuelLeftNeedle = 0x112f;
constexpr int32_t kBmpFuelRightNeedle = 0x1130;
constexpr int32_t kBmpFuelFlowBackground = 0x1159;
constexpr int32_t kBmpFuelFlowNeedle = 0x115a;

// [SECTION] Engine dials (turboprop, then jet)
constexpr int32_t kBmpRpmBackground = 0x1131;
constexpr int32_t kBmpRpmNeedle = 0x1132;
constexpr int32_t kBmpTorqueBackground = 0x1133;
constexpr int32_t kBmpTorqueNeedle = 0x1134;
constexpr int32_t kBmpOilTempBackground = 0x1135;
constexpr int32_t kBmpOilTempNeedle = 0x1136;
constexpr int32_t kBmpOilBackground = 0x1137;
constexpr int32_t kBmpOilNeedle = 0x1138;
constexpr int32_t kBmpEgtBackground = 0x1154;
constexpr int32_t kBmpEgtNeedle = 0x1155;
constexpr int32_t kBmpJetRpmBackground = 0x1139;
constexpr int32_t kBmpJetRpmNeedle = 0x113a;
constexpr int32_t kBmpJetTorqueBackground = 0x113b;
constexpr int32_t kBmpJetTorqueNeedle = 0x113c;
constexpr int32_t kBmpJetOilTempBackground = 0x113d;
constexpr int32_t kBmpJetOilTempNeedle = 0x113e;
constexpr int32_t kBmpJetOilBackground = 0x1140;
constexpr int32_t kBmpJetOilNeedle = 0x1141;
constexpr int32_t kBmpJetEgtBackground = 0x1142;
constexpr int32_t kBmpJetEgtNeedle = 0x1143;

// [SECTION] Oxygen and control positions
constexpr int32_t kBmpOxyBackground = 0x1144;
constexpr int32_t kBmpOxyNeedle = 0x1145;
constexpr int32_t kBmpAileronBackground = 0x1146;
constexpr int32_t kBmpAileronNeedle = 0x1147;
constexpr int32_t kBmpRudderBackground = 0x1148;
constexpr int32_t kBmpRudderNeedle = 0x1149;
constexpr int32_t kBmpElevatorBackground = 0x114a;
constexpr int32_t kBmpElevatorNeedle = 0x114b;

// [SECTION] Accelerometer, angle of attack, turn, vertical speed
constexpr int32_t kBmpAccelerometerBackground = 0x114c;
constexpr int32_t kBmpAccelerometerNeedle = 0x114d;
constexpr int32_t kBmpAlphaBackground = 0x1156;
constexpr int32_t kBmpAlphaNeedle = 0x1157;
constexpr int32_t kBmpTurnBackground = 0x1170;
constexpr int32_t kBmpTurnBall = 0x1171;
constexpr int32_t kBmpTurnTubeMask = 0x1172;
constexpr int32_t kBmpTurnNeedle = 0x1173;
constexpr int32_t kBmpVsiBackground = 0x1187;
constexpr int32_t kBmpVsiNeedle = 0x1188;

// [SECTION] Annunciator buttons (one shared empty button)
constexpr int32_t kBmpMarkerBackground = 0x115b;
constexpr int32_t kBmpMarkerLampDark = 0x115c;
constexpr int32_t kBmpMarkerLampBlue = 0x115d;
constexpr int32_t kBmpMarkerLampAmber = 0x115e;
constexpr int32_t kBmpMarkerLampWhite = 0x115f;
constexpr int32_t kBmpAirbrakeBackground = 0x1160;
constexpr int32_t kBmpAirbrakeLightOff = 0x1161;
constexpr int32_t kBmpAirbrakeLightOn = 0x1162;
constexpr int32_t kBmpUcBackground = 0x1163;
constexpr int32_t kBmpUcLightOff = 0x1164;
constexpr int32_t kBmpUcLightOn = 0x1165;
constexpr int32_t kBmpIceBackground = 0x1166;
constexpr int32_t kBmpIceLightOff = 0x1167;
constexpr int32_t kBmpIceLightOn = 0x1168;
constexpr int32_t kBmpHsiSelBackground = 0x1169;
constexpr int32_t kBmpHsiSelLit = 0x116a;
constexpr int32_t kBmpHsiSelUnlit = 0x116b;
constexpr int32_t kBmpVorTacanBackground = 0x116d;
constexpr int32_t kBmpVorTacanVorIlsLit = 0x116e;
constexpr int32_t kBmpVorTacanVor2Lit = 0x116f;

// [SECTION] Timepieces
constexpr int32_t kBmpStopwatchBackground = 0x1150;
constexpr int32_t kBmpStopwatchSecondsHand = 0x1151;
constexpr int32_t kBmpStopwatchMinutesHand = 0x1152;
constexpr int32_t kBmpClockFaceSpare = 0x1158;  // no element; the clock face again
constexpr int32_t kBmpClockBackground = 0x1180;
constexpr int32_t kBmpClockHourHand = 0x1181;
constexpr int32_t kBmpClockMinuteHand = 0x1182;
constexpr int32_t kBmpClockChronoSecondsHand = 0x1183;
constexpr int32_t kBmpClockBezel = 0x1184;
constexpr int32_t kBmpClockChronoMinutesHand = 0x1185;

// [SECTION] The range
constexpr int32_t kBmpFirstId = 0x1100;  // the numbered ids start here

// [SECTION] Named bitmaps
constexpr const char* kBmpNameHsi2Background = "BMP_WEX_HSI2_BACKGROUND";
constexpr const char* kBmpNameHsi2Ball = "BMP_WEX_HSI2_BALL";
constexpr const char* kBmpNameHsi2CourseControl = "BMP_WEX_HSI2_COURSE_CONTROL";
constexpr const char* kBmpNameHsi2Radial1 = "BMP_WEX_HSI2_RADIAL1";
constexpr const char* kBmpNameHsi2HeadingY = "BMP_WEX_HSI2_HEADING_Y";
constexpr const char* kBmpNameHsi2HeadingControl = "BMP_WEX_HSI2_HEADING_CONTROL";
constexpr const char* kBmpNameHsi2VertNeedle = "BMP_WEX_HSI2_VERT_NEEDLE";
constexpr const char* kBmpNameHsi2VertMask = "BMP_WEX_HSI2_VERT_MASK";
constexpr const char* kBmpNameHsi2HorizNeedle = "BMP_WEX_HSI2_HORIZ_NEEDLE";
constexpr const char* kBmpNameHsi2GlassFaceIcon = "BMP_WEX_HSI2_GLASS_FACE_ICON";
constexpr const char* kBmpNameHsi2NavFlagOff = "BMP_WEX_HSI2_NAV_FLAG_OFF";
constexpr const char* kBmpNameHsi2NavFlagOn = "BMP_WEX_HSI2_NAV_FLAG_ON";
constexpr const char* kBmpNameHsi2GsFlagOff = "BMP_WEX_HSI2_GS_FLAG_OFF";
constexpr const char* kBmpNameHsi2GsFlagOn = "BMP_WEX_HSI2_GS_FLAG_ON";
constexpr const char* kBmpNameHsi2TacanNeedle = "BMP_WEX_HSI2_TACAN_NEEDLE";
constexpr const char* kBmpNameHsi2VorNeedle = "BMP_WEX_HSI2_VOR_NEEDLE";
constexpr const char* kBmpNameVor1Vor2 = "BMP_WEX_VOR1_VOR2";
constexpr const char* kBmpNameVor2 = "BMP_WEX_VOR2";
constexpr const char* kBmpNameVor1Vor2Background = "BMP_WEX_VOR1_VOR2_BACKGROUND";
constexpr const char* kBmpNameStopwatchHoursNeedle = "BMP_STOPWATCH_HOURS_NEEDLE";

}  // namespace wex
