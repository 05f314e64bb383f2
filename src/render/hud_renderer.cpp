/*
 * Draws everything that lies flat over the 3D view, through one Dear ImGui frame for each call of
 * draw. The HUD goes into ImGui's background draw list in painter's order: world markers, widgets
 * with their dimming shade, then the touch stick, or the loading screen in place of all these.
 * Component panels form a real ImGui window above that list, and ads come last. Sizes are
 * reference pixels multiplied by the screen's scale, and the font atlas is rebuilt when that scale
 * drifts. init must succeed before draw does anything, and the GL context must be current for
 * drawing and for destruction.
 */
#include "render/hud_renderer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>
#include <vector>

#include <SDL.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <epoxy/gl.h>
#include <imgui.h>
#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/actors/character_controller.h"
#include "platform/actors/creature_ai.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/visual.h"
#include "platform/graphics/sprite.h"
#include "platform/input/player_input.h"
#include "platform/physics/collider.h"
#include "platform/physics/terrain.h"
#include "platform/ui/button_widget.h"
#include "platform/ui/gui.h"
#include "platform/ui/image_widget.h"
#include "platform/ui/minimap.h"
#include "platform/ui/scene_loader.h"
#include "platform/ui/slider_widget.h"
#include "platform/ui/text_fit.h"
#include "platform/ui/text_widget.h"
#include "platform/ui/ui_layout.h"
#include "platform/ui/ui_screen.h"
#include "platform/ui/view_pose.h"
#include "render/ad_overlay.h"
#include "render/meshes.h"

namespace wp {
namespace {

// Both faces have to load, or load_fonts reports failure and init gives up.
constexpr const char* kFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* kBoldFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
// Glyphs are rasterised at the size texts have on this window (rebuilt when the window's
// scale changes), so small windows keep thin strokes.
constexpr float kAtlasReferenceSize = 30.0f;  // [Units: reference pixels]
// Text sizes at scale 1; the drawing code multiplies them by the screen's scale, so 24 becomes 36
// on a window at scale 1.5.
constexpr float kTextSize = 24.0f;  // [Units: reference pixels]
constexpr float kLabelSize = 22.0f;
// The shade laid over what lies below a modal dialog.
constexpr float kDimmedBelowADialog = 0.4f;
// A text too long for its box is made smaller down to this share of its size, then cut.
constexpr float kSmallestTextShare = 0.6f;

ImVec2 im(glm::vec2 v) {
    return {v.x, v.y};
}

// Packs a float colour for ImGui. Only alpha is scaled, so a control can be faded as a whole:
// alpha 0.78 with a scale of 0.4 gives 0.312.
ImU32 colour(glm::vec4 c, float alpha_scale = 1.0f) {
    return ImGui::ColorConvertFloat4ToU32(
        ImVec4(c.r, c.g, c.b, std::clamp(c.a * alpha_scale, 0.0f, 1.0f)));
}

// The components' immediate-mode panels as one Dear ImGui window at the top left, in one
// column; opened with the first control of a frame, so frames without panels show nothing.
// Sizes are reference pixels, scaled to the window like the HUD.
class ImGuiPanel : public Gui {
public:
    ImGuiPanel(ImFont* font, float scale) : font_(font), scale_(scale) {}
    // Closes the window if finish was not called; after an explicit finish this does nothing.
    ~ImGuiPanel() override { finish(); }
    // Not copyable, since a copy of an open panel would pop the font and end the window a second
    // time.
    ImGuiPanel(const ImGuiPanel&) = delete;
    ImGuiPanel& operator=(const ImGuiPanel&) = delete;

    // Draws one line of text at the style's size and colour, or at the panel's size in white
    // without a style. A font size of 0 or less also means the panel's size.
    void label(std::string_view text, const GuiStyle* style) override {
        open();
        const float size = style != nullptr && style->font_size > 0
                               ? static_cast<float>(style->font_size)
                               : kPanelTextSize;
        // ImGui scales a window's font relative to its rasterised size. With an 18 pixel text,
        // scale 1 and a 30 pixel atlas font the factor is 0.6.
        ImGui::SetWindowFontScale(size * scale_ / font_->FontSize);
        const glm::vec4 c = style != nullptr ? style->text_color : glm::vec4(1.0f);
        ImGui::PushStyleColor(ImGuiCol_Text, ImVec4(c.r, c.g, c.b, c.a));
        ImGui::TextUnformatted(text.data(), text.data() + text.size());
        ImGui::PopStyleColor();
        // The factor belongs to the window and would stay in force, so it is put back for the
        // controls that follow.
        ImGui::SetWindowFontScale(kPanelTextSize * scale_ / font_->FontSize);
    }

