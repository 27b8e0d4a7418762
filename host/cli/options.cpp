// host/cli/options.cpp — checks on option values the commands share.
#include "host/cli/options.h"

#include <charconv>
#include <string>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <sstream>

#include "host/cli/bench.h"
#include "host/render/files.h"

namespace wex::cli {

// Splits at the first comma, so "12,40" gives 12 and 40. Text without a comma leaves both halves
// empty and ends in the same usage error as a half that is not a number. Whether the point lies on
// the gauge is not checked here.
std::pair<double, double> parse_point(const std::string& text, const char* option) {
    const auto comma = text.find(',');
    const auto x = comma == std::string::npos ? std::nullopt : parse_number(text.substr(0, comma));
    const auto y = comma == std::string::npos ? std::nullopt : parse_number(text.substr(comma + 1));
    if (!x || !y) throw UsageError(std::string(option) + " " + text + ": expected X,Y in gauge pixels");
    return {*x, *y};
}

namespace {
// The shortest text that reads back as `v`: "8.0000001" as given, not "8".
std::string exact(double v) {
    char buffer[64];
    // to_chars writes no terminating zero, so the string is cut at the end pointer it returns.
    const auto r = std::to_chars(buffer, buffer + sizeof buffer, v);
    return std::string(buffer, r.ptr);
}
}  // namespace

void check_range(const Options& o, double v, double low, double high, const char* option) {
    // Both bounds are allowed. A NaN fails both comparisons and so falls through to the error.
    if (v >= low && v <= high) return;
    const auto it = o.given.find(option);
    // Quotes the user's own text when the option was given; otherwise the value is written out by
    // exact.
    const std::string shown = it != o.given.end() ? it->second : exact(v);
    throw UsageError(std::string(option) + " " + shown + ": must lie between " + exact(low) + " and " + exact(high));
}

size_t parse_size(const std::string& text, const char* option) {
    const auto bad = [&](const std::string& why) { return UsageError(std::string(option) + " " + text + ": " + why); };
    size_t end = 0;
    while (end < text.size() && (std::isdigit(static_cast<unsigned char>(text[end])) || text[end] == '.')) ++end;
    const auto number = end > 0 ? parse_number(text.substr(0, end)) : std::nullopt;
    if (!number) throw bad("expected a size such as 512M or 2G");
    std::string unit = text.substr(end);
    for (char& c : unit) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    // "GiB" and "GB" both shrink to "G", so either means 1024-based units. A lone "B" is left as
    // it is and refused.
    if (unit.size() == 3 && unit.substr(1) == "IB") unit.resize(1);
    else if (unit.size() == 2 && unit[1] == 'B') unit.resize(1);
    double scale = 0;
    if (unit == "K") scale = 1024.0;
    else if (unit == "M") scale = 1024.0 * 1024;
    else if (unit == "G") scale = 1024.0 * 1024 * 1024;
    else if (unit == "T") scale = 1024.0 * 1024 * 1024 * 1024;
    else if (unit.empty()) throw bad("give a unit, as in " + text + "M or " + text + "G");
    else throw bad("the unit must be K, M, G or T (KiB, MiB, GiB, TiB)");
    // Fractions are allowed and rounded down to whole bytes: "1.5G" gives 1610612736, while
    // "0.0001K" gives 0 and is refused next.
    const double bytes = std::floor(*number * scale);
    if (!(bytes >= 1)) throw bad("the size must be more than nothing");
    // Must come before the cast, since converting a double too large for the integer type is
    // undefined.
    if (!(bytes < 1e18)) throw bad("too large");
    return static_cast<size_t>(bytes);
}

// The -o path, or the command's default when -o was not given.
std::string output_path(const Options& o, const std::string& fallback) {
    // An option not given and one given as empty text differ: the first takes the fallback, the
    // second is an error.
    if (!o.output) return fallback;
    if (o.output->empty()) throw UsageError("-o: the output file name is empty");
    return *o.output;
}

void check_common(const Options& o) {
    check_range(o, o.time, 0, 86400, "--time");
    check_range(o, o.scale, 0.05, 8, "--scale");
    // Checked only when a time was given, against the same limit of one day in seconds as --time.
    if (o.at_time) check_range(o, *o.at_time, 0, 86400, "--at");
}

// Inputs that were not named are left out, so no empty path is compared with an output.
std::vector<RunInputName> run_inputs(const Options& o) {
    std::vector<RunInputName> in;
    if (!o.panel.empty()) in.push_back({o.panel, "--panel"});
    if (!o.scenario.empty()) in.push_back({o.scenario, "--scenario"});
    if (!o.sources.module.empty()) in.push_back({o.sources.module, "--module"});
    return in;
}

void check_outputs(const Options& o, const std::vector<RunInputName>& outputs) {
    std::vector<RunInput> inputs;
    for (const RunInputName& i : run_inputs(o)) inputs.push_back({i.path, i.option});
    for (const RunInputName& out : outputs) {
        try {
            check_not_an_input(out.path, out.option, inputs);
        } catch (const FileError& e) {
            // Rethrown so that a clash between output and input counts as a wrong command line,
            // not as failed work.
            throw UsageError(e.what());
        }
    }
}

}  // namespace wex::cli
