// host/view/window.cpp — the SDL2 window and its Dear ImGui side panel.
//
// Index
//   [SECTION] Display, cursors, textures
//   [SECTION] The variable browser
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
#include "host/view/designer_ui.h"
#include "host/view/editor.h"
#include "host/view/imgui_draw_sdl.h"
#include "host/view/painter.h"
#include "host/view/recorder.h"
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

// Whether the renderer is OpenGL rasterised in software (Mesa's llvmpipe,
// softpipe or swrast, SwiftShader): read from the driver's own name.
bool software_opengl(SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer, &info) != 0 || !info.name || std::strncmp(info.name, "opengl", 6) != 0) return false;
    using GetString = const unsigned char* (*)(unsigned int);
    constexpr unsigned int kGlRenderer = 0x1F01;
    const auto get_string = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned char* name = get_string ? get_string(kGlRenderer) : nullptr;
    if (!name) return false;
    const std::string gl = reinterpret_cast<const char*>(name);
    for (const char* soft : {"llvmpipe", "softpipe", "swrast", "Software Rasterizer", "SwiftShader"})
        if (gl.find(soft) != std::string::npos) return true;
    return false;
}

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

// [SECTION] The variable browser -----------------------------------------------------------

struct Ui {
    Overlays overlays;
    ImGuiTextFilter filter;
    std::string status;
    // A value being typed (ctrl+click on a slider): its token, the text so
    // far, and the frame the typing began.
    int32_t typing = -1;
    std::array<char, 64> typed{};
    int typing_from = 0;
    // The designer's tools.
    Editor* editor = nullptr;  // while editing
    std::string palette_drag;  // a gauge dragged out of the palette
    std::vector<LayoutProblem> problems;
    Recorder* recorder = nullptr;  // while recording
    bool toggle_record = false;
    int inspected = -1;  // the placed gauge the inspector shows
    int switch_to = -1;  // a window of the panel.cfg asked for
    TokenHistory history;
    SpotsSent spot_sent;
    bool help = false;
    bool side_shown = true;
    float side_width = 460;
    bool resizing = false;
};

// Sets the token to what the text says, as --set and scenarios read it; a
// mistake goes to the status line and leaves the value as it was.
void set_from_text(Simulator& sim, const TokenInfo& t, const char* text, Ui& ui, double now) {
    try {
        const double value = parse_token_value(t, text);
        sim.set(t.number, value);
        if (ui.recorder) ui.recorder->set(now, t.number, value);
    } catch (const std::invalid_argument& e) {
        ui.status = std::string(t.name) + ": " + e.what();
    }
}

// The value shown as a slider's whole text (a slider format with no conversion in it).
std::string slider_text(const TokenInfo& t, double value) {
    std::string text;
    for (const char c : format_token_value(t, value)) {
        text += c;
        if (c == '%') text += '%';
    }
    return text;
}

// A token's value: a slider over its range, or a text field for the kinds
// that have none (words); ctrl+click on a slider types a value instead.
// A value set here is recorded, at the session's time `now`, while recording.
void value_widget(Simulator& sim, const TokenInfo& t, Ui& ui, double now) {
    const double value = sim.value(t.number);
    ImGui::SetNextItemWidth(-1);
    if (ui.typing == t.number) {
        if (ImGui::GetFrameCount() == ui.typing_from) ImGui::SetKeyboardFocusHere();
        if (ImGui::InputText("##typed", ui.typed.data(), ui.typed.size(),
                             ImGuiInputTextFlags_EnterReturnsTrue | ImGuiInputTextFlags_AutoSelectAll)) {
            set_from_text(sim, t, ui.typed.data(), ui, now);
            ui.typing = -1;
        } else if (!ImGui::IsItemActive() && ImGui::GetFrameCount() > ui.typing_from + 1) {
            ui.typing = -1;  // Escape, or a click elsewhere
        }
        return;
    }
    if (!t.has_range()) {
        std::array<char, 64> text{};
        const std::string written = token_value_text(t, value);
        written.copy(text.data(), text.size() - 1);
        if (ImGui::InputText("##v", text.data(), text.size(), ImGuiInputTextFlags_EnterReturnsTrue))
            set_from_text(sim, t, text.data(), ui, now);
        if (ImGui::IsItemHovered()) ImGui::SetTooltip("%s", format_token_value(t, value).c_str());
        return;
    }
    const std::string shown = slider_text(t, value);
    bool changed = false;
    double moved = value;
    if (t.kind == ValueKind::Enumeration) {
        int index = static_cast<int>(std::clamp(std::round(value), t.low, t.high));
        changed = ImGui::SliderInt("##v", &index, static_cast<int>(t.low), static_cast<int>(t.high), shown.c_str(),
                                   ImGuiSliderFlags_NoInput);
        moved = index;
    } else {
        changed = ImGui::SliderScalar("##v", ImGuiDataType_Double, &moved, &t.low, &t.high, shown.c_str(),
                                      ImGuiSliderFlags_NoInput);
    }
    if (ImGui::IsItemHovered() && ImGui::GetIO().KeyCtrl && ImGui::IsMouseClicked(ImGuiMouseButton_Left)) {
        ui.typing = t.number;
        ui.typing_from = ImGui::GetFrameCount() + 1;
        ui.typed.fill(0);
        token_value_text(t, value).copy(ui.typed.data(), ui.typed.size() - 1);
        return;  // the click types; it does not move the slider
    }
    if (changed) {
        try {
            sim.set(t.number, moved);
            if (ui.recorder) ui.recorder->set(now, t.number, moved);
        } catch (const std::invalid_argument& e) {
            ui.status = std::string(t.name) + ": " + e.what();
        }
    }
}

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
        if (ImGui::IsItemHovered()) ImGui::SetTooltip("token %d: %s (right-click: watch)", t.number, t.unit);
        if (ImGui::BeginPopupContextItem("pin")) {
            if (ImGui::MenuItem(ui.history.pinned(t.number) ? "Stop watching" : "Watch and plot")) {
                if (ui.history.pinned(t.number)) ui.history.unpin(t.number);
                else ui.history.pin(t.number);
            }
            ImGui::EndPopup();
        }
        ImGui::TableNextColumn();
        value_widget(sim, t, ui, session.time());
        ImGui::TableNextColumn();
        ImGui::TextDisabled("%s", t.unit);
        ImGui::PopID();
    }
    ImGui::EndTable();
}

