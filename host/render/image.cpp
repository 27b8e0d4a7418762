// host/render/image.cpp — a rendered picture, and its PNG encoder.
#include "host/render/image.h"

#include "host/render/files.h"

#include <isa-l/crc.h>
#include <isa-l/igzip_lib.h>
#include <libdeflate.h>
#include <zlib.h>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

#include <algorithm>
#include <atomic>
#include <climits>
#include <cstdint>
#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace wex {

Image::Image(int width, int height) : width_(width), height_(height) {
    if (width <= 0 || height <= 0 || width > 32767 || height > 32767)
        throw RenderError("cannot make a picture of " + std::to_string(width) + "x" + std::to_string(height) +
                          " pixels");
    surface_.reset(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
    if (cairo_surface_status(surface_.get()) != CAIRO_STATUS_SUCCESS)
        throw RenderError(std::string("cannot make a picture: ") +
                          cairo_status_to_string(cairo_surface_status(surface_.get())));
}

cairo_surface_t* unfilled_surface(cairo_format_t format, int width, int height) {
    static cairo_user_data_key_t pixels_key;
    const int stride = cairo_format_stride_for_width(format, width);
    if (width <= 0 || height <= 0 || stride <= 0 ||
        static_cast<size_t>(height) > SIZE_MAX / static_cast<size_t>(stride))
        return cairo_image_surface_create(format, width, height);  // cairo's own answer to such a size
    auto* data = static_cast<unsigned char*>(std::malloc(static_cast<size_t>(stride) * static_cast<size_t>(height)));
    if (!data) return cairo_image_surface_create(format, -1, -1);  // an error surface
    cairo_surface_t* s = cairo_image_surface_create_for_data(data, format, width, height, stride);
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS ||
        cairo_surface_set_user_data(s, &pixels_key, data, [](void* p) { std::free(p); }) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(s);
        std::free(data);
        return cairo_image_surface_create(format, -1, -1);
    }
    return s;
}

PictureView Image::pixels() const {
    cairo_surface_t* s = surface_.get();
    cairo_surface_flush(s);
    // The size as this image keeps it: two calls into Cairo fewer per picture.
    const auto* first = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(s));
    return {first, width_, height_, static_cast<size_t>(cairo_image_surface_get_stride(s)) / sizeof(uint32_t)};
}

std::vector<uint8_t> Image::bytes() const {
    const PictureView v = pixels();
    std::vector<uint8_t> out;
    out.reserve(static_cast<size_t>(width_) * height_ * 4);
    for (int y = 0; y < height_; ++y) {
        const auto* row = reinterpret_cast<const uint8_t*>(v.row(y));
        out.insert(out.end(), row, row + 4 * static_cast<size_t>(width_));
    }
    return out;
}

// [SECTION] PNG ---------------------------------------------------------------------------

namespace {

// Shared by all threads. Relaxed order is enough because no other data is published along with the
// number.
std::atomic<int> default_png_level{PngSettings::kFastest};

// PNG integers go high byte first, whatever the machine's order: 13 becomes 0, 0, 0, 13.
void put32(uint8_t* p, uint32_t v) {
    p[0] = static_cast<uint8_t>(v >> 24);
    p[1] = static_cast<uint8_t>(v >> 16);
    p[2] = static_cast<uint8_t>(v >> 8);
    p[3] = static_cast<uint8_t>(v);
}

// PNG's chunk check: the CRC-32 of zlib and gzip, with ISA-L's folding code.
uint32_t chunk_crc(const uint8_t* type_and_data, size_t n) { return crc32_gzip_refl(0, type_and_data, n); }

// One chunk's bytes are at most this many; a longer stream is split.
constexpr size_t kMaxChunk = size_t{1} << 30;

constexpr uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
// Signature, IHDR, then the IDAT chunk's length and type.
constexpr size_t kHead = 8 + 25 + 8;

}  // namespace

