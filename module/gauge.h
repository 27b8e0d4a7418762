// module/gauge.h — what every gauge file includes: the record builders and the
// header helper.
#pragma once

#include "elements/build.h"
#include "module/linkage.h"
#include "module/registry.h"
#include "module/values.h"
#include "elements/bitmap_ids.h"
#include "sim/convert.h"
#include "sim/events.h"
#include "sim/services.h"
#include "sim/text.h"
#include "sim/tokens.h"

// A gauge header: version 800, default size 100 mm, the shared routines, the
// root element list and the mouse rectangle list; a gauge callback only where
// the gauge has one.
constexpr GaugeHeader gauge_header(const char* name, ElementHeader** element_list, MouseRect* mouse_rects,
                                   GaugeCallback callback = nullptr) {
    GaugeHeader g{};
    g.version = 800;
    g.name = name;
    g.element_list = element_list;
    g.query = element_list_query;
    g.install = element_list_install;
    g.initialize = element_list_initialize;
    g.update = element_list_update;
    g.generate = element_list_generate;
    g.draw = element_list_draw;
    g.kill = element_list_kill;
    g.default_size_mm = 100;
    g.mouse_rects = mouse_rects;
    g.gauge_callback = callback;
    return g;
}
