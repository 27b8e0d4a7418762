// host/cli/cli.cpp — `wexpanel`: list, render, click, play, demo, view, catalogue.
//
// Index
//   [SECTION] Errors and exit codes
//   [SECTION] Parsing option values
//   [SECTION] The workbench: module, bitmaps, host, renderer
//   [SECTION] Panels on a host
//   [SECTION] Commands
//   [SECTION] Entry
#include "host/cli/cli.h"

#include <CLI/CLI.hpp>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <map>
#include <regex>
#include <iomanip>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "host/render/bitmaps.h"
#include "host/workbench/catalogue.h"
#include "host/render/files.h"
#include "host/runtime/host.h"
#include "host/render/panel.h"
#include "host/render/canvas.h"
#include "host/workbench/scenario.h"
#include "host/simulator/simulator.h"
#include "host/view/window.h"
#include "module/linkage.h"
#include "resources/fonts.h"
#include "sim/tokens.h"

#ifndef WEX_DEFAULT_BITMAPS
#define WEX_DEFAULT_BITMAPS ""
#endif
#ifndef WEX_DEMO_DIR
#define WEX_DEMO_DIR ""
#endif

namespace wex {
namespace {

namespace fs = std::filesystem;

// [SECTION] Errors and exit codes ------------------------------------------------------

// The command line is wrong: exit 2.
struct UsageError : std::runtime_error {
    using std::runtime_error::runtime_error;
};
// The work failed: exit 1.
struct Failure : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// [SECTION] Parsing option values ---------------------------------------------------------

std::optional<double> parse_number(const std::string& s) {
    if (s.empty()) return std::nullopt;
    if (s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
        // A 32-bit word: one to eight hex digits, nothing else (strtoul would
        // take a sign or an empty digit string).
        const std::string digits = s.substr(2);
        if (digits.empty() || digits.size() > 8 || digits.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos)
            return std::nullopt;
        return static_cast<double>(std::stoul(digits, nullptr, 16));
    }
    errno = 0;
    char* end = nullptr;
    const double v = std::strtod(s.c_str(), &end);
    if (errno != 0 || end == s.c_str() || *end != '\0' || !std::isfinite(v)) return std::nullopt;
    return v;
}

bool is_nav_frequency_token(int32_t t) {
    return t == token::nav1_active_frequency || t == token::nav2_active_frequency || t == token::nav1_standby_frequency ||
           t == token::nav2_standby_frequency;
}

struct Setting {
    const TokenInfo* token;
    double value;
};

// "airspeed=120", "61=120", "nav1_active_frequency=0x1050".
Setting parse_setting(const std::string& text) {
    const auto eq = text.find('=');
    if (eq == std::string::npos || eq == 0)
        throw UsageError("--set " + text + ": expected TOKEN=VALUE (a token name or number, see 'wexpanel list --tokens')");
    const std::string name = text.substr(0, eq);
    const TokenInfo* token = find_token_spec(name);
    if (!token) throw UsageError("--set " + text + ": no token \"" + name + "\" (see 'wexpanel list --tokens')");
    const std::string written = text.substr(eq + 1);
    // NAV frequency words also as the frequency reads, "110.50", as scenarios take them.
    if (is_nav_frequency_token(token->number) && written.find('.') != std::string::npos) {
        if (auto word = parse_nav_frequency(written)) return {token, static_cast<double>(*word)};
        throw UsageError("--set " + text + ": \"" + written + "\" is not a NAV frequency from 108.00 to 117.95 in 50 kHz steps");
    }
    // The time of day also as a clock reads it, "10:30" or "10:30:15".
    if (token->number == token::time_of_day && written.find(':') != std::string::npos) {
        if (auto seconds = parse_time_of_day(written)) return {token, *seconds};
        throw UsageError("--set " + text + ": \"" + written + "\" is not a time of day such as 10:30 or 10:30:15");
    }
    const auto value = parse_number(written);
    if (!value) throw UsageError("--set " + text + ": \"" + written + "\" is not a number");
    return {token, *value};
}

std::pair<double, double> parse_point(const std::string& text, const char* option) {
    const auto comma = text.find(',');
    const auto x = comma == std::string::npos ? std::nullopt : parse_number(text.substr(0, comma));
    const auto y = comma == std::string::npos ? std::nullopt : parse_number(text.substr(comma + 1));
    if (!x || !y) throw UsageError(std::string(option) + " " + text + ": expected X,Y in gauge pixels");
    return {*x, *y};
}

void check_range(double v, double low, double high, const char* option) {
    if (!(v >= low && v <= high)) {
        std::ostringstream s;
        s << option << " " << v << ": must lie between " << low << " and " << high;
        throw UsageError(s.str());
    }
}

std::string hex(uint32_t v) {
    std::ostringstream s;
    s << "0x" << std::hex << v;
    return s.str();
}

// [SECTION] The workbench -----------------------------------------------------------------

// Everything a command draws with: the pictures, a host with the module
// attached, and a renderer over the same pictures.
struct Bench {
    std::unique_ptr<BitmapStore> bitmaps;
    std::unique_ptr<Host> host;
    std::unique_ptr<Renderer> renderer;
};

struct Sources {
    std::string module;   // --module WEX.gau
    std::string bitmaps;  // --bitmaps DIR
};

Bench open_bench(const Sources& sources) {
    Bench b;
    if (!sources.module.empty() && !sources.bitmaps.empty())
        throw UsageError("--module and --bitmaps both choose the pictures: give one of them");
    try {
        if (!sources.module.empty()) {
            // Said here, with the name, rather than as the loader's own words.
            std::error_code ec;
            if (fs::is_directory(sources.module, ec)) throw Failure(sources.module + ": is a folder; --module takes a WEX.gau file");
            b.bitmaps = BitmapStore::from_module(sources.module);
        } else {
            const std::string folder = sources.bitmaps.empty() ? WEX_DEFAULT_BITMAPS : sources.bitmaps;
            if (folder.empty()) throw Failure("no bitmaps: give --bitmaps DIR or --module WEX.gau");
            if (sources.bitmaps.empty() && !fs::is_directory(folder))
                throw Failure("no bitmaps at " + folder + ": build the art first, or give --bitmaps DIR or --module WEX.gau");
            b.bitmaps = BitmapStore::from_folder(folder);
        }
    } catch (const BitmapError& e) {
        std::string what = e.what();
        const std::string& file = sources.module.empty() ? sources.bitmaps : sources.module;
        if (!file.empty() && what.find(file) == std::string::npos) what = file + ": " + what;
        throw Failure(what);
    } catch (const std::filesystem::filesystem_error& e) {
        throw Failure((sources.module.empty() ? sources.bitmaps : sources.module) + ": " + e.code().message());
    }
    b.host = std::make_unique<Host>(&Linkage, &ImportTable, *b.bitmaps);
    b.renderer = std::make_unique<Renderer>(*b.bitmaps);
    return b;
}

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
    if (!host.has_gauge(name)) {
        std::string hint = "see 'wexpanel list'";
        for (const auto& n : host.gauge_names()) {
            std::string a = n, b = name;
            for (auto& c : a) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            for (auto& c : b) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            if (a == b) hint = "did you mean " + n + "?";
        }
        throw UsageError("--gauge " + name + ": no such gauge (" + hint + ")");
    }
    return host.add_gauge(name);
}

// The picture goes to a temporary file beside `path` and is renamed over it
// once whole, so a failed write leaves whatever was at `path` as it was.
void write_image(const Image& image, const std::string& path, std::ostream& out) {
    try {
        write_output_file(path, [&](const fs::path& temp) { image.write_png(temp.string()); });
    } catch (const RenderError& e) {
        throw Failure(path + ": " + e.what());
    } catch (const FileError& e) {
        throw Failure(e.what());
    }
    out << path << "\n";
}

// The largest picture written, after scaling: 8192 x 8192 pixels, 256 MiB.
constexpr long long kImagePixelLimit = 8192LL * 8192LL;

void check_image_size(long long w, long long h, const std::string& what) {
    if (w * h > kImagePixelLimit)
        throw Failure(what + ": the picture would be " + std::to_string(w) + "x" + std::to_string(h) +
                      " pixels, more than the 8192x8192 this workbench writes (lower --scale)");
}

Image render_gauge(Bench& bench, int id, double scale) {
    const Frame& frame = bench.host->frame(id);
    const int w = static_cast<int>(std::lround(frame.width * scale));
    const int h = static_cast<int>(std::lround(frame.height * scale));
    if (frame.width <= 0 || frame.height <= 0)
        throw Failure(frame.gauge + ": no size known (its background bitmap is missing)");
    if (w <= 0 || h <= 0) throw Failure(frame.gauge + ": at this --scale the picture would have no pixel (raise --scale)");
    check_image_size(w, h, frame.gauge);
    return bench.renderer->render(frame, w, h);
}

// [SECTION] Panels on a host ----------------------------------------------------------------

// A panel window with its gauges running on a host.
struct LivePanel {
    Panel panel;
    PlacedWindow window;
    std::vector<int> instances;  // one per placed gauge; -1 for another module's
};

GaugeCatalogue catalogue_of(Host& host) {
    return {[&host](const std::string& name) -> std::optional<std::pair<int, int>> {
                if (!host.has_gauge(name)) return std::nullopt;
                const GaugeInfo info = host.gauge_info(name);
                return std::make_pair(info.width, info.height);
            },
            [&host] { return host.gauge_names(); }};
}

// Notes go to stderr as they are found: what the panel passes over and which
// other modules' gauges stand in as boxes.
LivePanel open_panel(Host& host, const std::string& file, const std::string& which, std::ostream& err) {
    LivePanel live;
    try {
        live.panel = read_panel(file);
        const PanelWindow& w = find_window(live.panel, which);
        live.window = place_window(live.panel, w, catalogue_of(host));
    } catch (const PanelError& e) {
        throw Failure(e.what());
    }
    for (const auto& n : live.panel.notes) err << "wexpanel: note: " << n << "\n";
    for (const auto& n : live.window.notes) err << "wexpanel: note: " << n << "\n";
    for (const auto& g : live.window.gauges) {
        if (g.foreign) {
            live.instances.push_back(-1);
            continue;
        }
        // A size written on the gauge's line does not make up for a missing
        // background: the gauge's own pixels are what its records place.
        const int id = host.add_gauge(g.gauge);
        if (g.width <= 0 || g.height <= 0 || host.instance(id).width() <= 0 || host.instance(id).height() <= 0)
            throw Failure(live.panel.file + ":" + std::to_string(g.placement->line) + ": " + g.gauge +
                          ": no size known (its background bitmap is missing)");
        live.instances.push_back(id);
    }
    return live;
}

// Another module's gauge: a box at its place and size, lettered with its name.
void draw_foreign_gauge(cairo_t* cr, const PlacedGauge& g) {
    cairo_save(cr);
    cairo_rectangle(cr, g.x, g.y, g.width, g.height);
    cairo_clip(cr);
    cairo_set_source_rgb(cr, 0.16, 0.17, 0.19);
    cairo_paint(cr);
    const double line = std::max(1.0, std::min(g.width, g.height) / 100.0);
    cairo_set_line_width(cr, line);
    cairo_set_source_rgb(cr, 0.55, 0.57, 0.6);
    cairo_rectangle(cr, g.x + line / 2, g.y + line / 2, g.width - line, g.height - line);
    cairo_stroke(cr);
    cairo_move_to(cr, g.x, g.y);
    cairo_line_to(cr, g.x + g.width, g.y + g.height);
    cairo_move_to(cr, g.x + g.width, g.y);
    cairo_line_to(cr, g.x, g.y + g.height);
    cairo_set_source_rgba(cr, 0.55, 0.57, 0.6, 0.35);
    cairo_stroke(cr);
    // The name, as large as fits across the box.
    // The one font loader, as for the gauges' lettering: a Cairo toy face is
    // matched through fontconfig, whose allocations outlive the program.
    fonts::use(cr, fonts::face(fonts::Face::SansBold, fonts::Missing::Substitute), 100);
    cairo_text_extents_t ext;
    cairo_text_extents(cr, g.gauge.c_str(), &ext);
    const double size = ext.width > 0 ? std::min(100.0 * g.width * 0.9 / ext.width, g.height / 6.0) : 10.0;
    cairo_set_font_size(cr, size);
    cairo_text_extents(cr, g.gauge.c_str(), &ext);
    const double tx = g.x + (g.width - ext.width) / 2 - ext.x_bearing;
    const double ty = g.y + (g.height - ext.height) / 2 - ext.y_bearing;
    cairo_rectangle(cr, tx + ext.x_bearing - size * 0.2, ty + ext.y_bearing - size * 0.2, ext.width + size * 0.4,
                    ext.height + size * 0.4);
    cairo_set_source_rgb(cr, 0.16, 0.17, 0.19);
    cairo_fill(cr);
    cairo_move_to(cr, tx, ty);
    cairo_set_source_rgb(cr, 0.85, 0.86, 0.88);
    cairo_show_text(cr, g.gauge.c_str());
    cairo_restore(cr);
}

// The window as pixels that follow its gauges' frames: the window's colour and
// other modules' boxes as the backdrop, each of our gauges at its place.
std::unique_ptr<PanelCanvas> panel_canvas(const Renderer& renderer, const LivePanel& live, double scale) {
    const int w = static_cast<int>(std::lround(live.window.width * scale));
    const int h = static_cast<int>(std::lround(live.window.height * scale));
    check_image_size(w, h, live.panel.file + ":" + std::to_string(live.window.window->line) + ": " + live.window.window->title);
    auto backdrop = [&live, scale](cairo_t* cr) {
        const uint32_t bg = live.window.background;
        cairo_set_source_rgb(cr, ((bg >> 16) & 0xff) / 255.0, ((bg >> 8) & 0xff) / 255.0, (bg & 0xff) / 255.0);
        cairo_paint(cr);
        cairo_scale(cr, scale, scale);
        for (size_t i = 0; i < live.instances.size(); ++i)
            if (live.instances[i] < 0) draw_foreign_gauge(cr, live.window.gauges[i]);
    };
    auto canvas = std::make_unique<PanelCanvas>(renderer, w, h, scale, backdrop);
    for (size_t i = 0; i < live.instances.size(); ++i) {
        if (live.instances[i] < 0) continue;
        const PlacedGauge& g = live.window.gauges[i];
        canvas->add_gauge(g.x, g.y, g.width, g.height);
    }
    return canvas;
}

// The latest frame of each of our gauges, in the canvas's order.
std::vector<const Frame*> panel_frames(Bench& bench, const LivePanel& live) {
    std::vector<const Frame*> frames;
    for (int id : live.instances)
        if (id >= 0) frames.push_back(&bench.host->frame(id));
    return frames;
}

std::unique_ptr<PanelCanvas> render_panel(Bench& bench, const LivePanel& live, double scale) {
    auto canvas = panel_canvas(*bench.renderer, live, scale);
    canvas->draw(panel_frames(bench, live));
    return canvas;
}

Scenario load_scenario_file(const std::string& file) {
    try {
        return Scenario::load(file);
    } catch (const ScenarioError& e) {
        throw Failure(e.what());
    }
}

// [SECTION] Commands --------------------------------------------------------------------------

struct Options {
    Sources sources;