    // A slider stands in for the scrollbar and returns the new value; the caller has to store it
    // and pass it in again next frame.
    float horizontal_scrollbar(float value, float thumb_size, float left, float right,
                               float width) override {
        open();
        // The slider's label is empty, so the counter supplies its identity. The panel is rebuilt
        // each frame and counts from 0, so a drag carries over only while the scrollbars come in
        // the same order.
        ImGui::PushID(next_id_++);
        ImGui::SetNextItemWidth(width * scale_);
        // The thumb covers its share of the bar.
        const float span = std::max(right - left, 1e-6f);
        // With a width of 200, a thumb of 1 on a range from 0 to 10 and scale 1, the grab is 20
        // pixels wide. It is never narrower than 8 scaled pixels, so it can still be caught.
        ImGui::PushStyleVar(ImGuiStyleVar_GrabMinSize,
                            std::max(8.0f * scale_, width * scale_ * thumb_size / span));
        float v = value;
        ImGui::SliderFloat("", &v, left, right, "%.2f");
        ImGui::PopStyleVar();
        ImGui::PopID();
        // ImGui lets a typed value leave the slider's range, so it is clamped here. The bounds are
        // sorted first because std::clamp needs low before high, and left may be the larger.
        return std::clamp(v, std::min(left, right), std::max(left, right));
    }

    // Returns the state after this frame's input, so the caller must keep the result. The text is
    // copied because ImGui wants a terminated string.
    bool toggle(bool value, std::string_view text) override {
        open();
        const std::string t(text);
        bool v = value;
        ImGui::Checkbox(t.c_str(), &v);
        return v;
    }

    bool button(std::string_view text) override {
        open();
        const std::string t(text);
        return ImGui::Button(t.c_str());
    }

private:
    static constexpr float kPanelTextSize = 18.0f;  // [Units: reference pixels]

    // Each control calls this first. Only the first call in a panel's life begins the window;
    // later ones return at once.
    void open() {
        if (open_) return;
        open_ = true;
        ImGui::SetNextWindowPos({10 * scale_, 10 * scale_}, ImGuiCond_Always);
        ImGui::SetNextWindowBgAlpha(0.55f);
        // Without decoration, saved settings, focus on appearing or moving, the window stays a
        // fixed overlay that sizes itself to its controls.
        ImGui::Begin("##panels", nullptr,
                     ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_AlwaysAutoResize |
                         ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoFocusOnAppearing |
                         ImGuiWindowFlags_NoNav | ImGuiWindowFlags_NoMove);
        // The font is pushed inside the window, so finish has to pop it before it ends the window.
        ImGui::PushFont(font_);
        ImGui::SetWindowFontScale(kPanelTextSize * scale_ / font_->FontSize);
        font_pushed_ = true;
    }

