// art/generate.cpp — the art generator's core.
//
// Index
//   [SECTION] Registry lookup
//   [SECTION] Drawing one picture
//   [SECTION] The resource script
//   [SECTION] Writing everything
#include "art/generate.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <fstream>
#include <map>
#include <mutex>
#include <set>
#include <sstream>
#include <stdexcept>
#include <thread>

#ifdef __linux__
#include <sched.h>
#endif

#include <cairo.h>

#include "art/art.h"
#include "art/draw.h"
#include "art/palette.h"

namespace wex::art {

// Each entry of the .def list expands to the address of that file's ArtFile object: an entry flaps
// becomes &art_file_flaps, the object art/flaps.cpp defines as extern, since a namespace-scope
// const would otherwise stay private to its own file.
#define WEX_ART_FILE(name) &art_file_##name,
static const ArtFile* const kArtFiles[] = {
#include "art/art_files.def"
};
#undef WEX_ART_FILE

std::span<const ArtFile* const> art_files() { return kArtFiles; }

// [SECTION] Registry lookup -----------------------------------------------------------

namespace {

// Holds pointers into the art files' own static tables; it owns none of them.
struct Registry {
    std::map<std::string, const PictureArt*> by_picture;
};

const Registry& registry() {
    // Built on the first call, under the language's guarantee that a local static is initialised
    // by one thread. If the checks throw, it stays unbuilt and the next call runs them again.
    static const Registry r = [] {
        Registry reg;
        std::map<std::string, const char*> owner;
        std::set<std::string> known;
        for (const BitmapInfo& b : bitmap_catalog()) known.insert(b.picture);
        for (const ArtFile* file : kArtFiles) {
            for (const PictureArt& art : file->pictures) {
                // The check runs one way: art for a picture the catalogue lacks is an error, while
                // a catalogue picture without art is accepted and gets a placeholder when drawn.
                if (!known.count(art.picture))
                    throw std::runtime_error(std::string("art file ") + file->name + " draws \"" + art.picture +
                                             "\", which no bitmap of the catalogue shows");
                // emplace leaves an existing entry alone, so on a duplicate it->second still names
                // the file that claimed the picture first.
                auto [it, fresh] = owner.emplace(art.picture, file->name);
                if (!fresh)
                    throw std::runtime_error(std::string("the picture \"") + art.picture + "\" is drawn by both " +
                                             it->second + " and " + file->name);
                reg.by_picture[art.picture] = &art;
            }
        }
        return reg;
    }();
    return r;
}

// Null means that no art file draws the picture.
const PictureArt* find_art(const char* picture) {
    const auto& m = registry().by_picture;
    auto it = m.find(picture);
    return it == m.end() ? nullptr : it->second;
}

// The first resource that shows a picture: what its placeholder is lettered with.
const BitmapInfo& first_with_picture(const BitmapInfo& info) {
    for (const BitmapInfo& b : bitmap_catalog())
        if (std::string_view(b.picture) == info.picture) return b;
    // Reached only for a BitmapInfo whose picture is in no catalogue entry.
    return info;
}

}  // namespace

bool has_art(const char* picture) { return find_art(picture) != nullptr; }

// [SECTION] Drawing one picture ---------------------------------------------------------

namespace {

// Gives the pixels row by row from the top. Masks are computed directly from their window; other
// pictures are drawn by cairo and copied out.
std::vector<Rgb> draw_pixels(const BitmapInfo& info) {
    const int w = info.width, h = info.height;
    std::vector<Rgb> pixels(static_cast<size_t>(w) * h, kTransparent);

    if (info.role == BitmapRole::Mask) {
        // Exact by construction: no anti-aliasing may leave a colour between.
        if (info.mask.shape == MaskWindow::Shape::None)
            throw std::runtime_error(bitmap_label(info) + ": a mask without a window in the catalogue");
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                if (mask_covers(info.mask, w, h, x, y)) pixels[static_cast<size_t>(y) * w + x] = kMaskColour;
        return pixels;
    }

    // RGB24 keeps no alpha, so drawing blends straight into the black painted below, and whatever
    // the art leaves untouched comes out as (0,0,0).
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h);
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_paint(cr);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_GOOD);
    // A failure is kept as text until the context and surface are destroyed, then thrown with the
    // bitmap's label in front.
    std::string failure;
    try {
        if (const PictureArt* art = find_art(info.picture)) art->draw(cr, info);
        else placeholder(cr, first_with_picture(info));
    } catch (const std::exception& e) {
        failure = e.what();
    }
    // A cairo context keeps its first error and ignores later drawing, so one look here covers
    // every call, a surface that could not be created included.
    if (failure.empty() && cairo_status(cr) != CAIRO_STATUS_SUCCESS)
        failure = std::string("cairo: ") + cairo_status_to_string(cairo_status(cr));
    cairo_destroy(cr);
    // Cairo must finish pending drawing before the pixels are read behind its back.
    cairo_surface_flush(surface);
    if (failure.empty()) {
        const unsigned char* data = cairo_image_surface_get_data(surface);
        const int stride = cairo_image_surface_get_stride(surface);
        for (int y = 0; y < h; ++y) {
            // Rows are found by the stride in bytes, which cairo may make larger than four times
            // the width.
            const uint32_t* row = reinterpret_cast<const uint32_t*>(data + static_cast<size_t>(y) * stride);
            for (int x = 0; x < w; ++x) {
                // A pixel is one native-endian word with red above green above blue: 0x3A3C40
                // gives 58, 60, 64. The casts cut off the higher bits, the unused top byte among
                // them.
                const uint32_t p = row[x];
                pixels[static_cast<size_t>(y) * w + x] = Rgb{uint8_t(p >> 16), uint8_t(p >> 8), uint8_t(p)};
            }
        }
    }
    cairo_surface_destroy(surface);
    if (!failure.empty()) throw std::runtime_error(bitmap_label(info) + " (" + info.picture + "): " + failure);
    return pixels;
}

