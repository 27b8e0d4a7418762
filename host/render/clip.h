// host/render/clip.h — a sequence of pictures as one animated WebP.
//
//   ClipWriter clip(width, height, {10, std::nullopt});   // 10 frames a second, lossless
//   for (...) clip.add(pixels_of(image));                 // in order
//   write_output_bytes("flight.webp", clip.finish());
//
// Frames go into libwebp's animation encoder as they come, so only the
// compressed clip grows with its length, not a store of pictures. A frame that
// shows nothing new lengthens the one before it instead of adding another.
// Lossless by default; with a quality (0 .. 100) lossy, far smaller for long
// clips of a whole panel.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "host/render/compare.h"

namespace wex {

struct ClipSettings {
    double fps = 10;              // frames per second of the clip (1 .. 60)
    std::optional<int> quality;   // lossy at this quality; lossless without
};

class ClipWriter {
public:
    // Throws RenderError for a size or settings the encoder refuses.
    ClipWriter(int width, int height, const ClipSettings& settings);
    ~ClipWriter();
    ClipWriter(const ClipWriter&) = delete;
    ClipWriter& operator=(const ClipWriter&) = delete;

    // The next frame; it must have the clip's size. Throws RenderError.
    void add(const Pixels& frame);
    int frames() const { return frames_; }
    // The whole file, once every frame is in; the writer takes no more after.
    std::vector<uint8_t> finish();

private:
    struct Encoder;
    std::unique_ptr<Encoder> encoder_;
    int width_, height_;
    ClipSettings settings_;
    int frames_ = 0;
};

}  // namespace wex