    // Owned by ImGui's font atlas. Rebuilding the atlas invalidates it, so a panel must not live
    // across load_fonts.
    ImFont* font_;
    float scale_;
    bool open_ = false;
    bool font_pushed_ = false;
    int next_id_ = 0;

public:
    // Must run before ImGui::Render, as each Begin needs its End within the frame. The flags are
    // cleared, which makes repeated calls harmless.
    void finish() {
        if (font_pushed_) ImGui::PopFont();
        font_pushed_ = false;
        if (open_) ImGui::End();
        open_ = false;
    }
};

}  // namespace

// Draws text centred on a point in both directions. fit_text breaks it into lines and picks a size
// between the wanted one and 0.6 of it, measuring with this same font so that the result matches
// what is drawn.
void centred_text(ImDrawList* list, ImFont* font, float size, glm::vec2 centre,
                  const std::string& text, unsigned int color, float wrap_width, float box_height) {
    if (text.empty()) return;
    const FittedText fitted =
        fit_text(text, {wrap_width, box_height}, size, size * kSmallestTextShare,
                 [font](std::string_view t, float at) {
                     return font->CalcTextSizeA(at, 1e9f, 0.0f, t.data(), t.data() + t.size()).x;
                 });
    const float line_height = fitted.size * kLineSpacing;
    // Top of the block of lines. Three lines of height 30 around a centre at 100 start at 55 and
    // end at 145.
    float y = centre.y - line_height * static_cast<float>(fitted.lines.size()) / 2;
    for (const std::string& line : fitted.lines) {
        const char* begin = line.c_str();
        const char* finish = begin + line.size();
        const ImVec2 extent = font->CalcTextSizeA(fitted.size, 1e9f, 0.0f, begin, finish);
        // Each line is centred by its own measured width, and vertically within its line height.
        const ImVec2 at{centre.x - extent.x / 2, y + (line_height - extent.y) / 2};
        // The shadow goes in first, shifted by 6% of the text size, so the text drawn next lies
        // over it and stays legible on bright ground.
        list->AddText(font, fitted.size, {at.x + fitted.size * 0.06f, at.y + fitted.size * 0.06f},
                      IM_COL32(0, 0, 0, 170), begin, finish);
        list->AddText(font, fitted.size, at, color, begin, finish);
        y += line_height;
    }
}

HudRenderer::~HudRenderer() {
    if (minimap_texture_ != 0) glDeleteTextures(1, &minimap_texture_);
    for (auto& [id, picture] : pictures_) glDeleteTextures(1, &picture.gl);
    // When init failed it has already destroyed the context itself, so the shutdown runs only
    // after a successful start.
    if (ready_) {
        ImGui_ImplOpenGL3_Shutdown();
        ImGui_ImplSDL2_Shutdown();
        ImGui::DestroyContext();
    }
}

// Creates the ImGui context, loads the fonts at scale 1 and starts both backends. Only the last
// step sets ready_, which the event, mouse and draw entry points test before they touch ImGui.
bool HudRenderer::init(SDL_Window* window, void* gl_context, std::string* error) {
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;  // no layout file next to the player's working folder
    io.LogFilename = nullptr;
    // Circles and rounded corners get as many segments as keep them within this many pixels
    // of the true curve. A software renderer pays for each triangle it sets up, and the
    // HUD's time follows its triangle count; at 0.6 px the curves look as round.
    ImGui::GetStyle().CircleTessellationMaxError = 0.6f;
    if (!load_fonts(1.0f)) {
        if (error != nullptr) *error = std::string("the HUD font is missing: ") + kFontPath;
        ImGui::DestroyContext();
        return false;
    }
    if (!ImGui_ImplSDL2_InitForOpenGL(window, gl_context) ||
        !ImGui_ImplOpenGL3_Init("#version 300 es")) {
        if (error != nullptr) *error = "the HUD cannot start on this GL context";
        ImGui::DestroyContext();
        return false;
    }
    ready_ = true;
    return true;
}

// Replaces the whole atlas with both faces at one size. It must not run between NewFrame and
// Render, and the backend's font texture has to be recreated afterwards once one exists.
bool HudRenderer::load_fonts(float scale) {
    ImGuiIO& io = ImGui::GetIO();
    io.Fonts->Clear();
    // At least 12 pixels: a scale of 0.3 would ask for 9, too coarse for glyphs that are then
    // scaled up.
    const float size = std::max(12.0f, kAtlasReferenceSize * scale);
    font_ = io.Fonts->AddFontFromFileTTF(kFontPath, size);
    bold_ = io.Fonts->AddFontFromFileTTF(kBoldFontPath, size);
    // Remembered so that draw can tell how far the window's scale has moved from the atlas.
    font_scale_ = scale;
    return font_ != nullptr && bold_ != nullptr;
}

bool HudRenderer::wants_mouse() const {
    // ImGui's state exists only once init has succeeded, hence the test before it is read.
    return ready_ && ImGui::GetIO().WantCaptureMouse;
}

void HudRenderer::process_event(const void* sdl_event) {
    if (ready_) ImGui_ImplSDL2_ProcessEvent(static_cast<const SDL_Event*>(sdl_event));
}

// Returns the GL texture for a pixel texture and uploads it the first time its id is seen. Later
// calls with the same id reuse that upload without looking at the pixels again.
unsigned int HudRenderer::picture_texture(const std::shared_ptr<const PixelTexture>& texture) {
    auto [it, added] = pictures_.try_emplace(texture->id());
    if (!added) return it->second.gl;
    // The cache does not keep the pixels alive; sweep_pictures uses this reference to notice when
    // the last owner is gone.
    it->second.source = texture;
    glGenTextures(1, &it->second.gl);
    glBindTexture(GL_TEXTURE_2D, it->second.gl);
    // Rows are four bytes a pixel, so any width packs without padding.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture->width, texture->height, 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, texture->pixels().data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return it->second.gl;
}

// Frees the GL textures whose pixel source no longer exists. erase returns the next entry, so the
// iterator moves on by hand only when nothing was removed.
void HudRenderer::sweep_pictures() {
    for (auto it = pictures_.begin(); it != pictures_.end();) {
        if (it->second.source.expired()) {
            glDeleteTextures(1, &it->second.gl);
            it = pictures_.erase(it);
        } else {
            ++it;
        }
    }
}

// One object may carry several widgets; they are painted in the order image, slider, button, text,
// each over the one before. The rectangle is already in window pixels, while fixed sizes still
// need the scale s.
void HudRenderer::draw_widget(const GameObject& object, const UiScreen& screen,
                              const UiPlacement& placed) {
    ImDrawList* list = ImGui::GetBackgroundDrawList();
    const auto* layout = object.get_component<UiLayout>();
    const UiRect r = placed.rect;
    const float s = screen.scale();
    const auto* image = object.get_component<ImageWidget>();
    const Sprite* picture = image != nullptr ? image->picture().get() : nullptr;
    const PixelTexture* texture = picture != nullptr ? picture->texture.get() : nullptr;
    // The pixel count must match width times height times 4 bytes, because the GL upload reads
    // that many. A picture that fails these tests is not drawn, and the plain-colour branch below
    // does not replace it.
    if (texture != nullptr && texture->width > 0 && texture->height > 0 &&
        texture->pixels().size() ==
            static_cast<size_t>(texture->width) * static_cast<size_t>(texture->height) * 4 &&
        picture->rect.z > 0 && picture->rect.w > 0) {
        // The sprite's part of the texture (rows top first), as large as fits inside the
        // rectangle at its own aspect and centred; a fill amount below 1 shows its left part.
        const glm::vec2 tex_size{static_cast<float>(texture->width),
                                 static_cast<float>(texture->height)};
        // The sprite's rectangle holds x, y, width and height in texels; dividing by the texture
        // size gives texture coordinates from 0 to 1.
        const glm::vec2 uv0 = glm::vec2(picture->rect.x, picture->rect.y) / tex_size;
        const glm::vec2 uv1 = uv0 + glm::vec2(picture->rect.z, picture->rect.w) / tex_size;
        const glm::vec2 pic{picture->rect.z, picture->rect.w};
        // The smaller ratio wins, so neither side overflows. A 50 by 50 picture in a 200 by 100
        // rectangle gets min(4, 2) = 2 and is drawn 100 by 100.
        const float fit = std::min(r.size().x / pic.x, r.size().y / pic.y);
        const glm::vec2 min = r.centre() - pic * fit * 0.5f;
        const glm::vec2 max = r.centre() + pic * fit * 0.5f;
        const float fill = image->fill_amount();
        if (fill > 0) {
            const unsigned int gl = picture_texture(image->picture()->texture);
            // Quad and texture coordinates are cut by the same share, so a partly filled picture
            // is cropped, not squeezed. At fill 0.25 a quad 100 wide shows the picture's left
            // quarter on 25 pixels.
            list->AddImage(reinterpret_cast<ImTextureID>(  // NOLINT(performance-no-int-to-ptr)
                               static_cast<intptr_t>(gl)),
                           im(min), {min.x + (max.x - min.x) * fill, max.y}, im(uv0),
                           {uv0.x + (uv1.x - uv0.x) * fill, uv1.y}, colour(image->color));
        }
    } else if (image != nullptr && picture == nullptr) {
        const glm::vec4 c = image->color;
        if (layout->radial) {
            // A ring filling clockwise from the top.
            const glm::vec2 centre = r.centre();
            // A stroke is centred on its path, so the path runs half a thickness inside. In a 100
            // by 100 rectangle the radius is 50, the thickness 9 and the path lies at 45.5, with
            // the outer edge just touching the rectangle.
            const float radius = std::min(r.size().x, r.size().y) * 0.5f;
            const float thickness = std::max(2.0f, radius * 0.18f);
            list->AddCircle(im(centre), radius - thickness / 2, colour({0, 0, 0, 0.45f}), 0,
                            thickness);
            if (image->fill_amount() > 0) {
                // Window y grows downwards, so angle 0 points right, minus a quarter turn points
                // up, and growing angles run clockwise.
                const float start = -glm::half_pi<float>();
                list->PathArcTo(im(centre), radius - thickness / 2, start,
                                start + glm::two_pi<float>() * image->fill_amount());
                list->PathStroke(colour(c), 0, thickness);
            }
        } else if (object.get_component<ButtonWidget>() == nullptr) {
            // Corners never round by more than half the height, so a thin bar ends in half
            // circles.
            const float rounding = std::min(6.0f * s, r.size().y * 0.5f);
            // A partly filled image, or one more than four times as wide as high, is taken for a
            // bar and gets a dark track and a frame. A full 300 by 60 image is a bar; a full 200
            // by 60 one is a plain coloured panel.
            const bool bar = image->fill_amount() < 1.0f || r.size().x > r.size().y * 4;
            if (bar) list->AddRectFilled(im(r.min), im(r.max), colour({0, 0, 0, 0.5f}), rounding);
            const glm::vec2 fill_max{r.min.x + r.size().x * image->fill_amount(), r.max.y};
            if (image->fill_amount() > 0)
                list->AddRectFilled(im(r.min), im(fill_max), colour(c), rounding);
            if (bar)
                list->AddRect(im(r.min), im(r.max), colour({1, 1, 1, 0.5f}), rounding, 0,
                              std::max(1.0f, 1.5f * s));
        }
    }
    if (const auto* slider = object.get_component<SliderWidget>()) {
        // A bar like the image bars: a dark track filled from the left to value / maximum.
        const float rounding = std::min(6.0f * s, r.size().y * 0.5f);
        list->AddRectFilled(im(r.min), im(r.max), colour({0, 0, 0, 0.5f}), rounding);
        const glm::vec2 fill_max{r.min.x + r.size().x * slider->fraction(), r.max.y};
        // An empty slider shows only its track and frame.
        if (slider->fraction() > 0)
            list->AddRectFilled(im(r.min), im(fill_max), colour(slider->color), rounding);
        list->AddRect(im(r.min), im(r.max), colour({1, 1, 1, 0.5f}), rounding, 0,
                      std::max(1.0f, 1.5f * s));
    }
    if (const auto* button = object.get_component<ButtonWidget>()) {
        // A button that cannot be pressed, or is not running, keeps its place and is faded to 0.4
        // of its alpha: face, frame and label alike.
        const bool live = button->interactable() && button->is_running();
        const float dim = live ? 1.0f : 0.4f;
        const float rounding = std::min(14.0f * s, r.size().y * 0.5f);
        // A button with a picture shows the picture as its face.
        if (picture == nullptr)
            list->AddRectFilled(im(r.min), im(r.max), colour({0.12f, 0.14f, 0.18f, 0.78f}, dim),
                                rounding);
        list->AddRect(im(r.min), im(r.max), colour({0.95f, 0.85f, 0.55f, 0.9f}, dim), rounding, 0,
                      std::max(1.0f, 2.0f * s));
        centred_text(list, bold_, kLabelSize * s, r.centre(), button->label,
                     colour({1, 1, 1, 1}, dim));
    }
    if (const auto* text = object.get_component<TextWidget>())
        centred_text(list, font_, kTextSize * s, r.centre(), text->text(), IM_COL32_WHITE,
                     r.size().x, r.size().y);
}

// Draws the map centred on the view's focus, or on the camera when there is none. The layers go
// from ground through water, zones and creatures to marked places, the heading arrow and the
// frame, each covering the earlier ones.
void HudRenderer::draw_minimap(const Engine& engine, const GameObject& object, const Minimap& map,
                               const UiScreen& screen) {
    ImDrawList* list = ImGui::GetBackgroundDrawList();
    const UiRect r = screen.rect_of(*object.get_component<UiLayout>());
    const ViewPose view = current_view(engine);
    const glm::vec3 centre = view.has_focus ? view.focus : view.position;
    // World distance from the map's centre to its edge. The floor of 1 keeps the division in
    // to_map away from zero.
    const float range = std::max(1.0f, map.range);
    const glm::vec2 half = r.size() * 0.5f;
    // World x runs right and world z runs up, so z is subtracted in window coordinates. With a
    // range of 50 and a half width of 100 pixels, a place 25 further along x lands 50 pixels right
    // of the centre.
    auto to_map = [&](float x, float z) {
        return glm::vec2(r.centre().x + (x - centre.x) / range * half.x,
                         r.centre().y - (z - centre.z) / range * half.y);
    };
    const Terrain* terrain = Terrain::find();
    const bool ground = terrain != nullptr && terrain->sample_count() >= 2;
    glm::vec2 ground_min{0.0f}, ground_max{0.0f};
    if (ground) {
        const glm::vec3 o = terrain->game_object()->transform().position();
        const float sx = terrain->generated_size_x(), sz = terrain->generated_size_z();
        // The terrain's position is the middle of its square. The picture's top left corner is
        // therefore the lowest x with the highest z.
        ground_min = to_map(o.x - sx / 2, o.z + sz / 2);
        ground_max = to_map(o.x + sx / 2, o.z - sz / 2);
    }
    // The backing shows only where the ground's picture leaves the map (near a level's edge);
    // every pixel blended twice costs a software renderer.
    if (!ground || ground_min.x > r.min.x || ground_min.y > r.min.y || ground_max.x < r.max.x ||
        ground_max.y < r.max.y)
        list->AddRectFilled(im(r.min), im(r.max), IM_COL32(20, 28, 20, 220), 8);
    // Everything up to the matching PopClipRect is cut at the map's rectangle, so the ground's
    // picture may be far larger than the map.
    list->PushClipRect(im(r.min), im(r.max), true);

    if (ground) {
        const int n = terrain->sample_count();
        // The picture is made again only when a different terrain object turns up; otherwise last
        // frame's texture serves.
        if (minimap_terrain_ != terrain) {
            // The ground's colours, one texel a sample, north (+Z) up.
            std::vector<unsigned char> pixels(static_cast<size_t>(n) * static_cast<size_t>(n) * 4);
            // Keeps the division of heights by relief defined on flat ground.
            const float relief = std::max(1e-3f, terrain->relief);
            const auto* visual = terrain->get_component<Visual>();
            const glm::vec4 low =
                visual != nullptr ? visual->color : glm::vec4(0.35f, 0.55f, 0.25f, 1);
            const glm::vec4 high =
                visual != nullptr ? visual->accent : glm::vec4(0.45f, 0.4f, 0.3f, 1);
            for (int z = 0; z < n; ++z)
                for (int x = 0; x < n; ++x) {
                    const float h = terrain->heights()[static_cast<size_t>(z) * n + x];
                    const glm::vec3 c = terrain_color(h / relief, 0, 1e9f, low, high);
                    // The sample rows start at the lowest z and the picture's rows at the top, so
                    // they are reversed: with n = 3, sample row 0 fills pixel row 2.
                    unsigned char* p = &pixels[(static_cast<size_t>(n - 1 - z) * n + x) * 4];
                    p[0] = static_cast<unsigned char>(std::clamp(c.r, 0.0f, 1.0f) * 255);
                    p[1] = static_cast<unsigned char>(std::clamp(c.g, 0.0f, 1.0f) * 255);
                    p[2] = static_cast<unsigned char>(std::clamp(c.b, 0.0f, 1.0f) * 255);
                    p[3] = 255;
                }
            // One texture name is kept for the renderer's life and refilled for each new terrain.
            if (minimap_texture_ == 0) glGenTextures(1, &minimap_texture_);
            glBindTexture(GL_TEXTURE_2D, minimap_texture_);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, n, n, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                         pixels.data());
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
            minimap_terrain_ = terrain;
        }
        // ImGui's GL backend takes the GL texture name in the pointer-sized id.
        list->AddImage(reinterpret_cast<ImTextureID>(  // NOLINT(performance-no-int-to-ptr)
                           static_cast<intptr_t>(minimap_texture_)),
                       im(ground_min), im(ground_max));
    }