// [SECTION] The side panel ----------------------------------------------------------------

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
    ImGui::SetNextWindowSize(ImVec2(ui.side_width, static_cast<float>(height)));
    ImGui::Begin("workbench", nullptr,
                 ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoMove |
                     ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_NoBringToFrontOnFocus);
    ImGui::TextUnformatted(session.title().c_str());
    ImGui::SameLine();
    ImGui::TextDisabled("(F1: keys, Tab: hide, drag its edge: wider)");
    if (!session.error().empty()) {
        ImGui::PushStyleColor(ImGuiCol_Text, IM_COL32(255, 110, 100, 255));
        ImGui::TextWrapped("%s", session.error().c_str());
        ImGui::TextWrapped("(the last good one stays on screen)");
        ImGui::PopStyleColor();
    }
    // Every window of the panel.cfg, not only the one opened.
    const Panel& panel = session.panel().panel();
    if (panel.windows.size() > 1 && session.source().gauge.empty()) {
        const PanelWindow* shown = session.window().window;
        ImGui::SetNextItemWidth(-60);
        if (ImGui::BeginCombo("window", shown->title.c_str())) {
            for (const PanelWindow& w : panel.windows)
                if (ImGui::Selectable((w.title + "##" + std::to_string(w.number)).c_str(), w.number == shown->number))
                    ui.switch_to = w.number;
            ImGui::EndCombo();
        }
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
    ImGui::SameLine();
    if (ui.recorder) ImGui::PushStyleColor(ImGuiCol_Button, IM_COL32(190, 40, 40, 255));
    if (ImGui::Button(ui.recorder ? "Stop rec" : "Record")) ui.toggle_record = true;
    if (ui.recorder) ImGui::PopStyleColor();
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
    problems_section(ui.problems);

    if (ui.editor && ImGui::CollapsingHeader("Edit", ImGuiTreeNodeFlags_DefaultOpen)) edit_section(*ui.editor, session, ui.palette_drag);
    if (!ui.editor && ui.overlays.click_spots && ui.inspected >= 0 && session.instance_of(ui.inspected) >= 0)
        spot_legend(click_spots(session.host().instance(session.instance_of(ui.inspected)).gauge()),
                    session.window().gauges[static_cast<size_t>(ui.inspected)].gauge);
    if (ImGui::CollapsingHeader("Inspector", ImGuiTreeNodeFlags_DefaultOpen)) inspector_section(session, ui.inspected, ui.spot_sent);
    if (ImGui::CollapsingHeader("Watch", ImGuiTreeNodeFlags_DefaultOpen))
        watch_section(session, ui.history, session.has_scenario() && !session.playing());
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
        : options_(options), out_(out), bitmaps_(bitmaps), renderer_(bitmaps), painter_(renderer_, bitmaps),
          watch_(options.poll_files) {
        if (!options.source.panel.empty()) watch_.add(options.source.panel);
        if (!options.source.scenario.empty()) watch_.add(options.source.scenario);
        try {
            session_ = std::make_unique<Session>(bitmaps, options.source);
        } catch (const std::runtime_error& e) {
            // Without a panel to keep, a file or a gauge given is the one to mend.
            if (options.source.panel.empty()) throw;
            start_error_ = e.what();
        }
    }

    int run();

private:
    void open();
    void say(const std::string& line) { out_ << line << std::endl; }
    void close(const std::string& why) {
        if (running_) say("closing: " + why);
        running_ = false;
    }
    int side_width() const { return ui_.side_shown ? static_cast<int>(ui_.side_width) : 0; }
    int window_width() const {
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(renderer_sdl_.get(), &w, &h);
        return w;
    }
    // Within a few pixels of the side panel's left edge, where it is dragged wider or narrower.
    bool on_side_edge(int x) const { return ui_.side_shown && std::abs(x - area_width()) <= 4; }
    int area_width() const {
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(renderer_sdl_.get(), &w, &h);
        return std::max(1, w - side_width());
    }
    Layout layout() const {
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(renderer_sdl_.get(), &w, &h);
        Layout l = fit_panel(session_->window().width, session_->window().height, std::max(1, w - side_width()), h,
                             zoom_ ? zoom_ : options_.scale);
        l.origin_x += pan_x_;
        l.origin_y += pan_y_;
        return l;
    }
    // The panel point under a window point, and whether it lies on the panel.
    bool in_panel(int x, int y, double& px, double& py) const {
        const Layout l = layout();
        px = (x - l.origin_x) / l.scale;
        py = (y - l.origin_y) / l.scale;
        if (x < 0 || y < 0 || x >= area_width()) return false;
        return px >= 0 && py >= 0 && px < session_->window().width && py < session_->window().height;
    }
    void handle(const SDL_Event& e);
    void key(const SDL_Keysym& k);
    void mouse_down(const SDL_MouseButtonEvent& b);
    void mouse_up(const SDL_MouseButtonEvent& b);
    void mouse_moved(const SDL_MouseMotionEvent& m);
    void zoom_at(int x, int y, double factor);
    void reload(bool panel, bool scenario);
    void panel_changed();
    void reload_asked();
    void restart();
    void save();
    void save_window(int w, int h);
    void log_events();
    void refresh_title();
    void present();
    void present_waiting();
    void announce();
    bool try_start();
    // The designer's tools.
    void set_editing(bool on);
    bool open_editor();
    void edited(const std::string& what);
    void save_panel_file();
    void settle_conflict(bool keep_edits);
    void start_recording();
    void stop_recording();
    void designer_frame(const Layout& l);

    const ViewOptions& options_;
    std::ostream& out_;
    const BitmapStore& bitmaps_;
    Renderer renderer_;
    Painter painter_;
    std::unique_ptr<Session> session_;
    std::string start_error_;  // the panel did not load at the start: waiting for it to be mended
    FileWatch watch_;
    SdlSession sdl_;
    std::unique_ptr<SDL_Window, WindowDeleter> window_;
    std::unique_ptr<SDL_Renderer, WindowDeleter> renderer_sdl_;
    std::unique_ptr<SDL_Texture, WindowDeleter> texture_;
    int texture_w_ = 0, texture_h_ = 0;
    std::unique_ptr<ImGuiSdlDraw> draw_;  // before the renderer goes
    std::unique_ptr<Cursors> cursors_;
    std::unique_ptr<SDL_Cursor, WindowDeleter> resize_cursor_;
    Ui ui_;
    bool running_ = true;
    bool announced_ = false;
    size_t logged_ = 0;
    std::string title_;
    Pointer pointer_ = Pointer::Arrow;
    bool pointer_in_panel_ = false;
    double pointer_x_ = 0, pointer_y_ = 0;  // in panel pixels
    int pointer_wx_ = 0, pointer_wy_ = 0;   // in window pixels
    std::string pressed_;
    std::pair<int, int> pressed_spot_{-1, -1};  // placed gauge, rectangle
    size_t pressed_log_ = 0;                    // the key log's length before the press
    std::string draw_error_;  // why the panel cannot be drawn now (the last good frame stays)
    bool save_window_ = false;
    bool vsync_ = false;
    // What a frame cost, milliseconds, smoothed: shown with T.
    struct Timings {
        double update = 0, draw = 0, upload = 0, present = 0;
        int presents = 0;  // in the last second
    };
    Timings timings_;
    bool show_timings_ = false;
    // Zoom and pan.
    std::optional<double> zoom_;
    double pan_x_ = 0, pan_y_ = 0;
    bool panning_ = false, space_down_ = false, space_panned_ = false;
    // Edit mode.
    std::optional<Editor> editor_;
    bool editing_ = false;
    std::string conflict_;  // the file as changed on disk under unsaved edits
    std::unique_ptr<Recorder> recorder_;
    std::string record_file_;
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
    const int pw = session_ ? session_->window().width : 800, ph = session_ ? session_->window().height : 600;
    Layout first = options_.scale
                       ? fit_panel(pw, ph, 0, 0, options_.scale)
                       : fit_panel(pw, ph, std::max(200, screen_w * 9 / 10 - kSideWidth), std::max(200, screen_h * 9 / 10),
                                   std::nullopt);
    if (!options_.scale && first.scale > 1) first = fit_panel(pw, ph, 0, 0, 1.0);
    window_.reset(SDL_CreateWindow("wexpanel view", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, first.width + kSideWidth,
                                   std::max(first.height, kMinHeight), SDL_WINDOW_RESIZABLE | SDL_WINDOW_HIDDEN));
    if (!window_) throw std::runtime_error(std::string("cannot open the window: ") + SDL_GetError());
    // Presents wait for the display's refresh where the driver can; elsewhere
    // the loop keeps its own 60 Hz deadline.
    renderer_sdl_.reset(SDL_CreateRenderer(window_.get(), -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC));
    if (!renderer_sdl_) renderer_sdl_.reset(SDL_CreateRenderer(window_.get(), -1, SDL_RENDERER_ACCELERATED));
    // An OpenGL drawn by the processor (a virtual display, a machine with no
    // GPU driver) composites the whole window at every present, three times
    // what all the rest of a frame costs. SDL's own software renderer on the
    // display's plain framebuffer does the same work for far less. Unless the
    // user chose a renderer (SDL_RENDER_DRIVER, SDL_FRAMEBUFFER_ACCELERATION).
    if (renderer_sdl_ && !SDL_GetHint(SDL_HINT_RENDER_DRIVER) && software_opengl(renderer_sdl_.get())) {
        renderer_sdl_.reset();
        if (!SDL_GetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION)) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    }
    if (!renderer_sdl_) renderer_sdl_.reset(SDL_CreateRenderer(window_.get(), -1, SDL_RENDERER_SOFTWARE));
    if (!renderer_sdl_) throw std::runtime_error(std::string("cannot draw in the window: ") + SDL_GetError());
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer_sdl_.get(), &info) == 0) vsync_ = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    // Shown only now: making a renderer may replace the window underneath (a
    // GL renderer needs a GL window), and nobody should see or find the one
    // that goes.
    SDL_ShowWindow(window_.get());
    cursors_ = std::make_unique<Cursors>();
    resize_cursor_.reset(SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_SIZEWE));
    refresh_title();
}

