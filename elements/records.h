// elements/records.h — the records a gauge is made of, laid out exactly as the
// simulator reads them on 32-bit Windows.
//
// Index
//   [SECTION] Callback types
//   [SECTION] Element header and the seven element kinds
//   [SECTION] Nonlinearity table entry
//   [SECTION] Mouse rectangle
//   [SECTION] Gauge header
//   [SECTION] Layout checks (32-bit builds)
//
// Every field is fixed width. Words the simulator owns, or that this module
// leaves 0, are spelled out as reserved_<offset> so each named field lands on
// its documented offset; the static_asserts at the end prove it on 32-bit
// builds. In the native (64-bit) build pointers are wider and nothing is
// packed, so offsets differ there, but the fields and their meaning are the
// same: the host reads both through these declarations, never by offset.
#pragma once

#include <cstddef>
#include <cstdint>

#include "sim/callconv.h"
#include "sim/variable.h"

#if WEX_LAYOUT_32
#pragma pack(push, 4)
#endif

// [SECTION] Callback types --------------------------------------------------------

struct ElementHeader;
struct GaugeHeader;

// Value callbacks (needles, sliders, icons, moving-image and sprite axes) and
// string callbacks receive their own element and return a double.
using ValueCallback = double(WEX_CALL*)(ElementHeader* element);
// Mouse handlers: two 32-bit arguments that no handler of this module reads.
using MouseHandler = int32_t(WEX_CALL*)(uint32_t arg1, uint32_t arg2);
// Gauge callbacks: header, service id, extra value.
using GaugeCallback = void(WEX_CALL*)(GaugeHeader* gauge, int32_t service_id, uint32_t extra);
using ModuleRoutine = void(WEX_CALL*)();
using ElementListRoutine = void(WEX_CALL*)();
using ElementListRoutineValue = void(WEX_CALL*)(uint32_t value);

// [SECTION] Element header and the seven element kinds ---------------------------

enum ElementKind : int32_t {
    kStaticImage = 0,
    kNeedle = 1,
    kString = 2,
    kSlider = 3,
    kIcon = 4,
    kMovingImage = 5,
    kSprite = 6,
};

// 60 bytes at the start of every element.
struct ElementHeader {
    int32_t kind;             // 0
    int32_t bitmap_id;        // 4   -1 for strings
    int32_t position_x;       // 8
    int32_t position_y;       // 12
    int32_t previous_x;       // 16  the simulator's
    int32_t previous_y;       // 20  the simulator's
    int32_t offset_x;         // 24  needle pivot in bitmap / sprite centre on gauge
    int32_t offset_y;         // 28
    GaugeHeader* gauge;       // 32
    ElementHeader* previous;  // 36  the simulator's
    ElementHeader** next;     // 40  null-terminated list, or null
    void* failures;           // 44  null: no element reacts to failures
    uint32_t image_flags;     // 48
    int32_t reserved_52[2];   // 52
};

// Kind 0, 96 bytes.
struct StaticImage {
    ElementHeader header;    // 0
    int32_t reserved_60[9];  // 60
};

// One entry of a nonlinearity table, 24 bytes: a point on the dial (gauge pixels)
// and the reading marked there. How a reading turns into an angle, and why a
// table spans less than a full turn: elements/needle_table.h.
struct NonlinearityEntry {
    int32_t x;           // 0
    int32_t y;           // 4
    double value;        // 8
    double reserved_16;  // 16 the simulator's
};

// Kind 1, 236 bytes.
struct Needle {
    ElementHeader header;          // 0
    ModuleVar var;                 // 60
    int32_t reserved_88[6];        // 88
    NonlinearityEntry* table;      // 112
    int32_t table_count;           // 116
    int32_t max_degrees_per_tick;  // 120
    int32_t reserved_124[25];      // 124
    ValueCallback callback;        // 224
    int32_t reserved_228[2];       // 228
};

// Kind 2, 324 bytes.
struct StringElement {
    ElementHeader header;        // 0
    ModuleVar vars[3];           // 60, 88, 116
    int32_t reserved_144[10];    // 144
    char* text;                  // 184 placed by the simulator
    int32_t reserved_188;        // 188
    int32_t box_width;           // 192
    int32_t box_height;          // 196
    int32_t reserved_200[2];     // 200
    uint32_t text_colour;        // 208 0x00BBGGRR
    uint32_t background_colour;  // 212
    uint32_t highlight_colour;   // 216
    int32_t reserved_220[7];     // 220
    char font_face[32];          // 248
    int32_t font_weight;         // 280
    int32_t char_set;            // 284
    uint32_t format_flags;       // 288 DrawText flags
    int32_t char_count;          // 292
    int32_t reserved_296[4];     // 296
    ValueCallback callback;      // 312
    int32_t reserved_316[2];     // 316
};

