// host/cli/options.cpp — checks on option values the commands share.
#include "host/cli/options.h"

#include <charconv>
#include <string>

#include "host/cli/bench.h"

namespace wex::cli {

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
    const auto r = std::to_chars(buffer, buffer + sizeof buffer, v);
    return std::string(buffer, r.ptr);
}
}  // namespace

void check_range(double v, double low, double high, const char* option) {
    if (!(v >= low && v <= high))
        throw UsageError(std::string(option) + " " + exact(v) + ": must lie between " + exact(low) + " and " + exact(high));
}

// The -o path, or the command's default when -o was not given.
std::string output_path(const Options& o, const std::string& fallback) {
    if (!o.output) return fallback;
    if (o.output->empty()) throw UsageError("-o: the output file name is empty");
    return *o.output;
}

void check_common(const Options& o) {
    check_range(o.time, 0, 86400, "--time");
    check_range(o.scale, 0.05, 8, "--scale");
    if (o.at_time) check_range(*o.at_time, 0, 86400, "--at");
}

}  // namespace wex::cli