void View::refresh_title() {
    std::string t;
    const std::string& error = !session_ ? start_error_ : session_->error().empty() ? draw_error_ : session_->error();
    if (!error.empty()) t = "wexpanel view - error: " + error;
    else t = "wexpanel view - " + session_->title() + (editor_ && editor_->dirty() ? " *" : "");
    if (t != title_) {
        title_ = t;
        SDL_SetWindowTitle(window_.get(), title_.c_str());
    }
}

// The first panel that loads, when the one given at the start did not.
bool View::try_start() {
    try {
        session_ = std::make_unique<Session>(bitmaps_, options_.source);
    } catch (const std::runtime_error& e) {
        if (e.what() != start_error_) say(std::string("error: ") + e.what() + " (waiting for the file to be mended)");
        start_error_ = e.what();
        return false;
    }
    start_error_.clear();
    say("reloaded " + options_.source.panel);
    return true;
}

void View::reload(bool panel, bool scenario) {
    auto report = [&](bool ok, const std::string& file) {
        if (ok) say("reloaded " + file);
        else say("error: " + session_->error() + " (keeping the last good one)");
    };
    if (panel && !options_.source.panel.empty()) {
        const bool ok = session_->reload_panel();
        report(ok, options_.source.panel);
        if (ok && editor_) {
            editor_.reset();
            if (editing_) open_editor();
        }
    }
    if (scenario && !options_.source.scenario.empty()) {
        const bool ok = session_->reload_scenario();
        report(ok, options_.source.scenario);
        if (ok) logged_ = session_->host().sim().key_log().size();
    }
    pressed_.clear();
    refresh_title();
}