    // list
    bool list_tokens = false, list_events = false;
    std::string list_gauge;

    // render, click
    std::string gauge, panel, window, scenario;
    std::optional<std::string> output;  // -o; given empty is an error, not "the default"
    std::vector<std::string> settings;
    double time = 2.0;
    double scale = 1.0;
    std::optional<double> at_time;
    std::string at_point;
    double hold = 0;

    // play
    std::string frames;
    double fps = 10;
    bool force = false;
    int jobs = 0;  // 0: one per core

    // view, catalogue
    std::optional<double> view_scale;
    std::string shots = ".";
    double quit_after = 0;
    bool poll_files = false;
    bool view_demo = false;
    std::string catalogue_out, catalogue_check;
    std::vector<std::string> catalogue_gauges;
};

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

int cmd_list(const Options& o, std::ostream& out) {
    if (o.list_tokens) {
        out << std::left << std::setw(7) << "TOKEN" << std::setw(34) << "NAME" << "UNIT\n";
        for (const auto& t : token_catalogue())
            out << std::left << std::setw(7) << t.number << std::setw(34) << t.name << t.unit << "\n";
        return kExitOk;
    }
    if (o.list_events) {
        out << std::left << std::setw(10) << "EVENT" << std::setw(34) << "NAME" << "EFFECT\n";
        for (const auto& e : key_event_catalogue())
            out << std::left << std::setw(10) << hex(e.number) << std::setw(34) << e.name << e.effect << "\n";
        return kExitOk;
    }
    Bench bench = open_bench(o.sources);
    Host& host = *bench.host;
    std::vector<std::string> names = host.gauge_names();
    if (!o.list_gauge.empty()) {
        if (!host.has_gauge(o.list_gauge)) add_gauge(host, o.list_gauge);  // throws the usage error with a hint
        names = {o.list_gauge};
    }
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
            << " elements, " << info.children << " mouse rectangles" << (info.has_gauge_callback ? ", gauge callback" : "")
            << "\n";
        out << "tokens read:\n";
        for (int32_t t : info.tokens_read) {
            const TokenInfo* ti = find_token(t);
            out << "  " << std::left << std::setw(6) << t << (ti ? ti->name : "?") << (ti ? std::string(" (") + ti->unit + ")" : "")
                << "\n";
        }
        out << "events sent:\n";
        for (uint32_t e : info.events_sent) {
            const KeyEventInfo* ki = find_key_event(e);
            out << "  " << std::left << std::setw(10) << hex(e) << (ki ? ki->name : "?") << "\n";
        }
    }
    return kExitOk;
}