// Kind 3, 192 bytes.
struct Slider {
    ElementHeader header;      // 0
    ModuleVar x_var;           // 60
    int32_t reserved_88;       // 88
    double x_scale;            // 92  0 in the module's only slider
    int32_t reserved_100;      // 100
    ModuleVar y_var;           // 104
    int32_t reserved_132;      // 132
    double y_scale;            // 136
    int32_t reserved_144[6];   // 144
    ValueCallback x_callback;  // 168
    ValueCallback y_callback;  // 172
    int32_t reserved_176[4];   // 176
};

// Kind 4, 140 bytes.
struct Icon {
    ElementHeader header;     // 0
    ModuleVar var;            // 60
    int32_t reserved_88[6];   // 88
    int32_t frame_count;      // 112
    int32_t reserved_116[4];  // 116
    ValueCallback callback;   // 132
    int32_t reserved_136;     // 136
};

// Kind 5, 268 bytes. The mask is bitmap_id + 1.
struct MovingImage {
    ElementHeader header;      // 0
    ModuleVar x_var;           // 60
    int32_t reserved_88;       // 88
    double x_min;              // 92
    double x_max;              // 100
    int32_t reserved_108;      // 108
    ModuleVar y_var;           // 112
    int32_t reserved_140;      // 140
    double y_min;              // 144
    double y_max;              // 152
    int32_t reserved_160[21];  // 160
    ValueCallback x_callback;  // 244
    ValueCallback y_callback;  // 248
    int32_t reserved_252[4];   // 252
};

// Kind 6, 352 bytes. The mask is bitmap_id + 1.
struct Sprite {
    ElementHeader header;             // 0
    ModuleVar x_var;                  // 60
    int32_t reserved_88;              // 88
    double x_scale;                   // 92
    ModuleVar y_var;                  // 100
    int32_t reserved_128;             // 128
    double y_scale;                   // 132
    ModuleVar rotation_var;           // 140
    int32_t reserved_168;             // 168
    double rotation_scale;            // 172
    float texture_scale_x;            // 180
    float texture_scale_y;            // 184
    int32_t reserved_188[32];         // 188
    ValueCallback x_callback;         // 316
    ValueCallback y_callback;         // 320
    ValueCallback rotation_callback;  // 324
    int32_t reserved_328[6];          // 328
};

// [SECTION] Mouse rectangle -------------------------------------------------------

enum MouseRectKind : int32_t {
    kMouseEnd = 0,
    kMouseParent = 1,
    kMouseChild = 2,
    kMouseEndParent = 3,
};

enum MouseCursor : int32_t {
    kCursorNone = -1,
    kCursorUpArrow = 1,
    kCursorDownArrow = 2,
    kCursorHand = 5,
};

constexpr uint32_t kMouseLeftSingle = 0x20000000u;
constexpr uint32_t kMouseLeftRepeat = 0x20200000u;

// 44 bytes.
struct MouseRect {
    int32_t kind;           // 0
    int32_t x;              // 4
    int32_t y;              // 8
    int32_t width;          // 12
    int32_t height;         // 16
    int32_t cursor;         // 20
    uint32_t help_id;       // 24
    uint32_t mouse_flags;   // 28
    uint32_t event_id;      // 32
    MouseHandler handler;   // 36
    uint32_t handler_data;  // 40
};

// [SECTION] Gauge header ----------------------------------------------------------

// 204 bytes; the module fills only the named fields.
struct GaugeHeader {
    int32_t version;                   // 0   800
    const char* name;                  // 4
    ElementHeader** element_list;      // 8   {root, null}
    ElementListRoutine query;          // 12
    ElementListRoutineValue install;   // 16
    ElementListRoutine initialize;     // 20
    ElementListRoutine update;         // 24
    ElementListRoutineValue generate;  // 28
    ElementListRoutine draw;           // 32
    ElementListRoutine kill;           // 36
    int32_t reserved_40;               // 40
    int32_t default_size_mm;           // 44  100
    int32_t reserved_48[8];            // 48
    MouseRect* mouse_rects;            // 80
    GaugeCallback gauge_callback;      // 84
    uint32_t user_data;                // 88
    int32_t reserved_92[28];           // 92
};

#if WEX_LAYOUT_32
#pragma pack(pop)
#endif

// [SECTION] Layout checks (32-bit builds) -----------------------------------------

#if !defined(_WIN64) && (defined(_WIN32) || defined(__i386__))
static_assert(sizeof(ElementHeader) == 60);
static_assert(offsetof(ElementHeader, bitmap_id) == 4);
static_assert(offsetof(ElementHeader, position_x) == 8);
static_assert(offsetof(ElementHeader, offset_x) == 24);
static_assert(offsetof(ElementHeader, gauge) == 32);
static_assert(offsetof(ElementHeader, previous) == 36);
static_assert(offsetof(ElementHeader, next) == 40);
static_assert(offsetof(ElementHeader, failures) == 44);
static_assert(offsetof(ElementHeader, image_flags) == 48);

