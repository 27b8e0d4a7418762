// tests/support/frames.cpp — the host-driven frame fixture.
#include "tests/support/frames.h"

#include <cmath>

namespace kit {

// Sets tokens on the simulator, lets the host update a gauge, and checks the resulting frame items
// or logged key events against tables of cases. Angles are first folded into one turn, so 540
// becomes 180 and -90 becomes 270.
double direction(double degrees) {
    const double d = std::fmod(degrees, 360.0);
    return d < 0 ? d + 360.0 : d;
}

// The result refers into the frame, so the frame must outlive it.
const wex::FrameItem& item(const wex::Frame& frame, int element_index) {
    for (const wex::FrameItem& i : frame.items)
        if (i.element_index == element_index) return i;
    ADD_FAILURE() << "no element " << element_index << " in " << frame.gauge;
    // Static, so the reference stays valid and the caller can read on after the failure is
    // recorded.
    static const wex::FrameItem none;
    return none;
}

// Tokens are set before the gauge is added so its first update sees them. Tokens not named keep
// what earlier calls left.
const wex::Frame& FrameTest::first_frame(const char* gauge, const std::map<int32_t, double>& values) {
    for (auto [token, value] : values) host.sim().set(token, value);
    return host.frame(host.add_gauge(gauge));
}

void FrameTest::expect_needle_directions(const char* gauge, int32_t token, std::initializer_list<NeedleCase> cases,
                                         int element_index, double tolerance) {
    for (const NeedleCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << gauge << " at " << c.value);
        const wex::Frame& f = first_frame(gauge, {{token, c.value}});
        EXPECT_NEAR(direction(item(f, element_index).angle), c.direction, tolerance);
    }
}

void run_event_steps(wex::Simulator& sim, std::span<const EventStep> steps) {
    for (const EventStep& step : steps) {
        for (auto [token, value] : step.set) sim.set(token, value);
        sim.trigger(step.event, step.parameter, step.source);
        for (auto [token, value] : step.expect)
            EXPECT_DOUBLE_EQ(sim.value(token), value) << step.what << ": token " << token;
    }
}

// GoogleTest finds this by its name and namespace when a comparison fails, and prints for example
// {0x10394, 0, module}.
void PrintTo(const LoggedEvent& e, std::ostream* out) {
    *out << "{0x" << std::hex << e.event << ", " << std::dec << e.parameter << ", "
         << (e.source == wex::EventSource::Module  ? "module"
             : e.source == wex::EventSource::Mouse ? "mouse"
                                                   : "host")
         << "}";
}

void FrameTest::expect_clicks(int id, std::span<const ClickCase> cases) {
    for (const ClickCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << host.instance(id).name() << ": " << c.what);
        EXPECT_EQ(host.cursor(id, c.x, c.y), c.cursor);
        // Marks where this click's events begin, so those of earlier cases are not compared again.
        const size_t before = host.sim().key_log().size();
        EXPECT_EQ(host.click(id, c.x, c.y, c.hold_seconds).hit, c.hit);
        std::vector<LoggedEvent> sent;
        const auto& log = host.sim().key_log();
        for (size_t i = before; i < log.size(); ++i) sent.push_back({log[i].event, log[i].parameter, log[i].source});
        EXPECT_EQ(sent, c.events);
    }
}

// Counts over the whole log, earlier clicks included; the same event sent by a rectangle itself
// has the mouse as source and is left out.
int FrameTest::module_events(uint32_t event, uint32_t parameter) const {
    int n = 0;
    for (const wex::KeyEventRecord& r : host.sim().key_log())
        if (r.event == event && r.parameter == parameter && r.source == wex::EventSource::Module) ++n;
    return n;
}

}  // namespace kit