// panel.cfg changed on disk: our own save, someone else's with no edits of
// ours to lose, or someone else's under unsaved edits (asked).
void View::panel_changed() {
    if (!editor_) return reload(true, false);
    std::string now;
    try {
        now = read_input_file(options_.source.panel, kPanelFileLimit);
    } catch (const FileError&) {
        if (!editor_->dirty()) reload(true, false);
        return;
    }
    if (now == editor_->text()) return;  // what we wrote
    if (!editor_->dirty()) return reload(true, false);
    if (conflict_.empty())
        say("the panel changed on disk during unsaved edits: K keeps the edits (the next save writes over it), T takes the file");
    conflict_ = now;
}

// F5 or the Reload button: unsaved edits are not thrown away unasked.
void View::reload_asked() {
    if (editor_ && editor_->dirty() && !options_.source.panel.empty()) {
        try {
            conflict_ = read_input_file(options_.source.panel, kPanelFileLimit);
            say("reload asked during unsaved edits: K keeps the edits, T takes the file");
        } catch (const FileError& e) {
            say(std::string("error: ") + e.what());
        }
        if (!options_.source.scenario.empty()) reload(false, true);
        return;
    }
    reload(true, true);
}

void View::settle_conflict(bool keep_edits) {
    if (conflict_.empty()) return;
    if (keep_edits) {
        editor_->keep_over(conflict_);
        say("kept the edits");
    } else {
        editor_.reset();
        say("took the file");
        reload(true, false);
        if (editing_ && !editor_) open_editor();
    }
    conflict_.clear();
}

void View::restart() {
    if (recorder_) stop_recording();
    session_->restart();
    logged_ = 0;
    pressed_.clear();
    ui_.history = TokenHistory{};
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

// [SECTION] The designer's tools ------------------------------------------------------------

bool View::open_editor() {
    if (options_.source.panel.empty()) {
        ui_.status = "edit mode needs a panel.cfg (--panel)";
        say("error: " + ui_.status);
        return false;
    }
    try {
        editor_.emplace(Editor::open(options_.source.panel, *session_->window().window, catalogue_of(session_->host())));
    } catch (const std::exception& e) {
        ui_.status = std::string("cannot edit: ") + e.what();
        say("error: " + ui_.status);
        return false;
    }
    if (!session_->apply_panel(editor_->panel())) {
        say("error: " + session_->error());
        editor_.reset();
        return false;
    }
    return true;
}

void View::set_editing(bool on) {
    if (on && !editor_ && !open_editor()) return;
    if (on) session_->release();
    editing_ = on;
    pressed_.clear();
    say(on ? "edit mode" : "view mode");
}

void View::edited(const std::string& what) {
    if (!session_->apply_panel(editor_->panel())) say("error: " + session_->error());
    if (!what.empty()) say("edit: " + what);
    refresh_title();
}

void View::save_panel_file() {
    if (!editor_) {
        ui_.status = "nothing edited to save (E: edit mode)";
        return;
    }
    conflict_.clear();
    if (editor_->save()) {
        session_->apply_panel(editor_->panel());
        ui_.status = "saved " + editor_->path();
        say("saved panel " + editor_->path());
    } else {
        ui_.status = editor_->error();
        say("error: " + editor_->error());
    }
    refresh_title();
}

void View::start_recording() {
    if (recorder_) return;
    record_file_ = options_.record;
    if (record_file_.empty()) {
        for (int n = 1;; ++n) {
            std::ostringstream name;
            name << "wexpanel-" << std::setw(3) << std::setfill('0') << n << ".toml";
            if (!fs::exists(fs::path(options_.shots) / name.str())) {
                record_file_ = (fs::path(options_.shots) / name.str()).string();
                break;
            }
        }
    }
    recorder_ = std::make_unique<Recorder>();
    say("recording to " + record_file_);
}

void View::stop_recording() {
    if (!recorder_) return;
    if (!pressed_.empty()) recorder_->release(session_->time());
    recorder_->stop(session_->time());
    try {
        recorder_->write(record_file_);
        say("recorded " + std::to_string(recorder_->events()) + " events to " + record_file_);
        ui_.status = "recorded " + record_file_;
    } catch (const std::exception& e) {
        say(std::string("error: ") + e.what());
        ui_.status = e.what();
    }
    recorder_.reset();
}

void View::zoom_at(int x, int y, double factor) {
    const Layout l = layout();
    const int pw = session_->window().width, ph = session_->window().height;
    // No larger than a canvas and a texture the window can hold.
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer_sdl_.get(), &info);
    const int side = info.max_texture_width > 0 ? std::min(info.max_texture_width, 8192) : 8192;
    const double largest = std::min({std::sqrt(static_cast<double>(kImagePixelLimit) / 4 / (static_cast<double>(pw) * ph)),
                                     static_cast<double>(side) / pw, static_cast<double>(side) / ph});
    const double scale = std::clamp(l.scale * factor, 0.05, std::min(16.0, largest));
    // The panel point under the pointer stays under it.
    const double px = (x - l.origin_x) / l.scale, py = (y - l.origin_y) / l.scale;
    zoom_ = scale;
    pan_x_ = x - px * scale;
    pan_y_ = y - py * scale;
}

// [SECTION] Input ---------------------------------------------------------------------------

