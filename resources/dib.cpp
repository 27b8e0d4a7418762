// resources/dib.cpp — DIB encoding and bounds-checked decoding.
#include "resources/dib.h"

#include <algorithm>
#include <cstring>
#include <limits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace wex {
namespace {

constexpr uint32_t kInfoHeaderSize = 40;
constexpr uint32_t kFileHeaderSize = 14;
// Far beyond any gauge picture; keeps a damaged header from asking for gigabytes.
constexpr int64_t kMaxPixels = int64_t{1} << 26;
// Applied on top of the pixel cap when reading: a 16384 by 16384 picture passes this test but has
// 2^28 pixels, four times kMaxPixels, so decode_header needs both tests.
constexpr int32_t kMaxSide = 16384;

// BITMAPINFOHEADER and its later versions (the V2 and V3 masks, V4, V5); any
// other size is not a Windows DIB header.
bool is_info_header_size(uint32_t size) {
    return size == kInfoHeaderSize || size == 52 || size == 56 || size == 108 || size == 124;
}

// Low byte first, whatever the host's byte order; bits above the low 16 are dropped. put32 builds
// on it, so 40 comes out as the bytes 28 00 00 00 in hex.
void put16(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}
void put32(std::vector<uint8_t>& out, uint32_t v) {
    put16(out, v & 0xffff);
    put16(out, v >> 16);
}

// A little-endian view of the input that throws DibError instead of reading past the end. It owns
// nothing: the data and the string passed as `what` must both outlive it.
class Reader {
public:
    Reader(std::span<const uint8_t> data, const std::string& what) : data_(data), what_(what) {}

    [[noreturn]] void fail(const std::string& reason) const { throw DibError(what_ + ": " + reason); }

    // The offset is tested first so that the subtraction cannot wrap, and no sum is formed that
    // could overflow. With 10 bytes of data, offset 8 and length 4 fail because 4 is more than the
    // 2 left.
    void need(size_t offset, size_t length, const char* field) const {
        if (offset > data_.size() || length > data_.size() - offset)
            fail(std::string("truncated: ") + field + " needs " + std::to_string(length) + " bytes at offset " +
                 std::to_string(offset) + ", the data has " + std::to_string(data_.size()));
    }
    uint32_t u16(size_t offset, const char* field) const {
        need(offset, 2, field);
        return data_[offset] | data_[offset + 1] << 8;
    }
    uint32_t u32(size_t offset, const char* field) const {
        need(offset, 4, field);
        return static_cast<uint32_t>(data_[offset]) | static_cast<uint32_t>(data_[offset + 1]) << 8 |
               static_cast<uint32_t>(data_[offset + 2]) << 16 | static_cast<uint32_t>(data_[offset + 3]) << 24;
    }
    // The stored bits are reinterpreted as signed, which is how a top-down picture's negative
    // height comes through.
    int32_t i32(size_t offset, const char* field) const { return static_cast<int32_t>(u32(offset, field)); }
    // Unchecked, to keep the pixel and palette loops cheap. A call to need() covering the whole
    // range has to come first, as find_rows does for the palette and the rows.
    uint8_t u8(size_t offset) const { return data_[offset]; }
    size_t size() const { return data_.size(); }

private:
    std::span<const uint8_t> data_;
    const std::string& what_;
};

// Runs before anything is written, so encode_dib can index the palette, indices and rgb without
// further tests. A failure throws and leaves no partial output.
void check_shape(const Dib& dib) {
    if (dib.bits_per_pixel != 8 && dib.bits_per_pixel != 24)
        throw DibError("only 8 and 24 bits per pixel are written, not " + std::to_string(dib.bits_per_pixel));
    // The product is taken in 64 bits, since two large int sides would overflow before the
    // comparison.
    if (dib.width <= 0 || dib.height <= 0 || int64_t{dib.width} * dib.height > kMaxPixels)
        throw DibError("bad picture size " + std::to_string(dib.width) + "x" + std::to_string(dib.height));
    const size_t pixels = static_cast<size_t>(dib.width) * dib.height;
    if (dib.bits_per_pixel == 8) {
        if (dib.palette.empty() || dib.palette.size() > 256)
            throw DibError("an 8-bit picture needs 1 to 256 palette entries, not " +
                           std::to_string(dib.palette.size()));
        if (dib.indices.size() != pixels) throw DibError("pixel count does not match the size");
        // The decoders reject such an index too, so a picture that got past here with one could
        // not be read back.
        for (uint8_t i : dib.indices)
            if (i >= dib.palette.size()) throw DibError("a pixel's index lies beyond the palette");
    } else if (dib.rgb.size() != pixels) {
        throw DibError("pixel count does not match the size");
    }
}

}  // namespace

