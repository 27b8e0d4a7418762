// bench/wex_bench.cpp — what the host and the renderer cost on the demo panel.
//
// Index
//   [SECTION] The demo panel on a host
//   [SECTION] The module alone
//   [SECTION] Plain Cairo: the faces decoded and composited
//   [SECTION] Cases
//   [SECTION] Timings (Google Benchmark)
//   [SECTION] Instruction counts (under callgrind)
//
// Every case runs on the demo panel (panels/demo) after 60 s of the demo flight,
// with the build's art. Two ways to run them:
//   wex_bench [--benchmark_...]   times each case with Google Benchmark;
//   wex_bench --counts            runs each case a fixed number of times between
//                                 callgrind's zero and dump requests, so
//                                 `valgrind --tool=callgrind` gives instructions
//                                 per run of each case (scripts/bench.sh does this
//                                 and prints the table and its ratios).
#include <benchmark/benchmark.h>
#include <valgrind/callgrind.h>

#include <cairo.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "host/render/bitmaps.h"
#include "host/runtime/host.h"
#include "host/runtime/module_copy.h"
#include "host/render/panel.h"
#include "host/render/panel_background.h"
#include "host/render/canvas.h"
#include "host/workbench/live_panel.h"
#include "host/workbench/scenario.h"
#include "module/linkage.h"
#include "resources/dib.h"
#include "sim/variable.h"

namespace wex {
namespace {

namespace fs = std::filesystem;

// [SECTION] The demo panel on a host ------------------------------------------------

struct Placed {
    int id;  // host instance
    double x, y, width, height;
};

struct Demo {
    std::unique_ptr<BitmapStore> bitmaps;
    std::unique_ptr<Host> host;
    std::unique_ptr<Renderer> renderer;
    Panel panel;
    PlacedWindow window;
    std::vector<Placed> gauges;
    std::unique_ptr<Scenario> scenario;
    std::unique_ptr<ScenarioPlayer> player;

    std::vector<const Frame*> frames() {
        std::vector<const Frame*> out;
        for (const Placed& g : gauges) out.push_back(&host->frame(g.id));
        return out;
    }
};

void paint_window(cairo_t* cr, uint32_t bg) {
    cairo_set_source_rgb(cr, ((bg >> 16) & 0xff) / 255.0, ((bg >> 8) & 0xff) / 255.0, (bg & 0xff) / 255.0);
    cairo_paint(cr);
}

Demo& demo() {
    static Demo* d = [] {
        auto* demo = new Demo;
        demo->bitmaps = BitmapStore::from_folder(WEX_BENCH_ART);
        demo->host = std::make_unique<Host>(&Linkage, &ImportTable, *demo->bitmaps);
        demo->renderer = std::make_unique<Renderer>(*demo->bitmaps);
        Host& host = *demo->host;
        demo->panel = read_panel(fs::path(WEX_BENCH_DEMO) / "panel.cfg");
        GaugeCatalogue catalogue{[&host](const std::string& name) -> std::optional<std::pair<int, int>> {
                                     if (!host.has_gauge(name)) return std::nullopt;
                                     const GaugeInfo info = host.gauge_info(name);
                                     return std::make_pair(info.width, info.height);
                                 },
                                 [&host] { return host.gauge_names(); }};
        const PanelWindow& window = find_window(demo->panel, "");
        demo->window = place_window(demo->panel, window, catalogue, read_window_picture(demo->panel, window));
        for (const PlacedGauge& g : demo->window.gauges)
            if (!g.foreign) demo->gauges.push_back({host.add_gauge(g.gauge), g.x, g.y, g.width, g.height});
        demo->scenario = std::make_unique<Scenario>(Scenario::load(fs::path(WEX_BENCH_DEMO) / "flight.toml"));
        demo->player = std::make_unique<ScenarioPlayer>(host, *demo->scenario);
        demo->player->advance_to(60);
        return demo;
    }();
    return *d;
}

std::unique_ptr<PanelCanvas> canvas_of(Demo& d, const Renderer& renderer, double scale = 1.0) {
    const uint32_t bg = d.window.background;
    auto canvas = std::make_unique<PanelCanvas>(renderer, static_cast<int>(std::lround(d.window.width * scale)),
                                                static_cast<int>(std::lround(d.window.height * scale)), scale,
                                                [bg](cairo_t* cr) { paint_window(cr, bg); });
    for (const Placed& g : d.gauges) canvas->add_gauge(g.x, g.y, g.width, g.height);
    return canvas;
}

// [SECTION] The module alone ----------------------------------------------------------

// What the module itself does in one update of every gauge: the gauge
// callback's phases, the header's routines and every element's callbacks,
// called from a flat list, with a lookup_var that is one read of a table. What
// the host adds to this is the host's runtime.
struct ModuleOnly {
    struct Call {
        ValueCallback callback;
        ElementHeader* element;
    };
    struct Gauge {
        GaugeHeader* header;
        std::vector<Call> calls;
    };
    std::vector<Gauge> gauges;
    PanelServices services{};
    PanelServices* saved = nullptr;

