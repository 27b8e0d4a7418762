// wexart — draws every bitmap of the module and writes the resource script.
//
//   wexart OUT_DIR [--png PNG_DIR] [--threads N] [--rc-only] [--list]
//
// OUT_DIR receives one .bmp per resource (0x1108.bmp, BMP_WEX_VOR2.bmp) and
// WEX.rc; --png writes each distinct picture once more as PNG for looking at.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>

#include "art/generate.h"

namespace {

// Returns 2 so that a caller can print the reason and leave main in one statement. A null reason
// prints the help text alone.
int usage(const char* why) {
    if (why) std::cerr << "wexart: " << why << "\n";
    std::cerr << "usage: wexart OUT_DIR [--png PNG_DIR] [--threads N] [--rc-only] [--list]\n"
                 "  OUT_DIR      where the .bmp files and WEX.rc are written\n"
                 "  --png DIR    also write every picture as PNG into DIR\n"
                 "  --threads N  draw on N threads (default: one per processor)\n"
                 "  --rc-only    write only WEX.rc\n"
                 "  --list       print the catalogue and which pictures are still placeholders\n";
    return 2;
}

}  // namespace

// Exit status is 0 on success, 1 when the work throws and 2 for a bad command line. The whole
// command line is parsed before any work starts, so a bad option leaves nothing written.
int main(int argc, char** argv) {
    wex::art::GenerateOptions options;
    bool rc_only = false, list = false, have_out = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--png") {
            // Steps onto the option's value, which is taken as it stands: "--png --list" names a
            // folder "--list" and lists nothing.
            if (++i == argc) return usage("--png needs a folder");
            options.png_dir = argv[i];
        } else if (arg == "--threads") {
            if (++i == argc) return usage("--threads needs a number");
            char* end = nullptr;
            const long n = std::strtol(argv[i], &end, 10);
            // "8x" stops at the x and is refused. A number too large for long comes back as the
            // largest long and fails the upper bound, so the cast to int below can't lose digits.
            // 0 is refused too; one thread per processor comes from leaving the option out.
            if (*argv[i] == '\0' || *end != '\0' || n < 1 || n > 256) return usage("--threads takes 1 to 256");
            options.threads = static_cast<int>(n);
        } else if (arg == "--rc-only") {
            rc_only = true;
        } else if (arg == "--list") {
            list = true;
        } else if (arg == "-h" || arg == "--help") {
            usage(nullptr);
            // Help that was asked for is a success, so the 2 from usage() is dropped.
            return 0;
        } else if (!arg.empty() && arg[0] == '-') {
            return usage(("unknown option " + arg).c_str());
        } else if (have_out) {
            return usage("more than one output folder given");
        } else {
            options.out_dir = arg;
            have_out = true;
        }
    }

    try {
        if (list) {
            for (const wex::BitmapInfo& b : wex::bitmap_catalog())
                std::printf("%-30s %4dx%-4d %2d-bit  %-28s %-17s %s%s\n", wex::bitmap_label(b).c_str(), b.width,
                            b.height, b.bits_per_pixel, b.picture, b.gauge, b.description,
                            wex::art::has_art(b.picture) ? "" : "  [placeholder]");
            // With a folder given as well, the listing is followed by the normal run.
            if (!have_out) return 0;
        }
        // Tested only after the listing, which needs no folder by itself.
        if (!have_out) return usage("no output folder given");
        if (rc_only) {
            std::filesystem::create_directories(options.out_dir);
            const std::string rc = wex::art::resource_script();
            // Binary mode keeps the script's line ends as the string has them on every platform.
            std::ofstream out(options.out_dir / "WEX.rc", std::ios::binary | std::ios::trunc);
            out << rc;
            // The stream doesn't throw by itself. A failed open or write leaves it in a failed
            // state, and flushing here brings out errors on buffered bytes that the destructor
            // would swallow.
            if (!out.flush()) throw std::runtime_error("cannot write " + (options.out_dir / "WEX.rc").string());
            return 0;
        }
        const auto start = std::chrono::steady_clock::now();
        const wex::art::GenerateReport report = wex::art::generate(options);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        std::printf("wexart: %d bitmaps (%d pictures, %zu placeholders) and WEX.rc in %s (%.1f s)\n", report.files,
                    report.pictures, report.placeholders.size(), options.out_dir.string().c_str(), seconds);
        return 0;
    } catch (const std::exception& e) {
        std::cerr << "wexart: " << e.what() << "\n";
        return 1;
    }
}
