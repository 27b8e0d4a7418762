// host/runtime/frame.h — one update of one gauge, as pure data.
//
// The gauge runtime turns a gauge's element chain and its callbacks' results into
// a Frame by the element rules; the renderer turns a Frame into pixels. Nothing
// here knows about Cairo or about the module's records: every number is already
// in gauge pixels (origin top-left, y down) and degrees.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace wex {

// What one element shows, in drawing order.
struct FrameItem {
    enum class Kind { StaticImage, Needle, String, Slider, Icon, MovingImage, Sprite };

    Kind kind = Kind::StaticImage;
    int element_index = 0;     // 0 = the background, in chain order
    uint32_t image_flags = 0;  // as in the record; 0x1 = pure black is transparent

    int32_t bitmap = -1;  // the picture drawn (for an icon: the selected frame's id)
    int32_t mask = -1;    // moving images and sprites: the mask bitmap

    // Static images, sliders, icons: the bitmap's top-left corner.
    // Moving images and sprites: the mask's top-left corner.
    double x = 0, y = 0;

    // Needles: the bitmap is turned clockwise by `angle` degrees about the point
    // (pivot_x, pivot_y) of the bitmap, which is placed on (x, y) of the gauge.
    double pivot_x = 0, pivot_y = 0;
    double angle = 0;

    // Moving images: the picture's top-left corner on the gauge.
    double picture_x = 0, picture_y = 0;

    // Sprites: the texture's centre is placed on (centre_x, centre_y), shifted by
    // (shift_x, shift_y) along the texture's own axes, then the texture is turned
    // about (centre_x, centre_y) by `rotation_ccw` degrees counter-clockwise.
    double centre_x = 0, centre_y = 0;
    double shift_x = 0, shift_y = 0;
    double rotation_ccw = 0;

    // Icons: the selected frame number (bitmap = base id + icon_frame).
    int icon_frame = 0;

    // Strings: the text in its box.
    std::string text;
    int box_width = 0, box_height = 0;
    uint32_t text_colour = 0;        // 0x00BBGGRR
    uint32_t background_colour = 0;  // 0x00BBGGRR
    uint32_t highlight_colour = 0;   // 0x00BBGGRR
    std::string font_face;
    int font_weight = 400;
    uint32_t format_flags = 0;  // DrawText flags
    int char_count = 0;

    // The value the element's callback (or variable) produced, before the element
    // rule: handy for tests and for the workbench's readouts.
    double value = 0;
};

struct Frame {
    std::string gauge;          // the gauge's name, e.g. "WEXAirspeed"
    int width = 0, height = 0;  // the background bitmap's size
    std::vector<FrameItem> items;
};

}  // namespace wex
