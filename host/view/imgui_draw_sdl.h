// host/view/imgui_draw_sdl.h — Dear ImGui's draw lists through an SDL_Renderer.
//
// The platform side (events, keys, mouse) is Dear ImGui's own SDL2 backend;
// the drawing side is this: the font atlas as one texture and each draw
// command as clipped triangles, so the panel's texture and the side panel
// share one renderer whatever the machine offers (GPU or software).
#pragma once

#include <SDL.h>

struct ImDrawData;

namespace wex::view {

class ImGuiSdlDraw {
public:
    explicit ImGuiSdlDraw(SDL_Renderer* renderer);  // the current ImGui context's fonts
    ~ImGuiSdlDraw();
    ImGuiSdlDraw(const ImGuiSdlDraw&) = delete;
    ImGuiSdlDraw& operator=(const ImGuiSdlDraw&) = delete;

    void draw(const ImDrawData* data);

private:
    SDL_Renderer* renderer_;
    SDL_Texture* font_ = nullptr;
};

}  // namespace wex::view
