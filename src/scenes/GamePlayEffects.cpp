// The play scene's effects: the sun, the view camera's rendering state, the water surfaces
// with their planar reflection and drifting ripples, a boat and a blinking buoy on the
// first water, and the diagnostics (frame-rate text, water tuning panel, free camera)
// behind F3, F4 and F5.
#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "effects/Boat.h"
#include "effects/DiagnosticKeys.h"
#include "effects/Emissioncontrollerscript.h"
#include "effects/EnableCameraDepthInForward.h"
#include "effects/FrameCount.h"
#include "effects/MaterialSwitch.h"
#include "effects/MirrorReflection.h"
#include "effects/ShowFPS.h"
#include "effects/TempCameraMove.h"
#include "platform/actors/character_controller.h"
#include "platform/engine/scene.h"
#include "platform/engine/visual.h"
#include "platform/graphics/camera.h"
#include "platform/graphics/light.h"
#include "platform/graphics/material.h"
#include "platform/graphics/shader.h"
#include "platform/physics/terrain.h"
#include "platform/ui/text_widget.h"
#include "platform/ui/ui_layout.h"
#include "scenes/GamePlayParts.h"

namespace GamePlayParts {
namespace {

// Towards the sun, as the renderer's sky draws it; the light shines the other way.
const glm::vec3 kToSun = glm::normalize(glm::vec3(0.45f, 0.78f, 0.32f));

glm::quat FacingAlong(const glm::vec3& forward) {
    const glm::vec3 right = glm::normalize(glm::cross(glm::vec3(0, 1, 0), forward));
    const glm::vec3 up = glm::cross(forward, right);
    return glm::quat_cast(glm::mat3(right, up, forward));
}

std::shared_ptr<wp::Material> WaterMaterial() {
    auto shader = std::make_shared<wp::Shader>(std::string(wp::shaders::Water),
                                               std::vector<int>{100, 150, 200, 250});
    auto water = std::make_shared<wp::Material>(shader, "Water");
    water->set_color("_Color", {0.15f, 0.4f, 0.75f, 0.85f});
    water->set_float("_ReflectionIntensity", 0.3f);
    water->set_float("_ShoreLineIntensity", 4.8f);
    water->set_texture_scale(wp::Material::kMainTexture, {6.0f, 6.0f});
    return water;
}

std::shared_ptr<wp::Material> PlainMaterial(const char* name, glm::vec4 color) {
    auto m = std::make_shared<wp::Material>(
        std::make_shared<wp::Shader>(std::string(wp::shaders::Lit), std::vector<int>{100}), name);
    m->set_color("_Color", color);
    return m;
}

// The view camera: the follow camera's object gets the camera state, the depth texture the
// water's shore line reads, and the free-flying mover (off until F5).
TempCameraMove* SetUpViewCamera(wp::Scene& scene) {
    wp::GameObject* view = scene.find_object("MainCamera");
    if (view == nullptr) return nullptr;
    view->set_tag("MainCamera");
    view->add_component<wp::Camera>();
    view->add_component<EnableCameraDepthInForward>();
    auto* free = view->add_component<TempCameraMove>();
    free->set_enabled(false);
    return free;
}

// The height of the ground's highest point under a pond's rectangle: rolling ground would
// poke through a surface at the height of the pond's centre.
float HighestGround(const wp::Terrain& ground, const glm::vec3& centre, const glm::vec3& size) {
    constexpr int kSamples = 9;  // per side
    float highest = ground.height_at(centre.x, centre.z);
    for (int i = 0; i < kSamples; ++i)
        for (int j = 0; j < kSamples; ++j) {
            const float x = centre.x + size.x * (static_cast<float>(i) / (kSamples - 1) - 0.5f);
            const float z = centre.z + size.z * (static_cast<float>(j) / (kSamples - 1) - 0.5f);
            highest = std::max(highest, ground.height_at(x, z));
        }
    return highest;
}

// Every water volume gets a surface: the drawn plane, on the water layer, with its own water
// material (the reflection's "_ProjMatrix" and "_Alpha" are per surface, and so is the
// shader's level of detail), its reflection and its drifting ripples. The volume's own
// plane is switched off so the water is drawn once.
std::vector<wp::GameObject*> AddWaterSurfaces(wp::Scene& scene) {
    // The ponds are level content, under the level's root.
    std::vector<wp::GameObject*> volumes;
    std::function<void(wp::GameObject&)> collect = [&](wp::GameObject& o) {
        if (o.compare_tag("Water") && o.get_component<wp::Visual>() != nullptr)
            volumes.push_back(&o);
        for (const auto& child : o.children()) collect(*child);
    };
    for (const auto& root : scene.roots()) collect(*root);
    const wp::GameObject* ground_object = scene.find_object("Ground");
    const wp::Terrain* ground =
        ground_object != nullptr ? ground_object->get_component<wp::Terrain>() : nullptr;
    std::vector<wp::GameObject*> surfaces;
    for (wp::GameObject* volume : volumes) {
        auto* plane = volume->get_component<wp::Visual>();
        const std::shared_ptr<wp::Material> water = WaterMaterial();
        wp::GameObject* surface = scene.create_object("WaterSurface", volume);
        surface->set_tag("Water");
        surface->set_layer(MirrorReflection::WaterLayer);
        // The surface lies just above the highest ground it covers (a metre up at most).
        if (ground != nullptr) {
            const glm::vec3 at = volume->transform().position();
            const float top = std::min(HighestGround(*ground, at, plane->size), at.y + 1.0f);
            surface->transform().set_position({at.x, std::max(at.y, top + 0.05f), at.z});
        }
        surface->add_component_with<wp::Visual>([&](wp::Visual& v) {
            v.shape = wp::VisualShape::Plane;
            v.size = plane->size;
            v.color = plane->color;
            v.cast_shadow = false;
            v.material = water;
        });
        // Translucent water: the shader's variants with blending.
        surface->add_component_with<MirrorReflection>([](MirrorReflection& m) { m.alpha = 0.85f; });
        surface->add_component_with<Emissioncontrollerscript>(
            [&](Emissioncontrollerscript& e) { e.targetMaterial = water; });
        plane->set_enabled(false);
        surfaces.push_back(surface);
    }
    return surfaces;
}

// On the surface, which may lie above the volume's centre.
void AddBoatAndBuoy(wp::Scene& scene, const wp::GameObject& surface) {
    const glm::vec3 at = surface.transform().position();
    const glm::vec3 size = surface.get_component<wp::Visual>()->size;

    wp::GameObject* boat = scene.create_object("Boat");
    boat->transform().set_position(at);
    boat->transform().set_rotation(glm::angleAxis(glm::radians(30.0f), glm::vec3(0, 1, 0)));
    AddVisual(*boat, static_cast<int>(wp::VisualShape::Box), {1.2f, 0.5f, 3.0f},
              {0.45f, 0.28f, 0.15f, 1}, {0.3f, 0.18f, 0.1f, 1});
    boat->get_component<wp::Visual>()->offset = {0, 0.1f, 0};
    wp::GameObject* seat = scene.create_object("BoatSeat", boat);
    seat->transform().set_local_position({0, 0.4f, -0.6f});
    AddVisual(*seat, static_cast<int>(wp::VisualShape::Box), {1.0f, 0.15f, 0.4f},
              {0.55f, 0.38f, 0.2f, 1});
    boat->add_component<Boat>();

    // A buoy near the shore whose lamp blinks between two materials.
    wp::GameObject* buoy = scene.create_object("Buoy");
    buoy->transform().set_position(at + glm::vec3(size.x * 0.35f, 0, size.z * 0.35f));
    AddVisual(*buoy, static_cast<int>(wp::VisualShape::Capsule), {0.5f, 1.2f, 0.5f},
              {0.9f, 0.9f, 0.9f, 1});
    wp::GameObject* lamp = scene.create_object("BuoyLamp", buoy);
    lamp->transform().set_local_position({0, 0.8f, 0});
    AddVisual(*lamp, static_cast<int>(wp::VisualShape::Sphere), glm::vec3(0.3f),
              {0.9f, 0.15f, 0.1f, 1});
    auto* lamp_visual = lamp->get_component<wp::Visual>();
    buoy->add_component_with<MaterialSwitch>([&](MaterialSwitch& s) {
        s.Materials = {PlainMaterial("BuoyLampOn", {1.0f, 0.2f, 0.1f, 1}),
                       PlainMaterial("BuoyLampOff", {0.3f, 0.08f, 0.06f, 1})};
        s.Renderer = lamp_visual;
        s.delay = 1;
    });
    buoy->add_component<Boat>();
}

void AddDiagnostics(wp::Scene& scene, wp::Light* sun, const std::shared_ptr<wp::Material>& water,
                    TempCameraMove* free) {
    wp::GameObject* fps = scene.create_object("FPSText", scene.find_object("Canvas"));
    fps->add_component_with<wp::UiLayout>([](wp::UiLayout& l) {
        // Under the minimap, clear of the pause button, the wave status and the action
        // buttons.
        l.anchor = {1, 0};
        l.offset = {-110, kTopAdBand + 318};
        l.size = {120, 32};
    });
    auto* text = fps->add_component<wp::TextWidget>();
    fps->add_component_with<ShowFPS>([text](ShowFPS& s) { s.fpsText = text; });
    fps->set_active(false);

    wp::GameObject* panel = scene.create_object("WaterTuningPanel");
    panel->add_component_with<FrameCount>([&](FrameCount& f) {
        f.directLight = sun;
        f.oceanMat = water;
    });
    panel->set_active(false);

    scene.create_object("Diagnostics")->add_component_with<DiagnosticKeys>([&](DiagnosticKeys& d) {
        d.fpsDisplay = fps;
        d.tuningPanel = panel;
        d.freeCamera = free;
        if (free != nullptr) d.followCamera = free->get_component<wp::FollowCamera>();
    });
}

}  // namespace

void BuildEffects(wp::Scene& scene) {
    wp::GameObject* sun_object = scene.create_object("Directional Light");
    sun_object->transform().set_rotation(FacingAlong(-kToSun));
    auto* sun = sun_object->add_component_with<wp::Light>([](wp::Light& l) {
        l.color = {1.0f, 0.96f, 0.88f, 1.0f};
    });

    TempCameraMove* free = SetUpViewCamera(scene);
    const std::vector<wp::GameObject*> surfaces = AddWaterSurfaces(scene);
    // The tuning panel drives the first water, where the boat is.
    std::shared_ptr<wp::Material> first_water;
    if (!surfaces.empty()) {
        first_water = surfaces.front()->get_component<wp::Visual>()->material;
        AddBoatAndBuoy(scene, *surfaces.front());
    }
    AddDiagnostics(scene, sun, first_water, free);
}

}  // namespace GamePlayParts
