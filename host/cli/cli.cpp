// host/cli/cli.cpp — `wexpanel`'s command line: one table of commands, each
// with its options, parsed by CLI11 and run from host/cli/commands.h.
#include "host/cli/cli.h"

#include <CLI/CLI.hpp>

#include <functional>
#include <string>
#include <vector>

#include "host/cli/bench.h"
#include "host/cli/commands.h"
#include "host/cli/window_program.h"
#include "host/render/image.h"
#include "host/render/files.h"

namespace wex {

namespace {

using namespace cli;

// A command: its name, what --help says of it, its options, and what runs it
// (for `view`, none here: the window's runner, given to wexpanel_main).
struct Command {
    // Doubles as the CLI11 subcommand name and as the word listed by command_names().
    const char* name;
    const char* summary;
    // Called once per run, before parsing, to bind the command's options to fields of the Options
    // it is given. The bindings are references, so that Options has to outlive the parse.
    std::function<void(CLI::App&, Options&)> options;
    // Returns the process's exit code. Null marks the command that wexpanel_main hands to the
    // window's runner instead.
    int (*run)(const Options&, std::ostream& out, std::ostream& err);
};

// [SECTION] Options several commands share
//
// Declared once each, so that a shared option reads the same in every
// command's --help; a command passes only what is its own (a required flag,
// the noun it writes).

// How hard the PNG encoder works, for every picture the run writes.
void add_png_level(CLI::App& c) {
    // The callback sets the default for the whole process while the command line is parsed, so the
    // level is in force before the command runs and nothing is kept in Options. A level outside
    // the range is refused as a parse error.
    c.add_option_function<int>(
         "--png-level", [](const int& level) { set_default_png_level(level); },
         "PNG compression: 1 fastest (default) to 9 smallest files")
        ->check(CLI::Range(PngSettings::kFastest, PngSettings::kSmallest));
}

// Returns the option so that a caller can tighten it: click makes it required, and catalogue
// limits each --gauge to one value.
template <typename Names>  // one name, or several for a repeatable --gauge
CLI::Option* add_gauge_option(CLI::App& c, Names& gauge, const char* what) {
    return c.add_option("--gauge", gauge, what);
}

// The returned option lets play mark the panel as required, while render, view and check leave it
// optional to the parser.
CLI::Option* add_panel_option(CLI::App& c, Options& o, const char* what = "The panel.cfg") {
    return c.add_option("--panel", o.panel, what);
}

void add_window_option(CLI::App& c, Options& o) {
    c.add_option("--window", o.window, "Which window of the panel (number, title or ident; default the first visible)");
}

// Returned for the same reason as the panel's option: only play requires it.
CLI::Option* add_scenario_option(CLI::App& c, Options& o, const char* what = "Drive it from a scenario file") {
    return c.add_option("--scenario", o.scenario, what);
}

// Takes the number itself rather than the Options, and leaves it untouched when --scale is absent,
// so the default comes from the field's initial value.
void add_scale_option(CLI::App& c, double& scale, const char* what = "Scale the pictures (default 1)") {
    c.add_option("--scale", scale, what);
}

// Each --set takes exactly one value. Without allow_extra_args(false), CLI11 would let a
// repeatable option swallow the words after it: in "--set a=1 b=2" the b=2 would become a second
// setting instead of an error.
void add_set_option(CLI::App& c, Options& o, const char* when) {
    c.add_option("--set", o.settings, std::string("Set a token ") + when + ": TOKEN=VALUE (name or number; repeatable)")
        ->allow_extra_args(false);
}

void add_verbose_option(CLI::App& c, Options& o) {
    c.add_flag("--verbose", o.verbose, "Also list what the panel reader passes over (keys it does not know...)");
}

// The default name only goes into the help text and sets nothing in o.output; the command has to
// supply the same default itself. With "demo.png" the help reads "(default demo.png; a link: ...",
// and with null it starts at "a link".
void add_output_options(CLI::App& c, Options& o, const char* default_name = nullptr) {
    c.add_option("-o,--output", o.output,
                 std::string("The PNG file to write (") +
                     (default_name ? std::string("default ") + default_name + "; " : "") +
                     "a link: the file it names is replaced, the link stays)");
    c.add_flag("--force", o.force, "Replace the output file even if it is read-only");
}

// The options that render and click have in common. --at is left out because it differs between
// them: a scenario time for render, a point in the gauge for click.
void add_render_options(CLI::App& c, Options& o) {
    add_png_level(c);
    add_set_option(c, o, "before rendering");
    c.add_option("--time", o.time, "Simulated seconds to run first, so needles settle (default 2)");
    add_scale_option(c, o.scale, "Scale the picture (default 1)");
    add_output_options(c, o);
}

// [SECTION] The commands

const std::vector<Command>& commands() {
    // Built at the first call and then kept, so its order is fixed for the process. wexpanel_main
    // relies on that when it matches parsed subcommands to rows by index.
    static const std::vector<Command> table = {
        {"list", "List the gauges: size, tokens read, key events sent",
         [](CLI::App& c, Options& o) {
             add_gauge_option(c, o.list_gauge, "Details of one gauge, with the tokens' and events' names");
             c.add_flag("--tokens", o.list_tokens, "List the simulator's tokens (for --set)");
             c.add_flag("--events", o.list_events, "List the simulator's key events");
         },
         run_list},
        {"render", "Render a gauge or a panel window to PNG",
         [](CLI::App& c, Options& o) {
             // Neither the gauge nor the panel is required here, since either can be what is
             // rendered; the parser therefore also lets through both or none.
             add_gauge_option(c, o.gauge, "The gauge to render");
             add_panel_option(c, o, "The panel.cfg to render");
             add_window_option(c, o);
             add_scenario_option(c, o);
             c.add_option("--at", o.at_time, "Scenario time to render at, seconds (default the scenario's end)");
             add_verbose_option(c, o);
             add_render_options(c, o);
         },
         run_render},
        {"click", "Click a gauge's knob or button, then render it",
         [](CLI::App& c, Options& o) {
             add_gauge_option(c, o.gauge, "The gauge to click")->required();
             // Kept as text in at_point, apart from render's at_time, so the X,Y form is not read
             // as a number during the parse.
             c.add_option("--at", o.at_point, "Where: X,Y in the gauge's own pixels")->required();
             c.add_option("--hold", o.hold, "Seconds to hold the button (repeating controls act again)");
             add_render_options(c, o);
         },
         run_click},
        {"play", "Play a scenario on a panel, writing a PNG per frame or an animated WebP clip",
         [](CLI::App& c, Options& o) {
             add_scenario_option(c, o, "The scenario file")->required();
             add_panel_option(c, o)->required();
             // --frames and --clip are both optional to the parser, as either may be used alone or
             // both together.
             c.add_option("--frames", o.frames, "The folder for frame_00000.png ... (made if missing)");
             c.add_option("--clip", o.clip,
                          "Also or instead, one animated WebP of the frames (FILE.webp), written as they come");
             c.add_option(
                 "--quality", o.quality,
                 "A lossy clip at this quality, 0 to 100 (default lossless); each frame's "
                 "transparency is encoded on a second thread (libwebp's thread_level 1: the same bytes, sooner)");
             add_window_option(c, o);
             add_verbose_option(c, o);
             c.add_option("--fps", o.fps, "Frames per simulated second (default 10)");
             add_scale_option(c, o.scale);
             c.add_flag("--force", o.force, "Replace the frames of a folder that is not empty, and a read-only clip");
             c.add_option("--jobs", o.jobs,
                          "Frames drawn, encoded and written at once (default: one per core, as --memory allows)");
             c.add_option("--memory", o.memory,
                          "Memory to stay within, as 512M or 2G (default: a quarter of the machine's, at most 2G); "
                          "fewer jobs run past it, with a note; a clip that one job cannot fit is refused at start")
                 ->type_name("SIZE");
             add_set_option(c, o, "at the start");
             add_png_level(c);
         },
         run_play},
        {"demo", "Render the demo panel under the demo flight",
         [](CLI::App& c, Options& o) {
             add_output_options(c, o, "demo.png");
             c.add_option("--at", o.at_time, "Flight time to show, seconds (default the flight's end)");
             add_scale_option(c, o.scale, "Scale the picture (default 1)");
             add_png_level(c);
         },
         run_demo},
        {"view", "Open a panel or a gauge live in a window: click, drag variables, reload",
         [](CLI::App& c, Options& o) {
             add_panel_option(c, o, "The panel.cfg (re-read when it changes)");
             add_gauge_option(c, o.gauge, "One gauge alone");
             c.add_flag("--demo", o.view_demo,
                        "The demo panel (add --scenario panels/demo/flight.toml for the flight)");
             add_window_option(c, o);
             add_scenario_option(c, o, "Drive it from a scenario file (re-read when it changes)");
             // Bound to a field of its own rather than through add_scale_option: leaving it out
             // here means fitting the window, while the shared option defaults to 1.
             c.add_option("--scale", o.view_scale, "A fixed scale (default: fit the window)");
             c.add_option("--shots", o.shots, "The folder S saves pictures to (default the current one)");
             c.add_option("--quit-after", o.quit_after, "Close after this many seconds (for scripts)");
             c.add_flag("--poll", o.poll_files, "Watch the files by polling their times instead of inotify");
             c.add_flag("--edit", o.view_edit, "Start in edit mode: move, resize, add and remove gauges; Ctrl+S saves");
             c.add_option("--record", o.view_record, "Record clicks and values set into this scenario file");
             c.add_option("--new", o.view_new,
                          "Start a new panel.cfg at this path (not there yet): written at the first save");
             c.add_option("--size", o.view_size,
                          "With --new: the main window's size in pixels, WxH (default 1024x768)");
         },
         nullptr},
        {"check", "Compare a panel's pictures at times of a scenario with approved ones (goldens)",
         [](CLI::App& c, Options& o) {
             // A name without dashes makes this a positional argument, as in "check DIR".
             // golden_set then refuses --golden, --panel, --scenario, --at, --window and a scale
             // other than 1 beside it, but lets --tolerance override the folder's own.
             c.add_option("folder", o.check_folder,
                          "A goldens folder with its check.toml: re-run the check it describes");
             add_panel_option(c, o);
             add_window_option(c, o);
             add_scenario_option(c, o, "The scenario that drives it");
             // Taken as one text and split later by parse_times, so a malformed list is reported
             // by the command and not by CLI11.
             c.add_option("--at", o.check_times, "Scenario times to compare at, seconds: T[,T...]");
             c.add_option("--golden", o.golden, "The folder of golden pictures, <window>-<time>.png");
             c.add_option(
                 "--tolerance", o.tolerance,
                 "CHANNEL[,PIXELS]: how far a channel may differ, and how many pixels may differ more (default exact)");
             add_scale_option(c, o.scale);
             c.add_flag("--update", o.update, "Write or refresh the goldens (and a check.toml) instead of comparing");
             c.add_flag("--force", o.force, "Replace read-only goldens and pictures beside them");
             // Zero stands for not given: run_check then uses the number of usable cores. Other
             // values must lie between 1 and 256.
             c.add_option("--jobs", o.jobs,
                          "Pictures drawn and compared at once (default: one per core, as memory allows)");
         },
         run_check},
        {"catalogue", "Write the gauge catalogue: a Markdown page per gauge and an index",
         [](CLI::App& c, Options& o) {
             // Declared here rather than through add_output_options because -o names a folder for
             // this command. That exactly one of -o and --check is given is tested in
             // run_catalogue.
             c.add_option("-o,--output", o.catalogue_out, "The folder to write (docs/gauges/)");
             c.add_option("--check", o.catalogue_check,
                          "Compare with the pages in this folder; exit 1 naming stale files");
             // One name per --gauge, as with --set, so a stray word after it is an error and not
             // another gauge.
             add_gauge_option(c, o.catalogue_gauges, "Only these gauges (repeatable)")->allow_extra_args(false);
             c.add_flag("--force", o.force, "Replace read-only pages");
         },
         run_catalogue},
    };
    return table;
}

// Every value the command line gave, as written, into `o.given`; an empty
// one ("--quality ''") is refused rather than taken as the default.
void take_given_values(const CLI::App& app, Options& o) {
    for (const CLI::Option* opt : app.get_options()) {
        if (opt->count() == 0 || opt->get_type_size() == 0) continue;  // not given, or a flag
        // The name used in messages: the short form if there is one, then the long form, then the
        // positional name. So "-o,--output" is called -o, "--quality" keeps its long name, and
        // check's folder is called "folder".
        const std::string name = !opt->get_snames().empty()   ? "-" + opt->get_snames().front()
                                 : !opt->get_lnames().empty() ? "--" + opt->get_lnames().front()
                                                              : opt->get_name();
        // Looks at every value of a repeated option, so an empty one is refused even when a later
        // one is not.
        for (const std::string& value : opt->results())
            if (value.empty()) {
                if (name == "-o") throw UsageError("-o: the output file name is empty");
                throw UsageError(name + ": the value is empty (leave the option out for its default)");
            }
        // Only the last value of a repeated option is recorded: after "--gauge A --gauge B" the
        // entry for --gauge is "B". The list is not empty here, because options that were not
        // given were skipped above.
        const std::string& value = opt->results().back();
        // Recorded under each of its names, so a lookup works whichever form was typed: "-o x.png"
        // fills both "--output" and "-o". A positional argument has neither kind of name and
        // leaves no entry.
        for (const std::string& l : opt->get_lnames()) o.given["--" + l] = value;
        for (const std::string& n : opt->get_snames()) o.given["-" + n] = value;
    }
}

// "list, render, click, ...", for the messages that name the commands.
std::string command_names() {
    std::string names;
    for (const Command& c : commands()) names += (names.empty() ? "" : ", ") + std::string(c.name);
    return names;
}

}  // namespace

// Declares every command's options, parses, then runs the one command chosen, returning its exit
// code. Parse errors and usage errors give kExitUsage, other standard exceptions kExitFailure;
// help goes to `out` and counts as success. `view` may be empty, in which case the view command is
// passed on to start_window_program.
int wexpanel_main(int argc, const char* const* argv, std::ostream& out, std::ostream& err, ViewRunner view) {
    // Declared before the app, whose options hold references into it and write to it during the
    // parse.
    Options o;
    CLI::App app{
        "wexpanel: a workbench for the WEX gauges. Renders gauges and panels to PNG, drives them\n"
        "from scenarios and clicks their knobs, the way the simulator would."};
    app.name("wexpanel");
    // Exactly one command per run. Having none raises the RequiredError that is handled below.
    app.require_subcommand(1, 1);
    app.add_option("--module", o.sources.module, "Take the bitmaps from a built WEX.gau's resources");
    app.add_option("--bitmaps", o.sources.bitmaps,
                   "Take the bitmaps from a folder of .bmp files (default: the build's art)");
    app.get_formatter()->column_width(34);

    // The level is process-wide, so it is reset before each parse; otherwise a second call in the
    // same process would inherit an earlier call's --png-level.
    set_default_png_level(PngSettings::kFastest);
    // Filled in the table's order, so parsed[i] always belongs to commands()[i].
    std::vector<CLI::App*> parsed;
    for (const Command& c : commands()) {
        CLI::App* sub = app.add_subcommand(c.name, c.summary);
        c.options(*sub, o);
        parsed.push_back(sub);
    }

    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        // CLI11 passes this on to a subcommand that was already chosen, so "render --help" prints
        // render's options and not the general help.
        out << app.help();
        return kExitOk;
    } catch (const CLI::CallForAllHelp&) {
        out << app.help("", CLI::AppFormatMode::All);
        return kExitOk;
    } catch (const CLI::ParseError& e) {
        // A first word that is no command is named, with the commands there are.
        for (int i = 1; i < argc; ++i) {
            const std::string a = argv[i];
            // These two take a value, which is skipped with them so that it is not mistaken for
            // the command: in "--module a.gau rendr" the word named as unknown is rendr. The
            // "--module=a.gau" form is one word and falls under the dash test below.
            if (a == "--module" || a == "--bitmaps") {
                ++i;
                continue;
            }
            if (a.rfind("-", 0) == 0) continue;
            bool known = false;
            // The filter that accepts everything makes CLI11 list all declared subcommands;
            // without a filter it would return only those already parsed.
            for (const CLI::App* c : app.get_subcommands([](const CLI::App*) { return true; }))
                known = known || c->get_name() == a;
            if (!known) {
                err << "wexpanel: unknown command \"" << printable(a) << "\" (the commands: " << command_names()
                    << "; see wexpanel --help)\n";
                return kExitUsage;
            }
            // Only the first word is judged. Once it is a known command, later words are its
            // arguments and CLI11's own message describes the error better.
            break;
        }
        bool any_command = false;
        for (int i = 1; i < argc; ++i) any_command = any_command || argv[i][0] != '-';
        // A missing required option raises RequiredError as well. "wexpanel play" has a word
        // without a dash, so it goes on to the general message naming what is missing, while a
        // bare "wexpanel" gets the list of commands.
        if (!any_command && dynamic_cast<const CLI::RequiredError*>(&e)) {
            err << "wexpanel: no command given (the commands: " << command_names() << "; see wexpanel --help)\n";
            return kExitUsage;
        }
        // Reduced to its first line and escaped, because CLI11's message can quote what was typed.
        std::string what = e.what();
        if (auto nl = what.find('\n'); nl != std::string::npos) what.erase(nl);
        err << "wexpanel: " << printable(what) << " (see wexpanel --help)\n";
        return kExitUsage;
    }

