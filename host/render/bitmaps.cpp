// host/render/bitmaps.cpp — the PE resource walk and the store.
//
// Index
//   [SECTION] Little-endian reads with bounds
//   [SECTION] PE resources
//   [SECTION] Decoded pictures
//   [SECTION] The store
#include "host/render/bitmaps.h"

#include "host/render/files.h"
#include "host/simulator/letter_case.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <fstream>
#include <regex>
#include <sstream>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

namespace wex {
namespace {

// [SECTION] Little-endian reads with bounds ----------------------------------------

// A view of untrusted bytes. Every read names what it reads, so a short or
// damaged file says which field ran off the end.
class Reader {
public:
    // The span is only borrowed: whoever makes a Reader keeps the bytes alive and unmoved for as
    // long as it is used.
    Reader(std::span<const uint8_t> data, std::string what) : data_(data), what_(std::move(what)) {}

    size_t size() const { return data_.size(); }
    const std::string& what() const { return what_; }

    [[noreturn]] void fail(const std::string& reason) const { throw BitmapError(what_ + ": " + reason); }

    // The length is compared with what is left after `offset`, not added to it, so a huge value
    // from the file cannot wrap round and pass. With 10 bytes of data, offset 8 and length 4 fail
    // because 4 > 2; offset 10 with length 0 passes.
    void need(size_t offset, size_t length, const char* field) const {
        if (offset > data_.size() || length > data_.size() - offset) {
            std::ostringstream s;
            s << "truncated: " << field << " at offset " << offset << " needs " << length << " bytes, the data has "
              << data_.size();
            fail(s.str());
        }
    }
    uint16_t u16(size_t offset, const char* field) const {
        need(offset, 2, field);
        return static_cast<uint16_t>(data_[offset] | data_[offset + 1] << 8);
    }
    // Each byte is widened to unsigned before its shift, so a top byte of 0x80 or more never
    // passes through the sign bit of an int.
    uint32_t u32(size_t offset, const char* field) const {
        need(offset, 4, field);
        return static_cast<uint32_t>(data_[offset]) | static_cast<uint32_t>(data_[offset + 1]) << 8 |
               static_cast<uint32_t>(data_[offset + 2]) << 16 | static_cast<uint32_t>(data_[offset + 3]) << 24;
    }

private:
    std::span<const uint8_t> data_;
    std::string what_;
};

// [SECTION] PE resources ----------------------------------------------------------------

constexpr uint32_t kResourceTypeBitmap = 2;
constexpr uint16_t kLanguageEnglishUS = 1033;

// Two views of one section: the `virtual_` fields give its place in the loaded module, the `raw_`
// fields its place in the file. Resource data is addressed in the first and read through the
// second.
struct Section {
    uint32_t virtual_address, virtual_size, raw_offset, raw_size;
};

// One 8-byte directory entry, decoded. The top bit of its first word chooses between `id` and
// `name`, the top bit of its second between a deeper directory and a data entry.
struct ResourceEntry {
    bool named;
    uint32_t id;       // when !named
    std::string name;  // when named
    bool directory;
    uint32_t offset;  // relative to the resource directory's start
};

// Reads the headers once, in the constructor, and afterwards only translates addresses. It keeps a
// reference to the Reader, which must outlive it.
class PeImage {
public:
    // The size test comes first because the header offset at 0x3c is four bytes long and so ends
    // exactly at byte 64.
    explicit PeImage(const Reader& r) : r_(r) {
        if (r.size() < 64 || r.u16(0, "DOS signature") != 0x5a4d) r.fail("not a Windows module (no MZ signature)");
        const uint32_t pe = r.u32(0x3c, "PE header offset");
        if (r.u32(pe, "PE signature") != 0x00004550) r.fail("not a Windows module (no PE signature)");
        const uint16_t sections = r.u16(pe + 6, "section count");
        const uint16_t optional_size = r.u16(pe + 20, "optional header size");
        const size_t opt = size_t{pe} + 24;
        const uint16_t magic = r.u16(opt, "optional header magic");
        size_t directories;
        // The 64-bit header (0x20b) has wider fields before the directories, so they start 16
        // bytes later than in the 32-bit one. In both, the directory count is the four bytes just
        // before them.
        if (magic == 0x10b) directories = opt + 96;
        else if (magic == 0x20b) directories = opt + 112;
        else r.fail("unknown optional header magic " + std::to_string(magic));
        const uint32_t directory_count = r.u32(directories - 4, "data directory count");
        // The count is capped at the 16 directories the format defines before it is multiplied.
        // For a 32-bit module with 16 of them, 96 + 8 * 16 = 224, so an optional header of 224
        // bytes just passes.
        if (directories + 8 * std::min<uint32_t>(directory_count, 16) > opt + optional_size)
            r.fail("data directories run past the optional header");
        // Resources are directory number 2, at 2 * 8 = 16 bytes in. With fewer than three
        // directories both fields stay zero, which has_resources() reports as none.
        if (directory_count > 2) {
            resource_rva_ = r.u32(directories + 16, "resource directory address");
            resource_size_ = r.u32(directories + 20, "resource directory size");
        }
        // The section table starts where the optional header ends by its declared size, not by the
        // size its magic suggests. Each section header takes 40 bytes.
        const size_t table = opt + optional_size;
        for (uint16_t i = 0; i < sections; ++i) {
            const size_t s = table + 40 * size_t{i};
            sections_.push_back({r.u32(s + 12, "section address"), r.u32(s + 8, "section size"),
                                 r.u32(s + 20, "section file offset"), r.u32(s + 16, "section file size")});
        }
    }

