// host/view/imgui_draw_sdl.cpp — ImGui draw data into SDL_RenderGeometryRaw.
#include "host/view/imgui_draw_sdl.h"

#include <imgui.h>

#include <cstddef>
#include <stdexcept>
#include <string>

namespace wex::view {

// Draws Dear ImGui's output through an SDL renderer: the constructor uploads the font atlas as a
// texture, and draw() turns each visible draw command into one clipped batch of triangles. The
// ImGui context must be current when the object is made and when it is destroyed, as both reach
// into its fonts. The renderer is borrowed and has to outlive the object.
ImGuiSdlDraw::ImGuiSdlDraw(SDL_Renderer* renderer) : renderer_(renderer) {
    ImGuiIO& io = ImGui::GetIO();
    io.BackendRendererName = "wex_sdl_renderer";
    // Tells ImGui that draw() honours VtxOffset, so a list with more vertices than a 16-bit index
    // can reach may be split into commands.
    io.BackendFlags |= ImGuiBackendFlags_RendererHasVtxOffset;
    unsigned char* pixels = nullptr;
    int w = 0, h = 0;
    io.Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);
    font_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, w, h);
    if (!font_) throw std::runtime_error(std::string("cannot make the side panel's font texture: ") + SDL_GetError());
    // The row pitch is 4 * w because each RGBA pixel takes four bytes.
    SDL_UpdateTexture(font_, nullptr, pixels, 4 * w);
    SDL_SetTextureBlendMode(font_, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(font_, SDL_ScaleModeLinear);
    // The texture pointer itself serves as the ID; draw() casts it back from GetTexID().
    io.Fonts->SetTexID(reinterpret_cast<ImTextureID>(font_));
}

ImGuiSdlDraw::~ImGuiSdlDraw() {
    // Cleared first, so the atlas does not keep a pointer to a destroyed texture.
    ImGui::GetIO().Fonts->SetTexID(nullptr);
    if (font_) SDL_DestroyTexture(font_);
}

void ImGuiSdlDraw::draw(const ImDrawData* data) {
    if (!data || data->CmdListsCount == 0) return;
    const ImVec2 origin = data->DisplayPos;
    const ImVec2 scale = data->FramebufferScale;
    SDL_Rect saved_clip;
    const bool had_clip = SDL_RenderIsClipEnabled(renderer_);
    SDL_RenderGetClipRect(renderer_, &saved_clip);
    for (int n = 0; n < data->CmdListsCount; ++n) {
        const ImDrawList* list = data->CmdLists[n];
        const ImDrawVert* vertices = list->VtxBuffer.Data;
        const ImDrawIdx* indices = list->IdxBuffer.Data;
        for (int c = 0; c < list->CmdBuffer.Size; ++c) {
            const ImDrawCmd& cmd = list->CmdBuffer[c];
            if (cmd.UserCallback) {
                // ImDrawCallback_ResetRenderState is a marker value, not a function, and calling
                // it would crash.
                if (cmd.UserCallback != ImDrawCallback_ResetRenderState) cmd.UserCallback(list, &cmd);
                continue;
            }
            // ClipRect holds two corners in display coordinates, while SDL wants a corner and a
            // size in pixels: at scale 2 with origin 0, 10 to 60 becomes x 20, width 100.
            const float x0 = (cmd.ClipRect.x - origin.x) * scale.x, y0 = (cmd.ClipRect.y - origin.y) * scale.y;
            const float x1 = (cmd.ClipRect.z - origin.x) * scale.x, y1 = (cmd.ClipRect.w - origin.y) * scale.y;
            if (x1 <= x0 || y1 <= y0) continue;
            const SDL_Rect clip{static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(x1 - x0),
                                static_cast<int>(y1 - y0)};
            SDL_RenderSetClipRect(renderer_, &clip);
            const ImDrawVert* v = vertices + cmd.VtxOffset;
            constexpr int stride = sizeof(ImDrawVert);
            // Position, colour and texture coordinate lie interleaved in ImDrawVert, so all three
            // share one stride. The vertex count is what remains after the offset: 70000 vertices
            // with offset 65000 leave 5000.
            SDL_RenderGeometryRaw(
                renderer_, static_cast<SDL_Texture*>(cmd.GetTexID()),
                reinterpret_cast<const float*>(reinterpret_cast<const char*>(v) + offsetof(ImDrawVert, pos)), stride,
                reinterpret_cast<const SDL_Color*>(reinterpret_cast<const char*>(v) + offsetof(ImDrawVert, col)),
                stride, reinterpret_cast<const float*>(reinterpret_cast<const char*>(v) + offsetof(ImDrawVert, uv)),
                stride, list->VtxBuffer.Size - static_cast<int>(cmd.VtxOffset), indices + cmd.IdxOffset,
                static_cast<int>(cmd.ElemCount), sizeof(ImDrawIdx));
        }
    }
    // A null rectangle switches clipping off, as it was before if no clip was set.
    SDL_RenderSetClipRect(renderer_, had_clip ? &saved_clip : nullptr);
}

}  // namespace wex::view