void View::key(const SDL_Keysym& k) {
    const bool ctrl = (k.mod & KMOD_CTRL) != 0, shift = (k.mod & KMOD_SHIFT) != 0;
    if (!conflict_.empty() && (k.sym == SDLK_k || k.sym == SDLK_t)) return settle_conflict(k.sym == SDLK_k);
    if (ctrl) {
        switch (k.sym) {
            case SDLK_s: save_panel_file(); break;
            case SDLK_z:
                if (editor_ && (shift ? editor_->redo() : editor_->undo())) edited(shift ? "redo" : "undo");
                break;
            case SDLK_y:
                if (editor_ && editor_->redo()) edited("redo");
                break;
            default: break;
        }
        return;
    }
    if (editing_ && editor_) {
        const int step = shift ? 10 : 1;
        switch (k.sym) {
            case SDLK_LEFT: editor_->nudge(-step, 0); return edited(editor_->line_of(editor_->selected()));
            case SDLK_RIGHT: editor_->nudge(step, 0); return edited(editor_->line_of(editor_->selected()));
            case SDLK_UP: editor_->nudge(0, -step); return edited(editor_->line_of(editor_->selected()));
            case SDLK_DOWN: editor_->nudge(0, step); return edited(editor_->line_of(editor_->selected()));
            case SDLK_DELETE:
            case SDLK_BACKSPACE:
                if (editor_->selected() >= 0) {
                    const std::string line = editor_->line_of(editor_->selected());
                    editor_->remove_selected();
                    edited("removed " + line);
                }
                return;
            case SDLK_g: editor_->grid = !editor_->grid; return;
            default: break;
        }
    }
    switch (k.sym) {
        case SDLK_SPACE:
            // Play or pause on the release of a tap; held while dragging, Space pans.
            space_down_ = true;
            space_panned_ = false;
            break;
        case SDLK_PERIOD: session_->step(); break;
        case SDLK_r: restart(); break;
        case SDLK_o: ui_.overlays.click_spots = !ui_.overlays.click_spots; break;
        case SDLK_b: ui_.overlays.element_bounds = !ui_.overlays.element_bounds; break;
        case SDLK_e: set_editing(!editing_); break;
        case SDLK_i:
            if (pointer_in_panel_) ui_.inspected = gauge_at(session_->window(), session_->native_sizes(), pointer_x_, pointer_y_).gauge;
            break;
        case SDLK_1:
            zoom_ = 1.0;
            pan_x_ = pan_y_ = 0;
            break;
        case SDLK_0:
            zoom_.reset();
            pan_x_ = pan_y_ = 0;
            break;
        case SDLK_TAB: ui_.side_shown = !ui_.side_shown; break;
        case SDLK_F1:
        case SDLK_QUESTION: ui_.help = !ui_.help; break;
        case SDLK_SLASH:
            if (shift) ui_.help = !ui_.help;
            break;
        case SDLK_s:
            if (shift) save_window_ = true;
            else save();
            break;
        case SDLK_F5: reload_asked(); break;
        case SDLK_t: show_timings_ = !show_timings_; break;
        case SDLK_ESCAPE: close("Esc"); break;
        default: break;
    }
}

void View::mouse_down(const SDL_MouseButtonEvent& b) {
    const ImGuiIO& io = ImGui::GetIO();
    if (io.WantCaptureMouse || b.x >= area_width()) return;
    if (b.button == SDL_BUTTON_MIDDLE || (b.button == SDL_BUTTON_LEFT && space_down_)) {
        panning_ = true;
        space_panned_ = space_down_;
        return;
    }
    if (b.button != SDL_BUTTON_LEFT) return;
    double px = 0, py = 0;
    const bool on_panel = in_panel(b.x, b.y, px, py);
    if (editing_ && editor_) {
        const Layout l = layout();
        if (editor_->press(px, py, 8 / l.scale)) say("select " + editor_->line_of(editor_->selected()));
        return;
    }
    if (!on_panel) return;
    const GaugePoint at = gauge_at(session_->window(), session_->native_sizes(), px, py);
    if (at.gauge >= 0) ui_.inspected = at.gauge;
    const size_t logged_before = session_->host().sim().key_log().size();
    if (const Session::Press p = session_->press(px, py); p.rect >= 0) {
        const std::string& name = session_->window().gauges[static_cast<size_t>(p.gauge)].gauge;
        pressed_ = name + " rectangle " + std::to_string(p.rect);
        say("press " + pressed_ + " (acted " + std::to_string(p.actions) + ")");
        if (recorder_) recorder_->press(session_->time(), name, at.x, at.y);
        pressed_spot_ = {p.gauge, p.rect};
        pressed_log_ = logged_before;
    }
}

void View::mouse_up(const SDL_MouseButtonEvent& b) {
    if (b.button == SDL_BUTTON_MIDDLE || (panning_ && b.button == SDL_BUTTON_LEFT)) {
        panning_ = false;
        return;
    }
    if (b.button != SDL_BUTTON_LEFT) return;
    if (!ui_.palette_drag.empty()) {
        double px = 0, py = 0;
        if (editor_ && in_panel(b.x, b.y, px, py)) {
            const int added = editor_->add(ui_.palette_drag, px, py);
            if (added >= 0) edited("added " + editor_->line_of(added));
            else say("error: " + editor_->error());
        }
        ui_.palette_drag.clear();
        return;
    }
    if (editor_ && editor_->dragging()) {
        editor_->release();
        edited(editor_->line_of(editor_->selected()));
        return;
    }
    if (pressed_.empty()) return;
    const int actions = session_->release();
    if (recorder_) recorder_->release(session_->time());
    // What the spot sent, for the inspector: seen here, not probed (a probe
    // would click the gauge again).
    const auto& log = session_->host().sim().key_log();
    std::string sent;
    for (size_t i = std::min(pressed_log_, log.size()); i < log.size(); ++i)
        if (log[i].source == EventSource::Mouse || log[i].source == EventSource::Module) {
            const std::string one = key_event_line(log[i].event, log[i].parameter);
            if (sent.find(one) == std::string::npos) sent += (sent.empty() ? "" : "; ") + one;
        }
    ui_.spot_sent[pressed_spot_] = sent.empty() ? "nothing" : sent;
    say("release " + pressed_ + " after " + std::to_string(actions) + (actions == 1 ? " action" : " actions"));
    pressed_.clear();
}