    // Collected during the walk and drawn after it, so that no water, zone or creature of any
    // scene can cover a marked place.
    std::vector<glm::vec2> marked;
    for (Scene* scene : engine.loaded_scenes()) {
        // Walks the object tree with a stack of its own instead of recursion. An inactive object
        // is dropped before its children are pushed, which skips its whole branch.
        std::vector<const GameObject*> stack;
        for (const auto& root : scene->roots()) stack.push_back(root.get());
        while (!stack.empty()) {
            const GameObject* o = stack.back();
            stack.pop_back();
            if (!o->active_in_hierarchy()) continue;
            for (const auto& child : o->children()) stack.push_back(child.get());
            const glm::vec3 p = o->transform().position();
            if (o->compare_tag("Water")) {
                if (const auto* v = o->get_component<Visual>()) {
                    // The rectangle follows the Visual's width and length along the world axes;
                    // the object's rotation plays no part.
                    list->AddRectFilled(im(to_map(p.x - v->size.x / 2, p.z + v->size.z / 2)),
                                        im(to_map(p.x + v->size.x / 2, p.z - v->size.z / 2)),
                                        IM_COL32(50, 110, 210, 230), 3);
                }
            } else if (map.zone_layer >= 0 && o->layer() == map.zone_layer) {
                // A negative zone_layer turns these outlines off. Only a running collider counts,
                // and its centre offset is added to the object's position without rotation.
                if (const auto* c = o->get_component<Collider>(); c != nullptr && c->is_running()) {
                    const glm::vec3 at = p + c->center;
                    list->AddRect(im(to_map(at.x - c->size.x / 2, at.z + c->size.z / 2)),
                                  im(to_map(at.x + c->size.x / 2, at.z - c->size.z / 2)),
                                  IM_COL32(255, 220, 90, 230), 2, 0, 2);
                }
            }
            // A place the player is sent to, drawn over the rest below.
            if (const auto* marker = o->get_component<WorldMarker>();
                marker != nullptr && marker->is_running())
                marked.push_back(to_map(p.x, p.z));
            // Dots off the map would only be clipped away.
            const glm::vec2 dot = to_map(p.x, p.z);
            // The 8 pixel border admits a dot whose centre lies just outside the map but whose
            // edge still reaches into it.
            if (const auto* ai = o->get_component<CreatureAI>();
                ai != nullptr && ai->is_running() && dot.x > r.min.x - 8 && dot.x < r.max.x + 8 &&
                dot.y > r.min.y - 8 && dot.y < r.max.y + 8) {
                // Death is tested first, so a dead hostile creature shows grey and not red.
                const ImU32 c = ai->is_dead() ? IM_COL32(140, 140, 140, 230)
                                : ai->temper == CreatureTemper::Hostile
                                    ? IM_COL32(235, 60, 50, 255)
                                    : IM_COL32(250, 240, 120, 255);
                list->AddCircleFilled(im(dot), std::max(2.5f, 3.5f * screen.scale()), c);
            }
        }
    }

