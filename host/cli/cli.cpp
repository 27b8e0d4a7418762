// host/cli/cli.cpp — `wexpanel`'s command line: one table of commands, each
// with its options, parsed by CLI11 and run from host/cli/commands.h.
#include "host/cli/cli.h"

#include <CLI/CLI.hpp>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "host/cli/bench.h"
#include "host/cli/commands.h"
#include "host/render/image.h"
#include "host/render/files.h"

namespace wex {

namespace {

using namespace cli;

// A command: its name, what --help says of it, its options, and what runs it.
struct Command {
    const char* name;
    const char* summary;
    std::function<void(CLI::App&, Options&)> options;
    int (*run)(const Options&, std::ostream& out, std::ostream& err);
};

// How hard the PNG encoder works, for every picture the run writes.
void add_png_level(CLI::App& c) {
    c.add_option_function<int>("--png-level", [](const int& level) { set_default_png_level(level); },
                               "PNG compression: 1 fastest (default) to 9 smallest files")
        ->check(CLI::Range(PngSettings::kFastest, PngSettings::kSmallest));
}

void add_render_options(CLI::App& c, Options& o) {
    add_png_level(c);
    c.add_option("--set", o.settings, "Set a token before rendering: TOKEN=VALUE (name or number; repeatable)")
        ->allow_extra_args(false);
    c.add_option("--time", o.time, "Simulated seconds to run first, so needles settle (default 2)");
    c.add_option("--scale", o.scale, "Scale the picture (default 1)");
    c.add_option("-o,--output", o.output, "The PNG file to write (a link: the file it names is replaced, the link stays)");
    c.add_flag("--force", o.force, "Replace the output file even if it is read-only");
}

const std::vector<Command>& commands() {
    static const std::vector<Command> table = {
        {"list", "List the gauges: size, tokens read, key events sent",
         [](CLI::App& c, Options& o) {
             c.add_option("--gauge", o.list_gauge, "Details of one gauge, with the tokens' and events' names");
             c.add_flag("--tokens", o.list_tokens, "List the simulator's tokens (for --set)");
             c.add_flag("--events", o.list_events, "List the simulator's key events");
         },
         run_list},
        {"render", "Render a gauge or a panel window to PNG",
         [](CLI::App& c, Options& o) {
             c.add_option("--gauge", o.gauge, "The gauge to render");
             c.add_option("--panel", o.panel, "The panel.cfg to render");
             c.add_option("--window", o.window, "Which window of the panel (number, title or ident; default the first visible)");
             c.add_option("--scenario", o.scenario, "Drive the panel from a scenario file");
             c.add_option("--at", o.at_time, "Scenario time to render at, seconds (default the scenario's end)");
             c.add_flag("--verbose", o.verbose, "Also list what the panel reader passes over (keys it does not know...)");
             add_render_options(c, o);
         },
         run_render},
        {"click", "Click a gauge's knob or button, then render it",
         [](CLI::App& c, Options& o) {
             c.add_option("--gauge", o.gauge, "The gauge to click")->required();
             c.add_option("--at", o.at_point, "Where: X,Y in the gauge's own pixels")->required();
             c.add_option("--hold", o.hold, "Seconds to hold the button (repeating controls act again)");
             add_render_options(c, o);
         },
         run_click},
        {"play", "Play a scenario on a panel, writing a PNG per frame or an animated WebP clip",
         [](CLI::App& c, Options& o) {
             c.add_option("--scenario", o.scenario, "The scenario file")->required();
             c.add_option("--panel", o.panel, "The panel.cfg")->required();
             c.add_option("--frames", o.frames, "The folder for frame_00000.png ... (made if missing)");
             c.add_option("--clip", o.clip, "Also or instead, one animated WebP of the frames (FILE.webp), written as they come");
             c.add_option("--quality", o.quality, "A lossy clip at this quality, 0 to 100 (default lossless); each frame's "
                          "transparency is encoded on a second thread (libwebp's thread_level 1: the same bytes, sooner)");
             c.add_option("--window", o.window, "Which window of the panel");
             c.add_flag("--verbose", o.verbose, "Also list what the panel reader passes over");
             c.add_option("--fps", o.fps, "Frames per simulated second (default 10)");
             c.add_option("--scale", o.scale, "Scale the pictures (default 1)");
             c.add_flag("--force", o.force, "Replace the frames of a folder that is not empty");
             c.add_option("--jobs", o.jobs, "Frames drawn, encoded and written at once (default: one per core, as --memory allows)");
             c.add_option("--memory", o.memory,
                          "Memory to stay within, as 512M or 2G (default: a quarter of the machine's, at most 2G); "
                          "fewer jobs run past it, with a note; a clip that one job cannot fit is refused at start")
                 ->type_name("SIZE");
             c.add_option("--set", o.settings, "Set a token at the start: TOKEN=VALUE (repeatable)")->allow_extra_args(false);
             add_png_level(c);
         },
         run_play},
        {"demo", "Render the demo panel under the demo flight",
         [](CLI::App& c, Options& o) {
             c.add_option("-o,--output", o.output, "The PNG file to write (default demo.png; a link: the file it names is replaced)");
             c.add_flag("--force", o.force, "Replace the output file even if it is read-only");
             c.add_option("--at", o.at_time, "Flight time to show, seconds (default the flight's end)");
             c.add_option("--scale", o.scale, "Scale the picture (default 1)");
             add_png_level(c);
         },
         run_demo},
        {"view", "Open a panel or a gauge live in a window: click, drag variables, reload",
         [](CLI::App& c, Options& o) {
             c.add_option("--panel", o.panel, "The panel.cfg (re-read when it changes)");
             c.add_option("--gauge", o.gauge, "One gauge alone");
             c.add_flag("--demo", o.view_demo, "The demo panel (add --scenario panels/demo/flight.toml for the flight)");
             c.add_option("--window", o.window, "Which window of the panel (number, title or ident)");
             c.add_option("--scenario", o.scenario, "Drive it from a scenario file (re-read when it changes)");
             c.add_option("--scale", o.view_scale, "A fixed scale (default: fit the window)");
             c.add_option("--shots", o.shots, "The folder S saves pictures to (default the current one)");
             c.add_option("--quit-after", o.quit_after, "Close after this many seconds (for scripts)");
             c.add_flag("--poll", o.poll_files, "Watch the files by polling their times instead of inotify");
             c.add_flag("--edit", o.view_edit, "Start in edit mode: move, resize, add and remove gauges; Ctrl+S saves");
             c.add_option("--record", o.view_record, "Record clicks and values set into this scenario file");
         },
         run_view},
        {"check", "Compare a panel's pictures at times of a scenario with approved ones (goldens)",
         [](CLI::App& c, Options& o) {
             c.add_option("folder", o.check_folder, "A goldens folder with its check.toml: re-run the check it describes");
             c.add_option("--panel", o.panel, "The panel.cfg");
             c.add_option("--window", o.window, "Which window of the panel (number, title or ident)");
             c.add_option("--scenario", o.scenario, "The scenario that drives it");
             c.add_option("--at", o.check_times, "Scenario times to compare at, seconds: T[,T...]");
             c.add_option("--golden", o.golden, "The folder of golden pictures, <window>-<time>.png");
             c.add_option("--tolerance", o.tolerance, "CHANNEL[,PIXELS]: how far a channel may differ, and how many pixels may differ more (default exact)");
             c.add_option("--scale", o.scale, "Scale the pictures (default 1)");
             c.add_flag("--update", o.update, "Write or refresh the goldens (and a check.toml) instead of comparing");
         },
         run_check},
        {"catalogue", "Write the gauge catalogue: a Markdown page per gauge and an index",
         [](CLI::App& c, Options& o) {
             c.add_option("-o,--output", o.catalogue_out, "The folder to write (docs/gauges/)");
             c.add_option("--check", o.catalogue_check, "Compare with the pages in this folder; exit 1 naming stale files");
             c.add_option("--gauge", o.catalogue_gauges, "Only these gauges (repeatable)")->allow_extra_args(false);
         },
         run_catalogue},
    };
    return table;
}

// "list, render, click, ...", for the messages that name the commands.
std::string command_names() {
    std::string names;
    for (const Command& c : commands()) names += (names.empty() ? "" : ", ") + std::string(c.name);
    return names;
}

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