static_assert(sizeof(StaticImage) == 96);

static_assert(sizeof(Needle) == 236);
static_assert(offsetof(Needle, var) == 60);
static_assert(offsetof(Needle, table) == 112);
static_assert(offsetof(Needle, table_count) == 116);
static_assert(offsetof(Needle, max_degrees_per_tick) == 120);
static_assert(offsetof(Needle, callback) == 224);

static_assert(sizeof(NonlinearityEntry) == 24);
static_assert(offsetof(NonlinearityEntry, value) == 8);

static_assert(sizeof(StringElement) == 324);
static_assert(offsetof(StringElement, vars) == 60);
static_assert(offsetof(StringElement, vars) + sizeof(ModuleVar) == 88);
static_assert(offsetof(StringElement, vars) + 2 * sizeof(ModuleVar) == 116);
static_assert(offsetof(StringElement, text) == 184);
static_assert(offsetof(StringElement, box_width) == 192);
static_assert(offsetof(StringElement, box_height) == 196);
static_assert(offsetof(StringElement, text_colour) == 208);
static_assert(offsetof(StringElement, background_colour) == 212);
static_assert(offsetof(StringElement, highlight_colour) == 216);
static_assert(offsetof(StringElement, font_face) == 248);
static_assert(offsetof(StringElement, font_weight) == 280);
static_assert(offsetof(StringElement, char_set) == 284);
static_assert(offsetof(StringElement, format_flags) == 288);
static_assert(offsetof(StringElement, char_count) == 292);
static_assert(offsetof(StringElement, callback) == 312);

static_assert(sizeof(Slider) == 192);
static_assert(offsetof(Slider, x_var) == 60);
static_assert(offsetof(Slider, y_var) == 104);
static_assert(offsetof(Slider, y_scale) == 136);
static_assert(offsetof(Slider, y_callback) == 172);

static_assert(sizeof(Icon) == 140);
static_assert(offsetof(Icon, var) == 60);
static_assert(offsetof(Icon, frame_count) == 112);
static_assert(offsetof(Icon, callback) == 132);

static_assert(sizeof(MovingImage) == 268);
static_assert(offsetof(MovingImage, x_var) == 60);
static_assert(offsetof(MovingImage, x_min) == 92);
static_assert(offsetof(MovingImage, x_max) == 100);
static_assert(offsetof(MovingImage, y_var) == 112);
static_assert(offsetof(MovingImage, y_min) == 144);
static_assert(offsetof(MovingImage, y_max) == 152);
static_assert(offsetof(MovingImage, x_callback) == 244);
static_assert(offsetof(MovingImage, y_callback) == 248);

static_assert(sizeof(Sprite) == 352);
static_assert(offsetof(Sprite, x_var) == 60);
static_assert(offsetof(Sprite, x_scale) == 92);
static_assert(offsetof(Sprite, y_var) == 100);
static_assert(offsetof(Sprite, y_scale) == 132);
static_assert(offsetof(Sprite, rotation_var) == 140);
static_assert(offsetof(Sprite, rotation_scale) == 172);
static_assert(offsetof(Sprite, texture_scale_x) == 180);
static_assert(offsetof(Sprite, texture_scale_y) == 184);
static_assert(offsetof(Sprite, x_callback) == 316);
static_assert(offsetof(Sprite, y_callback) == 320);
static_assert(offsetof(Sprite, rotation_callback) == 324);

static_assert(sizeof(MouseRect) == 44);
static_assert(offsetof(MouseRect, cursor) == 20);
static_assert(offsetof(MouseRect, help_id) == 24);
static_assert(offsetof(MouseRect, mouse_flags) == 28);
static_assert(offsetof(MouseRect, event_id) == 32);
static_assert(offsetof(MouseRect, handler) == 36);
static_assert(offsetof(MouseRect, handler_data) == 40);

static_assert(sizeof(GaugeHeader) == 204);
static_assert(offsetof(GaugeHeader, name) == 4);
static_assert(offsetof(GaugeHeader, element_list) == 8);
static_assert(offsetof(GaugeHeader, query) == 12);
static_assert(offsetof(GaugeHeader, kill) == 36);
static_assert(offsetof(GaugeHeader, default_size_mm) == 44);
static_assert(offsetof(GaugeHeader, mouse_rects) == 80);
static_assert(offsetof(GaugeHeader, gauge_callback) == 84);
static_assert(offsetof(GaugeHeader, user_data) == 88);
#endif