    static inline std::vector<double> values;
    static inline std::vector<char> integer;

    static void WEX_CALL lookup(ModuleVar* var) {
        const auto t = static_cast<size_t>(var->token);
        if (t >= values.size()) return;
        if (integer[t]) var_set_int(*var, static_cast<int32_t>(values[t]));
        else var_set_double(*var, values[t]);
    }
    static int32_t WEX_CALL trigger(uint32_t, uint32_t) { return 1; }
    static void WEX_CALL element_list(ElementHeader*) {}
    static void WEX_CALL element_list_value(ElementHeader*, uint32_t) {}

    explicit ModuleOnly(Demo& d) {
        values.assign(stand_in::autothrottle_hold + 1, 0.0);
        integer.assign(values.size(), 0);
        for (const TokenInfo& t : token_catalogue()) {
            if (t.number < 0 || t.number >= static_cast<int32_t>(values.size())) continue;
            values[static_cast<size_t>(t.number)] = d.host->sim().value(t.number);
            integer[static_cast<size_t>(t.number)] = t.form == TokenForm::Int32;
        }
        services.lookup_var = lookup;
        services.trigger_key_event = trigger;
        services.element_list_query = services.element_list_initialize = services.element_list_update =
            services.element_list_draw = services.element_list_kill = element_list;
        services.element_list_install = services.element_list_generate = element_list_value;
        for (const Placed& p : d.gauges) {
            Gauge g{d.host->instance(p.id).gauge(), {}};
            walk_elements(g.header, [&](ElementHeader* e, int) {
                const ElementParts parts = element_parts(e);
                for (int k = 0; k < parts.callback_count; ++k)
                    if (*parts.callbacks[k]) g.calls.push_back({*parts.callbacks[k], e});
            });
            gauges.push_back(std::move(g));
        }
    }

    void bind() {
        saved = ImportTable.services;
        ImportTable.services = &services;
    }
    void unbind() { ImportTable.services = saved; }

    void update() {
        for (Gauge& g : gauges) {
            GaugeHeader* h = g.header;
            if (h->gauge_callback) h->gauge_callback(h, kServiceUpdate, 0);
            if (h->update) h->update();
            for (const Call& c : g.calls) benchmark::DoNotOptimize(c.callback(c.element));
            if (h->gauge_callback) h->gauge_callback(h, kServiceUpdated, 0);
            if (h->generate) h->generate(0);
            if (h->draw) h->draw();
            if (h->gauge_callback) h->gauge_callback(h, kServiceFrame, 0);
        }
    }
};

// [SECTION] Plain Cairo -----------------------------------------------------------------

// The least any renderer does for a one-shot picture of the panel: read and
// decode each gauge's face (its leading static pictures) and composite it at
// its place and size, with Cairo and nothing of ours but the file reader.
struct Faces {
    struct Face {
        fs::path file;
        double x, y;  // in the gauge
    };
    struct Gauge {
        std::vector<Face> faces;
        double x, y, width, height;
        int frame_width, frame_height;
    };
    std::vector<Gauge> gauges;
    int width = 0, height = 0;
    uint32_t background = 0;

