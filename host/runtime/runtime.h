// host/runtime/runtime.h — the gauge runtime: a gauge's records and callbacks into a Frame.
//
// Index
//   [SECTION] Element rules (pure functions)
//   [SECTION] Walking a gauge's records
//   [SECTION] GaugeInstance
//
// One update of a gauge walks its element chain in drawing order (each element,
// then the elements of its next list, in list order), refreshes the element's
// embedded module variables from the simulator, places the text buffer of a
// string, calls the element's callbacks and turns the results into one
// FrameItem by the rules below.
//
// Element rules, as this runtime applies them:
//   Needle with a nonlinearity table: elements/needle_table.h (the one rule
//     the art places its dial marks by too; NaN holds the first entry).
//   Needle without a table: the value is the angle, degrees clockwise.
//   Max degrees per tick N > 0: the shown angle moves toward the new angle by
//     at most N degrees per update of the instance. A table needle moves along
//     its scale (by the difference of the table angles): it cannot cut across
//     its stop the short way round. A needle without a table shows a direction
//     (compass card, bank pointer, heading bug), and such values jump by whole
//     turns (359 -> 0, or the HSI's sums folded to +-360), so it turns the
//     short way round, as the real card does; a turn of exactly 180 degrees
//     goes clockwise. An instance's first update shows each needle at its angle
//     at once (the instrument is already powered when it appears).
//     A non-finite value leaves the needle where it stands.
//   Moving image, per axis: the value is clamped to [min, max],
//     t = (value - min) / (max - min), and t = 0 when min = max or the value is
//     NaN; picture = mask position + t x (mask size - picture size).
//   Sprite: each axis value times its scale; the texture's centre sits on the
//     element's offset point, shifted along the texture's own axes, then turned
//     counter-clockwise (positive) about that point.
//   Slider: position + (x value x x scale, y value x y scale).
//   Icon: frame = value truncated toward zero. A value outside 0 .. frames-1
//     shows the nearest frame (below 0 the first, above the last the last; NaN
//     the first): a lamp given a state it does not know shows its nearest
//     state rather than vanishing.
//   Non-finite positions (slider, sprite shift or rotation, moving-image
//     result) count as 0, so nothing downstream meets a NaN.
//   String: a buffer of exactly char_count + 1 bytes per element and instance,
//     kept alive with the instance; the text is what the callback left there,
//     up to the first zero and never more than char_count characters.
//
// Gauge callbacks receive these service ids (extra value 0), per instance:
//   0 query (the gauge is found by name), 1 install (the instance is made),
//   2 initialize, 3 initialized (once, right after initialisation),
//   4 before each update, 5 after each update, 6 the frame is complete,
//   7 kill (the instance is about to go), 8 killed.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "elements/needle_table.h"
#include "elements/parts.h"
#include "elements/records.h"
#include "host/runtime/frame.h"
#include "resources/bitmap_sizes.h"

namespace wex {

class Simulator;

// [SECTION] Element rules -------------------------------------------------------------

// One update's move of a shown angle toward a target (see above).
double turn_toward(double shown, double target, double max_step, bool along_scale);
// The moving-image fraction t of one axis.
double axis_fraction(double value, double min, double max);
// The icon frame a value selects.
int icon_frame(double value, int frame_count);

enum GaugeService : int32_t {
    kServiceQuery = 0,
    kServiceInstall = 1,
    kServiceInitialize = 2,
    kServiceInitialized = 3,
    kServiceUpdate = 4,
    kServiceUpdated = 5,
    kServiceFrame = 6,
    kServiceKill = 7,
    kServiceKilled = 8,
};

// [SECTION] Walking a gauge's records --------------------------------------------------

// Visits the elements of a gauge in drawing order, each once (a damaged next
// list that loops is cut; at most kMaxElements are visited).
constexpr int kMaxElements = 1024;
void walk_elements(const GaugeHeader* gauge, const std::function<void(ElementHeader*, int index)>& visit);

// What each kind of element carries (variables, callbacks, bitmaps):
// element_parts() and embedded_vars() in elements/parts.h.

// The gauge's mouse rectangles up to (not including) the end record, at most
// kMaxMouseRects of them.
constexpr int kMaxMouseRects = 1024;
std::vector<const MouseRect*> mouse_rects(const GaugeHeader* gauge);

// The first child rectangle containing the point, in list order; -1 for none.
// The index counts records of mouse_rects().
int hit_child(const GaugeHeader* gauge, double x, double y);

// [SECTION] GaugeInstance ---------------------------------------------------------------

// An instance lays its gauge out once, when it is made: the element walk, each
// element's embedded variables, each table needle's angles and each string's
// text buffer. An update then runs down that flat list and rewrites the items
// of the frame it is given in place, so a steady update allocates nothing
// (a text longer than any before it grows its string once).
class GaugeInstance {
public:
    GaugeInstance(GaugeHeader* gauge, const BitmapSizes& sizes);
    ~GaugeInstance();
    GaugeInstance(const GaugeInstance&) = delete;
    GaugeInstance& operator=(const GaugeInstance&) = delete;

    GaugeHeader* gauge() const { return gauge_; }
    const std::string& name() const { return name_; }
    int width() const { return width_; }
    int height() const { return height_; }

    // Calls the gauge callback, if the gauge has one.
    void service(int32_t id) {
        if (gauge_ && gauge_->gauge_callback) gauge_->gauge_callback(gauge_, id, 0);
    }

    // One update: the element walk and its Frame. The caller binds the panel
    // services to `sim` around it (the callbacks call lookup_var).
    Frame update(Simulator& sim);
    // The same into `frame`, reusing what it holds from this instance's last
    // update (any other frame is laid out afresh).
    void update(Simulator& sim, Frame& frame);
    // The same, for a frame that `mine` says holds this instance's last update.
    void update_own(Simulator& sim, Frame& frame, bool mine);

private:
    // One element of the walk, with what an update needs of it.
    struct Slot {
        ElementHeader* element = nullptr;
        int index = 0;
        FrameItem::Kind kind = FrameItem::Kind::StaticImage;
        ElementParts parts;  // its variables and callback fields
        // Needles with a table: the readings and their angles about the pivot
        // the table was laid out for (a record moved by its code is laid out
        // again).
        const NonlinearityEntry* table = nullptr;
        int table_count = 0;
        double pivot_x = 0, pivot_y = 0;
        std::vector<double> table_values, table_angles;
        bool has_target = false;
        double target_value = 0, target = 0;  // the last reading and its angle
        bool shown = false;
        double angle = 0;
        // Strings: the text buffer, char_count + 1 bytes.
        std::vector<char> buffer;
        // Moving images: the picture's and the mask's sizes, for the ids last seen.
        int32_t sized_bitmap = -1;
        BitmapSize picture, mask;
    };

    double needle_target(Slot& slot, double value);
    void update_needle(Slot& slot, FrameItem& item);
    void update_string(Slot& slot, FrameItem& item);
    void update_slider(Slot& slot, FrameItem& item);
    void update_icon(Slot& slot, FrameItem& item);
    void update_moving_image(Slot& slot, FrameItem& item);
    void update_sprite(Slot& slot, FrameItem& item);

    GaugeHeader* gauge_;
    const BitmapSizes& sizes_;
    std::string name_;
    int width_ = 0, height_ = 0;
    std::vector<Slot> slots_;
};

}  // namespace wex