int cmd_render(const Options& o, std::ostream& out, std::ostream& err) {
    check_common(o);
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
        write_image(render_gauge(bench, id, o.scale), path, out);
        return kExitOk;
    }

    const std::string path = output_path(o, "panel.png");
    LivePanel live = open_panel(host, o.panel, o.window, err);
    if (!o.scenario.empty()) {
        const Scenario scenario = load_scenario_file(o.scenario);
        apply_settings(host, o.settings);
        scenario.play(host, o.at_time.value_or(scenario.length()));
    } else {
        apply_settings(host, o.settings);
        host.advance(o.time);
    }
    write_image(render_panel(bench, live, o.scale)->image(), path, out);
    return kExitOk;
}

int cmd_click(const Options& o, std::ostream& out) {
    check_common(o);
    check_range(o.hold, 0, 3600, "--hold");
    const auto [x, y] = parse_point(o.at_point, "--at");
    Bench bench = open_bench(o.sources);
    Host& host = *bench.host;
    const int id = add_gauge(host, o.gauge);
    apply_settings(host, o.settings);
    host.advance(o.time);

    const size_t logged = host.sim().key_log().size();
    const ClickResult r = host.click(id, x, y, o.hold);
    // Show what the click changed, once the needles have caught up.
    host.advance(o.time);

    out << o.gauge << " (" << x << "," << y << "): ";
    if (!r.hit) out << "no mouse rectangle here\n";
    else out << "rectangle " << r.rect << ", acted " << r.actions << (r.actions == 1 ? " time\n" : " times\n");
    std::map<std::pair<uint32_t, uint32_t>, int> sent;
    const auto& log = host.sim().key_log();
    for (size_t i = logged; i < log.size(); ++i) ++sent[{log[i].event, log[i].parameter}];
    for (const auto& [ev, count] : sent) {
        const KeyEventInfo* ki = find_key_event(ev.first);
        out << "  key event " << hex(ev.first) << " " << (ki ? ki->name : "(unknown)") << " parameter " << ev.second << " x"
            << count << "\n";
    }
    if (o.output) write_image(render_gauge(bench, id, o.scale), output_path(o, ""), out);
    return kExitOk;
}