    explicit Faces(Demo& d) {
        width = d.window.width;
        height = d.window.height;
        background = d.window.background;
        for (const Placed& p : d.gauges) {
            const Frame& f = d.host->frame(p.id);
            Gauge g{{}, p.x, p.y, p.width, p.height, f.width, f.height};
            for (const FrameItem& item : f.items) {
                if (item.kind != FrameItem::Kind::StaticImage) break;
                char name[32];
                std::snprintf(name, sizeof name, "0x%04x.bmp", static_cast<unsigned>(item.bitmap));
                g.faces.push_back({fs::path(WEX_BENCH_ART) / name, item.x, item.y});
            }
            gauges.push_back(std::move(g));
        }
    }

    // Returns the picture's first pixel, so the work cannot be skipped.
    uint32_t draw() const {
        cairo_surface_t* out = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
        cairo_t* cr = cairo_create(out);
        paint_window(cr, background);
        for (const Gauge& g : gauges) {
            cairo_save(cr);
            cairo_translate(cr, g.x, g.y);
            cairo_scale(cr, g.width / g.frame_width, g.height / g.frame_height);
            cairo_rectangle(cr, 0, 0, g.frame_width, g.frame_height);
            cairo_clip(cr);
            for (const Face& face : g.faces) {
                std::ifstream in(face.file, std::ios::binary);
                const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                                 std::istreambuf_iterator<char>());
                const Dib dib = decode_bmp_file(bytes, face.file.string());
                cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, dib.width, dib.height);
                unsigned char* data = cairo_image_surface_get_data(s);
                const int stride = cairo_image_surface_get_stride(s);
                for (int y = 0; y < dib.height; ++y) {
                    auto* row = reinterpret_cast<uint32_t*>(data + static_cast<size_t>(y) * stride);
                    for (int x = 0; x < dib.width; ++x) {
                        const Rgb c = dib.at(x, y);
                        row[x] = 0xff000000u | uint32_t{c.r} << 16 | uint32_t{c.g} << 8 | c.b;
                    }
                }
                cairo_surface_mark_dirty(s);
                cairo_set_source_surface(cr, s, face.x, face.y);
                cairo_paint(cr);
                cairo_surface_destroy(s);
            }
            cairo_restore(cr);
        }
        cairo_destroy(cr);
        cairo_surface_flush(out);
        uint32_t first;
        std::memcpy(&first, cairo_image_surface_get_data(out), 4);
        cairo_surface_destroy(out);
        return first;
    }
};

// [SECTION] Cases ------------------------------------------------------------------------

// Frames where only needles moved: the panel's frames with every needle a
// degree further round (and back, on the next call).
struct NeedleFrames {
    std::vector<Frame> a, b;
    std::vector<const Frame*> pa, pb;
    explicit NeedleFrames(Demo& d) {
        for (const Frame* f : d.frames()) a.push_back(*f);
        b = a;
        for (Frame& f : b)
            for (FrameItem& item : f.items)
                if (item.kind == FrameItem::Kind::Needle) item.angle += 1.0;
        for (const Frame& f : a) pa.push_back(&f);
        for (const Frame& f : b) pb.push_back(&f);
    }
};

// The PNG encoders measured against each other; "png_zlib_3" is what the
// project wrote before (zlib level 3 through libpng, no row filter). libdeflate
// at 12 (--png-level 9) is left out of the counts: about 15 G instructions.
struct PngChoice {
    const char* name;
    PngSettings settings;
};
std::vector<PngChoice> png_choices() {
    return {{"png_zlib_3", {Deflater::Zlib, 3}},
            {"png_zlib_1", {Deflater::Zlib, 1}},
            {"png_zlib_6", {Deflater::Zlib, 6}},
            {"png_isal_0", {Deflater::Isal, 0}},
            {"png_isal_1", {Deflater::Isal, 1}},
            {"png_isal_2", {Deflater::Isal, 2}},
            {"png_isal_3", {Deflater::Isal, 3}},
            {"png_libdeflate_1", {Deflater::Libdeflate, 1}},
            {"png_libdeflate_3", {Deflater::Libdeflate, 3}},
            {"png_libdeflate_6", {Deflater::Libdeflate, 6}}};
}

