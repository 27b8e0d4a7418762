// panels/mixed, a panel.cfg as real aircraft carry it (other modules' gauges
// with parameters, a window picture, a virtual cockpit texture, the
// simulator's own sections, CRLF), previewed by `wexpanel render` with every
// line accounted for: read, drawn, or named in a note.
#include <gtest/gtest.h>

#include <cairo.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/program.h"

namespace {

namespace fs = std::filesystem;

const fs::path kMixed = fs::path(__FILE__).parent_path().parent_path().parent_path() / "panels" / "mixed";

using testprogram::Outcome;

class MixedPanel : public testprogram::ProgramTest {
protected:
    MixedPanel() : ProgramTest("mixed-panel-") {}
};

struct Png {
    explicit Png(const fs::path& file) : surface(cairo_image_surface_create_from_png(file.c_str())) {}
    ~Png() { cairo_surface_destroy(surface); }
    bool ok() const { return cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS; }
    int width() const { return cairo_image_surface_get_width(surface); }
    int height() const { return cairo_image_surface_get_height(surface); }
    uint32_t rgb(int x, int y) const {
        const unsigned char* row =
            cairo_image_surface_get_data(surface) + static_cast<size_t>(y) * cairo_image_surface_get_stride(surface);
        return reinterpret_cast<const uint32_t*>(row)[x] & 0xffffff;
    }
    cairo_surface_t* surface;
};

TEST_F(MixedPanel, PreviewsWithEveryLineAccountedFor) {
    const std::string cfg = (kMixed / "panel.cfg").string();
    const Outcome r = run({"render", "--panel", cfg, "--verbose", "-o", (dir / "main.png").string()});
    ASSERT_EQ(r.code, 0) << r.err;
    // The lines not drawn as WEX gauges or read as window keys, each named.
    EXPECT_EQ(r.err, "wexpanel: note: " + cfg +
                         ":48: [Vcockpit01] is a virtual cockpit texture of 3 gauges (preview it with --window VC01)\n"
                         "wexpanel: note: " +
                         cfg +
                         ":34: gauge09: \"1\" passed over: WEX gauges take no parameters\n"
                         "wexpanel: note: " +
                         cfg +
                         ": 3 gauges of module Cessna shown as labelled boxes (lines 31, 35, 36)\n"
                         "wexpanel: note: " +
                         cfg +
                         ": 1 gauge of module Cessna172 shown as a labelled box (line 32)\n"
                         "wexpanel: note: " +
                         cfg +
                         ": 1 gauge of module fs9gps shown as a labelled box (line 33)\n"
                         "wexpanel: " +
                         cfg +
                         ":58: [Views]: a section a flat preview passes over\n"
                         "wexpanel: " +
                         cfg + ":62: [Default View]: a section a flat preview passes over\n");
    const Png main(dir / "main.png");
    ASSERT_TRUE(main.ok());
    EXPECT_EQ(main.width(), 1024);
    EXPECT_EQ(main.height(), 600);
    EXPECT_EQ(main.rgb(600, 5), 0x14181eu) << "the glareshield strip is see-through: the window's paint";
    EXPECT_EQ(main.rgb(600, 580), 0x222428u) << "the picture's lower sill, where no gauge is";
    EXPECT_EQ(main.rgb(1019, 330), 0x34373cu) << "the picture's grey beside the right plate";
    EXPECT_NE(main.rgb(134, 150), main.rgb(134, 30)) << "a gauge drawn over the plate";

    // The texture, at its own size; the GPS window by its ident.
    ASSERT_EQ(run({"render", "--panel", cfg, "--window", "VC01", "-o", (dir / "vc.png").string()}).code, 0);
    const Png vc(dir / "vc.png");
    EXPECT_EQ(vc.width(), 512);
    EXPECT_EQ(vc.rgb(500, 500), 0u);  // its background_color
    ASSERT_EQ(run({"render", "--panel", cfg, "--window", "gps_panel", "-o", (dir / "gps.png").string()}).code, 0);
    EXPECT_EQ(Png(dir / "gps.png").width(), 480);
}

}  // namespace