// Out-of-range levels take the nearest end. The result's level is on the chosen library's own
// scale, so step 5 here means libdeflate's 6. No step picks zlib; a caller gets it only by naming
// it in the settings.
PngSettings PngSettings::at_level(int png_level) {
    // Measured on the demo panel's frames (docs/performance.md): each step
    // makes a smaller file for more time; ISA-L first, then libdeflate, which
    // beats zlib at every size.
    switch (std::clamp(png_level, kFastest, kSmallest)) {
        case 1: return {Deflater::Isal, 2};  // ISA-L's 2 beats its 1 and 3 on both counts
        case 2: return {Deflater::Libdeflate, 1};
        case 3: return {Deflater::Libdeflate, 3};
        case 4: return {Deflater::Libdeflate, 5};
        case 5: return {Deflater::Libdeflate, 6};
        case 6: return {Deflater::Libdeflate, 7};
        case 7: return {Deflater::Libdeflate, 8};
        case 8: return {Deflater::Libdeflate, 10};
        default: return {Deflater::Libdeflate, 12};
    }
}

PngSettings default_png_settings() { return PngSettings::at_level(default_png_level.load(std::memory_order_relaxed)); }

// The number is stored as given; at_level() clamps it when it is read. Calls that have already
// fetched their settings keep them.
void set_default_png_level(int png_level) { default_png_level.store(png_level, std::memory_order_relaxed); }

namespace {

// [SECTION] Rows as PNG scanlines

// One row of opaque pixels as RGB: Cairo's ARGB32 words are B, G, R, A in
// memory. Returns the AND of the row's words (its alpha byte is 0xff exactly
// when every pixel is opaque).
using RgbRow = uint32_t (*)(const uint32_t* in, int width, uint8_t* out);

uint32_t rgb_row_plain(const uint32_t* in, int width, uint8_t* out) {
    uint32_t all = 0xffffffffu;
    for (int x = 0; x < width; ++x) {
        const uint32_t p = in[x];
        all &= p;
        out[0] = static_cast<uint8_t>(p >> 16);
        out[1] = static_cast<uint8_t>(p >> 8);
        out[2] = static_cast<uint8_t>(p);
        out += 3;
    }
    return all;
}

#if defined(__x86_64__) || defined(__i386__)
// The same with SSSE3's byte shuffle, sixteen pixels at a time; the bytes are
// those of rgb_row_plain.
__attribute__((target("ssse3"))) uint32_t rgb_row_ssse3(const uint32_t* in, int width, uint8_t* out) {
    const __m128i pick = _mm_setr_epi8(2, 1, 0, 6, 5, 4, 10, 9, 8, 14, 13, 12, -1, -1, -1, -1);
    __m128i all = _mm_set1_epi32(-1);
    int x = 0;
    for (; x + 16 <= width; x += 16) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + x));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + x + 4));
        const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + x + 8));
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + x + 12));
        all = _mm_and_si128(all, _mm_and_si128(_mm_and_si128(a, b), _mm_and_si128(c, d)));
        const __m128i pa = _mm_shuffle_epi8(a, pick), pb = _mm_shuffle_epi8(b, pick);
        const __m128i pc = _mm_shuffle_epi8(c, pick), pd = _mm_shuffle_epi8(d, pick);
        // 4 x 12 bytes into 3 x 16.
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_or_si128(pa, _mm_slli_si128(pb, 12)));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 16),
                         _mm_or_si128(_mm_srli_si128(pb, 4), _mm_slli_si128(pc, 8)));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 32),
                         _mm_or_si128(_mm_srli_si128(pc, 8), _mm_slli_si128(pd, 4)));
        out += 48;
    }
    alignas(16) uint32_t lanes[4];
    _mm_store_si128(reinterpret_cast<__m128i*>(lanes), all);
    const uint32_t rest = rgb_row_plain(in + x, width - x, out);
    return lanes[0] & lanes[1] & lanes[2] & lanes[3] & rest;
}

