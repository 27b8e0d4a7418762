// module/registry.h — the gauge headers, in Linkage order, and their count.
#pragma once

#include "elements/records.h"

#define WEX_GAUGE(symbol, name) extern GaugeHeader symbol;
#include "module/gauges.def"
#undef WEX_GAUGE

// The number of gauges: one per line of module/gauges.def.
constexpr int kGaugeCount = 0
#define WEX_GAUGE(symbol, name) +1
#include "module/gauges.def"
#undef WEX_GAUGE
    ;