void View::mouse_moved(const SDL_MouseMotionEvent& m) {
    const ImGuiIO& io = ImGui::GetIO();
    double px = 0, py = 0;
    const bool on_panel = in_panel(m.x, m.y, px, py);
    pointer_in_panel_ = on_panel && (!io.WantCaptureMouse || !ui_.palette_drag.empty());
    pointer_x_ = px, pointer_y_ = py;
    pointer_wx_ = m.x, pointer_wy_ = m.y;
    if (panning_) {
        if (!zoom_) zoom_ = layout().scale;
        pan_x_ += m.xrel;
        pan_y_ += m.yrel;
        return;
    }
    if (editing_ && editor_) {
        if (editor_->dragging()) {
            const SDL_Keymod mod = SDL_GetModState();
            const Layout l = layout();
            editor_->drag(px, py, {(mod & KMOD_SHIFT) != 0, (mod & KMOD_ALT) != 0}, 6 / l.scale);
            edited("");
        }
        return;
    }
    if (pointer_in_panel_) {
        const Pointer p = session_->pointer_at(px, py);
        if (p != pointer_) say(std::string("pointer ") + pointer_name(p));
        pointer_ = p;
        cursors_->show(p);
    }
}

void View::handle(const SDL_Event& e) {
    ImGui_ImplSDL2_ProcessEvent(&e);
    const ImGuiIO& io = ImGui::GetIO();
    switch (e.type) {
        case SDL_QUIT: close("asked to quit"); break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_CLOSE) close("window closed");
            // The tooltip goes with the pointer.
            if (e.window.event == SDL_WINDOWEVENT_LEAVE) pointer_in_panel_ = false;
            break;
        case SDL_KEYDOWN:
            if (!session_) {
                if (e.key.keysym.sym == SDLK_ESCAPE) close("Esc");
                break;
            }
            if (!io.WantTextInput && !e.key.repeat) key(e.key.keysym);
            break;
        case SDL_KEYUP:
            if (session_ && e.key.keysym.sym == SDLK_SPACE && space_down_) {
                space_down_ = false;
                if (!space_panned_ && !io.WantTextInput) {
                    session_->set_playing(!session_->playing());
                    say(session_->playing() ? "playing" : "paused");
                }
            }
            break;
        case SDL_MOUSEMOTION:
            // The side panel's left edge is a splitter: dragged, the panel grows or shrinks.
            if (ui_.resizing) {
                ui_.side_width = static_cast<float>(window_width() - e.motion.x);
                break;
            }
            if (on_side_edge(e.motion.x)) SDL_SetCursor(resize_cursor_.get());
            if (session_) mouse_moved(e.motion);
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.button == SDL_BUTTON_LEFT && on_side_edge(e.button.x)) {
                ui_.resizing = true;
                break;
            }
            if (session_) mouse_down(e.button);
            break;
        case SDL_MOUSEBUTTONUP:
            if (ui_.resizing && e.button.button == SDL_BUTTON_LEFT) {
                ui_.resizing = false;
                break;
            }
            if (session_) mouse_up(e.button);
            break;
        case SDL_MOUSEWHEEL:
            if (session_ && !io.WantCaptureMouse && e.wheel.y != 0) {
                int x = 0, y = 0;
                SDL_GetMouseState(&x, &y);
                if (x < area_width()) zoom_at(x, y, std::pow(1.15, e.wheel.y));
            }
            break;
        default: break;
    }
}

void View::log_events() {
    const auto& log = session_->host().sim().key_log();
    if (logged_ > log.size()) logged_ = 0;
    for (; logged_ < log.size(); ++logged_) say(event_line(log[logged_]));
}

namespace {
double seconds_since(Uint64 start) {
    return static_cast<double>(SDL_GetPerformanceCounter() - start) / static_cast<double>(SDL_GetPerformanceFrequency());
}
void smooth(double& average_ms, double seconds) { average_ms += (seconds * 1000 - average_ms) * 0.1; }
}  // namespace

// [SECTION] Drawing -------------------------------------------------------------------------

// What the designer's tools draw over the panel and beside it.
void View::designer_frame(const Layout& l) {
    const Screen screen{l, ImGui::GetBackgroundDrawList()};
    draw_problem_outlines(screen, session_->window(), ui_.problems);
    if (ui_.editor) draw_edit_overlay(screen, *ui_.editor);
    if (!ui_.palette_drag.empty() && pointer_in_panel_) {
        const GaugeInfo info = session_->host().gauge_info(ui_.palette_drag);
        screen.draw->AddRect(screen.at(pointer_x_ - info.width / 2.0, pointer_y_ - info.height / 2.0),
                             screen.at(pointer_x_ + info.width / 2.0, pointer_y_ + info.height / 2.0), IM_COL32(90, 200, 255, 200), 0,
                             0, 2);
    }
    // The status line: the pointer in panel pixels and in the gauge's own,
    // and the selected gauge's line as it will be written.
    std::string status;
    char buffer[160];
    if (pointer_in_panel_) {
        std::snprintf(buffer, sizeof buffer, "panel %.0f,%.0f", pointer_x_, pointer_y_);
        status = buffer;
        const GaugePoint at = gauge_at(session_->window(), session_->native_sizes(), pointer_x_, pointer_y_);
        if (at.gauge >= 0) {
            std::snprintf(buffer, sizeof buffer, "   %s %.0f,%.0f", session_->window().gauges[static_cast<size_t>(at.gauge)].gauge.c_str(),
                          at.x, at.y);
            status += buffer;
        }
    }
    if (ui_.editor && ui_.editor->selected() >= 0) status += (status.empty() ? "" : "   |   ") + ui_.editor->line_of(ui_.editor->selected());
    if (!status.empty() || ui_.editor) {
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(renderer_sdl_.get(), &w, &h);
        ImGui::SetNextWindowPos(ImVec2(0, static_cast<float>(h)), 0, ImVec2(0, 1));
        ImGui::SetNextWindowBgAlpha(0.8f);
        ImGui::Begin("##status", nullptr,
                     ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoInputs |
                         ImGuiWindowFlags_NoFocusOnAppearing | ImGuiWindowFlags_NoSavedSettings);
        ImGui::Text("%s%s", ui_.editor ? "EDIT  " : "", status.c_str());
        ImGui::End();
    }
    help_window(ui_.help);
    if (!conflict_.empty()) {
        ImGui::SetNextWindowPos(ImVec2(static_cast<float>(area_width()) / 2, 80), ImGuiCond_Always, ImVec2(0.5f, 0));
        ImGui::Begin("Unsaved edits", nullptr, ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoCollapse);
        ImGui::TextWrapped("%s on disk is not what your unsaved edits started from, or a reload was asked.",
                           options_.source.panel.c_str());
        if (ImGui::Button("Keep my edits (K)")) settle_conflict(true);
        ImGui::SameLine();
        if (!conflict_.empty() && ImGui::Button("Take the file (T)")) settle_conflict(false);
        ImGui::End();
    }
}