struct Case {
    const char* name;
    int runs;                     // per count under callgrind
    std::function<void()> setup;  // once, before the first run (not counted)
    std::function<void()> run;
};

// What the cases share; made by the first case that needs it.
ModuleOnly* module = nullptr;
std::unique_ptr<Host> restart_host;  // the restart's panel, placed once
std::unique_ptr<LivePanel> restart_panel;
Faces* faces = nullptr;
NeedleFrames* needles = nullptr;
std::unique_ptr<PanelCanvas> canvas;
std::unique_ptr<PanelCanvas> window_canvas;  // at the live window's scale
std::unique_ptr<Image> panel_image;
std::unique_ptr<PanelCanvas> drag_canvas;
bool flip = false;
// The demo flight's time, moved on by window_tick and then by play_frame.
double window_time = 60;

// The frames play_frame draws in turn, and the worker's canvas.
struct PlayFrames {
    static constexpr int kFrames = 40;
    static constexpr double kFps = 10;
    std::vector<std::vector<Frame>> frames;
    std::unique_ptr<PanelCanvas> canvas;
    fs::path folder;
    int next = 0;
    std::vector<const Frame*> scratch;

    // Draws the next frame (after the last, the first again) and writes it.
    void draw() {
        scratch.clear();
        for (const Frame& f : frames[static_cast<size_t>(next)]) scratch.push_back(&f);
        next = (next + 1) % kFrames;
        canvas->draw(scratch);
        canvas->image().write_png((folder / "frame.png").string());
    }
    ~PlayFrames() {
        std::error_code ec;
        fs::remove_all(folder, ec);
    }
};
// Removed at exit, with its folder.
std::unique_ptr<PlayFrames> play;
// The scale of the demo panel in the live window (1920x1060 on a smaller screen).
constexpr double kWindowScale = 0.51;

