// host/view/window.cpp — the SDL2 window and its Dear ImGui side panel.
//
// Index
//   [SECTION] Display, cursors, textures
//   [SECTION] The variable browser's ranges
//   [SECTION] The side panel
//   [SECTION] The loop
#include "host/view/window.h"

#include <SDL.h>
#include <imgui.h>
#include <backends/imgui_impl_sdl.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iomanip>
#include <memory>
#include <sstream>
#include <stdexcept>

#include "host/render/files.h"
#include "host/render/renderer.h"
#include "host/simulator/names.h"
#include "host/simulator/simulator.h"
#include "host/view/imgui_draw_sdl.h"
#include "host/view/painter.h"
#include "host/view/watch.h"

namespace wex::view {

namespace fs = std::filesystem;

// [SECTION] Display, cursors, textures -------------------------------------------------

std::string display_problem() {
    // A driver asked for by name (dummy, offscreen: tests) needs no display.
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    if (driver && *driver) return "";
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    if ((x11 && *x11) || (wayland && *wayland)) return "";
    return "view needs a display: neither DISPLAY nor WAYLAND_DISPLAY is set (render and play need none)";
}

namespace {

constexpr int kSideWidth = 460;
constexpr int kMinHeight = 520;
constexpr double kFrameSeconds = 1.0 / 60;

// "DISPLAY=:0", or "neither DISPLAY=:0 nor WAYLAND_DISPLAY=wayland-0", as set.
std::string displays_named(bool neither) {
    std::vector<std::string> named;
    for (const char* var : {"DISPLAY", "WAYLAND_DISPLAY"})
        if (const char* v = std::getenv(var); v && *v) named.push_back(std::string(var) + "=" + printable(v));
    if (named.size() == 2) return (neither ? "neither " : "") + named[0] + " nor " + named[1];
    return named.empty() ? "no display" : named[0];
}

struct SdlSession {
    SdlSession() {
        // Only the drivers of the displays named: when those do not answer,
        // SDL would fall back to one with no screen, and the window would run
        // unseen for ever. The drivers with no screen only when asked for by
        // name (the tests' dummy driver).
        const char* asked = std::getenv("SDL_VIDEODRIVER");
        const bool by_name = asked && *asked;
        if (!by_name) {
            const char* x11 = std::getenv("DISPLAY");
            const char* wayland = std::getenv("WAYLAND_DISPLAY");
            std::string drivers;
            if (wayland && *wayland) drivers = "wayland";
            if (x11 && *x11) drivers += std::string(drivers.empty() ? "" : ",") + "x11";
            if (!drivers.empty()) SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers.c_str());
        }
        const std::string no_answer =
            "view needs a display: " + displays_named(true) +
            (displays_named(true).rfind("neither", 0) == 0 ? " answers" : " does not answer") +
            " (no display server there?; render and play need none)";
        if (SDL_Init(SDL_INIT_VIDEO) != 0) {
            if (!by_name) throw std::runtime_error(no_answer);
            throw std::runtime_error(std::string("cannot open the window: ") + SDL_GetError());
        }
        const char* got = SDL_GetCurrentVideoDriver();
        const std::string driver = got ? got : "";
        if (!by_name && (driver.empty() || driver == "offscreen" || driver == "dummy" || driver == "evdev")) {
            SDL_Quit();
            throw std::runtime_error(no_answer);
        }
    }
    ~SdlSession() { SDL_Quit(); }
};

struct WindowDeleter {
    void operator()(SDL_Window* w) const { SDL_DestroyWindow(w); }
    void operator()(SDL_Renderer* r) const { SDL_DestroyRenderer(r); }
    void operator()(SDL_Texture* t) const { SDL_DestroyTexture(t); }
    void operator()(SDL_Cursor* c) const { SDL_FreeCursor(c); }
};

class Cursors {
public:
    Cursors() {
        make(Pointer::Arrow, SDL_SYSTEM_CURSOR_ARROW);
        make(Pointer::Hand, SDL_SYSTEM_CURSOR_HAND);
        make(Pointer::UpDown, SDL_SYSTEM_CURSOR_SIZENS);
        make(Pointer::LeftRight, SDL_SYSTEM_CURSOR_SIZEWE);
    }
    void show(Pointer p) {
        if (SDL_Cursor* c = cursors_[static_cast<size_t>(p)].get()) SDL_SetCursor(c);
    }

private:
    void make(Pointer p, SDL_SystemCursor id) { cursors_[static_cast<size_t>(p)].reset(SDL_CreateSystemCursor(id)); }
    std::array<std::unique_ptr<SDL_Cursor, WindowDeleter>, 4> cursors_;
};


const char* source_name(EventSource s) {
    switch (s) {
        case EventSource::Module: return "module";
        case EventSource::Mouse: return "mouse";
        case EventSource::Host: return "scenario";
    }
    return "?";
}

std::string event_line(const KeyEventRecord& r) {
    std::ostringstream s;
    s << std::fixed << std::setprecision(2) << r.time << " key " << key_event_line(r.event, r.parameter) << " ("
      << source_name(r.source) << ")";
    return s.str();
}

// [SECTION] The variable browser's ranges ------------------------------------------------

// Slider ends for a token, from its unit: what a designer would sweep. Tokens
// whose unit says nothing useful get a drag field instead.
std::optional<std::pair<double, double>> slider_range(const TokenInfo& t) {
    struct Range {
        const char* unit_starts;
        double low, high;
    };
    static const Range ranges[] = {
        {"feet per second", -100, 100},
        {"feet", -1000, 50000},
        {"knots", 0, 500},
        {"hectopascals", 940, 1050},
        {"degrees Rankine", 400, 2500},
        {"degrees, nose up", -90, 90},
        {"degrees, left wing", -180, 180},
        {"degrees", 0, 360},
        {"radians", -1.6, 1.6},
        {"nautical miles", 0, 200},
        {"seconds since midnight", 0, 86400},
        {"percent", 0, 110},
        {"fraction", 0, 1.5},
        {"needle units, +-127", -127, 127},
        {"needle units, +-120", -120, 120},
        {"dial units, 0..4400", 0, 4400},
        {"0 up .. 16383", 0, 16383},
        {"83886 per percent", 0, 8388600},
        {"pounds per hour", 0, 2000},
        {"pounds per square foot", 0, 20000},
        {"624 per g", -2000, 4000},
        {"45 per degree", -200, 200},
    };
    if (t.form != TokenForm::Double) return std::nullopt;
    for (const Range& r : ranges)
        if (std::strncmp(t.unit, r.unit_starts, std::strlen(r.unit_starts)) == 0) return std::make_pair(r.low, r.high);
    return std::nullopt;
}

// [SECTION] The side panel ----------------------------------------------------------------

struct Ui {
    Overlays overlays;
    ImGuiTextFilter filter;
    std::string status;
};

void variable_browser(Session& session, Ui& ui) {
    ui.filter.Draw("filter##tokens", 200);
    ImGui::SameLine();
    ImGui::TextDisabled("ctrl+click: type");
    if (!ImGui::BeginTable("tokens", 3, ImGuiTableFlags_ScrollY | ImGuiTableFlags_RowBg | ImGuiTableFlags_BordersInnerV,
                           ImVec2(0, 300)))
        return;
    ImGui::TableSetupScrollFreeze(0, 1);
    ImGui::TableSetupColumn("token", ImGuiTableColumnFlags_WidthFixed, 170);
    ImGui::TableSetupColumn("value", ImGuiTableColumnFlags_WidthStretch);
    ImGui::TableSetupColumn("unit", ImGuiTableColumnFlags_WidthFixed, 100);
    ImGui::TableHeadersRow();
    Simulator& sim = session.host().sim();
    for (const TokenInfo& t : token_catalogue()) {
        if (!ui.filter.PassFilter(t.name) && !ui.filter.PassFilter(t.unit)) continue;
        ImGui::PushID(t.number);
        ImGui::TableNextRow();
        ImGui::TableNextColumn();
        ImGui::TextUnformatted(t.name);
        if (ImGui::IsItemHovered()) ImGui::SetTooltip("token %d: %s", t.number, t.unit);
        ImGui::TableNextColumn();
        ImGui::SetNextItemWidth(-1);
        bool changed = false;
        double value = sim.value(t.number);
        if (t.form == TokenForm::Int32) {
            int64_t v = static_cast<int64_t>(value);
            const bool word = std::strstr(t.unit, "frequency word") != nullptr;
            changed = ImGui::InputScalar("##v", ImGuiDataType_S64, &v, nullptr, nullptr, word ? "%llX" : "%lld",
                                         (word ? ImGuiInputTextFlags_CharsHexadecimal : 0) |
                                             ImGuiInputTextFlags_EnterReturnsTrue);
            value = static_cast<double>(v);
        } else if (const auto range = slider_range(t)) {
            changed = ImGui::SliderScalar("##v", ImGuiDataType_Double, &value, &range->first, &range->second, "%.2f");
        } else {
            const float speed = static_cast<float>(std::max(0.01, std::abs(value) / 200));
            changed = ImGui::DragScalar("##v", ImGuiDataType_Double, &value, speed, nullptr, nullptr, "%.3f");
        }
        if (changed) {
            try {
                sim.set(t.number, value);
            } catch (const std::invalid_argument& e) {
                ui.status = std::string(t.name) + ": " + e.what();
            }
        }
        ImGui::TableNextColumn();
        ImGui::TextDisabled("%s", t.unit);
        ImGui::PopID();
    }
    ImGui::EndTable();
}

void key_log(Session& session) {
    const auto& log = session.host().sim().key_log();
    ImGui::BeginChild("keylog", ImVec2(0, 0), true);
    int shown = 0;
    for (size_t i = log.size(); i-- > 0 && shown < 300; ++shown) {
        const KeyEventRecord& r = log[i];
        const KeyEventInfo* k = find_key_event(r.event);
        ImGui::Text("%7.2f  %-24s %s  %u  %s", r.time, k ? k->name : "(unknown)", hex(r.event).c_str(), r.parameter,
                    source_name(r.source));
    }
    if (log.empty()) ImGui::TextDisabled("no key events yet: click a knob");
    ImGui::EndChild();
}

void side_panel(Session& session, Ui& ui, int x, int height, bool& reload, bool& restart, bool& save) {
    ImGui::SetNextWindowPos(ImVec2(static_cast<float>(x), 0));
    ImGui::SetNextWindowSize(ImVec2(static_cast<float>(kSideWidth), static_cast<float>(height)));
    ImGui::Begin("workbench", nullptr,
                 ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoMove |
                     ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_NoBringToFrontOnFocus);
    ImGui::TextUnformatted(session.title().c_str());
    if (!session.error().empty()) {
        ImGui::PushStyleColor(ImGuiCol_Text, IM_COL32(255, 110, 100, 255));
        ImGui::TextWrapped("%s", session.error().c_str());
        ImGui::TextWrapped("(the last good one stays on screen)");
        ImGui::PopStyleColor();
    }

    // Transport.
    if (ImGui::Button(session.playing() ? "Pause" : "Play", ImVec2(60, 0))) session.set_playing(!session.playing());
    ImGui::SameLine();
    if (ImGui::Button("Step")) session.step();
    ImGui::SameLine();
    if (ImGui::Button("Restart")) restart = true;
    ImGui::SameLine();
    if (ImGui::Button("Reload")) reload = true;
    ImGui::SameLine();
    if (ImGui::Button("Save")) save = true;
    if (session.has_scenario()) {
        double t = session.time();
        const double t_min = 0, t_max = std::max({session.length(), session.time(), 1.0});
        ImGui::SetNextItemWidth(-60);
        if (ImGui::SliderScalar("time", ImGuiDataType_Double, &t, &t_min, &t_max, "%.1f s")) session.seek(t);
    } else {
        // Without a scenario there is nothing to seek in: going back would
        // only throw away what was set by hand.
        ImGui::Text("%.1f s, no scenario", session.time());
    }
    float speed = static_cast<float>(session.speed());
    ImGui::SetNextItemWidth(-60);
    if (ImGui::SliderFloat("speed", &speed, static_cast<float>(Session::kMinSpeed), static_cast<float>(Session::kMaxSpeed),
                           "x%.2f", ImGuiSliderFlags_Logarithmic))
        session.set_speed(speed);
    ImGui::Checkbox("click spots (O)", &ui.overlays.click_spots);
    ImGui::SameLine();
    ImGui::Checkbox("element bounds (B)", &ui.overlays.element_bounds);
    if (!ui.status.empty()) ImGui::TextDisabled("%s", ui.status.c_str());

    if (ImGui::CollapsingHeader("Variables", ImGuiTreeNodeFlags_DefaultOpen)) variable_browser(session, ui);
    if (ImGui::CollapsingHeader("Key events, last first", ImGuiTreeNodeFlags_DefaultOpen)) key_log(session);
    ImGui::End();
}

// Beside the pointer where SDL last saw it (ImGui's own idea of the pointer
// lags when the window has no keyboard focus).
void hover_tooltip(Session& session, double px, double py, int window_x, int window_y) {
    const Session::Hover h = session.hover(px, py);
    if (h.gauge < 0) return;
    ImGui::SetNextWindowPos(ImVec2(static_cast<float>(window_x + 16), static_cast<float>(window_y + 20)));
    ImGui::SetNextWindowBgAlpha(0.92f);
    ImGui::Begin("##hover", nullptr,
                 ImGuiWindowFlags_Tooltip | ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_AlwaysAutoResize |
                     ImGuiWindowFlags_NoInputs | ImGuiWindowFlags_NoFocusOnAppearing | ImGuiWindowFlags_NoSavedSettings);
    ImGui::Text("%s  help id %s", session.window().gauges[static_cast<size_t>(h.gauge)].gauge.c_str(),
                hex(h.help_id).c_str());
    if (h.spot) {
        ImGui::Text("rectangle %d: %s%s, %s pointer", h.spot->rect, h.spot->label.c_str(),
                    h.spot->repeats ? " (repeats while held)" : "", pointer_name(pointer_for(h.spot->cursor)));
    }
    ImGui::End();
}

// The next free "wexpanel-NNN<suffix>.png" in the folder.
fs::path next_shot(const fs::path& folder, const std::string& suffix) {
    for (int n = 1;; ++n) {
        std::ostringstream name;
        name << "wexpanel-" << std::setw(3) << std::setfill('0') << n << suffix << ".png";
        // A link there, even one to nothing, is taken: a shot never goes through it.
        std::error_code ec;
        if (!fs::exists(fs::symlink_status(folder / name.str(), ec))) return folder / name.str();
    }
}

// [SECTION] The loop -----------------------------------------------------------------------

class View {
public:
    View(const ViewOptions& options, const BitmapStore& bitmaps, std::ostream& out)
        : options_(options), out_(out), renderer_(bitmaps), painter_(renderer_, bitmaps), session_(bitmaps, options.source),
          watch_(options.poll_files) {
        if (!options.source.panel.empty()) watch_.add(options.source.panel);
        if (!options.source.scenario.empty()) watch_.add(options.source.scenario);
    }