void View::present() {
    const Layout l = layout();
    Uint64 started = SDL_GetPerformanceCounter();
    // A frame that cannot be drawn shows as a broken file does: the last good
    // frame stays, with the reason over it, and the window carries on.
    std::vector<PixelRect> dirty;
    try {
        dirty = painter_.paint(*session_, l, ui_.overlays);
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
    smooth(timings_.draw, seconds_since(started));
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
    started = SDL_GetPerformanceCounter();
    const Image* image = painter_.image();
    const unsigned char* data = image ? cairo_image_surface_get_data(image->surface()) : nullptr;
    const int stride = image ? cairo_image_surface_get_stride(image->surface()) : 0;
    for (const PixelRect& r : dirty) {
        if (!data) break;
        const SDL_Rect rect{r.x, r.y, r.width, r.height};
        SDL_UpdateTexture(texture_.get(), &rect, data + static_cast<size_t>(r.y) * stride + static_cast<size_t>(r.x) * 4, stride);
    }
    smooth(timings_.upload, seconds_since(started));
    started = SDL_GetPerformanceCounter();

    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_sdl_.get(), &w, &h);
    ui_.editor = editing_ && editor_ ? &*editor_ : nullptr;
    ui_.recorder = recorder_.get();
    ui_.problems = layout_problems(session_->panel().panel(), session_->window());
    bool want_reload = false, want_restart = false, want_save = false;
    if (ui_.side_shown) {
        ui_.side_width = std::clamp(ui_.side_width, 260.0f, std::max(260.0f, static_cast<float>(w) - 200));
        const int x = w - static_cast<int>(ui_.side_width);
        side_panel(*session_, ui_, x, h, want_reload, want_restart, want_save);
    } else {
        ImGui::SetNextWindowPos(ImVec2(static_cast<float>(w) - 4, 4), 0, ImVec2(1, 0));
        ImGui::Begin("##show", nullptr, ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoSavedSettings);
        if (ImGui::Button("<< panel (Tab)")) ui_.side_shown = true;
        ImGui::End();
    }
    if (ui_.toggle_record) {
        ui_.toggle_record = false;
        if (recorder_) stop_recording();
        else start_recording();
    }
    if (ui_.switch_to >= 0) {
        const int which = ui_.switch_to;
        ui_.switch_to = -1;
        if (editor_ && editor_->dirty()) {
            ui_.status = "save or undo the edits before switching windows";
        } else if (session_->switch_window(std::to_string(which))) {
            editor_.reset();
            if (editing_) open_editor();
            say("window " + session_->window().window->title);
        }
    }
    if (pointer_in_panel_ && !ui_.editor) hover_tooltip(*session_, pointer_x_, pointer_y_, pointer_wx_, pointer_wy_);
    designer_frame(l);
    if (const std::string& error = session_->error().empty() ? draw_error_ : session_->error(); !error.empty()) {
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
    if (show_timings_) {
        ImGui::SetNextWindowPos(ImVec2(8, static_cast<float>(h) - 8), 0, ImVec2(0, 1));
        ImGui::SetNextWindowBgAlpha(0.75f);
        ImGui::Begin("timings", nullptr,
                     ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoInputs |
                         ImGuiWindowFlags_NoFocusOnAppearing);
        ImGui::Text("update %.2f ms  draw %.2f ms  upload %.2f ms  present %.2f ms  %d presents/s%s", timings_.update,
                    timings_.draw, timings_.upload, timings_.present, timings_.presents, vsync_ ? " (vsync)" : "");
        ImGui::End();
    }
    ImGui::Render();

    SDL_SetRenderDrawColor(renderer_sdl_.get(), 24, 25, 28, 255);
    SDL_RenderClear(renderer_sdl_.get());
    const SDL_Rect target{static_cast<int>(std::lround(l.origin_x)), static_cast<int>(std::lround(l.origin_y)), l.width, l.height};
    // Zoomed in or panned, the panel stays out from under the side panel.
    const SDL_Rect area{0, 0, area_width(), h};
    SDL_RenderSetClipRect(renderer_sdl_.get(), &area);
    SDL_RenderCopy(renderer_sdl_.get(), texture_.get(), nullptr, &target);
    SDL_RenderSetClipRect(renderer_sdl_.get(), nullptr);
    draw_->draw(ImGui::GetDrawData());
    if (save_window_) {
        save_window_ = false;
        save_window(w, h);
    }
    SDL_RenderPresent(renderer_sdl_.get());
    smooth(timings_.present, seconds_since(started));

    if (want_reload) reload_asked();
    if (want_restart) restart();
    if (want_save) save();
}

// No panel yet: the error, large, until the file is mended.
void View::present_waiting() {
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_sdl_.get(), &w, &h);
    ImGui::SetNextWindowPos(ImVec2(0, 0));
    ImGui::SetNextWindowSize(ImVec2(static_cast<float>(w), static_cast<float>(h)));
    ImGui::Begin("waiting", nullptr, ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoSavedSettings);
    ImGui::PushStyleColor(ImGuiCol_Text, IM_COL32(255, 110, 100, 255));
    ImGui::TextWrapped("%s", start_error_.c_str());
    ImGui::PopStyleColor();
    ImGui::TextWrapped("Waiting for %s to be mended: the window shows it as soon as it reads. Esc quits.",
                       options_.source.panel.c_str());
    ImGui::End();
    ImGui::Render();
    SDL_SetRenderDrawColor(renderer_sdl_.get(), 24, 25, 28, 255);
    SDL_RenderClear(renderer_sdl_.get());
    draw_->draw(ImGui::GetDrawData());
    SDL_RenderPresent(renderer_sdl_.get());
}