    // Marked places: on the map's rim when they lie beyond it.
    for (const glm::vec2& place : marked) {
        const float inset = 7.0f * screen.scale();
        // Each axis is clamped by itself. On a map from 0 to 200 at scale 1, a place at (350, 90)
        // moves to (193, 90). The inset of 7 exceeds the diamond's half width of 6.5, so its fill
        // stays whole inside the clip.
        const glm::vec2 at = glm::clamp(place, r.min + inset, r.max - inset);
        const float d = 6.5f * screen.scale();
        const ImVec2 n = im(at + glm::vec2(0, -d)), e = im(at + glm::vec2(d, 0)),
                     so = im(at + glm::vec2(0, d)), w = im(at + glm::vec2(-d, 0));
        list->AddQuadFilled(n, e, so, w, IM_COL32(255, 205, 60, 255));
        list->AddQuad(n, e, so, w, IM_COL32(60, 40, 0, 255), 1.5f * screen.scale());
    }

    // The character: an arrow along its heading.
    const glm::vec2 me = to_map(centre.x, centre.z);
    const float yaw = glm::radians(view.focus_yaw);
    // Heading 0 gives (0, -1), up the map towards +Z; 90 degrees gives (1, 0), towards +X. The
    // cosine is negated because window y runs down.
    const glm::vec2 f{std::sin(yaw), -std::cos(yaw)};
    const glm::vec2 side{-f.y, f.x};
    const float a = 9.0f * screen.scale();
    // At scale 1 the tip lies 9 pixels ahead of the centre and the base 5.4 behind it, 5.4 to
    // either side.
    list->AddTriangleFilled(im(me + f * a), im(me - f * a * 0.6f + side * a * 0.6f),
                            im(me - f * a * 0.6f - side * a * 0.6f), IM_COL32(255, 255, 255, 255));
    // The clip ends before the frame is drawn, since the frame's line straddles the rectangle's
    // edge and would lose its outer half.
    list->PopClipRect();
    list->AddRect(im(r.min), im(r.max), IM_COL32(240, 230, 200, 200), 8, 0,
                  std::max(1.0f, 2.0f * screen.scale()));
    centred_text(list, bold_, 14.0f * screen.scale(), {r.centre().x, r.min.y + 10 * screen.scale()},
                 "N", IM_COL32(255, 255, 255, 220));
}

