// host/view/window.cpp — the window's shell: SDL2 events into the designer's
// commands, and what it says to show drawn with Dear ImGui.
//
// Index
//   [SECTION] Display, cursors, textures
//   [SECTION] Events into commands
//   [SECTION] Drawing
//   [SECTION] The loop
//
// Nothing here decides anything about the panel: the Designer
// (host/view/designer.h) does. The shell knows where its own widgets are
// (a point there is theirs) and what SDL's keys are called.
#include "host/view/window.h"

#include <SDL.h>
#include <imgui.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui_internal.h>

#include <array>
#include <atomic>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <stdexcept>

#include "host/render/files.h"
#include "host/view/designer.h"
#include "host/view/imgui_draw_sdl.h"
#include "host/view/side_panel.h"
#include "host/view/x_errors.h"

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
        pass_over_gone_windows();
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
    if (SDL_GetRendererInfo(renderer, &info) != 0 || !info.name || std::strncmp(info.name, "opengl", 6) != 0)
        return false;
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

// Holds one system cursor per Pointer value, indexed by the value itself, so the enumerators must
// stay within 0 to 3 or the array grow with them.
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

// [SECTION] Events into commands -----------------------------------------------------------

Key key_of(SDL_Keycode k) {
    switch (k) {
        case SDLK_SPACE: return Key::Space;
        case SDLK_PERIOD: return Key::Period;
        case SDLK_SLASH: return Key::Slash;
        case SDLK_QUESTION: return Key::Question;
        case SDLK_0: return Key::Digit0;
        case SDLK_1: return Key::Digit1;
        case SDLK_a: return Key::A;
        case SDLK_b: return Key::B;
        case SDLK_c: return Key::C;
        case SDLK_d: return Key::D;
        case SDLK_e: return Key::E;
        case SDLK_g: return Key::G;
        case SDLK_i: return Key::I;
        case SDLK_k: return Key::K;
        case SDLK_o: return Key::O;
        case SDLK_r: return Key::R;
        case SDLK_s: return Key::S;
        case SDLK_t: return Key::T;
        case SDLK_v: return Key::V;
        case SDLK_y: return Key::Y;
        case SDLK_z: return Key::Z;
        case SDLK_F1: return Key::F1;
        case SDLK_F5: return Key::F5;
        case SDLK_TAB: return Key::Tab;
        case SDLK_ESCAPE: return Key::Escape;
        case SDLK_RETURN: return Key::Enter;
        case SDLK_LEFT: return Key::Left;
        case SDLK_RIGHT: return Key::Right;
        case SDLK_UP: return Key::Up;
        case SDLK_DOWN: return Key::Down;
        case SDLK_DELETE: return Key::Delete;
        case SDLK_BACKSPACE: return Key::Backspace;
        default: return Key::Other;
    }
}

Button button_of(Uint8 b) {
    return b == SDL_BUTTON_MIDDLE ? Button::Middle : b == SDL_BUTTON_RIGHT ? Button::Right : Button::Left;
}

// The signal that stops the window, 0 while none came. The loop looks at it
// at least four times a second.
volatile std::sig_atomic_t stopped_by = 0;
extern "C" void on_stop_signal(int sig) { stopped_by = sig; }

// SIGINT, SIGTERM and SIGHUP (a closed terminal) end the window through the
// designer, which keeps what it holds; SIGPIPE (an output gone) is not an
// ending at all.
class StopSignals {
public:
    StopSignals() {
        struct sigaction a {};
        a.sa_handler = on_stop_signal;
        sigemptyset(&a.sa_mask);
        for (size_t i = 0; i < kSignals.size(); ++i) sigaction(kSignals[i], &a, &previous_[i]);
        struct sigaction ignore {};
        ignore.sa_handler = SIG_IGN;
        sigaction(SIGPIPE, &ignore, &pipe_);
    }
    ~StopSignals() {
        for (size_t i = 0; i < kSignals.size(); ++i) sigaction(kSignals[i], &previous_[i], nullptr);
        sigaction(SIGPIPE, &pipe_, nullptr);
    }
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

private:
    static constexpr std::array<int, 3> kSignals = {SIGINT, SIGTERM, SIGHUP};
    std::array<struct sigaction, 3> previous_{};
    struct sigaction pipe_ {};
};

