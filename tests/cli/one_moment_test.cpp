// One moment, one picture: on the demo flight, `render --at T`, the golden
// `check` makes for T and `play`'s frame at T are the same pixels at every
// --fps, for times on events (a click, a press held with its repeats, a
// release, a ramp's start) and between them, on ticks and between ticks.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "host/render/compare.h"
#include "tests/support/program.h"

namespace {

namespace fs = std::filesystem;

using testprogram::Outcome;
using testprogram::slurp;

class OneMoment : public testprogram::ProgramTest {
protected:
    OneMoment() : ProgramTest("wexpanel-moment-") {}

    wex::Picture picture(const fs::path& p) { return wex::decode_png(slurp(p), p.string()); }

    // Empty when the two pictures have the same pixels.
    std::string difference(const fs::path& a, const fs::path& b) {
        if (!fs::exists(a) || !fs::exists(b)) return "missing " + (fs::exists(a) ? b : a).string();
        const wex::Picture pa = picture(a), pb = picture(b);
        const wex::PictureDifference d = wex::compare_pictures(pa, pb);
        return d.matches ? "" : wex::describe(d, pa, pb);
    }
};

const fs::path kDemoFolder = fs::path(__FILE__).parent_path().parent_path().parent_path() / "panels" / "demo";

struct Moment {
    const char* at;  // as given to --at and as the goldens name it
    double seconds;
    const char* what;
};
// At 18 ticks a second.
const Moment kMoments[] = {
    {"21", 21, "the chronograph's start click and the roll's ramp, on a tick"},
    {"24.5", 24.5, "the airspeed bug's knob held, repeating, on a tick"},
    {"25.9", 25.9, "that hold's release, between ticks"},
    {"30", 30, "between events"},
    {"60.5", 60.5, "a click on the NAV head, on a tick"},
    {"64.25", 64.25, "the clock's bezel knob held, between ticks"},
    {"101.7", 101.7, "the CRS knob's release, between ticks"},
    {"124", 124, "the approach, between events"},
    {"170", 170, "the end"},
};

TEST_F(OneMoment, RenderCheckAndPlayDrawTheSamePicturesAtEveryFrameRate) {
    const std::string panel = (kDemoFolder / "panel.cfg").string(), flight = (kDemoFolder / "flight.toml").string();
    std::string times;
    for (const Moment& m : kMoments) {
        const Outcome r = run({"render", "--panel", panel, "--scenario", flight, "--at", m.at, "--scale", "0.5", "-o",
                               std::string("render-") + m.at + ".png"});
        ASSERT_EQ(r.code, 0) << r.err;
        times += (times.empty() ? "" : ",") + std::string(m.at);
    }
    // All the times in one run: each picture as though it were the only one.
    const Outcome check = run({"check", "--panel", panel, "--scenario", flight, "--at", times, "--scale", "0.5",
                               "--golden", "goldens", "--update"});
    ASSERT_EQ(check.code, 0) << check.err;
    for (const Moment& m : kMoments)
        EXPECT_EQ(difference(dir / ("render-" + std::string(m.at) + ".png"),
                             dir / ("goldens/Window00-" + std::string(m.at) + ".png")),
                  "")
            << "check at " << m.at << " s: " << m.what;

    for (const int fps : {1, 4, 10}) {
        const std::string frames = "frames" + std::to_string(fps);
        const Outcome play = run({"play", "--panel", panel, "--scenario", flight, "--fps", std::to_string(fps),
                                  "--scale", "0.5", "--frames", frames});
        ASSERT_EQ(play.code, 0) << play.err;
        int compared = 0;
        for (const Moment& m : kMoments) {
            const double index = m.seconds * fps;
            if (std::abs(index - std::round(index)) > 1e-9) continue;  // no frame at that time
            char name[32];
            std::snprintf(name, sizeof name, "frame_%05d.png", static_cast<int>(std::round(index)));
            EXPECT_EQ(difference(dir / ("render-" + std::string(m.at) + ".png"), dir / frames / name), "")
                << "play --fps " << fps << " at " << m.at << " s: " << m.what;
            ++compared;
        }
        EXPECT_GE(compared, 4) << "--fps " << fps;
        fs::remove_all(dir / frames);
    }
}

}  // namespace
