// host/render/bitmaps.h — the pictures the gauges draw, loaded the way a user has them.
//
// Index
//   [SECTION] Bitmap: one decoded picture
//   [SECTION] BitmapStore: pictures by id or name, from a folder or from WEX.gau
//
// Two sources: the folder of .bmp files the art generator writes into the build
// tree, or a built WEX.gau, whose RT_BITMAP resources are read straight from the
// PE file (no Windows loader involved). Both are untrusted input: every offset
// and size is checked, and a damaged file gives a BitmapError that says what is
// wrong and where, never a crash or a read past the data. The pictures
// themselves are read by the art's own DIB reader (resources/dib.h), so the
// host accepts exactly what the build writes: 8 and 24 bits per pixel,
// uncompressed.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "host/render/picture.h"
#include "resources/bitmap_sizes.h"
#include "resources/dib.h"

namespace wex {

// [SECTION] Bitmap ----------------------------------------------------------------

// A decoded picture: its rows top-down, one 0x00RRGGBB word per pixel (a
// Picture, host/render/picture.h) whatever the depth it was stored with,
// `bits_per_pixel`, 8 or 24.
struct Bitmap : Picture {
    int bits_per_pixel = 0;

    BitmapSize size() const { return {width, height, bits_per_pixel}; }
};

class BitmapError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The decoded DIB's pixels as 0x00RRGGBB words, palette entries looked up.
Bitmap bitmap_from(const Dib& dib);

// A row of a bitmap's words as a surface's pixels (n of them), the three ways
// an element draws a picture. The ones that can leave pixels clear return the
// first and last that are not (first > last: none).
struct Shows {
    int first, last;
};
// Cairo's ARGB32, every pixel opaque.
void opaque_row(const uint32_t* in, int n, uint32_t* out);
// ARGB32 with pure black see-through (clear), every other colour opaque.
Shows see_through_row(const uint32_t* in, int n, uint32_t* out);
// An A8 mask: opaque exactly on (1,1,1), the mask's window; clear elsewhere.
Shows mask_row(const uint32_t* in, int n, uint8_t* out);

// [SECTION] BitmapStore -----------------------------------------------------------

class BitmapStore : public BitmapSizes {
public:
    // Pictures from a folder of .bmp files. A file's id comes from its name: a
    // hexadecimal id anywhere in the name as "0x1108" or as the whole stem
    // ("1108.bmp"), or the resource name itself ("BMP_WEX_VOR2.bmp"). Files are
    // decoded when first asked for. Throws BitmapError when the folder cannot be
    // read, holds no bitmap, or holds two files for one id or name.
    static std::unique_ptr<BitmapStore> from_folder(const std::filesystem::path& folder);

    // Every RT_BITMAP resource of a PE file (WEX.gau). Throws BitmapError with
    // the file name and the reason when the file is not a PE image or its
    // resource directory is damaged.
    static std::unique_ptr<BitmapStore> from_module(const std::filesystem::path& file);

    // Same, from bytes already in memory; `what` names them in messages.
    static std::unique_ptr<BitmapStore> from_module_bytes(std::vector<uint8_t> bytes, const std::string& what);

    // An empty store that tests fill with synthetic pictures.
    BitmapStore() = default;
    void add(int32_t id, Bitmap bitmap);

    // The picture with this id, or null when there is none. A picture that is
    // there but cannot be decoded throws BitmapError.
    const Bitmap* get(int32_t id) const;
    const Bitmap* get(const std::string& name) const;

    // From the picture's header (or the decoded picture): never a decode.
    // A header that cannot be read throws BitmapError.
    std::optional<BitmapSize> size(int32_t id) const override;

    std::vector<int32_t> ids() const;
    std::vector<std::string> names() const;
    const std::string& origin() const { return origin_; }

private:
    // Where a picture's bytes come from before it is decoded.
    struct Source {
        std::filesystem::path file;     // a .bmp file, or
        size_t offset = 0, length = 0;  // a DIB inside module_bytes_
        bool in_module = false;
        std::string what;  // for messages
    };
    struct Entry {
        Source source;
        mutable std::optional<Bitmap> bitmap;
        mutable std::optional<BitmapSize> size;
    };

    const Bitmap* load(const Entry& entry) const;
    BitmapSize shape(const Entry& entry) const;

    // Pictures are decoded when first asked for, and renderers on several
    // threads may ask at once.
    mutable std::mutex mutex_;
    std::string origin_;
    std::vector<uint8_t> module_bytes_;
    std::map<int32_t, Entry> by_id_;
    std::map<std::string, Entry> by_name_;
};

}  // namespace wex
