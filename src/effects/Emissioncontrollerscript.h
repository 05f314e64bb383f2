// Keeps `targetMaterial`'s main texture moving along its second axis, 0.4 texture units per
// second of game time since start.
#pragma once

#include <memory>

#include "platform/engine/component.h"
#include "platform/engine/handle.h"

namespace wp {
class Effect;
class Material;
}  // namespace wp

class Emissioncontrollerscript : public wp::Component {
public:
    std::shared_ptr<wp::Material> targetMaterial;
    wp::Handle<wp::Effect> waterparticle;  // kept for the designer; nothing plays it

    void update() override;
};