    int run();

private:
    void open();
    void say(const std::string& line) { out_ << line << std::endl; }
    void close(const std::string& why) {
        if (running_) say("closing: " + why);
        running_ = false;
    }
    Layout layout() const {
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(renderer_sdl_.get(), &w, &h);
        return fit_panel(session_.window().width, session_.window().height, std::max(1, w - kSideWidth), h,
                         options_.scale);
    }
    bool in_panel(int x, int y, double& px, double& py) const {
        const Layout l = layout();
        if (x < 0 || y < 0 || x >= l.width || y >= l.height) return false;
        px = (x - l.origin_x) / l.scale;
        py = (y - l.origin_y) / l.scale;
        return true;
    }
    void handle(const SDL_Event& e);
    void key(const SDL_Keysym& k);
    void reload(bool panel, bool scenario);
    void restart();
    void save();
    void save_window(int w, int h);
    void log_events();
    void refresh_title();
    void present();

    const ViewOptions& options_;
    std::ostream& out_;
    Renderer renderer_;
    Painter painter_;
    Session session_;
    FileWatch watch_;
    SdlSession sdl_;
    std::unique_ptr<SDL_Window, WindowDeleter> window_;
    std::unique_ptr<SDL_Renderer, WindowDeleter> renderer_sdl_;
    std::unique_ptr<SDL_Texture, WindowDeleter> texture_;
    int texture_w_ = 0, texture_h_ = 0;
    std::unique_ptr<ImGuiSdlDraw> draw_;  // before the renderer goes
    std::unique_ptr<Cursors> cursors_;
    Ui ui_;
    bool running_ = true;
    size_t logged_ = 0;
    std::string title_;
    Pointer pointer_ = Pointer::Arrow;
    bool pointer_in_panel_ = false;
    double pointer_x_ = 0, pointer_y_ = 0;  // in panel pixels
    int pointer_wx_ = 0, pointer_wy_ = 0;   // in window pixels
    std::string pressed_;
    std::string draw_error_;  // why the panel cannot be drawn now (the last good frame stays)
    bool save_window_ = false;
};

void View::open() {
    SDL_DisplayMode mode{};
    int screen_w = 1600, screen_h = 900;
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0) {
        screen_w = usable.w;
        screen_h = usable.h;
    } else if (SDL_GetCurrentDisplayMode(0, &mode) == 0 && mode.w > 0) {
        screen_w = mode.w;
        screen_h = mode.h;
    }
    const int pw = session_.window().width, ph = session_.window().height;
    Layout first = options_.scale
                       ? fit_panel(pw, ph, 0, 0, options_.scale)
                       : fit_panel(pw, ph, std::max(200, screen_w * 9 / 10 - kSideWidth), std::max(200, screen_h * 9 / 10),
                                   std::nullopt);
    if (!options_.scale && first.scale > 1) first = fit_panel(pw, ph, 0, 0, 1.0);
    window_.reset(SDL_CreateWindow("wexpanel view", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, first.width + kSideWidth,
                                   std::max(first.height, kMinHeight), SDL_WINDOW_RESIZABLE | SDL_WINDOW_HIDDEN));
    if (!window_) throw std::runtime_error(std::string("cannot open the window: ") + SDL_GetError());
    renderer_sdl_.reset(SDL_CreateRenderer(window_.get(), -1, SDL_RENDERER_ACCELERATED));
    if (!renderer_sdl_) renderer_sdl_.reset(SDL_CreateRenderer(window_.get(), -1, SDL_RENDERER_SOFTWARE));
    if (!renderer_sdl_) throw std::runtime_error(std::string("cannot draw in the window: ") + SDL_GetError());
    // Shown only now: making a renderer may replace the window underneath (a
    // GL renderer needs a GL window), and nobody should see or find the one
    // that goes.
    SDL_ShowWindow(window_.get());
    cursors_ = std::make_unique<Cursors>();
    refresh_title();
}