double seconds_since(Uint64 start) {
    return static_cast<double>(SDL_GetPerformanceCounter() - start) /
           static_cast<double>(SDL_GetPerformanceFrequency());
}
void smooth(double& average_ms, double seconds) { average_ms += (seconds * 1000 - average_ms) * 0.1; }

class Shell {
public:
    Shell(const ViewOptions& options, Designer& designer, std::ostream& out)
        : options_(options), d_(designer), out_(out) {}
    int run();

private:
    void open();
    void opened();
    void loop();
    double wait_for_change(double now, bool owed) const;
    void handle(const SDL_Event& e);
    void send(const Command& c) { d_.apply(c); }
    bool over_ui(int x, int y) const;
    void resized();
    bool present();
    void present_waiting();
    void upload(const std::vector<PixelRect>& dirty);
    void draw_ui(const Shown& s, int w, int h);
    void draw_overlays(const Shown& s);
    void status_and_tooltip(const Shown& s, int h);
    void save_window(const fs::path& file, int w, int h);
    void show_pointer(const Shown& s);
    void refresh_title(const Shown& s);

    const ViewOptions& options_;
    Designer& d_;
    std::ostream& out_;
    SdlSession sdl_;
    std::unique_ptr<SDL_Window, WindowDeleter> window_;
    std::unique_ptr<SDL_Renderer, WindowDeleter> renderer_;
    std::unique_ptr<SDL_Texture, WindowDeleter> texture_;
    int texture_w_ = 0, texture_h_ = 0;
    std::unique_ptr<ImGuiSdlDraw> draw_;  // before the renderer goes
    std::unique_ptr<Cursors> cursors_;
    std::unique_ptr<SDL_Cursor, WindowDeleter> resize_cursor_;
    SidePanelState side_;
    Commands queued_;                 // asked for by widgets, applied after the frame
    std::vector<SDL_Rect> ui_rects_;  // where the widgets taking input were last drawn
    std::string title_;
    bool vsync_ = false;
    bool in_ui_ = false;
    bool opened_ = false;
    double next_frame_ = 0;
    std::vector<char> on_screen_;  // what the last present showed but for the panel's pixels (screen_bytes)
    struct Timings {
        double update = 0, draw = 0, upload = 0, present = 0;
        int presents = 0;  // in the last second
    };
    Timings timings_;
};

// A point is the widgets' when one of them lies there, as last drawn. (Not
// when one of them is merely active: a text field keeps that after typing,
// and the next click on a knob is the knob's.)
bool Shell::over_ui(int x, int y) const {
    for (const SDL_Rect& r : ui_rects_)
        if (x >= r.x && y >= r.y && x < r.x + r.w && y < r.y + r.h) return true;
    return false;
}

void Shell::resized() {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_.get(), &w, &h);
    send(cmd::Resize{w, h});
}

void Shell::handle(const SDL_Event& e) {
    ImGui_ImplSDL2_ProcessEvent(&e);
    const ImGuiIO& io = ImGui::GetIO();
    const bool shift = (SDL_GetModState() & KMOD_SHIFT) != 0, alt = (SDL_GetModState() & KMOD_ALT) != 0;
    switch (e.type) {
        case SDL_QUIT: send(cmd::Close{"asked to quit"}); break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_CLOSE) send(cmd::Close{"window closed"});
            if (e.window.event == SDL_WINDOWEVENT_LEAVE)
                send(cmd::PointerLeave{});  // the tooltip goes with the pointer
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) resized();
            on_screen_.clear();  // shown, exposed, resized: drawn afresh
            break;
        case SDL_KEYDOWN:
            if (!io.WantTextInput && !e.key.repeat)
                send(cmd::KeyDown{key_of(e.key.keysym.sym), (e.key.keysym.mod & KMOD_CTRL) != 0,
                                  (e.key.keysym.mod & KMOD_SHIFT) != 0});
            break;
        case SDL_KEYUP:
            if (!io.WantTextInput) send(cmd::KeyUp{key_of(e.key.keysym.sym)});
            break;
        case SDL_MOUSEMOTION:
            // A widget held by the mouse (a slider dragged out over the panel) keeps it.
            in_ui_ = over_ui(e.motion.x, e.motion.y) ||
                     (ImGui::IsAnyItemActive() && (e.motion.state & SDL_BUTTON_LMASK) != 0);
            send(
                cmd::PointerMove{static_cast<double>(e.motion.x), static_cast<double>(e.motion.y), shift, alt, in_ui_});
            break;
        case SDL_MOUSEBUTTONDOWN:
            send(cmd::Press{static_cast<double>(e.button.x), static_cast<double>(e.button.y),
                            button_of(e.button.button), over_ui(e.button.x, e.button.y),
                            (SDL_GetModState() & (KMOD_CTRL | KMOD_SHIFT)) != 0});
            break;
        case SDL_MOUSEBUTTONUP:
            send(cmd::Release{static_cast<double>(e.button.x), static_cast<double>(e.button.y),
                              button_of(e.button.button)});
            break;
        case SDL_MOUSEWHEEL:
            if (e.wheel.y != 0) {
                int x = 0, y = 0;
                SDL_GetMouseState(&x, &y);
                send(cmd::Wheel{static_cast<double>(x), static_cast<double>(y), static_cast<double>(e.wheel.y),
                                over_ui(x, y)});
            }
            break;
        default: break;
    }
}

