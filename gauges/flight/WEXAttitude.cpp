// WEXAttitude — the attitude indicator. Pure data: the simulator drives the
// sphere and the bank pointer straight from the pitch (77) and bank (80) tokens.
#include "gauges/flight/flight.h"
#include "module/gauge.h"

// [SECTION] Elements (topmost first, so each next list points at a defined element)

// Drawn last, over the sphere and the pointer; it never moves.
StaticImage attitude_aircraft =
    static_image({.bitmap = 0x110e, .position = {109, 238}, .flags = 0x2001, .link = {&attitude_gauge}});

ElementHeader* attitude_bank_pointer_next[] = {&attitude_aircraft.header, nullptr};

// Turns with the sphere, at most 6 degrees per update, so it lags the sphere only
// while the bank changes faster than that.
Needle attitude_bank_pointer = needle({.bitmap = 0x110f,
                                       .position = {247, 247},
                                       .pivot = {49, 140},
                                       .token = 80,
                                       .max_degrees_per_tick = 6,
                                       .flags = 0x3,
                                       .link = {&attitude_gauge, attitude_bank_pointer_next}});

ElementHeader* attitude_sphere_next[] = {&attitude_bank_pointer.header, nullptr};

// Pitch shifts the texture along its own y axis (about 57 px per 20 units);
// rotation scale -1 turns the counter-clockwise sprite rule into bank clockwise.
Sprite attitude_sphere = sprite({.bitmap = 0x110c,
                                 .position = {110, 110},
                                 .centre = {247, 247},
                                 .x = {.token = 0, .scale = 0.0},
                                 .y = {.token = 77, .scale = 2.84444},
                                 .rotation = {.token = 80, .scale = -1.0},
                                 .flags = 0x3,
                                 .link = {&attitude_gauge, attitude_sphere_next}});

ElementHeader* attitude_background_next[] = {&attitude_sphere.header, nullptr};

StaticImage attitude_background = static_image(
    {.bitmap = 0x110b, .position = {0, 0}, .flags = 0x1, .link = {&attitude_gauge, attitude_background_next}});

ElementHeader* attitude_element_list[] = {&attitude_background.header, nullptr};

// [SECTION] Mouse rectangles

auto attitude_mouse = mouse_list(0xab0d, kMouseFrame);

// [SECTION] Header

GaugeHeader attitude_gauge = gauge_header("WEXAttitude", attitude_element_list, attitude_mouse.data());