class Progress {
public:
    Progress(std::ostream& err, int total) : err_(err), total_(total), tty_(isatty(STDERR_FILENO) == 1) {}
    // A failure ends the bar: on a terminal the half-drawn bar is wiped, so the
    // reason is the one line left.
    void abandon() {
        if (tty_ && shown_) err_ << "\r\033[K" << std::flush;
    }

    void show(int done) {
        const int width = 30;
        const int filled = total_ > 0 ? done * width / total_ : width;
        const int percent = total_ > 0 ? done * 100 / total_ : 100;
        // On a terminal the bar redraws in place; into a file, one line per tenth.
        if (!tty_ && percent / 10 == last_tenth_ && done != total_) return;
        last_tenth_ = percent / 10;
        shown_ = true;
        err_ << (tty_ ? "\r" : "") << "[" << std::string(filled, '#') << std::string(width - filled, ' ') << "] " << done << "/"
             << total_ << " frames" << (tty_ && done != total_ ? "" : "\n") << std::flush;
    }

private:
    std::ostream& err_;
    int total_;
    bool tty_;
    int last_tenth_ = 0;  // into a file, the first line comes after the first tenth
    bool shown_ = false;
};

// Frames of a sequence drawn and written by a pool of workers while the
// simulation runs on, in order, in the caller's thread. Each worker has its
// own renderer and canvas; a canvas draws any frame to the same pixels
// whatever it drew before, so the files are those of drawing them one by one.
class FramePool {
public:
    FramePool(const BitmapStore& bitmaps, const LivePanel& live, double scale, int jobs, const fs::path& folder)
        : folder_(folder) {
        for (int i = 0; i < jobs; ++i) {
            auto w = std::make_unique<Worker>();
            w->renderer = std::make_unique<Renderer>(bitmaps);
            w->canvas = panel_canvas(*w->renderer, live, scale);
            workers_.push_back(std::move(w));
        }
        for (auto& w : workers_) w->thread = std::thread([this, raw = w.get()] { run(*raw); });
    }
    ~FramePool() { stop(); }

