// The designer's window without a display: the controller that holds the
// live panel, its host and the tools, driven by commands as the window's
// shell drives it, and what it answers.
#include <gtest/gtest.h>

#include <memory>

#include "host/render/bitmaps.h"
#include "host/view/editor.h"
#include "host/view/session.h"
#include "host/workbench/live_panel.h"
#include "support.h"

namespace {

using namespace wex;
using namespace wex::view;
using viewtest::Scratch;
namespace fs = std::filesystem;

const BitmapStore& art() {
    static const std::unique_ptr<BitmapStore> store = BitmapStore::from_folder(WEX_ART_DIR);
    return *store;
}

const char* kTwoGauges =
    "[Window00]\n"
    "size_mm=700,466\n"
    "gauge00=WEX!WEXAirspeed, 0, 0\n"
    "gauge01=WEX!WEXAltimeter, 466, 0, 200\n";

// [SECTION] Lifetimes --------------------------------------------------------------------

// The gauges' catalogue an editor is opened with outlives the host it was
// taken from: a restart or a reload gives the session a new host and frees
// the old one, and the edits go on (under the sanitizers a stale catalogue
// reads freed memory here).
TEST(DesignerLifetimes, AnEditorOutlivesTheHostItsCatalogueCameFrom) {
    Scratch s("catalogue");
    const fs::path panel = s.write("panel.cfg", kTwoGauges);
    Session session(art(), {panel.string(), "", "", ""});
    Editor e = Editor::open(panel.string(), 0, catalogue_of(session.host()));
    session.restart();
    ASSERT_TRUE(session.reload_panel());
    ASSERT_TRUE(e.press(500, 50, 6));
    e.release();
    e.nudge(3, 0);
    EXPECT_EQ(e.line_of(e.selected()), "gauge01=WEX!WEXAltimeter, 469, 0, 200");
    EXPECT_EQ(e.placed().gauges[1].height, 200);
    EXPECT_GE(e.add("WEXVSI", 300, 300), 0);
    EXPECT_TRUE(session.apply_panel(e.panel()));
    EXPECT_TRUE(e.save());
}

}  // namespace
