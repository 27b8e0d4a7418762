// elements/build.h — constexpr helpers that build element records, tables and
// mouse rectangle lists, so a gauge file states its records the way its tables
// read (kind, bitmap, position, pivot, token, table, flags, callback) and never
// spells a padding word.
//
// Designated initialisers name the fields; they must follow the order of the
// spec structs below. Every field not named is 0, which is what the simulator
// expects of the words it owns.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "elements/records.h"

struct Point {
    int32_t x = 0;
    int32_t y = 0;
};

struct Size {
    int32_t width = 0;
    int32_t height = 0;
};

// A nonlinearity table and its length, for a needle.
struct TableRef {
    NonlinearityEntry* entries = nullptr;
    int32_t count = 0;
};

template <std::size_t N>
constexpr TableRef table(NonlinearityEntry (&entries)[N]) {
    return TableRef{entries, static_cast<int32_t>(N)};
}

// A point on the dial and the reading marked there.
constexpr NonlinearityEntry entry(int32_t x, int32_t y, double value) { return NonlinearityEntry{x, y, value, 0.0}; }

// Where an element sits in its gauge: the gauge it belongs to and what lies over it.
// Gauges do not spell these by hand: ElementChain below works them out.
struct Link {
    GaugeHeader* gauge = nullptr;
    ElementHeader** next = nullptr;
};

// [SECTION] Element chain
//
// Every gauge is one chain from its background to its topmost element: each
// element's next list holds the element drawn over it, the topmost has none.
// A gauge names its elements once, background first (the drawing order its
// tables number them in), and each element asks the chain for its link:
//
//     using VsiChain = ElementChain<vsi_background, vsi_needle>;
//     StaticImage vsi_background = static_image({..., .link = VsiChain::link<vsi_background>(&vsi_gauge)});
//     Needle vsi_needle = needle({..., .link = VsiChain::link<vsi_needle>(&vsi_gauge)});
//     GaugeHeader vsi_gauge = gauge_header("WEXVSI", VsiChain::element_list, ...);
//
// The chain names its elements before their definitions, so each must be
// declared first: in the gauge's own header (gauges/flight/flight.h), or with an
// `extern` line above the chain where the gauge has none. The next lists and the
// root list are the chain's own static arrays; an element that is not in the
// chain does not compile.
template <auto&... Elements>
struct ElementChain {
    static constexpr std::size_t size = sizeof...(Elements);
    static_assert(size > 0, "a gauge has at least its background");

    // The elements' headers in drawing order, then null.
    static constexpr ElementHeader* headers[size + 1] = {&Elements.header..., nullptr};

    // The gauge header's element list: the background, then null.
    static inline ElementHeader* element_list[2] = {headers[0], nullptr};

    // Element i's next list: element i + 1, then null (the topmost's goes unused).
    struct NextList {
        ElementHeader* elements[2];
    };
    static constexpr std::array<NextList, size> make_next_lists() {
        std::array<NextList, size> lists{};
        for (std::size_t i = 0; i < size; ++i) lists[i] = NextList{{headers[i + 1], nullptr}};
        return lists;
    }
    static inline std::array<NextList, size> next_lists = make_next_lists();

    template <auto& Element>
    static constexpr Link link(GaugeHeader* gauge) {
        constexpr std::size_t i = index_of(&Element.header);
        static_assert(i < size, "the element is not in this gauge's chain");
        return Link{gauge, i + 1 < size ? next_lists[i].elements : nullptr};
    }

private:
    static constexpr std::size_t index_of(const ElementHeader* h) {
        for (std::size_t i = 0; i < size; ++i)
            if (headers[i] == h) return i;
        return size;
    }
};

constexpr ElementHeader element_header(ElementKind kind, int32_t bitmap, Point position, Point offset, uint32_t flags,
                                       Link link) {
    ElementHeader h{};
    h.kind = kind;
    h.bitmap_id = bitmap;
    h.position_x = position.x;
    h.position_y = position.y;
    h.offset_x = offset.x;
    h.offset_y = offset.y;
    h.gauge = link.gauge;
    h.next = link.next;
    h.image_flags = flags;
    return h;
}

// [SECTION] Image flags
//
// Passed to the simulator's renderer unchanged. Bit 0x1 makes pure black
// see-through; the other bits are the renderer's, so the module names the
// combinations it uses by what carries them.
constexpr uint32_t kImageTransparent = 0x1;  // backgrounds, the HSI card
constexpr uint32_t kImageOverlay = 0x3;      // sprites, drums, the slider, some needles
constexpr uint32_t kImageNeedle = 0x2a3;     // most needles and icons
constexpr uint32_t kImageSymbol = 0x2001;    // the attitude's miniature aircraft
constexpr uint32_t kImageText = 0x2;         // the altimeter's setting
constexpr uint32_t kImageReadout = 0x6;      // the heads' readouts
constexpr uint32_t kImageHsiReadout = 0x7;   // the HSI's readouts

// [SECTION] Static image

struct StaticImageSpec {
    int32_t bitmap = 0;
    Point position{};
    uint32_t flags = kImageTransparent;
    Link link{};
};