    // Queues frame `index` (copies of the gauges' frames); waits while the
    // queue is full. Throws the first failure of a worker.
    void submit(int index, const std::vector<const Frame*>& frames) {
        Job job{index, {}};
        job.frames.reserve(frames.size());
        for (const Frame* f : frames) job.frames.push_back(*f);
        std::unique_lock lock(mutex_);
        space_.wait(lock, [&] { return failure_ || queue_.size() < 2 * workers_.size(); });
        if (failure_) std::rethrow_exception(failure_);
        queue_.push_back(std::move(job));
        ready_.notify_one();
    }

    // Waits for every queued frame; throws the first failure.
    void finish() {
        stop();
        if (failure_) std::rethrow_exception(failure_);
    }

    int written() const { return written_.load(); }

private:
    struct Job {
        int index;
        std::vector<Frame> frames;
    };
    struct Worker {
        std::unique_ptr<Renderer> renderer;
        std::unique_ptr<PanelCanvas> canvas;
        std::thread thread;
    };

    void run(Worker& w) {
        std::vector<const Frame*> frames;
        for (;;) {
            Job job;
            {
                std::unique_lock lock(mutex_);
                ready_.wait(lock, [&] { return done_ || failure_ || !queue_.empty(); });
                if (failure_ || queue_.empty()) return;
                job = std::move(queue_.front());
                queue_.pop_front();
                space_.notify_one();
            }
            try {
                frames.clear();
                for (const Frame& f : job.frames) frames.push_back(&f);
                w.canvas->draw(frames);
                std::ostringstream name;
                name << "frame_" << std::setw(5) << std::setfill('0') << job.index << ".png";
                w.canvas->image().write_png((folder_ / name.str()).string());
                ++written_;
            } catch (...) {
                std::lock_guard lock(mutex_);
                if (!failure_) failure_ = std::current_exception();
                ready_.notify_all();
                space_.notify_all();
                return;
            }
        }
    }

    void stop() {
        {
            std::lock_guard lock(mutex_);
            done_ = true;
        }
        ready_.notify_all();
        for (auto& w : workers_)
            if (w->thread.joinable()) w->thread.join();
    }

    fs::path folder_;
    std::vector<std::unique_ptr<Worker>> workers_;
    std::mutex mutex_;
    std::condition_variable ready_, space_;
    std::deque<Job> queue_;
    bool done_ = false;
    std::exception_ptr failure_;
    std::atomic<int> written_{0};
};

const std::regex kFrameName("frame_[0-9]{5}\\.png");