    set_default_png_level(PngSettings::kFastest);
    std::vector<CLI::App*> parsed;
    for (const Command& c : commands()) {
        CLI::App* sub = app.add_subcommand(c.name, c.summary);
        c.options(*sub, o);
        parsed.push_back(sub);
    }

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
                err << "wexpanel: unknown command \"" << printable(a) << "\" (the commands: " << command_names() << "; see wexpanel --help)\n";
                return kExitUsage;
            }
            break;
        }
        bool any_command = false;
        for (int i = 1; i < argc; ++i) any_command = any_command || argv[i][0] != '-';
        if (!any_command && dynamic_cast<const CLI::RequiredError*>(&e)) {
            err << "wexpanel: no command given (the commands: " << command_names() << "; see wexpanel --help)\n";
            return kExitUsage;
        }
        std::string what = e.what();
        if (auto nl = what.find('\n'); nl != std::string::npos) what.erase(nl);
        err << "wexpanel: " << printable(what) << " (see wexpanel --help)\n";
        return kExitUsage;
    }

    try {
        for (size_t i = 0; i < parsed.size(); ++i) {
            if (!parsed[i]->parsed()) continue;
            // Stopped by a signal, a command removes what it was writing; the
            // window has its own way to close.
            std::optional<SignalCleanup> cleanup;
            if (std::string(commands()[i].name) != "view") cleanup.emplace();
            return commands()[i].run(o, out, err);
        }
        err << "wexpanel: no command (see wexpanel --help)\n";
        return kExitUsage;
    } catch (const UsageError& e) {
        // What the input said is echoed with its control characters escaped:
        // an ESC or a CR from a file never reaches the terminal.
        err << "wexpanel: " << printable(e.what()) << "\n";
        return kExitUsage;
    } catch (const std::exception& e) {
        std::string what = e.what();
        if (auto nl = what.find('\n'); nl != std::string::npos) what.erase(nl);
        err << "wexpanel: " << printable(what) << "\n";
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
