// The drum altimeter's callbacks over one update in chain order, the shared
// state they pass along the chain, the hold below 0 ft and the baro window.
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "gauges/flight/flight.h"
#include "module/registry.h"
#include "sim/events.h"
#include "tests/support/kit.h"

namespace {

// What one update of the gauge shows, element by element.
struct AltimeterUpdate {
    double hundreds_drum = 0, thousands_drum = 0, ten_thousands_drum = 0, pointer = 0;
    std::string baro;
};

class Altimeter : public kit::RecordingServices {
protected:
    // Walks the chain from the background as the simulator does, refreshing each
    // element's embedded variables from the token map and calling its callbacks.
    AltimeterUpdate update() {
        AltimeterUpdate u;
        std::vector<double*> drums = {&u.hundreds_drum, &u.thousands_drum, &u.ten_thousands_drum};
        size_t drum = 0;
        for (ElementHeader* e : kit::chain(&altimeter_gauge)) {
            switch (e->kind) {
                case kMovingImage: {
                    auto* m = reinterpret_cast<MovingImage*>(e);
                    refresh(m->y_var);
                    EXPECT_EQ(m->x_callback(e), 1.0);
                    EXPECT_LT(drum, drums.size());
                    if (drum < drums.size()) *drums[drum++] = m->y_callback(e);
                    break;
                }
                case kString: {
                    auto* s = reinterpret_cast<StringElement*>(e);
                    for (ModuleVar& v : s->vars) refresh(v);
                    char buffer[5] = {};
                    s->text = buffer;
                    s->callback(e);
                    s->text = nullptr;
                    u.baro = buffer;
                    break;
                }
                case kNeedle: {
                    auto* n = reinterpret_cast<Needle*>(e);
                    u.pointer = n->callback(e);
                    break;
                }
                default: break;
            }
        }
        EXPECT_EQ(drum, drums.size());
        return u;
    }

    void refresh(ModuleVar& v) {
        if (v.token == 0) return;
        auto it = tokens.find(v.token);
        var_set_double(v, it == tokens.end() ? 0.0 : it->second);
    }
};

TEST_F(Altimeter, ChainRunsDrumsBeforeThePointer) {
    // The shared values only reach the later elements in the same update if the
    // chain is in this order.
    const std::vector<ElementHeader*> chain = kit::chain(&altimeter_gauge);
    const std::vector<ElementHeader*> expected = {
        &altimeter_background.header,         &altimeter_drum_hundreds.header, &altimeter_drum_thousands.header,
        &altimeter_drum_ten_thousands.header, &altimeter_baro.header,          &altimeter_pointer.header};
    EXPECT_EQ(chain, expected);
}

struct DrumCase {
    double feet;
    uint32_t hundreds;
    uint32_t rolling;
    double hundreds_drum, thousands_drum, ten_thousands_drum, pointer;
};

TEST_F(Altimeter, DrumsAndPointerWithinOneUpdate) {
    const DrumCase cases[] = {
        // feet     hundreds rolling  hundreds  thousands  ten-thousands  pointer
        {0, 0, 0, 1000, 10000, 10000, 0},          {100, 100, 0, 900, 10000, 10000, 36},
        {900, 900, 0, 100, 10000, 10000, 324},      // no roll yet
        {901, 901, 1, 99, 9990, 10000, 324.36},     // the roll begins
        {950, 950, 1, 50, 9500, 10000, 342},        // half-way from 0 to 1
        {1234.9, 234, 0, 766, 9000, 10000, 84.24},  // truncated, not rounded
        {9950, 950, 1, 50, 500, 9500, 342},         // both drums half-way on
        {9999, 999, 1, 1, 10, 9010, 359.64},       {10000, 0, 0, 1000, 10000, 9000, 0},
        {10004, 4, 0, 996, 10000, 9000, 1.44},  // inside the roll window, but not rolling
        {19950, 950, 1, 50, 500, 8500, 342},       {39950, 950, 1, 50, 500, 6500, 342},
        {40950, 950, 1, 50, 9500, 6000, 342},  // ten-thousands drum steps above 40,000
        {45950, 950, 1, 50, 4500, 6000, 342},      {49950, 950, 1, 50, 500, 6000, 342},  // 4 to 5 is a plain step
        {50000, 0, 0, 1000, 10000, 5000, 0},
    };
    for (const DrumCase& c : cases) {
        SCOPED_TRACE(c.feet);
        tokens[74] = c.feet;
        const AltimeterUpdate u = update();
        EXPECT_EQ(altimeter_hundreds, c.hundreds);
        EXPECT_EQ(altimeter_rolling, c.rolling);
        EXPECT_DOUBLE_EQ(u.hundreds_drum, c.hundreds_drum);
        EXPECT_DOUBLE_EQ(u.thousands_drum, c.thousands_drum);
        EXPECT_DOUBLE_EQ(u.ten_thousands_drum, c.ten_thousands_drum);
        EXPECT_NEAR(u.pointer, c.pointer, 1e-9);
    }
}

TEST_F(Altimeter, EachDrumReadsTheAltitudeAfresh) {
    tokens[74] = 950;
    update();
    EXPECT_EQ(looked_up, (std::vector<int32_t>{74, 74, 74}));

    // The altitude changing between two drums' callbacks is seen by the later one.
    tokens[74] = 950;
    altimeter_hundreds_drum(&altimeter_drum_hundreds.header);
    tokens[74] = 3950;
    EXPECT_DOUBLE_EQ(altimeter_thousands_drum(&altimeter_drum_thousands.header), 10000 - (3000 + 500));
}

TEST_F(Altimeter, BelowZeroTheDrumsHoldAtZeroAndThePointerGoesOn) {
    struct Case {
        double feet;
        uint32_t hundreds;
        double pointer;
    };
    const Case cases[] = {
        {-0.5, 0, 0},  // truncates to 0 ft: an ordinary zero reading
        {-1, 999, 359.64},
        {-5, 995, 358.2},
        {-500, 500, 180},
        {-1000, 0, 0},
        {-1001, 999, 359.64},
        {-1e12, 352, 126.72},  // saturates at -2^31 ft, still no wrap
        {-std::numeric_limits<double>::infinity(), 352, 126.72},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.feet);
        // Start from a rolling reading so nothing carries over.
        tokens[74] = 9950;
        update();
        tokens[74] = c.feet;
        const AltimeterUpdate u = update();
        EXPECT_EQ(altimeter_hundreds, c.hundreds);
        EXPECT_EQ(altimeter_rolling, 0u);
        EXPECT_DOUBLE_EQ(u.hundreds_drum, 1000);        // lower 0
        EXPECT_DOUBLE_EQ(u.thousands_drum, 10000);      // 0
        EXPECT_DOUBLE_EQ(u.ten_thousands_drum, 10000);  // hatched block
        EXPECT_NEAR(u.pointer, c.pointer, 1e-9);
    }
}

