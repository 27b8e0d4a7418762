// host/workbench/overlays.cpp — click spots, element bounds and pointer shapes.
#include "host/workbench/overlays.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <sstream>

#include "host/simulator/simulator.h"
#include "resources/fonts.h"

namespace wex {

namespace {

// One device pixel in user units, whatever the matrix.
double device_pixel(cairo_t* cr) {
    // Turns a one-pixel step back into user units. A distance ignores any shift of the origin, and
    // the length of the result holds under rotation too. At scale 0.5 a pixel is 2 units.
    double dx = 1, dy = 0;
    cairo_device_to_user_distance(cr, &dx, &dy);
    return std::hypot(dx, dy);
}

// The point given is the label's top left corner. All measures are multiples of px, so labels keep
// their size on screen at any zoom: 16 pixels high, with the baseline 12 down.
void tag(cairo_t* cr, double x, double y, const std::string& text, double px, double r, double g, double b) {
    fonts::use(cr, fonts::face(fonts::Face::SansBold, fonts::Missing::Substitute), 12 * px);
    cairo_text_extents_t ext;
    cairo_text_extents(cr, text.c_str(), &ext);
    const double pad = 2 * px;
    cairo_rectangle(cr, x, y, ext.x_advance + 2 * pad, 14 * px + pad);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.75);
    cairo_fill(cr);
    cairo_set_source_rgb(cr, r, g, b);
    cairo_move_to(cr, x + pad, y + 12 * px);
    cairo_show_text(cr, text.c_str());
}

// Events cyan, handlers amber, rectangles that never act grey.
std::array<double, 3> spot_colour(const ClickSpot& s) {
    // Tested before the handler, so a rectangle that has a handler but does not act is still grey.
    if (!s.acts) return {0.6, 0.6, 0.6};
    if (s.handler) return {1.0, 0.75, 0.1};
    return {0.2, 0.9, 1.0};
}

}  // namespace

Pointer pointer_for(int cursor_id) {
    switch (cursor_id) {
        case kCursorHand: return Pointer::Hand;
        case kCursorUpArrow:
        case kCursorDownArrow: return Pointer::UpDown;
        // The records' left and right arrows follow up and down.
        case 3:
        case 4: return Pointer::LeftRight;
        default: return Pointer::Arrow;
    }
}

const char* pointer_name(Pointer p) {
    switch (p) {
        case Pointer::Hand: return "hand";
        case Pointer::UpDown: return "up/down";
        case Pointer::LeftRight: return "left/right";
        // Shares the return after the switch, which also answers for a value outside the list.
        case Pointer::Arrow: break;
    }
    return "arrow";
}

std::vector<ClickSpot> click_spots(const GaugeHeader* gauge) {
    std::vector<ClickSpot> spots;
    const auto rects = mouse_rects(gauge);
    // The repeat flag without any bit it shares with the single click. Testing the whole flag
    // could mark a plain single-click rectangle as repeating.
    constexpr uint32_t kRepeatBit = kMouseLeftRepeat & ~kMouseLeftSingle;
    for (size_t i = 0; i < rects.size(); ++i) {
        const MouseRect& r = *rects[i];
        if (r.kind != kMouseChild) continue;
        ClickSpot s;
        // The index in the full list, counting the entries skipped above. If entry 0 is not a
        // child, the first spot is number 1, so these numbers may have gaps and are not positions
        // in the returned list.
        s.rect = static_cast<int>(i);
        s.box = {static_cast<double>(r.x), static_cast<double>(r.y), static_cast<double>(r.width),
                 static_cast<double>(r.height)};
        s.cursor = r.cursor;
        s.acts = (r.mouse_flags & kMouseLeftSingle) != 0;
        s.repeats = s.acts && (r.mouse_flags & kRepeatBit) != 0;
        s.handler = r.handler != nullptr;
        // A handler takes the place of the event, so the record's event number is not passed on
        // beside one.
        s.event = s.handler ? 0 : r.event_id;
        if (!s.acts) {
            s.label = "inactive";
        } else if (s.handler) {
            s.label = "handler";
        } else if (const KeyEventInfo* k = find_key_event(s.event)) {
            s.label = k->name;
        } else {
            s.label = "event " + std::to_string(s.event);
        }
        spots.push_back(std::move(s));
    }
    return spots;
}

