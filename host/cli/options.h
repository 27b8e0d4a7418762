// host/cli/options.h — what `wexpanel`'s commands are given, and how they say no.
//
// Every command reads one Options, filled by the command-line tree in cli.cpp,
// and reports a wrong command line as UsageError (exit 2) and failed work as
// Failure (exit 1); either is one line on stderr.
#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace wex::cli {

// The command line is wrong: exit 2.
struct UsageError : std::runtime_error {
    using std::runtime_error::runtime_error;
};
// The work failed: exit 1.
struct Failure : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// A file and the option that names it.
struct RunInputName {
    std::string path;
    std::string option;
};

struct Sources {
    std::string module;   // --module WEX.gau
    std::string bitmaps;  // --bitmaps DIR
};

struct Options {
    Sources sources;
    // Every option's value as the command line gave it ("--scale" -> "1e5"),
    // so that a message echoes what was written, not the number read from it.
    std::map<std::string, std::string> given;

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
    int jobs = 0;          // 0: one per core
    std::string memory;    // --memory SIZE; empty: default_memory_budget()
    bool verbose = false;  // render, play: also what the panel reader passes over

    // play --clip
    std::string clip;
    std::optional<int> quality;  // lossy clip at this quality (0..100); lossless without

    // check
    std::string check_folder;  // check DIR: the goldens folder with its manifest
    std::string golden, check_times, tolerance;
    bool update = false;

    // view, catalogue
    std::optional<double> view_scale;
    std::string shots = ".";
    double quit_after = 0;
    bool poll_files = false;
    bool view_demo = false;
    bool view_edit = false;
    std::string view_record;
    std::string view_new;   // --new: a panel.cfg made from nothing
    std::string view_size;  // --size WxH of its main window
    std::string catalogue_out, catalogue_check;
    std::vector<std::string> catalogue_gauges;
};

// "X,Y" in gauge pixels, for `option`.
std::pair<double, double> parse_point(const std::string& text, const char* option);
// UsageError "OPTION V: must lie between LOW and HIGH" unless low <= v <= high,
// V as the command line wrote it.
void check_range(const Options& o, double v, double low, double high, const char* option);
// A size in bytes from "512M", "1.5G", "300MiB", "2GB" (multiples of 1024;
// a unit is required). UsageError naming `option` otherwise.
size_t parse_size(const std::string& text, const char* option);
// The -o path, or the command's default when -o was not given.
std::string output_path(const Options& o, const std::string& fallback);
// --time, --scale and --at, as render, click and play take them.
void check_common(const Options& o);

// The files a run reads that its command line names (--panel, --scenario,
// --module), for check_outputs.
std::vector<RunInputName> run_inputs(const Options& o);
// Refuses, as a UsageError and before anything is written, an output that is
// one of the run's own inputs (the same file by any name or link):
// "-o panel.cfg: is the file this run reads as --panel (panel.cfg); refusing to write over it".
void check_outputs(const Options& o, const std::vector<RunInputName>& outputs);

}  // namespace wex::cli