void write_file(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    out.close();
    // Stream errors stick, and close flushes, so this one test also catches a disk that fills on
    // the last write.
    if (!out) throw std::runtime_error("cannot write " + path.string());
}

// Made from the finished Dib rather than the cairo surface, so the PNG shows the colours after any
// reduction to a palette.
void write_png(const std::filesystem::path& path, const Dib& dib) {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, dib.width, dib.height);
    cairo_surface_flush(s);
    unsigned char* data = cairo_image_surface_get_data(s);
    const int stride = cairo_image_surface_get_stride(s);
    for (int y = 0; y < dib.height; ++y) {
        uint32_t* row = reinterpret_cast<uint32_t*>(data + static_cast<size_t>(y) * stride);
        for (int x = 0; x < dib.width; ++x) {
            const Rgb c = dib.at(x, y);
            row[x] = 0xff000000u | uint32_t{c.r} << 16 | uint32_t{c.g} << 8 | c.b;
        }
    }
    // Tells cairo that the pixels were changed directly, so that it uses them and not something
    // cached.
    cairo_surface_mark_dirty(s);
    const cairo_status_t status = cairo_surface_write_to_png(s, path.c_str());
    cairo_surface_destroy(s);
    if (status != CAIRO_STATUS_SUCCESS)
        throw std::runtime_error("cannot write " + path.string() + ": " + cairo_status_to_string(status));
}

}  // namespace

Dib render_picture(const BitmapInfo& info) {
    registry();  // an inconsistent registry fails before any drawing
    std::vector<Rgb> pixels = draw_pixels(info);
    if (info.role == BitmapRole::Mask) {
        for (Rgb c : pixels)
            if (c != kTransparent && c != kMaskColour)
                throw std::runtime_error(bitmap_label(info) + ": a mask pixel is neither (0,0,0) nor (1,1,1)");
    }
    // Only the true-colour path may move the pixels.
    return info.bits_per_pixel == 8 ? palettise(pixels, info.width, info.height)
                                    : true_colour(std::move(pixels), info.width, info.height);
}

// [SECTION] The resource script -----------------------------------------------------------

std::string resource_script() {
    std::ostringstream rc;
    rc << "// WEX.rc: the module's bitmaps and version. Written by wexart from the bitmap\n"
          "// catalogue (resources/catalog.cpp); edit that, not this.\n\n"
          "LANGUAGE 9, 1\n\n";
    for (const BitmapInfo& b : bitmap_catalog()) {
        // The script takes a number as an ordinal and a bare word as a name. The file name comes
        // from the same function generate() writes by, so the two agree.
        if (b.named()) rc << b.name;
        else rc << b.id;
        rc << " BITMAP \"" << bitmap_file_name(b) << "\"\n";
    }
    // The string block's name must match the Translation pair near the end: 040904b0 is language
    // 0x0409 and code page 0x04b0, which is 1200 in decimal.
    rc << "\n"
          "1 VERSIONINFO\n"
          "FILEVERSION 1,0,0,0\n"
          "PRODUCTVERSION 1,0,0,0\n"
          "FILEFLAGSMASK 0x3f\n"
          "FILEFLAGS 0x0\n"
          "FILEOS 0x40004\n"  // VOS_NT_WINDOWS32
          "FILETYPE 0x2\n"    // VFT_DLL
          "FILESUBTYPE 0x0\n"
          "BEGIN\n"
          "    BLOCK \"StringFileInfo\"\n"
          "    BEGIN\n"
          "        BLOCK \"040904b0\"\n"
          "        BEGIN\n"
          "            VALUE \"CompanyName\", \"Company Name\"\n"
          "            VALUE \"FileDescription\", \"Gauge module\"\n"
          "            VALUE \"FileVersion\", \"1.0.0.0\"\n"
          "            VALUE \"InternalName\", \"WEX\"\n"
          "            VALUE \"LegalCopyright\", \"Copyright notice\"\n"
          "            VALUE \"OriginalFilename\", \"WEX.gau\"\n"
          "            VALUE \"ProductName\", \"Product Name\"\n"
          "            VALUE \"ProductVersion\", \"1.0.0.0\"\n"
          "        END\n"
          "    END\n"
          "    BLOCK \"VarFileInfo\"\n"
          "    BEGIN\n"
          "        VALUE \"Translation\", 0x409, 1200\n"
          "    END\n"
          "END\n";
    return rc.str();
}

