// host/render/clip.cpp — clip frames encoded where they are drawn, and the
// animated WebP file they are written into, over libwebp's encoder and mux.
#include "host/render/clip.h"

#include <fcntl.h>
#include <unistd.h>
#include <webp/encode.h>
#include <webp/mux.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>
#include <system_error>
#include <utility>

#include "host/render/files.h"
#include "host/render/image.h"

namespace wex {

namespace {

void check_clip_settings(const ClipSettings& settings) {
    if (!(settings.fps >= 1 && settings.fps <= 60)) throw RenderError("a clip's frame rate must lie between 1 and 60");
    if (settings.quality && (*settings.quality < 0 || *settings.quality > 100))
        throw RenderError("a clip's quality must lie between 0 and 100");
}

// The encoder's settings for a clip's frames.
WebPConfig clip_config(const ClipSettings& settings) {
    check_clip_settings(settings);
    WebPConfig c;
    if (!WebPConfigInit(&c)) throw RenderError("the WebP library is not the version WEX was built with");
    if (settings.quality) {
        c.lossless = 0;
        c.quality = static_cast<float>(*settings.quality);
        c.method = 4;
        // The analysis on a second thread: the same bytes, sooner.
        c.thread_level = 1;
    } else {
        // Lossless: every pixel as drawn. Level 3 of 9 costs a fraction of the
        // time of the default and loses little size on flat gauge faces.
        if (!WebPConfigLosslessPreset(&c, 3)) throw RenderError("cannot set up the WebP lossless encoder");
        c.exact = 1;  // keep the colour of transparent pixels too
    }
    if (!WebPValidateConfig(&c)) throw RenderError("the WebP encoder refuses these settings");
    return c;
}

std::string encoding_error(WebPEncodingError code) {
    switch (code) {
        case VP8_ENC_ERROR_OUT_OF_MEMORY:
        case VP8_ENC_ERROR_BITSTREAM_OUT_OF_MEMORY: return "out of memory";
        case VP8_ENC_ERROR_BAD_DIMENSION: return "a size WebP cannot hold";
        case VP8_ENC_ERROR_PARTITION0_OVERFLOW:
        case VP8_ENC_ERROR_PARTITION_OVERFLOW:
            return "the picture is too large for a lossy frame; try a lower --quality";
        case VP8_ENC_ERROR_FILE_TOO_BIG: return "the frame is larger than WebP holds";
        default: return "libwebp error " + std::to_string(static_cast<int>(code));
    }
}

int append_to_bytes(const uint8_t* data, size_t size, const WebPPicture* picture) {
    auto* bytes = static_cast<std::vector<uint8_t>*>(picture->custom_ptr);
    bytes->insert(bytes->end(), data, data + size);
    return 1;
}

// `pixels` (width x height, stride `stride` words) as a WebP picture.
std::vector<uint8_t> encode_picture(const WebPConfig& config, uint32_t* pixels, int width, int height, int stride,
                                    const std::string& name) {
    std::vector<uint8_t> bytes;
    WebPPicture picture;
    if (!WebPPictureInit(&picture)) throw RenderError("the WebP library is not the version WEX was built with");
    picture.use_argb = 1;
    picture.width = width;
    picture.height = height;
    picture.argb = pixels;  // ours: WebPPictureFree() leaves it
    picture.argb_stride = stride;
    picture.writer = append_to_bytes;
    picture.custom_ptr = &bytes;
    const int ok = WebPEncode(&config, &picture);
    const WebPEncodingError code = picture.error_code;
    WebPPictureFree(&picture);
    if (!ok) throw RenderError(name + ": cannot encode a clip frame: " + encoding_error(code));
    return bytes;
}

PixelRect clipped(PixelRect r, int width, int height) {
    const int x0 = std::clamp(r.x, 0, width), y0 = std::clamp(r.y, 0, height);
    const int x1 = std::clamp(r.x + r.width, x0, width), y1 = std::clamp(r.y + r.height, y0, height);
    return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace

// [SECTION] Frames, encoded where they are drawn ----------------------------------------

size_t ClipFrameEncoder::bytes_for(int width, int height, const ClipSettings& settings) {
    const size_t picture = static_cast<size_t>(std::max(0, width)) * static_cast<size_t>(std::max(0, height)) * 4;
    // The picture before and the rectangle handed over; then what libwebp
    // takes for a whole picture, as measured on gauge pictures: up to four
    // times its pixels and 24 MiB lossless (its hash chains and candidate
    // streams), up to three times lossy (planes, analysis, and the
    // transparency, which it encodes losslessly).
    const size_t libwebp = settings.quality ? 3 * picture + (size_t{8} << 20) : 4 * picture + (size_t{24} << 20);
    return 2 * picture + libwebp;
}

ClipFrameEncoder::ClipFrameEncoder(const ClipSettings& settings, std::string name)
    : settings_(settings), name_(std::move(name)) {
    clip_config(settings_);  // refused here rather than at the first frame
}

PixelRect ClipFrameEncoder::changed(const PictureView& picture, const std::vector<PixelRect>& dirty) const {
    // Only what the draw touched can differ from the picture before.
    int x0 = last_.width, y0 = last_.height, x1 = 0, y1 = 0;
    for (const PixelRect& d : dirty) {
        const PixelRect r = clipped(d, last_.width, last_.height);
        for (int y = r.y; y < r.y + r.height; ++y) {
            const uint32_t* now = picture.row(y) + r.x;
            const uint32_t* before = last_.row(y) + r.x;
            if (std::memcmp(now, before, sizeof(uint32_t) * static_cast<size_t>(r.width)) == 0) continue;
            int first = 0, last = r.width - 1;
            while (now[first] == before[first]) ++first;
            while (now[last] == before[last]) --last;
            x0 = std::min(x0, r.x + first);
            x1 = std::max(x1, r.x + last + 1);
            y0 = std::min(y0, y);
            y1 = std::max(y1, y + 1);
        }
    }
    if (x1 <= x0 || y1 <= y0) return {};
    return {x0, y0, x1 - x0, y1 - y0};
}

void ClipFrameEncoder::keep(const PictureView& picture, const std::vector<PixelRect>& dirty) {
    if (last_.width != picture.width || last_.height != picture.height || last_.pixels.empty()) {
        last_ = Picture::copy_of(picture);
        return;
    }
    for (const PixelRect& d : dirty) {
        const PixelRect r = clipped(d, last_.width, last_.height);
        for (int y = r.y; y < r.y + r.height; ++y)
            std::memcpy(last_.row(y) + r.x, picture.row(y) + r.x, 4 * static_cast<size_t>(r.width));
    }
}

void ClipFrameEncoder::follow(const PictureView& picture, const std::vector<PixelRect>& dirty) { keep(picture, dirty); }

ClipFrame ClipFrameEncoder::encode(const PictureView& picture, const std::vector<PixelRect>& dirty, bool first) {
    const bool known = !last_.pixels.empty() && picture.width == last_.width && picture.height == last_.height;
    // A frame compared with a picture this encoder never saw would depend on
    // which worker drew it.
    if (!first && !known) throw std::logic_error("a clip frame without the picture before it");
    ClipFrame frame;
    PixelRect r = first ? PixelRect{0, 0, picture.width, picture.height} : changed(picture, dirty);
    if (r.width == 0 || r.height == 0) {
        keep(picture, dirty);  // (nothing differs; the picture is the same)
        return frame;
    }
    // A frame's place is kept in even pixels.
    r.width += r.x & 1;
    r.height += r.y & 1;
    r.x &= ~1;
    r.y &= ~1;
    frame.rect = r;

    const size_t w = static_cast<size_t>(r.width);
    input_.resize(w * static_cast<size_t>(r.height));
    uint32_t all = 0xffffffffu;  // the alpha of every pixel, and-ed
    if (!first) {
        // What did not change left transparent, for the frame before to show.
        for (int y = 0; y < r.height; ++y) {
            const uint32_t* now = picture.row(r.y + y) + r.x;
            const uint32_t* before = last_.row(r.y + y) + r.x;
            uint32_t* out = input_.data() + y * w;
            for (size_t x = 0; x < w; ++x) {
                const uint32_t v = now[x];
                all &= v;
                out[x] = v == before[x] ? 0 : v;
            }
        }
        frame.blend = (all >> 24) == 0xff;
        // Lossy, in blocks of 8 x 8: one with any change is kept whole, one
        // without is left transparent in its own colours. The encoder works
        // on the colours of transparent pixels too (and halves the colour's
        // resolution), so black there would bleed into the blocks that show
        // as dark edges; and a transparency in whole blocks costs little
        // (the demo flight a tenth smaller than before frames were encoded
        // here, pixel by pixel a tenth larger).
        if (frame.blend && settings_.quality) {
            constexpr int kBlock = 8;
            for (int by = 0; by < r.height; by += kBlock)
                for (int bx = 0; bx < r.width; bx += kBlock) {
                    const int ey = std::min(r.height, by + kBlock), ex = std::min(r.width, bx + kBlock);
                    bool changed = false;
                    for (int y = by; y < ey && !changed; ++y)
                        for (int x = bx; x < ex && !changed; ++x) changed = input_[y * w + x] != 0;
                    const uint32_t keep = changed ? 0xffffffffu : 0x00ffffffu;
                    for (int y = by; y < ey; ++y) {
                        const uint32_t* now = picture.row(r.y + y) + r.x;
                        for (int x = bx; x < ex; ++x) input_[y * w + x] = now[x] & keep;
                    }
                }
        }
    }
    if (!frame.blend) {
        all = 0xffffffffu;
        for (int y = 0; y < r.height; ++y) {
            const uint32_t* now = picture.row(r.y + y) + r.x;
            uint32_t* out = input_.data() + y * w;
            for (size_t x = 0; x < w; ++x) {
                all &= now[x];
                out[x] = now[x];
            }
        }
        // Cairo's pixels are premultiplied, WebP's not: the same for opaque ones.
        if ((all >> 24) != 0xff)
            for (uint32_t& v : input_) v = straight_argb(v);
    }
    keep(picture, dirty);
    const WebPConfig config = clip_config(settings_);
    frame.webp = encode_picture(config, input_.data(), r.width, r.height, r.width, name_);
    return frame;
}

// [SECTION] The file ---------------------------------------------------------------------

namespace {

// Frame `i` starts at i / fps seconds, in the whole milliseconds WebP keeps.
int timestamp_ms(int i, double fps) { return static_cast<int>(std::lround(i * 1000.0 / fps)); }

constexpr int kLongestFrameMs = (1 << 24) - 1;              // a frame's time has 24 bits
constexpr std::uintmax_t kLargestFile = 0xffffffffull - 1;  // a RIFF file's size, 32 bits

struct MuxDeleter {
    void operator()(WebPMux* m) const { WebPMuxDelete(m); }
};

// The chunks of a RIFF file ("RIFF" size "WEBP" chunk...): where the first
// one named `fourcc` starts and ends, or {0, 0}.
std::pair<size_t, size_t> find_chunk(const uint8_t* bytes, size_t size, const char* fourcc) {
    for (size_t at = 12; at + 8 <= size;) {
        const uint32_t length = uint32_t{bytes[at + 4]} | uint32_t{bytes[at + 5]} << 8 | uint32_t{bytes[at + 6]} << 16 |
                                uint32_t{bytes[at + 7]} << 24;
        const size_t end = at + 8 + length + (length & 1);
        if (end > size) break;
        if (std::memcmp(bytes + at, fourcc, 4) == 0) return {at, end};
        at = end;
    }
    return {0, 0};
}

bool header_has_alpha(const std::vector<uint8_t>& header) {
    constexpr uint8_t kAlphaFlag = 0x10;  // VP8X's flags, the byte after its size
    const auto [at, end] = find_chunk(header.data(), header.size(), "VP8X");
    return end > at + 8 && (header[at + 8] & kAlphaFlag) != 0;
}

}  // namespace

ClipWriter::ClipWriter(const std::filesystem::path& file, std::string name, int width, int height,
                       const ClipSettings& settings)
    : name_(std::move(name)), width_(width), height_(height), fps_(settings.fps) {
    if (width <= 0 || height <= 0 || width > WEBP_MAX_DIMENSION || height > WEBP_MAX_DIMENSION)
        throw RenderError(name_ + ": a clip of " + std::to_string(width) + "x" + std::to_string(height) +
                          " pixels is more than WebP holds (" + std::to_string(WEBP_MAX_DIMENSION) + " a side)");
    check_clip_settings(settings);
    // A picture of one pixel, for the mux to lay each frame out as one of
    // an animation: a lone frame covering the canvas it makes a still picture.
    uint32_t black = 0xff000000u;
    WebPConfig lossless;
    if (!WebPConfigInit(&lossless) || !WebPConfigLosslessPreset(&lossless, 0))
        throw RenderError("the WebP library is not the version WEX was built with");
    marker_ = encode_picture(lossless, &black, 1, 1, 1, name_);
    fd_ = ::open(file.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    if (fd_ < 0) throw FileError(name_ + ": cannot write: " + std::generic_category().message(errno));
}

ClipWriter::~ClipWriter() {
    if (fd_ >= 0) ::close(fd_);
}

void ClipWriter::add(int index, ClipFrame frame) {
    if (index != next_ || fd_ < 0) throw std::logic_error("clip frames out of order");
    ++next_;
    if (frame.rect.width == 0 || frame.rect.height == 0) {
        if (!pending_) throw std::logic_error("a clip's first frame shows nothing");
        return;  // the frame before lasts longer
    }
    if (pending_) put(*pending_, pending_start_, index);
    pending_ = std::move(frame);
    pending_start_ = index;
}

std::uintmax_t ClipWriter::finish(int frames) {
    if (fd_ < 0 || frames != next_)
        throw std::logic_error("the clip is already finished, or ends elsewhere than its last frame");
    if (!pending_) throw RenderError(name_ + ": a clip needs at least one frame");
    put(*pending_, pending_start_, frames);
    pending_.reset();
    // The header again, with the file's size (and whether any frame has alpha).
    std::vector<uint8_t> header = header_;
    const std::uintmax_t riff = size_ - 8;
    for (int i = 0; i < 4; ++i) header[4 + i] = static_cast<uint8_t>(riff >> (8 * i));
    write_at(header.data(), header.size(), 0);
    const int fd = std::exchange(fd_, -1);
    if (::close(fd) != 0) throw FileError(name_ + ": cannot write: " + std::generic_category().message(errno));
    return size_;
}

void ClipWriter::put(const ClipFrame& frame, int start, int end) {
    // A frame longer than WebP can time is put again for the rest.
    for (int left = timestamp_ms(end, fps_) - timestamp_ms(start, fps_); left > 0; left -= kLongestFrameMs) {
        std::unique_ptr<WebPMux, MuxDeleter> mux(WebPMuxNew());
        if (!mux) throw RenderError(name_ + ": cannot assemble the clip (out of memory)");
        const WebPMuxAnimParams params{0xff000000u, 0};  // opaque black behind the first frame; loops for ever
        WebPMuxFrameInfo info;
        std::memset(&info, 0, sizeof info);
        info.bitstream = {frame.webp.data(), frame.webp.size()};
        info.x_offset = frame.rect.x;
        info.y_offset = frame.rect.y;
        info.duration = std::min(left, kLongestFrameMs);
        info.id = WEBP_CHUNK_ANMF;
        info.dispose_method = WEBP_MUX_DISPOSE_NONE;
        info.blend_method = frame.blend ? WEBP_MUX_BLEND : WEBP_MUX_NO_BLEND;
        WebPMuxFrameInfo marker = info;
        marker.bitstream = {marker_.data(), marker_.size()};
        marker.x_offset = marker.y_offset = 0;
        marker.duration = 1;
        WebPData made;
        WebPDataInit(&made);
        if (WebPMuxSetCanvasSize(mux.get(), width_, height_) != WEBP_MUX_OK ||
            WebPMuxSetAnimationParams(mux.get(), &params) != WEBP_MUX_OK ||
            WebPMuxPushFrame(mux.get(), &info, 0) != WEBP_MUX_OK ||
            WebPMuxPushFrame(mux.get(), &marker, 0) != WEBP_MUX_OK || WebPMuxAssemble(mux.get(), &made) != WEBP_MUX_OK)
            throw RenderError(name_ + ": cannot assemble the clip's frame " + std::to_string(start));
        std::unique_ptr<WebPData, void (*)(WebPData*)> owned(&made, WebPDataClear);
        // What the mux made: the file's header chunks, this frame, the marker.
        const auto [at, stop] = find_chunk(made.bytes, made.size, "ANMF");
        if (at == 0) throw RenderError(name_ + ": cannot assemble the clip's frame " + std::to_string(start));
        std::vector<uint8_t> header(made.bytes, made.bytes + at);
        if (header_.empty()) {
            header_ = header;
            write_at(header_.data(), header_.size(), 0);
            size_ = header_.size();
        } else if (header.size() != header_.size()) {
            throw std::logic_error("the mux laid out the clip's header otherwise");
        } else if (header_has_alpha(header) && !header_has_alpha(header_)) {
            header_ = header;  // written over the first at the end
        }
        if (size_ + (stop - at) > kLargestFile)
            throw RenderError(
                name_ +
                ": the clip would pass the 4 GiB a WebP file holds; give a lower --fps or --scale, or a --quality");
        write_at(made.bytes + at, stop - at, size_);
        size_ += stop - at;
    }
}

void ClipWriter::write_at(const uint8_t* data, size_t size, std::uintmax_t offset) {
    for (size_t done = 0; done < size;) {
        const ssize_t n = ::pwrite(fd_, data + done, size - done, static_cast<off_t>(offset + done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0)
            throw FileError(name_ + ": cannot write: " + std::generic_category().message(n < 0 ? errno : ENOSPC));
        done += static_cast<size_t>(n);
    }
}

}  // namespace wex