int cmd_play(const Options& o, std::ostream& out, std::ostream& err) {
    check_common(o);
    check_range(o.fps, 1, 60, "--fps");
    if (o.jobs != 0) check_range(o.jobs, 1, 256, "--jobs");
    const int jobs = o.jobs != 0 ? o.jobs : static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    if (o.frames.empty()) throw UsageError("--frames: the folder name is empty");
    Bench bench = open_bench(o.sources);
    Host& host = *bench.host;
    LivePanel live = open_panel(host, o.panel, o.window, err);
    const Scenario scenario = load_scenario_file(o.scenario);
    apply_settings(host, o.settings);
    ScenarioPlayer player(host, scenario);

    // The folder asked for: made if missing (its parent must exist); one that
    // already holds files is refused, unless --force, when its old frames go.
    const fs::path target(o.frames);
    std::error_code ec;
    const bool exists = fs::exists(fs::symlink_status(target, ec));
    if (exists && !fs::is_directory(target, ec)) throw Failure(o.frames + ": exists and is not a folder");
    if (exists && !fs::is_empty(target, ec) && !o.force)
        throw Failure(o.frames + ": the folder is not empty (give --force to replace the frames in it)");
    const fs::path parent = target.has_parent_path() ? target.parent_path() : fs::path(".");
    if (!fs::is_directory(parent, ec)) throw Failure("cannot make the frames folder " + o.frames + ": " + parent.string() + " does not exist");

    const double duration = scenario.length();
    // Bounded: a scenario lasts at most two days of simulated time (a day's
    // events, each holding or ramping at most a day) at 60 frames a second.
    const double count = std::floor(duration * o.fps + 1e-9) + 1;
    if (!(count >= 1 && count <= 20'000'000)) throw Failure(o.scenario + ": " + std::to_string(count) + " frames are too many to write");
    const int frames = static_cast<int>(count);

    // Frames are made in a staging folder beside the target and moved in only
    // when all of them are there: a failure halfway leaves no partial sequence.
    fs::path staging;
    try {
        staging = make_staging_folder(target);
    } catch (const FileError& e) {
        throw Failure(e.what());
    }
    Progress progress(err, frames);
    try {
        {
            FramePool pool(*bench.bitmaps, live, o.scale, jobs, staging);
            for (int i = 0; i < frames; ++i) {
                player.advance_to(i / o.fps);
                pool.submit(i, panel_frames(bench, live));
                progress.show(pool.written());
            }
            pool.finish();
            progress.show(frames);
        }
        player.finish();
        if (!exists) {
            fs::rename(staging, target);
        } else {
            for (const auto& entry : fs::directory_iterator(target))
                if (std::regex_match(entry.path().filename().string(), kFrameName)) fs::remove(entry.path());
            for (const auto& entry : fs::directory_iterator(staging)) fs::rename(entry.path(), target / entry.path().filename());
            fs::remove(staging);
        }
    } catch (...) {
        progress.abandon();
        // (the pool has stopped its workers by now: it is gone with its scope)
        std::error_code ignored;
        fs::remove_all(staging, ignored);
        try {
            throw;
        } catch (const fs::filesystem_error& e) {
            throw Failure(o.frames + ": " + e.code().message());
        }
    }
    out << frames << " frames in " << o.frames << "\n";
    return kExitOk;
}

int cmd_demo(const Options& o, std::ostream& out, std::ostream& err) {
    const fs::path dir = WEX_DEMO_DIR;
    const fs::path panel = dir / "panel.cfg", flight = dir / "flight.toml";
    if (dir.empty() || !fs::exists(panel) || !fs::exists(flight))
        throw Failure("the demo panel is not at " + dir.string() + " (panel.cfg and flight.toml)");
    Options d = o;
    d.panel = panel.string();
    d.scenario = flight.string();
    if (!d.output) d.output = "demo.png";
    return cmd_render(d, out, err);
}

int cmd_view(Options o, std::ostream& out) {
    if (o.view_demo) {
        if (!o.panel.empty() || !o.gauge.empty()) throw UsageError("view: --demo is the demo panel; leave out --panel and --gauge");
        o.panel = (fs::path(WEX_DEMO_DIR) / "panel.cfg").string();
        if (!fs::exists(o.panel)) throw Failure("the demo panel is not at " + o.panel);
    }
    if (o.gauge.empty() == o.panel.empty()) throw UsageError("view: give either --gauge NAME or --panel panel.cfg (or --demo)");
    if (!o.window.empty() && o.panel.empty()) throw UsageError("view: --window goes with --panel");
    if (o.view_scale) check_range(*o.view_scale, 0.05, 8, "--scale");
    check_range(o.quit_after, 0, 86400, "--quit-after");
    if (const std::string problem = view::display_problem(); !problem.empty()) throw Failure(problem);
    Bench bench = open_bench(o.sources);
    if (!o.gauge.empty()) add_gauge(*bench.host, o.gauge);  // the usage error with a hint
    view::ViewOptions v;
    v.source = {o.panel, o.gauge, o.window, o.scenario};
    v.scale = o.view_scale;
    v.shots = o.shots;
    v.quit_after = o.quit_after;
    v.poll_files = o.poll_files;
    return view::run_view(v, *bench.bitmaps, out);
}