// Shows each running WorldMarker either as an arrow above its place or, when that falls outside
// the usable part of the window, as an arrow at the rim. The projection is worked out here from
// the view pose.
void HudRenderer::draw_world_markers(const Engine& engine, const UiScreen& screen) {
    const ViewPose view = current_view(engine);
    const glm::vec2 window(static_cast<float>(screen.width()), static_cast<float>(screen.height()));
    const float tan_half = std::tan(glm::radians(view.vertical_fov) * 0.5f);
    const float aspect = window.x / std::max(1.0f, window.y);
    const float s = screen.scale();
    const ImU32 gold = IM_COL32(255, 205, 60, 240), edge = IM_COL32(60, 40, 0, 230);
    // Clear of the window's rim and of the HUD's bars along the top.
    const float margin = 48.0f * s;
    const glm::quat to_view = glm::inverse(view.rotation);
    ImDrawList* list = ImGui::GetBackgroundDrawList();
    for (const Scene* scene : engine.loaded_scenes())
        for (const WorldMarker* marker : scene->find_components<WorldMarker>()) {
            if (!marker->is_running()) continue;
            // The marker's height lifts the arrow's tip above the object's origin.
            const glm::vec3 at =
                marker->game_object()->transform().position() + glm::vec3(0, marker->height, 0);
            const glm::vec3 v = to_view * (at - view.position);  // x right, y up, z ahead
            // Projecting divides by the depth, so places behind the eye or closer than 0.1 ahead
            // of it go straight to the rim arrow.
            if (v.z > 0.1f) {
                // Perspective projection to window pixels. In a 1280 by 720 window with a vertical
                // field of 90 degrees, a point at (0, 5, 10) in view space lands at (640, 180).
                const glm::vec2 p{window.x * 0.5f * (1 + v.x / (v.z * tan_half * aspect)),
                                  window.y * 0.5f * (1 - v.y / (v.z * tan_half))};
                // A point ahead but inside the margin, or beyond the window, falls through to the
                // rim arrow below.
                if (p.x > margin && p.x < window.x - margin && p.y > margin &&
                    p.y < window.y - margin) {
                    // In view: an arrow pointing down at the place.
                    const float a = 16.0f * s;
                    const ImVec2 tip = im(p), l = im(p + glm::vec2(-a, -1.6f * a)),
                                 rr = im(p + glm::vec2(a, -1.6f * a));
                    list->AddTriangleFilled(tip, rr, l, gold);
                    list->AddTriangle(tip, rr, l, edge, 2 * s);
                    continue;
                }
            }
            // Out of view: an arrow on the screen's edge, pointing the way to turn. A place
            // behind the view points to its side (or down, straight behind).
            glm::vec2 dir{v.x, -v.y};
            // Behind the view the vertical part is kept at 0.01 or more, so the arrow never points
            // up. A place at (0, 0, -5) gives (0, 0.01), which normalises to straight down.
            if (v.z <= 0.1f) dir = {v.x, std::max(0.0f, -v.y) + 0.01f};
            // A vector of almost no length cannot be normalised, so it is replaced by straight
            // down.
            if (glm::length(dir) < 1e-4f) dir = {0, 1};
            dir = glm::normalize(dir);
            const glm::vec2 centre = window * 0.5f;
            const glm::vec2 half = centre - glm::vec2(margin);
            // Distance from the centre to the nearer side of the margin's rectangle along dir; the
            // large constant rules out a side that runs parallel. With half sides 592 and 312 and
            // dir (0.8, 0.6) the distances are 740 and 520, so the arrow sits at an offset of
            // (416, 312), on the lower side.
            const float reach = std::min(std::abs(dir.x) > 1e-4f ? half.x / std::abs(dir.x) : 1e9f,
                                         std::abs(dir.y) > 1e-4f ? half.y / std::abs(dir.y) : 1e9f);
            const glm::vec2 p = centre + dir * reach;
            const glm::vec2 side{-dir.y, dir.x};
            const float a = 22.0f * s;
            // The tip reaches 22 scaled pixels beyond the rim point, well within the margin of 48,
            // so the arrow is not cut by the window.
            const ImVec2 tip = im(p + dir * a), l = im(p - dir * a * 0.6f + side * a * 0.8f),
                         rr = im(p - dir * a * 0.6f - side * a * 0.8f);
            list->AddTriangleFilled(tip, l, rr, gold);
            list->AddTriangle(tip, l, rr, edge, 2 * s);
        }
}

