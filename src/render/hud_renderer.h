// HudRenderer: draws the widgets of the open scenes with Dear ImGui's draw lists, in layout
// order on the letterboxed 1280×720 reference screen: images as coloured panels (bars fill
// from the left, rings radially) or, with a run-time picture, as that picture fitted inside
// the rectangle and tinted; texts and button labels in DejaVu Sans scaled to the
// window, buttons dimmed while not interactable; the minimap; the on-screen stick; the
// loading screen with a progress bar while a scene loads; the frame-rate text; then the ads
// on screen (AdOverlay). Widgets under a scroll view are drawn where UiScreen::place()
// puts them, cut to their viewport; those scrolled out of it are not drawn.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include <glm/vec2.hpp>

struct ImDrawList;
struct ImFont;
struct SDL_Window;

namespace wp {

class AdOverlay;
class PixelTexture;
struct UiPlacement;

class Engine;
class GameObject;
class PlayerInput;
class UiScreen;
class Minimap;

struct HudFrame {
    const PlayerInput* input = nullptr;  // the stick to draw (may be null)
    // Progress of a scene load while the loading screen shows, 0..1.
    float loading_progress = 0;
    // The ads on screen, drawn last (may be null).
    AdOverlay* ads = nullptr;
};

// Text centred on `centre`, shadowed so it reads on any background, line by line: broken
// at its line breaks and, when `wrap_width` is given, between words so that no line is
// wider than it; when `box_height` is given, fitted into that height (fit_text). `size` in
// window pixels; `color` as ImGui's packed colour.
void centred_text(ImDrawList* list, ImFont* font, float size, glm::vec2 centre,
                  const std::string& text, unsigned int color, float wrap_width = 0,
                  float box_height = 0);

class HudRenderer {
public:
    HudRenderer() = default;
    ~HudRenderer();
    HudRenderer(const HudRenderer&) = delete;
    HudRenderer& operator=(const HudRenderer&) = delete;

    bool init(SDL_Window* window, void* gl_context, std::string* error);
    // Lets ImGui see an SDL event (returns whether ImGui wants it).
    void process_event(const void* sdl_event);
    // The pointer is over a component's panel (a slider being dragged): the game leaves it.
    bool wants_mouse() const;
    // Draws the HUD, then the components' panels (engine.run_gui() with an ImGui Gui).
    void draw(Engine& engine, const UiScreen& screen, const HudFrame& frame);

private:
    void draw_widget(const GameObject& object, const UiScreen& screen, const UiPlacement& placed);
    // The GL texture of a picture's pixels, uploaded the first time it is asked for.
    unsigned int picture_texture(const std::shared_ptr<const PixelTexture>& texture);
    // Frees the GL textures of pictures nothing holds any more.
    void sweep_pictures();
    void draw_minimap(const Engine& engine, const GameObject& object, const Minimap& map,
                      const UiScreen& screen);
    // The running WorldMarkers: over their objects, or at the screen's edge pointing to them.
    void draw_world_markers(const Engine& engine, const UiScreen& screen);
    void draw_loading(const Engine& engine, const UiScreen& screen, float progress);

    bool load_fonts(float scale);

    bool ready_ = false;
    float font_scale_ = 1.0f;
    ImFont* font_ = nullptr;
    ImFont* bold_ = nullptr;
    unsigned int minimap_texture_ = 0;
    const void* minimap_terrain_ = nullptr;
    struct UploadedPicture {
        std::weak_ptr<const PixelTexture> source;
        unsigned int gl = 0;
    };
    std::unordered_map<uint64_t, UploadedPicture> pictures_;  // by Texture::id()
};

}  // namespace wp