void View::refresh_title() {
    const std::string& error = session_.error().empty() ? draw_error_ : session_.error();
    const std::string t = error.empty() ? "wexpanel view - " + session_.title() : "wexpanel view - error: " + error;
    if (t != title_) {
        title_ = t;
        SDL_SetWindowTitle(window_.get(), title_.c_str());
    }
}

void View::reload(bool panel, bool scenario) {
    auto report = [&](bool ok, const std::string& file) {
        if (ok) say("reloaded " + file);
        else say("error: " + session_.error() + " (keeping the last good one)");
    };
    if (panel && !options_.source.panel.empty()) report(session_.reload_panel(), options_.source.panel);
    if (scenario && !options_.source.scenario.empty()) {
        const bool ok = session_.reload_scenario();
        report(ok, options_.source.scenario);
        if (ok) logged_ = 0;
    }
    pressed_.clear();
    refresh_title();
}

void View::restart() {
    session_.restart();
    logged_ = 0;
    pressed_.clear();
    say("restarted");
}

void View::save() {
    const Image* image = painter_.image();
    if (!image) return;
    const fs::path file = next_shot(options_.shots, "");
    try {
        image->write_png(file.string());
        ui_.status = "saved " + file.string();
        say("saved " + file.string());
    } catch (const RenderError& e) {
        ui_.status = e.what();
        say(std::string("error: ") + e.what());
    }
}