    bool has_resources() const { return resource_rva_ != 0 && resource_size_ != 0; }

    // File offset of `length` bytes at `rva`, all inside one section's file data.
    size_t file_offset(uint32_t rva, uint32_t length, const char* field) const {
        for (const auto& s : sections_) {
            const uint64_t extent = std::min(s.raw_size, std::max(s.virtual_size, s.raw_size));
            // The sum is made in 64 bits so that an address near the top of the range cannot wrap.
            // For a section at 0x3000 with 0x400 bytes stored at file offset 0x1200, address
            // 0x3010 with length 0x20 needs 0x30 bytes of the section and gives file offset
            // 0x1210.
            if (rva >= s.virtual_address && uint64_t{rva} - s.virtual_address + length <= extent) {
                const size_t at = size_t{s.raw_offset} + (rva - s.virtual_address);
                // The section's own offset and size come from the file too and may point past its
                // end, so fitting the section is not enough: the range is checked against the real
                // data as well.
                r_.need(at, length, field);
                return at;
            }
        }
        r_.fail(std::string(field) + " lies outside every section (address " + std::to_string(rva) + ")");
    }

    // The resource directory's bytes in the file.
    size_t resource_base() const { return file_offset(resource_rva_, resource_size_, "resource directory"); }
    uint32_t resource_size() const { return resource_size_; }

private:
    const Reader& r_;
    std::vector<Section> sections_;
    uint32_t resource_rva_ = 0, resource_size_ = 0;
};

// The resource directory as a bounded view: offsets inside it are checked
// against its size, so a loop or a wild offset cannot leave it.
class ResourceTree {
public:
    ResourceTree(const Reader& r, size_t base, uint32_t size) : r_(r), base_(base), size_(size) {}

    // Lists one directory: a 16-byte header with the counts of named and numbered entries at 12
    // and 14, then the entries. It does not descend; the caller passes an entry's `offset` back in
    // to go one level deeper, so the depth of the walk is fixed by the caller and not by the file.
    std::vector<ResourceEntry> entries(uint32_t directory) const {
        check(directory, 16, "resource directory");
        const uint16_t named = r_.u16(base_ + directory + 12, "resource directory");
        const uint16_t numbered = r_.u16(base_ + directory + 14, "resource directory");
        // Widened before adding, since two 16-bit counts can reach 131070. The whole table is then
        // checked at once, before the loop reads or stores an entry.
        const uint32_t count = uint32_t{named} + numbered;
        check(directory + 16, 8 * count, "resource directory entries");
        std::vector<ResourceEntry> out;
        for (uint32_t i = 0; i < count; ++i) {
            const size_t e = base_ + directory + 16 + 8 * size_t{i};
            const uint32_t name = r_.u32(e, "resource entry");
            const uint32_t target = r_.u32(e + 4, "resource entry");
            // For example, a name word of 0x80000120 means a name stored at 0x120, and a target
            // word of 0x80000040 means a subdirectory at 0x40. Without the top bits they would be
            // the id 0x120 and a data entry at 0x40. For a named entry `id` holds only leftover
            // offset bits and must not be used.
            ResourceEntry entry{
                (name & 0x80000000u) != 0, name & 0xffffu, {}, (target & 0x80000000u) != 0, target & 0x7fffffffu};
            if (entry.named) entry.name = read_name(name & 0x7fffffffu);
            out.push_back(std::move(entry));
        }
        return out;
    }

