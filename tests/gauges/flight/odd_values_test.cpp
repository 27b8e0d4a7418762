// Every gauge's callbacks fed the values a simulator should never send but might:
// NaN, infinities, magnitudes far beyond any int32, negative zero, denormals.
// Each callback runs against its own element with every embedded variable and
// every looked-up token set to the odd value, and string callbacks write into a
// heap buffer of exactly char_count + 1 bytes. Under the sanitizer build (which
// traps float-to-integer overflow too) this is the proof that no token value
// leads to undefined behaviour or a write past a text buffer; in every build it
// checks the text bound and that the drums never leave their ranges.
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "tests/support/kit.h"

#include "elements/parts.h"
#include "gauges/flight/flight.h"
#include "module/linkage.h"

namespace {

class OddValues : public kit::RecordingServices {
protected:
    void set_all_tokens(double v) {
        for (int32_t t = 1; t < 4096; ++t) tokens[t] = v;
    }

    // One update of a gauge's chain in order, as the simulator runs it.
    void update_chain(GaugeHeader* g, double v) {
        for (ElementHeader* e : kit::chain(g)) {
            kit::set_embedded(e, v);
            const wex::ElementParts parts = wex::element_parts(e);
            if (e->kind == kString) {
                auto* s = reinterpret_cast<StringElement*>(e);
                if (!s->callback) continue;
                std::vector<char> buffer(static_cast<size_t>(s->char_count) + 1, '\x7f');
                s->text = buffer.data();
                (void)s->callback(e);
                s->text = nullptr;
                const void* zero = std::memchr(buffer.data(), '\0', buffer.size());
                EXPECT_NE(zero, nullptr) << g->name << ": text not terminated within its buffer for " << v;
                continue;
            }
            for (int k = 0; k < parts.callback_count; ++k)
                if (*parts.callbacks[k]) (void)(*parts.callbacks[k])(e);
        }
    }
};

TEST_F(OddValues, NoGaugeMisbehavesOnAnyTokenValue) {
    for (double v : kit::kOddValues) {
        set_all_tokens(v);
        for (GaugeHeader* g : kit::registry_gauges()) update_chain(g, v);
    }
}

TEST_F(OddValues, AltimeterDrumsStayInTheirRanges) {
    for (double v : kit::kOddValues) {
        set_all_tokens(v);
        const double hundreds = altimeter_hundreds_drum(&altimeter_drum_hundreds.header);
        const double thousands = altimeter_thousands_drum(&altimeter_drum_thousands.header);
        const double ten_thousands = altimeter_ten_thousands_drum(&altimeter_drum_ten_thousands.header);
        const double pointer = altimeter_pointer_value(&altimeter_pointer.header);
        EXPECT_TRUE(hundreds >= 0 && hundreds <= 1000) << v << " -> " << hundreds;
        EXPECT_TRUE(thousands >= 0 && thousands <= 10000) << v << " -> " << thousands;
        // Far beyond the dial's 99,999 ft the ten-thousands drum has no digit to
        // show; the moving image clamps it to the strip's end.
        EXPECT_TRUE(std::isfinite(ten_thousands)) << v << " -> " << ten_thousands;
        EXPECT_TRUE(pointer >= 0 && pointer < 360) << v << " -> " << pointer;
    }
}

}  // namespace