// [SECTION] Drawing -------------------------------------------------------------------------

void Shell::refresh_title(const Shown& s) {
    if (s.title == title_) return;
    title_ = s.title;
    SDL_SetWindowTitle(window_.get(), title_.c_str());
}

void Shell::show_pointer(const Shown& s) {
    if (s.side_splitter) SDL_SetCursor(resize_cursor_.get());
    else if (!in_ui_) cursors_->show(s.pointer);
    // The pointer stays what the gauge says while gauges change under it.
    ImGui::GetIO().ConfigFlags = in_ui_ ? 0 : ImGuiConfigFlags_NoMouseCursorChange;
}

void Shell::draw_overlays(const Shown& s) {
    const Screen screen{s.layout, ImGui::GetBackgroundDrawList()};
    draw_problem_outlines(screen, d_.session().window(), d_.problems());
    if (const Editor* e = d_.editor()) draw_edit_overlay(screen, *e);
    if (s.palette_drag) {
        // The size it will be dropped at, centred on the pointer.
        const GaugeInfo info = d_.session().host().gauge_info(*s.palette_drag);
        const ImVec2 m = ImGui::GetIO().MousePos;
        const double w = info.width * s.layout.scale, h = info.height * s.layout.scale;
        const double fit = std::min({1.0, s.layout.width / std::max(1.0, w), s.layout.height / std::max(1.0, h)});
        screen.draw->AddRect(ImVec2(static_cast<float>(m.x - w * fit / 2), static_cast<float>(m.y - h * fit / 2)),
                             ImVec2(static_cast<float>(m.x + w * fit / 2), static_cast<float>(m.y + h * fit / 2)),
                             IM_COL32(90, 200, 255, 200), 0, 0, 2);
    }
}

