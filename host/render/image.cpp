// host/render/image.cpp — a rendered picture, and its PNG encoder.
#include "host/render/image.h"

#include "host/render/files.h"

#include <isa-l/crc.h>
#include <isa-l/igzip_lib.h>
#include <libdeflate.h>
#include <zlib.h>

#include <algorithm>
#include <atomic>
#include <climits>
#include <cstdint>
#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>

namespace wex {

// Both sides must lie in 1 to 32767, the largest side a cairo image surface takes. The check comes
// before any allocation, so zero or negative sizes never reach cairo.
Image::Image(int width, int height) : width_(width), height_(height) {
    if (width <= 0 || height <= 0 || width > 32767 || height > 32767)
        throw RenderError("cannot make a picture of " + std::to_string(width) + "x" + std::to_string(height) + " pixels");
    surface_.reset(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
    // Cairo hands back an error surface rather than a null pointer when it cannot make one, so the
    // status is the only sign of failure.
    if (cairo_surface_status(surface_.get()) != CAIRO_STATUS_SUCCESS)
        throw RenderError(std::string("cannot make a picture: ") + cairo_status_to_string(cairo_surface_status(surface_.get())));
}

// The caller keeps x and y inside the picture: nothing here checks them. The result is one pixel
// as alpha, red, green, blue from the top byte down, with the premultiplication undone.
uint32_t Image::argb(int x, int y) const {
    cairo_surface_flush(surface_.get());
    const unsigned char* data = cairo_image_surface_get_data(surface_.get());
    const int stride = cairo_image_surface_get_stride(surface_.get());
    uint32_t p;
    // Rows are found by the stride cairo reports, not by the width. Copying the four bytes reads
    // the pixel as a native 32-bit word, so alpha is the top byte on any byte order.
    std::memcpy(&p, data + static_cast<size_t>(y) * stride + 4 * static_cast<size_t>(x), 4);
    const uint32_t a = p >> 24;
    // A fully transparent pixel has no colour to recover, and the division below would be by zero.
    if (a == 0) return 0;
    // Adding half of alpha rounds to nearest: colour 64 at alpha 128 gives (16320 + 64) / 128 =
    // 128. The cap matters when a stored colour exceeds its alpha: 200 at alpha 128 would come to
    // 398.
    auto unpremultiply = [a](uint32_t c) { return std::min<uint32_t>(255, (c * 255 + a / 2) / a); };
    return a << 24 | unpremultiply((p >> 16) & 0xff) << 16 | unpremultiply((p >> 8) & 0xff) << 8 | unpremultiply(p & 0xff);
}

// The pixels stay as cairo stores them, premultiplied and in native byte order, unlike those of
// argb() and the PNG. Only 4 * width bytes of each row are taken, so the result is width * height
// * 4 long whatever the stride.
std::vector<uint8_t> Image::bytes() const {
    cairo_surface_flush(surface_.get());
    const unsigned char* data = cairo_image_surface_get_data(surface_.get());
    const int stride = cairo_image_surface_get_stride(surface_.get());
    std::vector<uint8_t> out;
    out.reserve(static_cast<size_t>(width_) * height_ * 4);
    for (int y = 0; y < height_; ++y) out.insert(out.end(), data + static_cast<size_t>(y) * stride, data + static_cast<size_t>(y) * stride + 4 * width_);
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

// Working memory kept from one encode to the next, so a run of frames reuses buffers and
// compressors. It serves one encode at a time. While encoding, the size of `out` is room
// available, and a separate count tells how much is filled.
struct PngWriter::State {
    std::vector<uint8_t> out;
    std::vector<uint8_t> rows;  // a band of filtered rows (all of them for libdeflate)
    std::vector<uint8_t> isal_level_buf;
    isal_zstream isal{};
    // Indexed by libdeflate level, 0 to 12; each is made at its first use and lives until the
    // destructor.
    libdeflate_compressor* libdeflate[13] = {};
    z_stream zlib{};
    int zlib_level = -1;  // the level zlib's stream was made for; -1 none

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
};

PngWriter::PngWriter() : state_(std::make_unique<State>()) {}
// Defined here because the unique_ptr needs the complete State to delete it.
PngWriter::~PngWriter() = default;

namespace {

// Rows [y0, y1) of the picture as PNG scanlines (filter byte 0, then RGB or
// RGBA, unpremultiplied) at `dst`. Returns false, having stopped, at the first
// pixel an RGB scanline cannot hold.
bool feed_rows(const unsigned char* data, int stride, int width, int y0, int y1, bool rgb, uint8_t* dst) {
    // The caller provides (y1 - y0) rows of space at `dst`, each one filter byte plus 3 or 4 bytes
    // a pixel.
    for (int y = y0; y < y1; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(data + static_cast<size_t>(y) * stride);
        *dst++ = 0;  // no filter
        if (rgb) {
            // ANDing all the pixels of a row leaves 0xff in the top byte only if every alpha was
            // 0xff; alphas 0xff and 0x80 leave 0x80. That costs one test per row instead of a
            // branch per pixel.
            uint32_t all = 0xffffffffu;
            for (int x = 0; x < width; ++x) {
                const uint32_t p = row[x];
                all &= p;
                dst[0] = static_cast<uint8_t>(p >> 16);
                dst[1] = static_cast<uint8_t>(p >> 8);
                dst[2] = static_cast<uint8_t>(p);
                dst += 3;
            }
            // By now the row has been written without its alpha, so on false the contents of `dst`
            // are useless and the caller must drop them.
            if ((all >> 24) != 0xff) return false;
            continue;
        }
        for (int x = 0; x < width; ++x) {
            const uint32_t p = row[x];
            const uint32_t a = p >> 24;
            uint32_t r = (p >> 16) & 0xff, g = (p >> 8) & 0xff, b = p & 0xff;
            // Cairo keeps colours premultiplied; a PNG's are not.
            if (a == 0) {
                r = g = b = 0;
            } else if (a != 0xff) {
                // The same rounding as in Image::argb(). A colour no greater than its alpha cannot
                // pass 255: 128 at alpha 128 gives 32704 / 128 = 255. Opaque pixels skip the
                // divisions, as they would not change.
                r = (r * 255 + a / 2) / a;
                g = (g * 255 + a / 2) / a;
                b = (b * 255 + a / 2) / a;
            }
            dst[0] = static_cast<uint8_t>(r);
            dst[1] = static_cast<uint8_t>(g);
            dst[2] = static_cast<uint8_t>(b);
            dst[3] = static_cast<uint8_t>(a);
            dst += 4;
        }
    }
    return true;
}

}  // namespace

// The returned bytes live in this writer's own buffer and last until its next encode, so a caller
// who wants to keep them copies them.
const std::vector<uint8_t>& PngWriter::encode(const Image& image, const PngSettings& settings) {
    State& st = *state_;
    cairo_surface_t* surface = image.surface();
    // Pending drawing must reach the pixels before they are read directly.
    cairo_surface_flush(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const int width = image.width(), height = image.height();

    // The rows go in RGB until a pixel shows through; then the picture starts
    // again as RGBA (the first see-through pixel of a picture that has any is
    // usually in its first row).
    for (bool rgb : {true, false}) {
        // One filter byte and then the pixels: a width of 1000 gives 3001 bytes in RGB and 4001 in
        // RGBA.
        const size_t line = 1 + static_cast<size_t>(width) * (rgb ? 3 : 4);
        const size_t raw = line * static_cast<size_t>(height);
        // Bands of rows small enough to stay in cache; libdeflate takes the
        // whole picture at once.
        const int band = settings.deflater == Deflater::Libdeflate
                             ? height
                             : std::max(1, std::min(height, static_cast<int>((size_t{128} << 10) / line)));
        // For the streaming encoders a band is as many whole rows as fit in 128 KiB: at 3001 bytes
        // a row, 43. The buffer only grows, so a smaller picture reuses a larger one's.
        if (st.rows.size() < line * static_cast<size_t>(band)) st.rows.resize(line * static_cast<size_t>(band));

        // The first kHead bytes are left blank until the compressed length and the colour type are
        // known. Starting here again on the RGBA pass overwrites whatever the RGB pass left.
        size_t used = kHead;  // bytes of `out` written
        // Only a first guess at the compressed size; the encoders ask for more as they go.
        st.room(0, kHead + raw / 8 + 1024);
        bool whole = true;
        auto fail = [](const char* what) { throw RenderError(std::string("cannot encode PNG: ") + what); };

        switch (settings.deflater) {
            case Deflater::Isal: {
                const int level = std::clamp(settings.level, 0, ISAL_DEF_MAX_LEVEL);
                static constexpr uint32_t kLevelBuf[] = {ISAL_DEF_LVL0_DEFAULT, ISAL_DEF_LVL1_DEFAULT, ISAL_DEF_LVL2_DEFAULT,
                                                         ISAL_DEF_LVL3_DEFAULT};
                if (st.isal_level_buf.size() < kLevelBuf[level]) st.isal_level_buf.resize(kLevelBuf[level]);
                // This resets every field to its default, including anything left by an abandoned
                // RGB pass, so the settings below must follow it.
                isal_deflate_init(&st.isal);
                st.isal.level = static_cast<uint32_t>(level);
                st.isal.level_buf = level ? st.isal_level_buf.data() : nullptr;
                st.isal.level_buf_size = level ? kLevelBuf[level] : 0;
                // An IDAT stream needs the zlib header and checksum, not bare deflate.
                st.isal.gzip_flag = IGZIP_ZLIB;
                st.isal.flush = NO_FLUSH;
                for (int y = 0; y < height && whole; y += band) {
                    const int y1 = std::min(height, y + band);
                    if (!feed_rows(data, stride, width, y, y1, rgb, st.rows.data())) {
                        whole = false;
                        break;
                    }
                    st.isal.next_in = st.rows.data();
                    st.isal.avail_in = static_cast<uint32_t>(line * static_cast<size_t>(y1 - y));
                    // Only the last band closes the stream. With 100 rows in bands of 43 that is
                    // the third, rows 86 to 99.
                    st.isal.end_of_stream = y1 == height;
                    // One call may stop with input left or output full. The last band also loops
                    // until the encoder reaches its end state, or the closing bytes would be lost.
                    do {
                        const size_t more = std::max<size_t>(st.isal.avail_in + 1024, size_t{64} << 10);
                        // Set afresh each round, because making room may have moved `out`.
                        st.isal.next_out = st.room(used, more);
                        st.isal.avail_out = static_cast<uint32_t>(std::min<size_t>(st.out.size() - used, UINT32_MAX));
                        const uint32_t before = st.isal.avail_out;
                        if (isal_deflate(&st.isal) != COMP_OK) fail("the deflate encoder failed");
                        used += before - st.isal.avail_out;
                    } while (st.isal.avail_in > 0 || (st.isal.end_of_stream && st.isal.internal_state.state != ZSTATE_END));
                }
                break;
            }
            case Deflater::Libdeflate: {
                const int level = std::clamp(settings.level, 0, 12);
                if (!st.libdeflate[level] && !(st.libdeflate[level] = libdeflate_alloc_compressor(level))) fail("out of memory");
                if (!feed_rows(data, stride, width, 0, height, rgb, st.rows.data())) {
                    whole = false;
                    break;
                }
                // With room for the worst case, the compressor cannot run short of space, and a
                // single call is enough.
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
                    // Cleared before the new stream is made, so that if deflateInit2 fails neither
                    // the destructor nor a later encode ends a stream that does not exist.
                    st.zlib_level = -1;
                    if (deflateInit2(&st.zlib, level, Z_DEFLATED, 15, 8, Z_DEFAULT_STRATEGY) != Z_OK) fail("out of memory");
                    st.zlib_level = level;
                } else if (deflateReset(&st.zlib) != Z_OK) {
                    fail("the deflate encoder failed");
                }
                for (int y = 0; y < height && whole; y += band) {
                    const int y1 = std::min(height, y + band);
                    if (!feed_rows(data, stride, width, y, y1, rgb, st.rows.data())) {
                        whole = false;
                        break;
                    }
                    st.zlib.next_in = st.rows.data();
                    st.zlib.avail_in = static_cast<uInt>(line * static_cast<size_t>(y1 - y));
                    // Z_FINISH goes with the last band only; the loop then runs until
                    // Z_STREAM_END, which says the checksum is out too.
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
        o[24] = 8;                // bits per channel
        o[25] = rgb ? 2 : 6;      // colour type: RGB or RGBA
        o[26] = o[27] = o[28] = 0;  // deflate, adaptive filtering's method (every row filter 0), no interlace
        // A chunk's check covers its type and data but not its length: 4 + 13 = 17 bytes from
        // offset 12, stored at 29.
        put32(o + 29, chunk_crc(o + 12, 17));
        const size_t stream = used - kHead;
        if (stream + 12 > kMaxChunk) {
            // Split into chunks of at most kMaxChunk bytes: a second buffer.
            std::vector<uint8_t> split(o, o + 33);
            // A stream of 2.5 GiB becomes chunks of 1, 1 and 0.5 GiB. Readers join the IDAT data
            // again, so the cuts may fall anywhere in the stream.
            for (size_t at = 0; at < stream; at += kMaxChunk) {
                const size_t n = std::min(kMaxChunk, stream - at);
                // An offset rather than a pointer, since the resize below can move the buffer.
                const size_t c = split.size();
                split.resize(c + 12 + n);
                put32(split.data() + c, static_cast<uint32_t>(n));
                std::memcpy(split.data() + c + 4, "IDAT", 4);
                std::memcpy(split.data() + c + 8, st.out.data() + kHead + at, n);
                put32(split.data() + c + 8 + n, chunk_crc(split.data() + c + 4, n + 4));
            }
            // From here `o` no longer points into `st.out`.
            st.out.swap(split);
            used = st.out.size();
        } else {
            put32(o + 33, static_cast<uint32_t>(stream));
            std::memcpy(o + 37, "IDAT", 4);
            uint8_t* crc = st.room(used, 4);
            // The data is addressed through `st.out` again because the call to room() may have
            // moved it. The check starts at the type, offset 37, and covers 4 bytes more than the
            // stream.
            put32(crc, chunk_crc(st.out.data() + 37, stream + 4));
            used += 4;
        }
        // IEND has no data, so the whole chunk, its check included, is constant.
        static constexpr uint8_t kEnd[12] = {0, 0, 0, 0, 'I', 'E', 'N', 'D', 0xae, 0x42, 0x60, 0x82};
        std::memcpy(st.room(used, 12), kEnd, 12);
        used += 12;
        // Cuts off the spare room, so the vector's size is the file's size.
        st.out.resize(used);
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

// Returning by value copies the bytes out of the thread's writer, so the next encode cannot change
// them.
std::vector<uint8_t> Image::png(const PngSettings& settings) const { return thread_writer().encode(*this, settings); }

void Image::write_png(const std::string& path) const { write_png(path, default_png_settings()); }

void Image::write_png(const std::string& path, const PngSettings& settings) const {
    try {
        // The writer's buffer is passed on without a copy, which holds because it is written
        // before this thread encodes again.
        write_output_bytes(path, thread_writer().encode(*this, settings));
    } catch (const FileError& e) {
        // File failures become RenderError with the same text, so a caller handles one type for
        // both encoding and writing.
        throw RenderError(e.what());
    }
}

}  // namespace wex