// Thirty-two pixels at a time with AVX2: each half of a vector shuffled as
// above, the two 12-byte halves moved together, and 24 bytes stored in a
// 32-byte write whose last 8 the next write overwrites; so it stops where at
// least three pixels are left for the SSSE3 loop to finish. Same bytes.
__attribute__((target("avx2"))) uint32_t rgb_row_avx2(const uint32_t* in, int width, uint8_t* out) {
    const __m256i pick = _mm256_setr_epi8(2, 1, 0, 6, 5, 4, 10, 9, 8, 14, 13, 12, -1, -1, -1, -1,  //
                                          2, 1, 0, 6, 5, 4, 10, 9, 8, 14, 13, 12, -1, -1, -1, -1);
    const __m256i together = _mm256_setr_epi32(0, 1, 2, 4, 5, 6, 3, 7);
    __m256i all = _mm256_set1_epi32(-1);
    int x = 0;
    for (; x + 35 <= width; x += 32) {
        const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in + x));
        const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in + x + 8));
        const __m256i c = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in + x + 16));
        const __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in + x + 24));
        all = _mm256_and_si256(all, _mm256_and_si256(_mm256_and_si256(a, b), _mm256_and_si256(c, d)));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out),
                            _mm256_permutevar8x32_epi32(_mm256_shuffle_epi8(a, pick), together));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + 24),
                            _mm256_permutevar8x32_epi32(_mm256_shuffle_epi8(b, pick), together));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + 48),
                            _mm256_permutevar8x32_epi32(_mm256_shuffle_epi8(c, pick), together));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + 72),
                            _mm256_permutevar8x32_epi32(_mm256_shuffle_epi8(d, pick), together));
        out += 96;
    }
    alignas(32) uint32_t lanes[8];
    _mm256_store_si256(reinterpret_cast<__m256i*>(lanes), all);
    uint32_t done = rgb_row_ssse3(in + x, width - x, out);
    for (uint32_t lane : lanes) done &= lane;
    return done;
}
#endif

// The SIMD row where the processor has it (checked once, at run time: the
// native build runs on any x86-64), else the plain one.
RgbRow pick_rgb_row() {
#if defined(__x86_64__) || defined(__i386__)
    if (__builtin_cpu_supports("avx2")) return rgb_row_avx2;
    if (__builtin_cpu_supports("ssse3")) return rgb_row_ssse3;
#endif
    return rgb_row_plain;
}
const RgbRow rgb_row = pick_rgb_row();

// One row as RGBA, the colours unpremultiplied as a PNG's are (Cairo keeps
// them premultiplied). Returns the AND of the row's words.
uint32_t rgba_row(const uint32_t* in, int width, uint8_t* out) {
    uint32_t all = 0xffffffffu;
    for (int x = 0; x < width; ++x) {
        const uint32_t p = in[x];
        all &= p;
        const uint32_t a = p >> 24;
        uint32_t r = (p >> 16) & 0xff, g = (p >> 8) & 0xff, b = p & 0xff;
        if (a == 0) {
            r = g = b = 0;
        } else if (a != 0xff) {
            r = (r * 255 + a / 2) / a;
            g = (g * 255 + a / 2) / a;
            b = (b * 255 + a / 2) / a;
        }
        out[0] = static_cast<uint8_t>(r);
        out[1] = static_cast<uint8_t>(g);
        out[2] = static_cast<uint8_t>(b);
        out[3] = static_cast<uint8_t>(a);
        out += 4;
    }
    return all;
}

// Rows [y0, y1) of the picture as PNG scanlines (filter byte 0, then RGB or
// RGBA) at `dst`. Returns whether every pixel is opaque; an RGB scanline
// holds only those, so RGB rows are wrong when it returns false.
bool feed_rows(PictureView picture, int y0, int y1, bool rgb, uint8_t* dst) {
    const size_t line = 1 + static_cast<size_t>(picture.width) * (rgb ? 3 : 4);
    uint32_t all = 0xffffffffu;
    for (int y = y0; y < y1; ++y) {
        *dst = 0;  // no filter
        all &= (rgb ? rgb_row : rgba_row)(picture.row(y), picture.width, dst + 1);
        dst += line;
    }
    return (all >> 24) == 0xff;
}

// [SECTION] Bands

// With ISA-L the scanlines are compressed in bands of rows, each alone: a
// fresh dictionary, and byte-aligned at its end (a full flush), so the stream
// is the bands' bytes one after another and a band's bytes are a function of
// its rows only. A band whose scanlines are those of the picture before, in
// the same place, is not compressed again: its bytes are copied (frames of a
// flight: about half the bands do not change from one frame to the next).
// The file is the same however the picture is arrived at.
//
// A band is as many rows as hold this many bytes of Cairo's pixels, so the
// same rows whether the picture goes in as RGB or RGBA: 32 rows of the demo
// panel (1920 pixels wide), chosen by measurement (docs/performance.md).
constexpr size_t kBandBytes = 240 << 10;

int band_rows(int width, int height) {
    return std::max(1, std::min(height, static_cast<int>(kBandBytes / (4 * static_cast<size_t>(width)))));
}

