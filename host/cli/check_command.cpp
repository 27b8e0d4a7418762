// host/cli/check_command.cpp — `wexpanel check`: a panel's pictures at given
// times of a scenario, compared with approved ones (goldens), or made anew.
#include "host/cli/commands.h"

#include <cstring>
#include <filesystem>
#include <sstream>

#include "host/cli/bench.h"
#include "host/render/compare.h"
#include "host/render/files.h"
#include "host/workbench/golden.h"
#include "module/linkage.h"

namespace wex::cli {

namespace fs = std::filesystem;

namespace {

// What to check: the manifest of `check DIR`, or the options.
GoldenSet golden_set(const Options& o, bool& from_manifest) {
    from_manifest = !o.check_folder.empty();
    try {
        if (from_manifest) {
            if (!o.golden.empty() || !o.panel.empty() || !o.scenario.empty() || !o.check_times.empty() || !o.window.empty() ||
                !o.tolerance.empty() || o.scale != 1)
                throw UsageError("check " + o.check_folder + " takes what to render from its " + kGoldenManifest +
                                 "; --panel, --scenario, --at, --window, --scale and --tolerance go with --golden DIR instead");
            std::error_code ec;
            try {
                check_folder(o.check_folder, "");
            } catch (const FileError& e) {
                throw Failure(e.what());
            }
            try {
                return read_golden_manifest(o.check_folder);
            } catch (const GoldenError& e) {
                throw Failure(e.what());
            }
        }
        if (o.golden.empty() || o.panel.empty() || o.scenario.empty() || o.check_times.empty())
            throw UsageError("check: give --panel FILE --scenario FILE --at T[,T...] --golden DIR, or a goldens folder with a " +
                             std::string(kGoldenManifest));
        GoldenSet set;
        set.folder = o.golden;
        set.panel = o.panel;
        set.scenario = o.scenario;
        set.window = o.window;
        set.times = parse_times(o.check_times);
        set.scale = o.scale;
        if (!o.tolerance.empty()) set.tolerance = parse_tolerance(o.tolerance);
        check_golden_values(set, "");
        return set;
    } catch (const GoldenError& e) {
        throw UsageError(e.what());
    }
}

bool remove_if_file(const fs::path& p) {
    std::error_code ec;
    return fs::is_regular_file(fs::symlink_status(p, ec)) && fs::remove(p, ec);
}

}  // namespace

int run_check(const Options& o, std::ostream& out, std::ostream& err) {
    bool from_manifest = false;
    const GoldenSet set = golden_set(o, from_manifest);
    const fs::path& folder = set.folder;
    if (o.update) check_outputs(o, {{(folder / kGoldenManifest).string(), "the goldens' " + std::string(kGoldenManifest)}});

    std::error_code ec;
    if (!fs::is_directory(folder, ec)) {
        if (fs::exists(fs::symlink_status(folder, ec))) throw Failure(folder.string() + ": is not a folder");
        if (!o.update) throw Failure(folder.string() + ": no goldens folder (run the same command with --update to make it)");
        const fs::path parent = folder.has_parent_path() ? folder.parent_path() : fs::path(".");
        if (!fs::is_directory(parent, ec))
            throw Failure("cannot make the goldens folder " + folder.string() + ": " + parent.string() + " does not exist");
    }

    Bench bench = open_bench(o.sources);
    const Scenario scenario = load_scenario_file(set.scenario.string());
    // The panel is read once here, so that a mistake in it is said before any
    // picture is made, with its notes.
    int window = 0;
    {
        Host host(&Linkage, &ImportTable, *bench.bitmaps);
        window = open_panel(host, set.panel.string(), set.window, err, o.verbose).window().window->number;
    }
    if (o.update && !fs::is_directory(folder, ec)) {
        fs::create_directory(folder, ec);
        if (ec) throw Failure("cannot make the goldens folder " + folder.string() + ": " + ec.message());
    }

    int missing = 0, differ = 0, written = 0;
    for (const double t : set.times) {
        note_if_past_end(scenario, t, err);
        // Each picture as `wexpanel render --panel --scenario --at` draws it: a
        // fresh simulator played from the start to the time.
        Host host(&Linkage, &ImportTable, *bench.bitmaps);
        std::ostringstream again;  // the notes were said above
        const LivePanel live = open_panel(host, set.panel.string(), set.window, again, false);
        try {
            scenario.play(host, t);
        } catch (const ScenarioError& e) {
            throw Failure(e.what());
        }
        std::unique_ptr<PanelCanvas> canvas;
        try {
            canvas = live.canvas(*bench.renderer, set.scale);
        } catch (const RenderError& e) {
            throw Failure(e.what());
        }
        canvas->draw(live.frames(host));
        const Image& picture = canvas->image();

        const fs::path golden = folder / golden_file_name(window, t);
        const fs::path diff = folder / golden_file_name(window, t, ".diff");
        const fs::path fresh = folder / golden_file_name(window, t, ".new");
        const std::string when = golden_time_text(t) + " s";
        try {
            if (o.update) {
                const std::vector<uint8_t> png = picture.png();
                std::string there;
                try {
                    there = read_input_file(golden, kPictureFileLimit);
                } catch (const FileError&) {
                }
                if (there.size() != png.size() || std::memcmp(there.data(), png.data(), png.size()) != 0) {
                    write_output_bytes(golden, png, {o.force});
                    out << golden.string() << "\n";
                    ++written;
                }
                remove_if_file(diff);
                remove_if_file(fresh);
                continue;
            }
            if (!fs::exists(fs::symlink_status(golden, ec))) {
                out << when << ": no golden picture " << golden.string() << "\n";
                ++missing;
                continue;
            }
            const Pixels approved = decode_png(read_input_file(golden, kPictureFileLimit), golden.string());
            const Pixels now = pixels_of(picture);
            const PictureDifference d = compare_pictures(approved, now, set.tolerance);
            if (d.matches) {
                remove_if_file(diff);
                remove_if_file(fresh);
                continue;
            }
            ++differ;
            write_output_bytes(fresh, picture.png(), {o.force});
            if (d.same_size) {
                write_output_bytes(diff, difference_picture(approved, now, set.tolerance.channel).png(), {o.force});
                out << when << ": " << describe(d, approved, now) << " (" << diff.string() << ")\n";
            } else {
                remove_if_file(diff);
                out << when << ": " << describe(d, approved, now) << " (" << fresh.string() << ")\n";
            }
        } catch (const FileError& e) {
            throw Failure(e.what());
        } catch (const RenderError& e) {
            throw Failure(e.what());
        }
    }

    const size_t total = set.times.size();
    if (o.update) {
        if (!from_manifest && !fs::exists(fs::symlink_status(folder / kGoldenManifest, ec))) {
            const std::string text = golden_manifest_text(set);
            try {
                write_output_bytes(folder / kGoldenManifest, std::vector<uint8_t>(text.begin(), text.end()), {o.force});
            } catch (const FileError& e) {
                throw Failure(e.what());
            }
            out << (folder / kGoldenManifest).string() << "\n";
        }
        out << written << " of " << total << (total == 1 ? " golden picture" : " golden pictures") << " written to "
            << folder.string() << "\n";
        return kExitOk;
    }
    if (missing > 0)
        throw Failure(std::to_string(missing) + " of " + std::to_string(total) + " golden pictures are missing in " +
                      folder.string() + ": run the same command with --update to make them");
    if (differ > 0)
        throw Failure(std::to_string(differ) + " of " + std::to_string(total) + " pictures differ from the goldens in " +
                      folder.string() + " (beside each, .diff.png shows where and .new.png what is drawn now; " +
                      "--update accepts them)");
    out << total << (total == 1 ? " picture matches" : " pictures match") << " the goldens in " << folder.string() << "\n";
    return kExitOk;
}

}  // namespace wex::cli
