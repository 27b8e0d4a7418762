// fuzz/module_fuzz.cpp — the module's code under hostile token values and mice.
//
// Every gauge in Linkage runs on a real Host (the element walk, the mouse, the
// gauge-callback phases), while the input decides which gauges are on the
// panel, what each token holds, how time passes and where the mouse clicks and
// for how long. Token values come from a dictionary of extremes (NaN,
// infinities, +-1e300, denormals, -0, the integer edges, 2^31, 2^32) or are the
// input's own eight bytes: values a simulator should never deliver but might.
//
// The registry is walked generically when the harness starts: every value
// callback, string callback, mouse handler and gauge callback found in the
// records is wrapped, so a gauge added to Linkage is fuzzed with no change here.
// The wrappers count the module's calls (printed at exit) and give each string
// callback a buffer of exactly char_count + 1 bytes with guard bytes on both
// sides, checked after every call: a write past the text bound aborts even
// where AddressSanitizer would not see it.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "fuzz/input.h"
#include "host/runtime/host.h"
#include "host/runtime/runtime.h"
#include "module/linkage.h"
#include "resources/catalog.h"

namespace {

using wex::fuzz::Input;

// [SECTION] Call counts -------------------------------------------------------------

struct Counts {
    unsigned long long value = 0, string = 0, mouse = 0, gauge = 0;
    unsigned long long total() const { return value + string + mouse + gauge; }
};
Counts counts;
int wrapped_handlers = 0, unwrapped_handlers = 0;

void report_counts() {
    std::fprintf(stderr, "wex module fuzz: %llu module calls (value %llu, string %llu, mouse %llu, gauge %llu)\n",
                 counts.total(), counts.value, counts.string, counts.mouse, counts.gauge);
}

[[noreturn]] void fault(const char* what, const char* gauge, int detail) {
    std::fprintf(stderr, "wex module fuzz: %s (gauge %s, %d)\n", what, gauge ? gauge : "?", detail);
    std::abort();
}

// [SECTION] Value and string callbacks --------------------------------------------------

// The callbacks an element had, by slot: a sprite has three (x, y, rotation),
// sliders and moving images two, needles, icons and strings one.
struct Original {
    std::array<ValueCallback, 3> slot{};
    const char* gauge = nullptr;
};
std::map<ElementHeader*, Original> originals;

constexpr size_t kGuard = 16;
constexpr unsigned char kGuardByte = 0xA5;
constexpr int kMaxTextBuffer = 65536;  // the runtime's own bound on char_count

template <int Slot>
double WEX_CALL value_wrapper(ElementHeader* e) {
    ++counts.value;
    return originals.at(e).slot[Slot](e);
}

double WEX_CALL string_wrapper(ElementHeader* e) {
    ++counts.string;
    auto* s = reinterpret_cast<StringElement*>(e);
    const Original& o = originals.at(e);
    const size_t size = static_cast<size_t>(std::clamp(s->char_count, 0, kMaxTextBuffer - 1)) + 1;
    // guard | char_count + 1 bytes | guard, the text as the host had it.
    std::vector<unsigned char> block(kGuard + size + kGuard, kGuardByte);
    char* host_text = s->text;
    char* text = reinterpret_cast<char*>(block.data() + kGuard);
    if (host_text) std::memcpy(text, host_text, size);
    s->text = text;
    const double result = o.slot[0](e);
    if (s->text != text) fault("a string callback moved its text pointer", o.gauge, s->char_count);
    for (size_t i = 0; i < kGuard; ++i) {
        if (block[i] != kGuardByte) fault("a string callback wrote before its buffer", o.gauge, s->char_count);
        if (block[kGuard + size + i] != kGuardByte)
            fault("a string callback wrote past its buffer", o.gauge, s->char_count);
    }
    s->text = host_text;
    if (host_text) std::memcpy(host_text, text, size);
    return result;
}

void wrap(ValueCallback& field, int slot, ElementHeader* e, ValueCallback wrapper) {
    if (!field) return;
    originals[e].slot[slot] = field;
    field = wrapper;
}

void wrap_element(ElementHeader* e, const char* gauge) {
    if (originals.count(e)) return;  // shared between gauges: wrapped once
    originals[e].gauge = gauge;
    static constexpr ValueCallback kValueWrappers[] = {value_wrapper<0>, value_wrapper<1>, value_wrapper<2>};
    static_assert(std::size(kValueWrappers) == wex::ElementParts::kMax);
    const wex::ElementParts parts = wex::element_parts(e);
    for (int k = 0; k < parts.callback_count; ++k)
        wrap(*parts.callbacks[k], k, e, e->kind == kString ? string_wrapper : kValueWrappers[k]);
}

// [SECTION] Mouse handlers --------------------------------------------------------------

// A handler is called with two words and nothing that says which rectangle it
// serves, so each rectangle gets a wrapper of its own from a fixed set.
constexpr int kHandlerSlots = 2048;
struct HandlerSlot {
    MouseHandler original = nullptr;
    const char* gauge = nullptr;
};
std::array<HandlerSlot, kHandlerSlots> handler_slots;

template <int I>
int32_t WEX_CALL handler_wrapper(uint32_t a, uint32_t b) {
    ++counts.mouse;
    return handler_slots[I].original(a, b);
}

template <size_t... I>
constexpr std::array<MouseHandler, sizeof...(I)> handler_wrappers(std::index_sequence<I...>) {
    return {handler_wrapper<static_cast<int>(I)>...};
}
constexpr auto kHandlerWrappers = handler_wrappers(std::make_index_sequence<kHandlerSlots>{});

void wrap_handlers(GaugeHeader* g) {
    for (const MouseRect* r : wex::mouse_rects(g)) {
        auto* rect = const_cast<MouseRect*>(r);  // the module's records are writable statics
        if (!rect->handler) continue;
        bool ours = false;
        for (int i = 0; i < wrapped_handlers && !ours; ++i) ours = rect->handler == kHandlerWrappers[i];
        if (ours) continue;
        if (wrapped_handlers == kHandlerSlots) {
            ++unwrapped_handlers;
            continue;
        }
        handler_slots[wrapped_handlers] = {rect->handler, g->name};
        rect->handler = kHandlerWrappers[wrapped_handlers++];
    }
}

// [SECTION] Gauge callbacks -------------------------------------------------------------

std::map<GaugeHeader*, GaugeCallback> gauge_callbacks;

void WEX_CALL gauge_callback_wrapper(GaugeHeader* g, int32_t service, uint32_t extra) {
    ++counts.gauge;
    gauge_callbacks.at(g)(g, service, extra);
}

// [SECTION] The registry, walked once -----------------------------------------------------

std::vector<GaugeHeader*> gauges;
std::vector<std::vector<const MouseRect*>> rects;  // per gauge
wex::CatalogSizes sizes;

void wrap_registry() {
    for (int i = 0; i < kGaugeCount && Linkage.gauges[i]; ++i) {
        GaugeHeader* g = Linkage.gauges[i];
        gauges.push_back(g);
        wex::walk_elements(g, [&](ElementHeader* e, int) { wrap_element(e, g->name); });
        wrap_handlers(g);
        if (g->gauge_callback && !gauge_callbacks.count(g)) {
            gauge_callbacks[g] = g->gauge_callback;
            g->gauge_callback = gauge_callback_wrapper;
        }
        rects.push_back(wex::mouse_rects(g));
    }
    if (unwrapped_handlers)
        std::fprintf(stderr, "wex module fuzz: %d mouse handlers beyond the wrapper slots\n", unwrapped_handlers);
}

// [SECTION] Token values -------------------------------------------------------------------

const double kDoubleValues[] = {
    std::numeric_limits<double>::quiet_NaN(),
    -std::numeric_limits<double>::quiet_NaN(),
    std::numeric_limits<double>::infinity(),
    -std::numeric_limits<double>::infinity(),
    1e300,
    -1e300,
    std::numeric_limits<double>::max(),
    std::numeric_limits<double>::lowest(),
    std::numeric_limits<double>::denorm_min(),
    -std::numeric_limits<double>::denorm_min(),
    std::numeric_limits<double>::min(),
    0.0,
    -0.0,
    2147483647.0,
    2147483648.0,
    -2147483648.0,
    -2147483649.0,
    4294967295.0,
    4294967296.0,
    9.2233720368547758e18,
    -9.2233720368547758e18,
    0.5,
    -0.5,
    1.0,
    -1.0,
    0.999999,
    359.999,
    360.0,
    -360.0,
    1e-300,
    65535.0,
    65536.0,
    86399.999,
    86400.0,
    // Ordinary flight values, so that the gauges' normal paths run too.
    120.0,
    5000.0,
    29.92,
    1013.25,
    90.0,
    270.0,
    3.0,
    16383.0,
};

// Integer tokens hold 32 bits; these are the doubles the simulator keeps for them.
const double kIntValues[] = {
    0,
    1,
    -1,
    2,
    3,
    255,
    256,
    65535,
    65536,
    2147483647.0,
    -2147483648.0,
    2147483648.0,
    4294967295.0,
    4294967296.0,
    static_cast<double>(0x10800000u),
    static_cast<double>(0x11795000u),  // frequency words
    static_cast<double>(0x1050u),
    static_cast<double>(0x9999u),
    static_cast<double>(0xFFFFFFFFu),
    9.2233720368547748e18,
    -9.2233720368547758e18,
};

double pick_value(const wex::TokenInfo& t, Input& in) {
    const uint8_t how = in.byte();
    if (t.form == wex::TokenForm::Int32) {
        if (how < 200) return kIntValues[in.byte() % std::size(kIntValues)];
        // Any 32-bit pattern.
        return static_cast<double>(in.u32());
    }
    if (how < 200) return kDoubleValues[in.byte() % std::size(kDoubleValues)];
    return in.f64();  // any 64-bit pattern
}

// [SECTION] One input: a short session ----------------------------------------------------

constexpr int kMaxInstances = 6;
constexpr int kMaxSteps = 256;

void run(Input& in) {
    wex::Host host(&Linkage, &ImportTable, sizes);
    const auto& tokens = wex::token_catalogue();
    std::vector<int> ids;

    const int first = 1 + in.byte() % 3;
    for (int i = 0; i < first; ++i) ids.push_back(host.add_gauge(gauges[in.byte() % gauges.size()]->name));

    for (int step = 0; step < kMaxSteps && !in.empty(); ++step) {
        const uint8_t op = in.byte() % 10;
        switch (op) {
            case 0:
            case 1: {  // one token
                const wex::TokenInfo& t = tokens[in.u16() % tokens.size()];
                host.sim().set_unchecked(t.number, pick_value(t, in));
                break;
            }
            case 2: {  // every token to one extreme: the worst case of a broken feed
                const double v = kDoubleValues[in.byte() % std::size(kDoubleValues)];
                for (const auto& t : tokens)
                    host.sim().set_unchecked(t.number, t.form == wex::TokenForm::Int32
                                                           ? kIntValues[in.byte() % std::size(kIntValues)]
                                                           : v);
                break;
            }
            case 3:
            case 4:  // time passes: 1 .. 64 ticks
                host.advance((1 + in.byte() % 64) / host.tick_rate());
                break;
            case 5:
            case 6: {  // a click in one of a gauge's rectangles, held for 0 .. 3 s
                if (ids.empty()) break;
                const int which = in.byte() % static_cast<int>(ids.size());
                const int id = ids[which];
                const auto& gauge_rects =
                    rects[std::find(gauges.begin(), gauges.end(), host.instance(id).gauge()) - gauges.begin()];
                double x = in.byte(), y = in.byte();
                if (!gauge_rects.empty()) {
                    const MouseRect* r = gauge_rects[in.byte() % gauge_rects.size()];
                    x = r->x + (r->width > 0 ? in.u16() % r->width : 0);
                    y = r->y + (r->height > 0 ? in.u16() % r->height : 0);
                }
                if (host.held()) host.release();
                const double hold = (in.byte() % 31) * 0.1;
                if (in.byte() & 1) {
                    host.click(id, x, y, hold);
                } else {
                    host.press(id, x, y);  // released by a later step, or at the end
                    host.advance(hold);
                }
                host.cursor(id, x, y);
                break;
            }
            case 7:
                if (host.held()) host.release();
                break;
            case 8:  // another gauge on the panel
                if (static_cast<int>(ids.size()) < kMaxInstances)
                    ids.push_back(host.add_gauge(gauges[in.byte() % gauges.size()]->name));
                break;
            case 9:  // one taken off
                if (!ids.empty() && !host.held()) {
                    const size_t i = in.byte() % ids.size();
                    host.remove_gauge(ids[i]);
                    ids.erase(ids.begin() + static_cast<long>(i));
                }
                break;
        }
    }
    if (host.held()) host.release();
    for (int id : ids) host.frame(id);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    wrap_registry();
    std::atexit(report_counts);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Input in(data, size);
    run(in);
    return 0;
}