// The whole window as it is about to show, side panel included.
void View::save_window(int w, int h) {
    Image image(w, h);
    cairo_surface_flush(image.surface());
    unsigned char* data = cairo_image_surface_get_data(image.surface());
    const int stride = cairo_image_surface_get_stride(image.surface());
    if (SDL_RenderReadPixels(renderer_sdl_.get(), nullptr, SDL_PIXELFORMAT_ARGB8888, data, stride) != 0) {
        say(std::string("error: cannot read the window: ") + SDL_GetError());
        return;
    }
    // Opaque, whatever the renderer left in the alpha byte.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) data[static_cast<size_t>(y) * stride + static_cast<size_t>(x) * 4 + 3] = 0xff;
    cairo_surface_mark_dirty(image.surface());
    const fs::path file = next_shot(options_.shots, "-window");
    try {
        image.write_png(file.string());
        say("saved " + file.string());
    } catch (const RenderError& e) {
        say(std::string("error: ") + e.what());
    }
}

void View::key(const SDL_Keysym& k) {
    switch (k.sym) {
        case SDLK_SPACE:
            session_.set_playing(!session_.playing());
            say(session_.playing() ? "playing" : "paused");
            break;
        case SDLK_PERIOD: session_.step(); break;
        case SDLK_r: restart(); break;
        case SDLK_o: ui_.overlays.click_spots = !ui_.overlays.click_spots; break;
        case SDLK_b: ui_.overlays.element_bounds = !ui_.overlays.element_bounds; break;
        case SDLK_s:
            if (k.mod & KMOD_SHIFT) save_window_ = true;
            else save();
            break;
        case SDLK_F5: reload(true, true); break;
        case SDLK_ESCAPE: close("Esc"); break;
        default: break;
    }
}

