// tests/support/registry_table.h — the gauges as the simulator must find them, in
// Linkage order: the name a panel uses, the help id its mouse list carries, its
// background bitmap and the size of its second parent rectangle. Written out by
// hand rather than derived from module/gauges.def, so a slip in the registry
// cannot agree with itself. Shared by the native tests and the Wine test, which
// reads the same facts out of the real WEX.gau. A gauge added to
// module/gauges.def takes its row here too: registry_rows_match() fails, with
// a message, until it has one, and the tests read no row before it holds.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <iterator>

struct RegistryRow {
    const char* name;
    uint32_t help_id;
    int32_t background;
    int32_t frame_width;  // second parent rectangle
    int32_t frame_height;
    bool may_have_callback;
};

inline constexpr RegistryRow kRegistry[] = {
    {"WEXAirspeed", 0xab02, 0x1108, 38, 18, false},     {"WEXAttitude", 0xab0d, 0x110b, 38, 18, false},
    {"WEXHSI", 0xab36, 0x1110, 100, 80, false},         {"WEX_NAV1", 0xa715, 0x1124, 38, 18, true},
    {"WEX_NAV2", 0xa717, 0x1125, 38, 18, false},        {"WEXTacan", 0xa715, 0x1126, 38, 18, true},
    {"WEXAltimeter", 0xab07, 0x1100, 38, 18, false},    {"WEXFlapsGauge", 0xab24, 0x1127, 38, 18, false},
    {"WEXTCAS", 0xaa65, 0x1129, 38, 18, false},         {"WEXFuel", 0xab26, 0x112e, 38, 18, false},
    {"WEXFuelFlow", 0xaa26, 0x1159, 38, 18, false},     {"WEXRPM", 0xab22, 0x1131, 38, 18, false},
    {"WEXTorque", 0xab70, 0x1133, 38, 18, false},       {"WEXEGT", 0xaa28, 0x1154, 38, 18, false},
    {"WEXOilTemp", 0xab4f, 0x1135, 38, 18, false},      {"WEXOil", 0xab4e, 0x1137, 38, 18, false},
    {"JETRPM", 0xab22, 0x1139, 38, 18, false},          {"JETTorque", 0xab70, 0x113b, 38, 18, false},
    {"JETEGT", 0xaa28, 0x1142, 38, 18, false},          {"JETOilTemp", 0xab4f, 0x113d, 38, 18, false},
    {"JETOil", 0xab4e, 0x1140, 38, 18, false},          {"WEXOxy", 0xab16, 0x1144, 38, 18, false},
    {"WEXAileron", 0xab5d, 0x1146, 38, 18, false},      {"WEXRudder", 0xab79, 0x1148, 38, 18, false},
    {"WEXElevator", 0xab54, 0x114a, 38, 18, false},     {"WEXAccelerometer", 0xaa00, 0x114c, 38, 18, false},
    {"WEXStopwatch", 0xaa1e, 0x1150, 38, 18, false},    {"WEXAlpha", 0xab0d, 0x1156, 38, 18, false},
    {"WEXClock", 0xab16, 0x1180, 38, 18, false},        {"WEXMarker", 0xab47, 0x115b, 38, 18, false},
    {"WEXAirbrake", 0xab62, 0x1160, 38, 18, false},     {"WEXUC", 0xab31, 0x1163, 38, 18, false},
    {"WEXIce", 0xaa4e, 0x1166, 38, 18, false},          {"WEXHSISel", 0xab36, 0x1169, 38, 18, false},
    {"WEXVORTacan", 0xab36, 0x116d, 38, 18, false},     {"WEXTurn", 0xab84, 0x1170, 38, 18, false},
    {"WEXFlapSelector", 0xab7d, 0x1174, 44, 94, false}, {"WEXAutoThrottle", 0xad91, 0x1178, 38, 18, false},
    {"WEXADF", 0xaa56, 0x1186, 38, 18, false},          {"WEXVSI", 0xab76, 0x1187, 38, 18, false},
};

inline constexpr int kRegistryRows = static_cast<int>(std::size(kRegistry));

// Whether the table has one row per registered gauge (kGaugeCount, from
// module/gauges.def); every test that indexes kRegistry by a gauge's slot
// asserts this first.
inline testing::AssertionResult registry_rows_match(int gauge_count) {
    if (kRegistryRows == gauge_count) return testing::AssertionSuccess();
    return testing::AssertionFailure() << "tests/support/registry_table.h has " << kRegistryRows << " rows for the "
                                       << gauge_count << " gauges of module/gauges.def: "
                                       << (kRegistryRows < gauge_count ? "a gauge has no row yet"
                                                                       : "a row names no gauge");
}
