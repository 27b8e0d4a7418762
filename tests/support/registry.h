// tests/support/registry.h — walking the module's gauges and their elements the
// way the host does, for tests that check every gauge at once.
#pragma once

#include <functional>
#include <limits>
#include <string_view>
#include <vector>

#include "elements/records.h"
#include "module/linkage.h"

namespace kit {

// The module's gauges in registry order.
std::vector<GaugeHeader*> registry_gauges();
// The registry's gauge of that name; a test failure and nullptr when none has it.
GaugeHeader* registry_gauge(std::string_view name);

// A gauge's elements in drawing order, background first (the host's walk).
std::vector<ElementHeader*> chain(const GaugeHeader* gauge);

// Every element of every registry gauge, in registry and drawing order.
struct RegistryElement {
    GaugeHeader* gauge;
    ElementHeader* element;
    int index;  // 0 = the background
};
std::vector<RegistryElement> registry_elements();

// Every needle of the registry that has a nonlinearity table.
std::vector<RegistryElement> table_needles();

// The module variables embedded in an element, by kind (tokens 0 included).
std::vector<ModuleVar*> embedded_vars(ElementHeader* element);
// Writes `value` into every embedded variable of the element that names a token.
void set_embedded(ElementHeader* element, double value);

// Values a simulator should never send but might, for the odd-values sweeps:
// NaN, infinities, magnitudes far beyond any int32, negative zero, denormals.
inline constexpr double kOddValues[] = {
    std::numeric_limits<double>::quiet_NaN(),
    std::numeric_limits<double>::infinity(),
    -std::numeric_limits<double>::infinity(),
    1e300,
    -1e300,
    4294967296.0,   // 2^32
    2147483648.0,   // 2^31
    -2147483649.0,  // just below INT32_MIN
    -0.0,
    std::numeric_limits<double>::denorm_min(),
    -0.5,
    123456789.75,
};

// A callback run on a copy of its element with one variable set: a callback that
// read the gauge's own record instead of the element it is handed sees 0.
template <typename Element>
double call_with(Element element, ModuleVar Element::*var, double value, ValueCallback callback) {
    var_set_double(element.*var, value);
    return callback(&element.header);
}

}  // namespace kit
