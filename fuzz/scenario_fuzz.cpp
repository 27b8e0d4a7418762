// fuzz/scenario_fuzz.cpp — the scenario reader, and short scenarios played.
//
// A ScenarioError is the reader's answer to a bad file; anything else is a
// finding. A scenario that reads and lasts at most a few simulated seconds is
// also played on a Host, so that what the reader lets through is known to play.
#include <cstdint>
#include <string>
#include <string_view>

#include "host/runtime/host.h"
#include "host/workbench/scenario.h"
#include "module/linkage.h"
#include "resources/catalog.h"

namespace {
constexpr double kPlayLimit = 5.0;  // seconds: 90 ticks at the default rate
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const wex::CatalogSizes sizes;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        const wex::Scenario s = wex::Scenario::parse(text, "fuzz/scenario.toml");
        if (s.length() <= kPlayLimit && s.tick_rate().value_or(18) <= 100) {
            wex::Host host(&Linkage, &ImportTable, sizes);
            s.play(host);
        }
    } catch (const wex::ScenarioError&) {
    }
    return 0;
}
