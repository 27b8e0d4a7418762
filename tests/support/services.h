// tests/support/services.h — a panel-services table for driving a gauge's
// callbacks directly: lookup_var answers from a map of token values, and
// trigger_key_event records what it is sent.
#pragma once

#include <cstdint>
#include <map>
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

    std::map<int32_t, double> tokens;  // unknown tokens read 0
    std::vector<int32_t> looked_up;    // tokens asked for, in order
    std::vector<Event> events;

private:
    static void WEX_CALL lookup(ModuleVar* var) {
        current_->looked_up.push_back(var->token);
        auto it = current_->tokens.find(var->token);
        var_set_double(*var, it == current_->tokens.end() ? 0.0 : it->second);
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