// Rows are padded to a multiple of four bytes. Five 24-bit pixels are 120 bits: (120 + 31) / 32 =
// 4 words, so 16 bytes for 15 bytes of colour. Widening the width first keeps the multiplication
// out of int.
size_t dib_stride(int width, int bits_per_pixel) { return (static_cast<size_t>(width) * bits_per_pixel + 31) / 32 * 4; }

// Writes header, palette and rows in that order with no gaps, which is the layout the readers
// assume when they are given a pixel offset of 0.
std::vector<uint8_t> encode_dib(const Dib& dib) {
    check_shape(dib);
    const size_t stride = dib_stride(dib.width, dib.bits_per_pixel);
    // Stays 0 for 24-bit pictures, so the palette loop, the reserve and the header's colour count
    // all need no separate case.
    const uint32_t colours = dib.bits_per_pixel == 8 ? static_cast<uint32_t>(dib.palette.size()) : 0;
    std::vector<uint8_t> out;
    out.reserve(kInfoHeaderSize + colours * 4 + stride * dib.height);

    put32(out, kInfoHeaderSize);
    put32(out, static_cast<uint32_t>(dib.width));
    put32(out, static_cast<uint32_t>(dib.height));  // positive: rows bottom-up
    put16(out, 1);                                  // planes
    put16(out, static_cast<uint32_t>(dib.bits_per_pixel));
    put32(out, 0);  // BI_RGB
    put32(out, static_cast<uint32_t>(stride * dib.height));
    // Pixels per metre: 72 / 0.0254 is 2834.6, rounded up.
    put32(out, 2835);  // 72 dpi
    put32(out, 2835);
    put32(out, colours);
    put32(out, 0);

    for (uint32_t i = 0; i < colours; ++i) {
        const Rgb& c = dib.palette[i];
        // Palette entries are stored blue, green, red and a zero byte; find_rows reverses the same
        // order when reading.
        out.insert(out.end(), {c.b, c.g, c.r, 0});
    }
    // The picture in memory has its top row first, so walking backwards gives the bottom-up order
    // that the positive height announces.
    for (int row = dib.height - 1; row >= 0; --row) {
        const size_t start = out.size();
        const size_t first = static_cast<size_t>(row) * dib.width;
        if (dib.bits_per_pixel == 8) {
            out.insert(out.end(), dib.indices.begin() + first, dib.indices.begin() + first + dib.width);
        } else {
            for (int x = 0; x < dib.width; ++x) {
                const Rgb& c = dib.rgb[first + x];
                out.insert(out.end(), {c.b, c.g, c.r});
            }
        }
        // Fills the row up to the stride with zeros. It is measured from the row's own start, so
        // it works for both depths: a 5-pixel 8-bit row grows from 5 bytes to 8.
        out.resize(start + stride, 0);
    }
    return out;
}

