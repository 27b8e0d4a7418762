// host/workbench/overlays.h — what a gauge's mouse rectangles and elements are,
// drawn over it: click spots, element bounds, the pointer shapes.
//
// The live window and the catalogue show the same spots, numbered as
// `wexpanel click` counts rectangles, from the gauge's own records.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <string>
#include <vector>

#include "elements/records.h"
#include "host/runtime/frame.h"
#include "host/runtime/runtime.h"
#include "resources/bitmap_sizes.h"

namespace wex {

// The pointer shapes the window shows, from a rectangle's cursor id.
enum class Pointer { Arrow, Hand, UpDown, LeftRight };
Pointer pointer_for(int cursor_id);
const char* pointer_name(Pointer p);

struct Box {
    double x = 0, y = 0, width = 0, height = 0;
};

// One child rectangle of a gauge: where it is and what it does.
struct ClickSpot {
    int rect = 0;  // its index among the gauge's mouse records (as `wexpanel click` counts)
    Box box;       // in gauge pixels
    int cursor = kCursorNone;
    bool acts = false;     // has the left-button flag
    bool repeats = false;  // acts again while held
    uint32_t event = 0;    // the key event it sends itself; 0 when a handler acts
    bool handler = false;
    std::string label;  // the event's name, "handler", or "inactive"
};

std::vector<ClickSpot> click_spots(const GaugeHeader* gauge);

// Why a click at (x, y) on gauge `name` would do nothing, or "" when it hits
// one of its rectangles: "57,400 hits no mouse rectangle of WEXAirspeed (the
// nearest is rectangle 4 at 60,380, 40x40)", or, when the gauge's size is
// known (width, height > 0), "500,10 lies outside WEXAirspeed (466x466 pixels)".
std::string click_miss(const GaugeHeader* gauge, const std::string& name, double x, double y, int width, int height);

// Where each element of a frame draws, in gauge pixels (a needle: the box of
// its turned picture; a string: its text box; moving images and sprites: their
// mask). Elements whose picture is unknown are left out.
std::vector<Box> element_bounds(const Frame& frame, const BitmapSizes& sizes);

// Click spots over a gauge drawn in gauge pixels on `cr` (its matrix maps gauge
// pixels to the device). Outlines are two device pixels wide at any scale;
// `labels` adds a legend in the gauge's corner: each number with its event or
// "handler".
void draw_click_spots(cairo_t* cr, const std::vector<ClickSpot>& spots, bool labels);
void draw_element_bounds(cairo_t* cr, const std::vector<Box>& boxes);

}  // namespace wex