    try {
        // The app's own options come first and the chosen command's after, both before anything
        // runs, so an empty value is refused before a command can write a file.
        take_given_values(app, o);
        for (size_t i = 0; i < parsed.size(); ++i) {
            // The parse has ensured that one command was chosen, so the loop skips the others and
            // returns from inside that one's turn.
            if (!parsed[i]->parsed()) continue;
            take_given_values(*parsed[i], o);
            if (!commands()[i].run) {
                // The window has its own way to close.
                if (!view) return start_window_program(argv, out, err);
                SignalCleanup::release_interrupts();
                return view(o, out, err);
            }
            // Stopped by a signal, a command removes what it was writing.
            SignalCleanup cleanup;
            // The result is computed before `cleanup` goes out of scope, so it covers the
            // command's whole run.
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
        // Failures during the run, unlike usage errors, are cut to the first line of their message
        // and end with kExitFailure.
        std::string what = e.what();
        if (auto nl = what.find('\n'); nl != std::string::npos) what.erase(nl);
        err << "wexpanel: " << printable(what) << "\n";
        return kExitFailure;
    }
}

// Tests whether one text is acceptable as an option's value without running a command. The parsed
// value is discarded; the caller gets kExitOk, or kExitUsage with the reason on `err`.
int parse_option_value(OptionValue kind, const std::string& text, std::ostream& err) {
    try {
        switch (kind) {
            case OptionValue::Number:
                // parse_number reports bad text through its result, so it is turned into a
                // UsageError here and shares the handler that serves the other two kinds.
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
