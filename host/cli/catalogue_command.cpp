// host/cli/catalogue_command.cpp — `wexpanel catalogue`: the gauge pages, written or checked.
#include "host/cli/commands.h"

#include <filesystem>

#include "host/cli/bench.h"
#include "host/workbench/catalogue.h"

namespace wex::cli {

namespace fs = std::filesystem;

// Makes the gauge pages in memory, compares them with a folder, and either reports the differences
// or writes the pages there. Both modes share one path up to the comparison, so a check judges the
// same files that a write would produce. A check with differences lists each file and then throws,
// so it never reaches the writing step.
int run_catalogue(const Options& o, std::ostream& out, std::ostream&) {
    // Equal emptiness means both folders were given or neither was; the parser itself accepts
    // either, so the choice is enforced here.
    if (o.catalogue_out.empty() == o.catalogue_check.empty())
        throw UsageError("catalogue: give either -o DIR (write the pages) or --check DIR (compare with them)");
    const DemoFiles demo = demo_files();
    Bench bench = open_bench(o.sources);
    // The ids are dropped: adding each gauge makes a name the module lacks fail as a usage error
    // before any page is made.
    for (const auto& g : o.catalogue_gauges) add_gauge(*bench.host, g);
    const std::vector<CatalogueFile> files =
        make_catalogue(*bench.bitmaps, {demo.flight, 54, demo.panel}, o.catalogue_gauges);
    const fs::path folder = o.catalogue_out.empty() ? o.catalogue_check : o.catalogue_out;
    // Compared in write mode too, because the extra files are reported after writing.
    CatalogueDifference d = compare_catalogue(files, folder);
    // Some gauges' pages only: the other gauges' files are not judged.
    if (!o.catalogue_gauges.empty()) d.extra.clear();
    if (!o.catalogue_check.empty()) {
        if (d.empty()) {
            out << files.size() << " files in " << folder.string() << " are up to date\n";
            return kExitOk;
        }
        for (const auto& f : d.stale) out << "stale: " << (folder / f).string() << "\n";
        for (const auto& f : d.missing) out << "missing: " << (folder / f).string() << "\n";
        for (const auto& f : d.extra) out << "not generated: " << (folder / f).string() << "\n";
        throw Failure(std::to_string(d.stale.size() + d.missing.size() + d.extra.size()) +
                      " of the catalogue's files in " + folder.string() + " differ; run 'wexpanel catalogue -o " +
                      folder.string() + "'" + (d.extra.empty() ? "" : " and remove the files it does not make"));
    }
    const int written = write_catalogue(files, folder, {o.force});
    out << written << " of " << files.size() << " files written to " << folder.string() << "\n";
    for (const auto& f : d.extra) out << "not generated (left alone): " << (folder / f).string() << "\n";
    return kExitOk;
}

}  // namespace wex::cli