    // A data entry: the RVA and size of the resource's bytes.
    std::pair<uint32_t, uint32_t> data(uint32_t offset) const {
        // The first value returned is an address in the loaded module, unlike the other offsets
        // here, which count from the directory's start. It has to go through PeImage::file_offset
        // before anything is read with it.
        check(offset, 16, "resource data entry");
        return {r_.u32(base_ + offset, "resource data entry"), r_.u32(base_ + offset + 4, "resource data entry")};
    }

private:
    // The parameters are 64 bits wide so that the sum of two 32-bit values from the file cannot
    // wrap back below `size_`.
    void check(uint64_t offset, uint64_t length, const char* field) const {
        if (offset + length > size_)
            r_.fail(std::string(field) + " at " + std::to_string(offset) + " lies outside the resource directory");
    }

    std::string read_name(uint32_t offset) const {
        check(offset, 2, "resource name");
        // The name is a count of 16-bit units followed by the units, with no terminator, hence
        // twice the length in bytes. Units outside printable ASCII become '?', so the result can
        // be put in messages, though two such names may come out the same.
        const uint16_t length = r_.u16(base_ + offset, "resource name");
        check(offset + 2, 2ull * length, "resource name");
        std::string name;
        for (uint16_t i = 0; i < length; ++i) {
            const uint16_t c = r_.u16(base_ + offset + 2 + 2 * size_t{i}, "resource name");
            name += (c >= 0x20 && c < 0x7f) ? static_cast<char>(c) : '?';
        }
        return name;
    }

    const Reader& r_;
    size_t base_;
    uint32_t size_;
};

// Capitals, digits and underscores only, and at least five of them: "GAUGE1" passes, "Gauge1" and
// "DIAL" do not. The lambda takes an unsigned char because isupper and isdigit are undefined for
// negative values.
bool is_bitmap_name(const std::string& s) {
    return s.size() > 4 && std::all_of(s.begin(), s.end(),
                                       [](unsigned char c) { return std::isupper(c) || std::isdigit(c) || c == '_'; });
}

// Pictures and modules are read whole, so only regular files and only up to a
// size no picture or module of ours comes near: a device or a runaway file is
// an error, not an endless read.
constexpr std::uintmax_t kPictureFileLimit = 64 * 1024 * 1024;

// Turns the file layer's error into BitmapError, so that callers of the store have one type to
// catch.
std::string read_file(const std::filesystem::path& file) {
    try {
        return read_input_file(file, kPictureFileLimit);
    } catch (const FileError& e) {
        throw BitmapError(e.what());
    }
}

// A view, not a copy: the string must live as long as the span is used.
std::span<const uint8_t> bytes_of(const std::string& s) {
    return {reinterpret_cast<const uint8_t*>(s.data()), s.size()};
}

Bitmap bitmap_of(DibWords d) { return Bitmap{{d.width, d.height, std::move(d.words)}, d.bits_per_pixel}; }

}  // namespace

// [SECTION] Decoded pictures -----------------------------------------------------------

Bitmap bitmap_from(const Dib& dib) {
    Bitmap b;
    b.width = dib.width;
    b.height = dib.height;
    b.bits_per_pixel = dib.bits_per_pixel;
    // One factor is widened first so that the product is computed as size_t, not int.
    const size_t count = static_cast<size_t>(dib.width) * dib.height;
    b.pixels.resize(count);
    // Packs a colour as 0x00RRGGBB: red 1, green 2, blue 3 gives 0x010203, the value mask_row
    // looks for is 0x010101. The top byte stays zero, which the row functions rely on when they
    // compare whole words.
    auto word = [](const Rgb& c) { return uint32_t{c.r} << 16 | uint32_t{c.g} << 8 | c.b; };
    if (dib.bits_per_pixel == 8) {
        // The palette as words once; the reader has checked every index against it.
        uint32_t palette[256] = {};
        // Palette entries the file does not supply stay zero, which is black.
        for (size_t i = 0; i < dib.palette.size() && i < 256; ++i) palette[i] = word(dib.palette[i]);
        for (size_t i = 0; i < count; ++i) b.pixels[i] = palette[dib.indices[i]];
    } else {
        for (size_t i = 0; i < count; ++i) b.pixels[i] = word(dib.rgb[i]);
    }
    return b;
}

// [SECTION] Rows for drawing -------------------------------------------------------------

// Four pixels at a time with SSE2 (every x86-64 has it), the rest one by one.
void opaque_row(const uint32_t* in, int n, uint32_t* out) {
    int x = 0;
#if defined(__SSE2__)
    const __m128i alpha = _mm_set1_epi32(static_cast<int>(0xff000000u));
    for (; x + 4 <= n; x += 4)
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x),
                         _mm_or_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(in + x)), alpha));
