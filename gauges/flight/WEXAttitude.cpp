// WEXAttitude — the attitude indicator. Pure data: the simulator drives the
// sphere and the bank pointer straight from the pitch and bank tokens.
#include "gauges/flight/flight.h"
#include "module/gauge.h"

// [SECTION] Elements (drawing order: background first)

using AttitudeChain = ElementChain<attitude_background, attitude_sphere, attitude_bank_pointer, attitude_aircraft>;

StaticImage attitude_background = static_image({.bitmap = wex::kBmpAttitudeBackground,
                                                .position = {0, 0},
                                                .flags = kImageTransparent,
                                                .link = AttitudeChain::link<attitude_background>(&attitude_gauge)});

// Pitch shifts the texture along its own y axis (about 57 px per 20 units);
// rotation scale -1 turns the counter-clockwise sprite rule into bank clockwise.
Sprite attitude_sphere = sprite({.bitmap = wex::kBmpAttitudeSphere,
                                 .position = {110, 110},
                                 .centre = {247, 247},
                                 .x = {.token = token::none, .scale = 0.0},
                                 .y = {.token = token::pitch, .scale = 2.84444},
                                 .rotation = {.token = token::bank, .scale = -1.0},
                                 .flags = kImageOverlay,
                                 .link = AttitudeChain::link<attitude_sphere>(&attitude_gauge)});

// Turns with the sphere, at most 6 degrees per update, so it lags the sphere only
// while the bank changes faster than that.
Needle attitude_bank_pointer = needle({.bitmap = wex::kBmpAttitudeBankPointer,
                                       .position = {247, 247},
                                       .pivot = {49, 140},
                                       .token = token::bank,
                                       .max_degrees_per_tick = 6,
                                       .flags = kImageOverlay,
                                       .link = AttitudeChain::link<attitude_bank_pointer>(&attitude_gauge)});

// Drawn last, over the sphere and the pointer; it never moves.
StaticImage attitude_aircraft = static_image({.bitmap = wex::kBmpAttitudeAircraft,
                                              .position = {109, 238},
                                              .flags = kImageSymbol,
                                              .link = AttitudeChain::link<attitude_aircraft>(&attitude_gauge)});

// [SECTION] Mouse rectangles

auto attitude_mouse = mouse_list(0xab0d, kMouseFrame);

// [SECTION] Header

GaugeHeader attitude_gauge = gauge_header("WEXAttitude", AttitudeChain::element_list, attitude_mouse.data());