// [SECTION] Writing everything --------------------------------------------------------------

namespace {

// The processors this process may run on (its affinity mask: a container's or
// taskset's share), not all the machine has.
unsigned usable_cores() {
#ifdef __linux__
    cpu_set_t set;
    if (sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 0)
        return static_cast<unsigned>(CPU_COUNT(&set));
#endif
    // hardware_concurrency may return 0 when the count is unknown.
    return std::max(1u, std::thread::hardware_concurrency());
}

}  // namespace

// Checks the registry, the directories and the sharing of pictures before any thread starts.
// Bitmaps already written stay on disk if another picture fails.
GenerateReport generate(const GenerateOptions& options) {
    registry();
    std::error_code ec;
    std::filesystem::create_directories(options.out_dir, ec);
    if (ec) throw std::runtime_error("cannot create " + options.out_dir.string() + ": " + ec.message());
    if (options.png_dir) {
        std::filesystem::create_directories(*options.png_dir, ec);
        if (ec) throw std::runtime_error("cannot create " + options.png_dir->string() + ": " + ec.message());
    }

    // One job per distinct picture; every resource of a picture is checked to
    // agree on size and depth, or the picture could not be shared.
    std::map<std::string, std::vector<const BitmapInfo*>> jobs;
    for (const BitmapInfo& b : bitmap_catalog()) {
        auto& list = jobs[b.picture];
        // Comparing with the first entry is enough, since all those accepted before equal it.
        if (!list.empty() && (list[0]->width != b.width || list[0]->height != b.height ||
                              list[0]->bits_per_pixel != b.bits_per_pixel || list[0]->role != b.role))
            throw std::runtime_error(bitmap_label(b) + " shares the picture \"" + b.picture + "\" with " +
                                     bitmap_label(*list[0]) + " but differs in size, depth or use");
        list.push_back(&b);
    }
    // A vector lets the workers claim jobs by index; it is not changed while they run.
    std::vector<std::pair<std::string, std::vector<const BitmapInfo*>>> work(jobs.begin(), jobs.end());

    GenerateReport report;
    std::mutex lock;
    std::vector<std::string> errors;
    std::atomic<size_t> next{0};
    auto worker = [&] {
        // The atomic increment gives each index to one worker only. With three jobs and two
        // workers, the indices 3 and 4 end the two loops.
        for (size_t i; (i = next++) < work.size();) {
            const auto& [picture, infos] = work[i];
            try {
                // The first resource stands for all that share the picture; it is drawn and
                // encoded once, and the same bytes go to each file.
                const Dib dib = render_picture(*infos[0]);
                const std::vector<uint8_t> bytes = encode_bmp_file(dib);
                for (const BitmapInfo* b : infos) write_file(options.out_dir / bitmap_file_name(*b), bytes);
                if (options.png_dir) write_png(*options.png_dir / (picture + ".png"), dib);
                // Taken only after drawing and writing, so those run in parallel, and a picture
                // that failed is not counted.
                std::lock_guard<std::mutex> g(lock);
                report.files += static_cast<int>(infos.size());
                report.pictures += 1;
                if (!has_art(picture.c_str())) report.placeholders.push_back(picture);
            } catch (const std::exception& e) {
                // An exception leaving a thread would end the program. Collecting it instead lets
                // the other pictures go on, and one run reports every failure.
                std::lock_guard<std::mutex> g(lock);
                errors.push_back(e.what());
            }
        }
    };
    unsigned n = options.threads > 0 ? static_cast<unsigned>(options.threads) : usable_cores();
    // Never more threads than pictures: 8 cores and 3 pictures give 3. An empty list gives 1,
    // whose loop ends at once.
    n = std::max(1u, std::min<unsigned>(n, static_cast<unsigned>(work.size())));
    std::vector<std::thread> threads;
    // Starts at 1 because the calling thread is a worker too. After the joins, report and errors
    // are read without the lock.
    for (unsigned t = 1; t < n; ++t) threads.emplace_back(worker);
    worker();
    for (std::thread& t : threads) t.join();

    if (!errors.empty()) {
        // Threads finish in no fixed order; sorting makes the message the same from run to run.
        std::sort(errors.begin(), errors.end());
        std::string all = "the art could not be made:";
        for (const std::string& e : errors) all += "\n  " + e;
        throw std::runtime_error(all);
    }
    std::sort(report.placeholders.begin(), report.placeholders.end());

    // The script comes last, so a run with a failed picture throws before writing it.
    const std::string rc = resource_script();
    write_file(options.out_dir / "WEX.rc", std::vector<uint8_t>(rc.begin(), rc.end()));
    return report;
}

}  // namespace wex::art