// An empty answer means the click hit something. Otherwise the text says whether the point is off
// the gauge or merely between its rectangles, and in the second case names the nearest one.
std::string click_miss(const GaugeHeader* gauge, const std::string& name, double x, double y, int width, int height) {
    if (hit_child(gauge, x, y) >= 0) return "";
    std::ostringstream s;
    s << x << "," << y;
    // The far edges are outside: on a gauge 100 wide, x = 99 is in and x = 100 is out. With a
    // width or height of 0 the size is not known and this test is passed over.
    if (width > 0 && height > 0 && (x < 0 || y < 0 || x >= width || y >= height)) {
        s << " lies outside " << name << " (" << width << "x" << height << " pixels)";
        return s.str();
    }
    s << " hits no mouse rectangle of " << name;
    const auto spots = click_spots(gauge);
    const ClickSpot* nearest = nullptr;
    double best = 0;
    for (const ClickSpot& c : spots) {
        // The gap along one axis, 0 when the point is level with the box. For a box from 10 to 30,
        // x = 4 gives 6, x = 20 gives 0 and x = 35 gives 5.
        const double dx = std::max({c.box.x - x, 0.0, x - (c.box.x + c.box.width)});
        const double dy = std::max({c.box.y - y, 0.0, y - (c.box.y + c.box.height)});
        const double d = dx * dx + dy * dy;
        // Squared distances are enough for comparing. Of two equally near the earlier stays, and
        // inactive rectangles count as well.
        if (!nearest || d < best) nearest = &c, best = d;
    }
    if (nearest)
        s << " (the nearest is rectangle " << nearest->rect << " at " << nearest->box.x << "," << nearest->box.y << ", "
          << nearest->box.width << "x" << nearest->box.height << ")";
    else s << " (it has none)";
    return s.str();
}

namespace {

// Without a size the box comes back empty and known is false; the caller must look at known, not
// at the box.
Box bitmap_box(const BitmapSizes& sizes, int32_t id, double x, double y, bool& known) {
    const auto s = sizes.size(id);
    known = s.has_value();
    return s ? Box{x, y, static_cast<double>(s->width), static_cast<double>(s->height)} : Box{};
}

// The box of a picture turned clockwise by `angle` degrees about its point
// (pivot_x, pivot_y), which lies on (x, y).
Box turned_box(double w, double h, double pivot_x, double pivot_y, double x, double y, double angle) {
    // Turns the four corners about the pivot and takes the box around them. A 10x40 picture with
    // its pivot at (5, 40), placed on (100, 100) and turned by 90 degrees, reaches from 100 to 140
    // across and from 95 to 105 down.
    const double a = angle * 3.14159265358979323846 / 180.0;
    const double c = std::cos(a), s = std::sin(a);
    // Starts beyond any real coordinate, so the first corner sets all four limits.
    double lo_x = 1e300, lo_y = 1e300, hi_x = -1e300, hi_y = -1e300;
    for (const auto& [cx, cy] : {std::pair{0.0, 0.0}, {w, 0.0}, {0.0, h}, {w, h}}) {
        const double dx = cx - pivot_x, dy = cy - pivot_y;
        const double tx = x + dx * c - dy * s, ty = y + dx * s + dy * c;
        lo_x = std::min(lo_x, tx), hi_x = std::max(hi_x, tx);
        lo_y = std::min(lo_y, ty), hi_y = std::max(hi_y, ty);
    }
    return {lo_x, lo_y, hi_x - lo_x, hi_y - lo_y};
}

}  // namespace