void Shell::status_and_tooltip(const Shown& s, int h) {
    constexpr ImGuiWindowFlags kShown = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_AlwaysAutoResize |
                                        ImGuiWindowFlags_NoInputs | ImGuiWindowFlags_NoFocusOnAppearing |
                                        ImGuiWindowFlags_NoSavedSettings;
    // Not over the window's own widgets (the keys, a dialog) that came since the pointer moved.
    if (s.tooltip && !over_ui(static_cast<int>(s.tooltip->pointer_x), static_cast<int>(s.tooltip->pointer_y))) {
        ImGui::SetNextWindowPos(ImVec2(static_cast<float>(s.tooltip->x), static_cast<float>(s.tooltip->y)));
        ImGui::SetNextWindowBgAlpha(0.92f);
        ImGui::Begin("##hover", nullptr, kShown | ImGuiWindowFlags_Tooltip);
        for (const std::string& line : s.tooltip->lines) ImGui::TextUnformatted(line.c_str());
        ImGui::End();
    }
    if (!s.status.empty()) {
        ImGui::SetNextWindowPos(ImVec2(0, static_cast<float>(h)), 0, ImVec2(0, 1));
        ImGui::SetNextWindowBgAlpha(0.8f);
        ImGui::Begin("##status", nullptr, kShown);
        ImGui::TextUnformatted(s.status.c_str());
        ImGui::End();
    }
    if (!s.error.empty()) {
        // Over the panel too, where the designer is looking.
        ImGui::SetNextWindowPos(ImVec2(8, 8));
        ImGui::SetNextWindowBgAlpha(0.85f);
        ImGui::PushStyleColor(ImGuiCol_WindowBg, IM_COL32(120, 20, 20, 230));
        ImGui::Begin("error", nullptr, kShown);
        ImGui::Text("%s", s.error.c_str());
        ImGui::End();
        ImGui::PopStyleColor();
    }
    if (s.timings) {
        ImGui::SetNextWindowPos(ImVec2(8, static_cast<float>(h) - 30), 0, ImVec2(0, 1));
        ImGui::SetNextWindowBgAlpha(0.75f);
        ImGui::Begin("timings", nullptr, kShown);
        ImGui::Text("update %.2f ms  draw %.2f ms  upload %.2f ms  present %.2f ms  %d presents/s%s", timings_.update,
                    timings_.draw, timings_.upload, timings_.present, timings_.presents, vsync_ ? " (vsync)" : "");
        ImGui::End();
    }
}

void Shell::draw_ui(const Shown& s, int w, int h) {
    if (s.side_shown) {
        const float width = static_cast<float>(s.side_width);
        side_panel(d_, side_, static_cast<float>(w) - width, width, static_cast<float>(h), queued_);
    } else {
        ImGui::SetNextWindowPos(ImVec2(static_cast<float>(w) - 4, 4), 0, ImVec2(1, 0));
        ImGui::Begin("##show", nullptr,
                     ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_AlwaysAutoResize |
                         ImGuiWindowFlags_NoSavedSettings);
        if (ImGui::Button("<< panel (Tab)")) queued_.push_back(cmd::ShowSidePanel{true, s.side_width});
        ImGui::End();
    }
    draw_overlays(s);
    status_and_tooltip(s, h);
    help_window(s.help, queued_);
    dialog_window(s.dialog, static_cast<float>(s.area_width), queued_);
    banner_window(s.banner, side_, queued_);
    // Where every window that takes input is, for the next events.
    ui_rects_.clear();
    for (const ImGuiWindow* win : ImGui::GetCurrentContext()->Windows)
        if (win->Active && !win->Hidden && !win->IsFallbackWindow &&
            !(win->Flags & (ImGuiWindowFlags_NoInputs | ImGuiWindowFlags_Tooltip | ImGuiWindowFlags_ChildWindow)))
            ui_rects_.push_back({static_cast<int>(win->Pos.x), static_cast<int>(win->Pos.y),
                                 static_cast<int>(std::ceil(win->Size.x)), static_cast<int>(std::ceil(win->Size.y))});
}

void Shell::upload(const std::vector<PixelRect>& dirty) {
    const Image* image = d_.picture();
    const unsigned char* data = image ? cairo_image_surface_get_data(image->surface()) : nullptr;
    const int stride = image ? cairo_image_surface_get_stride(image->surface()) : 0;
    for (const PixelRect& r : dirty) {
        if (!data) break;
        const SDL_Rect rect{r.x, r.y, r.width, r.height};
        SDL_UpdateTexture(texture_.get(), &rect,
                          data + static_cast<size_t>(r.y) * stride + static_cast<size_t>(r.x) * 4, stride);
    }
}

// The window's picture but for the panel's own pixels, as bytes: its size,
// where the panel lies, and every triangle Dear ImGui drew over it.
std::vector<char> screen_bytes(int w, int h, const SDL_Rect& target, const SDL_Rect& area, const ImDrawData* ui) {
    std::vector<char> bytes;
    const auto add = [&](const void* p, size_t n) {
        bytes.insert(bytes.end(), static_cast<const char*>(p), static_cast<const char*>(p) + n);
    };
    const int place[] = {w, h, target.x, target.y, target.w, target.h, area.w, area.h};
    add(place, sizeof place);
    for (int i = 0; ui && i < ui->CmdListsCount; ++i) {
        const ImDrawList* list = ui->CmdLists[i];
        add(list->VtxBuffer.Data, static_cast<size_t>(list->VtxBuffer.Size) * sizeof(ImDrawVert));
        add(list->IdxBuffer.Data, static_cast<size_t>(list->IdxBuffer.Size) * sizeof(ImDrawIdx));
        for (const ImDrawCmd& c : list->CmdBuffer) {
            add(&c.ClipRect, sizeof c.ClipRect);
            add(&c.TextureId, sizeof c.TextureId);
            const unsigned int range[] = {c.VtxOffset, c.IdxOffset, c.ElemCount};
            add(range, sizeof range);
        }
    }
    return bytes;
}

