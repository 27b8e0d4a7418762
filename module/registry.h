// module/registry.h — the forty gauge headers, in Linkage order.
#pragma once

#include "elements/records.h"

#define WEX_GAUGE(symbol, name) extern GaugeHeader symbol;
#include "module/gauges.def"
#undef WEX_GAUGE