// Items whose bitmap size is not known are left out, so a box's index need not match its item's
// index in the frame.
std::vector<Box> element_bounds(const Frame& frame, const BitmapSizes& sizes) {
    std::vector<Box> boxes;
    for (const FrameItem& item : frame.items) {
        bool known = true;
        Box b;
        switch (item.kind) {
            case FrameItem::Kind::StaticImage:
            case FrameItem::Kind::Slider:
            case FrameItem::Kind::Icon: b = bitmap_box(sizes, item.bitmap, item.x, item.y, known); break;
            case FrameItem::Kind::MovingImage:
            // Measured by the mask, not by item.bitmap as the kinds above are.
            case FrameItem::Kind::Sprite: b = bitmap_box(sizes, item.mask, item.x, item.y, known); break;
            case FrameItem::Kind::String: b = {item.x, item.y, double(item.box_width), double(item.box_height)}; break;
            case FrameItem::Kind::Needle: {
                const auto s = sizes.size(item.bitmap);
                known = s.has_value();
                if (s) b = turned_box(s->width, s->height, item.pivot_x, item.pivot_y, item.x, item.y, item.angle);
                break;
            }
        }
        if (known) boxes.push_back(b);
    }
    return boxes;
}

void draw_click_spots(cairo_t* cr, const std::vector<ClickSpot>& spots, bool labels) {
    cairo_save(cr);
    const double px = device_pixel(cr);
    cairo_set_line_width(cr, 2 * px);
    for (const ClickSpot& s : spots) {
        const auto [r, g, b] = spot_colour(s);
        // Moved in by half of the two-pixel line, so the outline stays within the rectangle and
        // neighbours do not draw over each other. One narrower than two pixels shrinks to 0, not
        // below.
        cairo_rectangle(cr, s.box.x + px, s.box.y + px, std::max(0.0, s.box.width - 2 * px),
                        std::max(0.0, s.box.height - 2 * px));
        cairo_set_source_rgba(cr, r, g, b, 0.18);
        // Keeps the path, which the stroke two lines on still needs.
        cairo_fill_preserve(cr);
        cairo_set_source_rgb(cr, r, g, b);
        cairo_stroke(cr);
        tag(cr, s.box.x + 2 * px, s.box.y + 2 * px, std::to_string(s.rect), px, r, g, b);
    }
    // What each number does, as a legend in the gauge's corner: spots sit
    // side by side, so labels beside them would cover one another.
    for (size_t i = 0; labels && i < spots.size(); ++i) {
        const ClickSpot& s = spots[i];
        const auto [r, g, b] = spot_colour(s);
        // Rows start 17 pixels apart, at 2, 19 and 36, which leaves one pixel between labels 16
        // high. They are drawn after all the spots and so lie on top of them.
        tag(cr, 2 * px, (2 + 17 * static_cast<double>(i)) * px,
            std::to_string(s.rect) + " " + s.label + (s.repeats ? " (repeats)" : ""), px, r, g, b);
    }
    cairo_restore(cr);
}

void draw_element_bounds(cairo_t* cr, const std::vector<Box>& boxes) {
    cairo_save(cr);
    const double px = device_pixel(cr);
    cairo_set_line_width(cr, px);
    // Dashes are given in pixels turned to user units, so the pattern looks alike at every scale.
    const double dash[] = {4 * px, 3 * px};
    cairo_set_dash(cr, dash, 2, 0);
    cairo_set_source_rgb(cr, 1.0, 0.3, 0.9);
    for (const Box& b : boxes) {
        // Half a pixel in, half the line's width, so the dashed line runs just inside the
        // element's edge.
        cairo_rectangle(cr, b.x + px / 2, b.y + px / 2, std::max(0.0, b.width - px), std::max(0.0, b.height - px));
        cairo_stroke(cr);
    }
    cairo_restore(cr);
}

}  // namespace wex