#endif
    // Finishes what the blocks of four left over: with n = 10 they convert pixels 0 to 7 and this
    // loop does 8 and 9. Without SSE2 it does the whole row.
    for (; x < n; ++x) out[x] = 0xff000000u | in[x];
}

namespace {
// The first and last of n flags (bit i: pixel i shows) into `s`, offset by x.
void note_shows(Shows& s, unsigned bits, int x) {
    // Counting zeros is undefined for 0, so an empty block must leave here. Blocks have to come
    // from left to right, because `last` is simply overwritten; `first` is set only while the
    // range is still empty (first > last). Bits 0b0110 at x = 16 give first 17 and last 16 + 31 -
    // 29 = 18.
    if (!bits) return;
    if (s.first > s.last) s.first = x + __builtin_ctz(bits);
    s.last = x + 31 - __builtin_clz(bits);
}
}  // namespace

#if defined(__x86_64__) || defined(__i386__)
namespace {
// The conversion of see_through_row eight pixels at a time, where the
// processor has AVX2 (checked at run time); returns how far it went.
__attribute__((target("avx2"))) int see_through_avx2(const uint32_t* in, int n, uint32_t* out) {
    const __m256i alpha = _mm256_set1_epi32(static_cast<int>(0xff000000u)), zero = _mm256_setzero_si256();
    int x = 0;
    for (; x + 8 <= n; x += 8) {
        const __m256i p = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in + x));
        // The comparison yields all ones for a black pixel, and the and-not clears those words to
        // zero, alpha included. The others keep their colour with alpha set to 255.
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + x),
                            _mm256_andnot_si256(_mm256_cmpeq_epi32(p, zero), _mm256_or_si256(p, alpha)));
    }
    return x;
}
// Asked once at start-up instead of for each row. While it is still false, see_through_row takes
// its other paths, which give the same result.
const bool rows_with_avx2 = __builtin_cpu_supports("avx2");
}  // namespace
#endif

// Converts the row in full first, then searches the input for the range that shows. Pure black
// becomes a fully transparent word, anything else becomes opaque.
Shows see_through_row(const uint32_t* in, int n, uint32_t* out) {
    int x = 0;
#if defined(__x86_64__) || defined(__i386__)
    if (rows_with_avx2) x = see_through_avx2(in, n, out);
#endif
#if defined(__SSE2__)
    const __m128i alpha = _mm_set1_epi32(static_cast<int>(0xff000000u)), zero = _mm_setzero_si128();
    const auto convert = [&](int at) {
        const __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + at));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + at),
                         _mm_andnot_si128(_mm_cmpeq_epi32(p, zero), _mm_or_si128(p, alpha)));
    };
    // Carries on from wherever `x` stands. After the AVX2 pass fewer than eight pixels remain, so
    // this loop does nothing then and the one below finishes the row.
    for (; x + 8 <= n; x += 8) {
        convert(x);
        convert(x + 4);
    }