void View::handle(const SDL_Event& e) {
    ImGui_ImplSDL2_ProcessEvent(&e);
    const ImGuiIO& io = ImGui::GetIO();
    double px = 0, py = 0;
    switch (e.type) {
        case SDL_QUIT: close("asked to quit"); break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_CLOSE) close("window closed");
            break;
        case SDL_KEYDOWN:
            if (!io.WantTextInput && !e.key.repeat) key(e.key.keysym);
            break;
        case SDL_MOUSEMOTION:
            pointer_in_panel_ = in_panel(e.motion.x, e.motion.y, px, py) && !io.WantCaptureMouse;
            pointer_x_ = px, pointer_y_ = py;
            pointer_wx_ = e.motion.x, pointer_wy_ = e.motion.y;
            if (pointer_in_panel_) {
                const Pointer p = session_.pointer_at(px, py);
                if (p != pointer_) say(std::string("pointer ") + pointer_name(p));
                pointer_ = p;
                cursors_->show(p);
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.button != SDL_BUTTON_LEFT || io.WantCaptureMouse || !in_panel(e.button.x, e.button.y, px, py)) break;
            if (const Session::Press p = session_.press(px, py); p.rect >= 0) {
                const std::string& name = session_.window().gauges[static_cast<size_t>(p.gauge)].gauge;
                pressed_ = name + " rectangle " + std::to_string(p.rect);
                say("press " + pressed_ + " (acted " + std::to_string(p.actions) + ")");
            }
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.button != SDL_BUTTON_LEFT || pressed_.empty()) break;
            {
                const int actions = session_.release();
                say("release " + pressed_ + " after " + std::to_string(actions) + (actions == 1 ? " action" : " actions"));
                pressed_.clear();
            }
            break;
        default: break;
    }
}

