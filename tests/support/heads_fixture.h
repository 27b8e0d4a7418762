// Shared by the control heads' tests: the heads' module-wide state put back to
// what loading the module gives, a stand-in simulator bound to the panel
// services while a test calls the heads directly, and a string element copy
// with a buffer of exactly its character count plus the zero (and a guard
// after it).
#pragma once

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "gauges/heads/heads.h"
#include "host/runtime/services.h"
#include "host/simulator/simulator.h"
#include "module/linkage.h"

namespace heads_test {

// Every instance of a head shares one state, kept while the module is loaded;
// each test starts from the state after loading.
inline void reset_heads() {
    tacan_active_channel = 17;
    tacan_active_mode = 0;
    tacan_standby_channel = 17;
    tacan_standby_mode = 0;
    autothrottle_engaged = 0.0;
    autothrottle_capture_armed = 0.0;
    autothrottle_target_speed = 100.0;
    autothrottle_preset_speed = 100;
}

struct Sent {
    uint32_t event;
    uint32_t parameter;
    bool operator==(const Sent&) const = default;
};

inline std::ostream& operator<<(std::ostream& os, const Sent& s) {
    char text[40];
    std::snprintf(text, sizeof text, "{0x%x, %u}", s.event, s.parameter);
    return os << text;
}

// The key events the module itself sent, in order.
inline std::vector<Sent> module_events(const wex::Simulator& sim) {
    std::vector<Sent> out;
    for (const auto& r : sim.key_log())
        if (r.source == wex::EventSource::Module) out.push_back({r.event, r.parameter});
    return out;
}

// A copy of a string element with its own buffer; the callback is the record's.
struct Text {
    static constexpr char kGuard = '\x5a';

    explicit Text(const StringElement& record) : element(record) {
        std::memset(storage, kGuard, sizeof storage);
        element.text = storage;
    }
    double call() { return element.callback(&element.header); }
    std::string text() const { return std::string(storage, strnlen(storage, sizeof storage)); }
    bool untouched_after_buffer() const {
        for (size_t k = static_cast<size_t>(element.char_count) + 1; k < sizeof storage; ++k)
            if (storage[k] != kGuard) return false;
        return true;
    }

    StringElement element;
    char storage[32];
};

// The heads called directly, as the simulator would call them, with the
// stand-in bound: `calls` lists lookups and key events in the order made.
class HeadsDirect : public ::testing::Test, private wex::ServiceObserver {
protected:
    void SetUp() override {
        reset_heads();
        saved_ = ImportTable.services;
        ImportTable.services = wex::panel_services_table();
        binding_ = new wex::ServiceBinding(sim, &log, this);
    }
    void TearDown() override {
        delete binding_;
        ImportTable.services = saved_;
        reset_heads();
    }

    std::vector<Sent> sent() const { return module_events(sim); }

    wex::Simulator sim;
    wex::ServiceLog log;
    std::vector<std::string> calls;

private:
    void on_lookup(int32_t token) override { calls.push_back("lookup " + std::to_string(token)); }
    void on_key_event(uint32_t event, uint32_t parameter) override {
        char text[48];
        std::snprintf(text, sizeof text, "event 0x%x 0x%x", event, parameter);
        calls.push_back(text);
    }

    PanelServices* saved_ = nullptr;
    wex::ServiceBinding* binding_ = nullptr;
};

}  // namespace heads_test
