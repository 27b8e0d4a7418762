// host/render/clip.cpp — the animated WebP encoder, over libwebp's.
#include "host/render/clip.h"

#include <webp/encode.h>
#include <webp/mux.h>

#include <cmath>
#include <cstring>
#include <string>

namespace wex {

struct ClipWriter::Encoder {
    WebPAnimEncoder* anim = nullptr;
    WebPConfig config{};
    ~Encoder() {
        if (anim) WebPAnimEncoderDelete(anim);
    }
};

namespace {

// Frame `i` starts at i / fps seconds, in the whole milliseconds WebP keeps.
int timestamp_ms(int i, double fps) { return static_cast<int>(std::lround(i * 1000.0 / fps)); }

}  // namespace

ClipWriter::ClipWriter(int width, int height, const ClipSettings& settings)
    : encoder_(std::make_unique<Encoder>()), width_(width), height_(height), settings_(settings) {
    if (width <= 0 || height <= 0 || width > WEBP_MAX_DIMENSION || height > WEBP_MAX_DIMENSION)
        throw RenderError("a clip of " + std::to_string(width) + "x" + std::to_string(height) + " pixels is more than WebP holds (" +
                          std::to_string(WEBP_MAX_DIMENSION) + " a side)");
    if (!(settings.fps >= 1 && settings.fps <= 60)) throw RenderError("a clip's frame rate must lie between 1 and 60");
    if (settings.quality && (*settings.quality < 0 || *settings.quality > 100))
        throw RenderError("a clip's quality must lie between 0 and 100");

    WebPAnimEncoderOptions options;
    if (!WebPAnimEncoderOptionsInit(&options) || !WebPConfigInit(&encoder_->config))
        throw RenderError("the WebP library is not the version WEX was built with");
    options.anim_params.loop_count = 0;          // loops for ever, as a clip on a page should
    options.anim_params.bgcolor = 0xff000000u;   // opaque black behind the first frame
    options.allow_mixed = 0;
    WebPConfig& c = encoder_->config;
    if (settings.quality) {
        c.lossless = 0;
        c.quality = static_cast<float>(*settings.quality);
        c.method = 4;
    } else {
        // Lossless: every pixel as drawn. Level 3 of 9 costs a fraction of the
        // time of the default and loses little size on flat gauge faces.
        if (!WebPConfigLosslessPreset(&c, 3)) throw RenderError("cannot set up the WebP lossless encoder");
        c.exact = 1;  // keep the colour of transparent pixels too
    }
    if (!WebPValidateConfig(&c)) throw RenderError("the WebP encoder refuses these settings");
    encoder_->anim = WebPAnimEncoderNew(width, height, &options);
    if (!encoder_->anim) throw RenderError("cannot start the WebP animation encoder (out of memory?)");
}

ClipWriter::~ClipWriter() = default;

void ClipWriter::add(const Pixels& frame) {
    if (!encoder_->anim) throw RenderError("the clip is already finished");
    if (frame.width != width_ || frame.height != height_)
        throw RenderError("a clip's frames must all be " + std::to_string(width_) + "x" + std::to_string(height_) + " pixels");
    WebPPicture picture;
    if (!WebPPictureInit(&picture)) throw RenderError("the WebP library is not the version WEX was built with");
    picture.use_argb = 1;
    picture.width = width_;
    picture.height = height_;
    if (!WebPPictureAlloc(&picture)) throw RenderError("cannot make a clip frame (out of memory)");
    // WebP's ARGB words are ours: 0xAARRGGBB, not premultiplied.
    for (int y = 0; y < height_; ++y)
        std::memcpy(picture.argb + static_cast<size_t>(y) * picture.argb_stride, frame.argb.data() + static_cast<size_t>(y) * width_,
                    sizeof(uint32_t) * static_cast<size_t>(width_));
    const int ok = WebPAnimEncoderAdd(encoder_->anim, &picture, timestamp_ms(frames_, settings_.fps), &encoder_->config);
    WebPPictureFree(&picture);
    if (!ok) throw RenderError(std::string("cannot encode a clip frame: ") + WebPAnimEncoderGetError(encoder_->anim));
    ++frames_;
}

std::vector<uint8_t> ClipWriter::finish() {
    if (!encoder_->anim) throw RenderError("the clip is already finished");
    if (frames_ == 0) throw RenderError("a clip needs at least one frame");
    // The end: the last frame lasts one frame's time.
    if (!WebPAnimEncoderAdd(encoder_->anim, nullptr, timestamp_ms(frames_, settings_.fps), nullptr))
        throw RenderError(std::string("cannot finish the clip: ") + WebPAnimEncoderGetError(encoder_->anim));
    WebPData data;
    WebPDataInit(&data);
    if (!WebPAnimEncoderAssemble(encoder_->anim, &data))
        throw RenderError(std::string("cannot assemble the clip: ") + WebPAnimEncoderGetError(encoder_->anim));
    std::vector<uint8_t> bytes(data.bytes, data.bytes + data.size);
    WebPDataClear(&data);
    WebPAnimEncoderDelete(encoder_->anim);
    encoder_->anim = nullptr;
    return bytes;
}

}  // namespace wex
