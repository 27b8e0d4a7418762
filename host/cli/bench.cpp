// host/cli/bench.cpp — the pictures, the host and the renderer commands share.
#include "host/cli/bench.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "host/render/files.h"
#include "host/simulator/names.h"
#include "host/runtime/module_copy.h"

#ifndef WEX_DEFAULT_BITMAPS
#define WEX_DEFAULT_BITMAPS ""
#endif
#ifndef WEX_DEMO_DIR
#define WEX_DEMO_DIR ""
#endif

namespace wex::cli {

namespace fs = std::filesystem;

// Exactly one picture source is used: a module file, a folder named by the caller, or the default
// folder when neither option is given. Giving both options is a usage error, while a source that
// cannot be loaded ends as a Failure.
Bench open_bench(const Sources& sources) {
    Bench b;
    if (!sources.module.empty() && !sources.bitmaps.empty())
        throw UsageError("--module and --bitmaps both choose the pictures: give one of them");
    try {
        if (!sources.module.empty()) {
            // Said here, with the name, rather than as the loader's own words.
            std::error_code ec;
            // With the error_code overload, a path that does not exist gives false instead of
            // throwing, so from_module is left to report it.
            if (fs::is_directory(sources.module, ec))
                throw Failure(sources.module + ": is a folder; --module takes a WEX.gau file");
            b.bitmaps = BitmapStore::from_module(sources.module);
        } else {
            const std::string folder = sources.bitmaps.empty() ? WEX_DEFAULT_BITMAPS : sources.bitmaps;
            if (folder.empty()) throw Failure("no bitmaps: give --bitmaps DIR or --module WEX.gau");
            // Only the default folder is tested here, since advice to build the art makes no sense
            // for a folder the caller named; that one goes straight to from_folder.
            if (sources.bitmaps.empty() && !fs::is_directory(folder))
                throw Failure("no bitmaps at " + folder +
                              ": build the art first, or give --bitmaps DIR or --module WEX.gau");
            b.bitmaps = BitmapStore::from_folder(folder);
        }
    } catch (const BitmapError& e) {
        // The source is put in front only when the message does not already contain it: with
        // `--bitmaps art`, "bad header" becomes "art: bad header", but "art/x.bmp: bad header"
        // stays as it is.
        std::string what = e.what();
        const std::string& file = sources.module.empty() ? sources.bitmaps : sources.module;
        if (!file.empty() && what.find(file) == std::string::npos) what = file + ": " + what;
        throw Failure(what);
    } catch (const std::filesystem::filesystem_error& e) {
        throw Failure((sources.module.empty() ? sources.bitmaps : sources.module) + ": " + e.code().message());
    }
    // The store must be loaded by now, because the host and the renderer are both built on this
    // one set of pictures.
    b.host = std::make_unique<FreshHost>(*b.bitmaps);
    b.renderer = std::make_unique<Renderer>(*b.bitmaps);
    return b;
}

// The split is at the first '=', so `A=b=c` gives the name `A` and the value `b=c`. An empty name
// is refused here; an empty value is passed on for parse_token_value to judge.
Setting parse_setting(const std::string& text) {
    const auto eq = text.find('=');
    if (eq == std::string::npos || eq == 0)
        throw UsageError("--set " + text +
                         ": expected TOKEN=VALUE (a token name or number, see 'wexpanel list --tokens')");
    const std::string name = text.substr(0, eq);
    const TokenInfo* token = find_token_spec(name);
    if (!token)
        throw UsageError("--set " + text + ": " + unknown_token_message(name, " (see 'wexpanel list --tokens')"));
    try {
        return {token, parse_token_value(*token, std::string_view(text).substr(eq + 1))};
    } catch (const std::invalid_argument& e) {
        throw UsageError("--set " + text + ": " + e.what());
    }
}

// Settings are parsed and applied one at a time, in the order given. If the third is bad, the
// first two have already reached the simulator when the UsageError leaves.
void apply_settings(Host& host, const std::vector<std::string>& settings) {
    for (const auto& text : settings) {
        const Setting s = parse_setting(text);
        try {
            host.sim().set(s.token->number, s.value);
        } catch (const std::invalid_argument& e) {
            throw UsageError("--set " + text + ": " + e.what());
        }
    }
}

int add_gauge(Host& host, const std::string& name) {
    if (!host.has_gauge(name))
        throw UsageError("--gauge " + name + ": " + unknown_gauge_message(name, host.gauge_names()));
    return host.add_gauge(name);
}

// The picture goes to a temporary file beside `path` and is renamed over it
// once whole, so a failed write leaves whatever was at `path` as it was.
void write_image(const Image& image, const std::string& path, std::ostream& out, bool force) {
    // The PNG is encoded before the write begins, and the path is printed only once the write has
    // returned without throwing.
    write_output_bytes(path, image.png(), {force});
    out << path << "\n";
}

Image render_gauge(Bench& bench, int id, double scale) {
    const Frame& frame = bench.host->frame(id);
    // lround takes halves away from zero: a width of 395 at scale 0.5 is 197.5 and becomes 198,
    // while anything under half a pixel becomes 0.
    const int w = static_cast<int>(std::lround(frame.width * scale));
    const int h = static_cast<int>(std::lround(frame.height * scale));
    // The unscaled size is tested first, because a zero width stays zero at any scale and would
    // otherwise be blamed on --scale.
    if (frame.width <= 0 || frame.height <= 0)
        throw Failure(frame.gauge + ": no size known (its background bitmap is missing)");
    if (w <= 0 || h <= 0)
        throw Failure(frame.gauge + ": at this --scale the picture would have no pixel (raise --scale)");
    check_image_size(w, h, frame.gauge);
    return bench.renderer->render(frame, w, h);
}

// Notes go to stderr as they are found: what the panel passes over and which
// other modules' gauges stand in as boxes.
LivePanel open_panel(Host& host, const std::string& file, const std::string& which, std::ostream& err, bool verbose) {
    LivePanel live = LivePanel::open(host, file, which);
    for (const auto& n : live.notes()) err << "wexpanel: note: " << printable(n) << "\n";
    if (verbose)
        for (const auto& n : live.panel().details) err << "wexpanel: " << printable(n) << "\n";
    for (const auto& w : layout_warnings(live.window())) err << "wexpanel: note: " << printable(w.text) << "\n";
    return live;
}

Scenario load_scenario_file(const std::string& file) { return Scenario::load(file); }

DemoFiles demo_files() {
    const fs::path dir = WEX_DEMO_DIR;
    DemoFiles d{dir / "panel.cfg", dir / "flight.toml"};
    // An empty folder has to be tested separately: joined to it, the names would be relative paths
    // and could match files in the working directory.
    if (dir.empty() || !fs::exists(d.panel) || !fs::exists(d.flight))
        throw Failure("the demo panel is not at " + dir.string() + " (panel.cfg and flight.toml)");
    return d;
}

void note_if_past_end(const Scenario& scenario, double at, std::ostream& err) {
    const double end = scenario.length();
    // A time equal to the end passes silently: for a 60 s scenario, 60 prints nothing and 60.5
    // prints the note. The run is not stopped either way.
    if (at <= end) return;
    err << "wexpanel: note: --at " << at << " s lies past the end of " << scenario.file() << " (" << end
        << " s): nothing happens after it, time only runs on\n";
}

}  // namespace wex::cli
