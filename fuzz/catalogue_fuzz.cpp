// fuzz/catalogue_fuzz.cpp — the catalogue's reader and writer over a folder of
// whatever the input makes: pages of any bytes, strays, FIFOs, folders and links
// by the catalogue's names, temporaries left by someone else.
//
// The input is a list of entries: a kind byte, a name byte (among the
// catalogue's own names and a few others), a 16-bit length and that many
// bytes. The catalogue compared and written is one gauge's, made once. Only the
// file rules' refusals (std::runtime_error naming the file) are expected; a
// write that reports success must leave the catalogue up to date, and no run
// may leave a temporary of its own behind.
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "fuzz/input.h"
#include "host/render/bitmaps.h"
#include "host/workbench/catalogue.h"

namespace fs = std::filesystem;

namespace {

const fs::path& scratch() {
    static const fs::path dir = [] {
        std::string pattern = (fs::temp_directory_path() / "wex-fuzz-catalogue-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) std::abort();
        return fs::path(pattern);
    }();
    return dir;
}

// The names in the folder other than those the input made.
std::set<std::string> names_in(const fs::path& folder) {
    std::set<std::string> names;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(folder, ec)) names.insert(e.path().filename().string());
    return names;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::unique_ptr<wex::BitmapStore> art = wex::BitmapStore::from_folder(WEX_ART_DIR);
    static const std::vector<wex::CatalogueFile> files =
        wex::make_catalogue(*art, {fs::path(WEX_DEMO_DIR) / "flight.toml", 54, {}}, {"WEXVSI"});
    static const std::vector<std::string> pool = [] {
        std::vector<std::string> p;
        for (const auto& f : files) p.push_back(f.name);
        for (const char* n : {"WEXOld.md", "notes.txt", ".wexAbc123", "index.md.part", "other.png"}) p.push_back(n);
        return p;
    }();

    const fs::path folder = scratch() / "pages";
    std::error_code ec;
    fs::remove_all(folder, ec);
    fs::create_directories(folder);
    wex::fuzz::Input in(data, size);
    for (int n = 0; n < 16 && !in.empty(); ++n) {
        const uint8_t kind = in.byte() % 6;
        const fs::path p = folder / pool[in.byte() % pool.size()];
        const uint16_t length = in.u16() % 4096;
        std::string bytes;
        for (uint16_t i = 0; i < length && !in.empty(); ++i) bytes += static_cast<char>(in.byte());
        if (fs::exists(fs::symlink_status(p, ec))) continue;
        switch (kind) {
            case 0:
            case 1: std::ofstream(p, std::ios::binary) << bytes; break;
            case 2: ::mkfifo(p.c_str(), 0600); break;
            case 3: fs::create_directory(p, ec); break;
            case 4: fs::create_symlink("nowhere", p, ec); break;
            case 5: {
                // A target of its own: two links to one file cannot both hold their pages.
                const fs::path target = scratch() / ("target-" + std::to_string(n));
                std::ofstream(target, std::ios::binary) << bytes;
                fs::create_symlink(target, p, ec);
                break;
            }
        }
    }
    const std::set<std::string> before = names_in(folder);
    bool written = false;
    try {
        (void)wex::compare_catalogue(files, folder);
        wex::write_catalogue(files, folder);
        written = true;
    } catch (const std::runtime_error&) {
    }
    // No temporary of its own is left, written or not.
    for (const std::string& n : names_in(folder))
        if (!before.count(n) && n.rfind(".wex", 0) == 0) {
            std::fprintf(stderr, "wex catalogue fuzz: the temporary %s was left\n", n.c_str());
            std::abort();
        }
    if (written) {
        const wex::CatalogueDifference d = wex::compare_catalogue(files, folder);
        if (!d.stale.empty() || !d.missing.empty()) {
            std::fprintf(stderr, "wex catalogue fuzz: written, yet %zu stale and %zu missing\n", d.stale.size(),
                         d.missing.size());
            std::abort();
        }
    }
    return 0;
}