TEST_F(Altimeter, NotANumberReadsAsZeroFeet) {
    tokens[74] = std::numeric_limits<double>::quiet_NaN();
    const AltimeterUpdate u = update();
    EXPECT_EQ(altimeter_hundreds, 0u);
    EXPECT_DOUBLE_EQ(u.hundreds_drum, 1000);
    EXPECT_DOUBLE_EQ(u.thousands_drum, 10000);
    EXPECT_DOUBLE_EQ(u.ten_thousands_drum, 10000);
    EXPECT_DOUBLE_EQ(u.pointer, 0);
}

TEST_F(Altimeter, BaroWindowShowsTheTruncatedSetting) {
    struct Case {
        double setting;
        const char* text;
        double result;
    };
    const Case cases[] = {
        {29.99, "29", 29},
        {29.0, "29", 29},
        {30.5, "30", 30},
        {1013.9, "1013", 1013},
        {-0.7, "0", 0},
        {-29.99, "-29", -29},
        {12345.6, "1234", 12345},  // four characters fit in the window; the value is whole
        {std::numeric_limits<double>::quiet_NaN(), "0", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.setting);
        StringElement baro = altimeter_baro;
        var_set_double(baro.vars[0], c.setting);
        // Four characters, the zero, and a guard the callback must not touch.
        char buffer[8];
        std::memset(buffer, 0x7f, sizeof buffer);
        baro.text = buffer;
        EXPECT_DOUBLE_EQ(altimeter_baro_text(&baro.header), c.result);
        EXPECT_STREQ(buffer, c.text);
        for (size_t i = 5; i < sizeof buffer; ++i) EXPECT_EQ(buffer[i], 0x7f) << "byte " << i;
    }
}

TEST_F(Altimeter, BaroKnobHalvesCarryTheirKeyEvents) {
    // The simulator sends these itself; no handler may be set beside them.
    const MouseRect* r = altimeter_gauge.mouse_rects;
    while (r->kind != kMouseChild) ++r;
    const MouseRect& down = r[0];
    const MouseRect& up = r[1];
    EXPECT_EQ((std::vector<int32_t>{down.x, down.y, down.width, down.height, down.cursor}),
              (std::vector<int32_t>{29, 314, 26, 58, kCursorDownArrow}));
    EXPECT_EQ((std::vector<int32_t>{up.x, up.y, up.width, up.height, up.cursor}),
              (std::vector<int32_t>{60, 314, 26, 58, kCursorUpArrow}));
    EXPECT_EQ(down.event_id, event::altimeter_setting_down);
    EXPECT_EQ(up.event_id, event::altimeter_setting_up);
    EXPECT_EQ(down.mouse_flags, kMouseLeftRepeat);
    EXPECT_EQ(up.mouse_flags, kMouseLeftRepeat);
    // Copied out first: on 64-bit builds the packed record leaves the pointer unaligned.
    const MouseHandler down_handler = down.handler, up_handler = up.handler;
    EXPECT_EQ(down_handler, nullptr);
    EXPECT_EQ(up_handler, nullptr);
    EXPECT_EQ(r[2].kind, kMouseEndParent);
    EXPECT_EQ(r[3].kind, kMouseEnd);
}

}  // namespace
