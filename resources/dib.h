// resources/dib.h — Windows device-independent bitmaps, written and read back.
//
// The art generator writes every picture as a .bmp file for the resource
// compiler; the host and the tests read those files, and the DIBs stored in the
// built DLL, back. The format written is the one the simulator expects of a
// bitmap resource: a 40-byte BITMAPINFOHEADER, a palette of up to 256 entries
// for 8-bit pictures, then uncompressed rows stored bottom-up, each padded to a
// multiple of 4 bytes. A .bmp file puts the 14-byte BITMAPFILEHEADER in front.
//
// Reading treats the bytes as untrusted: every size and offset is checked, and
// damage gives a DibError that says what is wrong, never a read past the data.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace wex {

struct Rgb {
    uint8_t r = 0, g = 0, b = 0;
    friend bool operator==(const Rgb&, const Rgb&) = default;
};

// A picture in memory, rows top-down. An 8-bit picture keeps a palette and one
// index per pixel; a 24-bit one keeps its colours in `rgb`.
struct Dib {
    int width = 0;
    int height = 0;
    int bits_per_pixel = 24;       // 8 or 24
    std::vector<Rgb> palette;      // 8-bit only, 1 to 256 entries
    std::vector<uint8_t> indices;  // 8-bit only, width * height
    std::vector<Rgb> rgb;          // 24-bit only, width * height

    // What was read from the header (the writer always uses 40).
    uint32_t header_size = 40;

    Rgb at(int x, int y) const {
        const size_t i = static_cast<size_t>(y) * width + x;
        return bits_per_pixel == 8 ? palette[indices[i]] : rgb[i];
    }
};

class DibError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Bytes per stored row: whole pixels, padded to 4.
size_t dib_stride(int width, int bits_per_pixel);

// The packed DIB (header, palette, rows) as a bitmap resource stores it.
// Throws DibError for a picture that is not well formed (bad depth, a palette
// of more than 256 entries, indices beyond the palette, wrong pixel counts).
std::vector<uint8_t> encode_dib(const Dib& dib);
// A .bmp file: BITMAPFILEHEADER, then the packed DIB.
std::vector<uint8_t> encode_bmp_file(const Dib& dib);

// Reads a packed DIB of 8 or 24 bits, uncompressed, bottom-up or top-down,
// behind a BITMAPINFOHEADER or one of its later versions (40, 52, 56, 108 or
// 124 bytes), at most 16384 pixels a side. `what` names the data in error
// messages.
Dib decode_dib(std::span<const uint8_t> data, const std::string& what);
// Reads a .bmp file; the pixels start where its file header says.
Dib decode_bmp_file(std::span<const uint8_t> data, const std::string& what);

// The same pictures read straight to one 0x00RRGGBB word per pixel, rows
// top-down, an 8-bit picture's palette looked up: what decode_dib followed by
// a lookup of every pixel gives, with the same checks and the same errors,
// in one pass and with no copy of the indices or colours between.
struct DibWords {
    int width = 0;
    int height = 0;
    int bits_per_pixel = 24;  // as stored: 8 or 24
    std::vector<uint32_t> words;
};
DibWords decode_dib_words(std::span<const uint8_t> data, const std::string& what);
DibWords decode_bmp_file_words(std::span<const uint8_t> data, const std::string& what);

// Only the header, checked as the readers above check it: width, height and
// depth filled in, no palette and no pixels; the rows the header promises
// must fit in the data. For learning a picture's size without decoding it.
Dib dib_shape(std::span<const uint8_t> data, const std::string& what);
// `front`: the file's first bytes (its headers), of a file of `file_size` bytes.
Dib bmp_file_shape(std::span<const uint8_t> front, size_t file_size, const std::string& what);

}  // namespace wex