// Puts the 14-byte file header in front of the bytes from encode_dib, which also does the
// checking.
std::vector<uint8_t> encode_bmp_file(const Dib& dib) {
    const std::vector<uint8_t> packed = encode_dib(dib);
    const uint32_t colours = dib.bits_per_pixel == 8 ? static_cast<uint32_t>(dib.palette.size()) : 0;
    std::vector<uint8_t> out;
    out.reserve(kFileHeaderSize + packed.size());
    out.push_back('B');
    out.push_back('M');
    put32(out, static_cast<uint32_t>(kFileHeaderSize + packed.size()));
    put32(out, 0);
    // Counted from the start of the file: 54 for a 24-bit picture, 14 + 40 + 1024 = 1078 for one
    // with 256 colours.
    put32(out, kFileHeaderSize + kInfoHeaderSize + colours * 4);
    out.insert(out.end(), packed.begin(), packed.end());
    return out;
}

namespace {

// Shared by both readers: `pixels_at` is where the rows start, relative to the
// start of the DIB header, or 0 to take them right after the palette.
// The header's fields, checked; `colours` is the header's palette count.
void decode_header(const Reader& in, Dib& dib, uint32_t& colours) {
    dib.header_size = in.u32(0, "header size");
    if (dib.header_size < kInfoHeaderSize)
        in.fail("header size " + std::to_string(dib.header_size) + "; a BITMAPINFOHEADER has at least 40 bytes");
    // The smallest size is tested before this and the exact sizes after it. Once it passes, at
    // least 40 bytes are present, so none of the fixed-offset reads below can run out of data.
    in.need(0, dib.header_size, "bitmap header");
    if (!is_info_header_size(dib.header_size))
        in.fail("header size " + std::to_string(dib.header_size) +
                " is not a BITMAPINFOHEADER's (40, 52, 56, 108 or 124)");
    const int32_t width = in.i32(4, "width");
    const int32_t height = in.i32(8, "height");
    const uint32_t planes = in.u16(12, "planes");
    const uint32_t bits = in.u16(14, "bit count");
    const uint32_t compression = in.u32(16, "compression");
    // Handed back as stored. Zero means a full palette at 8 bits and no palette at 24, and the
    // callers settle that, along with the limit of 256.
    colours = in.u32(32, "colours used");

    if (planes != 1) in.fail("planes is " + std::to_string(planes) + ", not 1");
    if (bits != 8 && bits != 24) in.fail(std::to_string(bits) + " bits per pixel; only 8 and 24 are read");
    if (compression != 0) in.fail("compressed (method " + std::to_string(compression) + "); only BI_RGB is read");
    // This value has no positive counterpart in 32 bits, so the negation below would overflow; it
    // must be refused first.
    if (height == std::numeric_limits<int32_t>::min()) in.fail("bad height " + std::to_string(height));
    if (width <= 0 || height == 0) in.fail("bad size " + std::to_string(width) + "x" + std::to_string(height));
    dib.width = width;
    // The sign is lost here. find_rows reads the field again to learn the row order.
    dib.height = height > 0 ? height : -height;
    if (dib.width > kMaxSide || dib.height > kMaxSide)
        in.fail("bad size " + std::to_string(width) + "x" + std::to_string(height) + ": too large, at most " +
                std::to_string(kMaxSide) + " pixels a side");
    if (int64_t{dib.width} * dib.height > kMaxPixels) in.fail("picture too large");
    dib.bits_per_pixel = static_cast<int>(bits);
}

// Where a DIB's rows are, with its header and palette read and checked.
struct Rows {
    Dib dib;            // shape and palette; no pixels
    size_t offset = 0;  // of the first stored row
    size_t stride = 0;  // bytes per stored row
    bool bottom_up = true;

