// tests/gauges/navigation/navigation_services.h — the kit's recording
// panel-services table for driving the navigation callbacks directly, with the
// TO/FROM tokens delivered as the 32-bit integers the simulator delivers (the
// HSI reads them as integers, and shares one record per token, which these
// tests watch through `lookups`). Each test starts from the module's load-time
// navigation state.
#pragma once

#include <cstdint>

#include "gauges/navigation/navigation.h"
#include "sim/tokens.h"
#include "sim/variable.h"
#include "tests/support/services.h"

// The module's navigation state as it is when the module is loaded.
inline void reset_navigation_state() {
    vor2_search_angle = 0;
    vor2_search_armed = 0;
    vor2_search_next_tick = 0xFFFFFFFFu;
    vor_tacan_state = 0;
    hsi_source = 0;
    hsi_sel_state = 0;
}

class NavigationServices : public kit::RecordingServices {
protected:
    void SetUp() override {
        kit::RecordingServices::SetUp();
        integer_tokens = {token::nav1_to_from, token::nav2_to_from};
        reset_navigation_state();
    }

    void TearDown() override {
        reset_navigation_state();
        kit::RecordingServices::TearDown();
    }
};

// A copy of an element with its own variable(s) set, as the simulator hands it.
template <typename Element>
Element with_var(Element element, ModuleVar Element::*var, double value) {
    var_set_double(element.*var, value);
    return element;
}
