// host/cli/bench.h — what every command draws with: the pictures, a host with
// the module attached, a renderer; and the steps commands share on it.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "host/cli/options.h"
#include "host/render/bitmaps.h"
#include "host/render/renderer.h"
#include "host/runtime/host.h"
#include "host/simulator/numbers.h"
#include "host/simulator/simulator.h"
#include "host/simulator/token_catalogue.h"
#include "host/workbench/live_panel.h"
#include "host/workbench/scenario.h"

namespace wex::cli {

struct Bench {
    std::unique_ptr<BitmapStore> bitmaps;
    std::unique_ptr<Host> host;
    std::unique_ptr<Renderer> renderer;
};

// The pictures --module or --bitmaps choose (the build's art by default), a
// host with the module attached, and a renderer over the same pictures.
Bench open_bench(const Sources& sources);

struct Setting {
    const TokenInfo* token;
    double value;
};
// "airspeed=120", "61=120", "nav1_active_frequency=0x1050" or "=110.50",
// "time_of_day=10:30": the value as the token's catalogue row reads it.
Setting parse_setting(const std::string& text);
// Every --set, in order.
void apply_settings(Host& host, const std::vector<std::string>& settings);

// An instance of --gauge NAME; a name the module lacks is a UsageError with the name meant.
int add_gauge(Host& host, const std::string& name);
// The gauge's latest frame alone, scaled.
Image render_gauge(Bench& bench, int id, double scale);
// Writes the picture through the output-file rules and names it on `out`; a
// read-only file there is replaced only when `force`.
void write_image(const Image& image, const std::string& path, std::ostream& out, bool force = false);

// The window `which` of a panel.cfg on the bench's host; what the reader
// passed over and the layout's warnings go to `err` as notes, and with
// `verbose` what it read and did not need.
LivePanel open_panel(Host& host, const std::string& file, const std::string& which, std::ostream& err, bool verbose);
Scenario load_scenario_file(const std::string& file);
// The demo's files, panels/demo as the build found it: its panel and its
// flight. Failure "the demo panel is not at DIR (panel.cfg and flight.toml)"
// when either is missing, so every command that offers the demo says it alike.
struct DemoFiles {
    std::filesystem::path panel, flight;
};
DemoFiles demo_files();

// A note on `err` when `at` lies past the scenario's last event: the picture
// then shows the scenario's end, held.
void note_if_past_end(const Scenario& scenario, double at, std::ostream& err);

}  // namespace wex::cli