int cmd_catalogue(const Options& o, std::ostream& out) {
    if (o.catalogue_out.empty() == o.catalogue_check.empty())
        throw UsageError("catalogue: give either -o DIR (write the pages) or --check DIR (compare with them)");
    const fs::path flight = fs::path(WEX_DEMO_DIR) / "flight.toml";
    if (!fs::exists(flight)) throw Failure("the demo flight is not at " + flight.string());
    Bench bench = open_bench(o.sources);
    for (const auto& g : o.catalogue_gauges) add_gauge(*bench.host, g);
    const fs::path demo_panel = fs::path(WEX_DEMO_DIR) / "panel.cfg";
    const std::vector<CatalogueFile> files = make_catalogue(*bench.bitmaps, {flight, 54, demo_panel}, o.catalogue_gauges);
    const fs::path folder = o.catalogue_out.empty() ? o.catalogue_check : o.catalogue_out;
    const CatalogueDifference d = compare_catalogue(files, folder);
    if (!o.catalogue_check.empty()) {
        if (d.empty()) {
            out << files.size() << " files in " << folder.string() << " are up to date\n";
            return kExitOk;
        }
        for (const auto& f : d.stale) out << "stale: " << (folder / f).string() << "\n";
        for (const auto& f : d.missing) out << "missing: " << (folder / f).string() << "\n";
        for (const auto& f : d.extra) out << "not generated: " << (folder / f).string() << "\n";
        throw Failure(std::to_string(d.stale.size() + d.missing.size() + d.extra.size()) + " of the catalogue's files in " +
                      folder.string() + " differ; run 'wexpanel catalogue -o " + folder.string() + "'" +
                      (d.extra.empty() ? "" : " and remove the files it does not make"));
    }
    const int written = write_catalogue(files, folder);
    out << written << " of " << files.size() << " files written to " << folder.string() << "\n";
    for (const auto& f : d.extra) out << "not generated (left alone): " << (folder / f).string() << "\n";
    return kExitOk;
}

// [SECTION] Entry ------------------------------------------------------------------------------

}  // namespace

