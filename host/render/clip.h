// host/render/clip.h — a sequence of pictures as one animated WebP, encoded a
// frame at a time wherever the frame was drawn, and written as it comes.
//
//   ClipFrameEncoder encoder(settings, "flight.webp");     // one per canvas (per worker)
//   canvas.draw(frames);
//   ClipFrame part = encoder.encode(canvas.image().pixels(), canvas.dirty(), index == 0);
//   ...
//   ClipWriter clip(staged_file, "flight.webp", width, height, settings);
//   clip.add(index, std::move(part));                      // in order, from whichever worker
//   clip.finish(frames);
//
// Each frame of the clip is the rectangle in which its picture differs from
// the picture before, so an encoder must see every picture its canvas draws:
// encode() those that are frames, follow() the others (a worker's first
// picture of a run it did not draw the start of). What a frame encodes depends
// only on its picture and the one before, so the file is the same whichever
// encoder made which frame.
//
// The pixels of a rectangle that did not change are left transparent, and the
// rectangle is drawn over the frame before, which shows through (unless the
// picture itself is not opaque there). Lossless by default: the decoded frames
// are the pictures as drawn. With a quality (0 .. 100) lossy, far smaller for
// long clips of a whole panel; libwebp then encodes a frame's transparency on
// a thread of its own beside its colours (the same bytes, sooner).
//
// The writer puts each frame into the file as soon as the next frame that
// shows something new says how long it lasts, so memory stays the same
// however long the clip; libwebp's mux lays out each frame with its place,
// time and blending. A frame that shows nothing new lengthens the one before
// it; the last frame lasts one frame's time, so the clip plays for as long as
// its frames' times, a still panel included.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "host/render/picture.h"

namespace wex {

struct ClipSettings {
    double fps = 10;             // frames per second of the clip (1 .. 60)
    std::optional<int> quality;  // lossy at this quality; lossless without
};

// One frame of a clip, as encoded where it was drawn.
struct ClipFrame {
    PixelRect rect;             // where it differs from the frame before; empty when nowhere
    bool blend = false;         // drawn over the frame before (its unchanged pixels transparent)
    std::vector<uint8_t> webp;  // the rectangle as a WebP picture
};

// Turns the pictures of one canvas into clip frames. Keeps the canvas's
// latest picture to compare the next with, and its buffers from one frame to
// the next.
class ClipFrameEncoder {
public:
    // Throws RenderError, naming `name` (the clip), for settings the encoder refuses.
    ClipFrameEncoder(const ClipSettings& settings, std::string name);

    // The canvas's latest picture (its Image's pixels(), premultiplied), not a
    // frame of the clip; `dirty` is what its draw changed (PanelCanvas::dirty()).
    void follow(const PictureView& picture, const std::vector<PixelRect>& dirty);
    // The canvas's latest picture as the clip's next frame, against the one
    // it drew before; `first` for the clip's first frame, which is whole.
    // Throws RenderError when libwebp fails.
    ClipFrame encode(const PictureView& picture, const std::vector<PixelRect>& dirty, bool first);

    // The most one encoder holds for pictures of this size, libwebp's own
    // working memory included, for a memory budget.
    static size_t bytes_for(int width, int height, const ClipSettings& settings);

private:
    PixelRect changed(const PictureView& picture, const std::vector<PixelRect>& dirty) const;
    void keep(const PictureView& picture, const std::vector<PixelRect>& dirty);

    ClipSettings settings_;
    std::string name_;
    Picture last_;                 // the picture drawn before, as Cairo holds it; none at first
    std::vector<uint32_t> input_;  // the rectangle handed to libwebp
};

// The clip's file, written frame by frame in order.
class ClipWriter {
public:
    // Writes into `file` (there and empty; the caller puts it in place when
    // whole); `name` is the clip as the user named it, for messages. Throws
    // RenderError for a size WebP cannot hold, FileError when `file` cannot
    // be opened.
    ClipWriter(const std::filesystem::path& file, std::string name, int width, int height,
               const ClipSettings& settings);
    ~ClipWriter();
    ClipWriter(const ClipWriter&) = delete;
    ClipWriter& operator=(const ClipWriter&) = delete;

    // Frame `index`, the next in order from 0. Throws FileError when the file
    // cannot be written, RenderError when the clip outgrows what WebP holds.
    void add(int index, ClipFrame frame);
    // Ends the clip after `frames` frames and closes the file; returns its
    // size. Throws as add() does.
    std::uintmax_t finish(int frames);

private:
    void put(const ClipFrame& frame, int start, int end);
    void write_at(const uint8_t* data, size_t size, std::uintmax_t offset);

    std::string name_;
    int width_, height_;
    double fps_;
    int fd_ = -1;
    int next_ = 0;                      // the index add() takes next
    std::optional<ClipFrame> pending_;  // the latest frame, until its length is known
    int pending_start_ = 0;
    std::vector<uint8_t> header_;  // the file's first chunks, as the mux made them
    std::vector<uint8_t> marker_;  // a 1x1 picture (see put())
    std::uintmax_t size_ = 0;
};

}  // namespace wex
