// fuzz/play_fuzz.cpp — `play` end to end on short runs: a panel and a scenario
// from the input, their frames drawn on the window's canvas, written into a
// frames folder's staging folder and put in place.
//
// The input is the panel.cfg, a NUL, the scenario, then a byte choosing the
// scale. Only the readers' answers to bad input (PanelError, ScenarioError),
// the renderer's (RenderError) and the file rules' (FileError) are expected;
// anything else, and a folder left with the wrong frames or a staging folder,
// is a finding. Memory is bounded by what scripts/fuzz.sh gives libFuzzer
// (-rss_limit_mb, -malloc_limit_mb): a panel that makes the canvas or its
// faces take more is a finding too.
#include <stdlib.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>

#include "host/render/bitmaps.h"
#include "host/render/files.h"
#include "host/render/panel.h"
#include "host/render/renderer.h"
#include "host/runtime/host.h"
#include "host/workbench/live_panel.h"
#include "host/workbench/scenario.h"
#include "module/linkage.h"

namespace fs = std::filesystem;

namespace {
constexpr double kPlayLimit = 3.0;  // seconds of scenario
constexpr double kFps = 2;

const fs::path& scratch() {
    static const fs::path dir = [] {
        std::string pattern = (fs::temp_directory_path() / "wex-fuzz-play-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) std::abort();
        return fs::path(pattern);
    }();
    return dir;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::unique_ptr<wex::BitmapStore> art = wex::BitmapStore::from_folder(WEX_ART_DIR);
    const std::string_view all(reinterpret_cast<const char*>(data), size);
    const size_t nul = all.find('\0');
    if (nul == std::string_view::npos) return 0;
    const std::string_view panel_text = all.substr(0, nul);
    std::string_view rest = all.substr(nul + 1);
    const double scale = rest.empty() ? 0.1 : 0.05 + (static_cast<uint8_t>(rest.back()) % 20) * 0.01;
    if (!rest.empty()) rest.remove_suffix(1);

    const fs::path panel = scratch() / "panel.cfg", frames = scratch() / "frames";
    std::ofstream(panel, std::ios::binary | std::ios::trunc) << panel_text;
    std::error_code ec;
    fs::remove_all(frames, ec);
    int made = -1;
    try {
        wex::Host host(&Linkage, &ImportTable, *art);
        const wex::LivePanel live = wex::LivePanel::open(host, panel.string(), "");
        const wex::Scenario scenario = wex::Scenario::parse(rest, "fuzz/play.toml");
        if (scenario.length() > kPlayLimit || scenario.tick_rate().value_or(18) > 100) return 0;
        wex::ScenarioPlayer player(host, scenario);
        const int count = static_cast<int>(scenario.length() * kFps + 1e-9) + 1;
        wex::FramesFolder folder(frames, true);
        const wex::Renderer renderer(*art);
        const auto canvas = live.canvas(renderer, scale);
        for (int i = 0; i < count; ++i) {
            player.advance_to(i / kFps);
            canvas->draw(live.frames(host));
            canvas->image().write_png((folder.staging() / wex::FramesFolder::frame_name(i)).string());
        }
        player.finish();
        folder.commit();
        made = count;
    } catch (const wex::PanelError&) {
    } catch (const wex::ScenarioError&) {
    } catch (const wex::RenderError&) {
    } catch (const wex::FileError&) {
    }
    // Either the whole sequence and nothing else, or no folder at all.
    int found = 0;
    if (fs::exists(frames, ec))
        for (const auto& e : fs::directory_iterator(frames, ec)) {
            if (!wex::FramesFolder::is_frame_name(e.path().filename().string())) {
                std::fprintf(stderr, "wex play fuzz: %s left in the frames folder\n", e.path().c_str());
                std::abort();
            }
            ++found;
        }
    if (found != (made < 0 ? 0 : made)) {
        std::fprintf(stderr, "wex play fuzz: %d frames in the folder, %d made\n", found, made);
        std::abort();
    }
    return 0;
}
