// host/view/session.h — the live workbench without its window: a panel running
// on a host, its transport, the mouse and hot reload.
//
// Index
//   [SECTION] Geometry: the panel in the window, gauges under the pointer
//   [SECTION] Session
//
// Nothing here knows SDL: the window (host/view/window.cpp) feeds it wall-clock
// seconds, pointer positions and keys, and shows what it says. That keeps the
// behaviour a designer relies on (what a click hits, which cursor shows, what a
// broken panel.cfg leaves on screen) testable without a display.
//
// Time. The host runs at its own update rate in simulated time; the window only
// says how much wall-clock time passed. Playing, simulated time advances by
// that times the speed (x0.25 .. x8); paused, it stands. A step runs exactly one
// update. With a scenario, events play at their times from the start; seeking
// backwards restarts and plays forward to the time asked for.
//
// Reload. The panel and the scenario are re-read on request (the window asks
// when the files change). A file that does not parse or names what the module
// does not have changes nothing: the last good panel stays on screen, running,
// and error() says why as "file:line: reason". A good panel replaces the
// gauges and keeps the simulator (a knob set by hand stays set); a good
// scenario plays again from its beginning up to the time the session was at.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "host/render/bitmaps.h"
#include "host/runtime/host.h"
#include "host/workbench/live_panel.h"
#include "host/workbench/overlays.h"
#include "host/workbench/scenario.h"

namespace wex::view {

// [SECTION] Geometry ----------------------------------------------------------------

// Where the panel sits in the window: panel pixel p shows at origin + p * scale.
struct Layout {
    double origin_x = 0, origin_y = 0;
    double scale = 1;
    int width = 0, height = 0;  // the panel's size on screen, in window pixels
};

// The panel at a fixed scale, or scaled to fit `area_w` x `area_h` keeping its
// proportions; the top-left corner of the area either way.
Layout fit_panel(int panel_w, int panel_h, int area_w, int area_h, std::optional<double> fixed_scale);

// A point on a placed gauge, in the gauge's own pixels.
struct GaugePoint {
    int gauge = -1;  // index into PlacedWindow::gauges
    double x = 0, y = 0;
};

// The gauge under a panel point: the last drawn one that contains it (the
// one on top), or gauge -1.
GaugePoint gauge_at(const PlacedWindow& window, const std::vector<std::pair<int, int>>& native_sizes, double px,
                    double py);

// [SECTION] Session -------------------------------------------------------------------

struct SessionSource {
    std::string panel;     // a panel.cfg, or
    std::string gauge;     // one gauge alone
    std::string window;    // which window of the panel (as --window)
    std::string scenario;  // optional
    std::string text;      // the panel's text when it is not on disk yet (made from nothing)
};

class Session {
public:
    static constexpr double kMinSpeed = 0.25;
    static constexpr double kMaxSpeed = 8.0;

    // Loads the panel (or the gauge) and the scenario; throws std::runtime_error
    // with "file:line: reason" when the first load fails, as there is nothing
    // good to keep yet.
    Session(const BitmapStore& bitmaps, SessionSource source);
    ~Session();

    Host& host() { return *host_; }
    // The panel on the host: the window with every placement (other modules'
    // gauges included, as boxes), and the canvas it draws through.
    const LivePanel& panel() const { return *live_; }
    const PlacedWindow& window() const { return live_->window(); }
    // Our gauges' instances, in drawing order.
    const std::vector<int>& instances() const { return ours_; }
    // The gauges' own sizes (their background bitmaps), by placed gauge; 0x0
    // for another module's.
    const std::vector<std::pair<int, int>>& native_sizes() const { return live_->native_sizes(); }
    std::string title() const;

    // Transport.
    bool playing() const { return playing_; }
    void set_playing(bool on) { playing_ = on; }
    double speed() const { return speed_; }
    void set_speed(double s);           // clamped to [kMinSpeed, kMaxSpeed]
    void advance_wall(double seconds);  // wall-clock time passed
    void step();                        // one update, and pause
    void restart();                     // time 0, the simulator fresh, the scenario from its start
    void seek(double t);                // to scenario time t
    double time() const;                // seconds since the start
    double length() const;              // the scenario's length, 0 without one
    bool has_scenario() const { return scenario_ != nullptr; }

    // Reload: true when the file was read and applied; false when it was
    // refused (error() says why) and the last good one stays.
    bool reload_panel();
    bool reload_scenario();
    const std::string& error() const { return error_; }
    const SessionSource& source() const { return source_; }
    // An edited layout of the same file (the designer's editor): the gauges
    // that stay keep running as they were. False (error() says why) when it
    // cannot be placed; the layout shown stays.
    bool apply_panel(const Panel& edited);
    // Another window of the panel.cfg (as --window takes it), read afresh.
    bool switch_window(const std::string& which);
    // The panel is read from `path` from now on (saved there under another name,
    // or written for the first time).
    void set_panel_file(const std::string& path) {
        source_.panel = path;
        source_.text.clear();
    }
    // Another window of an edited panel (as --window takes it): the window's
    // gauges on the host afresh. False (error() says why) when it cannot be
    // placed; the window shown stays.
    bool show_window(const Panel& edited, const std::string& which);

    // The mouse, at a panel point. press() returns the gauge and rectangle hit.
    struct Press {
        int gauge = -1;
        int rect = -1;
        int actions = 0;
    };
    Press press(double px, double py);
    // Releases a held button; the number of times it acted, or 0.
    int release();
    bool held() const { return pressed_.gauge >= 0; }
    Pointer pointer_at(double px, double py) const;
    // The help id and spot under a panel point (help id 0 when none).
    struct Hover {
        int gauge = -1;
        uint32_t help_id = 0;
        std::optional<ClickSpot> spot;
    };
    Hover hover(double px, double py) const;

    // The instance of a placed gauge, or -1 for another module's.
    int instance_of(int gauge) const { return live_->instances().at(static_cast<size_t>(gauge)); }
    // The frame of one of our placed gauges now (std::out_of_range for another module's).
    const Frame& frame(int gauge) { return host_->frame(instance_of(gauge)); }
    // Bumps whenever the gauges or their places change (reload, restart), so a
    // painter knows to start over.
    int generation() const { return generation_; }

private:
    std::unique_ptr<LivePanel> load_panel(Host& host) const;  // throws PanelError
    void start(std::unique_ptr<Scenario> scenario);           // a fresh host with the present panel
    void take(std::unique_ptr<LivePanel> fresh);              // the gauges of `fresh` (on this host) shown instead
    void play_to(double t);

    const BitmapStore& bitmaps_;
    SessionSource source_;
    std::unique_ptr<Host> host_;
    std::unique_ptr<LivePanel> live_;
    std::vector<int> ours_;
    std::unique_ptr<Scenario> scenario_;
    std::unique_ptr<ScenarioPlayer> player_;
    double start_time_ = 0;
    double time_ = 0;
    bool playing_ = true;
    double speed_ = 1;
    std::string error_;
    Press pressed_;
    int generation_ = 0;
};

}  // namespace wex::view
