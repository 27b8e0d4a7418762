// host/workbench/jet_readings.cpp — the JET dials' readings at their faces'
// printed marks.
#include "host/workbench/jet_readings.h"

#include <cmath>
#include <cstdio>
#include <sstream>

#include "elements/needle_table.h"
#include "gauges/engine/engine.h"

namespace wex {

namespace {

// A printed mark and its lettering.
struct Mark {
    // In the WEX counterpart's unit, and passed as the mark whose angle is looked up. The text
    // beside it is kept apart so that the lettering is never rebuilt from the number.
    double reading;
    const char* text;
};

// One JET dial: its face's counterpart, the needles and tables of both, and the
// numerals the face prints (art/engine.cpp letters them), in order of sweep.
struct JetDial {
    const char* gauge;
    const char* counterpart;
    const char* unit;
    // Only its header position is read: it serves as the pivot for both tables, so the two sets of
    // angles are measured about one point and can be compared.
    const Needle& wex_needle;
    // The spans own nothing. The tables they view must live as long as the static list that holds
    // them.
    std::span<const NonlinearityEntry> wex_table;
    std::span<const NonlinearityEntry> jet_table;
    std::vector<Mark> marks;
};

// Built at the first call and kept until the program ends, so references into it stay good.
const std::vector<JetDial>& jet_dials() {
    static const std::vector<JetDial> dials = {
        {"JETRPM",
         "WEXRPM",
         "percent",
         rpm_needle,
         rpm_table,
         jet_rpm_table,
         {{0, "0"}, {20, "20"}, {40, "40"}, {60, "60"}, {80, "80"}, {100, "100"}, {110, "110"}}},
        {"JETTorque",
         "WEXTorque",
         "percent",
         torque_needle,
         torque_table,
         jet_torque_table,
         {{0, "0"}, {20, "20"}, {40, "40"}, {60, "60"}, {80, "80"}, {100, "100"}, {120, "120"}}},
        {"JETEGT",
         "WEXEGT",
         "\u00b0C x 100",
         egt_needle,
         egt_table,
         jet_egt_table,
         {{2, "2"}, {3, "3"}, {4, "4"}, {5, "5"}, {6, "6"}, {6.5, "6.5"}, {7, "7"}, {7.7, "7.7"}, {8, "8"}, {9, "9"}}},
        {"JETOilTemp",
         "WEXOilTemp",
         "\u00b0C",
         oil_temp_needle,
         oil_temp_table,
         jet_oil_temp_table,
         {{-50, "-50"}, {0, "0"}, {50, "50"}, {100, "100"}, {150, "150"}}},
        {"JETOil",
         "WEXOil",
         "bar",
         oil_needle,
         oil_table,
         jet_oil_table,
         {{0, "0"}, {2, "2"}, {4, "4"}, {6, "6"}, {8, "8"}, {10, "10"}}},
    };
    return dials;
}

// Keeps the table's order, so that entry i here goes with entry i of table_angles for the same
// table.
std::vector<double> values_of(std::span<const NonlinearityEntry> table) {
    std::vector<double> v;
    for (const NonlinearityEntry& e : table) v.push_back(e.value);
    return v;
}

// A JET reading as a designer reads it: whole numbers from 100 up, else one decimal,
// without a trailing ".0".
std::string reading_text(const std::optional<double>& v) {
    if (!v) return "-";
    char text[32];
    // The size is judged without its sign, so -120 loses its decimal as 120 does. 7.72 gives
    // "7.7", and 7.04 gives "7.0", which is cut to "7" below.
    std::snprintf(text, sizeof text, std::fabs(*v) >= 100 ? "%.0f" : "%.1f", *v);
    std::string s = text;
    if (s.size() > 2 && s.compare(s.size() - 2, 2, ".0") == 0) s.erase(s.size() - 2);
    // A small negative such as -0.04 prints as "-0.0" and is cut to "-0" by the line above, so
    // this test has to come after it.
    if (s == "-0") s = "0";
    return s;
}

}  // namespace

// Goes from mark to angle by the WEX table, then from angle to reading by the JET table. Either
// table being empty leaves nothing to measure, hence none.
std::optional<double> jet_reading_at(std::span<const NonlinearityEntry> wex_table,
                                     std::span<const NonlinearityEntry> jet_table, double pivot_x, double pivot_y,
                                     double mark) {
    if (wex_table.empty() || jet_table.empty()) return std::nullopt;
    // Where the face has the mark, as a cumulative angle along the WEX table.
    const std::vector<double> wv = values_of(wex_table), wa = table_angles(wex_table, pivot_x, pivot_y);
    // Stands for a mark within the table. For a mark beyond either end the branches below replace
    // it by carrying on the slope of the nearest step.
    double angle = scale_angle(wv, wa, mark);
    if (const size_t n = wv.size(); n >= 2) {
        // A table may run downwards, and then "past the end" means a smaller value, so both tests
        // turn round with the direction.
        const bool increasing = wv[n - 1] >= wv[0];
        const auto past = [&](double end) { return increasing ? mark > end : mark < end; };
        const auto before = [&](double end) { return increasing ? mark < end : mark > end; };
        // Equal values in the last step would divide by zero, so the angle above is then left
        // alone. With a last step from 0 to 10 over 0 to 100 degrees, a mark of 12 lands at 100 +
        // 2 * 100 / 10 = 120.
        if (past(wv[n - 1]) && wv[n - 1] != wv[n - 2])
            angle = wa[n - 1] + (mark - wv[n - 1]) * (wa[n - 1] - wa[n - 2]) / (wv[n - 1] - wv[n - 2]);
        else if (before(wv[0]) && wv[1] != wv[0]) angle = wa[0] + (mark - wv[0]) * (wa[1] - wa[0]) / (wv[1] - wv[0]);
    }

    // The same direction along the JET table, whose angles start at its first entry.
    const std::vector<double> jv = values_of(jet_table), ja = table_angles(jet_table, pivot_x, pivot_y);
    constexpr double kOnEnd = 1e-9;  // degrees: a mark at a table's end is on it
    // The two tables may count the same direction whole turns apart, so only the turn from the JET
    // table's first entry matters, brought into 0 to 360. An angle of -30 with a first entry at 10
    // gives -40, hence 320.
    double turn = std::fmod(angle - ja[0], 360.0);
    if (turn < 0) turn += 360.0;
    // Rounding can put a mark that lies on the first entry a hair below it, which the wrap above
    // makes almost a full turn. Without this it would count as beyond the table's end.
    if (turn > 360.0 - kOnEnd) turn = 0;
    const double a = ja[0] + turn;
    if (ja.size() == 1) return turn <= kOnEnd ? std::optional<double>(jv[0]) : std::nullopt;
    if (a > ja.back() + kOnEnd) return std::nullopt;
    for (size_t i = 1; i < ja.size(); ++i) {
        // Looks for the first step whose end reaches the angle; the slack keeps a mark on an entry
        // in the step that ends there.
        if (a > ja[i] + kOnEnd) continue;
        // Two entries at one angle leave no width to divide by, so the later entry's value is
        // taken.
        if (ja[i] - ja[i - 1] <= kOnEnd) return jv[i];
        // The angle is held to the step's end because the slack may have let it slightly over.
        // Halfway through a step from 7 to 8, at 105 between 90 and 120 degrees, this gives 7.5.
        return jv[i - 1] + (std::min(a, ja[i]) - ja[i - 1]) / (ja[i] - ja[i - 1]) * (jv[i] - jv[i - 1]);
    }
    return std::nullopt;
}

std::optional<JetFace> jet_face(std::string_view gauge) {
    for (const JetDial& d : jet_dials()) {
        if (gauge != d.gauge) continue;
        JetFace face{d.gauge, d.counterpart, d.unit, {}};
        const double px = d.wex_needle.header.position_x, py = d.wex_needle.header.position_y;
        for (const Mark& m : d.marks)
            face.readings.push_back({m.reading, m.text, jet_reading_at(d.wex_table, d.jet_table, px, py, m.reading)});
        return face;
    }
    return std::nullopt;
}

std::string jet_readings_markdown(std::string_view gauge) {
    const std::optional<JetFace> face = jet_face(gauge);
    if (!face) return "";
    std::ostringstream p;
    p << "## What the face's marks read\n\n";
    p << "The face is " << face->counterpart << "'s, marked in " << face->unit << "; this gauge's own table puts "
      << "its readings elsewhere on it. Where the needle stands on each printed mark, it reads";
    // One mark without a reading is enough for the note, which is written once and explains every
    // "-" in the row.
    for (const JetReading& r : face->readings)
        if (!r.jet) {
            p << " (\"-\": the needle never reaches that mark)";
            break;
        }
    p << ":\n\n";
    // The three rows grow together in one loop, so each has the same number of columns, as a
    // Markdown table needs.
    std::ostringstream marks, jet, rule;
    marks << "| Printed mark |";
    jet << "| " << face->gauge << " reads |";
    rule << "|---|";
    for (const JetReading& r : face->readings) {
        marks << " " << r.printed << " |";
        jet << " " << reading_text(r.jet) << " |";
        rule << "---|";
    }
    p << marks.str() << "\n" << rule.str() << "\n" << jet.str() << "\n\n";
    return p.str();
}

std::string jet_readings_line(std::string_view gauge) {
    const std::optional<JetFace> face = jet_face(gauge);
    if (!face) return "";
    std::ostringstream line;
    line << "reads on " << face->counterpart << "'s face (" << face->unit << "), printed mark->reading:";
    for (const JetReading& r : face->readings) line << " " << r.printed << "->" << reading_text(r.jet);
    return line.str();
}

}  // namespace wex