// Paints an opaque backdrop over the whole window, then title, status line and progress bar at
// fixed reference positions that to_window converts.
void HudRenderer::draw_loading(const Engine& engine, const UiScreen& screen, float progress) {
    ImDrawList* list = ImGui::GetBackgroundDrawList();
    list->AddRectFilled({0, 0},
                        {static_cast<float>(screen.width()), static_cast<float>(screen.height())},
                        IM_COL32(18, 22, 28, 255));
    const float s = screen.scale();
    centred_text(list, bold_, 64 * s, screen.to_window({640, 250}), "WILDPAW",
                 IM_COL32(240, 220, 160, 255));
    // The loading screen's own text (its LoadingText line), when it has one.
    std::string line = "Loading...";
    if (SceneLoader* loader = SceneLoader::find())
        if (GameObject* screen_object = loader->loading_screen.get())
            if (const auto* text = screen_object->get_component_in_children<TextWidget>();
                text != nullptr && !text->text().empty())
                line = text->text();
    (void)engine;
    centred_text(list, font_, 28 * s, screen.to_window({640, 400}), line, IM_COL32_WHITE);
    const glm::vec2 a = screen.to_window({340, 450}), b = screen.to_window({940, 476});
    list->AddRectFilled(im(a), im(b), IM_COL32(60, 66, 76, 255), 13 * s);
    // Values outside 0 to 1 would draw the fill beyond its track. At 0.25 the fill ends at
    // reference x 490, a quarter of the way from 340 to 940.
    const float p = std::clamp(progress, 0.0f, 1.0f);
    if (p > 0)
        list->AddRectFilled(im(a), {a.x + (b.x - a.x) * p, b.y}, IM_COL32(230, 170, 60, 255),
                            13 * s);
    list->AddRect(im(a), im(b), IM_COL32(255, 255, 255, 160), 13 * s, 0, 2 * s);
}