int wexpanel_main(int argc, const char* const* argv, std::ostream& out, std::ostream& err) {
    Options o;
    CLI::App app{"wexpanel: a workbench for the WEX gauges. Renders gauges and panels to PNG, drives them\n"
                 "from scenarios and clicks their knobs, the way the simulator would."};
    app.name("wexpanel");
    app.require_subcommand(1, 1);
    app.add_option("--module", o.sources.module, "Take the bitmaps from a built WEX.gau's resources");
    app.add_option("--bitmaps", o.sources.bitmaps, "Take the bitmaps from a folder of .bmp files (default: the build's art)");
    app.get_formatter()->column_width(34);

    auto* list = app.add_subcommand("list", "List the gauges: size, tokens read, key events sent");
    list->add_option("--gauge", o.list_gauge, "Details of one gauge, with the tokens' and events' names");
    list->add_flag("--tokens", o.list_tokens, "List the simulator's tokens (for --set)");
    list->add_flag("--events", o.list_events, "List the simulator's key events");

    // How hard the PNG encoder works, for every picture the run writes.
    set_default_png_level(PngSettings::kFastest);
    auto add_png_level = [](CLI::App* c) {
        c->add_option_function<int>("--png-level", [](const int& level) { set_default_png_level(level); },
                                    "PNG compression: 1 fastest (default) to 9 smallest files")
            ->check(CLI::Range(PngSettings::kFastest, PngSettings::kSmallest));
    };
    auto add_render_options = [&](CLI::App* c) {
        add_png_level(c);
        c->add_option("--set", o.settings, "Set a token before rendering: TOKEN=VALUE (name or number; repeatable)")
            ->allow_extra_args(false);
        c->add_option("--time", o.time, "Simulated seconds to run first, so needles settle (default 2)");
        c->add_option("--scale", o.scale, "Scale the picture (default 1)");
        c->add_option("-o,--output", o.output, "The PNG file to write");
    };

    auto* render = app.add_subcommand("render", "Render a gauge or a panel window to PNG");
    render->add_option("--gauge", o.gauge, "The gauge to render");
    render->add_option("--panel", o.panel, "The panel.cfg to render");
    render->add_option("--window", o.window, "Which window of the panel (number, title or ident; default the first visible)");
    render->add_option("--scenario", o.scenario, "Drive the panel from a scenario file");
    render->add_option("--at", o.at_time, "Scenario time to render at, seconds (default the scenario's end)");
    add_render_options(render);

    auto* click = app.add_subcommand("click", "Click a gauge's knob or button, then render it");
    click->add_option("--gauge", o.gauge, "The gauge to click")->required();
    click->add_option("--at", o.at_point, "Where: X,Y in the gauge's own pixels")->required();
    click->add_option("--hold", o.hold, "Seconds to hold the button (repeating controls act again)");
    add_render_options(click);

    auto* play = app.add_subcommand("play", "Play a scenario on a panel, writing a PNG per frame");
    play->add_option("--scenario", o.scenario, "The scenario file")->required();
    play->add_option("--panel", o.panel, "The panel.cfg")->required();
    play->add_option("--frames", o.frames, "The folder for frame_00000.png ... (made if missing)")->required();
    play->add_option("--window", o.window, "Which window of the panel");
    play->add_option("--fps", o.fps, "Frames per simulated second (default 10)");
    play->add_option("--scale", o.scale, "Scale the pictures (default 1)");
    play->add_flag("--force", o.force, "Replace the frames of a folder that is not empty");
    play->add_option("--jobs", o.jobs, "Frames drawn and written at once (default: one per core)");
    play->add_option("--set", o.settings, "Set a token at the start: TOKEN=VALUE (repeatable)")->allow_extra_args(false);

    add_png_level(play);
    auto* demo = app.add_subcommand("demo", "Render the demo panel under the demo flight");
    add_png_level(demo);
    demo->add_option("-o,--output", o.output, "The PNG file to write (default demo.png)");
    demo->add_option("--at", o.at_time, "Flight time to show, seconds (default the flight's end)");
    demo->add_option("--scale", o.scale, "Scale the picture (default 1)");

    auto* view = app.add_subcommand("view", "Open a panel or a gauge live in a window: click, drag variables, reload");
    view->add_option("--panel", o.panel, "The panel.cfg (re-read when it changes)");
    view->add_option("--gauge", o.gauge, "One gauge alone");
    view->add_flag("--demo", o.view_demo, "The demo panel (add --scenario panels/demo/flight.toml for the flight)");
    view->add_option("--window", o.window, "Which window of the panel (number, title or ident)");
    view->add_option("--scenario", o.scenario, "Drive it from a scenario file (re-read when it changes)");
    view->add_option("--scale", o.view_scale, "A fixed scale (default: fit the window)");
    view->add_option("--shots", o.shots, "The folder S saves pictures to (default the current one)");
    view->add_option("--quit-after", o.quit_after, "Close after this many seconds (for scripts)");
    view->add_flag("--poll", o.poll_files, "Watch the files by polling their times instead of inotify");

    auto* catalogue = app.add_subcommand("catalogue", "Write the gauge catalogue: a Markdown page per gauge and an index");
    catalogue->add_option("-o,--output", o.catalogue_out, "The folder to write (docs/gauges/)");
    catalogue->add_option("--check", o.catalogue_check, "Compare with the pages in this folder; exit 1 naming stale files");
    catalogue->add_option("--gauge", o.catalogue_gauges, "Only these gauges (repeatable)")->allow_extra_args(false);

    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        out << app.help();
        return kExitOk;
    } catch (const CLI::CallForAllHelp&) {
        out << app.help("", CLI::AppFormatMode::All);
        return kExitOk;
    } catch (const CLI::ParseError& e) {
        // A first word that is no command is named, with the commands there are.
        for (int i = 1; i < argc; ++i) {
            const std::string a = argv[i];
            if (a == "--module" || a == "--bitmaps") {
                ++i;
                continue;
            }
            if (a.rfind("-", 0) == 0) continue;
            bool known = false;
            for (const CLI::App* c : app.get_subcommands([](const CLI::App*) { return true; })) known = known || c->get_name() == a;
            if (!known) {
                err << "wexpanel: unknown command \"" << a << "\" (the commands: list, render, click, play, demo, view, catalogue; see wexpanel --help)\n";
                return kExitUsage;
            }
            break;
        }
        bool any_command = false;
        for (int i = 1; i < argc; ++i) any_command = any_command || argv[i][0] != '-';
        if (!any_command && dynamic_cast<const CLI::RequiredError*>(&e)) {
            err << "wexpanel: no command given (the commands: list, render, click, play, demo, view, catalogue; see wexpanel --help)\n";
            return kExitUsage;
        }
        std::string what = e.what();
        if (auto nl = what.find('\n'); nl != std::string::npos) what.erase(nl);
        err << "wexpanel: " << what << " (see wexpanel --help)\n";
        return kExitUsage;
    }

    try {
        if (list->parsed()) return cmd_list(o, out);
        if (render->parsed()) return cmd_render(o, out, err);
        if (click->parsed()) return cmd_click(o, out);
        if (play->parsed()) return cmd_play(o, out, err);
        if (demo->parsed()) return cmd_demo(o, out, err);
        if (view->parsed()) return cmd_view(o, out);
        if (catalogue->parsed()) return cmd_catalogue(o, out);
        err << "wexpanel: no command (see wexpanel --help)\n";
        return kExitUsage;
    } catch (const UsageError& e) {
        err << "wexpanel: " << e.what() << "\n";
        return kExitUsage;
    } catch (const std::exception& e) {
        std::string what = e.what();
        if (auto nl = what.find('\n'); nl != std::string::npos) what.erase(nl);
        err << "wexpanel: " << what << "\n";
        return kExitFailure;
    }
}

int parse_option_value(OptionValue kind, const std::string& text, std::ostream& err) {
    try {
        switch (kind) {
            case OptionValue::Number:
                if (!parse_number(text)) throw UsageError("\"" + text + "\" is not a number");
                break;
            case OptionValue::Setting: parse_setting(text); break;
            case OptionValue::Point: parse_point(text, "--at"); break;
        }
    } catch (const UsageError& e) {
        err << "wexpanel: " << e.what() << "\n";
        return kExitUsage;
    }
    return kExitOk;
}

}  // namespace wex