std::vector<Case> cases() {
    auto full_canvas = [] {
        if (!canvas) canvas = canvas_of(demo(), *demo().renderer);
    };
    auto panel_picture = [full_canvas] {
        full_canvas();
        canvas->invalidate();
        canvas->draw(demo().frames());
    };
    std::vector<Case> out;
    out.push_back({"host_update", 50, [] { demo().host->update(); }, [] { demo().host->update(); }});
    out.push_back({"module_update", 50,
                   [] {
                       if (!module) module = new ModuleOnly(demo());
                       module->bind();
                       module->update();
                       module->unbind();
                   },
                   [] {
                       module->bind();
                       module->update();
                       module->unbind();
                   }});
    out.push_back({"render_full", 2, [panel_picture] { panel_picture(); },
                   [] {
                       canvas->invalidate();
                       canvas->draw(demo().frames());
                   }});
    out.push_back({"render_needles_only", 4,
                   [full_canvas] {
                       full_canvas();
                       if (!needles) needles = new NeedleFrames(demo());
                       canvas->invalidate();
                       canvas->draw(needles->pa);
                   },
                   [] {
                       flip = !flip;
                       canvas->draw(flip ? needles->pb : needles->pa);
                   }});
    // A layout edit dragging one gauge (the VSI) a pixel at a time: the canvas
    // moves it and repaints where it was and is, against making the canvas anew.
    out.push_back({"edit_drag_move", 4,
                   [] {
                       if (drag_canvas) return;
                       drag_canvas = canvas_of(demo(), *demo().renderer);
                       drag_canvas->draw(demo().frames());
                       drag_canvas->draw(demo().frames());
                   },
                   [] {
                       flip = !flip;
                       const Placed& g = demo().gauges[5];
                       drag_canvas->move_gauge(5, g.x + (flip ? 1 : 0), g.y, g.width, g.height);
                       drag_canvas->draw(demo().frames());
                   }});
    out.push_back({"edit_drag_remake", 1, [] {},
                   [] {
                       auto c = canvas_of(demo(), *demo().renderer);
                       c->draw(demo().frames());
                       benchmark::DoNotOptimize(c->image().argb(0, 0));
                   }});
    // The same two at the scale the live window draws the demo panel at.
    auto window = [] {
        if (!window_canvas) window_canvas = canvas_of(demo(), *demo().renderer, kWindowScale);
        if (!needles) needles = new NeedleFrames(demo());
    };
    out.push_back({"render_full_0.51", 2,
                   [window] {
                       window();
                       window_canvas->invalidate();
                       window_canvas->draw(demo().frames());
                   },
                   [] {
                       window_canvas->invalidate();
                       window_canvas->draw(demo().frames());
                   }});
    out.push_back({"render_needles_only_0.51", 4,
                   [window] {
                       window();
                       window_canvas->invalidate();
                       window_canvas->draw(needles->pa);
                   },
                   [] {
                       flip = !flip;
                       window_canvas->draw(flip ? needles->pb : needles->pa);
                   }});
    out.push_back({"render_one_shot", 1, [] {},
                   [] {
                       // As `render --panel` draws: new pictures, a new renderer, one frame.
                       auto bitmaps = BitmapStore::from_folder(WEX_BENCH_ART);
                       Renderer renderer(*bitmaps);
                       auto c = canvas_of(demo(), renderer);
                       c->draw(demo().frames());
                       benchmark::DoNotOptimize(c->image().argb(0, 0));
                   }});
    out.push_back({"faces_plain_cairo", 1,
                   [] {
                       if (!faces) faces = new Faces(demo());
                   },
                   [] { benchmark::DoNotOptimize(faces->draw()); }});
    // Each run encodes the picture as if it were the first: a writer reuses
    // what it compressed of the picture before, which here would be all of it
    // (play_frame counts that).
    auto encode = [](PngSettings s) {
        return [s] {
            static PngWriter writer;
            writer.forget();
            benchmark::DoNotOptimize(writer.encode(panel_image->pixels(), s).size());
        };
    };
    auto picture = [panel_picture] {
        if (panel_image) return;
        panel_picture();
        panel_image = std::make_unique<Image>(canvas->image().width(), canvas->image().height());
        cairo_t* cr = cairo_create(panel_image->surface());
        cairo_set_source_surface(cr, canvas->image().surface(), 0, 0);
        cairo_paint(cr);
        cairo_destroy(cr);
    };
    out.push_back({"png_encode", 2, picture, encode(PngSettings{})});
    // Every deflater at a few levels, on the same picture, for the choice.
    for (const PngChoice& c : png_choices()) out.push_back({c.name, 1, picture, encode(c.settings)});
    // A copy of the module loaded and let go, and a restart of the live window
    // as the session makes it: a host on a copy of its own, the demo panel's
    // gauges placed again on it and the flight played to its start.
    out.push_back({"module_copy", 20, [] {},
                   [] {
                       const ModuleCopy copy;
                       benchmark::DoNotOptimize(copy.linkage());
                   }});
    out.push_back({"restart", 20,
                   [] {
                       if (restart_panel) return;
                       restart_host = std::make_unique<FreshHost>(*demo().bitmaps);
                       restart_panel = std::make_unique<LivePanel>(
                           LivePanel::open(*restart_host, (fs::path(WEX_BENCH_DEMO) / "panel.cfg").string(), ""));
                   },
                   [] {
                       FreshHost host(*demo().bitmaps);
                       const LivePanel panel = restart_panel->again(host);
                       ScenarioPlayer player(host, *demo().scenario);
                       player.advance_to(0);
                       benchmark::DoNotOptimize(panel.frames(host).size());
                   }});
    // One tick of the live window on the demo flight from 60 s: the simulator
    // and every gauge updated, then the panel drawn at the window's scale, as
    // the window does once per update (last: it moves the demo's time on).
    out.push_back({"window_tick", 18,
                   [window] {
                       window();
                       window_canvas->draw(demo().frames());
                   },
                   [] {
                       window_time += 1.0 / Host::kDefaultTickRate;
                       demo().player->advance_to(window_time);
                       window_canvas->draw(demo().frames());
                   }});
    // One frame of `play` as a worker makes it: the next frame of the demo
    // flight at play's 10 frames a second, drawn over the one before on the
    // worker's canvas (only what moved), and written as PNG to a file. The
    // frames are made in the setup (the simulation runs on play's main
    // thread, not in the worker), from 62 s or later: after window_tick.
    out.push_back({"play_frame", 8,
                   [] {
                       if (play) return;
                       play = std::make_unique<PlayFrames>();
                       const double start = std::max(62.0, window_time);
                       for (int i = 0; i < PlayFrames::kFrames; ++i) {
                           window_time = start + i / PlayFrames::kFps;
                           demo().player->advance_to(window_time);
                           std::vector<Frame> copy;
                           for (const Frame* f : demo().frames()) copy.push_back(*f);
                           play->frames.push_back(std::move(copy));
                       }
                       play->canvas = canvas_of(demo(), *demo().renderer);
                       play->folder =
                           fs::temp_directory_path() / ("wex_bench_play_frame_" + std::to_string(::getpid()));
                       fs::create_directories(play->folder);
                       play->draw();
                   },
                   [] { play->draw(); }});
    return out;
}