// Draws a frame and presents it, unless it would show what is on screen
// already (no pixel of the panel drawn, the same widgets in the same
// places): then it returns false.
bool Shell::present() {
    Shown s = d_.shown();
    if (!texture_ || texture_w_ != s.layout.width || texture_h_ != s.layout.height) {
        texture_.reset(SDL_CreateTexture(renderer_.get(), SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                         s.layout.width, s.layout.height));
        if (!texture_) throw std::runtime_error(std::string("cannot make the panel's texture: ") + SDL_GetError());
        texture_w_ = s.layout.width;
        texture_h_ = s.layout.height;
        d_.repaint_all();
        on_screen_.clear();
    }
    Uint64 started = SDL_GetPerformanceCounter();
    const std::vector<PixelRect> dirty = d_.paint();
    smooth(timings_.draw, seconds_since(started));
    started = SDL_GetPerformanceCounter();
    upload(dirty);
    smooth(timings_.upload, seconds_since(started));
    started = SDL_GetPerformanceCounter();
    s = d_.shown();  // painting may have found the frame cannot be drawn
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_.get(), &w, &h);
    draw_ui(s, w, h);
    ImGui::Render();
    show_pointer(s);
    refresh_title(s);
    const SDL_Rect target{static_cast<int>(std::lround(s.layout.origin_x)),
                          static_cast<int>(std::lround(s.layout.origin_y)), s.layout.width, s.layout.height};
    // Zoomed in or panned, the panel stays out from under the side panel.
    const SDL_Rect area{0, 0, s.area_width, h};
    std::vector<char> shown = screen_bytes(w, h, target, area, ImGui::GetDrawData());
    const auto shot = d_.take_window_shot();
    if (dirty.empty() && !shot && shown == on_screen_) return false;
    on_screen_ = std::move(shown);
    SDL_SetRenderDrawColor(renderer_.get(), 24, 25, 28, 255);
    SDL_RenderClear(renderer_.get());
    SDL_RenderSetClipRect(renderer_.get(), &area);
    SDL_RenderCopy(renderer_.get(), texture_.get(), nullptr, &target);
    SDL_RenderSetClipRect(renderer_.get(), nullptr);
    draw_->draw(ImGui::GetDrawData());
    if (shot) save_window(*shot, w, h);
    SDL_RenderPresent(renderer_.get());
    smooth(timings_.present, seconds_since(started));
    return true;
}

// No panel yet: the error, large, until the file is mended.
void Shell::present_waiting() {
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_.get(), &w, &h);
    ImGui::SetNextWindowPos(ImVec2(0, 0));
    ImGui::SetNextWindowSize(ImVec2(static_cast<float>(w), static_cast<float>(h)));
    ImGui::Begin("waiting", nullptr, ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoSavedSettings);
    ImGui::PushStyleColor(ImGuiCol_Text, IM_COL32(255, 110, 100, 255));
    ImGui::TextWrapped("%s", d_.start_error().c_str());
    ImGui::PopStyleColor();
    ImGui::TextWrapped("Waiting for %s to be mended: the window shows it as soon as it reads. Esc quits.",
                       d_.panel_path().c_str());
    ImGui::End();
    ImGui::Render();
    SDL_SetRenderDrawColor(renderer_.get(), 24, 25, 28, 255);
    SDL_RenderClear(renderer_.get());
    draw_->draw(ImGui::GetDrawData());
    SDL_RenderPresent(renderer_.get());
    refresh_title(d_.shown());
}

