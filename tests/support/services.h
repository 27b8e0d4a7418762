// tests/support/services.h — a panel-services table for driving a gauge's
// callbacks directly: lookup_var answers from a map of token values (as
// doubles, or as the 32-bit integers the simulator delivers for the tokens in
// `integer_tokens`) and remembers which record each lookup went through;
// trigger_key_event records what it is sent.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "module/linkage.h"
#include "sim/services.h"
#include "sim/variable.h"

namespace kit {

class RecordingServices : public ::testing::Test {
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
        table_.lookup_var = &RecordingServices::lookup;
        table_.trigger_key_event = &RecordingServices::trigger;
        saved_ = ImportTable.services;
        ImportTable.services = &table_;
    }

    void TearDown() override {
        ImportTable.services = saved_;
        current_ = nullptr;
    }

    // The tokens of `lookups`, in order.
    std::vector<int32_t> tokens_looked_up() const {
        std::vector<int32_t> t;
        for (const Lookup& l : lookups) t.push_back(l.token);
        return t;
    }

    std::map<int32_t, double> tokens;  // unknown tokens read 0
    std::set<int32_t> integer_tokens;  // delivered as 32-bit integers
    std::vector<int32_t> looked_up;    // tokens asked for, in order
    std::vector<Lookup> lookups;       // the same, with the record each went through
    std::vector<Event> events;

private:
    static void WEX_CALL lookup(ModuleVar* var) {
        current_->looked_up.push_back(var->token);
        current_->lookups.push_back({var->token, var});
        auto it = current_->tokens.find(var->token);
        const double v = it == current_->tokens.end() ? 0.0 : it->second;
        if (current_->integer_tokens.contains(var->token)) var_set_int(*var, static_cast<int32_t>(v));
        else var_set_double(*var, v);
    }
    static int32_t WEX_CALL trigger(uint32_t id, uint32_t parameter) {
        current_->events.push_back({id, parameter});
        return 0;
    }

    static inline RecordingServices* current_ = nullptr;
    PanelServices table_{};
    PanelServices* saved_ = nullptr;
};

}  // namespace kit
