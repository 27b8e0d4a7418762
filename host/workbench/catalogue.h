// host/workbench/catalogue.h — the gauge catalogue: a Markdown page per gauge and an index.
//
//   wexpanel catalogue -o docs/gauges/          writes (or refreshes) the pages
//   wexpanel catalogue --check docs/gauges/     exit 1 naming every stale file
//
// Each page gives the gauge's size and help id; three pictures (at rest, at a
// telling moment of the demo flight, and with its click spots outlined and
// numbered as `wexpanel click` counts rectangles); the tokens it reads, split
// into its elements' own variables and the module variables its code looks up
// (with the other gauges that read the same token); and, per rectangle, what
// it sends. Everything is found by running the module, so a new gauge or a
// changed one needs only the command run again.
//
// Generation is deterministic: the same build writes the same bytes. The
// staleness check compares pages byte for byte and pictures pixel for pixel
// (host/render/compare.h, as `wexpanel check` does), so a picture encoded
// differently but showing the same is current.
#pragma once

#include "host/render/files.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "host/render/bitmaps.h"

namespace wex {

struct CatalogueFile {
    std::string name;  // relative to the catalogue folder
    std::vector<uint8_t> bytes;
};

// The moment a page's second picture shows: the demo flight at `seconds`.
struct CatalogueMoment {
    std::filesystem::path flight;  // the scenario (the demo flight)
    double seconds = 54;
    // The demo panel: with every gauge, its picture at the flight's end goes in
    // as demo-panel.png, for the README.
    std::filesystem::path panel;
};

// Every page, picture and the index, in a fixed order. `only` limits the
// pages to those gauges (each as the whole catalogue has it; the index still
// lists every gauge); empty = every gauge.
std::vector<CatalogueFile> make_catalogue(const BitmapStore& bitmaps, const CatalogueMoment& moment,
                                          const std::vector<std::string>& only = {});

struct CatalogueDifference {
    std::vector<std::string> stale;    // there, with other bytes (a page) or other pixels (a picture)
    std::vector<std::string> missing;  // not there
    std::vector<std::string> extra;    // there, .md or .png, and not generated
    bool empty() const { return stale.empty() && missing.empty() && extra.empty(); }
};

CatalogueDifference compare_catalogue(const std::vector<CatalogueFile>& files, const std::filesystem::path& folder);

// Writes the files that differ, all or none of them; returns how many were
// written. Files the catalogue no longer makes are left for the caller to
// name (compare first). Files are read and written under host/render/files.h's
// rules (regular files only, within a size).
int write_catalogue(const std::vector<CatalogueFile>& files, const std::filesystem::path& folder,
                    OutputRules rules = {});

}  // namespace wex
