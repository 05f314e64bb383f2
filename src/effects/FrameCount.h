// The water tuning panel: the frame rate over each interval, and sliders for the sun's
// colour, the water's shore-line intensity, opacity and reflection intensity, and the
// planar-reflection switch. What the panel chose is applied every frame; the panel itself
// draws whenever the immediate-mode interface is drawn (on_gui).
//
// Missing pieces: without a `directLight` the light sliders change nothing; without an
// `oceanMat` the two intensities are kept but not written; without a `mirrorReflection`
// the panel shows "Mirror reflection: none in this scene" where the switch would be, and
// the opacity is kept but handed to nothing.
#pragma once

#include <memory>

#include <glm/vec4.hpp>

#include "platform/engine/component.h"
#include "platform/engine/handle.h"
#include "platform/ui/gui.h"

class MirrorReflection;
namespace wp {
class Light;
class Material;
}  // namespace wp

class FrameCount : public wp::Component {
public:
    // Shown in place of the reflection switch when the scene has no MirrorReflection.
    static constexpr const char* NoReflectionText = "Mirror reflection: none in this scene";

    wp::Handle<wp::Light> directLight;
    // Found in the scene when created.
    wp::Handle<MirrorReflection> mirrorReflection;
    std::shared_ptr<wp::Material> oceanMat;
    float frameCount = 0;  // frames per second over the last interval
    int lastFrameCount = 0;
    int currenFrameCount = 0;
    float intevalTime = 1;  // [Units: s]
    glm::vec4 lightColor{1.0f, 1.0f, 1.0f, 1.0f};
    wp::GuiStyle style;
    float reflectionIntensity = 0.3f;
    float shoreLineIntensity = 4.8f;
    float alpha = 0.7f;

    void awake() override;
    void start() override;
    void update() override;
    void on_gui() override;

    void GetFrameCount();
};