#endif
    for (; x < n; ++x) out[x] = in[x] == 0 ? 0 : (0xff000000u | in[x]);
    // What shows: from the row's ends inward, four pixels at a time (most
    // rows show something near their ends; measured faster than noting it
    // while converting).
    Shows s{0, n - 1};
#if defined(__SSE2__)
    const auto clear4 = [&](int at) {
        return _mm_movemask_epi8(_mm_cmpeq_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(in + at)), zero)) ==
               0xffff;
    };
    while (s.first + 4 <= n && clear4(s.first)) s.first += 4;
#endif
    while (s.first < n && in[s.first] == 0) ++s.first;
    // An all-black or empty row returns the empty range. This must come before the search from the
    // right, whose last loop has no bound of its own and stops only because pixel `first` is known
    // to show. For 10 pixels with only number 6 lit, the left search skips 0 to 3 and steps to 6,
    // the right one steps from 9 to 6, and the result is {6, 6}.
    if (s.first == n) return {0, -1};
#if defined(__SSE2__)
    while (s.last - 3 > s.first && clear4(s.last - 3)) s.last -= 4;
#endif
    while (in[s.last] == 0) --s.last;
    return s;
}

Shows mask_row(const uint32_t* in, int n, uint8_t* out) {
    Shows s{0, -1};
    int x = 0;
#if defined(__SSE2__)
    const __m128i window = _mm_set1_epi32(0x010101);
    for (; x + 16 <= n; x += 16) {
        const auto at = [&](int i) {
            return _mm_cmpeq_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(in + x + i)), window);
        };
        // Each comparison is -1 or 0, and packing with signed saturation keeps both values, so
        // sixteen words shrink to sixteen bytes of 0xff or 0 in their original order. The same
        // bytes serve as the mask and, through movemask, as the flags for note_shows.
        const __m128i bytes = _mm_packs_epi16(_mm_packs_epi32(at(0), at(4)), _mm_packs_epi32(at(8), at(12)));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x), bytes);
        note_shows(s, static_cast<unsigned>(_mm_movemask_epi8(bytes)), x);
    }
#endif
    for (; x < n; ++x) {
        out[x] = in[x] == 0x010101 ? 0xff : 0;
        note_shows(s, in[x] == 0x010101, x);
    }
    return s;
}

// [SECTION] The store ------------------------------------------------------------------------

std::unique_ptr<BitmapStore> BitmapStore::from_folder(const std::filesystem::path& folder) {
    auto store = std::make_unique<BitmapStore>();
    store->origin_ = folder.string();
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec)) throw BitmapError(folder.string() + ": not a folder of bitmaps");
    static const std::regex hex_anywhere("0[xX]([0-9a-fA-F]{1,8})");
    static const std::regex hex_stem("[0-9a-fA-F]{4,8}");
    std::filesystem::directory_iterator it(folder, ec), end;
    if (ec) throw BitmapError(folder.string() + ": cannot read: " + ec.message());
    for (; it != end; it.increment(ec)) {
        if (ec) throw BitmapError(folder.string() + ": cannot read: " + ec.message());
        const auto& path = it->path();
        const std::string ext = lower_case(path.extension().string());
        // Not only regular files: a FIFO or a folder by a bitmap's name is an error
        // naming it when the picture is wanted, not a picture missing in silence.
        if (ext != ".bmp") continue;
        const std::string stem = path.stem().string();
        // Only the path is recorded here; the picture is read when load() or shape() first needs
        // it. A damaged file therefore does not stop the folder from opening.
        Entry entry{{path, 0, 0, false, path.string()}, std::nullopt};
        // Two files for one picture: which one the folder lists first is
        // chance, so neither is taken.
        auto claimed = [&](const Entry& first, const std::string& what) {
            std::string a = first.source.file.filename().string(), b = path.filename().string();
            // Sorted so that the message reads the same whichever file the folder lists first.
            if (b < a) std::swap(a, b);
            throw BitmapError(
                printable(folder.string() + ": " + a + " and " + b + " are both " + what + ": keep one of them"));
        };
        std::smatch m;
        // Ids are tried before names, so a stem that could be either is an id: "FACADE" is bitmap
        // 0xFACADE. "1108" and "dial_0x1108" both mean 0x1108 and would clash. A stem that fits
        // neither form is passed over.
        if (std::regex_match(stem, m, hex_stem) || std::regex_search(stem, m, hex_anywhere)) {
            // The whole-stem pattern has no group, so its digits are the full match; the other
            // pattern's group leaves out the "0x".
            const std::string digits = m.size() > 1 && m[1].matched ? m[1].str() : m[0].str();
            // Both patterns stop at eight digits, so the value fits 32 bits. Ids from 0x80000000
            // up become negative: 0xFFFFFFFF is stored as -1.
            const auto id = static_cast<int32_t>(std::stoul(digits, nullptr, 16));
            if (const auto [at, added] = store->by_id_.emplace(id, entry); !added) {
                std::ostringstream what;
                what << "bitmap 0x" << std::hex << id;
                claimed(at->second, what.str());
            }
        } else if (is_bitmap_name(stem)) {
            if (const auto [at, added] = store->by_name_.emplace(stem, entry); !added)
                claimed(at->second, "bitmap " + stem);
        }
    }
    if (store->by_id_.empty() && store->by_name_.empty())
        throw BitmapError(folder.string() + ": holds no bitmap named by id (0x1108.bmp) or by resource name");
    return store;
}

