// tests/navigation/navigation_services.h — a panel-services table for driving
// the navigation callbacks directly: lookup_var answers from a map of token
// values (the TO/FROM tokens as the 32-bit integers the simulator delivers) and
// remembers which record each lookup went through; trigger_key_event records
// what it is sent. Each test starts from the module's load-time navigation
// state. (The kit's RecordingServices delivers every token as a double and
// keeps no records: the HSI reads its TO/FROM tokens as integers and shares one
// record per token, which these tests watch.)
#pragma once

#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "gauges/navigation/navigation.h"
#include "module/linkage.h"
#include "sim/services.h"
#include "sim/tokens.h"
#include "sim/variable.h"

// The module's navigation state as it is when the module is loaded.
inline void reset_navigation_state() {
    vor2_search_angle = 0;
    vor2_search_armed = 0;
    vor2_search_next_tick = 0xFFFFFFFFu;
    vor_tacan_state = 0;
    hsi_source = 0;
    hsi_sel_state = 0;
}

class NavigationServices : public ::testing::Test {
protected:
    struct Event {
        uint32_t id;
        uint32_t parameter;
        bool operator==(const Event&) const = default;
    };
    struct Lookup {
        int32_t token;
        const ModuleVar* record;
    };

    void SetUp() override {
        current_ = this;
        table_.lookup_var = &NavigationServices::lookup;
        table_.trigger_key_event = &NavigationServices::trigger;
        saved_ = ImportTable.services;
        ImportTable.services = &table_;
        reset_navigation_state();
    }

    void TearDown() override {
        reset_navigation_state();
        ImportTable.services = saved_;
        current_ = nullptr;
    }

    // The tokens looked up, in order.
    std::vector<int32_t> tokens_looked_up() const {
        std::vector<int32_t> t;
        for (const Lookup& l : lookups) t.push_back(l.token);
        return t;
    }

    std::map<int32_t, double> tokens;  // unknown tokens read 0
    std::vector<Lookup> lookups;
    std::vector<Event> events;

private:
    static bool integer_token(int32_t token) { return token == token::nav1_to_from || token == token::nav2_to_from; }

    static void WEX_CALL lookup(ModuleVar* var) {
        current_->lookups.push_back({var->token, var});
        auto it = current_->tokens.find(var->token);
        const double v = it == current_->tokens.end() ? 0.0 : it->second;
        if (integer_token(var->token))
            var_set_int(*var, static_cast<int32_t>(v));
        else
            var_set_double(*var, v);
    }
    static int32_t WEX_CALL trigger(uint32_t id, uint32_t parameter) {
        current_->events.push_back({id, parameter});
        return 0;
    }

    static inline NavigationServices* current_ = nullptr;
    PanelServices table_{};
    PanelServices* saved_ = nullptr;
};

// A copy of an element with its own variable(s) set, as the simulator hands it.
template <typename Element>
Element with_var(Element element, ModuleVar Element::*var, double value) {
    var_set_double(element.*var, value);
    return element;
}