// The final block that ends a stream of bands: empty, fixed codes.
constexpr uint8_t kLastBlock[2] = {0x03, 0x00};
// zlib's header for a deflate stream with a 32 KiB window.
constexpr uint8_t kZlibHead[2] = {0x78, 0x01};

}  // namespace

struct PngWriter::State {
    std::vector<uint8_t> out;
    std::vector<uint8_t> last;  // the picture before, whose bands' bytes may be reused
    std::vector<uint8_t> rows;  // a band of filtered rows (all of them for libdeflate)
    std::vector<uint8_t> isal_level_buf;
    isal_zstream isal{};
    // Indexed by libdeflate level, 0 to 12; each is made at its first use and lives until the
    // destructor.
    libdeflate_compressor* libdeflate[13] = {};
    z_stream zlib{};
    int zlib_level = -1;  // the level zlib's stream was made for; -1 none

    // What the bands of the picture before were, for the next one of its
    // shape (ISA-L only).
    struct Band {
        bool valid = false;          // `lines` holds its scanlines, `last` their bytes
        bool rgb = false;            // RGB scanlines, else RGBA
        uint32_t adler = 1;          // of its scanlines
        size_t at = 0, length = 0;   // its bytes in `last`
        std::vector<uint8_t> lines;  // its scanlines as they were compressed (a buffer for `rows` when not valid)
    };
    struct Shape {
        int width = 0, height = 0, level = -1;
        friend bool operator==(const Shape&, const Shape&) = default;
    };
    Shape shape;  // of the picture before; level -1 none
    std::vector<Band> bands;

    ~State() {
        for (libdeflate_compressor* c : libdeflate)
            if (c) libdeflate_free_compressor(c);
        // deflateEnd may only see a stream that deflateInit2 set up, which is what a level of 0 or
        // more records.
        if (zlib_level >= 0) deflateEnd(&zlib);
    }

    // Room for `more` bytes past `used` in `out`.
    uint8_t* room(size_t used, size_t more) {
        // Growing by at least half keeps repeated small requests from copying the buffer each
        // time: size 1000 with 900 used and 200 wanted becomes 1500. A resize can move the buffer,
        // so pointers taken earlier must be fetched again.
        if (out.size() < used + more) out.resize(std::max(used + more, out.size() + out.size() / 2));
        return out.data() + used;
    }

    void forget() {
        shape = Shape{};
        bands.clear();
    }
};

PngWriter::PngWriter() : state_(std::make_unique<State>()) {}
// Defined here because the unique_ptr needs the complete State to delete it.
PngWriter::~PngWriter() = default;

void PngWriter::forget() { state_->forget(); }

