// The fixture gauges' records.
#include "tests/support/fixture_gauges.h"

#include "module/gauge.h"

namespace fixture {

// Builds four small gauges as linked static records and gathers them in one linkage record for a
// host to load. Each gauge header points at a list holding its root, and an element's link points
// back to the gauge and, where more follow, on to the next list, so the rest are reached from the
// root. The chains are written last element first, because each list takes the address of an
// element already defined. Callbacks leave their traces in the globals here, which nothing in this
// code resets, so a test must clear them or compare against an earlier value.
int handler_a_calls = 0;
int handler_b_calls = 0;
std::vector<int32_t> service_ids;
char* last_text_buffer = nullptr;

// An id outside the table gives nullopt, not a zero size. The needles' 101 and 102, the icon's 130
// and the slider's 140 are left out, so those elements run with no size known from here.
std::optional<wex::BitmapSize> Sizes::size(int32_t id) const {
    static const std::map<int32_t, wex::BitmapSize> sizes = {
        {100, {200, 150, 8}},  // roots
        {110, {20, 50, 24}},   // moving-image picture
        {111, {10, 20, 24}},   // its mask
        {120, {64, 64, 8}},    // sprite texture
        {121, {200, 150, 8}},  // its mask
    };
    auto it = sizes.find(id);
    if (it == sizes.end()) return std::nullopt;
    return it->second;
}

// Elements store their gauge's address and the gauge reaches its elements through the list, so the
// two refer to each other; declaring the headers first breaks the circle.
extern GaugeHeader needles_gauge, images_gauge, mouse_gauge, phases_gauge;

// [SECTION] FixNeedles

NonlinearityEntry dial_table[] = {
    entry(100, 0, 0),      // straight up: 270
    entry(200, 100, 50),   // right: 360
    entry(100, 200, 100),  // down: 450
    entry(0, 100, 150),    // left: 540
};

// The table's points lie around the position (100, 100), so moving one means moving the other. At
// 6 degrees a tick, the 90 degrees from reading 0 to reading 50 take at least 15 ticks.
Needle needles_dial = needle({.bitmap = 102,
                              .position = {100, 100},
                              .token = 61,
                              .table = table(dial_table),
                              .max_degrees_per_tick = 6,
                              .flags = 0x3,
                              .link = {&needles_gauge}});
// The null ends the list. The dial hangs from the card and the card from the root, which gives the
// order root, card, dial that element numbers follow.
ElementHeader* needles_after_card[] = {&needles_dial.header, nullptr};
Needle needles_card = needle({.bitmap = 101,
                              .position = {100, 100},
                              .token = 81,
                              .max_degrees_per_tick = 6,
                              .flags = 0x1,
                              .link = {&needles_gauge, needles_after_card}});
ElementHeader* needles_after_root[] = {&needles_card.header, nullptr};
StaticImage needles_root = static_image({.bitmap = 100, .link = {&needles_gauge, needles_after_root}});
ElementHeader* needles_list[] = {&needles_root.header, nullptr};
auto needles_mouse = mouse_list(1, kMouseFrame);
GaugeHeader needles_gauge = gauge_header("FixNeedles", needles_list, needles_mouse.data());

// [SECTION] FixImages

double WEX_CALL returns_five(ElementHeader*) { return 5; }
double WEX_CALL returns_three(ElementHeader*) { return 3; }
// The cast holds only for an element that really is a StringElement. The saved pointer is the
// element's own buffer, not a copy, so later updates show through it. A reading such as 1234 has
// more digits than the three characters images_text allows.
double WEX_CALL print_altitude(ElementHeader* e) {
    auto* s = reinterpret_cast<StringElement*>(e);
    last_text_buffer = s->text;
    return write_text(s, "%d", to_i32(var_double(s->vars[0])));
}

StringElement images_text = string_element({.position = {5, 5},
                                            .box = {30, 12},
                                            .tokens = {74, 0, 0},
                                            .char_count = 3,
                                            .text_colour = 0x0080ff,
                                            .font = "Quartz",
                                            .font_weight = 700,
                                            .format_flags = kTextRight,
                                            .flags = 0x6,
                                            .callback = print_altitude,
                                            .link = {&images_gauge}});
ElementHeader* images_after_slider[] = {&images_text.header, nullptr};
Slider images_slider = slider({.bitmap = 140,
                               .position = {20, 30},
                               .y_token = 41,
                               .y_scale = 0.5,
                               .flags = 0x3,
                               .link = {&images_gauge, images_after_slider}});
ElementHeader* images_after_icon[] = {&images_slider.header, nullptr};
Icon images_icon = icon({.bitmap = 130,
                         .position = {7, 8},
                         .frames = 3,
                         .token = 354,
                         .flags = 0x2a3,
                         .link = {&images_gauge, images_after_icon}});
ElementHeader* images_after_sprite[] = {&images_icon.header, nullptr};
// Takes x from a token and y from a callback, so one element covers both sources, with a negative
// scale on y and on the rotation.
Sprite images_sprite = sprite({.bitmap = 120,
                               .position = {0, 0},
                               .centre = {50, 60},
                               .x = {.token = 40, .scale = 2.0},
                               .y = {.scale = -1.0, .callback = returns_three},
                               .rotation = {.token = 80, .scale = -1.0},
                               .flags = 0x3,
                               .link = {&images_gauge, images_after_sprite}});
ElementHeader* images_after_drum[] = {&images_sprite.header, nullptr};
// The x range has no width, so the callback's 5 cannot be placed as a fraction of it without
// dividing by zero; y has an ordinary range on the token the text also prints.
MovingImage images_drum = moving_image({.bitmap = 110,
                                        .position = {30, 40},
                                        .x_range = {0, 0},
                                        .x_callback = returns_five,
                                        .y_token = 74,
                                        .y_range = {0, 100},
                                        .flags = 0x3,
                                        .link = {&images_gauge, images_after_drum}});
ElementHeader* images_after_root[] = {&images_drum.header, nullptr};
StaticImage images_root = static_image({.bitmap = 100, .link = {&images_gauge, images_after_root}});
ElementHeader* images_list[] = {&images_root.header, nullptr};
auto images_mouse = mouse_list(2, kMouseFrame);
GaugeHeader images_gauge = gauge_header("FixImages", images_list, images_mouse.data());

// [SECTION] FixMouse

int32_t WEX_CALL handler_a(uint32_t, uint32_t) { return ++handler_a_calls, 1; }
// Two rectangles of the mouse gauge share this handler, so its count alone does not tell which of
// them called it.
int32_t WEX_CALL handler_b(uint32_t, uint32_t) { return ++handler_b_calls, 1; }

StaticImage mouse_root = static_image({.bitmap = 100, .link = {&mouse_gauge}});
ElementHeader* mouse_list_elements[] = {&mouse_root.header, nullptr};
// The point (45, 15) lies only in the second rectangle and (65, 15) only in the third, but (55,
// 15) lies in both, so their order in the list is part of the case.
auto mouse_rects_of_fixture =
    mouse_list(3, kMouseFrame, mouse_handler({10, 10, 20, 20}, kCursorHand, kMouseLeftSingle, handler_a),
               mouse_event({40, 10, 20, 20}, kCursorUpArrow, kMouseLeftRepeat, 0x10157),
               mouse_handler({50, 10, 20, 20}, kCursorDownArrow, kMouseLeftRepeat, handler_b),
               mouse_handler({10, 40, 20, 20}, kCursorHand, 0, handler_b));
GaugeHeader mouse_gauge = gauge_header("FixMouse", mouse_list_elements, mouse_rects_of_fixture.data());

// [SECTION] FixPhases

ModuleVar phases_var = module_var(24);
// The id is recorded before the early return, so the log holds each call in order, including those
// that do nothing else.
void WEX_CALL phases_callback(GaugeHeader*, int32_t id, uint32_t) {
    service_ids.push_back(id);
    if (id != 3) return;
    lookup_var(&phases_var);
    trigger_key_event(0x10394, 0);
}

StaticImage phases_root = static_image({.bitmap = 100, .link = {&phases_gauge}});
ElementHeader* phases_list[] = {&phases_root.header, nullptr};
auto phases_mouse = mouse_list(4, kMouseFrame);
GaugeHeader phases_gauge = gauge_header("FixPhases", phases_list, phases_mouse.data(), phases_callback);

// Holds the headers' addresses, so a new gauge must be added here too before it can be reached
// through this record.
LinkageRecord linkage = {
    0x13, nullptr, nullptr, 0, 0, 0x900, {&needles_gauge, &images_gauge, &mouse_gauge, &phases_gauge}, nullptr};

}  // namespace fixture