void View::announce() {
    const Layout l = layout();
    std::ostringstream s;
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer_sdl_.get(), &info);
    s << "view: " << session_->title() << ", panel " << session_->window().width << "x" << session_->window().height
      << " at " << l.origin_x << "," << l.origin_y << " scale " << l.scale << ", drawn by " << (info.name ? info.name : "?");
    say(s.str());
    announced_ = true;
}

int View::run() {
    open();
    ImGui::CreateContext();
    ImGui::GetIO().IniFilename = nullptr;  // no imgui.ini left in the designer's folder
    ImGui::StyleColorsDark();
    ImGui_ImplSDL2_InitForSDLRenderer(window_.get());
    draw_ = std::make_unique<ImGuiSdlDraw>(renderer_sdl_.get());
    if (!session_) say("error: " + start_error_ + " (waiting for the file to be mended)");

    const Uint64 frequency = SDL_GetPerformanceFrequency();
    const Uint64 started = SDL_GetPerformanceCounter();
    const auto seconds_at = [&](Uint64 at) { return static_cast<double>(at - started) / static_cast<double>(frequency); };
    Uint64 last = started;
    // The window draws only when something it shows changed: the simulator
    // ticked, an event came (the pointer, a key, the side panel), a file was
    // re-read. Dear ImGui answers an event on the frame after it, so an event
    // earns a few frames. Idle, the loop sleeps in the event wait; drawing, it
    // keeps to 60 frames a second (the display's own pace under vsync).
    constexpr int kFramesPerEvent = 3;
    constexpr double kIdleWait = 0.25;  // file watch and --quit-after, while nothing moves
    int owed = kFramesPerEvent;
    double next_frame = 0;
    double sim_shown = -1;
    int presents = 0;
    double presents_since = 0;
    bool began = false;
    while (running_) {
        const double now_s = seconds_at(SDL_GetPerformanceCounter());
        // How long nothing can change: until the next update while playing,
        // until the next frame owed, or a while when all rests.
        double wait = kIdleWait;
        if (session_ && session_->playing())
            wait = std::min(wait, 1.0 / (session_->host().tick_rate() * session_->speed()));
        if (owed > 0 || (session_ && session_->held())) wait = std::min(wait, std::max(0.0, next_frame - now_s));
        if (options_.quit_after > 0) wait = std::min(wait, std::max(0.0, options_.quit_after - now_s));
        SDL_Event e;
        if (SDL_WaitEventTimeout(&e, static_cast<int>(std::ceil(wait * 1000)))) {
            handle(e);
            while (running_ && SDL_PollEvent(&e)) handle(e);
            owed = kFramesPerEvent;
        }
        const Uint64 now = SDL_GetPerformanceCounter();
        if (!session_) {
            if (!watch_.changed().empty()) try_start();
            last = now;
            if (!session_) {
                present_waiting();
                refresh_title();
                if (options_.quit_after > 0 && static_cast<double>(now - started) / frequency >= options_.quit_after)
                    close("--quit-after");
                continue;
            }
            owed = kFramesPerEvent;
        }
        session_->advance_wall(static_cast<double>(now - last) / frequency);
        smooth(timings_.update, seconds_since(now));
        last = now;
        for (const fs::path& f : watch_.changed()) {
            if (f == fs::path(options_.source.panel)) panel_changed();
            else reload(false, true);
            owed = kFramesPerEvent;
        }
        ui_.history.sample(session_->time(), session_->host().sim());
        // The pointer stays where it is while gauges change under it.
        ImGui::GetIO().ConfigFlags = pointer_in_panel_ ? ImGuiConfigFlags_NoMouseCursorChange : 0;
        log_events();
        const bool ticked = session_->host().time() != sim_shown;
        const double t_s = seconds_at(now);
        if ((ticked || owed > 0 || !announced_) && (vsync_ || t_s >= next_frame)) {
            sim_shown = session_->host().time();
            present();
            owed = std::max(0, owed - 1);
            next_frame = t_s + kFrameSeconds;
            ++presents;
        }
        if (t_s - presents_since >= 1) {
            timings_.presents = presents;
            presents = 0;
            presents_since = t_s;
        }
        refresh_title();
        if (!announced_) announce();
        // Once the layout is announced (scripts read it from the first line).
        if (!began) {
            began = true;
            if (options_.edit) set_editing(true);
            if (!options_.record.empty()) start_recording();
        }
        if (options_.quit_after > 0 && seconds_at(now) >= options_.quit_after) close("--quit-after");
    }
    if (session_) {
        if (recorder_) stop_recording();
        if (editor_ && editor_->dirty()) say("closing with unsaved edits to " + editor_->path());
        session_->release();
    }
    draw_.reset();
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext();
    // The panel was never mended: the failure stands.
    if (!session_) throw std::runtime_error(start_error_);
    return 0;
}

}  // namespace

int run_view(const ViewOptions& options, const BitmapStore& bitmaps, std::ostream& out) {
    if (const std::string problem = display_problem(); !problem.empty()) throw std::runtime_error(problem);
    View view(options, bitmaps, out);
    return view.run();
}

}  // namespace wex::view
