// host/cli/render_command.cpp — `wexpanel render`, `click` and `demo`: pictures of a moment.
#include "host/cli/commands.h"

#include <filesystem>
#include <map>

#include "host/cli/bench.h"
#include "host/simulator/names.h"
#include "host/workbench/overlays.h"

namespace wex::cli {

namespace fs = std::filesystem;

// Draws either one gauge or a whole panel. On both paths the option combinations are refused
// before open_bench is called, and the host is brought to its moment before anything is drawn.
// run_demo comes through here too, with panel and scenario filled in.
int run_render(const Options& o, std::ostream& out, std::ostream& err) {
    check_common(o);
    // Equal answers mean a wrong command line: both empty (neither was given) or both filled (the
    // two were given together).
    if (o.gauge.empty() == o.panel.empty()) throw UsageError("render: give either --gauge NAME or --panel panel.cfg");
    if (!o.gauge.empty() && !o.scenario.empty()) throw UsageError("render: --scenario goes with --panel");
    if (o.at_time && o.scenario.empty()) throw UsageError("render: --at goes with --scenario");
    if (!o.window.empty() && o.panel.empty()) throw UsageError("render: --window goes with --panel");
    Bench bench = open_bench(o.sources);
    Host& host = *bench.host;

    if (!o.gauge.empty()) {
        const int id = add_gauge(host, o.gauge);
        apply_settings(host, o.settings);
        host.advance(o.time);
        const std::string path = output_path(o, o.gauge + ".png");
        // The label is "-o" only if the user wrote it, so a refusal of the default name does not
        // blame an option that was never given.
        check_outputs(o, {{path, o.output ? "-o" : "the output"}});
        write_image(render_gauge(bench, id, o.scale), path, out, o.force);
        return kExitOk;
    }

    const std::string path = output_path(o, "panel.png");
    // Before anything is read or drawn: the picture never goes over an input.
    check_outputs(o, {{path, o.output ? "-o" : "the output"}});
    LivePanel live = open_panel(host, o.panel, o.window, err, o.verbose);
    if (!o.scenario.empty()) {
        const Scenario scenario = load_scenario_file(o.scenario);
        if (o.at_time) note_if_past_end(scenario, *o.at_time, err);
        apply_settings(host, o.settings);
        // Without --at the scenario runs to its full length. o.time plays no part on this branch;
        // it only sets the moment when there is no scenario.
        scenario.play(host, o.at_time.value_or(scenario.length()));
    } else {
        apply_settings(host, o.settings);
        host.advance(o.time);
    }
    const auto canvas = live.canvas(*bench.renderer, o.scale);
    canvas->draw(live.frames(host));
    write_image(canvas->image(), path, out, o.force);
    return kExitOk;
}

int run_click(const Options& o, std::ostream& out, std::ostream&) {
    check_common(o);
    check_range(o, o.hold, 0, 3600, "--hold");
    const auto [x, y] = parse_point(o.at_point, "--at");
    Bench bench = open_bench(o.sources);
    Host& host = *bench.host;
    const int id = add_gauge(host, o.gauge);
    apply_settings(host, o.settings);
    host.advance(o.time);

    // A click that would hit nothing is said as the failure it is, before it is made.
    const GaugeInstance& gauge = host.instance(id);
    if (const std::string miss = click_miss(gauge.gauge(), o.gauge, x, y, gauge.width(), gauge.height()); !miss.empty())
        throw Failure("click at " + miss + "; nothing was sent");

    // The log's length before the click marks where the new entries start: with 3 entries before
    // and 5 after, the loop below reads indexes 3 and 4. What the settings or the first advance
    // logged is left out, while anything logged during the second advance is counted in.
    const size_t logged = host.sim().key_log().size();
    const ClickResult r = host.click(id, x, y, o.hold);
    // Show what the click changed, once the needles have caught up.
    host.advance(o.time);

    out << o.gauge << " (" << x << "," << y << "): ";
    if (!r.hit) out << "no mouse rectangle here\n";
    else out << "rectangle " << r.rect << ", acted " << r.actions << (r.actions == 1 ? " time\n" : " times\n");
    // Equal pairs of event and parameter share one line with a count, in order of event and then
    // parameter, not of sending: 7/0, 5/1, 7/0 comes out as 5/1 once, then 7/0 twice.
    std::map<std::pair<uint32_t, uint32_t>, int> sent;
    const auto& log = host.sim().key_log();
    for (size_t i = logged; i < log.size(); ++i) ++sent[{log[i].event, log[i].parameter}];
    for (const auto& [ev, count] : sent) {
        out << "  key event " << key_event_line(ev.first, ev.second, count) << "\n";
    }
    // Unlike render, click has no default picture: without -o only the text is written.
    if (o.output) {
        check_outputs(o, {{*o.output, "-o"}});
        write_image(render_gauge(bench, id, o.scale), output_path(o, ""), out, o.force);
    }
    return kExitOk;
}

int run_demo(const Options& o, std::ostream& out, std::ostream& err) {
    const DemoFiles demo = demo_files();
    Options d = o;
    d.panel = demo.panel.string();
    d.scenario = demo.flight.string();
    // Set here because run_render would otherwise fall back to panel.png.
    if (!d.output) d.output = "demo.png";
    return run_render(d, out, err);
}

}  // namespace wex::cli