std::unique_ptr<BitmapStore> BitmapStore::from_module(const std::filesystem::path& file) {
    const std::string text = read_file(file);
    const std::span<const uint8_t> bytes = bytes_of(text);
    return from_module_bytes(std::vector<uint8_t>(bytes.begin(), bytes.end()), file.string());
}

std::unique_ptr<BitmapStore> BitmapStore::from_module_bytes(std::vector<uint8_t> bytes, const std::string& what) {
    auto store = std::make_unique<BitmapStore>();
    store->origin_ = what;
    // The bytes move into the store before the Reader looks at them, because the entries made
    // below are offsets into this member and load() reads from it long after the Reader is gone.
    store->module_bytes_ = std::move(bytes);
    const Reader r(store->module_bytes_, what);
    const PeImage pe(r);
    if (!pe.has_resources()) r.fail("the module carries no resources");
    const ResourceTree tree(r, pe.resource_base(), pe.resource_size());

    // The tree has three levels: resource type, then the resource's id or name, then language,
    // whose entries lead to the data.
    for (const auto& type : tree.entries(0)) {
        if (type.named || type.id != kResourceTypeBitmap) continue;
        if (!type.directory) r.fail("the bitmap resource type is not a directory");
        for (const auto& res : tree.entries(type.offset)) {
            if (!res.directory)
                r.fail("bitmap resource " + (res.named ? res.name : std::to_string(res.id)) +
                       " has no language directory");
            const auto languages = tree.entries(res.offset);
            // The US English copy when there is one, else the first.
            const ResourceEntry* pick = nullptr;
            // The first data entry is taken, and a later one replaces it only if it is US English:
            // languages 1031, 1033, 1036 end with 1033. A resource with no data entry at all is
            // skipped.
            for (const auto& lang : languages)
                if (!lang.directory && (!pick || (!lang.named && lang.id == kLanguageEnglishUS))) pick = &lang;
            if (!pick) continue;
            const auto [rva, size] = tree.data(pick->offset);
            // Translating here finds a resource that points outside the file while the module is
            // being opened, and leaves load() with a plain offset and length.
            const size_t at = pe.file_offset(rva, size, "bitmap resource data");
            std::ostringstream label;
            label << what << ": bitmap ";
            if (res.named) label << res.name;
            else label << "0x" << std::hex << res.id;
            Entry entry{{{}, at, size, true, label.str()}, std::nullopt};
            if (res.named) store->by_name_.emplace(res.name, entry);
            else store->by_id_.emplace(static_cast<int32_t>(res.id), entry);
        }
    }
    if (store->by_id_.empty() && store->by_name_.empty()) r.fail("the module carries no bitmap resources");
    return store;
}

