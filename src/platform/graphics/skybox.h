// Skybox: the sky a camera on the same object clears to (CameraClearFlags::Skybox) while
// this component runs. Without one, or without a material, the renderer draws its own sky.
#pragma once

#include <memory>

#include "platform/engine/component.h"

namespace wp {

class Material;

class Skybox : public Component {
public:
    std::shared_ptr<Material> material;
};

}  // namespace wp