// The whole window as it is about to show, side panel included.
void Shell::save_window(const fs::path& file, int w, int h) {
    Image image(w, h);
    cairo_surface_flush(image.surface());
    unsigned char* data = cairo_image_surface_get_data(image.surface());
    const int stride = cairo_image_surface_get_stride(image.surface());
    if (SDL_RenderReadPixels(renderer_.get(), nullptr, SDL_PIXELFORMAT_ARGB8888, data, stride) != 0) {
        out_ << "error: cannot read the window: " << SDL_GetError() << std::endl;
        return;
    }
    // Opaque, whatever the renderer left in the alpha byte.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) data[static_cast<size_t>(y) * stride + static_cast<size_t>(x) * 4 + 3] = 0xff;
    cairo_surface_mark_dirty(image.surface());
    try {
        image.write_png(file.string());
        out_ << "saved " << file.string() << std::endl;
    } catch (const RenderError& e) {
        out_ << "error: " << e.what() << std::endl;
    }
}

// [SECTION] The loop -----------------------------------------------------------------------

void Shell::open() {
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
    const int pw = d_.loaded() ? d_.session().window().width : 800,
              ph = d_.loaded() ? d_.session().window().height : 600;
    Layout first = options_.scale ? fit_panel(pw, ph, 0, 0, options_.scale)
                                  : fit_panel(pw, ph, std::max(200, screen_w * 9 / 10 - kSideWidth),
                                              std::max(200, screen_h * 9 / 10), std::nullopt);
    if (!options_.scale && first.scale > 1) first = fit_panel(pw, ph, 0, 0, 1.0);
    window_.reset(SDL_CreateWindow("wexpanel view", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                   first.width + kSideWidth, std::max(first.height, kMinHeight),
                                   SDL_WINDOW_RESIZABLE | SDL_WINDOW_HIDDEN));
    if (!window_) throw std::runtime_error(std::string("cannot open the window: ") + SDL_GetError());
    // Presents wait for the display's refresh where the driver can; elsewhere
    // the loop keeps its own 60 Hz deadline.
    renderer_.reset(SDL_CreateRenderer(window_.get(), -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC));
    if (!renderer_) renderer_.reset(SDL_CreateRenderer(window_.get(), -1, SDL_RENDERER_ACCELERATED));
    // An OpenGL drawn by the processor (a virtual display, a machine with no
    // GPU driver) composites the whole window at every present, three times
    // what all the rest of a frame costs. SDL's own software renderer on the
    // display's plain framebuffer does the same work for far less. Unless the
    // user chose a renderer (SDL_RENDER_DRIVER, SDL_FRAMEBUFFER_ACCELERATION).
    if (renderer_ && !SDL_GetHint(SDL_HINT_RENDER_DRIVER) && software_opengl(renderer_.get())) {
        renderer_.reset();
        if (!SDL_GetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION)) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    }
    if (!renderer_) renderer_.reset(SDL_CreateRenderer(window_.get(), -1, SDL_RENDERER_SOFTWARE));
    if (!renderer_) throw std::runtime_error(std::string("cannot draw in the window: ") + SDL_GetError());
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer_.get(), &info) == 0) vsync_ = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    if (info.max_texture_width > 0) send(cmd::TextureLimit{info.max_texture_width});
    // Shown only now: making a renderer may replace the window underneath (a
    // GL renderer needs a GL window), and nobody should see or find the one
    // that goes.
    SDL_ShowWindow(window_.get());
    cursors_ = std::make_unique<Cursors>();
    resize_cursor_.reset(SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_SIZEWE));
    resized();
}

int Shell::run() {
    open();
    ImGui::CreateContext();
    ImGui::GetIO().IniFilename = nullptr;  // no imgui.ini left in the designer's folder
    ImGui::StyleColorsDark();
    ImGui_ImplSDL2_InitForSDLRenderer(window_.get());
    draw_ = std::make_unique<ImGuiSdlDraw>(renderer_.get());
    {
        StopSignals signals;
        loop();
    }
    draw_.reset();
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext();
    return d_.exit_code();
}

