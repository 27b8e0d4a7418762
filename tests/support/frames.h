// tests/support/frames.h — whole updates of the module's gauges through the host,
// with the catalogue's bitmap sizes, and tables of "these values, this frame".
#pragma once

#include <cstdint>
#include <initializer_list>
#include <map>
#include <ostream>
#include <span>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "host/runtime/frame.h"
#include "host/runtime/host.h"
#include "host/simulator/simulator.h"
#include "module/linkage.h"
#include "resources/catalog.h"

namespace kit {

// An angle as a direction in [0, 360): frames keep a table needle's angle
// cumulative, the dial only cares where it points.
double direction(double degrees);

// The frame item of an element (0 = the background); a test failure and an
// empty item when the frame has none.
const wex::FrameItem& item(const wex::Frame& frame, int element_index);

// One step of a set / trigger / expect run on the stand-in simulator: set the
// tokens, send the event, then the tokens' values. Steps run in order on one
// simulator, so each starts where the one before left off.
struct EventStep {
    const char* what;
    std::vector<std::pair<int32_t, double>> set;
    uint32_t event;
    uint32_t parameter;
    std::vector<std::pair<int32_t, double>> expect;
    wex::EventSource source = wex::EventSource::Module;
};
void run_event_steps(wex::Simulator& sim, std::span<const EventStep> steps);

// A key event as the simulator logged it.
struct LoggedEvent {
    uint32_t event;
    uint32_t parameter;
    wex::EventSource source;
    bool operator==(const LoggedEvent&) const = default;
};
void PrintTo(const LoggedEvent& e, std::ostream* out);

// The module's gauges run by the host with the bitmap sizes of the catalogue.
class FrameTest : public ::testing::Test {
protected:
    wex::CatalogSizes sizes;
    wex::Host host{&Linkage, &ImportTable, sizes};

    // A fresh instance's first update under these token values, which shows
    // every needle at its angle at once.
    const wex::Frame& first_frame(const char* gauge, const std::map<int32_t, double>& values);

    // One reading of a needle driven by one token: the direction it must show.
    struct NeedleCase {
        double value;
        double direction;  // degrees clockwise from +x, in [0, 360)
    };
    // For each case, a fresh instance with the token set, and the needle's
    // direction within `tolerance` degrees.
    void expect_needle_directions(const char* gauge, int32_t token, std::initializer_list<NeedleCase> cases,
                                  int element_index = 1, double tolerance = 0.01);

    // One click on a gauge: where, how long the button is held, whether it
    // lands on a child rectangle, the cursor shown there and the key events it
    // causes, in order (a handler's are logged from the module, a rectangle's
    // own from the mouse).
    struct ClickCase {
        const char* what;
        double x, y;
        double hold_seconds;
        bool hit;
        int cursor;
        std::vector<LoggedEvent> events;
    };
    // Each case in turn on one instance (host.add_gauge(name), updated once).
    void expect_clicks(int instance, std::span<const ClickCase> cases);

    // How many times the module itself sent this event with this parameter.
    int module_events(uint32_t event, uint32_t parameter) const;
};

}  // namespace kit