constexpr StaticImage static_image(StaticImageSpec s) {
    StaticImage e{};
    e.header = element_header(kStaticImage, s.bitmap, s.position, {}, s.flags, s.link);
    return e;
}

// [SECTION] Needle: position is the pivot on the gauge, pivot the point in the bitmap.

struct NeedleSpec {
    int32_t bitmap = 0;
    Point position{};
    Point pivot{};
    int32_t token = 0;
    TableRef table{};
    int32_t max_degrees_per_tick = 0;
    uint32_t flags = 0;
    ValueCallback callback = nullptr;
    Link link{};
};

constexpr Needle needle(NeedleSpec s) {
    Needle e{};
    e.header = element_header(kNeedle, s.bitmap, s.position, s.pivot, s.flags, s.link);
    e.var = module_var(s.token);
    e.table = s.table.entries;
    e.table_count = s.table.count;
    e.max_degrees_per_tick = s.max_degrees_per_tick;
    e.callback = s.callback;
    return e;
}

// [SECTION] The common dial needle
//
// The engine, oxygen and trim dials turn one right-pointing needle picture,
// 400 x 400 with its pivot at (199,199), about the middle (221,221) of their
// 443 x 443 faces, at once (no limit per tick), with the usual needle flags.
// Such a dial states only what differs: bitmap, token, table and callback.

struct DialNeedleSpec {
    int32_t bitmap = 0;
    int32_t token = 0;
    TableRef table{};
    ValueCallback callback = nullptr;
    Link link{};
};

constexpr Point kDialNeedlePosition{221, 221};
constexpr Point kDialNeedlePivot{199, 199};

constexpr Needle dial_needle(DialNeedleSpec s) {
    return needle({.bitmap = s.bitmap,
                   .position = kDialNeedlePosition,
                   .pivot = kDialNeedlePivot,
                   .token = s.token,
                   .table = s.table,
                   .max_degrees_per_tick = 0,
                   .flags = kImageNeedle,
                   .callback = s.callback,
                   .link = s.link});
}

// [SECTION] String: position is the box's top-left corner.

struct StringSpec {
    Point position{};
    Size box{};
    int32_t tokens[3] = {0, 0, 0};
    int32_t char_count = 0;
    uint32_t text_colour = 0;
    uint32_t background_colour = 0;
    uint32_t highlight_colour = 0x5c5c5c;
    const char* font = "";
    int32_t font_weight = 400;
    uint32_t format_flags = 0;
    uint32_t flags = 0;
    ValueCallback callback = nullptr;
    Link link{};
};

// DrawText flags used by the module's strings.
constexpr uint32_t kTextCentred = 0x25;  // DT_CENTER | DT_VCENTER | DT_SINGLELINE
constexpr uint32_t kTextRight = 0x26;    // DT_RIGHT | DT_VCENTER | DT_SINGLELINE

constexpr StringElement string_element(StringSpec s) {
    StringElement e{};
    e.header = element_header(kString, -1, s.position, {}, s.flags, s.link);
    for (int i = 0; i < 3; ++i) e.vars[i] = module_var(s.tokens[i]);
    e.box_width = s.box.width;
    e.box_height = s.box.height;
    e.text_colour = s.text_colour;
    e.background_colour = s.background_colour;
    e.highlight_colour = s.highlight_colour;
    for (int i = 0; i < 31 && s.font[i] != '\0'; ++i) e.font_face[i] = s.font[i];
    e.font_weight = s.font_weight;
    e.char_set = 1;
    e.format_flags = s.format_flags;
    e.char_count = s.char_count;
    e.callback = s.callback;
    return e;
}

// [SECTION] Readout: segment digits on black, on one line, in a family's look.
//
// The radio heads and the HSI each letter all their readouts alike; a family
// names its face, weight and flags once, and each readout gives its place,
// box, variables, width, colour and alignment.

struct ReadoutLook {
    const char* font = "";
    int32_t font_weight = 400;
    uint32_t flags = 0;
};

struct ReadoutSpec {
    Point position{};
    Size box{};
    int32_t tokens[3] = {0, 0, 0};
    int32_t char_count = 0;
    uint32_t colour = 0;
    uint32_t format_flags = kTextCentred;
    ValueCallback callback = nullptr;
    Link link{};
};

constexpr StringElement readout(ReadoutLook look, ReadoutSpec r) {
    return string_element({.position = r.position,
                           .box = r.box,
                           .tokens = {r.tokens[0], r.tokens[1], r.tokens[2]},
                           .char_count = r.char_count,
                           .text_colour = r.colour,
                           .background_colour = 0x000000,
                           .font = look.font,
                           .font_weight = look.font_weight,
                           .format_flags = r.format_flags,
                           .flags = look.flags,
                           .callback = r.callback,
                           .link = r.link});
}

// [SECTION] Slider: position is the bitmap's top-left corner at value 0.

struct SliderSpec {
    int32_t bitmap = 0;
    Point position{};
    int32_t x_token = 0;
    double x_scale = 0.0;
    ValueCallback x_callback = nullptr;
    int32_t y_token = 0;
    double y_scale = 0.0;
    ValueCallback y_callback = nullptr;
    uint32_t flags = 0;
    Link link{};
};