// Replaces a picture already held under this id, so pixels obtained for it earlier must no longer
// be used. No lock is taken: do not call it while other threads read the store. As the bitmap is
// already set, load() never looks at the source, which carries just a label.
void BitmapStore::add(int32_t id, Bitmap bitmap) {
    Entry entry;
    entry.source.what = "bitmap " + std::to_string(id);
    entry.bitmap = std::move(bitmap);
    by_id_.insert_or_assign(id, std::move(entry));
}

// Decodes on first use and keeps the result in the entry, so later calls return the same pointer.
// The lock covers the test and the decoding together, so two threads cannot both fill one entry.
// When decoding throws, the entry stays empty and the next call tries again.
const Bitmap* BitmapStore::load(const Entry& entry) const {
    std::lock_guard lock(mutex_);
    if (entry.bitmap) return &*entry.bitmap;
    const Source& s = entry.source;
    try {
        if (s.in_module) {
            entry.bitmap = bitmap_of(
                decode_dib_words(std::span<const uint8_t>(module_bytes_).subspan(s.offset, s.length), s.what));
        } else {
            // The string from read_file is a temporary that lives until the end of this statement,
            // which is just long enough for the view into it.
            entry.bitmap = bitmap_of(decode_bmp_file_words(bytes_of(read_file(s.file)), s.what));
        }
    } catch (const DibError& e) {
        // The reader's message already starts with `what`; callers catch the store's own error.
        throw BitmapError(e.what());
    }
    return &*entry.bitmap;
}

// Null means that the store has no such id; a picture it has but cannot read throws BitmapError
// instead.
const Bitmap* BitmapStore::get(int32_t id) const {
    const auto it = by_id_.find(id);
    return it == by_id_.end() ? nullptr : load(it->second);
}

const Bitmap* BitmapStore::get(const std::string& name) const {
    const auto it = by_name_.find(name);
    return it == by_name_.end() ? nullptr : load(it->second);
}

// Goes from cheapest to dearest: the remembered size, then the decoded picture, then the headers
// alone. Asking for a size therefore never decodes pixels, and the answer is kept for the next
// call.
BitmapSize BitmapStore::shape(const Entry& entry) const {
    std::lock_guard lock(mutex_);
    if (entry.size) return *entry.size;
    if (entry.bitmap) return *(entry.size = entry.bitmap->size());
    const Source& s = entry.source;
    try {
        Dib header;
        if (s.in_module) {
            header = dib_shape(std::span<const uint8_t>(module_bytes_).subspan(s.offset, s.length), s.what);
        } else {
            // The headers are at the front: a file header and at most a 124-byte info header.
            std::uintmax_t file_size = 0;
            std::string bytes;
            try {
                bytes = read_input_front(s.file, 14 + 124, file_size);
            } catch (const FileError& e) {
                throw BitmapError(e.what());
            }
            const std::vector<uint8_t> front(bytes.begin(), bytes.end());
            // The file's full size goes along because `front` holds at most 138 bytes and cannot
            // tell how long the file is.
            header = bmp_file_shape(front, static_cast<size_t>(file_size), s.what);
        }
        return *(entry.size = BitmapSize{header.width, header.height, header.bits_per_pixel});
    } catch (const DibError& e) {
        throw BitmapError(e.what());
    }
}

// An unknown id gives nullopt, while a known picture with unreadable headers throws BitmapError.
std::optional<BitmapSize> BitmapStore::size(int32_t id) const {
    const auto it = by_id_.find(id);
    if (it == by_id_.end()) return std::nullopt;
    return shape(it->second);
}

// Reads only the keys, so a listed picture may still fail when it is loaded. Pictures held by name
// appear in names() instead.
std::vector<int32_t> BitmapStore::ids() const {
    std::vector<int32_t> out;
    for (const auto& [id, e] : by_id_) out.push_back(id);
    return out;
}

std::vector<std::string> BitmapStore::names() const {
    std::vector<std::string> out;
    for (const auto& [name, e] : by_name_) out.push_back(name);
    return out;
}

}  // namespace wex