void View::log_events() {
    const auto& log = session_.host().sim().key_log();
    if (logged_ > log.size()) logged_ = 0;
    for (; logged_ < log.size(); ++logged_) say(event_line(log[logged_]));
}

void View::present() {
    const Layout l = layout();
    // A frame that cannot be drawn shows as a broken file does: the last good
    // frame stays, with the reason over it, and the window carries on.
    std::vector<PixelRect> dirty;
    try {
        dirty = painter_.paint(session_, l, ui_.overlays);
        if (!draw_error_.empty()) {
            draw_error_.clear();
            say("drawn again");
            refresh_title();
        }
    } catch (const RenderError& e) {
        if (draw_error_ != e.what()) {
            draw_error_ = e.what();
            say("error: " + draw_error_ + " (keeping the last good frame)");
            refresh_title();
        }
    }
    if (!texture_ || texture_w_ != l.width || texture_h_ != l.height) {
        texture_.reset(SDL_CreateTexture(renderer_sdl_.get(), SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, l.width,
                                         l.height));
        if (!texture_) throw std::runtime_error(std::string("cannot make the panel's texture: ") + SDL_GetError());
        texture_w_ = l.width;
        texture_h_ = l.height;
        painter_.invalidate();
        present();
        return;
    }
    // Only the repainted rectangles go to the texture.
    const Image* image = painter_.image();
    const unsigned char* data = image ? cairo_image_surface_get_data(image->surface()) : nullptr;
    const int stride = image ? cairo_image_surface_get_stride(image->surface()) : 0;
    for (const PixelRect& r : dirty) {
        if (!data) break;
        const SDL_Rect rect{r.x, r.y, r.width, r.height};
        SDL_UpdateTexture(texture_.get(), &rect, data + static_cast<size_t>(r.y) * stride + static_cast<size_t>(r.x) * 4, stride);
    }

    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_sdl_.get(), &w, &h);
    bool want_reload = false, want_restart = false, want_save = false;
    side_panel(session_, ui_, std::max(l.width, w - kSideWidth), h, want_reload, want_restart, want_save);
    if (pointer_in_panel_) hover_tooltip(session_, pointer_x_, pointer_y_, pointer_wx_, pointer_wy_);
    if (const std::string& error = session_.error().empty() ? draw_error_ : session_.error(); !error.empty()) {
        // Over the panel too, where the designer is looking.
        ImGui::SetNextWindowPos(ImVec2(8, 8));
        ImGui::SetNextWindowBgAlpha(0.85f);
        ImGui::PushStyleColor(ImGuiCol_WindowBg, IM_COL32(120, 20, 20, 230));
        ImGui::Begin("error", nullptr,
                     ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoInputs |
                         ImGuiWindowFlags_NoFocusOnAppearing);
        ImGui::Text("%s", error.c_str());
        ImGui::End();
        ImGui::PopStyleColor();
    }
    ImGui::Render();

    SDL_SetRenderDrawColor(renderer_sdl_.get(), 24, 25, 28, 255);
    SDL_RenderClear(renderer_sdl_.get());
    const SDL_Rect target{static_cast<int>(l.origin_x), static_cast<int>(l.origin_y), l.width, l.height};
    SDL_RenderCopy(renderer_sdl_.get(), texture_.get(), nullptr, &target);
    draw_->draw(ImGui::GetDrawData());
    if (save_window_) {
        save_window_ = false;
        save_window(w, h);
    }
    SDL_RenderPresent(renderer_sdl_.get());

    if (want_reload) reload(true, true);
    if (want_restart) restart();
    if (want_save) save();
}

