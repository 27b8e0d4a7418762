// art/head_parts.h — the parts the control heads' faces share: a
// panel-mount faceplate with its fasteners, a display window around the
// readouts, a toggle switch, push buttons and knobs with an index line.
//
// Every head's readouts are strings that the simulator letters over the face
// (black boxes with seven-segment digits); the face gives them a window of
// dark glass a little larger than the boxes, so the digits sit inside it at
// every value.
#pragma once

#include <initializer_list>
#include <string>

#include <cairo.h>

#include "elements/records.h"
#include "art/draw.h"

namespace wex::art {

struct Rect {
    double x = 0, y = 0, w = 0, h = 0;
    double right() const { return x + w; }
    double bottom() const { return y + h; }
    Point centre() const { return {x + w / 2, y + h / 2}; }
    Rect grown(double by) const { return {x - by, y - by, w + 2 * by, h + 2 * by}; }
};

// A string element's box and a mouse rectangle, in gauge pixels.
Rect box_of(const StringElement& s);
Rect rect_of(const MouseRect& r);
// The smallest rectangle holding both.
Rect bounds(Rect a, Rect b);

constexpr Colour kPlate = rgb(52, 55, 60);  // the faceplate's grey
// A string element's box and a mouse rectangle, in gauge pixels.
Rect box_of(const StringElement& s);
Rect rect_of(const MouseRect& r);
// The smallest rectangle holding both.
Rect bounds(Rect a, Rect b);

constexpr Colour kPlateDark = rgb(36, 38, 42);
constexpr Colour kLegend = rgb(232, 232, 226);  // white panel lettering
constexpr Colour kGlass = rgb(7, 7, 8);         // a display window, just off pure black

// The whole bitmap as a faceplate: rounded, lit from above, with a fastener
// in each corner `inset` pixels in.
void faceplate(cairo_t* cr, double width, double height, double corner, double inset, double fastener_radius);

// Dark glass in a bevelled frame `frame` pixels wide around `glass`.
void display_window(cairo_t* cr, Rect glass, double frame);

// A bat-handle toggle switch on a hex bushing at `centre`, its lever thrown up
// (toward the legend above) or down.
void toggle_switch(cairo_t* cr, Point centre, double size, bool up);

// A square-cornered push button with its legend.
void push_button(cairo_t* cr, Rect r, const std::string& legend, double text_size);

// A knurled knob with a white index line pointing at `angle` (clockwise from +x).
void pointer_knob(cairo_t* cr, Point centre, double radius, double angle);

// A rotary selector: a pointer knob of `radius` set to `pointing`, with a
// short mark and a legend at each of its stops around it.
struct SelectorStop {
    double angle;  // clockwise from +x
    const char* legend;
};
void selector(cairo_t* cr, Point centre, double radius, std::initializer_list<SelectorStop> stops, double pointing,
              double legend_size);

// Panel lettering: centred, in the legend colour.
void legend(cairo_t* cr, Point centre, const std::string& text, double size, bool bold = true);

}  // namespace wex::art