// Runs one whole ImGui frame, from a possible font rebuild to the GL draw calls. The order of the
// sections sets what covers what.
void HudRenderer::draw(Engine& engine, const UiScreen& screen, const HudFrame& frame) {
    if (!ready_) return;
    // The tolerance of 15% keeps a window being resized from rebuilding the atlas each frame.
    // Fonts made at scale 1 stay in use from 0.85 to 1.15. The rebuild comes before NewFrame
    // because ImGui locks the atlas during a frame.
    if (std::abs(screen.scale() - font_scale_) > font_scale_ * 0.15f) {
        ImGui_ImplOpenGL3_DestroyFontsTexture();
        if (!load_fonts(screen.scale())) return;
        ImGui_ImplOpenGL3_CreateFontsTexture();
    }
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    // Set after the SDL backend has written its own size and before NewFrame reads it, so that
    // ImGui works in the same pixels as the UiScreen.
    ImGui::GetIO().DisplaySize = {static_cast<float>(screen.width()),
                                  static_cast<float>(screen.height())};
    ImGui::NewFrame();

    SceneLoader* loader = SceneLoader::find();
    const bool loading = loader != nullptr && loader->loading();
    if (loading) {
        draw_loading(engine, screen, frame.loading_progress);
    } else {
        // This list is painted behind ImGui's windows, which puts the component panels over the
        // HUD.
        ImDrawList* hud = ImGui::GetBackgroundDrawList();
        // Under the HUD: a panel over the play covers the markers too.
        draw_world_markers(engine, screen);
        const std::vector<GameObject*> widgets = active_widgets(engine);
        // The topmost modal dialog with a backing dims what lies below it: what takes no
        // press looks it.
        const GameObject* dimmed_below = nullptr;
        bool modal = false;  // a dialog or cut scene that takes every press
        // The widgets are drawn in list order, so the last match is the topmost dialog. A blocking
        // object without an image still sets modal but brings no shade of its own.
        for (const GameObject* object : widgets) {
            if (object->get_component<UiLayout>()->block != UiBlock::Screen) continue;
            modal = true;
            if (object->get_component<ImageWidget>() != nullptr) dimmed_below = object;
        }
        for (const GameObject* object : widgets) {
            // The shade is added just before the dialog's own drawing: widgets earlier in the list
            // are darkened, the dialog and what follows keep their full colour.
            if (object == dimmed_below)
                hud->AddRectFilled(
                    {0, 0},
                    {static_cast<float>(screen.width()), static_cast<float>(screen.height())},
                    colour({0, 0, 0, kDimmedBelowADialog}));
            const UiPlacement placed = screen.place(*object);
            // Skipping here happens before the clip is pushed, so each push still meets its pop.
            if (!placed.visible()) continue;
            if (placed.clipped) hud->PushClipRect(im(placed.clip.min), im(placed.clip.max), true);
            if (const auto* map = object->get_component<Minimap>();
                map != nullptr && map->is_running())
                draw_minimap(engine, *object, *map, screen);
            else
                draw_widget(*object, screen, placed);
            if (placed.clipped) hud->PopClipRect();
        }
        // Runs after the widgets have looked up their textures, and not at all while the loading
        // screen is up.
        sweep_pictures();
        // The on-screen stick, where a character can be moved: not while a modal dialog or
        // a cut scene stands, which no press gets through to it.
        if (frame.input != nullptr && engine.find_component<CharacterController>() != nullptr &&
            !modal) {
            ImDrawList* list = ImGui::GetBackgroundDrawList();
            const float s = screen.scale();
            // The input keeps the stick in reference coordinates, so centre and knob are converted
            // while the radii are only scaled.
            const glm::vec2 c = screen.to_window(frame.input->stick_centre());
            const glm::vec2 k = screen.to_window(frame.input->stick_knob());
            // A stick at rest is drawn at 0.55 of its alpha and comes up to full strength while
            // held.
            const float alpha = frame.input->stick_held() ? 1.0f : 0.55f;
            list->AddCircleFilled(im(c), PlayerInput::kStickRadius * s,
                                  colour({0, 0, 0, 0.3f}, alpha));
            list->AddCircle(im(c), PlayerInput::kStickRadius * s, colour({1, 1, 1, 0.6f}, alpha), 0,
                            2 * s);
            list->AddCircleFilled(im(k), 32 * s, colour({1, 1, 1, 0.55f}, alpha));
        }
    }
    if (!loading) {
        // The components' panels (a tuning panel, debug readouts) over the HUD.
        ImGuiPanel panel(font_, screen.scale());
        {
            // The scope covers just run_gui, during which the components add their controls to
            // this panel.
            Gui::Scope scope(panel);
            engine.run_gui();
        }
        // Closes the panel's window ahead of the ads and of ImGui::Render; the destructor then
        // finds nothing left to do.
        panel.finish();
    }
    // Ads cover the game, its panels and the loading screen alike.
    if (frame.ads != nullptr) frame.ads->draw(screen, font_, bold_);
    // Ends the frame and builds the draw data; until RenderDrawData has run, the GL textures named
    // in the draw lists must still exist.
    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

}  // namespace wp