int View::run() {
    open();
    ImGui::CreateContext();
    ImGui::GetIO().IniFilename = nullptr;  // no imgui.ini left in the designer's folder
    ImGui::StyleColorsDark();
    ImGui_ImplSDL2_InitForSDLRenderer(window_.get());
    draw_ = std::make_unique<ImGuiSdlDraw>(renderer_sdl_.get());

    const Uint64 frequency = SDL_GetPerformanceFrequency();
    const Uint64 started = SDL_GetPerformanceCounter();
    Uint64 last = started;
    bool announced = false;
    while (running_) {
        SDL_Event e;
        if (SDL_WaitEventTimeout(&e, static_cast<int>(kFrameSeconds * 1000))) {
            handle(e);
            while (running_ && SDL_PollEvent(&e)) handle(e);
        }
        const Uint64 now = SDL_GetPerformanceCounter();
        session_.advance_wall(static_cast<double>(now - last) / frequency);
        last = now;
        for (const fs::path& f : watch_.changed()) {
            const bool is_panel = f == fs::path(options_.source.panel);
            reload(is_panel, !is_panel);
        }
        // The pointer stays where it is while gauges change under it.
        ImGui::GetIO().ConfigFlags = pointer_in_panel_ ? ImGuiConfigFlags_NoMouseCursorChange : 0;
        log_events();
        present();
        refresh_title();
        if (!announced) {
            const Layout l = layout();
            std::ostringstream s;
            SDL_RendererInfo info{};
            SDL_GetRendererInfo(renderer_sdl_.get(), &info);
            s << "view: " << session_.title() << ", panel " << session_.window().width << "x" << session_.window().height
              << " at " << l.origin_x << "," << l.origin_y << " scale " << l.scale << ", drawn by "
              << (info.name ? info.name : "?");
            say(s.str());
            announced = true;
        }
        if (options_.quit_after > 0 && static_cast<double>(now - started) / frequency >= options_.quit_after)
            close("--quit-after");
    }
    session_.release();
    draw_.reset();
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext();
    return 0;
}

}  // namespace

int run_view(const ViewOptions& options, const BitmapStore& bitmaps, std::ostream& out) {
    if (const std::string problem = display_problem(); !problem.empty()) throw std::runtime_error(problem);
    View view(options, bitmaps, out);
    return view.run();
}

}  // namespace wex::view