// [SECTION] Timings ------------------------------------------------------------------------

void register_timings() {
    for (const Case& c : cases()) {
        benchmark::RegisterBenchmark(c.name, [c](benchmark::State& state) {
            c.setup();
            for (auto _ : state) c.run();
        });
    }
}

// [SECTION] Instruction counts ---------------------------------------------------------------

// Each case: set up and warm (not counted), then `runs` runs between a zero
// and a dump named "<case> <runs>"; the script divides.
int counts(const std::string& only) {
    for (const Case& c : cases()) {
        if (!only.empty() && only != c.name) continue;
        c.setup();
        c.run();
        char label[96];
        std::snprintf(label, sizeof label, "%s %d", c.name, c.runs);
        CALLGRIND_ZERO_STATS;
        for (int i = 0; i < c.runs; ++i) c.run();
        CALLGRIND_DUMP_STATS_AT(label);
        std::printf("%s\n", label);
    }
    // PNG sizes for the trade-off table.
    if (only.empty() || only == "png_sizes") {
        for (auto& c : cases())
            if (std::string(c.name) == "png_encode") c.setup();
        std::printf("png %-22s %zu bytes\n", "png_encode", panel_image->png(PngSettings{}).size());
        for (const PngChoice& c : png_choices())
            std::printf("png %-22s %zu bytes\n", c.name, panel_image->png(c.settings).size());
        for (int level = PngSettings::kFastest; level <= PngSettings::kSmallest; ++level)
            std::printf("png --png-level %d %13zu bytes\n", level,
                        panel_image->png(PngSettings::at_level(level)).size());
    }
    return 0;
}

}  // namespace
}  // namespace wex

namespace wex {
namespace {
// The demo panel's gauges and the kinds of their items, in drawing order:
// S static, N needle, T string, L slider, I icon, M moving image, P sprite.
int layers() {
    Demo& d = demo();
    for (const Placed& p : d.gauges) {
        const Frame& f = d.host->frame(p.id);
        std::string kinds;
        for (const FrameItem& item : f.items) kinds += "SNTLIMP"[static_cast<int>(item.kind)];
        std::printf("%-18s %4dx%-4d on %4.0fx%-4.0f %s\n", f.gauge.c_str(), f.width, f.height, p.width, p.height,
                    kinds.c_str());
    }
    return 0;
}
}  // namespace
}  // namespace wex

namespace wex {
namespace {
// The simulator's values after 60 s of the demo flight, for the module's
// 32-bit count (bench/module_count.cpp): "token value integer" a line.
int print_values() {
    Demo& d = demo();
    for (const TokenInfo& t : token_catalogue())
        if (t.number >= 0 && t.number <= stand_in::autothrottle_hold)
            std::printf("%d %.17g %d\n", t.number, d.host->sim().value(t.number), t.form == TokenForm::Int32 ? 1 : 0);
    return 0;
}
}  // namespace
}  // namespace wex

int main(int argc, char** argv) {
    if (argc >= 2 && std::strcmp(argv[1], "--layers") == 0) return wex::layers();
    if (argc >= 2 && std::strcmp(argv[1], "--values") == 0) return wex::print_values();
    if (argc >= 2 && std::strcmp(argv[1], "--counts") == 0) return wex::counts(argc >= 3 ? argv[2] : "");
    wex::register_timings();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
