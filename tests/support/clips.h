// tests/support/clips.h — a clip read back with libwebp's own animation
// decoder (link libwebpdemux): its frames as RGBA turned to 0xAARRGGBB, and
// when each one gives way to the next.
#pragma once

#include <webp/demux.h>

#include <cstdint>
#include <string>
#include <vector>

#include "host/render/compare.h"

namespace testclips {

struct Decoded {
    int width = 0, height = 0;
    std::vector<wex::Picture> frames;
    std::vector<int> ends_ms;  // when each frame gives way to the next
};

inline Decoded decode_clip(const std::string& bytes) {
    Decoded d;
    WebPData data{reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()};
    WebPAnimDecoderOptions options;
    if (!WebPAnimDecoderOptionsInit(&options)) return d;
    options.color_mode = MODE_RGBA;
    WebPAnimDecoder* dec = WebPAnimDecoderNew(&data, &options);
    if (!dec) return d;
    WebPAnimInfo info;
    WebPAnimDecoderGetInfo(dec, &info);
    d.width = static_cast<int>(info.canvas_width);
    d.height = static_cast<int>(info.canvas_height);
    while (WebPAnimDecoderHasMoreFrames(dec)) {
        uint8_t* rgba = nullptr;
        int timestamp = 0;
        if (!WebPAnimDecoderGetNext(dec, &rgba, &timestamp)) break;
        wex::Picture p;
        p.width = d.width;
        p.height = d.height;
        for (size_t i = 0; i < static_cast<size_t>(d.width) * d.height; ++i) {
            const uint8_t* q = rgba + 4 * i;
            p.pixels.push_back(uint32_t{q[3]} << 24 | uint32_t{q[0]} << 16 | uint32_t{q[1]} << 8 | q[2]);
        }
        d.frames.push_back(std::move(p));
        d.ends_ms.push_back(timestamp);
    }
    WebPAnimDecoderDelete(dec);
    return d;
}

}  // namespace testclips
