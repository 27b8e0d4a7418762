// host/view/session.cpp — the workbench's panel, transport, mouse and reload.
#include "host/view/session.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "host/simulator/simulator.h"
#include "host/runtime/module_copy.h"

namespace wex::view {

// [SECTION] Geometry ----------------------------------------------------------------

Layout fit_panel(int panel_w, int panel_h, int area_w, int area_h, std::optional<double> fixed_scale) {
    Layout l;
    if (fixed_scale) {
        l.scale = *fixed_scale;
    } else if (panel_w > 0 && panel_h > 0 && area_w > 0 && area_h > 0) {
        l.scale = std::min(static_cast<double>(area_w) / panel_w, static_cast<double>(area_h) / panel_h);
    }
    l.width = std::max(1, static_cast<int>(std::lround(panel_w * l.scale)));
    l.height = std::max(1, static_cast<int>(std::lround(panel_h * l.scale)));
    return l;
}

GaugePoint gauge_at(const PlacedWindow& window, const std::vector<std::pair<int, int>>& native, double px, double py) {
    for (size_t i = window.gauges.size(); i-- > 0;) {
        const PlacedGauge& g = window.gauges[i];
        if (px < g.x || py < g.y || px >= g.x + g.width || py >= g.y + g.height) continue;
        if (i >= native.size() || g.width <= 0 || g.height <= 0) continue;
        return {static_cast<int>(i), (px - g.x) * native[i].first / g.width, (py - g.y) * native[i].second / g.height};
    }
    return {};
}

// [SECTION] Session -------------------------------------------------------------------

namespace {

std::string describe(const ScenarioError& e) { return e.what(); }

}  // namespace

Session::Session(const BitmapStore& bitmaps, SessionSource source) : bitmaps_(bitmaps), source_(std::move(source)) {
    std::unique_ptr<Scenario> scenario;
    if (!source_.scenario.empty()) {
        try {
            scenario = std::make_unique<Scenario>(Scenario::load(source_.scenario));
        } catch (const ScenarioError& e) {
            throw std::runtime_error(describe(e));
        }
    }
    host_ = std::make_unique<FreshHost>(bitmaps_);
    try {
        live_ = load_panel(*host_);
    } catch (const PanelError& e) {
        throw std::runtime_error(e.what());
    }
    // The gauges are already on the host; start() puts them on a fresh one.
    start(std::move(scenario));
}

Session::~Session() {
    player_.reset();
    live_.reset();
    host_.reset();
}

std::unique_ptr<LivePanel> Session::load_panel(Host& host) const {
    if (!source_.gauge.empty()) return std::make_unique<LivePanel>(LivePanel::single(host, source_.gauge));
    if (!source_.text.empty())
        return std::make_unique<LivePanel>(
            LivePanel::of(host, parse_panel(source_.text, source_.panel), source_.window));
    return std::make_unique<LivePanel>(LivePanel::open(host, source_.panel, source_.window));
}

void Session::start(std::unique_ptr<Scenario> scenario) {
    // Checked first on a host of its own: a scenario naming a gauge the module
    // lacks must not leave us without a host.
    auto host = std::make_unique<FreshHost>(bitmaps_);
    std::unique_ptr<ScenarioPlayer> player;
    // The same placements, their gauges on the new host.
    auto live = std::make_unique<LivePanel>(live_->again(*host));
    if (scenario) {
        try {
            player = std::make_unique<ScenarioPlayer>(*host, *scenario);
        } catch (const ScenarioError& e) {
            throw std::runtime_error(describe(e));
        }
    }
    pressed_ = {};
    player_.reset();
    scenario_ = std::move(scenario);
    player_ = std::move(player);
    live_ = std::move(live);
    ours_ = live_->module_instances();
    host_ = std::move(host);
    start_time_ = host_->time();
    time_ = 0;
    play_to(0);
    ++generation_;
}

std::string Session::title() const {
    std::string what = source_.gauge.empty() ? source_.panel : source_.gauge;
    if (!window().window->title.empty() && source_.gauge.empty()) what += " (" + window().window->title + ")";
    return what;
}

void Session::set_speed(double s) {
    if (!std::isfinite(s)) return;
    speed_ = std::clamp(s, kMinSpeed, kMaxSpeed);
}

void Session::play_to(double t) {
    if (t < time_) return;
    time_ = t;
    if (player_) player_->advance_to(t);
    else if (start_time_ + t > host_->time()) host_->advance(start_time_ + t - host_->time());
}

void Session::advance_wall(double seconds) {
    if (!playing_ || !(seconds > 0) || !std::isfinite(seconds)) return;
    // A stall of the window (a dragged title bar, a suspended process) must not
    // turn into minutes of simulation at once.
    play_to(time_ + std::min(seconds, 0.5) * speed_);
}

void Session::step() {
    playing_ = false;
    play_to(time_ + 1.0 / host_->tick_rate());
}

void Session::restart() {
    std::unique_ptr<Scenario> again;
    if (scenario_) again = std::make_unique<Scenario>(*scenario_);
    start(std::move(again));
}

void Session::seek(double t) {
    if (!std::isfinite(t) || t < 0) t = 0;
    if (t < time_) restart();
    play_to(t);
}

double Session::time() const { return time_; }
double Session::length() const { return scenario_ ? scenario_->length() : 0; }

bool Session::reload_panel() {
    // A panel that does not read adds nothing to the host: the running one stays.
    std::unique_ptr<LivePanel> fresh;
    try {
        fresh = load_panel(*host_);
    } catch (const std::exception& e) {
        error_ = e.what();
        return false;
    }
    take(std::move(fresh));
    return true;
}

void Session::take(std::unique_ptr<LivePanel> fresh) {
    release();
    live_->remove_from(*host_);
    live_ = std::move(fresh);
    ours_ = live_->module_instances();
    // Bring the new instances' needles to the present at once.
    host_->update();
    error_.clear();
    ++generation_;
}

bool Session::apply_panel(const Panel& edited) {
    if (!source_.gauge.empty()) return false;
    try {
        release();
        if (!live_->relayout(*host_, edited)) {
            ours_ = live_->module_instances();
            host_->update();
            ++generation_;
        }
    } catch (const std::exception& e) {
        error_ = e.what();
        return false;
    }
    error_.clear();
    return true;
}

bool Session::show_window(const Panel& edited, const std::string& which) {
    if (!source_.gauge.empty()) return false;
    std::unique_ptr<LivePanel> fresh;
    try {
        fresh = std::make_unique<LivePanel>(LivePanel::of(*host_, edited, which));
    } catch (const std::exception& e) {
        error_ = e.what();
        return false;
    }
    take(std::move(fresh));
    source_.window = which;
    return true;
}

bool Session::reload_scenario() {
    if (source_.scenario.empty()) return false;
    std::unique_ptr<Scenario> fresh;
    try {
        fresh = std::make_unique<Scenario>(Scenario::load(source_.scenario));
        // Its gauges are checked against the module before anything changes.
        FreshHost check(bitmaps_);
        ScenarioPlayer probe(check, *fresh);
    } catch (const std::exception& e) {
        error_ = e.what();
        return false;
    }
    // The designer stays where they were in the flight: the new scenario is
    // played from its start up to the same time.
    const double at = time_;
    start(std::move(fresh));
    play_to(at);
    error_.clear();
    return true;
}

bool Session::switch_window(const std::string& which) {
    if (source_.panel.empty()) return false;
    const std::string was = source_.window;
    source_.window = which;
    if (reload_panel()) return true;
    source_.window = was;
    return false;
}

Session::Press Session::press(double px, double py) {
    release();
    const GaugePoint at = gauge_at(window(), native_sizes(), px, py);
    Press p;
    // Another module's box takes the click, as it would in the simulator, and does nothing.
    if (at.gauge < 0 || instance_of(at.gauge) < 0) return p;
    p.gauge = at.gauge;
    const ClickResult r = host_->press(instance_of(at.gauge), at.x, at.y);
    p.rect = r.rect;
    p.actions = r.actions;
    if (r.hit) pressed_ = p;
    return p;
}

int Session::release() {
    if (pressed_.gauge < 0) return 0;
    // A single-click rectangle is not held by the host: it acted once.
    const int actions = host_->held() ? host_->held_actions() : pressed_.actions;
    pressed_ = {};
    host_->release();
    return actions;
}

Pointer Session::pointer_at(double px, double py) const {
    const GaugePoint at = gauge_at(window(), native_sizes(), px, py);
    if (at.gauge < 0 || instance_of(at.gauge) < 0) return Pointer::Arrow;
    return pointer_for(host_->cursor(instance_of(at.gauge), at.x, at.y));
}

Session::Hover Session::hover(double px, double py) const {
    Hover h;
    const GaugePoint at = gauge_at(window(), native_sizes(), px, py);
    if (at.gauge < 0) return h;
    h.gauge = at.gauge;
    if (instance_of(at.gauge) < 0) return h;  // another module's: its name, no help id
    const GaugeHeader* g = host_->instance(instance_of(at.gauge)).gauge();
    const int hit = hit_child(g, at.x, at.y);
    const auto rects = mouse_rects(g);
    for (const MouseRect* r : rects)
        if (r->kind == kMouseParent && r->help_id) {
            h.help_id = r->help_id;
            break;
        }
    if (hit >= 0) {
        if (rects[static_cast<size_t>(hit)]->help_id) h.help_id = rects[static_cast<size_t>(hit)]->help_id;
        for (const ClickSpot& s : click_spots(g))
            if (s.rect == hit) h.spot = s;
    }
    return h;
}

}  // namespace wex::view