// How long nothing can change: until the next frame owed, until the host's
// next tick or repeat while playing or held (no sooner than the next frame),
// or a while when all rests.
double Shell::wait_for_change(double now, bool owed) const {
    constexpr double kIdleWait = 0.25;  // file watch, signals and --quit-after, while nothing moves
    double wait = kIdleWait;
    if (owed) {
        wait = std::min(wait, std::max(0.0, next_frame_ - now));
    } else if (d_.busy()) {
        const Host& host = d_.session().host();
        wait = std::min(wait, std::max(next_frame_ - now, (host.next_due() - host.time()) / d_.session().speed()));
    }
    if (options_.quit_after > 0) wait = std::min(wait, std::max(0.0, options_.quit_after - now));
    return wait;
}

// The window draws only when something it shows changed: the simulator
// ticked, an event came (the pointer, a key, the side panel), a file was
// re-read. Dear ImGui answers an event on the frame after it, so an event
// earns a few frames. Idle, the loop sleeps in the event wait; drawing, it
// keeps to 60 frames a second (the display's own pace under vsync).
void Shell::loop() {
    const Uint64 frequency = SDL_GetPerformanceFrequency();
    const Uint64 started = SDL_GetPerformanceCounter();
    const auto seconds_at = [&](Uint64 at) {
        return static_cast<double>(at - started) / static_cast<double>(frequency);
    };
    Uint64 last = started;
    constexpr int kFramesPerEvent = 3;
    int owed = kFramesPerEvent, presents = 0;
    double sim_shown = -1, presents_since = 0;
    while (d_.running()) {
        const double wait = wait_for_change(seconds_at(SDL_GetPerformanceCounter()), owed > 0);
        SDL_Event e;
        if (SDL_WaitEventTimeout(&e, static_cast<int>(std::ceil(wait * 1000)))) {
            handle(e);
            while (d_.running() && SDL_PollEvent(&e)) handle(e);
            owed = kFramesPerEvent;
        }
        if (stopped_by) return send(cmd::Interrupted{stopped_by});
        const Uint64 now = SDL_GetPerformanceCounter();
        const bool was_loaded = d_.loaded();
        send(cmd::Tick{static_cast<double>(now - last) / static_cast<double>(frequency)});
        smooth(timings_.update, seconds_since(now));
        last = now;
        if (!opened_) opened();
        if (d_.loaded() != was_loaded) owed = kFramesPerEvent;
        for (Command& c : std::exchange(queued_, {})) send(c);
        const double t_s = seconds_at(now);
        if (d_.running() && !d_.loaded()) present_waiting();
        if (d_.running() && d_.loaded() && (d_.session().host().time() != sim_shown || owed > 0) &&
            (vsync_ || t_s >= next_frame_)) {
            sim_shown = d_.session().host().time();
            if (present()) ++presents;
            owed = std::max(0, owed - 1);
            next_frame_ = t_s + kFrameSeconds;
        }
        if (t_s - presents_since >= 1) {
            timings_.presents = std::exchange(presents, 0);
            presents_since = t_s;
        }
        if (options_.quit_after > 0 && t_s >= options_.quit_after && d_.running())
            send(cmd::Close{"--quit-after", false});
    }
}

void Shell::opened() {
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer_.get(), &info);
    send(cmd::Opened{info.name ? info.name : "?"});
    opened_ = true;
}

}  // namespace

int run_view(const ViewOptions& options, const BitmapStore& bitmaps, std::ostream& out) {
    if (const std::string problem = display_problem(); !problem.empty()) throw std::runtime_error(problem);
    DesignerOptions d{options.source, options.scale,  options.shots,     options.poll_files,
                      options.edit,   options.record, options.new_panel, user_config_folder()};
    Designer designer(d, bitmaps, out);
    // Stopped by SDL's own handlers, SIGINT and SIGTERM would end the loop
    // before the designer could keep the edits: the shell takes them itself.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    int code = 0;
    try {
        code = Shell(options, designer, out).run();
    } catch (const std::exception& e) {
        // The window failed under the designer: what it holds is kept as on a signal.
        if (designer.began()) designer.apply(cmd::Close{std::string("the window failed (") + e.what() + ")", false});
        throw;
    }
    // The panel was never mended: the failure stands.
    if (!designer.loaded() && code == 0) throw std::runtime_error(designer.start_error());
    return code;
}

}  // namespace wex::view
