// host/cli/list_command.cpp — `wexpanel list`: the gauges, tokens and key events.
#include "host/cli/commands.h"

#include <iomanip>
#include <sstream>

#include "host/cli/bench.h"
#include "host/simulator/names.h"
#include "host/workbench/jet_readings.h"

namespace wex::cli {

// The three listings exclude one another, and the first that matches wins: with both flags set,
// tokens are printed and events are not. Those two come straight from their catalogues, so they
// work without opening a bench; only the gauge listing opens the sources and probes each gauge for
// what it reads and sends.
int run_list(const Options& o, std::ostream& out, std::ostream&) {
    if (o.list_tokens) {
        out << std::left << std::setw(7) << "TOKEN" << std::setw(34) << "NAME"
            << "UNIT\n";
        // A width set with setw holds for the next item only, so each column sets its own, while
        // left alignment stays on. The last column has none, which keeps padding off the line
        // ends.
        for (const auto& t : token_catalogue())
            out << std::left << std::setw(7) << t.number << std::setw(34) << t.name << t.unit << "\n";
        return kExitOk;
    }
    if (o.list_events) {
        out << std::left << std::setw(10) << "EVENT" << std::setw(34) << "NAME"
            << "EFFECT\n";
        for (const auto& e : key_event_catalogue())
            out << std::left << std::setw(10) << hex(e.number) << std::setw(34) << e.name << e.effect << "\n";
        return kExitOk;
    }
    Bench bench = open_bench(o.sources);
    // This refers into the bench, which therefore has to live until the last probe.
    Host& host = *bench.host;
    std::vector<std::string> names = host.gauge_names();
    if (!o.list_gauge.empty()) {
        if (!host.has_gauge(o.list_gauge)) add_gauge(host, o.list_gauge);  // throws the usage error with a hint
        // One named gauge replaces the whole list, so the loop below runs once and takes its
        // detailed branch.
        names = {o.list_gauge};
    }
    // These widths must match the rows below, where the 34 of the token column is made of 33 and a
    // fixed space.
    if (o.list_gauge.empty())
        out << std::left << std::setw(18) << "GAUGE" << std::setw(10) << "SIZE" << std::setw(34) << "TOKENS READ"
            << "EVENTS SENT\n";
    for (const auto& name : names) {
        const GaugeInfo info = host.probe(name);
        std::ostringstream size, tokens, events;
        size << info.width << "x" << info.height;
        if (o.list_gauge.empty()) {
            for (size_t i = 0; i < info.tokens_read.size(); ++i) tokens << (i ? " " : "") << info.tokens_read[i];
            for (size_t i = 0; i < info.events_sent.size(); ++i) events << (i ? " " : "") << hex(info.events_sent[i]);
            // The token column keeps a space before the events even when a gauge reads many.
            out << std::left << std::setw(18) << name << std::setw(10) << size.str() << std::setw(33)
                << (tokens.str().empty() ? "-" : tokens.str()) << " " << (events.str().empty() ? "-" : events.str())
                << "\n";
            continue;
        }
        out << name << "  " << size.str() << " pixels, help id " << hex(info.help_id) << ", " << info.elements
            << " elements, " << info.children << " mouse rectangles"
            << (info.has_gauge_callback ? ", gauge callback" : "") << "\n";
        if (const std::string jet = jet_readings_line(name); !jet.empty()) out << jet << "\n";
        out << "tokens read:\n";
        for (int32_t t : info.tokens_read) {
            // A number the catalogue does not know gives null; it is still listed, with "?" for
            // its name and no unit.
            const TokenInfo* ti = find_token(t);
            out << "  " << std::left << std::setw(6) << t << (ti ? ti->name : "?")
                << (ti ? std::string(" (") + ti->unit + ")" : "") << "\n";
        }
        out << "events sent:\n";
        for (uint32_t e : info.events_sent) {
            const KeyEventInfo* ki = find_key_event(e);
            out << "  " << std::left << std::setw(10) << hex(e) << (ki ? ki->name : "?") << "\n";
        }
    }
    return kExitOk;
}

}  // namespace wex::cli