const std::vector<uint8_t>& PngWriter::encode(const PictureView& picture, const PngSettings& settings) {
    State& st = *state_;
    const int width = picture.width, height = picture.height;
    auto fail = [](const char* what) { throw RenderError(std::string("cannot encode PNG: ") + what); };

    // Bands are kept from the second picture of a shape on: a picture
    // written once (render, a check) keeps nothing.
    const bool banded = settings.deflater == Deflater::Isal;
    const State::Shape shape{width, height, banded ? std::clamp(settings.level, 0, ISAL_DEF_MAX_LEVEL) : -1};
    const bool keep = banded && st.shape == shape;
    // Only a finished picture leaves bands to reuse, whatever happens below.
    std::vector<State::Band> bands = std::move(st.bands);
    st.forget();
    if (banded) st.out.swap(st.last);
    bool kept = banded;  // the bands' bytes are in `out` for the next picture

    // The rows go in RGB until a pixel shows through; then the picture starts
    // again as RGBA (the first see-through pixel of a picture that has any is
    // usually in its first row).
    for (bool rgb : {true, false}) {
        const size_t line = 1 + static_cast<size_t>(width) * (rgb ? 3 : 4);
        const size_t raw = line * static_cast<size_t>(height);
        const int band = settings.deflater == Deflater::Libdeflate ? height
                         : banded                                  ? band_rows(width, height)
                                  : std::max(1, std::min(height, static_cast<int>((size_t{128} << 10) / line)));
        if (st.rows.size() < line * static_cast<size_t>(band)) st.rows.resize(line * static_cast<size_t>(band));

        size_t used = kHead;  // bytes of `out` written
        st.room(0, kHead + raw / 8 + 1024);
        bool whole = true;

        switch (settings.deflater) {
            case Deflater::Isal: {
                const int level = shape.level;
                static constexpr uint32_t kLevelBuf[] = {ISAL_DEF_LVL0_DEFAULT, ISAL_DEF_LVL1_DEFAULT,
                                                         ISAL_DEF_LVL2_DEFAULT, ISAL_DEF_LVL3_DEFAULT};
                if (st.isal_level_buf.size() < kLevelBuf[level]) st.isal_level_buf.resize(kLevelBuf[level]);
                const int count = (height + band - 1) / band;
                if (!keep) bands.clear();  // and the scanlines another shape's bands kept
                bands.resize(static_cast<size_t>(count));
                std::memcpy(st.room(used, 2), kZlibHead, 2);
                used += 2;
                uLong adler = 1;
                for (int i = 0; i < count; ++i) {
                    const int y0 = i * band, y1 = std::min(height, y0 + band);
                    const size_t n = line * static_cast<size_t>(y1 - y0);
                    State::Band& b = bands[static_cast<size_t>(i)];
                    if (st.rows.size() < line * static_cast<size_t>(band))
                        st.rows.resize(line * static_cast<size_t>(band));
                    if (!feed_rows(picture, y0, y1, rgb, st.rows.data()) && rgb) {
                        whole = false;
                        break;
                    }
                    if (keep && b.valid && b.rgb == rgb && std::memcmp(st.rows.data(), b.lines.data(), n) == 0) {
                        // The same scanlines as the picture before: the same bytes.
                        std::memcpy(st.room(used, b.length), st.last.data() + b.at, b.length);
                    } else {
                        // Stored blocks at worst, and the flush's empty block.
                        const size_t bound = n + 5 * (n / 65535 + 1) + 64;
                        isal_deflate_stateless_init(&st.isal);
                        st.isal.level = static_cast<uint32_t>(level);
                        st.isal.level_buf = level ? st.isal_level_buf.data() : nullptr;
                        st.isal.level_buf_size = level ? kLevelBuf[level] : 0;
                        st.isal.gzip_flag = IGZIP_DEFLATE;
                        st.isal.flush = FULL_FLUSH;
                        st.isal.end_of_stream = 0;
                        st.isal.next_in = st.rows.data();
                        st.isal.avail_in = static_cast<uint32_t>(n);
                        st.isal.next_out = st.room(used, bound);
                        st.isal.avail_out = static_cast<uint32_t>(bound);
                        if (isal_deflate_stateless(&st.isal) != COMP_OK) fail("the deflate encoder failed");
                        b.valid = keep;
                        b.rgb = rgb;
                        b.adler = libdeflate_adler32(1, st.rows.data(), n);
                        b.length = bound - st.isal.avail_out;
                        // The band keeps its scanlines; its old buffer takes the next band's.
                        if (keep) b.lines.swap(st.rows);
                    }
                    b.at = used;
                    used += b.length;
                    adler = adler32_combine(adler, b.adler, static_cast<z_off_t>(n));
                }
                if (!whole) break;
                uint8_t* end = st.room(used, 6);
                std::memcpy(end, kLastBlock, 2);
                put32(end + 2, static_cast<uint32_t>(adler));
                used += 6;
                break;
            }
            case Deflater::Libdeflate: {
                const int level = std::clamp(settings.level, 0, 12);
                if (!st.libdeflate[level] && !(st.libdeflate[level] = libdeflate_alloc_compressor(level)))
                    fail("out of memory");
                if (!feed_rows(picture, 0, height, rgb, st.rows.data()) && rgb) {
                    whole = false;
                    break;
                }
                const size_t bound = libdeflate_zlib_compress_bound(st.libdeflate[level], raw);
                uint8_t* to = st.room(used, bound);
                const size_t n = libdeflate_zlib_compress(st.libdeflate[level], st.rows.data(), raw, to, bound);
                if (n == 0) fail("the deflate encoder failed");
                used += n;
                break;
            }
            case Deflater::Zlib: {
                const int level = std::clamp(settings.level, 0, 9);
                if (st.zlib_level != level) {
                    if (st.zlib_level >= 0) deflateEnd(&st.zlib);
                    st.zlib = z_stream{};
                    st.zlib_level = -1;
                    if (deflateInit2(&st.zlib, level, Z_DEFLATED, 15, 8, Z_DEFAULT_STRATEGY) != Z_OK)
                        fail("out of memory");
                    st.zlib_level = level;
                } else if (deflateReset(&st.zlib) != Z_OK) {
                    fail("the deflate encoder failed");
                }
                for (int y = 0; y < height && whole; y += band) {
                    const int y1 = std::min(height, y + band);
                    if (!feed_rows(picture, y, y1, rgb, st.rows.data()) && rgb) {
                        whole = false;
                        break;
                    }
                    st.zlib.next_in = st.rows.data();
                    st.zlib.avail_in = static_cast<uInt>(line * static_cast<size_t>(y1 - y));
                    const int flush = y1 == height ? Z_FINISH : Z_NO_FLUSH;
                    int rc;
                    do {
                        st.zlib.next_out = st.room(used, std::max<size_t>(st.zlib.avail_in + 1024, size_t{64} << 10));
                        st.zlib.avail_out = static_cast<uInt>(std::min<size_t>(st.out.size() - used, UINT32_MAX));
                        const uInt before = st.zlib.avail_out;
                        rc = deflate(&st.zlib, flush);
                        if (rc == Z_STREAM_ERROR) fail("the deflate encoder failed");
                        used += before - st.zlib.avail_out;
                    } while (st.zlib.avail_in > 0 || (flush == Z_FINISH && rc != Z_STREAM_END));
                }
                break;
            }
        }
        if (!whole) continue;  // again as RGBA

        // The header, the data's chunk(s), the end.
        uint8_t* o = st.out.data();
        std::memcpy(o, kSignature, 8);
        put32(o + 8, 13);
        std::memcpy(o + 12, "IHDR", 4);
        put32(o + 16, static_cast<uint32_t>(width));
        put32(o + 20, static_cast<uint32_t>(height));
        o[24] = 8;                  // bits per channel
        o[25] = rgb ? 2 : 6;        // colour type: RGB or RGBA
        o[26] = o[27] = o[28] = 0;  // deflate, adaptive filtering's method (every row filter 0), no interlace
        put32(o + 29, chunk_crc(o + 12, 17));
        const size_t stream = used - kHead;
        if (stream + 12 > kMaxChunk) {
            // Split into chunks of at most kMaxChunk bytes: a second buffer,
            // where the bands' bytes are no longer found.
            std::vector<uint8_t> split(o, o + 33);
            for (size_t at = 0; at < stream; at += kMaxChunk) {
                const size_t n = std::min(kMaxChunk, stream - at);
                const size_t c = split.size();
                split.resize(c + 12 + n);
                put32(split.data() + c, static_cast<uint32_t>(n));
                std::memcpy(split.data() + c + 4, "IDAT", 4);
                std::memcpy(split.data() + c + 8, st.out.data() + kHead + at, n);
                put32(split.data() + c + 8 + n, chunk_crc(split.data() + c + 4, n + 4));
            }
            st.out.swap(split);
            used = st.out.size();
            kept = false;
        } else {
            put32(o + 33, static_cast<uint32_t>(stream));
            std::memcpy(o + 37, "IDAT", 4);
            uint8_t* crc = st.room(used, 4);
            put32(crc, chunk_crc(st.out.data() + 37, stream + 4));
            used += 4;
        }
        static constexpr uint8_t kEnd[12] = {0, 0, 0, 0, 'I', 'E', 'N', 'D', 0xae, 0x42, 0x60, 0x82};
        std::memcpy(st.room(used, 12), kEnd, 12);
        used += 12;
        st.out.resize(used);
        if (kept) {
            st.bands = std::move(bands);
            st.shape = shape;
        }
        return st.out;
    }
    throw RenderError("cannot encode PNG");  // not reached: RGBA holds every pixel
}

namespace {
// One writer per thread lets threads encode at once without a lock, each reusing its own buffers.
PngWriter& thread_writer() {
    thread_local PngWriter writer;
    return writer;
}
}  // namespace

std::vector<uint8_t> Image::png() const { return png(default_png_settings()); }

std::vector<uint8_t> Image::png(const PngSettings& settings) const {
    return thread_writer().encode(pixels(), settings);
}

void Image::write_png(const std::string& path) const { write_png(path, default_png_settings()); }

void Image::write_png(const std::string& path, const PngSettings& settings) const {
    try {
        write_output_bytes(path, thread_writer().encode(pixels(), settings));
    } catch (const FileError& e) {
        throw RenderError(e.what());
    }
}

}  // namespace wex