constexpr Slider slider(SliderSpec s) {
    Slider e{};
    e.header = element_header(kSlider, s.bitmap, s.position, {}, s.flags, s.link);
    e.x_var = module_var(s.x_token);
    e.x_scale = s.x_scale;
    e.x_callback = s.x_callback;
    e.y_var = module_var(s.y_token);
    e.y_scale = s.y_scale;
    e.y_callback = s.y_callback;
    return e;
}

// [SECTION] Icon: frame k is bitmap + k.

struct IconSpec {
    int32_t bitmap = 0;
    Point position{};
    int32_t frames = 1;
    int32_t token = 0;
    uint32_t flags = 0;
    ValueCallback callback = nullptr;
    Link link{};
};

constexpr Icon icon(IconSpec s) {
    Icon e{};
    e.header = element_header(kIcon, s.bitmap, s.position, {}, s.flags, s.link);
    e.var = module_var(s.token);
    e.frame_count = s.frames;
    e.callback = s.callback;
    return e;
}

// [SECTION] Moving image: position is the mask's top-left corner; mask = bitmap + 1.

struct Range {
    double min = 0.0;
    double max = 0.0;
};

struct MovingImageSpec {
    int32_t bitmap = 0;
    Point position{};
    int32_t x_token = 0;
    Range x_range{};
    ValueCallback x_callback = nullptr;
    int32_t y_token = 0;
    Range y_range{};
    ValueCallback y_callback = nullptr;
    uint32_t flags = 0;
    Link link{};
};

constexpr MovingImage moving_image(MovingImageSpec s) {
    MovingImage e{};
    e.header = element_header(kMovingImage, s.bitmap, s.position, {}, s.flags, s.link);
    e.x_var = module_var(s.x_token);
    e.x_min = s.x_range.min;
    e.x_max = s.x_range.max;
    e.x_callback = s.x_callback;
    e.y_var = module_var(s.y_token);
    e.y_min = s.y_range.min;
    e.y_max = s.y_range.max;
    e.y_callback = s.y_callback;
    return e;
}

// [SECTION] Sprite: position is the mask's top-left corner, centre the point on the
// gauge where the texture's centre sits and turns; mask = bitmap + 1.

struct SpriteAxis {
    int32_t token = 0;
    double scale = 0.0;
    ValueCallback callback = nullptr;
};

struct SpriteSpec {
    int32_t bitmap = 0;
    Point position{};
    Point centre{};
    SpriteAxis x{};
    SpriteAxis y{};
    SpriteAxis rotation{};
    uint32_t flags = 0;
    Link link{};
};

constexpr Sprite sprite(SpriteSpec s) {
    Sprite e{};
    e.header = element_header(kSprite, s.bitmap, s.position, s.centre, s.flags, s.link);
    e.x_var = module_var(s.x.token);
    e.x_scale = s.x.scale;
    e.x_callback = s.x.callback;
    e.y_var = module_var(s.y.token);
    e.y_scale = s.y.scale;
    e.y_callback = s.y.callback;
    e.rotation_var = module_var(s.rotation.token);
    e.rotation_scale = s.rotation.scale;
    e.rotation_callback = s.rotation.callback;
    e.texture_scale_x = 1.0f;
    e.texture_scale_y = 1.0f;
    return e;
}

// [SECTION] Mouse rectangles

struct Box {
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;
};

// A child that calls a handler.
constexpr MouseRect mouse_handler(Box box, int32_t cursor, uint32_t flags, MouseHandler handler) {
    return MouseRect{kMouseChild, box.x, box.y, box.width, box.height, cursor, 0, flags, 0, handler, 0};
}

// A child whose key event the simulator sends itself.
constexpr MouseRect mouse_event(Box box, int32_t cursor, uint32_t flags, uint32_t event_id) {
    return MouseRect{kMouseChild, box.x, box.y, box.width, box.height, cursor, 0, flags, event_id, nullptr, 0};
}

// The frame every gauge's list has: two parents carrying the help id (the second
// w x h), end of parent, the children, end of parent, end of list.
template <typename... Children>
constexpr std::array<MouseRect, 5 + sizeof...(Children)> mouse_list(uint32_t help_id, Size second_parent,
                                                                    Children... children) {
    return {{
        MouseRect{kMouseParent, 0, 0, 0, 0, kCursorNone, help_id, 0, 0, nullptr, 0},
        MouseRect{kMouseParent, 0, 0, second_parent.width, second_parent.height, kCursorNone, help_id, 0, 0, nullptr,
                  0},
        MouseRect{kMouseEndParent, 0, 0, 0, 0, 0, 0, 0, 0, nullptr, 0},
        children...,
        MouseRect{kMouseEndParent, 0, 0, 0, 0, 0, 0, 0, 0, nullptr, 0},
        MouseRect{kMouseEnd, 0, 0, 0, 0, 0, 0, 0, 0, nullptr, 0},
    }};
}

// The usual second parent.
constexpr Size kMouseFrame{38, 18};