    // Turns a row counted from the top of the picture into its place in the data. In a bottom-up
    // picture of height 3, y = 0 gives offset + 2 * stride and y = 2 gives offset.
    size_t stored(int y) const { return offset + stride * static_cast<size_t>(bottom_up ? dib.height - 1 - y : y); }
};

// Every check on where the palette and rows lie happens here. After it returns, the decoders may
// read any byte of any row without testing bounds again.
Rows find_rows(const Reader& in, size_t pixels_at) {
    Rows r;
    Dib& dib = r.dib;
    uint32_t colours = 0;
    decode_header(in, dib, colours);
    r.bottom_up = in.i32(8, "height") > 0;
    const uint32_t bits = static_cast<uint32_t>(dib.bits_per_pixel);
    size_t offset = dib.header_size;
    if (bits == 8) {
        if (colours == 0) colours = 256;
        // Must precede the multiplication by 4, which is done in 32 bits and could wrap to a small
        // number for a huge count.
        if (colours > 256) in.fail("palette of " + std::to_string(colours) + " colours; at most 256");
        in.need(offset, colours * 4, "palette");
        dib.palette.resize(colours);
        // The offset advances with the entries and so ends just past the palette, where the rows
        // start unless the caller names another place.
        for (uint32_t i = 0; i < colours; ++i, offset += 4)
            dib.palette[i] = Rgb{in.u8(offset + 2), in.u8(offset + 1), in.u8(offset)};
    } else if (colours != 0) {
        // A true-colour DIB may carry a palette as a hint; the rows follow it.
        if (colours > 256) in.fail("palette of " + std::to_string(colours) + " colours; at most 256");
        in.need(offset, colours * 4, "palette");
        offset += colours * 4;
    }
    // A gap between the palette and the rows is accepted; only an offset that reaches back into
    // them is refused.
    if (pixels_at != 0) {
        if (pixels_at < offset) in.fail("pixel data overlaps the header or palette");
        offset = pixels_at;
    }
    r.offset = offset;
    r.stride = dib_stride(dib.width, dib.bits_per_pixel);
    // Covers all rows at once, padding of the last one included.
    in.need(offset, r.stride * dib.height, "pixel rows");
    return r;
}

[[noreturn]] void bad_index(const Reader& in, int x, int y, uint8_t index, size_t colours) {
    in.fail("pixel (" + std::to_string(x) + "," + std::to_string(y) + ") uses colour " + std::to_string(index) +
            " of a " + std::to_string(colours) + "-colour palette");
}

Dib decode(std::span<const uint8_t> data, size_t pixels_at, const std::string& what) {
    Reader in(data, what);
    Rows r = find_rows(in, pixels_at);
    // The palette's storage moves out, but the height left in r.dib is still readable, and
    // r.stored() in the loop below depends on it.
    Dib dib = std::move(r.dib);
    const uint32_t bits = static_cast<uint32_t>(dib.bits_per_pixel);
    const size_t pixels = static_cast<size_t>(dib.width) * dib.height;
    if (bits == 8) dib.indices.resize(pixels);
    else dib.rgb.resize(pixels);
    for (int y = 0; y < dib.height; ++y) {
        // Rows are visited from the top of the picture whatever their stored order, so the result
        // is always top-down.
        const size_t row = r.stored(y);
        const size_t first = static_cast<size_t>(y) * dib.width;
        for (int x = 0; x < dib.width; ++x) {
            if (bits == 8) {
                const uint8_t index = in.u8(row + x);
                if (index >= dib.palette.size()) bad_index(in, x, y, index, dib.palette.size());
                dib.indices[first + x] = index;
            } else {
                const size_t p = row + 3 * static_cast<size_t>(x);
                dib.rgb[first + x] = Rgb{in.u8(p + 2), in.u8(p + 1), in.u8(p)};
            }
        }
    }
    return dib;
}

// The largest of n bytes, sixteen at a time where SSE2 is there.
uint8_t largest(const uint8_t* p, size_t n) {
    size_t i = 0;
    uint8_t top = 0;
#if defined(__SSE2__)
    __m128i m = _mm_setzero_si128();
    // Unaligned loads, because a row can start at any address. The store below is the aligned kind
    // and relies on the alignas of `lanes`.
    for (; i + 16 <= n; i += 16) m = _mm_max_epu8(m, _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i)));
    alignas(16) uint8_t lanes[16];
    _mm_store_si128(reinterpret_cast<__m128i*>(lanes), m);
    for (uint8_t v : lanes) top = std::max(top, v);
