// host/runtime/runtime.cpp — element rules and the update walk.
//
// Index
//   [SECTION] Element rules
//   [SECTION] Walking a gauge's records
//   [SECTION] GaugeInstance
//   [SECTION] One element's item, by kind
#include "host/runtime/runtime.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <set>

#include "host/simulator/numbers.h"
#include "host/simulator/simulator.h"

namespace wex {

// [SECTION] Element rules -------------------------------------------------------------

namespace {

// Callers pass the finished product of value and scale, so a product that overflows counts as 0
// just as a NaN reading does.
double finite_or_zero(double v) { return std::isfinite(v) ? v : 0.0; }

}  // namespace

double turn_toward(double shown, double target, double max_step, bool along_scale) {
    if (!std::isfinite(target)) return shown;
    // Written as a negated test so that a NaN limit, like 0 or a negative one, means no limit.
    if (!(max_step > 0)) return target;
    double diff = target - shown;
    if (!along_scale) {
        // From 350 to 10 the raw difference is -340, which becomes 20, so a limit of 5 moves the
        // needle clockwise to 355 instead of back through 180.
        diff = wrap_degrees(diff);
        if (diff > 180.0) diff -= 360.0;
    }
    // The last step returns the target itself, not a sum. A needle going from 350 to 10 by fives
    // is stored as 355, 360 and 365 on the way, and this brings it back to 10.
    if (std::abs(diff) <= max_step) return target;
    return shown + (diff > 0 ? max_step : -max_step);
}

double axis_fraction(double value, double min, double max) {
    // These cases would divide by zero or carry a NaN or an infinity into the picture's position.
    if (min == max || std::isnan(value) || !std::isfinite(max - min)) return 0;
    // A range may run backwards, but std::clamp needs its bounds in order. The division keeps the
    // original ends: with min 10 and max 0, a value of 2.5 gives -7.5 / -10 = 0.75.
    const double lo = std::min(min, max), hi = std::max(min, max);
    return (std::clamp(value, lo, hi) - min) / (max - min);
}

int icon_frame(double value, int frame_count) {
    // NaN has to be caught here: it fails both comparisons below and would reach the integer cast,
    // where its result is undefined.
    if (frame_count <= 1 || std::isnan(value)) return 0;
    if (value <= 0) return 0;
    // Tested before the cast, so a value too large for an int is not converted. With 4 frames, 2.9
    // shows frame 2 and 3.2 shows frame 3.
    if (value >= frame_count - 1) return frame_count - 1;
    return static_cast<int>(std::trunc(value));
}

// [SECTION] Walking a gauge's records --------------------------------------------------

void walk_elements(const GaugeHeader* gauge, const std::function<void(ElementHeader*, int)>& visit) {
    if (!gauge || !gauge->element_list) return;
    std::set<const ElementHeader*> seen;
    int index = 0;
    // Depth first, an element before the elements of its next list.
    std::function<void(ElementHeader* const*)> walk_list = [&](ElementHeader* const* list) {
        // A null pointer ends a list. The index is shared by the whole recursion and caps the
        // visits, while i caps one list by itself, because skipped repeats do not advance the
        // index.
        for (int i = 0; list && list[i] && index < kMaxElements && i < kMaxElements; ++i) {
            ElementHeader* e = list[i];
            // An element is marked before its next list is entered, so a list leading back to it
            // stops here. One reachable by two paths keeps its first place in the order.
            if (!seen.insert(e).second) continue;
            visit(e, index++);
            walk_list(e->next);
        }
    };
    walk_list(gauge->element_list);
}

// The result points into the gauge's own records, so it is good only while they stay in place.
std::vector<const MouseRect*> mouse_rects(const GaugeHeader* gauge) {
    std::vector<const MouseRect*> rects;
    if (!gauge || !gauge->mouse_rects) return rects;
    for (int i = 0; i < kMaxMouseRects && gauge->mouse_rects[i].kind != kMouseEnd; ++i)
        rects.push_back(&gauge->mouse_rects[i]);
    return rects;
}

// The index returned counts the rectangles of other kinds too; they are passed over, not removed.
int hit_child(const GaugeHeader* gauge, double x, double y) {
    const auto rects = mouse_rects(gauge);
    for (size_t i = 0; i < rects.size(); ++i) {
        const MouseRect& r = *rects[i];
        if (r.kind != kMouseChild) continue;
        // Left and top edges belong to the rectangle, right and bottom do not: x 10 with width 20
        // takes 10 up to but not including 30, so neighbours that touch share no point.
        if (x >= r.x && x < static_cast<double>(r.x) + r.width && y >= r.y && y < static_cast<double>(r.y) + r.height)
            return static_cast<int>(i);
    }
    return -1;
}

// [SECTION] GaugeInstance ---------------------------------------------------------------

namespace {

// The value of an element's own variable, in its token's form.
double own_value(const ModuleVar& var) {
    // A token without an entry is read as a double, as is any form other than Int32.
    const TokenInfo* t = find_token(var.token);
    if (t && t->form == TokenForm::Int32) return static_cast<double>(var_int(var));
    return var_double(var);
}

// An axis's value: its callback's result, or its own variable's. Each kind's
// rule names its own fields (which callback drives which variable is the table
// in elements/parts.h).
inline double axis_of(ValueCallback callback, ElementHeader* e, const ModuleVar& var) {
    // With a callback present the element's own variable is not read here. Each call runs the
    // callback once, so the update methods call this once per axis.
    return callback ? callback(e) : own_value(var);
}

BitmapSize size_of(const BitmapSizes& sizes, int32_t id) { return sizes.size(id).value_or(BitmapSize{}); }

constexpr int kMaxTextBuffer = 65536;

}  // namespace

// The instance keeps pointers into the records and a reference to the sizes, so both must outlive
// it.
GaugeInstance::GaugeInstance(GaugeHeader* gauge, const BitmapSizes& sizes) : gauge_(gauge), sizes_(sizes) {
    if (gauge_ && gauge_->name) name_ = gauge_->name;
    // The first element's bitmap gives the gauge its size; a gauge without elements stays 0 by 0.
    if (gauge_ && gauge_->element_list && gauge_->element_list[0]) {
        const BitmapSize s = size_of(sizes_, gauge_->element_list[0]->bitmap_id);
        width_ = s.width;
        height_ = s.height;
    }
    walk_elements(gauge_, [&](ElementHeader* e, int index) {
        Slot slot;
        slot.element = e;
        slot.index = index;
        slot.parts = element_parts(e);
        // The slot stays in the list and has used up its index, so the elements after it keep
        // their places in the walk.
        if (!slot.parts.known) slot.element = nullptr;  // a kind this runtime does not know draws nothing
        // The frame's kinds are the records' kinds, in the same order.
        slot.kind = slot.parts.known ? static_cast<FrameItem::Kind>(e->kind) : FrameItem::Kind::StaticImage;
        if (slot.kind == FrameItem::Kind::String) {
            // A negative count gives a buffer of one byte for the terminator, and 100000 is cut to
            // 65535 characters. The buffer is not resized afterwards, so the pointer handed to the
            // record stays valid.
            const int count = std::clamp(reinterpret_cast<StringElement*>(e)->char_count, 0, kMaxTextBuffer - 1);
            slot.buffer.assign(static_cast<size_t>(count) + 1, '\0');
        }
        slots_.push_back(std::move(slot));
    });
}

GaugeInstance::~GaugeInstance() {
    // The records outlive the instance: leave no pointer to our buffers in them.
    for (Slot& slot : slots_) {
        if (slot.kind != FrameItem::Kind::String || !slot.element) continue;
        auto* s = reinterpret_cast<StringElement*>(slot.element);
        // Another instance on the same records may have put its own buffer here since; that
        // pointer is left alone.
        if (s->text == slot.buffer.data()) s->text = nullptr;
    }
}

double GaugeInstance::needle_target(Slot& slot, double value) {
    auto* n = reinterpret_cast<Needle*>(slot.element);
    ElementHeader* e = slot.element;
    if (!n->table || n->table_count <= 0) return value;
    // The angles depend on both the table and the element's position, so a change in either lays
    // them out again.
    if (n->table != slot.table || n->table_count != slot.table_count || e->position_x != slot.pivot_x ||
        e->position_y != slot.pivot_y) {
        const std::span<const NonlinearityEntry> table(n->table, static_cast<size_t>(n->table_count));
        slot.table = n->table;
        slot.table_count = n->table_count;
        slot.pivot_x = e->position_x;
        slot.pivot_y = e->position_y;
        slot.table_angles = table_angles(table, slot.pivot_x, slot.pivot_y);
        slot.table_values.clear();
        for (const NonlinearityEntry& entry : table) slot.table_values.push_back(entry.value);
        // The same reading may lie at another angle on the new layout, so the remembered one is
        // dropped.
        slot.has_target = false;
    }
    // A reading that holds (most do, from one tick to the next) keeps its angle.
    if (slot.has_target && value == slot.target_value) return slot.target;
    // A NaN reading is unequal even to itself, so it is worked out again on each update.
    slot.target_value = value;
    slot.target = scale_angle(slot.table_values, slot.table_angles, value);
    slot.has_target = true;
    return slot.target;
}

Frame GaugeInstance::update(Simulator& sim) {
    Frame frame;
    update(sim, frame);
    return frame;
}

void GaugeInstance::update(Simulator& sim, Frame& frame) { update_own(sim, frame, frame.gauge == name_); }

// With `mine` true the items are overwritten where they lie; otherwise they are cleared first.
void GaugeInstance::update_own(Simulator& sim, Frame& frame, bool mine) {
    if (!mine) {
        frame.gauge = name_;
        frame.items.clear();
    }
    frame.width = width_;
    frame.height = height_;

    size_t count = 0;
    for (Slot& slot : slots_) {
        ElementHeader* e = slot.element;
        if (!e) continue;
        const int var_count = slot.parts.var_count;
        // The variables are refreshed before any callback or axis reads them; later, the element
        // would show the previous update's values.
        for (int i = 0; i < var_count; ++i) sim.lookup(*slot.parts.vars[i]);

        if (count == frame.items.size()) frame.items.emplace_back();
        FrameItem& item = frame.items[count++];
        // An item last used for another element is reset, since each kind writes only its own
        // fields and the rest would linger.
        if (item.kind != slot.kind || item.element_index != slot.index) item = FrameItem{};
        item.kind = slot.kind;
        item.element_index = slot.index;
        item.image_flags = e->image_flags;
        item.bitmap = e->bitmap_id;
        // These are defaults for the switch below, which replaces the position for a slider and
        // the bitmap for an icon, so they have to come first.
        item.x = e->position_x;
        item.y = e->position_y;

        switch (slot.kind) {
            case FrameItem::Kind::StaticImage: break;
            case FrameItem::Kind::Needle: update_needle(slot, item); break;
            case FrameItem::Kind::String: update_string(slot, item); break;
            case FrameItem::Kind::Slider: update_slider(slot, item); break;
            case FrameItem::Kind::Icon: update_icon(slot, item); break;
            case FrameItem::Kind::MovingImage: update_moving_image(slot, item); break;
            case FrameItem::Kind::Sprite: update_sprite(slot, item); break;
        }
    }
    // Drops items left from an earlier update that had more of them.
    frame.items.resize(count);
}

// [SECTION] One element's item, by kind -----------------------------------------------------

inline void GaugeInstance::update_needle(Slot& slot, FrameItem& item) {
    ElementHeader* e = slot.element;
    auto* n = reinterpret_cast<Needle*>(e);
    // The item's pivot is the element's offset, whereas needle_target lays out the table about its
    // position.
    item.pivot_x = e->offset_x;
    item.pivot_y = e->offset_y;
    item.value = axis_of(n->callback, e, n->var);
    const double target = needle_target(slot, item.value);
    // Decides the way round: from 10 to 350 with a limit of 5, a table needle goes up to 15, one
    // without a table goes down to 5.
    const bool has_table = n->table && n->table_count > 0;
    if (!slot.shown) {
        // There is no earlier angle to hold on a first update, so a non-finite target starts the
        // needle at 0.
        slot.angle = std::isfinite(target) ? target : 0.0;
        slot.shown = true;
    } else {
        slot.angle = turn_toward(slot.angle, target, n->max_degrees_per_tick, has_table);
    }
    item.angle = slot.angle;
}

inline void GaugeInstance::update_string(Slot& slot, FrameItem& item) {
    ElementHeader* e = slot.element;
    auto* s = reinterpret_cast<StringElement*>(e);
    const size_t count_chars = slot.buffer.size() - 1;
    // Set on each update, before the callback writes through it, because another instance sharing
    // the record may have left its own buffer there. The buffer is not cleared, so a callback that
    // writes nothing shows the last text again.
    s->text = slot.buffer.data();
    item.value = s->callback ? s->callback(e) : 0.0;
    // Restores the terminator in case the callback wrote over the last byte.
    slot.buffer[count_chars] = '\0';
    const size_t length = strnlen(slot.buffer.data(), count_chars);
    if (item.text.size() != length || std::memcmp(item.text.data(), slot.buffer.data(), length) != 0)
        item.text.assign(slot.buffer.data(), length);
    item.box_width = s->box_width;
    item.box_height = s->box_height;
    item.text_colour = s->text_colour;
    item.background_colour = s->background_colour;
    item.highlight_colour = s->highlight_colour;
    // Bounded by the field's size, as a name that fills it may have no closing zero.
    const size_t face = strnlen(s->font_face, sizeof s->font_face);
    if (item.font_face.size() != face || std::memcmp(item.font_face.data(), s->font_face, face) != 0)
        item.font_face.assign(s->font_face, face);
    item.font_weight = s->font_weight;
    item.format_flags = s->format_flags;
    item.char_count = s->char_count;
}

inline void GaugeInstance::update_slider(Slot& slot, FrameItem& item) {
    ElementHeader* e = slot.element;
    auto* s = reinterpret_cast<Slider*>(e);
    const double xv = axis_of(s->x_callback, e, s->x_var);
    const double yv = axis_of(s->y_callback, e, s->y_var);
    item.value = yv;
    // Only the product is guarded: position 40, value 2 and scale 1.5 give 43, and a NaN value
    // leaves 40.
    item.x = e->position_x + finite_or_zero(xv * s->x_scale);
    item.y = e->position_y + finite_or_zero(yv * s->y_scale);
}

inline void GaugeInstance::update_icon(Slot& slot, FrameItem& item) {
    ElementHeader* e = slot.element;
    auto* ic = reinterpret_cast<Icon*>(e);
    item.value = axis_of(ic->callback, e, ic->var);
    item.icon_frame = icon_frame(item.value, ic->frame_count);
    // An icon's frames have consecutive bitmap ids: base 200 with frame 2 draws 202.
    item.bitmap = e->bitmap_id + item.icon_frame;
}

inline void GaugeInstance::update_moving_image(Slot& slot, FrameItem& item) {
    ElementHeader* e = slot.element;
    auto* m = reinterpret_cast<MovingImage*>(e);
    item.mask = e->bitmap_id + 1;
    const double xv = axis_of(m->x_callback, e, m->x_var);
    const double yv = axis_of(m->y_callback, e, m->y_var);
    item.value = yv;
    // The mask's id follows from the picture's, so this one comparison covers both sizes.
    if (slot.sized_bitmap != e->bitmap_id) {
        slot.sized_bitmap = e->bitmap_id;
        slot.picture = size_of(sizes_, e->bitmap_id);
        slot.mask = size_of(sizes_, item.mask);
    }
    // A picture larger than its mask moves backwards: widths 300 and 100 with a fraction of 0.25
    // shift it by -50.
    item.picture_x = e->position_x + axis_fraction(xv, m->x_min, m->x_max) * (slot.mask.width - slot.picture.width);
    item.picture_y = e->position_y + axis_fraction(yv, m->y_min, m->y_max) * (slot.mask.height - slot.picture.height);
}

inline void GaugeInstance::update_sprite(Slot& slot, FrameItem& item) {
    ElementHeader* e = slot.element;
    auto* s = reinterpret_cast<Sprite*>(e);
    item.mask = e->bitmap_id + 1;
    item.centre_x = e->offset_x;
    item.centre_y = e->offset_y;
    item.shift_x = finite_or_zero(axis_of(s->x_callback, e, s->x_var) * s->x_scale);
    item.shift_y = finite_or_zero(axis_of(s->y_callback, e, s->y_var) * s->y_scale);
    item.rotation_ccw = finite_or_zero(axis_of(s->rotation_callback, e, s->rotation_var) * s->rotation_scale);
    // The reported value is the scaled and guarded rotation, not the raw reading.
    item.value = item.rotation_ccw;
}

}  // namespace wex
