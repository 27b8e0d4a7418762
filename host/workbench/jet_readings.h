// host/workbench/jet_readings.h — what the jet dials read at the marks their
// faces print.
//
// Each JET engine dial shows its WEX counterpart's face, but its own table
// places the jet's readings elsewhere on it: JETEGT's needle stands on the
// printed 7 at a reading of 8. For a designer choosing the jet set, this lists
// for each printed mark the JET reading whose needle stands on it, by the one
// needle rule (elements/needle_table.h): the mark's angle on the WEX table,
// turned back into a reading along the JET table.
//
//     if (const auto face = jet_face("JETEGT")) ... face->readings[i].jet
//     out << jet_readings_markdown("JETEGT");   // "" for any other gauge
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "elements/records.h"

namespace wex {

struct JetReading {
    double mark = 0;            // the reading printed on the face
    std::string printed;        // as the face letters it
    std::optional<double> jet;  // the JET reading there; none where the needle never stands
};

struct JetFace {
    std::string gauge;        // JETEGT
    std::string counterpart;  // WEXEGT, whose face it shows
    std::string unit;         // of the printed marks and the JET readings alike
    std::vector<JetReading> readings;
};

// The readings of a JET engine dial; none for any other gauge name.
std::optional<JetFace> jet_face(std::string_view gauge);

// The JET reading whose needle stands where the WEX needle stands for `mark`:
// both tables seen from `pivot`. A mark beyond the WEX table's end continues its
// last step, as the face's marks past the needle's stop do. None where the JET
// needle never stands (beyond either end of its table).
std::optional<double> jet_reading_at(std::span<const NonlinearityEntry> wex_table,
                                     std::span<const NonlinearityEntry> jet_table, double pivot_x, double pivot_y,
                                     double mark);

// A catalogue page's section (a heading, a line and a two-row table), and the
// one line `wexpanel list --gauge` prints; both "" for any other gauge.
std::string jet_readings_markdown(std::string_view gauge);
std::string jet_readings_line(std::string_view gauge);

}  // namespace wex