#endif
    for (; i < n; ++i) top = std::max(top, p[i]);
    return top;
}

// The pixels as words, a row at a time through a small buffer appended to the
// words (so no pass fills them first). An 8-bit row's indices are checked
// against the palette before they are looked up.
DibWords decode_words(std::span<const uint8_t> data, size_t pixels_at, const std::string& what) {
    Reader in(data, what);
    const Rows r = find_rows(in, pixels_at);
    const Dib& dib = r.dib;
    DibWords out{dib.width, dib.height, dib.bits_per_pixel, {}};
    const size_t width = static_cast<size_t>(dib.width);
    out.words.reserve(width * static_cast<size_t>(dib.height));
    // A full 256 entries whatever the palette's size, so a byte used as an index stays inside the
    // array.
    uint32_t palette[256] = {};
    for (size_t i = 0; i < dib.palette.size(); ++i) {
        const Rgb c = dib.palette[i];
        // Packed as 0x00RRGGBB: red 255, green 128, blue 0 becomes 0x00ff8000. The 24-bit path
        // yields the same form.
        palette[i] = uint32_t{c.r} << 16 | uint32_t{c.g} << 8 | c.b;
    }
    constexpr size_t kChunk = 256;
    uint32_t chunk[kChunk];
    for (int y = 0; y < dib.height; ++y) {
        const uint8_t* row = data.data() + r.stored(y);
        // The row is scanned pixel by pixel only once its largest index is known to be too big, to
        // name the first offender in the message. With 256 colours the test cannot be true.
        if (dib.bits_per_pixel == 8 && largest(row, width) >= dib.palette.size())
            for (size_t x = 0; x < width; ++x)
                if (row[x] >= dib.palette.size()) bad_index(in, static_cast<int>(x), y, row[x], dib.palette.size());
        // A row 600 pixels wide goes through as pieces of 256, 256 and 88.
        for (size_t x0 = 0; x0 < width; x0 += kChunk) {
            const size_t n = std::min(kChunk, width - x0);
            size_t x = 0;
            if (dib.bits_per_pixel == 8) {
                const uint8_t* p = row + x0;
                for (; x + 4 <= n; x += 4) {
                    chunk[x] = palette[p[x]];
                    chunk[x + 1] = palette[p[x + 1]];
                    chunk[x + 2] = palette[p[x + 2]];
                    chunk[x + 3] = palette[p[x + 3]];
                }
                for (; x < n; ++x) chunk[x] = palette[p[x]];
            } else {
                // Blue, green, red: a little-endian word's low three bytes,
                // read whole but for the last pixel of a row.
                const uint8_t* p = row + 3 * x0;
                // A four-byte read takes in one byte of the next pixel, and the row's last pixel
                // has none. At width 4 it starts at byte 9 of a 12-byte row, so reading it whole
                // would touch byte 12, past the end of the data when this is the last stored row.
                const size_t whole = x0 + n == width ? n - 1 : n;
                const auto word = [p](size_t i) {
                    uint32_t w;
                    // memcpy because a pixel at 3 * i is seldom aligned for a word; the mask then
                    // drops the neighbour's blue byte.
                    std::memcpy(&w, p + 3 * i, 4);
                    return w & 0x00ffffffu;
                };
                for (; x + 4 <= whole; x += 4) {
                    chunk[x] = word(x);
                    chunk[x + 1] = word(x + 1);
                    chunk[x + 2] = word(x + 2);
                    chunk[x + 3] = word(x + 3);
                }
                for (; x < whole; ++x) chunk[x] = word(x);
                // Runs just for the row's last pixel, built from its own three bytes; in earlier
                // pieces `whole` equals n and nothing is left.
                for (; x < n; ++x) chunk[x] = uint32_t{p[3 * x + 2]} << 16 | uint32_t{p[3 * x + 1]} << 8 | p[3 * x];
            }
            out.words.insert(out.words.end(), chunk, chunk + n);
        }
    }
    return out;
}

}  // namespace

