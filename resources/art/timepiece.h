// resources/art/timepiece.h — what the clock's and the stopwatch's pictures share:
// the dial's black and hands whose edges blend into it.
//
// A hand turns over a black dial, and under image flag 0x1 its pure-black
// ground is see-through. Anti-aliased toward pure black its edge would leave a
// dark fringe on the dial's white numerals and marks; so each hand is drawn
// over the dial's own colour, which is keyed out to pure black afterwards. The
// edge then blends into the dial, and the inside of an outlined hand or a
// hollow hub is see-through.
#pragma once

#include <cstdint>

#include <cairo.h>

#include "resources/art/draw.h"

namespace wex::art {

// The timepieces' dial black; its blue a little above its red and green, which
// no grey of a hand or ring (r = g = b) can hit.
constexpr Colour kTimepieceDial = rgb(20, 20, 22);

// Fills the canvas with `ground`, the colour the picture will lie on.
inline void paint_ground(cairo_t* cr, Colour ground) {
    set_colour(cr, ground);
    cairo_paint(cr);
}

// Turns every pixel of exactly `ground` back into pure black (see-through).
inline void key_out(cairo_t* cr, Colour ground) {
    cairo_surface_t* s = cairo_get_target(cr);
    cairo_surface_flush(s);
    unsigned char* data = cairo_image_surface_get_data(s);
    const int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
    const int stride = cairo_image_surface_get_stride(s);
    auto byte = [](double v) { return static_cast<uint32_t>(v * 255 + 0.5); };
    const uint32_t key = byte(ground.r) << 16 | byte(ground.g) << 8 | byte(ground.b);
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(data + static_cast<size_t>(y) * stride);
        for (int x = 0; x < w; ++x)
            if ((row[x] & 0xffffff) == key) row[x] = 0;
    }
    cairo_surface_mark_dirty(s);
}

}  // namespace wex::art