Dib decode_dib(std::span<const uint8_t> data, const std::string& what) { return decode(data, 0, what); }

namespace {
// Where a .bmp file's pixels start, from its file header, relative to the DIB
// that follows it.
size_t file_pixels_at(std::span<const uint8_t> data, const std::string& what) {
    Reader in(data, what);
    in.need(0, kFileHeaderSize, "file header");
    if (data[0] != 'B' || data[1] != 'M') in.fail("not a .bmp file (no BM signature)");
    const uint32_t pixels_at = in.u32(10, "pixel offset");
    // Besides catching nonsense, this keeps the returned value at 40 or more, so it can never be
    // mistaken for the 0 that means "right after the palette". An offset of 1078 is returned as
    // 1064.
    if (pixels_at < kFileHeaderSize + kInfoHeaderSize)
        in.fail("pixel offset " + std::to_string(pixels_at) + " lies inside the headers");
    return pixels_at - kFileHeaderSize;
}
}  // namespace

Dib decode_bmp_file(std::span<const uint8_t> data, const std::string& what) {
    const size_t pixels_at = file_pixels_at(data, what);
    return decode(data.subspan(kFileHeaderSize), pixels_at, what);
}

DibWords decode_dib_words(std::span<const uint8_t> data, const std::string& what) {
    return decode_words(data, 0, what);
}

DibWords decode_bmp_file_words(std::span<const uint8_t> data, const std::string& what) {
    const size_t pixels_at = file_pixels_at(data, what);
    return decode_words(data.subspan(kFileHeaderSize), pixels_at, what);
}

namespace {
// The header of a DIB of `total` bytes whose rows start at `pixels_at` (0:
// after the palette); the rows must fit in `total`.
Dib shape(std::span<const uint8_t> header, size_t total, size_t pixels_at, const std::string& what) {
    Reader in(header, what);
    Dib dib;
    uint32_t colours = 0;
    decode_header(in, dib, colours);
    if (dib.bits_per_pixel == 8 && colours == 0) colours = 256;
    if (colours > 256) in.fail("palette of " + std::to_string(colours) + " colours; at most 256");
    size_t rows = pixels_at != 0 ? pixels_at : dib.header_size + 4 * size_t{colours};
    const size_t need = dib_stride(dib.width, dib.bits_per_pixel) * dib.height;
    // Compared by subtraction, as in Reader::need, so that adding the two sizes cannot wrap.
    if (rows > total || need > total - rows)
        in.fail("truncated: pixel rows need " + std::to_string(need) + " bytes at offset " + std::to_string(rows) +
                ", the data has " + std::to_string(total));
    return dib;
}
}  // namespace

Dib dib_shape(std::span<const uint8_t> data, const std::string& what) { return shape(data, data.size(), 0, what); }

// `front` may be just the beginning of the file, provided it holds the 14-byte file header and the
// whole DIB header. The rows are checked against `file_size` instead.
Dib bmp_file_shape(std::span<const uint8_t> front, size_t file_size, const std::string& what) {
    Reader in(front, what);
    in.need(0, kFileHeaderSize, "file header");
    if (front[0] != 'B' || front[1] != 'M') in.fail("not a .bmp file (no BM signature)");
    const uint32_t pixels_at = in.u32(10, "pixel offset");
    if (pixels_at < kFileHeaderSize + kInfoHeaderSize)
        in.fail("pixel offset " + std::to_string(pixels_at) + " lies inside the headers");
    // `file_size` comes from the caller and is independent of front's length; without this test
    // the unsigned subtraction below could wrap to a huge total.
    if (file_size < kFileHeaderSize) in.fail("truncated: the file has " + std::to_string(file_size) + " bytes");
    return shape(front.subspan(kFileHeaderSize), file_size - kFileHeaderSize, pixels_at - kFileHeaderSize, what);
}

}  // namespace wex
